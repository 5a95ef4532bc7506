// The main group ("[Desktop Entry]") of a desktop entry file, as launchers read it.
#pragma once

#include <QHash>
#include <QString>

namespace platform {

// Key to value of the file's main group, each key's first value; none for a file that cannot
// be read or is larger than a desktop entry can sensibly be (1 MiB).
QHash<QString, QString> readDesktopEntry(const QString& path);

} // namespace platform
