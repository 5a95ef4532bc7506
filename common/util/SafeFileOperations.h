// Copying, moving and removing files and folders without ever losing the only copy: data goes
// to a temporary name in the destination folder and is renamed into place only when complete,
// an existing destination is replaced in one rename, and a move across volumes removes the
// source only once the copy is in place. Links are copied as links, never followed.
//
// Every call answers true, or false with an errno value in `error`.
#pragma once

#include <QString>

class SafeFileOperations {
public:
    SafeFileOperations() = delete;

    // `replace`: an existing destination is replaced (false: EEXIST).
    static bool copyItem(const QString& source, const QString& destination, bool replace, int* error = nullptr);
    static bool moveItem(const QString& source, const QString& destination, bool replace, int* error = nullptr);
    // Removes a file, a link or a folder with everything inside it.
    static bool removeItem(const QString& path, int* error = nullptr);
    // Makes the folder (and its missing parents when asked); `mode` < 0: 0777 less the umask.
    // True also when a folder is there already.
    static bool makeFolder(const QString& path, bool withParents, int mode = -1, int* error = nullptr);
};
