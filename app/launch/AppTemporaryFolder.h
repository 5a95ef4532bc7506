// The temporary folders of a run ("LMQ.tmp" and a number, in the folder the user chose for
// temporary files) and their removal at quit.
//
// A folder is made with an exclusive mkdir, mode 0700, and stays locked (an flock on the
// folder itself) while this process runs. At quit the folders of this run and those left by
// earlier runs go, but only real folders (never a symbolic link, and nothing below one is
// followed) owned by this user, and never one that another running instance holds.
#pragma once

#include <QString>

class AppTemporaryFolder {
public:
    AppTemporaryFolder() = delete;

    static constexpr int kMaxNumber = 100000;

    // Makes `parent` (and its missing ancestors, mode 0700) and in it the first free
    // "LMQ.tmp<n>", locked for this process; null with `error` when none can be made.
    static QString createUnique(const QString& parent, QString* error = nullptr);
    // Gives up this process's lock on a folder made by createUnique.
    static void release(const QString& folder);
    // Removes, with their contents, the sub-folders of `parent` whose names begin with
    // "LMQ.tmp" and that no running process holds; other items stay. The number removed.
    static int removeLeftFolders(const QString& parent);
};
