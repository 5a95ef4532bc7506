/*
 * Reads folders of images, PDFs and movies into tables keyed by a string of path, modification
 * time and size, and answers questions about single paths: their kind, access, status and volume.
 * A walk turns each kept entry's lstat result into a FileStat, builds the key from it and files
 * both under that key. The same key can be built from a record's folder, name, date and size, so
 * the two key builders must agree to the character. Kind is judged by file name alone, without
 * opening the file. The mount table and the extra removable roots are the state shared between
 * calls, held in one cache behind its lock.
 */
#include "catalog/db/DBHelperUtility.h"

#include "common/util/FileAttributes.h"
#include "platform/core/WorkInParts.h"

#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* kImageExtensions[] = {"jpg", "jpeg", "tif", "tiff", "png"};
// Folders the walk never enters: bundles of programs and the system's own project folders.
constexpr const char* kPackageExtensions[] = {"framework", "plugin", "bundle", "app", "lmq"};

// A view into `path`: the walk and a first start ask for the extension of every file.
QStringView extensionOf(const QString& path)
{
    // The dot must stand past the first character of the last component. In "a/b.c/photo" the
    // slash is at 5 and the dot at 3, so there is no extension; in ".jpg" they are at -1 and 0,
    // again none; "x.jpg" gives "jpg". The result points into the argument, so it must not outlive
    // that string.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1) // no dot in the last component, or a leading dot only
        return QStringView();
    return QStringView(path).mid(dot + 1);
}

QString lastComponent(const QString& path)
{
    // A path that ends in a slash has an empty last component.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

bool isPackageName(const QString& name)
{
    // Only the name is looked at, so a regular file called "notes.app" is left out of a walk just
    // as a folder of that name is.
    const QStringView ext = extensionOf(name);
    if (ext.isEmpty())
        return false;
    for (const char* p : kPackageExtensions) {
        if (ext.compare(QLatin1String(p), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

FileStat statOf(const struct stat& st)
{
    FileStat s;
    // The mode keeps its file type bits next to the permissions; isDirectory and isRegularFile
    // depend on them. Times are cut to whole seconds, which is also the precision of the hash
    // string.
    s.mode = quint32(st.st_mode);
    s.uid = quint32(st.st_uid);
    s.gid = quint32(st.st_gid);
    s.mtime = qint64(st.st_mtim.tv_sec);
    s.ctime = qint64(st.st_ctim.tv_sec);
    s.size = qint64(st.st_size);
    s.dev = quint64(st.st_dev);
    return s;
}

// The length of `folder` without its trailing slashes ("/" itself stays).
qsizetype lengthWithoutSlashes(QStringView folder)
{
    // "/a/b//" gives 4, "//" gives 1 and an empty text gives 0.
    qsizetype n = folder.size();
    while (n > 1 && folder[n - 1] == QLatin1Char('/'))
        --n;
    return n;
}

QString folderWithoutSlash(const QString& folder)
{
    return folder.left(lengthWithoutSlashes(folder));
}

// In one allocation: the walk makes a path of every file on many threads, which share the
// heap's locks.
QString joinPath(const QString& folder, const QString& name)
{
    return DBHelperUtility::filePathInFolder(folder, name);
}

// A name as the file system gave it, or null when it is not valid UTF-8 (it could not be
// found again from the catalog's text).
QString decodedName(const char* raw)
{
    const size_t length = std::strlen(raw);
    // Most names are plain ASCII, which needs no check.
    if (std::all_of(raw, raw + length, [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; }))
        return QString::fromLatin1(raw, qsizetype(length));
    // No bytes are copied here, so the array is good only while the directory entry behind it is,
    // that is until the next readdir.
    const QByteArray bytes = QByteArray::fromRawData(raw, qsizetype(length));
    const QString name = QString::fromUtf8(bytes);
    // Decoding puts U+FFFD in place of bad bytes, so going back to UTF-8 shows the damage: a lone
    // byte E9 comes back as the three bytes EF BF BD and the name is refused.
    if (name.toUtf8() != bytes)
        return QString();
    return name;
}

// Calls `visit(name, status)` for each entry of `folder` the library can hold: hidden entries,
// names that are not valid UTF-8, packages and entries whose status cannot be had are left
// out. False when the folder cannot be read.
template <typename Visit>
bool forEachEntry(const QString& folder, int openFlags, Visit&& visit)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | openFlags);
    if (fd < 0)
        return false;
    // From here the stream owns the descriptor and closedir closes both. Only when fdopendir fails
    // must the descriptor be closed by hand.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (struct dirent* ent = readdir(dir)) {
        const char* raw = ent->d_name;
        // This also drops "." and "..", without which a walk would enter the same folder again and
        // again.
        if (raw[0] == '.')
            continue;
        const QString name = decodedName(raw);
        if (name.isNull() || isPackageName(name))
            continue;
        struct stat st;
        // The name is looked up relative to the open folder, so the full path is not resolved anew
        // for each entry. A link is reported as a link, which makes it neither a folder nor a
        // regular file to the callers.
        if (fstatat(dirfd(dir), raw, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        visit(name, st);
    }
    closedir(dir);
    return true;
}

bool kindAccepted(const QString& name, const QStringList* extensions, const QStringList& movieTypes)
{
    // A null list and an empty one differ: null means the built-in kinds plus the movie types
    // decide, while an empty list accepts nothing. Listed extensions are compared without a dot
    // and without regard to case.
    if (extensions) {
        const QStringView ext = extensionOf(name);
        if (ext.isEmpty())
            return false;
        for (const QString& e : *extensions) {
            if (ext.compare(e, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    return DBHelperUtility::getCorvexFileType(name, movieTypes) > 0;
}

void addEntry(const QString& fullPath, const FileStat* stat, AttributeTable* margeTable, AttributeTable* attrTable)
{
    AttributeEntry entry;
    entry.path = fullPath;
    if (stat)
        entry.attr = *stat;
    // Without a status the key is the bare path and the entry's attributes stay unset.
    const QString hash = stat ? DBHelperUtility::createFileHashString(fullPath, *stat)
                              : DBHelperUtility::createFileHashString(fullPath, QVariant(), QVariant());
    if (attrTable)
        attrTable->insert(hash, entry);
    // The move empties the entry, so the copy for the other table has to be taken first.
    margeTable->insert(hash, std::move(entry));
}

// The library walk: folders are read side by side, each entry's status taken once; sub-folders
// join the work as they are found, regular files that pass the filter are kept by the thread
// that found them and go into the tables at the end.
class LibraryWalk {
public:
    // The filter and the cancel flag are kept by pointer or reference, so they must outlive the
    // walk.
    LibraryWalk(const QStringList* extensions, const QStringList& movieTypes, const std::atomic<bool>* cancel)
        : m_extensions(extensions)
        , m_movieTypes(movieTypes)
        , m_cancel(cancel)
    {
    }

    // Takes no lock, so it is for use before run starts any thread.
    void add(const QString& folder) { m_folders.push_back({ folder, 0 }); }

    void run(AttributeTable* margeTable, AttributeTable* attrTable)
    {
        std::vector<std::thread> helpers;
        {
            std::unique_lock guard(m_lock);
            // The calling thread reads folders too, hence the minus one: 16 cores give 8 threads
            // and so 7 helpers. hardware_concurrency may answer 0, which the clamp turns into 1,
            // and the caller then works alone.
            m_helpersWanted = std::clamp(int(std::thread::hardware_concurrency()), 1, kMostThreads) - 1;
        }
        // Helpers come as the folders found outnumber the threads reading them.
        m_startHelper = [this, &helpers] {
            // Runs with m_lock held by the thread in read, which keeps the vector of helpers to
            // one writer at a time. If the system refuses a thread the walk just goes on with
            // fewer, since the calling thread can finish the work by itself.
            try {
                helpers.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
            }
        };
        work();
        std::unique_lock guard(m_lock);
        m_done.wait(guard, [this] { return m_busy == 0 && m_folders.empty(); });
        guard.unlock();
        // With no folder waiting and none being read, no further helper can be started, so the
        // vector is stable without the lock. Each helper hands over its finds as its last step, so
        // m_found is complete only after the joins.
        for (std::thread& helper : helpers)
            helper.join();
        qsizetype total = 0;
        for (const auto& found : m_found)
            total += qsizetype(found.size());
        // Two empty tables come out the same: one is made, the other shares it (a table of
        // 100,000 files is a tenth of a second to make).
        const bool shared = attrTable && attrTable != margeTable && attrTable->isEmpty() && margeTable->isEmpty();
        margeTable->reserve(margeTable->size() + total);
        if (attrTable && !shared)
            attrTable->reserve(attrTable->size() + total);
        for (auto& found : m_found) {
            for (auto& [hash, entry] : found) {
                if (attrTable && !shared)
                    attrTable->insert(hash, entry);
                margeTable->insert(hash, std::move(entry));
            }
        }
        if (shared)
            *attrTable = *margeTable;
    }

private:
    struct Folder {
        QString path;
        // 0 for a folder given to add, one more for each level below it.
        int depth = 0;
    };
    using Found = std::vector<std::pair<QString, AttributeEntry>>;
    static constexpr int kMostThreads = 8;

    void work()
    {
        Found found;
        for (;;) {
            Folder folder;
            {
                std::unique_lock guard(m_lock);
                // An empty list is not the end of the work while another thread is still reading,
                // because that thread may yet add sub-folders. Only an empty list together with
                // m_busy at 0 lets a thread leave.
                m_more.wait(guard, [this] { return !m_folders.empty() || m_busy == 0; });
                if (m_folders.empty())
                    break;
                // The newest folder is taken first, so the walk tends to go deep before it goes
                // wide.
                folder = std::move(m_folders.back());
                m_folders.pop_back();
                // Must happen under the same lock as the removal. Otherwise another thread could
                // see no folders and nobody busy, and leave while this folder's sub-folders were
                // still to come.
                ++m_busy;
            }
            // The disk is read without the lock; read takes it for a moment to queue the
            // sub-folders, which is before m_busy goes down below.
            read(folder, &found);
            std::unique_lock guard(m_lock);
            --m_busy;
            if (m_busy == 0 && m_folders.empty()) {
                // The last reader wakes the threads waiting for folders so that they can leave
                // too.
                m_more.notify_all();
                m_done.notify_all();
            }
        }
        // Finds are gathered per thread and handed over once, so that keeping a file costs no
        // locking.
        std::lock_guard guard(m_lock);
        m_found.push_back(std::move(found));
    }

    void read(const Folder& folder, Found* found)
    {
        // After a cancel the folders still waiting are taken and dropped one by one, so the
        // threads end in the usual way. A folder already being read is finished, and what was
        // found until then still goes into the tables. Relaxed order is enough because no other
        // data hangs on the flag.
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            return;
        std::vector<Folder> subFolders;
        // A library folder may be a link to where the photos are; below it, links are not followed.
        const bool read = forEachEntry(folder.path, folder.depth > 0 ? O_NOFOLLOW : 0,
                                       [&](const QString& name, const struct stat& st) {
            if (S_ISDIR(st.st_mode)) {
                // Deep trees are walked to a generous depth; a loop cannot form without links.
                if (folder.depth < 256)
                    subFolders.push_back({ joinPath(folder.path, name), folder.depth + 1 });
                return;
            }
            if (!S_ISREG(st.st_mode) || !kindAccepted(name, m_extensions, m_movieTypes))
                return;
            AttributeEntry entry;
            entry.path = joinPath(folder.path, name);
            entry.attr = statOf(st);
            // The key is built here, on the reading thread and outside the lock, and before the
            // entry is moved away.
            QString hash = DBHelperUtility::createFileHashString(entry.path, *entry.attr);
            found->emplace_back(std::move(hash), std::move(entry));
        });
        if (!read || subFolders.empty())
            return;
        std::lock_guard guard(m_lock);
        for (Folder& sub : subFolders)
            m_folders.push_back(std::move(sub));
        // The lock is held, so the number of waiting folders does not change inside this loop:
        // with two or more waiting, every helper still wanted is started at once. With a single
        // one none is started, as this thread can take it next.
        while (m_helpersWanted > 0 && qsizetype(m_folders.size()) > 1) {
            --m_helpersWanted;
            m_startHelper();
        }
        m_more.notify_all();
    }

    const QStringList* m_extensions;
    const QStringList& m_movieTypes;
    const std::atomic<bool>* m_cancel;
    // Guards the folders, the finds and both counters while the threads run.
    std::mutex m_lock;
    std::condition_variable m_more;
    std::condition_variable m_done;
    std::vector<Folder> m_folders;
    std::vector<Found> m_found;
    // The number of threads that have taken a folder and not yet finished reading it.
    int m_busy = 0;
    int m_helpersWanted = 0;
    // Refers to a local vector of run, so it may be called only while run is active.
    std::function<void()> m_startHelper;
};

// Lists a folder before its sub-folders, on the calling thread. The folder is listed even if it
// cannot be read, and the status table receives files and links as well as folders.
void collectFolders(const QString& folder, QStringList* out, FileStatTable* attrTable, int depth)
{
    out->append(folder);
    QStringList subFolders;
    const bool read = forEachEntry(folder, 0, [&](const QString& name, const struct stat& st) {
        const QString full = joinPath(folder, name);
        if (attrTable)
            attrTable->insert(full, statOf(st));
        if (S_ISDIR(st.st_mode))
            subFolders.append(full);
    });
    if (!read || depth >= 256)
        return;
    // The sub-folders are visited only after forEachEntry has closed this folder, so a deep tree
    // does not hold one open descriptor per level.
    for (const QString& sub : subFolders)
        collectFolders(sub, out, attrTable, depth + 1);
}

// The mounted volumes, read from the kernel's table at most every few seconds.
struct MountEntry {
    QString mountPoint;
    QString device; // "major:minor"
};

struct MountCache {
    // Guards all the fields below, the extra roots included.
    std::mutex lock;
    std::chrono::steady_clock::time_point readAt{};
    bool valid = false;
    QList<MountEntry> entries;
    QStringList extraRoots;
};

MountCache& mountCache()
{
    static MountCache cache;
    return cache;
}

QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // The kernel writes blanks and some other characters in these fields as a backslash and
        // three octal digits. In "My\040Disk" the digits 040 make 32, a blank, and i moves past
        // them to the D.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(c));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

QList<MountEntry> readMounts()
{
    QList<MountEntry> entries;
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Skips the empty piece after the last newline, too. Field 2 is the device number pair and
        // field 4 the mount point, counted from 0.
        if (fields.size() < 5)
            continue;
        entries.append(MountEntry{unescapeMountField(fields[4]), QString::fromLatin1(fields[2])});
    }
    return entries;
}

QList<MountEntry> mountedVolumes()
{
    MountCache& cache = mountCache();
    std::lock_guard guard(cache.lock);
    const auto now = std::chrono::steady_clock::now();
    // A failed read is kept as an empty list for the same two seconds. The lock stays held while
    // reading, so threads that arrive together cause one read.
    if (!cache.valid || now - cache.readAt > std::chrono::seconds(2)) {
        cache.entries = readMounts();
        cache.readAt = now;
        cache.valid = true;
    }
    return cache.entries;
}

bool deviceIsRemovable(const QString& device)
{
    const QString base = QStringLiteral("/sys/dev/block/") + device;
    // The entry in /sys/dev/block is a link. For a whole disk the flag is in the linked directory
    // itself; for a partition it is in the parent, the disk's directory, which ".." reaches once
    // the link has been followed.
    for (const QString& candidate : {base + QStringLiteral("/removable"), base + QStringLiteral("/../removable")}) {
        QFile f(candidate);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
    }
    return false;
}

} // namespace

bool DBHelperUtility::isFileExist(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st;
    // Follows links, so a link whose target is gone counts as missing, whereas getFileStat
    // describes the link itself.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

std::optional<QVariantMap> DBHelperUtility::getFileAttribute(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return fileattr::read(path, false);
}

bool DBHelperUtility::isPathInFolder(const QStringList& folders, const QString& path)
{
    return isPathInFolder(folders, QStringView(path));
}

bool DBHelperUtility::isPathInFolder(const QStringList& folders, QStringView path)
{
    if (path.isEmpty())
        return false;
    // Read in place: the scan asks this of every record on many threads, and a copy of a
    // folder's string would move a count they all share.
    for (const QString& folder : folders) {
        // The comparison is of text alone and minds case; links and ".." are not resolved.
        const QStringView f = QStringView(folder).left(lengthWithoutSlashes(folder));
        if (f.isEmpty())
            continue;
        if (path == f)
            return true;
        // The slash after the prefix keeps "/a/photos2/x.jpg" out of "/a/photos". The root folder
        // needs its own test because its one character is already that slash.
        if (f == QLatin1String("/") ? path.startsWith(f)
                                    : (path.startsWith(f) && path.size() > f.size() && path[f.size()] == QLatin1Char('/')))
            return true;
    }
    return false;
}

QStringList DBHelperUtility::removableMediaRoots()
{
    QStringList roots{QStringLiteral("/media"), QStringLiteral("/run/media"), QStringLiteral("/mnt")};
    MountCache& cache = mountCache();
    std::lock_guard guard(cache.lock);
    roots.append(cache.extraRoots);
    return roots;
}

void DBHelperUtility::setExtraRemovableMediaRoots(const QStringList& roots)
{
    MountCache& cache = mountCache();
    std::lock_guard guard(cache.lock);
    // The new list replaces the earlier one. Trailing slashes are cut because isRemovaleMediaFile
    // expects the slash right after the root's last character.
    cache.extraRoots.clear();
    for (const QString& r : roots)
        cache.extraRoots.append(folderWithoutSlash(r));
}

void DBHelperUtility::forgetMountedVolumes()
{
    MountCache& cache = mountCache();
    std::lock_guard guard(cache.lock);
    // The next question about volumes reads the table again, whatever its age.
    cache.valid = false;
}

bool DBHelperUtility::isRemovaleMediaFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    QString root;
    // The longest matching root wins: with an extra root "/mnt/usb", a path below it is measured
    // from there and not from "/mnt".
    for (const QString& r : removableMediaRoots()) {
        if (path.size() > r.size() && path.startsWith(r) && path[r.size()] == QLatin1Char('/')
            && r.size() > root.size())
            root = r;
    }
    if (root.isEmpty())
        return false;
    // The deepest volume mounted below the root that holds the path; the root's own file
    // system (usually "/") does not count, since an unplugged disk leaves only its mount point.
    const MountEntry* holder = nullptr;
    const QList<MountEntry> mounts = mountedVolumes();
    for (const MountEntry& m : mounts) {
        // For "/media/x/disk/a.jpg" the root is "/media"; a volume at "/media" or "/" is passed
        // over, and one at "/media/x/disk" is preferred to one at "/media/x".
        if (m.mountPoint.size() <= root.size() || !isPathInFolder({m.mountPoint}, path))
            continue;
        if (!isPathInFolder({root}, m.mountPoint))
            continue;
        if (!holder || m.mountPoint.size() > holder->mountPoint.size())
            holder = &m;
    }
    // With no volume mounted there, the path still counts as being on removable media, which is
    // how files of an unplugged disk are recognised.
    if (!holder)
        return true;
    return deviceIsRemovable(holder->device);
}

bool DBHelperUtility::isFixedDiskFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct statvfs vfs;
    // The answer is whether statvfs can reach the path, so a path that does not exist gives false.
    return statvfs(QFile::encodeName(path).constData(), &vfs) == 0;
}

// Looks exactly one level down: for folder "/m" and name "x" it adds "/m/a/x" if both "/m/a" and
// "/m/a/x" are real folders, not links. Hidden folders and packages are searched as well, unlike
// in forEachEntry. Results are appended to what the list already holds.
void DBHelperUtility::getTergetFolders(const QString& folder, const QString& name, QStringList* folders)
{
    if (folder.isEmpty() || name.isEmpty() || !folders)
        return;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (struct dirent* ent = readdir(dir)) {
        if (std::strcmp(ent->d_name, ".") == 0 || std::strcmp(ent->d_name, "..") == 0)
            continue;
        const QString entryName = decodedName(ent->d_name);
        if (entryName.isNull())
            continue;
        const QString candidate = joinPath(joinPath(folder, entryName), name);
        struct stat st;
        const QString entryPath = joinPath(folder, entryName);
        if (::lstat(QFile::encodeName(entryPath).constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && ::lstat(QFile::encodeName(candidate).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            folders->append(candidate);
    }
    closedir(dir);
}

bool DBHelperUtility::isImageFile(const QString& path)
{
    const QStringView ext = extensionOf(path);
    if (ext.isEmpty())
        return false;
    for (const char* e : kImageExtensions) {
        if (ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int DBHelperUtility::getCorvexFileType(const QString& path, const QStringList& movieTypes)
{
    // Images are tested first, then PDF, so a movie type that repeats one of those extensions has
    // no effect.
    if (isImageFile(path))
        return kKindImage;
    const QStringView ext = extensionOf(path);
    if (ext.isEmpty())
        return kKindNone;
    if (ext.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return kKindPdf;
    for (const QString& m : movieTypes) {
        if (ext.compare(m, Qt::CaseInsensitive) == 0)
            return kKindMovie;
    }
    return kKindNone;
}

// True means the path is refused. The two output values are written only when it is accepted, and
// an accepted folder reports kKindNone as its type.
bool DBHelperUtility::isInvalidPath(const QString& path, bool admitDir, const QStringList& movieTypes, int* type,
                                    QVariantMap* attribute)
{
    if (path.isEmpty())
        return true;
    const std::optional<QVariantMap> attrs = getFileAttribute(path);
    if (!attrs)
        return true;
    if (lastComponent(path).startsWith(QLatin1Char('.')))
        return true;
    const bool isDir = attrs->value(QString::fromLatin1(fileattr::kType)).toString()
        == QLatin1String(fileattr::kTypeDirectory);
    int kind = kKindNone;
    if (isDir) {
        if (!admitDir)
            return true;
    } else {
        kind = getCorvexFileType(path, movieTypes);
        if (kind <= 0)
            return true;
    }
    if (type)
        *type = kind;
    if (attribute)
        *attribute = *attrs;
    return false;
}

namespace {

// Without the temporary string QString::number would make.
void appendNumber(QString* text, quint64 value, int base)
{
    // The largest 64-bit value has 20 decimal digits, so bases of 10 and above fit and the error
    // code need not be looked at.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value, base).ptr;
    text->append(QLatin1String(digits, qsizetype(end - digits)));
}

// The string `value` holds, read in place; another kind of value is converted into `spare`.
const QString& textOf(const QVariant& value, QString* spare)
{
    // The returned reference points into the variant or into the spare, so both must live as long
    // as it is used. Callers with two values need two spares.
    if (value.metaType() == QMetaType::fromType<QString>())
        return *static_cast<const QString*>(value.constData());
    *spare = value.toString();
    return *spare;
}

} // namespace

QString DBHelperUtility::filePathInFolder(const QVariant& folder, const QVariant& name)
{
    QString spareFolder, spareName;
    const QString& folderText = textOf(folder, &spareFolder);
    const QString& nameText = textOf(name, &spareName);
    if (folderText.isEmpty() || nameText.isEmpty())
        return QString();
    // Both arguments are strings by now, so this picks the other overload and does not call
    // itself.
    return filePathInFolder(folderText, nameText);
}

QString DBHelperUtility::filePathInFolder(const QString& folder, const QString& name)
{
    const bool slashed = folder.endsWith(QLatin1Char('/'));
    QString path;
    // Exactly the final length: "/a" and "b.jpg" make 2 + 5 + 1 = 8 characters, "/a/b.jpg".
    path.reserve(folder.size() + name.size() + (slashed ? 0 : 1));
    path += folder;
    if (!slashed)
        path += QLatin1Char('/');
    path += name;
    return path;
}

namespace {

// A record's time and size as its file hash string ends: each only when it has one.
void appendDateAndSize(QString* hash, const QVariant& fileDate, const QVariant& fileSize)
{
    const QDateTime date = fileDate.toDateTime();
    if (fileDate.isValid() && date.isValid()) {
        *hash += QLatin1Char('_');
        // Seconds are reduced to 32 bits and written in decimal, the size in lower-case
        // hexadecimal: 1000 seconds and 255 bytes end the string with "_1000_ff". The FileStat
        // overload of createFileHashString must keep the same casts and bases, or files on disk
        // would no longer match their records.
        appendNumber(hash, quint32(date.toSecsSinceEpoch()), 10);
    }
    if (fileSize.isValid() && !fileSize.isNull()) {
        *hash += QLatin1Char('_');
        appendNumber(hash, fileSize.toULongLong(), 16);
    }
}

} // namespace

QString DBHelperUtility::createFileHashString(const QString& path, const QVariant& fileDate, const QVariant& fileSize)
{
    if (path.isEmpty())
        return QString();
    // These tests must agree with those in appendDateAndSize; they let a path without date and
    // size be returned as it is.
    const bool dated = fileDate.isValid() && fileDate.toDateTime().isValid();
    const bool sized = fileSize.isValid() && !fileSize.isNull();
    if (!dated && !sized)
        return path;
    QString hash;
    // The longest ending is an underscore with 10 decimal digits and an underscore with 16
    // hexadecimal ones: 1 + 10 + 1 + 16 = 28.
    hash.reserve(path.size() + 28);
    hash += path;
    appendDateAndSize(&hash, fileDate, fileSize);
    return hash;
}

// Adds the same string that createFileHashString makes of the joined path, but into a buffer the
// caller can reuse. For "/a", "b.jpg", 1000 and 255 it adds "/a/b.jpg_1000_ff" and returns 8, the
// length of the path part. If folder or name is empty it returns 0 and leaves the text alone.
qsizetype DBHelperUtility::appendFileHashString(QString* text, const QVariant& folder, const QVariant& name,
                                                const QVariant& fileDate, const QVariant& fileSize)
{
    QString spareFolder, spareName;
    const QString& folderText = textOf(folder, &spareFolder);
    const QString& nameText = textOf(name, &spareName);
    if (folderText.isEmpty() || nameText.isEmpty())
        return 0;
    // The text may already hold other strings, so the path's length is counted from here.
    const qsizetype start = text->size();
    *text += folderText;
    if (!folderText.endsWith(QLatin1Char('/')))
        *text += QLatin1Char('/');
    *text += nameText;
    const qsizetype pathLength = text->size() - start;
    appendDateAndSize(text, fileDate, fileSize);
    return pathLength;
}

QString DBHelperUtility::createFileHashString(const QString& path, const FileStat& stat)
{
    if (path.isEmpty())
        return QString();
    QString hash;
    hash.reserve(path.size() + 28);
    hash += path;
    // Both parts are present in this form, so an empty file ends in "_0".
    hash += QLatin1Char('_');
    appendNumber(&hash, quint32(stat.mtime), 10);
    hash += QLatin1Char('_');
    appendNumber(&hash, quint64(stat.size), 16);
    return hash;
}

QString DBHelperUtility::createUppercaseFileHashString(const QString& path)
{
    // Two invalid variants make the result the path itself, with its case unchanged.
    return createFileHashString(path, QVariant(), QVariant());
}

bool DBHelperUtility::checkFileAccessAuthority(const AttributeEntry* entry, int mode)
{
    if (!entry || !entry->attr)
        return false;
    if (mode != kAccessExecute && mode != kAccessWrite && mode != kAccessRead)
        return false;
    const FileStat& s = *entry->attr;
    // Drops the file type bits. The mode is then used as one bit of a permission triple, shifted
    // by 6 for the owner, by 3 for the group and not at all for others: 4 << 6 is octal 0400.
    const quint32 perms = s.mode & 07777;
    bool allowed = false;
    if (s.uid == quint32(geteuid())) {
        allowed = (perms & (quint32(mode) << 6)) != 0;
    } else {
        gid_t groups[256];
        // With more than 256 groups the call returns -1 and the loop does not run; then only the
        // effective group is compared here, and the question to the file system below decides the
        // rest.
        const int n = getgroups(256, groups);
        bool member = s.gid == quint32(getegid());
        for (int i = 0; i < n && !member; ++i)
            member = quint32(groups[i]) == s.gid;
        if (member && (perms & (quint32(mode) << 3)))
            allowed = true;
        else
            allowed = (perms & quint32(mode)) != 0;
    }
    if (allowed)
        return true;
    // The mode bits know nothing of access lists or the super-user: ask the file system.
    const int amode = mode == kAccessRead ? R_OK : (mode == kAccessWrite ? W_OK : X_OK);
    // AT_EACCESS asks with the effective user and group, the same identity the tests above use; by
    // default the real one would be asked.
    return !entry->path.isEmpty()
        && faccessat(AT_FDCWD, QFile::encodeName(entry->path).constData(), amode, AT_EACCESS) == 0;
}

std::optional<FileStat> DBHelperUtility::getFileStat(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat st;
    // Links are not followed, so the status agrees with what the walk records.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return statOf(st);
}

void DBHelperUtility::runInParts(qsizetype count, const std::function<void(qsizetype from, qsizetype to)>& work)
{
    // A negative count is taken as 0, since the conversion to an unsigned type would turn it into
    // a huge one.
    platform::runInParts(std::size_t(std::max<qsizetype>(0, count)), 4096, std::numeric_limits<std::size_t>::max(),
                         [&](std::size_t from, std::size_t to) { work(qsizetype(from), qsizetype(to)); });
}

bool DBHelperUtility::isDirectory(const FileStat& stat)
{
    return S_ISDIR(stat.mode);
}

bool DBHelperUtility::isRegularFile(const FileStat& stat)
{
    return S_ISREG(stat.mode);
}

void DBHelperUtility::getDirFullPathWithDir(const QString& folder, QStringList* dirPaths, FileStatTable* attrTable)
{
    if (folder.isEmpty() || !dirPaths)
        return;
    // The result is built aside and then replaces the caller's list, while the status table is
    // only added to. The folder itself comes first in the list.
    QStringList result;
    collectFolders(folderWithoutSlash(folder), &result, attrTable, 0);
    *dirPaths = result;
}

void DBHelperUtility::setFileMargeTable(const QStringList& names, const QString& parentDir,
                                        const QStringList* extensions, const QStringList& movieTypes,
                                        const FileStatTable& tempAttrs, AttributeTable* margeTable,
                                        AttributeTable* attrTable)
{
    if (!margeTable || !attrTable)
        return;
    for (const QString& name : names) {
        if (name.isEmpty() || lastComponent(name).startsWith(QLatin1Char('.')))
            continue;
        if (!kindAccepted(name, extensions, movieTypes))
            continue;
        // Joining to an empty parent would put a slash in front of the name, so the name is then
        // used as a path of its own.
        const QString full = parentDir.isEmpty() ? name : joinPath(parentDir, name);
        // The statuses are looked up by full path, the way getDirFullPathWithDir stores them.
        const auto it = tempAttrs.constFind(full);
        // Folders and special files (a FIFO would hang the reader) are never catalogued.
        if (it != tempAttrs.constEnd() && !isRegularFile(*it))
            continue;
        // A file without a known status is still entered: "/a/b.jpg" is then its whole key, where
        // a status of 1000 seconds and 255 bytes would give "/a/b.jpg_1000_ff".
        addEntry(full, it != tempAttrs.constEnd() ? &*it : nullptr, margeTable, attrTable);
    }
}

void DBHelperUtility::getFileFullPathWithFolder(const QStringList& folders, const QStringList* extensions,
                                                const QStringList& movieTypes, AttributeTable* margeTable,
                                                AttributeTable* attrTable, const std::atomic<bool>* cancel)
{
    if (folders.isEmpty() || !margeTable)
        return;
    LibraryWalk walk(extensions, movieTypes, cancel);
    for (const QString& folder : folders) {
        // Without the trimming, "/p//" would yield paths such as "/p//x.jpg", whose keys differ
        // from those of "/p/x.jpg".
        if (!folder.isEmpty())
            walk.add(folderWithoutSlash(folder));
    }
    // Returns only after the helper threads have been joined, so the filter and the flag need to
    // last no longer than this call. The second table may be null here, unlike in
    // setFileMargeTable.
    walk.run(margeTable, attrTable);
}

QDateTime DBHelperUtility::initDate()
{
    // Midnight is taken in local time, so the moment it stands for depends on the machine's time
    // zone.
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::LocalTime);
}
