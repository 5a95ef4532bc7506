/*
 * Looks a text up in two tables in turn and falls back to the key itself, so a missing translation
 * shows as its key.
 */
#include "addons/scan/main/ScanAddOnUtility.h"

#include "platform/core/Bundle.h"
#include "platform/core/StringsFile.h"

#include <QFile>
#include <QHash>

QString ScanAddOnUtility::localizedStringForKey(const QString& key)
{
    if (const auto bundle = platform::Bundle::bundleForClass(QStringLiteral("ScanMain"))) {
        const QString text = bundle->localizedString(key);
        // Getting the key back counts as not found.
        if (text != key)
            return text;
    }
    // Linked into a program rather than loaded as a bundle: the same table, built in.
    static const QHash<QString, QString> table = [] {
        // Read once, on the first miss; a failed open or parse leaves the table empty for the rest
        // of the run.
        QFile file(QStringLiteral(":/scanmain/Localizable.strings"));
        if (!file.open(QIODevice::ReadOnly))
            return QHash<QString, QString>();
        return platform::StringsFile::parse(file.readAll()).value_or(QHash<QString, QString>());
    }();
    return table.value(key, key);
}
