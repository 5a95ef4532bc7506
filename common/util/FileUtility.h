// The file-system toolbox of the whole system: validating a folder and a file name before
// writing, permission and free-space tests, unique names, and moving, copying, deleting,
// trashing and duplicating with an error code that the message table turns into an alert.
// Class functions only; they may be called from any thread.
//
// Error codes are errno values in the numbering the message table uses: 0 success, 2 no such
// file, 13 permission denied (also the catch-all), 17 file exists, 28 no space, 63 name too
// long, 69 quota exceeded. File operations never delete the only copy first: data is written
// under a temporary name in the target folder and renamed into place.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include <optional>

// The tests of a path validation, asked and failed (0 means all passed).
enum PathValidationFlag : quint32 {
    kPathNamePresent = 0x01,
    kPathNameLength = 0x02,
    kPathNameCharacters = 0x04,
    kPathLength = 0x08,
    kPathFolderWritable = 0x10,
    kPathFileWritable = 0x20,
    kPathCreatable = 0x40,
    kPathFreeSpace = 0x80,
    kPathFileExists = 0x100,
    kPathFolderExists = 0x200,
    kPathOtherFailure = 0x8000,
};

struct PathValidationParam {
    quint32 flags = 0;
    qint32 maxNameLength = 255;
    qint32 maxPathBytes = 1023;
    qint64 requiredFreeBytes = 0;
};

// An error of a file operation as the platform reports it: a domain and a code.
struct FileError {
    static constexpr const char* kPOSIXDomain = "NSPOSIXErrorDomain";
    static constexpr const char* kFileDomain = "NSCocoaErrorDomain";
    QString domain;
    qint64 code = 0;
};

class FileUtility {
public:
    FileUtility() = delete;

    static constexpr int kErrNone = 0;
    static constexpr int kErrNoSuchFile = 2;
    static constexpr int kErrPermission = 13;
    static constexpr int kErrExists = 17;
    static constexpr int kErrNoSpace = 28;
    static constexpr int kErrNameTooLong = 63;
    static constexpr int kErrQuota = 69;

    // File kinds of supprtFileTypeOf().
    static constexpr int kFileKindOther = 0;
    static constexpr int kFileKindImage = 1;
    static constexpr int kFileKindPDF = 2;
    static constexpr int kFileKindMovie = 3;

    // Validation and names. A full path of 1024 UTF-8 bytes or more always fails kPathLength
    // and stops the tests there.
    static quint32 isValidPath(const QString& folder, const QString& fileName, const PathValidationParam& param);
    static quint32 isValidPath(const QString& folder, const QString& fileName, quint32 flags);
    static quint32 isValidPath(const QString& fullPath, quint32 flags);
    // True when folder (+ "/" + name) stays below 1024 UTF-8 bytes: the path fits.
    static bool isOverPathLength(const QString& folder, const QString& fileName = QString());
    static bool isOverStringBytes(const QString& path, qint64 bytes);
    // False for a name that starts with "." or holds "/" or NUL.
    static bool isValidFileName(const QString& name);
    // Names are stored as shown: there is no swap of "/" and ":" on this system.
    static QString systemFilenameByDisplayFilename(const QString& name);
    static QString displayFilenameBySystemFilename(const QString& name);
    static QString swapColonsASlashes(const QString& name);
    // folder/name.ext, else folder/name_0001.ext, ... (the extension only when not empty).
    static QString uniqueFilePath(const QString& folder, const QString& name, const QString& extension);
    static QString uniqueFilePathFrom(const QString& path);
    // The base name of candidate `index` (0: the name itself).
    static QString uniqueNameCandidate(const QString& name, qint64 index);
    static bool isHiddenFileAtPath(const QString& path);

    // Permissions, space, places. `mode`: 4 read, 2 write, 1 execute; every bit asked must be
    // granted to this user by the item's owner, group or other bits.
    static bool hasPermission(const QString& path, int mode);
    static bool hasReadablePermissionAtPath(const QString& path);
    static bool isLocked(const QString& path);
    static bool fileExistsAtPath(const QString& path);
    // fileExistsAtPath and hasReadablePermissionAtPath in one look at the file (listing a
    // large folder asked twice per file).
    enum class Presence { Missing, Unreadable, Readable };
    static Presence readablePresenceAtPath(const QString& path);
    // The entries of `folder` other than folders (hidden ones too), in directory order, each
    // with whether it is a regular file this user may read and when it was last modified:
    // one look at each entry, made relative to the open folder, a large folder's on a few
    // threads. `wanted`, when given, picks entries by their raw name before any is looked at.
    struct FolderEntry {
        QString name;
        bool readableFile = false;
        // Milliseconds since the epoch; -1 when the entry could not be looked at.
        qint64 modifiedMs = -1;
    };
    static QList<FolderEntry> nonFolderEntriesOf(const QString& folder,
                                                 const std::function<bool(const char* name)>& wanted = {});
    static bool isDiskFreeSizeAvailable(qint64 bytes);
    // -1 when unknown.
    static qint64 diskFreeBytes(const QString& path);
    static bool isCopyAvailablePathSize(const QString& destination, const QString& source);
    static bool isCopyAvailablePathSize(const QString& destination, const QStringList& sources);
    static qint64 directorySizeAtPath(const QString& folder);
    static qint64 folderPathBytes(const QString& folder);
    // The path itself if it exists, else its nearest existing parent; empty when none.
    static QString availableParentFolderPath(const QString& path);
    static bool isVolumePath(const QString& path);
    static bool isSystemDriveAtPath(const QString& path);
    static QString pathOfApplicationSupport();
    static std::optional<QStringList> folderPathsOfDirectoryAtPath(const QString& folder);
    static std::optional<QStringList> folderPathsOfSubDirectoryAtPath(const QString& folder);
    // The same item after links are resolved; identity is case-sensitive here.
    static bool isEqualPath(const QString& path1, const QString& path2);
    // Display order: case-insensitive, -1, 0 or 1.
    static int comparePath(const QString& path1, const QString& path2);

    // File operations on source/file (and destination/file); `err` receives the error code.
    static bool fileMove(const QString& source, const QString& destination, const QString& file, int* err);
    static bool fileCopy(const QString& source, const QString& destination, const QString& file, int* err);
    static bool fileDestroy(const QString& source, const QString& destination, const QString& file, int* err);
    static bool fileRecycle(const QString& source, const QString& destination, const QString& file, int* err);
    static bool fileDuplicate(const QString& source, const QString& destination, const QString& file, int* err);
    // Each file in order; the first failure stops and answers its code.
    static bool filesMove(const QString& source, const QString& destination, const QStringList& files, int* err);
    static bool filesCopy(const QString& source, const QString& destination, const QStringList& files, int* err);
    static bool filesDestroy(const QString& source, const QString& destination, const QStringList& files, int* err);
    static bool filesDuplicate(const QString& source, const QString& destination, const QStringList& files, int* err);
    static bool filesRecycle(const QString& source, const QString& destination, const QStringList& files, int* err);
    // "recycle", "duplicate", "move", "copy" or "destroy"; anything else fails.
    static bool performFileOperation(const QString& operation, const QString& source, const QString& destination,
                                     const QStringList& files);
    // Into the trash with its information file (Trash: the user's, or the item's volume's).
    static bool moveToTrash(const QString& path);
    static bool renameFileAtPath(const QString& folder, const QString& sourceName, const QString& destinationName,
                                 int* err);
    static bool createDirectoryAtPath(const QString& path, bool withIntermediateDirectories,
                                      const QVariantMap& attributes, int* err);

    // Codes and kinds.
    static int changeErrCode(const FileError& error);
    // An errno of this system in the numbering of the error codes above.
    static int errorCodeOfErrno(int error);
    static quint32 resultCodeFromNSError(const FileError* error);
    static qint64 convertKB(qint64 bytes);
    static int supprtFileTypeOf(const QString& path);
    static bool isJpgFile(const QString& path);
    static bool isTifFile(const QString& path);
    static bool isPngFile(const QString& path);
    static bool isPdfFile(const QString& path);
    // What a duplicate's name gets before its number: " copy" in English.
    static QString duplicateNameString();

    // File information: "yyyy:MM:dd HH:mm:ss" in local time; invalid for no date.
    static QDateTime dateWithDateString(const QString& text);
    // "fileSize" and "fileDateTime" (the shooting date when the file has a usable one, else the
    // modification date); empty when nothing is there, none for an empty path.
    static std::optional<QVariantMap> getFileInformationDictionary(const QString& path);
};
