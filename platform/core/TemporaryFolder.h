// The process's private temporary folder: made once with mkdtemp (mode 0700) under the
// runtime folder, locked by its process while it lives (flock on the folder), removed at shutdown. Every temporary file of the system goes in here,
// never under a fixed name in a shared folder.
#pragma once

#include <QString>

namespace platform {

class TemporaryFolder {
public:
    // Creates the folder on first use; empty when it cannot be made.
    static QString path();
    // A new empty file inside the folder, created exclusively with mode 0600.
    static QString createFile(const QString& prefix = QStringLiteral("tmp"), const QString& suffix = {});
    // A new private sub-folder.
    static QString createFolder(const QString& prefix = QStringLiteral("dir"));
    // True when `path` lies inside the folder (after resolving links).
    static bool contains(const QString& path);
    // Deletes the folder and all it holds; a later path() makes a new one.
    static void remove();
    // Removes the folders that processes which ended without remove() (killed) left in the
    // runtime folder: each folder is locked by its process while it lives, so one whose lock
    // can be taken is dead. Folders of running processes and anything else stay. The number
    // removed.
    static int removeLeftFolders();
};

} // namespace platform
