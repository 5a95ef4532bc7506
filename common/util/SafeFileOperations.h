// Copying, moving and removing files and folders without ever losing the only copy: data goes
// to a temporary name in the destination folder and is renamed into place only when complete,
// an existing destination is replaced in one rename, and a move across volumes first checks
// that the source can be removed whole, then removes only what the finished copy holds and, when
// that stops, puts back what went. Links are copied as links, never followed.
//
// Every call answers true, or false with an errno value in `error`.
#pragma once

#include <QString>

class SafeFileOperations {
public:
    SafeFileOperations() = delete;

    // `replace`: an existing destination is replaced (false: EEXIST).
    static bool copyItem(const QString& source, const QString& destination, bool replace, int* error = nullptr);
    // A move that fails leaves the source whole; the destination then holds a copy only where
    // something of the source could not be put back (replace: the copy also stays, as what it
    // replaced is gone).
    static bool moveItem(const QString& source, const QString& destination, bool replace, int* error = nullptr);
    // A move in one rename, never by copying: EXDEV when the destination lies on another volume.
    static bool renameItem(const QString& source, const QString& destination, bool replace, int* error = nullptr);
    // Whether the item can leave its folder: the folder lets this user remove entries (write and
    // search permission, the sticky rule, no immutable or append-only flag, a writable volume),
    // the item is no mount point and has no such flag, and a folder lets its ".." be rewritten.
    // With `wholeTree`, also whatever lies inside can be read and removed, as a move to another
    // volume needs (which copies, then removes). False with the errno value a removal would meet.
    static bool isRemovable(const QString& path, bool wholeTree, int* error = nullptr);
    // Whether the item can take another name in its folder: the folder lets this user change its
    // entries as above and the item is no mount point and has no such flag (a folder's ".."
    // stays as it is). False with the errno value the rename would meet.
    static bool isRenamable(const QString& path, int* error = nullptr);
    // Removes a file, a link or a folder with everything inside it.
    static bool removeItem(const QString& path, int* error = nullptr);
    // Makes the folder (and its missing parents when asked); `mode` < 0: 0777 less the umask.
    // True also when a folder is there already.
    static bool makeFolder(const QString& path, bool withParents, int mode = -1, int* error = nullptr);
};
