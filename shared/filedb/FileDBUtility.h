// File operations on library items that keep the catalog in step: each moves, copies,
// deletes, sends to the trash or duplicates on disk first (through FileUtility, which never
// deletes the only copy), and then tells the catalog facade about the items that were done,
// with background registration paused meanwhile. Class functions only; they run on the
// caller's thread (the main thread or a worker under a progress window).
//
// `source` is the folder holding the items and `files` their names in it; with an empty
// source the items are absolute paths (they may lie in several folders). A name must be one
// path component: not empty, no "/" or NUL, not "." or "..", at most 255 UTF-8 bytes.
// `destination` receives the items; delete and trash do not use it.
//
// `err` gets the file operation's error number (0, a POSIX error number, 63 for a path that
// is too long, 13 for a refused trash operation, 22 for a name or folder refused here),
// `dbErr` the catalog's code (0 success). The answer is false when the file operation failed;
// the items done before the failure are still told to the catalog. Otherwise the answer is
// that of the catalog update: true, except for a duplicate whose copy cannot be found. A
// catalog failure does not undo the file operation: the answer stays true and `dbErr` holds
// the code.
#pragma once

#include <QString>
#include <QStringList>

class FileDBUtility {
public:
    FileDBUtility() = delete;

    static constexpr int kErrInvalidArgument = 22;

    static bool filesMove(const QString& source, const QString& destination, const QStringList& files, int* err,
                          quint32* dbErr);
    static bool fileMove(const QString& source, const QString& destination, const QString& file, int* err,
                         quint32* dbErr);
    static bool filesCopy(const QString& source, const QString& destination, const QStringList& files, int* err,
                          quint32* dbErr);
    static bool fileCopy(const QString& source, const QString& destination, const QString& file, int* err,
                         quint32* dbErr);
    // Deletes at once, without the trash.
    static bool filesDestroy(const QString& source, const QString& destination, const QStringList& files, int* err,
                             quint32* dbErr);
    static bool fileDestroy(const QString& source, const QString& destination, const QString& file, int* err,
                            quint32* dbErr);
    static bool filesRecycle(const QString& source, const QString& destination, const QStringList& files, int* err,
                             quint32* dbErr);
    static bool fileRecycle(const QString& source, const QString& destination, const QString& file, int* err,
                            quint32* dbErr);
    // Copies each item into the destination under a name not taken there yet, and registers
    // each copy. False without touching `err` or `dbErr` when the destination cannot be read.
    static bool filesDuplicate(const QString& source, const QString& destination, const QStringList& files, int* err,
                               quint32* dbErr);
    static bool fileDuplicate(const QString& source, const QString& destination, const QString& file, int* err,
                              quint32* dbErr);

    // The same for one folder and every catalogued file below it.
    static bool directoryMove(const QString& source, const QString& destination, const QString& file, int* err,
                              quint32* dbErr);
    static bool directoryCopy(const QString& source, const QString& destination, const QString& file, int* err,
                              quint32* dbErr);
    static bool directoryDestroy(const QString& source, const QString& destination, const QString& file, int* err,
                                 quint32* dbErr);
    static bool directoryRecycle(const QString& source, const QString& destination, const QString& file, int* err,
                                 quint32* dbErr);
    static bool directoryDuplicate(const QString& source, const QString& destination, const QString& file, int* err,
                                   quint32* dbErr);

    // The catalog updates alone, for items already moved, copied or deleted on disk; `err`
    // gets the catalog's code. True, except for a duplicate whose copy is not found.
    static bool updateDBMove(const QString& source, const QString& destination, const QStringList& files,
                             bool isDirectory, quint32* err);
    static bool updateDBCopy(const QString& source, const QString& destination, const QStringList& files,
                             bool isDirectory, quint32* err);
    static bool updateDBDelete(const QString& source, const QString& destination, const QStringList& files,
                               bool isDirectory, quint32* err);
    // `orgFilePaths`: the names in the destination before the duplicate. Each item is paired
    // with a new name of the destination made from its own (its name, the duplicate word, a
    // counter, its extension); with one item and no such name, with the first new name.
    static bool updateDBDuplicate(const QString& source, const QString& destination, const QStringList& files,
                                  const QStringList& orgFilePaths, bool isDirectory, quint32* err);
};
