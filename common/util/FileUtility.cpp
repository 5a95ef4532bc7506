/*
 * Checks paths and names, answers questions about permissions, space and folders, and carries out
 * file operations. The operations share one pattern: test the length of the target path, hand the
 * work to SafeFileOperations or Trash, then turn the errno into a code for the optional err
 * pointer. The plural forms run their single form file by file, and performFileOperation() picks
 * one by name. Existence is tested without following links, permissions with following them.
 * Listing a large folder is the one task spread over threads, and they are joined before it
 * returns.
 */
#include "common/util/FileUtility.h"

#include "common/util/CommonFramework.h"
#include "common/util/FileAttributes.h"
#include "common/util/GXHelper.h"
#include "common/util/SafeFileOperations.h"
#include "common/util/Trash.h"

#include "platform/core/Bundle.h"
#include "platform/core/StandardFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// In bytes of UTF-8, and the limit itself is already too long: a folder of 1000 bytes takes a name
// of 22 (1000 + 1 + 22 = 1023) but not one of 23.
constexpr qsizetype kPathLimit = 1024;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Looks at a link itself, so a dangling link still counts as an item. statOf() below follows the
// link and fails for it.
bool lstatOf(const QString& path, struct stat* st)
{
    return !path.isEmpty() && ::lstat(native(path).constData(), st) == 0;
}

bool statOf(const QString& path, struct stat* st)
{
    return !path.isEmpty() && ::stat(native(path).constData(), st) == 0;
}

QString joined(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

// A name's extension: the text after its last dot, unless that dot starts the name.
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

// The counterpart of extensionOf(): "a.tar.gz" splits into "a.tar" and "gz", while ".profile" has
// no extension and stays whole.
QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// True only for code 0, so a success can be returned through it directly. Callers that fail add
// "&& false", which makes the result false even if the code should turn out to be 0.
bool setErr(int* err, int code)
{
    if (err)
        *err = code;
    return code == 0;
}

bool tooLong(const QString& folder, const QString& name)
{
    return folder.toUtf8().size() + 1 + name.toUtf8().size() >= kPathLimit;
}

QList<gid_t> processGroups()
{
    gid_t groups[256];
    // On failure n is -1 and the loop adds nothing. The effective group is appended in any case,
    // since getgroups() need not include it.
    const int n = ::getgroups(256, groups);
    QList<gid_t> result;
    for (int i = 0; i < n; ++i)
        result.append(groups[i]);
    result.append(::getegid());
    return result;
}

// Every asked bit (4 read, 2 write, 1 execute) granted by the owner, group or other bits:
// read and write on a read-only file is no.
bool granted(const struct stat& st, int asked, uid_t user = ::geteuid())
{
    // One class alone decides, the first that fits: an owner without the read bit is refused even
    // if the group has it. For mode 0444 and asked 6 the owner's wanted bits are 0600, of which
    // just 0400 is there, so the answer is no. The superuser gets no exception.
    int shift = 0;
    if (st.st_uid == user)
        shift = 6;
    else if (processGroups().contains(st.st_gid))
        shift = 3;
    const mode_t wanted = mode_t(asked) << shift;
    return (st.st_mode & wanted) == wanted;
}

} // namespace

// --- Validation and names ---------------------------------------------------------------------

quint32 FileUtility::isValidPath(const QString& folder, const QString& fileName, const PathValidationParam& param)
{
    // Each bit of the result names a test that was asked for and failed, so 0 means that all is
    // well. The tests that need no full path come first.
    quint32 failed = 0;
    const quint32 asked = param.flags;
    if ((asked & kPathFreeSpace) && !isDiskFreeSizeAvailable(param.requiredFreeBytes))
        failed |= kPathFreeSpace;
    if ((asked & kPathNamePresent) && fileName.isEmpty())
        failed |= kPathNamePresent;
    // A name longer than the file system takes fails the length test as well.
    if ((asked & kPathNameLength) && (fileName.size() > param.maxNameLength || fileName.toUtf8().size() > 255))
        failed |= kPathNameLength;
    // An empty name passes this test; its absence is reported by kPathNamePresent alone.
    if ((asked & kPathNameCharacters) && !isValidFileName(withoutExtension(fileName)))
        failed |= kPathNameCharacters;
    // isOverPathLength() is true while the path fits. If it does not, the length bit is set
    // whether asked for or not, and the tests below, which need a usable path, are skipped.
    if (!isOverPathLength(folder, fileName))
        return failed | kPathLength;

    const QString fullPath = joined(folder, systemFilenameByDisplayFilename(fileName));
    if ((asked & kPathLength)
        && (native(folder).size() > 1010 || native(fullPath).size() > qsizetype(param.maxPathBytes)))
        failed |= kPathLength;
    if ((asked & kPathFolderWritable) && !hasPermission(folder, 2))
        failed |= kPathFolderWritable;
    // A file that does not exist yet fails this as well, because hasPermission() must be able to
    // stat it.
    if ((asked & kPathFileWritable) && !hasPermission(fullPath, 2))
        failed |= kPathFileWritable;
    if (asked & kPathCreatable) {
        // Tests the path itself if it exists, otherwise the closest folder above it that does.
        // access() asks the system, so a read-only volume is refused here too, which the mode bits
        // alone would not show.
        const QString nearest = availableParentFolderPath(fullPath);
        if (nearest.isEmpty() || ::access(native(nearest).constData(), W_OK) != 0)
            failed |= kPathCreatable;
    }
    struct stat st {};
    // Links are followed, so a dangling one counts as absent. For the two bits below "failed"
    // means that something is already there: a file sets one, a folder the other.
    const bool exists = statOf(fullPath, &st);
    if ((asked & kPathFileExists) && exists && !S_ISDIR(st.st_mode))
        failed |= kPathFileExists;
    if ((asked & kPathFolderExists) && exists && S_ISDIR(st.st_mode))
        failed |= kPathFolderExists;
    return failed;
}

quint32 FileUtility::isValidPath(const QString& folder, const QString& fileName, quint32 flags)
{
    PathValidationParam param;
    param.flags = flags;
    return isValidPath(folder, fileName, param);
}

// Splits at the last separator: "/a/b.jpg" is tested as folder "/a" and name "b.jpg".
quint32 FileUtility::isValidPath(const QString& fullPath, quint32 flags)
{
    const QFileInfo info(fullPath);
    return isValidPath(info.path(), info.fileName(), flags);
}

// True while the path is shorter than the limit. A null name means the folder alone; an empty but
// non-null one still counts its separator.
bool FileUtility::isOverPathLength(const QString& folder, const QString& fileName)
{
    qsizetype bytes = folder.toUtf8().size();
    if (!fileName.isNull())
        bytes += 1 + fileName.toUtf8().size();
    return bytes < kPathLimit;
}

// True when the path takes no more than the given bytes in the file system's encoding.
bool FileUtility::isOverStringBytes(const QString& path, qint64 bytes)
{
    return native(path).size() <= bytes;
}

// Rejects a leading dot, a separator and a zero character; an empty name is accepted.
bool FileUtility::isValidFileName(const QString& name)
{
    return !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Gives the name back unchanged. isValidPath() and renameFileAtPath() send names through here,
// while the copy, move and delete functions use them as given, so a real conversion would have to
// be added there too.
QString FileUtility::systemFilenameByDisplayFilename(const QString& name)
{
    return name;
}

QString FileUtility::displayFilenameBySystemFilename(const QString& name)
{
    return name;
}

QString FileUtility::swapColonsASlashes(const QString& name)
{
    return name;
}

// Index 0 is the bare name. Others get an underscore and zeros in front: 7 gives "name_0007", and
// from 10000 on eight digits are used, as in "name_00012345".
QString FileUtility::uniqueNameCandidate(const QString& name, qint64 index)
{
    if (index <= 0)
        return name;
    char number[32];
    if (index <= 9999)
        std::snprintf(number, sizeof number, "%04lld", static_cast<long long>(index));
    else if (index <= 99999999)
        std::snprintf(number, sizeof number, "%08lld", static_cast<long long>(index));
    else
        std::snprintf(number, sizeof number, "%12lld", static_cast<long long>(index));
    return name + QLatin1Char('_') + QLatin1String(number);
}

// Tries the name itself first, then the numbered ones, and returns a null string if all are taken.
// The name is not reserved, so the code that creates the file must still cope with one that has
// appeared meanwhile.
QString FileUtility::uniqueFilePath(const QString& folder, const QString& name, const QString& extension)
{
    for (qint64 i = 0; i < std::numeric_limits<qint32>::max(); ++i) {
        QString candidate = joined(folder, uniqueNameCandidate(name, i));
        if (!extension.isEmpty())
            candidate += QLatin1Char('.') + extension;
        if (!fileExistsAtPath(candidate))
            return candidate;
    }
    return {};
}

// For "/p/a.jpg" this gives the path itself if it is free, otherwise "/p/a_0001.jpg" and so on;
// the number goes before the extension.
QString FileUtility::uniqueFilePathFrom(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    return uniqueFilePath(info.path(), withoutExtension(name), extensionOf(name));
}

bool FileUtility::isHiddenFileAtPath(const QString& path)
{
    // The name after the last separator, as QFileInfo takes it, without parsing the path.
    const QStringView name = QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // A single dot is not hidden, nor is the empty name left by a path that ends in a separator.
    return name.size() >= 2 && name.startsWith(QLatin1Char('.'));
}

// --- Permissions, space, places ---------------------------------------------------------------

bool FileUtility::hasPermission(const QString& path, int mode)
{
    // Only the three permission bits count, and asking for none of them is answered with no.
    const int asked = mode & 7;
    if (asked == 0)
        return false;
    struct stat st {};
    if (!statOf(path, &st))
        return false;
    // The immutable flag overrides the mode bits, so it is tested separately. For anything but a
    // folder, the folder that holds it must not be immutable either.
    if (asked & 2) {
        if (isLocked(path))
            return false;
        if (!S_ISDIR(st.st_mode) && isLocked(QFileInfo(path).absolutePath()))
            return false;
    }
    return granted(st, asked);
}

// Tells "there but not readable" from "not there". An item inside a folder that may not be
// searched comes out as Missing, since both calls fail on it.
FileUtility::Presence FileUtility::readablePresenceAtPath(const QString& path)
{
    struct stat st {};
    if (statOf(path, &st))
        return granted(st, 4) ? Presence::Readable : Presence::Unreadable;
    return lstatOf(path, &st) ? Presence::Unreadable : Presence::Missing; // a dangling link exists
}

namespace {

// A stretch of a folder's entries, looked at by whichever thread takes it.
struct EntryBlock {
    // Three lists that run in step: index i is the same entry in each. The reading thread fills
    // the names before it hands the block over; lookAt() fills the other two.
    std::vector<QByteArray> names;
    std::vector<FileUtility::FolderEntry> found;
    std::vector<char> isFolder;
};

void lookAt(int folder, uid_t user, EntryBlock& block)
{
    block.found.resize(block.names.size());
    block.isFolder.assign(block.names.size(), 0);
    for (size_t i = 0; i < block.names.size(); ++i) {
        struct stat st {};
        FileUtility::FolderEntry& entry = block.found[i];
        // Names are resolved against the open folder, and links are followed, so a link to a
        // folder counts as a folder. If the call fails, as for a dangling link, the entry keeps
        // its default values and is still listed by name.
        if (::fstatat(folder, block.names[i].constData(), &st, 0) == 0) {
            block.isFolder[i] = S_ISDIR(st.st_mode);
            entry.readableFile = S_ISREG(st.st_mode) && granted(st, 4, user);
            entry.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        }
        entry.name = QFile::decodeName(block.names[i]);
    }
}

} // namespace

QList<FileUtility::FolderEntry> FileUtility::nonFolderEntriesOf(const QString& folder,
                                                               const std::function<bool(const char* name)>& wanted)
{
    QList<FolderEntry> entries;
    // An empty path or a folder that cannot be opened gives an empty list, not an error.
    DIR* dir = folder.isEmpty() ? nullptr : ::opendir(native(folder).constData());
    if (!dir)
        return entries;
    // This descriptor belongs to dir, and the helpers use it, so dir may be closed only after they
    // have ended.
    const int fd = ::dirfd(dir);
    const uid_t user = ::geteuid();
    // The look at each entry is most of a listing: in a large folder the entries read so far
    // are looked at on a few threads while the rest of the folder is read.
    constexpr size_t kBlock = 2048;
    // Half the ideal thread count, less one for the calling thread: 8 gives 3 helpers, while 2 or
    // 1 gives none.
    const size_t maxHelpers = size_t(std::max(0, QThread::idealThreadCount() / 2 - 1));
    std::vector<std::unique_ptr<EntryBlock>> blocks;
    std::mutex lock;
    std::condition_variable more;
    // lock guards blocks, taken and finished. Blocks before index taken already have a thread; the
    // rest are waiting.
    size_t taken = 0;
    bool finished = false;
    const auto takeBlocks = [&] {
        std::unique_lock guard(lock);
        for (;;) {
            // Wakes for a new block or for the end. If every block is taken after that, the end
            // has come, because otherwise the wait would have gone on.
            more.wait(guard, [&] { return taken < blocks.size() || finished; });
            if (taken == blocks.size())
                return;
            // The reference stays valid while the reader adds blocks: the vector may move its
            // pointers, but not the blocks they point to.
            EntryBlock& block = *blocks[taken++];
            // The slow look runs without the lock, otherwise the threads would take turns instead
            // of working side by side.
            guard.unlock();
            lookAt(fd, user, block);
            guard.lock();
        }
    };
    std::vector<std::thread> helpers;
    auto current = std::make_unique<EntryBlock>();
    // Hands the current block over and starts a new one. After this the reader must not touch the
    // old block, as a helper may already be working on it.
    const auto publish = [&] {
        {
            std::lock_guard guard(lock);
            blocks.push_back(std::move(current));
        }
        more.notify_one();
        current = std::make_unique<EntryBlock>();
    };
    while (const dirent* entry = ::readdir(dir)) {
        // Entries known to be folders are dropped without a stat. Links, and types the file system
        // does not report, go on to lookAt(), which settles them.
        if (entry->d_type == DT_DIR || std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // The filter sees the raw bytes of the name and runs before any stat, so what it refuses
        // costs next to nothing.
        if (wanted && !wanted(entry->d_name))
            continue;
        current->names.emplace_back(entry->d_name);
        // A helper starts only once a full block exists, so a folder with fewer entries than that
        // is handled by the calling thread alone. 5000 entries make two full blocks and one of
        // 904.
        if (current->names.size() == kBlock) {
            publish();
            if (helpers.size() < maxHelpers)
                helpers.emplace_back(takeBlocks);
        }
    }
    if (!current->names.empty())
        publish();
    {
        // Set under the lock, so a helper cannot check the old value and then sleep through the
        // notification.
        std::lock_guard guard(lock);
        finished = true;
    }
    more.notify_all();
    // The calling thread takes blocks as well, and with no helpers it does all the work. It
    // returns when no block is left to take, though a helper may still be busy with its last one,
    // hence the joins.
    takeBlocks();
    for (std::thread& helper : helpers)
        helper.join();
    ::closedir(dir);
    size_t total = 0;
    for (const auto& block : blocks)
        total += block->found.size();
    entries.reserve(qsizetype(total));
    // Blocks are walked in the order they were filled, so the list keeps the folder's reading
    // order whichever thread looked at which block.
    for (const auto& block : blocks) {
        for (size_t i = 0; i < block->found.size(); ++i) {
            if (!block->isFolder[i])
                entries.append(std::move(block->found[i]));
        }
    }
    return entries;
}

bool FileUtility::hasReadablePermissionAtPath(const QString& path)
{
    return hasPermission(path, 4);
}

bool FileUtility::isLocked(const QString& path)
{
    return fileattr::isImmutable(path);
}

// A link counts as existing even if its target is gone, so names taken by dangling links are not
// handed out as free.
bool FileUtility::fileExistsAtPath(const QString& path)
{
    struct stat st {};
    return lstatOf(path, &st);
}

qint64 FileUtility::diskFreeBytes(const QString& path)
{
    struct statvfs fs {};
    if (path.isEmpty() || ::statvfs(native(path).constData(), &fs) != 0)
        return -1;
    // Counts the blocks open to ordinary users, not those reserved for the superuser, and caps a
    // total that would not fit the signed result.
    const unsigned long long bytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
    return bytes > static_cast<unsigned long long>(std::numeric_limits<qint64>::max())
        ? std::numeric_limits<qint64>::max()
        : qint64(bytes);
}

// Looks at the root volume and wants strictly more than the given bytes. If the free space cannot
// be found out the answer is no.
bool FileUtility::isDiskFreeSizeAvailable(qint64 bytes)
{
    const qint64 free = diskFreeBytes(QStringLiteral("/"));
    return free >= 0 && free > bytes;
}

bool FileUtility::isCopyAvailablePathSize(const QString& destination, const QString& source)
{
    // The destination need not exist yet: its closest existing parent tells which volume will
    // receive the data.
    const qint64 free = diskFreeBytes(availableParentFolderPath(destination));
    if (free < 0)
        return false;
    return free >= directorySizeAtPath(source);
}

bool FileUtility::isCopyAvailablePathSize(const QString& destination, const QStringList& sources)
{
    const qint64 free = diskFreeBytes(availableParentFolderPath(destination));
    if (free < 0)
        return false;
    qint64 total = 0;
    for (const QString& source : sources) {
        struct stat st {};
        if (lstatOf(source, &st))
            total += st.st_size;
        // Leaves as soon as the sum passes the free space, without looking at the remaining
        // sources. A source that cannot be read adds nothing.
        if (total > free)
            return false;
    }
    return true;
}

// Adds up the regular files at every depth. Folders and links add nothing themselves, links are
// not followed, and anything but a folder gives 0.
qint64 FileUtility::directorySizeAtPath(const QString& folder)
{
    struct stat st {};
    if (!lstatOf(folder, &st) || !S_ISDIR(st.st_mode))
        return 0;
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        struct stat entry {};
        if (lstatOf(it.next(), &entry) && S_ISREG(entry.st_mode))
            total += entry.st_size;
    }
    return total;
}

// Unlike directorySizeAtPath(), this counts the folders' own sizes too, while an empty folder
// gives 0. A folder of 4096 bytes with a 100-byte file and an empty subfolder gives 4196.
qint64 FileUtility::folderPathBytes(const QString& folder)
{
    struct stat st {};
    if (!lstatOf(folder, &st))
        return 0;
    if (!S_ISDIR(st.st_mode))
        return st.st_size;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                       QDir::Unsorted);
    if (entries.isEmpty())
        return 0;
    qint64 total = st.st_size;
    for (const QString& entry : entries) {
        const QString path = joined(folder, entry);
        struct stat child {};
        if (!lstatOf(path, &child))
            continue;
        total += S_ISDIR(child.st_mode) ? folderPathBytes(path) : child.st_size;
    }
    return total;
}

// Climbs until something exists: for "/a/b/c" with only "/a" there it returns "/a", and an
// existing path comes back itself, cleaned. A relative path of which nothing exists ends at "."
// and gives an empty string.
QString FileUtility::availableParentFolderPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString current = QDir::cleanPath(path);
    for (;;) {
        if (fileExistsAtPath(current))
            return current;
        const QString parent = QFileInfo(current).path();
        if (parent == current || parent.isEmpty() || parent == QLatin1String("."))
            return {};
        current = parent;
    }
}

bool FileUtility::isVolumePath(const QString& path)
{
    struct stat st {};
    struct stat parent {};
    if (!statOf(path, &st) || !S_ISDIR(st.st_mode))
        return false;
    // The system resolves the "..", so for a link to a folder the parent is that of the target,
    // not the folder that holds the link.
    const QString up = native(path).endsWith('/') ? path + QLatin1String("..") : path + QLatin1String("/..");
    if (!statOf(up, &parent))
        return false;
    // A mount point lies on another device than its parent; the root is its own parent.
    return st.st_dev != parent.st_dev || st.st_ino == parent.st_ino;
}

// Compares device numbers with the root's. A path that does not exist yet is judged by its closest
// existing parent.
bool FileUtility::isSystemDriveAtPath(const QString& path)
{
    struct stat st {};
    struct stat root {};
    const QString nearest = availableParentFolderPath(path);
    return statOf(nearest, &st) && statOf(QStringLiteral("/"), &root) && st.st_dev == root.st_dev;
}

QString FileUtility::pathOfApplicationSupport()
{
    const QString folder = QFileInfo(platform::StandardFolders::dataFolder()).path();
    return QFileInfo(folder).isDir() ? folder : QString();
}

// No value for a null or missing path, an empty list for something that is not a folder. Links to
// folders are left out, as the entries are looked at without following.
std::optional<QStringList> FileUtility::folderPathsOfDirectoryAtPath(const QString& folder)
{
    if (folder.isNull() || !fileExistsAtPath(folder))
        return std::nullopt;
    QStringList result;
    if (!QFileInfo(folder).isDir())
        return result;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                       QDir::Unsorted);
    for (const QString& entry : entries) {
        struct stat st {};
        const QString path = joined(folder, entry);
        if (lstatOf(path, &st) && S_ISDIR(st.st_mode))
            result.append(path);
    }
    return result;
}

// Returns the second level only: with "/a/b/c", asking for "/a" gives "/a/b/c" but not "/a/b". A
// child that vanishes in the meantime counts as empty.
std::optional<QStringList> FileUtility::folderPathsOfSubDirectoryAtPath(const QString& folder)
{
    const auto first = folderPathsOfDirectoryAtPath(folder);
    if (!first)
        return std::nullopt;
    QStringList result;
    for (const QString& child : *first)
        result.append(folderPathsOfDirectoryAtPath(child).value_or(QStringList()));
    return result;
}

// Compares where the paths lead, with links resolved. If "/l" links to "/d", then "/l/new" and
// "/d/new" are equal even before "new" exists. Null equals nothing, not even another null.
bool FileUtility::isEqualPath(const QString& path1, const QString& path2)
{
    if (path1.isNull() || path2.isNull())
        return false;
    auto resolved = [](const QString& path) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
        // Not there: resolve what exists of it.
        const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
        return parent.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : parent + QLatin1Char('/') + info.fileName();
    };
    return resolved(path1) == resolved(path2);
}

// Ignores case, so 0 does not prove that two paths are the same: "A.jpg" and "a.jpg" compare as
// equal.
int FileUtility::comparePath(const QString& path1, const QString& path2)
{
    const int c = QString::compare(path1, path2, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// --- File operations --------------------------------------------------------------------------

bool FileUtility::fileMove(const QString& source, const QString& destination, const QString& file, int* err)
{
    // The length is tested before anything is touched, so a refusal leaves both places as they
    // were.
    if (tooLong(destination, file))
        return setErr(err, kErrNameTooLong) && false;
    int e = 0;
    if (!SafeFileOperations::moveItem(joined(source, file), joined(destination, file), false, &e))
        return setErr(err, errorCodeOfErrno(e)) && false;
    return setErr(err, kErrNone);
}

bool FileUtility::fileCopy(const QString& source, const QString& destination, const QString& file, int* err)
{
    if (tooLong(destination, file))
        return setErr(err, kErrNameTooLong) && false;
    int e = 0;
    if (!SafeFileOperations::copyItem(joined(source, file), joined(destination, file), false, &e))
        return setErr(err, errorCodeOfErrno(e)) && false;
    return setErr(err, kErrNone);
}

// The destination is not used; it is in the signature so that eachFile() can call this like the
// other operations.
bool FileUtility::fileDestroy(const QString& source, const QString&, const QString& file, int* err)
{
    int e = 0;
    if (!SafeFileOperations::removeItem(joined(source, file), &e))
        return setErr(err, errorCodeOfErrno(e)) && false;
    return setErr(err, kErrNone);
}

bool FileUtility::fileRecycle(const QString& source, const QString& destination, const QString& file, int* err)
{
    return filesRecycle(source, destination, QStringList { file }, err);
}

bool FileUtility::fileDuplicate(const QString& source, const QString& destination, const QString& file, int* err)
{
    const QString base = withoutExtension(file);
    const QString extension = extensionOf(file);
    const QString suffix = duplicateNameString();
    QString candidate = file;
    // Tries the file's own name, then with the suffix, then with a number. With the suffix "
    // copy", "a.jpg" leads to "a copy.jpg", "a copy 1.jpg" and "a copy 2.jpg". Its own name can
    // only be free when the destination is another folder.
    for (qint64 n = 0;; ++n) {
        if (n > 0) {
            candidate = base + suffix;
            if (n > 1)
                candidate += QStringLiteral(" %1").arg(n - 1);
            if (!extension.isEmpty())
                candidate += QLatin1Char('.') + extension;
        }
        // Tested in every round, since the suffix and number make the name longer than the
        // original.
        if (tooLong(destination, candidate))
            return setErr(err, kErrNameTooLong) && false;
        if (!fileExistsAtPath(joined(destination, candidate)))
            break;
        if (n >= std::numeric_limits<qint32>::max())
            return setErr(err, kErrExists) && false;
    }
    int e = 0;
    // Refuses a name taken meanwhile rather than replacing it.
    if (!SafeFileOperations::copyItem(joined(source, file), joined(destination, candidate), false, &e))
        return setErr(err, errorCodeOfErrno(e)) && false;
    return setErr(err, kErrNone);
}

namespace {

// Stops at the first failure with that file's code in err; files already done stay done. An empty
// list succeeds.
template <class Single>
bool eachFile(const QString& source, const QString& destination, const QStringList& files, int* err, Single single)
{
    for (const QString& file : files) {
        if (!single(source, destination, file, err))
            return false;
    }
    if (err)
        *err = 0;
    return true;
}

} // namespace

bool FileUtility::filesMove(const QString& source, const QString& destination, const QStringList& files, int* err)
{
    return eachFile(source, destination, files, err, &FileUtility::fileMove);
}

bool FileUtility::filesCopy(const QString& source, const QString& destination, const QStringList& files, int* err)
{
    return eachFile(source, destination, files, err, &FileUtility::fileCopy);
}

bool FileUtility::filesDestroy(const QString& source, const QString& destination, const QStringList& files, int* err)
{
    return eachFile(source, destination, files, err, &FileUtility::fileDestroy);
}

bool FileUtility::filesDuplicate(const QString& source, const QString& destination, const QStringList& files, int* err)
{
    return eachFile(source, destination, files, err, &FileUtility::fileDuplicate);
}

bool FileUtility::filesRecycle(const QString& source, const QString&, const QStringList& files, int* err)
{
    // Every item is checked before any is moved: the owner may write it, and it can leave its
    // folder (the folder's permission, flags and volume decide that, not the item's own bits).
    for (const QString& file : files) {
        struct stat st {};
        // The joined path is never empty, so lstat() has really run and errno is its own.
        if (!lstatOf(joined(source, file), &st))
            return setErr(err, errorCodeOfErrno(errno)) && false;
        if (!(st.st_mode & S_IWUSR) || !SafeFileOperations::isRemovable(joined(source, file), false))
            return setErr(err, kErrPermission) && false;
    }
    for (const QString& file : files) {
        // The trash reports only yes or no, so every failure gets the permission code. Items moved
        // before it stay in the trash.
        if (!moveToTrash(joined(source, file)))
            return setErr(err, kErrPermission) && false;
    }
    return setErr(err, kErrNone);
}

// Only success or failure comes back, the code is dropped. An unknown operation fails without
// touching anything.
bool FileUtility::performFileOperation(const QString& operation, const QString& source, const QString& destination,
                                       const QStringList& files)
{
    int err = 0;
    if (operation == QLatin1String("recycle"))
        return filesRecycle(source, destination, files, &err);
    // Duplicates go next to their originals, so the destination passed in is ignored.
    if (operation == QLatin1String("duplicate"))
        return filesDuplicate(source, source, files, &err);
    if (operation == QLatin1String("move"))
        return filesMove(source, destination, files, &err);
    if (operation == QLatin1String("copy"))
        return filesCopy(source, destination, files, &err);
    if (operation == QLatin1String("destroy"))
        return filesDestroy(source, destination, files, &err);
    return false;
}

bool FileUtility::moveToTrash(const QString& path)
{
    return Trash::moveToTrash(path);
}

bool FileUtility::renameFileAtPath(const QString& folder, const QString& sourceName, const QString& destinationName,
                                   int* err)
{
    const QString from = joined(folder, systemFilenameByDisplayFilename(sourceName));
    const QString to = joined(folder, systemFilenameByDisplayFilename(destinationName));
    if (tooLong(folder, systemFilenameByDisplayFilename(destinationName)))
        return setErr(err, kErrNameTooLong) && false;
    // Identical names succeed at once, without checking that the item exists.
    if (from == to)
        return setErr(err, kErrNone);
    struct stat source {};
    struct stat target {};
    const bool targetExists = lstatOf(to, &target);
    const bool caseOnly = from.compare(to, Qt::CaseInsensitive) == 0;
    // On a volume that ignores case the new name finds the item itself; anything else there is
    // another file, which a rename would destroy.
    const bool sameItem = targetExists && lstatOf(from, &source) && source.st_dev == target.st_dev
        && source.st_ino == target.st_ino;
    if (targetExists && !sameItem)
        return setErr(err, kErrExists) && false;
    // Changing "photo.jpg" to "Photo.jpg" on a volume that ignores case finds the item itself
    // under the new name, and a plain rename then changes the spelling. Where case matters the new
    // name is free, and moveItem() below does the work.
    if (caseOnly && sameItem) {
        if (::rename(native(from).constData(), native(to).constData()) != 0)
            return setErr(err, errorCodeOfErrno(errno)) && false;
        return setErr(err, kErrNone);
    }
    int e = 0;
    if (!SafeFileOperations::moveItem(from, to, false, &e))
        return setErr(err, errorCodeOfErrno(e)) && false;
    return setErr(err, kErrNone);
}

bool FileUtility::createDirectoryAtPath(const QString& path, bool withIntermediateDirectories,
                                        const QVariantMap& attributes, int* err)
{
    if (path.toUtf8().size() >= kPathLimit)
        return setErr(err, kErrNameTooLong) && false;
    const QVariant modeValue = attributes.value(QLatin1String(fileattr::kPosixPermissions));
    // -1 stands for "no mode given". The permissions are the one attribute read here; others in
    // the map have no effect.
    const int mode = modeValue.isValid() ? (modeValue.toInt() & 07777) : -1;
    int e = 0;
    if (!SafeFileOperations::makeFolder(path, withIntermediateDirectories, mode, &e))
        return setErr(err, errorCodeOfErrno(e)) && false;
    return setErr(err, kErrNone);
}

// --- Codes and kinds --------------------------------------------------------------------------

int FileUtility::errorCodeOfErrno(int error)
{
    switch (error) {
    case ENAMETOOLONG:
        return kErrNameTooLong;
    case EDQUOT:
        return kErrQuota;
    case 0:
        return 0;
    default:
        return error;
    }
}

// The domain decides how the number is read. Unknown domains and unlisted file codes become the
// permission error, so the result never claims success for them.
int FileUtility::changeErrCode(const FileError& error)
{
    if (error.domain == QLatin1String(FileError::kPOSIXDomain))
        return errorCodeOfErrno(int(error.code));
    if (error.domain == QLatin1String(FileError::kFileDomain)) {
        switch (error.code) {
        case 4:
        case 260:
            return kErrNoSuchFile;
        case 263:
        case 640:
            return kErrNoSpace;
        default:
            return kErrPermission;
        }
    }
    return kErrPermission;
}

// Answers with the same bits as isValidPath(), so both results can be handled alike. No error
// gives 0, and a code not listed still gives a bit, never 0.
quint32 FileUtility::resultCodeFromNSError(const FileError* error)
{
    if (!error)
        return 0;
    switch (error->code) {
    case 257:
    case 513:
        return kPathFolderWritable | kPathFileWritable;
    case 258:
    case 514:
        return kPathNameCharacters;
    case 640:
        return kPathFreeSpace;
    default:
        return kPathOtherFailure;
    }
}

qint64 FileUtility::convertKB(qint64 bytes)
{
    if (bytes <= 0)
        return 0;
    // Rounds up: 1 and 1024 bytes both give 1, 1025 gives 2. Dividing first avoids the overflow
    // that adding 1023 to a very large size could cause.
    return bytes / 1024 + (bytes % 1024 ? 1 : 0);
}

// Documents and movies are settled by extension first; just the rest is passed to the image test.
int FileUtility::supprtFileTypeOf(const QString& path)
{
    const QString extension = extensionOf(QFileInfo(path).fileName()).toLower();
    if (extension == QLatin1String("pdf"))
        return kFileKindPDF;
    if (extension == QLatin1String("mov") || extension == QLatin1String("mp4"))
        return kFileKindMovie;
    if (GXHelper::isImageFile(path))
        return kFileKindImage;
    return kFileKindOther;
}

// Goes by the name alone and ignores case; the content is not opened. A file called just ".jpg"
// has no extension and is not a match.
bool FileUtility::isJpgFile(const QString& path)
{
    const QString e = extensionOf(QFileInfo(path).fileName());
    return e.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 || e.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
}

bool FileUtility::isTifFile(const QString& path)
{
    const QString e = extensionOf(QFileInfo(path).fileName());
    return e.compare(QLatin1String("tif"), Qt::CaseInsensitive) == 0 || e.compare(QLatin1String("tiff"), Qt::CaseInsensitive) == 0;
}

bool FileUtility::isPngFile(const QString& path)
{
    return extensionOf(QFileInfo(path).fileName()).compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
}

bool FileUtility::isPdfFile(const QString& path)
{
    return extensionOf(QFileInfo(path).fileName()).compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

QString FileUtility::duplicateNameString()
{
    // Used when there is no bundle, and handed to the lookup as its default text.
    static const QString kDefault = QStringLiteral(" copy");
    const auto bundle = commonframework::bundle();
    if (!bundle)
        return kDefault;
    return bundle->localizedString(QStringLiteral("FileDuplicateNameSuffix"), kDefault);
}
