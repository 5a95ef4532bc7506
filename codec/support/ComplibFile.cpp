// File names, temporary names and the file layer over POSIX files. A file reference is
// an absolute path; a record names either an existing object or a leaf in a folder.
// The 16 bytes of finder information (type, creator) live in an extended attribute
// where the file system allows one, and are simply absent elsewhere.
#include "codec/support/complib.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Files already written carry this name; a change here would leave their type and creator unread.
const char kFinderInfoAttr[] = "user.lumeno.finderinfo";
std::atomic<uint32_t> g_tmpCounter{0};

// lstat does not follow links, so a link whose target is missing still counts as existing. isDir
// does follow them and accepts a link to a folder.
bool exists(const char* path)
{
    struct stat st;
    return ::lstat(path, &st) == 0;
}

bool isDir(const char* path)
{
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// False means the text did not fit, and out then holds a cut path that must not be used.
bool joinPath(char* out, size_t cap, const char* folder, const char* leaf)
{
    size_t n = std::strlen(folder);
    int w = (n > 0 && folder[n - 1] == '/') ? std::snprintf(out, cap, "%s%s", folder, leaf)
                                             : std::snprintf(out, cap, "%s/%s", folder, leaf);
    return w > 0 && size_t(w) < cap;
}

char* dupString(const char* s)
{
    size_t n = std::strlen(s);
    auto* p = static_cast<char*>(complibMemAlloc(n + 1));
    if (p)
        std::memcpy(p, s, n + 1);
    return p;
}

// Resolves a record to the full path of the file it names.
bool fullPath(const complibFileName* rec, char* out, size_t cap)
{
    if (!rec || !rec->ref.path[0])
        return false;
    // With a name, ref is the folder, so /tmp and a.jpg give /tmp/a.jpg; without one, ref is the
    // whole path.
    if (rec->name)
        return joinPath(out, cap, rec->ref.path, rec->name);
    int w = std::snprintf(out, cap, "%s", rec->ref.path);
    return w > 0 && size_t(w) < cap;
}

// The type goes first, in bytes 0 to 3, and the creator in bytes 4 to 7, the reverse of the
// parameter order.
void storeType(complibFileName* rec, uint32_t creator, uint32_t type)
{
    complibValToMem(rec->finderInfo, 4, type);
    complibValToMem(rec->finderInfo + 4, 4, creator);
}

void readFinderInfo(int fd, complibFileName* rec)
{
    uint8_t info[16];
    // Only an attribute of exactly 16 bytes is taken; otherwise the record keeps what it had.
    if (::fgetxattr(fd, kFinderInfoAttr, info, sizeof info) == ssize_t(sizeof info))
        std::memcpy(rec->finderInfo, info, sizeof info);
}

} // namespace

bool complibMakeFileRef(complibFileRef* ref, const char* path)
{
    if (!ref || !path || !*path)
        return false;
    if (path[0] == '/') {
        int w = std::snprintf(ref->path, sizeof ref->path, "%s", path);
        return w > 0 && size_t(w) < sizeof ref->path;
    }
    char cwd[COMPLIB_PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd))
        return false;
    return joinPath(ref->path, sizeof ref->path, cwd, path);
}

uint32_t complibTmpnam(complibFileName* rec)
{
    if (!rec)
        return COMPLIB_E_NULL;
    uint32_t c = g_tmpCounter.fetch_add(1);
    char leaf[32];
    // The two parts hold all 32 bits of the counter, so within a process names repeat only after
    // it wraps: 0x12 gives c0000001.2mp. The disk is not checked for the name.
    std::snprintf(leaf, sizeof leaf, "c%07X.%01Xmp", (c >> 4) & 0x0FFFFFFFu, c & 0xFu);
    char* name = dupString(leaf);
    if (!name)
        return COMPLIB_E_NOMEMORY;
    // The old name is released only once the new one exists, so a failed allocation leaves the
    // name unchanged.
    complibMemFree(rec->name);
    rec->name = name;
    return COMPLIB_OK;
}

uint32_t complibCreateTmpFileName(complibFileName* dst, const complibFileName* templ)
{
    if (!dst)
        return COMPLIB_E_NULL;
    if (templ) {
        std::memcpy(dst->finderInfo, templ->finderInfo, 16);
        // A template with a type set supplies just its 16 bytes, and dst keeps its own folder.
        // With type zero, dst also moves to the template's folder and the information is read from
        // the file on disk.
        if (complibMemToVal(templ->finderInfo, 4) == 0) {
            // The destination goes beside the template, with the template's file information.
            char path[COMPLIB_PATH_MAX];
            complibFileRef folder;
            char* leaf = complibMacCopyLastPath(&folder, templ);
            complibMemFree(leaf);
            if (leaf) {
                dst->ref = folder;
                if (fullPath(templ, path, sizeof path)) {
                    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC); // a FIFO must not block
                    if (fd >= 0) {
                        readFinderInfo(fd, dst);
                        ::close(fd);
                    }
                }
            }
        }
    }
    return complibTmpnam(dst);
}

uint32_t complibMacCreateFileNameFromFsRef(complibFileName* rec, const complibFileRef* folder, const char* name,
                                           uint32_t creator, uint32_t type)
{
    if (!rec)
        return COMPLIB_E_NULL;
    // The old name is overwritten, not freed, so a record already in use must go through
    // complibMacReleaseFileName first.
    rec->name = nullptr;
    std::memset(rec->finderInfo, 0, sizeof rec->finderInfo);
    char path[COMPLIB_PATH_MAX];
    if (name) {
        if (folder) {
            if (!joinPath(path, sizeof path, folder->path, name))
                return COMPLIB_E_FAIL;
        } else {
            complibFileRef r;
            if (!complibMakeFileRef(&r, name))
                return COMPLIB_E_FAIL;
            std::memcpy(path, r.path, sizeof path);
        }
        // An existing object is held as one full path without a name. Otherwise the path is split:
        // a missing /a/b.jpg becomes folder /a and name b.jpg, provided /a is a folder.
        if (exists(path)) {
            std::memcpy(rec->ref.path, path, sizeof path);
        } else {
            char* slash = std::strrchr(path, '/');
            if (!slash || !slash[1])
                return COMPLIB_E_FAIL;
            std::string_view leaf(slash + 1);
            if (leaf == "." || leaf == "..")
                return COMPLIB_E_FAIL;
            // Copied before the path is cut: for /b the cut below clears the byte where the leaf
            // begins.
            char* leafCopy = dupString(slash + 1);
            if (!leafCopy)
                return COMPLIB_E_FAIL;
            if (slash == path)
                slash[1] = 0; // parent is the root
            else
                *slash = 0;
            if (!isDir(path)) {
                complibMemFree(leafCopy);
                return COMPLIB_E_FAIL;
            }
            std::memcpy(rec->ref.path, path, sizeof path);
            rec->name = leafCopy;
        }
    } else {
        if (!folder || !exists(folder->path))
            return COMPLIB_E_FAIL;
        rec->ref = *folder;
    }
    storeType(rec, creator, type);
    return COMPLIB_OK;
}

// Releases only the name. The ref stays, so a record that had a name resolves to its folder
// afterwards.
void complibMacReleaseFileName(complibFileName* rec)
{
    if (!rec)
        return;
    complibMemFree(rec->name);
    rec->name = nullptr;
}

int32_t complibMacGetFsRef(complibFileRef* dst, const complibFileName* rec)
{
    char path[COMPLIB_PATH_MAX];
    if (!dst || !fullPath(rec, path, sizeof path) || !exists(path))
        return -50;
    std::memcpy(dst->path, path, sizeof path);
    return 0;
}

char* complibMacCopyLastPath(complibFileRef* folderOut, const complibFileName* rec)
{
    char path[COMPLIB_PATH_MAX];
    if (!fullPath(rec, path, sizeof path))
        return nullptr;
    // A leaf in a folder may name a file still to be created; a bare path has to exist.
    if (!rec->name && !exists(path))
        return nullptr;
    char* slash = std::strrchr(path, '/');
    if (!slash)
        return nullptr;
    if (folderOut) {
        std::string_view whole(path, size_t(slash - path));
        if (whole.empty())
            whole = "/";
        if (whole.size() >= sizeof folderOut->path)
            return nullptr;
        char folder[COMPLIB_PATH_MAX];
        std::memcpy(folder, whole.data(), whole.size());
        folder[whole.size()] = 0;
        if (!isDir(folder))
            return nullptr;
        std::memcpy(folderOut->path, folder, whole.size() + 1);
    }
    return dupString(slash + 1);
}

int32_t complibOpenFile(complibFileName* rec, int mode)
{
    char path[COMPLIB_PATH_MAX];
    if (!fullPath(rec, path, sizeof path))
        return -1;
    int flags;
    switch (mode) {
    case 0: flags = O_RDONLY; break;
    case 1: flags = O_WRONLY; break;
    case 2: flags = O_RDWR; break;
    default: return -1;
    }
    // Only regular files: the opening of a FIFO would wait for its other end. The check is
    // made on the descriptor opened without waiting, then the reads wait again as usual.
    int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    const int status = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    if (fd == 0) { // 0 means "no file open" in the records
        // The duplicate, numbered 1 or higher, is made before 0 is closed, so the file stays open
        // throughout.
        int other = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
        ::close(fd);
        if (other < 0)
            return -1;
        fd = other;
    }
    // On success the record's finder information is replaced by that of the file, where it has
    // one.
    readFinderInfo(fd, rec);
    return fd;
}

int32_t complibCreateFile(complibFileName* rec)
{
    char path[COMPLIB_PATH_MAX];
    if (!fullPath(rec, path, sizeof path))
        return -1;
    // Removing the old entry first means its contents are not overwritten: a link at this path is
    // removed, not its target, and a process holding the old file open keeps its data.
    if (exists(path) && ::unlink(path) != 0)
        return -1;
    // O_EXCL makes the call fail if the name has come back since the unlink. Access is for the
    // owner only, whatever the replaced file allowed.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (fd == 0) {
        int other = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
        ::close(fd);
        if (other < 0)
            return -1;
        fd = other;
    }
    // Type and creator travel with the file where the file system keeps user attributes.
    ::fsetxattr(fd, kFinderInfoAttr, rec->finderInfo, sizeof rec->finderInfo, 0);
    return fd;
}

int32_t complibReadFile(int32_t fork, void* buffer, int32_t n)
{
    if (fork <= 0 || !buffer || n < 0)
        return -1;
    int32_t total = 0;
    // One read may return fewer bytes than asked, so the loop goes on. A count below n means the
    // end of the file or an error after some data; complibReadBitstreamFile stops on either.
    while (total < n) {
        ssize_t r = ::read(fork, static_cast<uint8_t*>(buffer) + total, size_t(n - total));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return total > 0 ? total : -1;
        }
        if (r == 0)
            break;
        total += int32_t(r);
    }
    return total;
}

int32_t complibWriteFile(int32_t fork, const void* buffer, int32_t n)
{
    if (fork <= 0 || (!buffer && n > 0) || n < 0)
        return -1;
    int32_t total = 0;
    while (total < n) {
        ssize_t w = ::write(fork, static_cast<const uint8_t*>(buffer) + total, size_t(n - total));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            // Bytes from earlier rounds may already be in the file here; the caller learns only
            // that the write is incomplete.
            return -1;
        }
        total += int32_t(w);
    }
    return total;
}

int64_t complibSeekFile(int32_t fork, int64_t offset, int whence)
{
    int w;
    switch (whence) {
    case 0: w = SEEK_SET; break;
    case 1: w = SEEK_CUR; break;
    case 2: w = SEEK_END; break;
    default: return -1;
    }
    if (fork <= 0)
        return -1;
    off_t r = ::lseek(fork, off_t(offset), w);
    return r < 0 ? -1 : int64_t(r);
}

// A stat of the path: opening the file (and reading its attributes) only to learn its size
// doubled the system calls of every read.
int64_t complibGetFileSize(complibFileName* rec)
{
    char path[COMPLIB_PATH_MAX];
    if (!fullPath(rec, path, sizeof path))
        return -1;
    struct stat st;
    return ::stat(path, &st) == 0 ? int64_t(st.st_size) : -1;
}

uint32_t complibCloseFile(int32_t fork)
{
    // Zero stands for no open file, so it is refused along with negative values.
    if (fork <= 0)
        return COMPLIB_E_FAIL;
    return ::close(fork) == 0 ? COMPLIB_OK : COMPLIB_E_FAIL;
}

uint32_t complibDeleteFile(complibFileName* rec)
{
    if (!rec)
        return COMPLIB_E_NULL;
    char path[COMPLIB_PATH_MAX];
    if (!fullPath(rec, path, sizeof path))
        return COMPLIB_E_NOFILE;
    if (::unlink(path) == 0)
        return COMPLIB_OK;
    switch (errno) {
    // ENOENT alone does not tell a missing file from a missing folder. With a name, ref is the
    // folder and can be tested; without one, the answer is a missing file.
    case ENOENT: return isDir(rec->ref.path) || !rec->name ? COMPLIB_E_NOFILE : COMPLIB_E_NOFOLDER;
    case ENAMETOOLONG:
    case EISDIR: return COMPLIB_E_NOFILE;
    case EROFS: return COMPLIB_E_WRITEPROTECT;
    default: return COMPLIB_E_FAIL;
    }
}

uint32_t complibRenameFile(const complibFileName* newName, complibFileName* existing)
{
    if (!newName || !existing)
        return COMPLIB_E_FAIL;
    char from[COMPLIB_PATH_MAX];
    complibFileRef folder;
    // Only the last part of newName counts; its folder is ignored and the file stays in its own.
    char* leaf = newName->name ? dupString(newName->name) : complibMacCopyLastPath(nullptr, newName);
    char* oldLeaf = complibMacCopyLastPath(&folder, existing);
    uint32_t st = COMPLIB_E_FAIL;
    char to[COMPLIB_PATH_MAX];
    // A slash in the leaf would lead to another folder, hence the test. rename replaces a file
    // already at the target path.
    if (leaf && oldLeaf && fullPath(existing, from, sizeof from) && std::strchr(leaf, '/') == nullptr &&
        joinPath(to, sizeof to, folder.path, leaf) && ::rename(from, to) == 0) {
        // The whole new path goes into ref, so the name has to be gone or fullPath would append it
        // again.
        complibMacReleaseFileName(existing);
        std::memcpy(existing->ref.path, to, sizeof to);
        st = COMPLIB_OK;
    }
    complibMemFree(leaf);
    complibMemFree(oldLeaf);
    return st;
}
