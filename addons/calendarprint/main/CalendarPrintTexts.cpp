/*
 * Asks the bundle afresh on each call and falls back to a resource table that is parsed once, on
 * first use.
 */
#include "addons/calendarprint/main/CalendarPrintTexts.h"

#include "platform/core/Bundle.h"
#include "platform/core/StringsFile.h"

#include <QFile>
#include <QHash>

QString CalendarPrintTexts::text(const QString& key)
{
    static const QHash<QString, QString> builtIn = [] {
        QFile file(QStringLiteral(":/calendarprintmain/Localizable.strings"));
        return file.open(QIODevice::ReadOnly) ? platform::StringsFile::parse(file.readAll()).value_or(QHash<QString, QString>())
                                              : QHash<QString, QString>();
    }();
    // An empty answer, or one equal to the key, counts as a miss, so the built-in table still gets
    // its turn.
    if (const auto bundle = platform::Bundle::bundleForClass(QStringLiteral("CalendarPrintMain")))
        if (const QString found = bundle->localizedString(key); !found.isEmpty() && found != key)
            return found;
    return builtIn.value(key, key);
}
