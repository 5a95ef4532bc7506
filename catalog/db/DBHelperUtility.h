// The file-system rules of the catalog: which files belong in the library (by extension),
// how the library folders are walked (one link-status call per entry), the file hash string
// that identifies one version of a file (path, modification time, size), the path key of the
// facade's file table, the read check from a captured status, and the test for files on
// media that may be unplugged.
//
// Path identity is case-sensitive on this system: two names that differ in letter case are
// two files, so path keys and folder tests compare paths as they are.
//
// Only regular files are catalogued. Links are recorded with their own status and never
// followed; hidden entries, packages and names that are not valid UTF-8 are left out.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// The status of one entry as the link-status call gave it.
struct FileStat {
    quint32 mode = 0; // file-type bits and the twelve permission bits
    quint32 uid = 0;
    quint32 gid = 0;
    qint64 mtime = 0; // whole seconds since 1970
    qint64 ctime = 0; // status change, whole seconds since 1970
    qint64 size = 0;  // bytes, 64-bit
    quint64 dev = 0;
};

// An entry of the attribute tables: the file's full path and its captured status.
struct AttributeEntry {
    QString path;
    std::optional<FileStat> attr;
};

// File hash string -> entry (the scan's tables and the facade's attribute table).
using AttributeTable = QHash<QString, AttributeEntry>;
// Full path -> status (the folder walk's table).
using FileStatTable = QHash<QString, FileStat>;

class DBHelperUtility {
public:
    DBHelperUtility() = delete;

    // File kinds by extension.
    enum FileKind { kKindNone = -1, kKindImage = 1, kKindMovie = 2, kKindPdf = 4 };
    // Modes of the access check.
    enum AccessMode { kAccessExecute = 1, kAccessWrite = 2, kAccessRead = 4 };

    static bool isFileExist(const QString& path);
    // The attribute dictionary of the item itself (links not followed), or none.
    static std::optional<QVariantMap> getFileAttribute(const QString& path);
    // True when `path` is one of the folders or lies below one.
    static bool isPathInFolder(const QStringList& folders, const QString& path);
    static bool isPathInFolder(const QStringList& folders, QStringView path);
    // True for a path on media that may be unplugged: under an automount root (/media,
    // /run/media, /mnt) and either on a mounted removable volume or on no mounted volume at
    // all (so records of an unplugged disk or an unmounted share are kept).
    static bool isRemovaleMediaFile(const QString& path);
    // True when the file-system information of the path can be read.
    static bool isFixedDiskFile(const QString& path);
    // For every sub-folder of `folder` holding a folder `name`: that folder's path.
    static void getTergetFolders(const QString& folder, const QString& name, QStringList* folders);
    static bool isImageFile(const QString& path);
    static int getCorvexFileType(const QString& path, const QStringList& movieTypes);
    // True (invalid) for no path, an unreadable item, a hidden name, a folder unless allowed,
    // and a file of no supported kind; else the kind and the attributes are handed out.
    static bool isInvalidPath(const QString& path, bool admitDir, const QStringList& movieTypes, int* type,
                              QVariantMap* attribute);

    // The path of `name` in `folder`, one slash between; one allocation (the scan makes one
    // for every record).
    static QString filePathInFolder(const QString& folder, const QString& name);
    // The same of a record's folder and name values, read in place (the scan reads every
    // record on many threads, and a copy of a folder's shared string would move a count they
    // all share). Null when either is empty.
    static QString filePathInFolder(const QVariant& folder, const QVariant& name);
    // path_<mtime %u>_<size %llx>; each part left out when not given. Null for no path.
    static QString createFileHashString(const QString& path, const QVariant& fileDate, const QVariant& fileSize);
    // The same of the path filePathInFolder(folder, name) makes, appended to `text` in one
    // piece; the length of its path part, 0 (nothing appended) without folder or name.
    static qsizetype appendFileHashString(QString* text, const QVariant& folder, const QVariant& name,
                                          const QVariant& fileDate, const QVariant& fileSize);
    static QString createFileHashString(const QString& path, const FileStat& stat);
    // The key of the facade's file table for a path: the path itself (identity is
    // case-sensitive here). Null for no path.
    static QString createUppercaseFileHashString(const QString& path);

    // Read, write or execute permission from the entry's captured status; a refusal by the
    // mode bits is checked against the file system itself (ACLs, the super-user).
    static bool checkFileAccessAuthority(const AttributeEntry* entry, int mode);

    static std::optional<FileStat> getFileStat(const QString& path);
    // Work over many items that mostly waits (on the kernel's path walk for a file's status,
    // on memory for records spread over the heap) runs on several threads: `count` items cut
    // into ranges of at least 4,096 items, at most one per core, and `work(from, to)` run on
    // each, the calling thread taking the first.
    static void runInParts(qsizetype count, const std::function<void(qsizetype from, qsizetype to)>& work);
    static bool isDirectory(const FileStat& stat);
    static bool isRegularFile(const FileStat& stat);

    // The folder and every sub-folder reached (parents first); the status of every entry
    // under its full path in `attrTable`.
    static void getDirFullPathWithDir(const QString& folder, QStringList* dirPaths, FileStatTable* attrTable);
    // The supported (or listed) regular files among `names`, each under its file hash string
    // in both tables; status comes from `tempAttrs` only.
    static void setFileMargeTable(const QStringList& names, const QString& parentDir, const QStringList* extensions,
                                  const QStringList& movieTypes, const FileStatTable& tempAttrs,
                                  AttributeTable* margeTable, AttributeTable* attrTable);
    // Every supported file under the library folders into both tables, in one walk; a
    // `cancel` that becomes true ends it early, with the tables part filled.
    static void getFileFullPathWithFolder(const QStringList& folders, const QStringList* extensions,
                                          const QStringList& movieTypes, AttributeTable* margeTable,
                                          AttributeTable* attrTable, const std::atomic<bool>* cancel = nullptr);

    // 0001-01-01 00:00:00 local time: the placeholder of records without a real date.
    static QDateTime initDate();

    // Roots under which unplugged media are looked for; tests may add their own.
    static QStringList removableMediaRoots();
    static void setExtraRemovableMediaRoots(const QStringList& roots);
    // Drops the cached table of mounted volumes (it is read again at the next question).
    static void forgetMountedVolumes();
};
