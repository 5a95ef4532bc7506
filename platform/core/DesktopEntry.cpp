/*
 * Reads a small key=value file line by line into a hash, with a flag that tracks whether the
 * current line lies in the main group.
 */
#include "platform/core/DesktopEntry.h"

#include <QFile>

namespace platform {

QHash<QString, QString> readDesktopEntry(const QString& path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (file.size() > 1024 * 1024 || !file.open(QIODevice::ReadOnly))
        return values;
    bool inMain = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw.trimmed());
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // Splitting at the first equals sign keeps later ones in the value: "Exec=env A=b" gives
        // "env A=b".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMain || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!values.contains(key))
            values.insert(key, line.mid(equals + 1).trimmed());
    }
    return values;
}

} // namespace platform
