#include "ziplib/archive/CGXZipArchive.h"

#include "ziplib/support/UByteOrder.h"
#include "ziplib/support/UFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ziplib {

namespace {

// The end record is searched no further back than this from the end (the record plus
// the longest comment, with some slack).
constexpr std::size_t kEndSearchSpan = 65999;
// An archive read from a file is held whole; the format cannot address more than this.
constexpr std::uint64_t kMaxArchiveFile = 0xFFFFFFFFull + kEndSearchSpan;

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd)
        : m_fd(fd)
    {
    }
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept
        : m_fd(o.m_fd)
    {
        o.m_fd = -1;
    }
    Fd& operator=(Fd&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_fd = o.m_fd;
            o.m_fd = -1;
        }
        return *this;
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Creates a folder and its missing parents (0700), noting in `made` each folder it made,
// outermost first. The destination is the caller's own path, so symbolic links in it are
// followed like any path the user gives.
bool makeFolders(const std::string& path, std::vector<std::string>* made)
{
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    std::string partial;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        const std::size_t slash = path.find('/', pos);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        partial = path.substr(0, end);
        pos = end + 1;
        if (partial.empty() || partial == "." || partial == "..")
            continue;
        if (::mkdir(partial.c_str(), 0700) == 0)
            made->push_back(partial);
        else if (errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The components of an entry name, without empty and "." ones.
std::vector<std::string> nameComponents(const std::string& name)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= name.size()) {
        std::size_t slash = name.find('/', pos);
        if (slash == std::string::npos)
            slash = name.size();
        std::string part = name.substr(pos, slash - pos);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        pos = slash + 1;
    }
    return parts;
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

constexpr char kTemporaryPrefix[] = ".lumeno-unzip-";
constexpr std::size_t kTemporaryDigits = 16;

// A name for a file being written, hidden and unlikely to be anyone else's.
std::string temporaryName()
{
    static const std::uint64_t base = (std::uint64_t(std::random_device {}()) << 32) ^ std::random_device {}();
    static std::atomic<std::uint64_t> counter {0};
    const std::uint64_t n = base + counter.fetch_add(1) * 0x9E3779B97F4A7C15ull;
    char name[40];
    std::snprintf(name, sizeof name, "%s%016llx", kTemporaryPrefix, static_cast<unsigned long long>(n));
    return name;
}

bool isTemporaryName(const char* name)
{
    const std::size_t prefix = sizeof kTemporaryPrefix - 1;
    if (std::strncmp(name, kTemporaryPrefix, prefix) != 0 || std::strlen(name) != prefix + kTemporaryDigits)
        return false;
    for (const char* c = name + prefix; *c; ++c)
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'f')))
            return false;
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A temporary is locked by the extraction writing it from just after its making to just after
// it has its name, and a lock goes with the process that held it: one that can be locked and
// still has its name was left by an extraction that died (kill -9, a crash, a power cut).
// Such ones of this user in `dir` are removed; a live extraction's, in this process or another,
// are never touched. The name is checked again under the lock, so that one that meanwhile got
// its own name stays.
void removeDeadTemporaries(int dir)
{
    const int listed = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR* folder = ::fdopendir(listed);
    if (!folder) {
        ::close(listed);
        return;
    }
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(folder))
        if (isTemporaryName(entry->d_name))
            found.emplace_back(entry->d_name);
    ::closedir(folder);
    for (const std::string& name : found) {
        Fd file(::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat held;
        if (!file.valid() || ::fstat(file.get(), &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid())
            continue;
        // Held by a live extraction, or no locks on this file system: kept.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat named;
        if (::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named))
            ::unlinkat(dir, name.c_str(), 0);
    }
}

// Makes a temporary in `dir` and locks it (see removeDeadTemporaries); its name in `name` and
// the lock's own descriptor in `lock`, held until the file has its name. Invalid when none
// could be made.
Fd makeTemporary(int dir, std::string* name, Fd* lock)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = temporaryName();
        Fd out(::openat(dir, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.valid()) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        Fd held(::fcntl(out.get(), F_DUPFD_CLOEXEC, 0));
        if (!held.valid()) {
            ::unlinkat(dir, name->c_str(), 0);
            return {};
        }
        // A remover that found it in the moment before the lock and took it away: another name.
        struct stat made;
        struct stat named;
        const bool locked = ::flock(held.get(), LOCK_EX | LOCK_NB) == 0;
        if (!locked && errno == EWOULDBLOCK)
            continue;
        if (locked && (::fstat(held.get(), &made) != 0 || ::fstatat(dir, name->c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0
                       || !sameFile(made, named)))
            continue;
        // Without locks on this file system the temporary is written all the same; no remover
        // can lock it either, so it is never taken for a dead one.
        *lock = std::move(held);
        return out;
    }
    return {};
}

// Gives the whole file `from` the name `to` in the same folder unless `to` exists: 0, EEXIST, or
// another errno. Where the file system cannot rename without replacing, a hard link does it.
int placeWithoutReplacing(int dir, const char* from, const char* to)
{
    if (::renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    if (::linkat(dir, from, dir, to, 0) == 0) {
        ::unlinkat(dir, from, 0);
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    // Neither (a file system without links): the name is checked, then taken.
    struct stat st;
    if (::fstatat(dir, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(dir, from, dir, to) == 0 ? 0 : errno;
}

// What one extraction made below its destination, in the order it made it: files and
// folders as their name components. A failed extraction takes them away again, last made
// first, walking down from the destination without passing through a symbolic link, so
// that only what this call made goes and nothing outside it.
class MadeByExtraction {
public:
    std::size_t note(std::vector<std::string> parts, bool folder)
    {
        m_items.push_back({std::move(parts), folder});
        return m_items.size() - 1;
    }
    // A file noted under its temporary name that now has its own, or that went.
    void rename(std::size_t item, std::vector<std::string> parts) { m_items[item].parts = std::move(parts); }
    void forget(std::size_t item) { m_items[item].parts.clear(); }
    std::size_t folders() const { return m_folders; }
    void countFolder() { ++m_folders; }
    void removeAll(int dest) const
    {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            if (it->parts.empty())
                continue;
            Fd owned;
            int dir = dest;
            bool reached = true;
            for (std::size_t i = 0; i + 1 < it->parts.size() && reached; ++i) {
                Fd next(::openat(dir, it->parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                reached = next.valid();
                owned = std::move(next);
                dir = owned.get();
            }
            if (reached)
                ::unlinkat(dir, it->parts.back().c_str(), it->folder ? AT_REMOVEDIR : 0);
        }
    }

private:
    struct Item {
        std::vector<std::string> parts;
        bool folder;
    };
    std::vector<Item> m_items;
    std::size_t m_folders = 0;
};

// The compression methods of the zip format by their number, for a refusal that names one.
std::string methodName(unsigned method)
{
    switch (method) {
    case 1:
        return "shrinking (method 1)";
    case 6:
        return "imploding (method 6)";
    case 9:
        return "Deflate64 (method 9)";
    case 12:
        return "bzip2 (method 12)";
    case 14:
        return "LZMA (method 14)";
    case 93:
        return "Zstandard (method 93)";
    case 95:
        return "xz (method 95)";
    case 98:
        return "PPMd (method 98)";
    case 99:
        return "AES encryption (method 99)";
    default:
        return "compression method " + std::to_string(method);
    }
}

std::string lastComponentOf(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CGXZipArchive::CGXZipArchive(const GXZipLimits& limits)
    : m_limits(limits)
{
}

CGXZipArchive::~CGXZipArchive() = default;

int CGXZipArchive::failWith(int code, std::string message)
{
    m_lastError = std::move(message);
    return code;
}

bool CGXZipArchive::IsPathExist(const char* path)
{
    struct stat st;
    return path && ::stat(path, &st) == 0;
}

int CGXZipArchive::EnumFileEntries(const char* folder, bool ignoreHidden)
{
    namespace fs = std::filesystem;
    m_lastError.clear();
    if (!folder)
        return 0;
    try {
        m_baseFolder.CopyString(folder, -1);
        const long before = m_baseFolder.Length();
        m_baseFolder.RemoveLastPathComponent();
        if (m_baseFolder.Length() == before) // a bare name: its parent is here
            m_baseFolder.CopyString(".", -1);
        const std::string prefix = lastComponentOf(folder);

        std::error_code ec;
        const fs::path root(folder);
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
        if (ec)
            return 0; // a folder that does not exist packs to an empty archive
        for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
            if (ec)
                break;
            const fs::path full = it->path();
            if (!IsPathExist(full.c_str()))
                continue;
            const std::string leaf = full.filename().string();
            if (ignoreHidden && !leaf.empty() && leaf[0] == '.')
                continue; // only this name; files below a hidden folder are still packed
            std::string relative = full.lexically_relative(root).generic_string();
            std::error_code dirEc;
            if (fs::is_directory(full, dirEc))
                relative += '/';
            auto entry = std::make_unique<CGXZipEntry>();
            entry->SetFileName(prefix.c_str(), relative.c_str());
            m_entries.push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        return failWith(-3, "out of memory while listing the folder");
    } catch (const fs::filesystem_error& e) {
        // Listing problems leave the entries found so far, as a short listing would.
        (void)e;
    }
    return 0;
}

int CGXZipArchive::CreateEndCentralDirectory(UMemory* buffer, std::uint32_t directoryStart,
                                             std::uint32_t directoryEnd) const
{
    if (!buffer)
        return -2;
    std::uint8_t r[kEndRecordSize] = {};
    put32(r, kEndSignature);
    put16(r + 8, static_cast<unsigned>(m_entries.size()));
    put16(r + 10, static_cast<unsigned>(m_entries.size()));
    put32(r + 12, directoryEnd - directoryStart);
    put32(r + 16, directoryStart);
    if (buffer->Append(r, sizeof r) == 0) {
        buffer->Clear();
        return -3;
    }
    return 0;
}

int CGXZipArchive::ZipToFile(const char* path)
{
    m_lastError.clear();
    if (m_entries.size() > 0xFFFF)
        return failWith(-4, "more than 65,535 entries do not fit a zip archive without zip64");
    UFile file;
    if (!path || file.Create(path, 2) != 0)
        return failWith(-4, std::string("cannot create the archive ") + (path ? path : ""));

    std::uint64_t offset = 0;
    UMemory scratch;
    auto writeScratch = [&]() -> bool {
        if (file.Write(&scratch, -1) != 0)
            return false;
        offset += scratch.Length();
        scratch.Clear();
        return true;
    };

    for (auto& entry : m_entries) {
        if (offset > 0xFFFFFFFFu)
            return failWith(-4, "the archive passes 4 GiB, more than a zip archive without zip64 can address");
        if (entry->name().Length() > 0xFFFF)
            return failWith(-4, std::string("entry name too long: ") + entry->name().c_str());
        entry->setLocalHeaderOffset(static_cast<std::uint32_t>(offset));
        std::string source = m_baseFolder.c_str();
        source += '/';
        source += entry->name().c_str();
        UMemory data;
        if (!entry->name().HasSuffix("/")) {
            UFile in;
            if (in.Create(source.c_str(), 1) != 0)
                return failWith(-4, "cannot open " + source);
            const int rc = in.Read(&data, -1);
            if (rc != 0)
                return failWith(rc == -3 ? -3 : -4, "cannot read " + source);
            if (data.Length() > 0xFFFFFFFFu)
                return failWith(-4, source + " is larger than 4 GiB, more than a zip entry can hold");
            entry->SetData(data.Start(), data.Length(), 0);
            const int crc = entry->Compress();
            if (crc != 0)
                return failWith(crc, "cannot compress " + source);
        }
        int rc = entry->CreateLocalEntryHeader(&scratch);
        if (rc != 0)
            return failWith(rc, "out of memory");
        if (!writeScratch())
            return failWith(-4, std::string("cannot write the archive ") + path);
        UMemory* compressed = nullptr;
        entry->GetData(&compressed, 1);
        if (compressed && compressed->Length() > 0) {
            if (file.Write(compressed, -1) != 0)
                return failWith(-4, std::string("cannot write the archive ") + path);
            offset += compressed->Length();
        }
        entry->releaseData();
    }

    if (offset > 0xFFFFFFFFu)
        return failWith(-4, "the archive passes 4 GiB, more than a zip archive without zip64 can address");
    const auto directoryStart = static_cast<std::uint32_t>(offset);
    for (auto& entry : m_entries) {
        const int rc = entry->CreateCentralDirectoryHeader(&scratch);
        if (rc != 0)
            return failWith(rc, "out of memory");
        if (!writeScratch())
            return failWith(-4, std::string("cannot write the archive ") + path);
    }
    if (offset > 0xFFFFFFFFu)
        return failWith(-4, "the archive passes 4 GiB, more than a zip archive without zip64 can address");
    const int rc = CreateEndCentralDirectory(&scratch, directoryStart, static_cast<std::uint32_t>(offset));
    if (rc != 0)
        return failWith(rc, "out of memory");
    if (!writeScratch() || file.Close() != 0)
        return failWith(-4, std::string("cannot write the archive ") + path);
    return 0;
}

int CGXZipArchive::LoadZipFile(const char* path)
{
    m_lastError.clear();
    UFile file;
    if (!path || file.Create(path, 1) != 0)
        return failWith(-2, std::string("cannot open the archive ") + (path ? path : ""));
    const long size = file.GetSize();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxArchiveFile)
        return failWith(-2, std::string("the archive is too large: ") + path);
    try {
        auto bytes = std::make_unique<UMemory>();
        if (file.Read(bytes.get(), -1) != 0)
            return failWith(-2, std::string("cannot read the archive ") + path);
        CloseZipFile();
        m_archiveBytes = std::move(bytes);
    } catch (const std::bad_alloc&) {
        return failWith(-3, "out of memory");
    }
    return LoadZipData(m_archiveBytes->Start(), m_archiveBytes->Length());
}

int CGXZipArchive::LoadZipData(const void* data, std::size_t length)
{
    m_lastError.clear();
    m_entries.clear();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!bytes || length == 0)
        return failWith(-2, "no archive bytes");

    // The end record nearest the end wins; it never starts at the very first byte, and
    // only positions where all 22 bytes of it fit are tested.
    std::size_t end = 0;
    bool found = false;
    for (std::size_t back = kEndRecordSize; back <= kEndSearchSpan && back < length; ++back) {
        const std::size_t pos = length - back;
        if (get32(bytes + pos) == kEndSignature) {
            end = pos;
            found = true;
            break;
        }
    }
    if (!found)
        return failWith(-2, "not a zip archive (no end of central directory record)");

    std::uint64_t count = get16(bytes + end + 8);
    std::uint64_t directorySize = get32(bytes + end + 12);
    std::uint64_t directoryOffset = get32(bytes + end + 16);
    std::uint64_t disk = get16(bytes + end + 4);
    std::uint64_t directoryDisk = get16(bytes + end + 6);
    std::uint64_t totalCount = get16(bytes + end + 10);
    // A zip64 end record, found through the locator just before the end record, holds the
    // 64-bit count, size and offset of the directory.
    const bool zip64 = end >= kZip64LocatorSize && get32(bytes + end - kZip64LocatorSize) == kZip64LocatorSignature;
    std::size_t directoryLimit = end;
    if (zip64) {
        const std::uint8_t* locator = bytes + end - kZip64LocatorSize;
        const std::uint64_t recordAt = get64(locator + 8);
        const std::uint32_t disks = get32(locator + 16);
        if (get32(locator + 4) != 0 || disks > 1)
            return failWith(-2, "the archive is one part of an archive split over several files, which is not read");
        const std::size_t locatorAt = end - kZip64LocatorSize;
        if (recordAt > locatorAt || locatorAt - recordAt < kZip64EndRecordSize
            || get32(bytes + recordAt) != kZip64EndSignature)
            return failWith(-2, "damaged archive: its zip64 end of central directory record is missing");
        const std::uint8_t* record = bytes + recordAt;
        disk = get32(record + 16);
        directoryDisk = get32(record + 20);
        count = get64(record + 24);
        totalCount = get64(record + 32);
        directorySize = get64(record + 40);
        directoryOffset = get64(record + 48);
        directoryLimit = static_cast<std::size_t>(recordAt);
    }
    if (disk != 0 || directoryDisk != 0 || count != totalCount)
        return failWith(-2, "the archive is one part of an archive split over several files, which is not read");
    if (count == 0)
        return failWith(-2, "the archive has no entries");
    // Every record takes at least its fixed part: a count the directory cannot hold is refused
    // before anything is made for it.
    if (directoryOffset > directoryLimit || count > (directoryLimit - directoryOffset) / CGXZipEntry::kCentralHeaderSize)
        return failWith(-2, "damaged central directory (it counts " + std::to_string(count)
                                + " entries, more than the archive has room for)");
    std::size_t offset = static_cast<std::size_t>(directoryOffset);

    try {
        m_entries.reserve(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i) {
            if (offset > length || length - offset < CGXZipEntry::kCentralHeaderSize
                || get32(bytes + offset) != CGXZipEntry::kCentralSignature)
                return failWith(-2, "damaged central directory");
            const std::uint8_t* record = bytes + offset;
            const std::size_t recordSize =
                CGXZipEntry::kCentralHeaderSize + get16(record + 28) + get16(record + 30) + get16(record + 32);
            if (recordSize > length - offset)
                return failWith(-2, "damaged central directory");
            auto entry = std::make_unique<CGXZipEntry>();
            const int rc = entry->LoadCentralDirectoryHeader(record, recordSize);
            if (rc != 0)
                return failWith(rc, rc == -3 ? "out of memory" : "damaged central directory");
            const std::uint64_t local = entry->localHeaderOffset();
            // A local header that is missing or runs past the end leaves the entry
            // without data; extracting it then fails.
            if (local < length)
                entry->SetData(bytes + local, length - static_cast<std::size_t>(local), 1);
            m_entries.push_back(std::move(entry));
            offset += recordSize;
        }
        // More records after the counted ones: an archive of more entries than its end record
        // can count, written without a zip64 end record. Taking the first ones only would be a
        // part passed off as the whole.
        if (offset + 4 <= length && offset < directoryOffset + directorySize
            && get32(bytes + offset) == CGXZipEntry::kCentralSignature) {
            m_entries.clear();
            return failWith(-2, "damaged archive: its directory holds more entries than the " + std::to_string(count)
                                    + " its end record counts");
        }
        // Each entry's local header and data must be its own: records that share bytes
        // would let a small archive unpack one stream over and over.
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        spans.reserve(m_entries.size());
        for (const auto& e : m_entries) {
            UMemory* data = nullptr;
            e->GetData(&data, 1);
            if (data && data->Start())
                spans.emplace_back(static_cast<std::size_t>(data->Start() - bytes) - e->localHeaderSpan(),
                                   static_cast<std::size_t>(data->Start() - bytes) + data->Length());
        }
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i)
            if (spans[i].first < spans[i - 1].second) {
                m_entries.clear();
                return failWith(-2, "damaged archive: the data of two entries overlap");
            }
    } catch (const std::bad_alloc&) {
        m_entries.clear();
        return failWith(-3, "out of memory");
    }
    return 0;
}

int CGXZipArchive::UnzipToFiles(const char* folder)
{
    m_lastError.clear();
    if (!folder || !*folder)
        return failWith(-2, "no destination folder");
    const std::string destination = folder;
    Fd dest;
    std::vector<std::string> madeDestination;
    MadeByExtraction made;
    // What the reader does not take, and the declared sizes: an archive refused for either is
    // refused before anything is made. The data of each entry is then held to its declared size.
    std::uint64_t declared = 0;
    for (const auto& entry : m_entries) {
        if (entry->isFolderEntry())
            continue;
        const std::string name = entry->name().c_str();
        if (entry->isEncrypted())
            return failWith(-2, name + " is encrypted, and encrypted archives are not read");
        if (entry->compressedSize() > 0 && entry->method() != CGXZipEntry::kStored
            && entry->method() != CGXZipEntry::kDeflated)
            return failWith(-2, name + " is compressed with " + methodName(entry->method())
                                    + ", which is not read (only stored and deflated entries are)");
        const std::uint64_t size = entry->uncompressedSize();
        const std::uint64_t compressed = entry->compressedSize();
        const std::uint64_t ratio = m_limits.maxExpansionRatio;
        std::uint64_t ratioCap = ratio != 0 && compressed > UINT64_MAX / ratio ? UINT64_MAX : ratio * compressed;
        if (ratioCap < m_limits.ratioFreeOutput)
            ratioCap = m_limits.ratioFreeOutput;
        if (size > ratioCap)
            return failWith(-2, name + " expands more than " + std::to_string(m_limits.maxExpansionRatio)
                                    + " times its compressed size (it declares " + std::to_string(size) + " bytes)");
        if (size > m_limits.maxTotalOutput - declared)
            return failWith(-2, "the archive unpacks to more than " + std::to_string(m_limits.maxTotalOutput)
                                    + " bytes (stopped at " + name + ", which declares " + std::to_string(size) + ")");
        declared += size;
    }

    // The extraction proper; what it makes is noted in `made` to be taken back on failure.
    // The folders swept of dead temporaries by this extraction, each once, as it first writes there.
    std::set<std::pair<dev_t, ino_t>> swept;
    const auto folderKey = [](int dir) {
        struct stat st {};
        ::fstat(dir, &st);
        return std::make_pair(st.st_dev, st.st_ino);
    };
    auto extract = [&]() -> int {
        auto makeFolder = [&](int dir, const char* part, const std::vector<std::string>& parts, std::size_t depth) -> int {
            if (made.folders() >= m_limits.maxFolders)
                return failWith(-2, "the archive makes more than " + std::to_string(m_limits.maxFolders) + " folders");
            if (::mkdirat(dir, part, 0700) == 0) {
                made.countFolder();
                made.note(std::vector<std::string>(parts.begin(), parts.begin() + long(depth + 1)), true);
                return 0;
            }
            return errno == EEXIST ? 0 : 1;
        };

        for (auto& entry : m_entries) {
            const std::string name = entry->name().c_str();
            if (!name.empty() && name[0] == '/')
                return failWith(-2, "entry name is absolute: " + name);
            const std::vector<std::string> parts = nameComponents(name);
            for (const auto& part : parts)
                if (part == "..")
                    return failWith(-2, "entry name leaves the destination folder: " + name);
            if (parts.size() > m_limits.maxNameDepth)
                return failWith(-2, "entry name has more than " + std::to_string(m_limits.maxNameDepth)
                                        + " components: " + name.substr(0, 200));

            if (!dest.valid()) {
                if (!makeFolders(destination, &madeDestination))
                    return failWith(-4, "cannot create the folder " + destination);
                dest = Fd(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                if (!dest.valid())
                    return failWith(-4, "cannot open the folder " + destination);
            }
            if (parts.empty())
                continue; // names the destination itself, which exists

            // Walk down to the parent, creating missing folders and never passing
            // through a symbolic link.
            Fd owned;
            int dir = dest.get();
            for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
                const char* part = parts[i].c_str();
                struct stat st;
                if (::fstatat(dir, part, &st, AT_SYMLINK_NOFOLLOW) == 0) {
                    if (S_ISLNK(st.st_mode))
                        return failWith(-2, "entry path passes through a symbolic link: " + name);
                    if (!S_ISDIR(st.st_mode))
                        return failWith(-4, "a file is in the way of the folder for " + name);
                } else if (errno != ENOENT) {
                    return failWith(-4, "cannot create the folder for " + name);
                } else if (const int mk = makeFolder(dir, part, parts, i); mk != 0) {
                    return mk < 0 ? mk : failWith(-4, "cannot create the folder for " + name);
                }
                Fd next(::openat(dir, part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
                if (!next.valid()) {
                    if (errno == ELOOP || errno == ENOTDIR)
                        return failWith(-2, "entry path passes through a symbolic link: " + name);
                    return failWith(-4, "cannot open the folder for " + name);
                }
                owned = std::move(next);
                dir = owned.get();
            }

            // Each folder the archive reaches, once, also where it has nothing more to write.
            if (swept.insert(folderKey(dir)).second)
                removeDeadTemporaries(dir);

            const char* leaf = parts.back().c_str();
            struct stat st;
            if (::fstatat(dir, leaf, &st, AT_SYMLINK_NOFOLLOW) == 0)
                continue; // exists already: never overwritten
            if (errno != ENOENT)
                return failWith(-4, "cannot examine the target of " + name);

            if (entry->isFolderEntry()) {
                if (const int mk = makeFolder(dir, leaf, parts, parts.size() - 1); mk != 0)
                    return mk < 0 ? mk : failWith(-4, "cannot create the folder " + name);
                continue;
            }

            if (name.back() == '/')
                return failWith(-4, "cannot write a file named like a folder: " + name);
            if (entry->compressedSize() > 0 && !entry->hasCompressedData())
                return failWith(-2, "damaged archive: the data of " + name + " is missing or runs past its end");
            // Written under a temporary name of its own, and given its name only when whole. An
            // empty file is whole once it exists: it is made under its name at once.
            const bool empty = entry->uncompressedSize() == 0 && entry->compressedSize() == 0;
            std::string temporary;
            Fd out;
            if (empty) {
                out = Fd(::openat(dir, leaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
                if (!out.valid() && errno == EEXIST)
                    continue; // appeared meanwhile: still not ours to overwrite
            }
            Fd lock;
            if (!empty)
                out = makeTemporary(dir, &temporary, &lock);
            if (!out.valid())
                return failWith(-4, "cannot create " + name);
            std::vector<std::string> temporaryParts(parts.begin(), parts.end() - 1);
            temporaryParts.push_back(empty ? std::string(leaf) : temporary);
            const std::size_t noted = made.note(temporaryParts, false);
            // Piece by piece as it inflates, never past the size the entry declared (and the
            // declared sizes are within the caps): a file that fails its check goes with the job.
            CGXZipEntry::Flaw flaw = CGXZipEntry::Flaw::None;
            const int rc = entry->UncompressTo(
                [&](const std::uint8_t* bytes, std::size_t length) { return writeAll(out.get(), bytes, length); }, &flaw);
            const bool closed = ::close(out.release()) == 0;
            const std::string size = std::to_string(entry->uncompressedSize());
            switch (rc == -2 ? flaw : CGXZipEntry::Flaw::None) {
            case CGXZipEntry::Flaw::Longer:
                return failWith(-2, name + " unpacks to more than the " + size + " bytes it declares");
            case CGXZipEntry::Flaw::Shorter:
                return failWith(-2, name + " unpacks to fewer than the " + size + " bytes it declares");
            case CGXZipEntry::Flaw::Checksum:
                return failWith(-2, "checksum mismatch in " + name);
            case CGXZipEntry::Flaw::Damaged:
                return failWith(-2, "cannot decompress " + name);
            case CGXZipEntry::Flaw::None:
                break;
            }
            if (rc == -3)
                return failWith(-3, "out of memory");
            if (rc != 0 || !closed)
                return failWith(-4, "cannot write " + name);
            if (empty)
                continue;
            const int placed = placeWithoutReplacing(dir, temporary.c_str(), leaf);
            if (placed == EEXIST) {
                ::unlinkat(dir, temporary.c_str(), 0); // appeared meanwhile: still not ours to overwrite
                made.forget(noted);
                continue;
            }
            if (placed != 0)
                return failWith(-4, "cannot write " + name);
            made.rename(noted, parts);
        }
        return 0;
    };

    int rc = 0;
    try {
        rc = extract();
    } catch (const std::bad_alloc&) {
        rc = failWith(-3, "out of memory");
    }
    if (rc != 0) {
        // A stopped extraction leaves nothing of its own behind.
        if (dest.valid())
            made.removeAll(dest.get());
        for (auto it = madeDestination.rbegin(); it != madeDestination.rend(); ++it)
            ::rmdir(it->c_str());
    }
    return rc;
}

int CGXZipArchive::CloseZipFile()
{
    // Parsed entries view the archive bytes; they go with them.
    if (m_archiveBytes)
        for (auto& entry : m_entries)
            entry->releaseData();
    m_archiveBytes.reset();
    return 0;
}

} // namespace ziplib
