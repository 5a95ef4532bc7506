#include "addons/scan/main/ScanAddOnSettings.h"

#include "platform/core/PropertyList.h"
#include "platform/core/StandardFolders.h"

#include <QDir>
#include <QFileInfo>

ScanAddOnSettings::ScanAddOnSettings(QString path)
    : m_path(std::move(path))
{
    const std::optional<QVariantMap> stored = platform::PropertyList::readDictionaryFile(m_path);
    if (!stored)
        return;
    bool ok = false;
    const double slider = stored->value(QStringLiteral("SliderValue")).toDouble(&ok);
    if (ok && slider >= 0 && slider <= 2)
        sliderValue = slider;
    const int key = stored->value(QStringLiteral("SortKey")).toInt(&ok);
    if (ok && key >= kSortDate && key <= kSortName)
        sortKey = key;
    const int direction = stored->value(QStringLiteral("SortDirection")).toInt(&ok);
    if (ok && (direction == kAscending || direction == kDescending))
        sortDirection = direction;
    editState = stored->value(QStringLiteral("EditState")).toList();
    saveFolder = stored->value(QStringLiteral("SaveFolder")).toString();
    const QStringList kinds = stored->value(QStringLiteral("SaveKinds")).toStringList();
    if (!kinds.isEmpty())
        saveKinds = kinds;
    searchablePDF = stored->value(QStringLiteral("SearchablePDF")).toBool();
    const int code = stored->value(QStringLiteral("RegCode")).toInt(&ok);
    if (ok)
        regCode = code;
}

QString ScanAddOnSettings::defaultPath()
{
    return platform::StandardFolders::configFolder() + QStringLiteral("/Scan.plist");
}

bool ScanAddOnSettings::save() const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QVariantMap values {
        { QStringLiteral("SliderValue"), sliderValue },
        { QStringLiteral("SortKey"), sortKey },
        { QStringLiteral("SortDirection"), sortDirection },
        { QStringLiteral("EditState"), editState },
        { QStringLiteral("SaveFolder"), saveFolder },
        { QStringLiteral("SaveKinds"), saveKinds },
        { QStringLiteral("SearchablePDF"), searchablePDF },
        { QStringLiteral("RegCode"), regCode },
    };
    return platform::PropertyList::writeFile(m_path, values);
}
