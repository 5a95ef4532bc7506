/*
 * Offers Windows-style file calls on top of Qt and POSIX: enumeration by handle, copying, moving
 * and removing, existence checks, and paths for resources and templates. Paths given as char
 * pointers are decoded first, and text that cannot be decoded gets the failure answer.
 * FindFirstFile() gathers the names at once into a heap handle and registers it under a lock;
 * FindNextFile() steps through that list and FindClose() frees it, so a successful find needs
 * exactly one close. Copies, moves and removals are carried out by SafeFileOperations.
 */
#include "common/counters/win32_FileSystem.h"

#include "common/util/Localizations.h"
#include "common/util/SafeFileOperations.h"

#include "platform/core/Bundle.h"
#include "platform/core/StandardFolders.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A find handle: the entries still to come and the folder they lie in. Live handles are
// remembered, so that anything else passed as a handle is refused instead of dereferenced.
struct FindHandle {
    QStringList entries;
    // Index of the entry that the next FindNextFile() delivers.
    qsizetype next = 0;
    QString folder;
};

std::mutex g_handlesLock;
// Call only with g_handlesLock held. The set is made on first use and never destroyed, so it can
// still be used while other static objects are torn down at exit.
std::set<const FindHandle*>& liveHandles()
{
    static auto* handles = new std::set<const FindHandle*>;
    return *handles;
}

FindHandle* checkedHandle(HANDLE handle)
{
    std::lock_guard guard(g_handlesLock);
    auto* candidate = static_cast<FindHandle*>(handle);
    // Only the address is compared, so a foreign pointer is never read. The lock ends with this
    // function; one handle must therefore not be stepped in one thread while another closes it.
    return liveHandles().count(candidate) ? candidate : nullptr;
}

// Strict UTF-8, or none.
std::optional<QString> decodeUtf8(const char* path)
{
    if (!path)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() does its work when the result is turned into a QString, so the text has to be
    // stored before hasError() can report anything.
    QString text = decoder.decode(QByteArrayView(path, qsizetype(std::strlen(path))));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// UTF-8, or else Shift JIS, as paths from older Windows-side code may come.
std::optional<QString> decodeLenient(const char* path)
{
    // UTF-8 goes first because its strict form rarely accepts text in another encoding, while
    // Shift JIS would accept many UTF-8 paths as wrong characters.
    if (auto text = decodeUtf8(path))
        return text;
    QStringDecoder sjis("Shift_JIS", QStringDecoder::Flag::Stateless);
    if (!sjis.isValid())
        return std::nullopt;
    QString text = sjis.decode(QByteArrayView(path, qsizetype(std::strlen(path))));
    if (sjis.hasError())
        return std::nullopt;
    return text;
}

void putTime(FILETIME& time, qint64 seconds)
{
    // The words hold plain seconds since 1970. They are unsigned, so an earlier time, which is
    // negative, is stored as 0 instead of turning into a huge value.
    const quint64 value = seconds < 0 ? 0 : quint64(seconds);
    time.dwLowDateTime = DWORD(value & 0xFFFFFFFF);
    time.dwHighDateTime = DWORD(value >> 32);
}

bool copyTo(char* buffer, size_t size, const QByteArray& text)
{
    // All or nothing: a text of 10 bytes needs a size of at least 11 for the terminator, and on
    // failure the buffer is left untouched.
    if (!buffer || size == 0 || size_t(text.size()) >= size)
        return false;
    std::memcpy(buffer, text.constData(), size_t(text.size()));
    buffer[text.size()] = '\0';
    return true;
}

bool existsAt(const QString& path)
{
    // lstat() does not follow links, so a link whose target is missing still counts as existing.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QString joined(const QString& folder, const QString& entry)
{
    // The root folder already ends in a slash and must not get a second one.
    return folder.endsWith(QLatin1Char('/')) ? folder + entry : folder + QLatin1Char('/') + entry;
}

HANDLE startEnumeration(const QString& folder, const QStringList& entries, WIN32_FIND_DATA* data)
{
    // The list must not be empty. Its first entry goes out through `data` right away, which is why
    // the position starts at 1.
    auto* handle = new FindHandle { entries, 1, folder };
    filePath2Win32FindData(joined(folder, entries.first()), data);
    std::lock_guard guard(g_handlesLock);
    liveHandles().insert(handle);
    return handle;
}

} // namespace

BOOL filePath2Win32FindData(const QString& path, WIN32_FIND_DATA* data)
{
    if (!data)
        return 0;
    std::memset(data, 0, sizeof *data);
    // The name is what callers rely on: it goes in even when the attributes cannot be read.
    if (!copyTo(data->cFileName, sizeof data->cFileName, path.toUtf8())) {
        data->cFileName[0] = '\0';
        return 0;
    }
    struct statx st {};
    // Links are followed here: a link to a folder is marked as a directory, and one without a
    // target fails and keeps zero attributes. The answer is still 1, since the name is filled in.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return 1;
    if (S_ISDIR(st.stx_mode))
        data->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    const qint64 modified = st.stx_mtime.tv_sec;
    // Not every file system records a creation time. The mask tells whether this one did;
    // otherwise the modification time stands in.
    putTime(data->ftCreationTime, (st.stx_mask & STATX_BTIME) ? qint64(st.stx_btime.tv_sec) : modified);
    putTime(data->ftLastWriteTime, modified);
    putTime(data->ftLastAccessTime, modified);
    // The 64-bit size is split into two words: 5368709120 bytes give 1 in the high word and
    // 1073741824 in the low one.
    data->nFileSizeHigh = DWORD(quint64(st.stx_size) >> 32);
    data->nFileSizeLow = DWORD(quint64(st.stx_size) & 0xFFFFFFFF);
    return 1;
}

HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data, BOOL wildcard)
{
    const auto text = decodeUtf8(pattern);
    if (!text || text->isEmpty() || !data)
        return INVALID_HANDLE_VALUE;
    const QFileInfo info(*text);
    const QString last = info.fileName();
    if (wildcard) {
        // With `wildcard` set, the last part of the path must start or end with a star; a plain
        // name is refused rather than looked up.
        if (last.isEmpty() || !(last.startsWith(QLatin1Char('*')) || last.endsWith(QLatin1Char('*'))))
            return INVALID_HANDLE_VALUE;
        const QString folder = info.path();
        if (!QFileInfo(folder).isDir())
            return INVALID_HANDLE_VALUE;
        const bool leading = last.startsWith(QLatin1Char('*'));
        // A lone star counts as leading only. Otherwise both cuts below would be meant for the
        // same single character.
        const bool trailing = last.size() > 1 && last.endsWith(QLatin1Char('*'));
        QString search = last;
        if (leading)
            search.remove(0, 1);
        if (trailing)
            search.chop(1);
        QStringList kept;
        // The names are read in one go, so files that appear later in the folder are not part of
        // this enumeration.
        const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                         QDir::Unsorted);
        for (const QString& name : names) {
            // A lone star leaves an empty search text, which is found at position 0 in every name
            // and would be refused by the leading rule, so it is accepted here.
            bool take = (leading && trailing) || last.size() == 1;
            if (!take) {
                const qsizetype at = name.indexOf(search, 0, Qt::CaseInsensitive);
                take = at >= 0;
                // The star must cover at least one character. For *.srv the text is found at 4 in
                // "Main.srv", which is taken, but at 0 in ".srv", which is not.
                if (take && leading && at == 0)
                    take = false;
                // The same at the other end: Main* takes "Main.srv", as 0 + 4 is below 8, but not
                // "Main", where 0 + 4 reaches the length.
                if (take && trailing && at + search.size() >= name.size())
                    take = false;
            }
            if (take)
                kept.append(name);
        }
        if (kept.isEmpty())
            return INVALID_HANDLE_VALUE;
        return startEnumeration(folder, kept, data);
    }

    QString path = *text;
    // In the plain form *.* stands for the folder in front of it, which is then listed with
    // everything below.
    if (last == QLatin1String("*.*"))
        path = info.path();
    const QFileInfo target(path);
    if (target.isDir()) {
        QStringList below;
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        // Entries are kept relative to the folder because joined() puts the folder in front of
        // them again.
        const QDir base(path);
        while (it.hasNext())
            below.append(base.relativeFilePath(it.next()));
        if (below.isEmpty())
            return INVALID_HANDLE_VALUE;
        return startEnumeration(path, below, data);
    }
    if (!existsAt(path))
        return INVALID_HANDLE_VALUE;
    // A single file has no further entries, so the first FindNextFile() answers 0. The handle
    // exists all the same and has to be closed.
    auto* handle = new FindHandle { {}, 0, target.path() };
    filePath2Win32FindData(path, data);
    std::lock_guard guard(g_handlesLock);
    liveHandles().insert(handle);
    return handle;
}

BOOL FindNextFile(HANDLE handle, WIN32_FIND_DATA* data)
{
    FindHandle* find = checkedHandle(handle);
    if (!find || !data || find->next >= find->entries.size())
        return 0;
    // The answer is 1 even when the path did not fit and the name is empty, so one overlong path
    // does not end the walk. Callers have to check the name.
    filePath2Win32FindData(joined(find->folder, find->entries.at(find->next++)), data);
    return 1;
}

BOOL FindClose(HANDLE handle)
{
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return 0;
    std::unique_lock guard(g_handlesLock);
    auto* find = static_cast<FindHandle*>(handle);
    // Removing the address from the set decides who frees the handle: a second close of it finds
    // nothing and stops here, before the delete.
    if (!liveHandles().erase(find))
        return 0;
    guard.unlock();
    delete find;
    return 1;
}

BOOL CopyFileAtCocoa(const QString& source, const QString& destination)
{
    if (!existsAt(source))
        return 0;
    return SafeFileOperations::copyItem(source, destination, false) ? 1 : 0;
}

BOOL CopyFileCocoa(const QString& source, const QString& destination)
{
    if (!existsAt(source))
        return 0;
    // Tested after the existence check, so a missing file is a failure even when both paths are
    // the same. Nothing is copied onto itself.
    if (source == destination)
        return 1;
    return SafeFileOperations::copyItem(source, destination, true) ? 1 : 0;
}

BOOL MoveFileEx(const char* source, const char* destination)
{
    const auto from = decodeLenient(source);
    const auto to = decodeLenient(destination);
    if (!from || !to)
        return 0;
    return SafeFileOperations::moveItem(*from, *to, true) ? 1 : 0;
}

BOOL DeleteFileAtCocoa(const char* folder, const char* name)
{
    // A null part counts as empty, so the whole path may come in through either argument. The
    // parts are joined as they are, without a slash between them.
    const auto f = decodeUtf8(folder ? folder : "");
    const auto n = decodeUtf8(name ? name : "");
    if (!f || !n)
        return 0;
    const QString path = *f + *n;
    if (path.isEmpty() || !existsAt(path))
        return 0;
    SafeFileOperations::removeItem(path);
    return 1;
}

BOOL RemoveDirectoryCocoa(const char* path)
{
    const auto p = decodeUtf8(path);
    if (!p || p->isEmpty())
        return 0;
    // A folder that is already gone counts as removed, so the call may be repeated.
    if (!existsAt(*p))
        return 1;
    return SafeFileOperations::removeItem(*p) ? 1 : 0;
}

BOOL CreateFolderAtCocoa(const char* path)
{
    const auto p = decodeUtf8(path);
    if (!p || p->isEmpty())
        return 0;
    if (existsAt(*p))
        return 1;
    return QDir().mkpath(*p) ? 1 : 0;
}

BOOL CreateFileAtCocoa(const char* path)
{
    const auto p = decodeUtf8(path);
    if (!p || p->isEmpty() || p->endsWith(QLatin1Char('/')))
        return 0;
    const QFileInfo info(*p);
    if (!QDir().mkpath(info.absolutePath()))
        return 0;
    // An empty file put in place in one step, by its full path; a folder there stays.
    if (info.isDir() && !info.isSymLink())
        return 0;
    // The temporary file lies in the target's own folder because rename() cannot cross file
    // systems. mkostemp() replaces the X letters to form an unused name and creates the file with
    // mode 0600, which the result keeps. A link at the target is itself replaced and not followed.
    QByteArray temp = QFile::encodeName(info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1String(".new-XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return 0;
    ::close(fd);
    if (::rename(temp.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
        ::unlink(temp.constData());
        return 0;
    }
    return 1;
}

BOOL PathFileExistsCocoa(const char* path)
{
    const auto p = decodeLenient(path);
    return (p && !p->isEmpty() && existsAt(*p)) ? 1 : 0;
}

BOOL PathDirectoryExistsCocoa(const char* path, BOOL* isDirectory)
{
    // Cleared before anything can fail, so the caller never reads an old value after an answer of
    // 0.
    if (isDirectory)
        *isDirectory = 0;
    const auto p = decodeLenient(path);
    if (!p || p->isEmpty() || !existsAt(*p))
        return 0;
    if (isDirectory)
        *isDirectory = QFileInfo(*p).isDir() ? 1 : 0;
    return 1;
}

BOOL GetShortPathNameAtCocoa(const char* folder, const char* name, char* buffer, size_t size)
{
    const auto f = decodeUtf8(folder);
    const auto n = decodeUtf8(name);
    if (!f || !n)
        return 0;
    const QFileInfo info(*n);
    // A name such as ".profile" has an empty base name and would be all extension, so the whole
    // name is used as the base and no extension is added.
    const QString base = info.completeBaseName().isEmpty() ? *n : info.completeBaseName();
    const QString extension = info.completeBaseName().isEmpty() ? QString() : info.suffix();
    // "archive.tar.gz" has the base "archive.tar" and the extension "gz", so "archiv", the
    // overline, "1" and ".gz" make up the result. The digit is fixed: two names with the same
    // first six letters and extension get the same short name.
    QString shortName = *f + QLatin1Char('/') + base.left(6) + QChar(0x203E) + QLatin1Char('1');
    if (!extension.isEmpty())
        shortName += QLatin1Char('.') + extension;
    return copyTo(buffer, size, shortName.toUtf8()) ? 1 : 0;
}

DWORD GetLocalizedID()
{
    static const std::pair<const char*, DWORD> kTable[] = {
        { "Japanese", 0x411 }, { "English", 0x409 }, { "German", 0x407 }, { "Spanish", 0x40A },
        { "French", 0x40C },   { "Italian", 0x410 }, { "Dutch", 0x413 },  { "zh_CN", 0x804 },
    };
    // Only the first preferred localization is looked up. The comparison is exact, and a name
    // outside the table gives 0.
    const QStringList shipped = localizations::preferredLocalizations(*platform::Bundle::mainBundle());
    if (shipped.isEmpty())
        return 0;
    for (const auto& [name, id] : kTable) {
        if (shipped.first() == QLatin1String(name))
            return id;
    }
    return 0;
}

BOOL GetMaterialInstallPath(char* buffer, size_t size)
{
    const QString folder = QFileInfo(platform::StandardFolders::applicationFolder()).absolutePath();
    if (folder.isEmpty())
        return 0;
    return copyTo(buffer, size, folder.toUtf8()) ? 1 : 0;
}

BOOL GetMacInstallFolderPath(char* buffer)
{
    // No size is passed in, so the caller's buffer must hold at least 260 bytes.
    return GetMaterialInstallPath(buffer, 260);
}

QString GetMacResourcePathWithFileName(const char* fileName)
{
    const QString resources = platform::Bundle::mainBundle()->resourcePath();
    if (!QFileInfo(resources).isDir())
        return {};
    if (!fileName)
        return resources;
    const auto name = decodeUtf8(fileName);
    if (!name)
        return {};
    // Only the resource folder has been checked; the file itself may be missing.
    return resources + QLatin1Char('/') + *name;
}

QString ChangeMacTemplateFilePathFromWinPath(const QString& path)
{
    if (existsAt(path))
        return path;
    const QFileInfo info(path);
    // The extra 1 removes the dot: "/a/frame.bmp" loses 4 characters and becomes "/a/frame".
    // Without an extension the path is the stem as it stands.
    const QString stem = info.suffix().isEmpty() ? path : path.chopped(info.suffix().size() + 1);
    // The order matters when both files exist: tif wins over jpg.
    for (const char* extension : { "tif", "jpg" }) {
        const QString candidate = stem + QLatin1Char('.') + QLatin1String(extension);
        if (existsAt(candidate))
            return candidate;
    }
    return path;
}

QString ChangeMacTemplateFilePathExtension(const QString& pathA, const QString& pathB)
{
    const QString extension = QFileInfo(pathA).suffix();
    const QFileInfo b(pathB);
    const QString stem = b.suffix().isEmpty() ? pathB : pathB.chopped(b.suffix().size() + 1);
    // When the first path has no extension the second loses its own: "/a/b" with "/c/d.bmp" gives
    // "/c/d".
    return extension.isEmpty() ? stem : stem + QLatin1Char('.') + extension;
}
