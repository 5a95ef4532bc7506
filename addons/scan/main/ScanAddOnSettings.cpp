/*
 * Reads the settings from a property list on construction and writes them back in save(). Stored
 * values are taken one by one over the defaults, so a bad entry does not cost the others. The
 * constructor and save() have to use the same key strings, or a setting is lost between runs.
 */
#include "addons/scan/main/ScanAddOnSettings.h"

#include "platform/core/PropertyList.h"
#include "platform/core/StandardFolders.h"

#include <QDir>
#include <QFileInfo>

ScanAddOnSettings::ScanAddOnSettings(QString path)
    : saveFolder(platform::StandardFolders::picturesFolder())
    , m_path(std::move(path))
{
    // Reads m_path because the parameter has already been moved from.
    const std::optional<QVariantMap> stored = platform::PropertyList::readDictionaryFile(m_path);
    if (!stored)
        return;
    bool ok = false;
    const double slider = stored->value(QStringLiteral("SliderValue")).toDouble(&ok);
    // Values out of range are dropped, not clamped: 2.5 leaves the slider at 1.0. A missing key
    // makes the conversion set ok to false.
    if (ok && slider >= 0 && slider <= 2)
        sliderValue = slider;
    const int key = stored->value(QStringLiteral("SortKey")).toInt(&ok);
    // The sort keys are consecutive, 321 to 323, so a range test covers them; a key added
    // elsewhere would need its own test.
    if (ok && key >= kSortDate && key <= kSortName)
        sortKey = key;
    const int direction = stored->value(QStringLiteral("SortDirection")).toInt(&ok);
    if (ok && (direction == kAscending || direction == kDescending))
        sortDirection = direction;
    editState = stored->value(QStringLiteral("EditState")).toList();
    const QString folder = stored->value(QStringLiteral("SaveFolder")).toString();
    if (!folder.isEmpty())
        saveFolder = folder;
    // A value of another type leaves the choices from defaultPDFSettings() untouched.
    if (const QVariant pdf = stored->value(QStringLiteral("PDFSettings")); pdf.typeId() == QMetaType::QVariantMap) {
        const QVariantMap values = pdf.toMap();
        pdfSettings.restoreFromDict(&values);
    }
}

PDFSaveSettings ScanAddOnSettings::defaultPDFSettings()
{
    PDFSaveSettings settings;
    settings.setFileKind(5);
    settings.setTodayDir(false);
    settings.setSearchablePDF(true);
    settings.setRegCode(-1);
    settings.setJpegCompressionMode(1);
    return settings;
}

QString ScanAddOnSettings::defaultPath()
{
    return platform::StandardFolders::configFolder() + QStringLiteral("/Scan.plist");
}

bool ScanAddOnSettings::save() const
{
    // The folder may not exist on a first save. Only the outcome of the write is returned.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const QVariantMap values {
        { QStringLiteral("SliderValue"), sliderValue },
        { QStringLiteral("SortKey"), sortKey },
        { QStringLiteral("SortDirection"), sortDirection },
        { QStringLiteral("EditState"), editState },
        { QStringLiteral("SaveFolder"), saveFolder },
        { QStringLiteral("PDFSettings"), pdfSettings.dictToSave() },
    };
    return platform::PropertyList::writeFile(m_path, values);
}
