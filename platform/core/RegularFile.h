// Reading files found in the user's folders: only regular files (a link to one counts).
// Anything else that a folder may hold under a picture's or a movie's name (a FIFO, a
// device, a socket) would block its reader for good - opening a FIFO waits for a writer -
// or never end, so it cannot be read.
#pragma once

#include <QFile>
#include <QString>

#include <memory>

namespace platform {

class RegularFile {
public:
    RegularFile() = delete;

    // Whether `path` names a regular file now, links followed.
    static bool is(const QString& path);
    // The file opened read-only; none when it is not a regular file or cannot be opened. The
    // check is made on the opened descriptor, so a file swapped for a FIFO meanwhile cannot
    // block the opening.
    static std::unique_ptr<QFile> open(const QString& path);
};

} // namespace platform
