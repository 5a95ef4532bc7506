// Opening a container for reading: format detection (TIFF, EXIF TIFF, EXIF JPEG, JFIF,
// plain JPEG, tag data), the TIFF header and IFD-chain checks, IFD handles, entry search
// and value reading in host byte order.
#include "codec/dcf/DcfInternal.h"

#include <unistd.h>

#include <cstring>

namespace {

// Bytes per value, indexed by the TIFF field type: a SHORT (3) takes 2, a RATIONAL (5) takes 8
// because it is a pair of 32-bit numbers. Slot 0 is no TIFF type but still yields 1.
const uint8_t kTypeSize[13] = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

// Looks at the first byte in memory of a 16-bit 1: it is 1 on a little-endian host, which gives
// the "II" mark, and 0 on a big-endian one, which gives "MM".
uint16_t hostMark()
{
    const uint16_t probe = 1;
    return *reinterpret_cast<const uint8_t*>(&probe) == 1 ? 0x4949 : 0x4D4D;
}

// Sets the byte order that dcfRead16 and dcfRead32 use from then on, so it must run before any
// multi-byte field is read. An unknown mark leaves the order as it was.
bool setOrder(dcfFile* f, uint16_t mark)
{
    if (mark == 0x4949)
        f->bigEndian = false;
    else if (mark == 0x4D4D)
        f->bigEndian = true;
    else
        return false;
    return true;
}

} // namespace

// Unknown types give 0, which keeps the table index in range.
uint32_t dcfTypeSize(uint16_t type) { return type <= 12 ? kTypeSize[type] : 0; }

// ---- source access --------------------------------------------------------------------------

uint32_t dcfOpenSource(dcfFile* f)
{
    // A memory source needs no descriptor. For a file, sourceSize is not set here:
    // dcfOpenFileInFile has stored it before this call.
    if (f->flags & DCF_FLAG_MEMORY) {
        f->sourceSize = int64_t(f->memSize);
        return COMPLIB_OK;
    }
    f->fork = complibOpenFile(&f->fileName, 0);
    if (f->fork < 0) {
        // Every failed open is stored as -1, so that dcfCloseFile, which closes only descriptors
        // above 0, leaves it alone.
        f->fork = -1;
        return COMPLIB_E_NOFILE;
    }
    return COMPLIB_OK;
}

// Mode 0 takes a position in the whole source and stores it relative to the base: with a base of
// 30, callers pass 38 to reach TIFF offset 8. Nothing is range-checked here; a bad position shows
// up as a short read in dcfReadAt.
void dcfSeek(dcfFile* f, int64_t pos, int mode)
{
    f->pos = mode == 0 ? pos - f->base : f->pos + pos;
}

// Memory sources are copied directly. File reads are served from the handle's single cache window,
// refilled on a miss, so runs of 2- and 4-byte header reads do not each cost a system call. The
// bound is the end of the source, not the TIFF limit, so callers check offsets with dcfInside
// first.
int64_t dcfReadAt(dcfFile* f, int64_t absolute, void* buffer, int64_t n)
{
    if (absolute < 0 || n <= 0 || absolute >= f->sourceSize)
        return 0;
    // Written as a subtraction so that a huge n cannot overflow; the check above has made the
    // difference positive.
    if (n > f->sourceSize - absolute)
        n = f->sourceSize - absolute;
    if (f->flags & DCF_FLAG_MEMORY) {
        std::memcpy(buffer, f->memStart + absolute, size_t(n));
        return n;
    }
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t done = 0;
    while (done < n) {
        int64_t at = absolute + done;
        // A fresh handle has cacheStart -1 and cacheLength 0, an empty window that no position
        // falls into.
        if (at >= f->cacheStart && at < f->cacheStart + f->cacheLength) {
            int64_t k = f->cacheStart + f->cacheLength - at;
            if (k > n - done)
                k = n - done;
            std::memcpy(out + done, f->cache + (at - f->cacheStart), size_t(k));
            done += k;
            continue;
        }
        // A remainder at least as large as the cache goes straight into the caller's buffer and
        // leaves the cached window untouched.
        if (n - done >= int64_t(sizeof f->cache)) {
            ssize_t r = ::pread(f->fork, out + done, size_t(n - done), off_t(at));
            if (r <= 0)
                break;
            done += r;
            continue;
        }
        // The refill starts at the wanted position and copies nothing itself; the next turn of the
        // loop finds the bytes in the cache. Near the end of the file pread delivers less, and
        // cacheLength records how much is valid.
        ssize_t r = ::pread(f->fork, f->cache, sizeof f->cache, off_t(at));
        if (r <= 0)
            break;
        f->cacheStart = at;
        f->cacheLength = int32_t(r);
    }
    return done;
}

// The position advances by the bytes delivered, not by those asked for, so after a short read it
// stands just behind the last byte received.
int64_t dcfRead(dcfFile* f, void* buffer, int64_t n)
{
    int64_t got = dcfReadAt(f, f->base + f->pos, buffer, n);
    f->pos += got;
    return got;
}

// Bytes 01 02 give 0x0102 in a big-endian file and 0x0201 in a little-endian one, whatever the
// host. On a short read *v is not written.
bool dcfRead16(dcfFile* f, uint16_t* v)
{
    uint8_t b[2];
    if (dcfRead(f, b, 2) != 2)
        return false;
    *v = f->bigEndian ? uint16_t(b[0] << 8 | b[1]) : uint16_t(b[1] << 8 | b[0]);
    return true;
}

// The 32-bit counterpart of dcfRead16, with the same rule that *v is written only on success. The
// casts to uint32_t keep a top byte of 0x80 or more from being shifted into the sign bit of an
// int.
bool dcfRead32(dcfFile* f, uint32_t* v)
{
    uint8_t b[4];
    if (dcfRead(f, b, 4) != 4)
        return false;
    *v = f->bigEndian ? complibMemToVal(b, 4) : (uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0]);
    return true;
}

// ---- handle life ------------------------------------------------------------------------------

dcfFile* dcfCheckParam(dcfFile* f)
{
    if (!f)
        return nullptr;
    // Both stamps come from dcfInitParam. Comparing the structure size as well refuses a handle
    // laid out for a different dcfFile.
    return f->signature == DCF_SIGNATURE && f->sizeWord == sizeof(dcfFile) ? f : nullptr;
}

// Returns the byte-order value it stored, not COMPLIB_OK, so the result must not be tested as a
// status.
uint32_t dcfInitParam(dcfFile* f)
{
    if (!f)
        return COMPLIB_E_NULL;
    // Zeroing everything leaves ifds null and the flags clear, and dcfCloseFile relies on that
    // when an open fails early.
    std::memset(static_cast<void*>(f), 0, sizeof *f);
    f->signature = DCF_SIGNATURE;
    f->sizeWord = sizeof(dcfFile);
    f->version16 = 1;
    f->version8a = 1;
    f->version8b = 103;
    f->byteOrderFlag = 0x4949;
    f->fork = 0;
    f->cacheStart = -1;
    return 0x4949;
}

// The handle lives on the heap and belongs to the caller, who releases it with dcfCloseFile. A
// null ref is allowed and is what the memory openers pass.
dcfFile* dcfCreateParam(const complibFileRef* ref)
{
    auto* f = static_cast<dcfFile*>(complibMemAlloc(sizeof(dcfFile)));
    if (!f)
        return nullptr;
    dcfInitParam(f);
    f->byteOrderFlag = hostMark();
    if (ref)
        f->fileName.ref = *ref;
    return f;
}

// Gives a record the defaults that are not zero. Here -1 stands for a value not set yet, and
// compression stays 0 until the marker walk or dcfFirstPass fills it in.
void dcfInitIfdRecord(dcfIfdRecord* r)
{
    std::memset(static_cast<void*>(r), 0, sizeof *r);
    r->scaleLevels = 1;
    r->lastScale = -1;
    r->compression = 0;
    r->outColorSpace = -1;
    r->quality = 90;
    r->subsampling = 0x211111;
    r->rowsPerStrip = -1;
    r->predictor = 1;
}

static uint32_t initializeParam(dcfFile* f)
{
    // ifdCount must be set before this runs. A TIFF whose first IFD offset is 0 has an empty chain
    // and is turned away here.
    if (f->ifdCount <= 0)
        return COMPLIB_E_NOMEMORY;
    // The array holds exactly ifdCount records and dcfCloseFile walks it by that same count, so
    // the count may shrink afterwards but must never grow past what was allocated.
    f->ifds = static_cast<dcfIfdRecord*>(complibMemAlloc(uint64_t(f->ifdCount) * sizeof(dcfIfdRecord)));
    if (!f->ifds)
        return COMPLIB_E_NOMEMORY;
    for (int i = 0; i < f->ifdCount; ++i)
        dcfInitIfdRecord(&f->ifds[i]);
    return COMPLIB_OK;
}

uint32_t dcfCloseFile(dcfFile* f)
{
    if (!dcfCheckParam(f))
        return COMPLIB_E_NULL;
    // Handles opened for writing have their own closing sequence, and nothing below applies to
    // them.
    if (f->flags & DCF_FLAG_WRITE)
        return dcfCloseWriteHandle(f);
    f->signature = 0;
    f->sizeWord = 0;
    // fork is 0 in a handle that never opened a file and -1 after a failed open; neither may reach
    // complibCloseFile.
    if (!(f->flags & DCF_FLAG_MEMORY) && f->fork > 0)
        complibCloseFile(f->fork);
    // ifds is still null when opening failed before initializeParam. The clean-up calls need the
    // records, so they run before the array is freed.
    if (f->ifds) {
        for (int i = 0; i < f->ifdCount; ++i) {
            dcfJPEGCleanUp(f, &f->ifds[i]);
            dcfTIFFCleanUp(f, &f->ifds[i]);
        }
        complibMemFree(f->ifds);
    }
    complibMacReleaseFileName(&f->fileName);
    complibMemFree(f);
    return COMPLIB_OK;
}

// ---- format detection ----------------------------------------------------------------------------

static uint32_t countIfds(dcfFile* f)
{
    // Follows the next pointers from the header and checks that every directory lies inside the
    // data. As a side effect it sets the byte order, without which neither offsets nor entry
    // counts could be read.
    uint8_t m[2];
    dcfSeek(f, f->base, 0);
    if (dcfRead(f, m, 2) != 2 || !setOrder(f, uint16_t(m[0] << 8 | m[1])))
        return COMPLIB_E_ARG;
    if (!dcfInside(f, 4, 4))
        return COMPLIB_E_READ;
    dcfSeek(f, f->base + 4, 0);
    uint32_t off;
    if (!dcfRead32(f, &off))
        return COMPLIB_E_READ;
    // Only the first 64 offsets are remembered. Longer chains are kept finite by the rising-offset
    // test below and by DCF_MAX_IFDS.
    uint32_t seen[64];
    int32_t count = 0;
    while (off != 0) {
        // A chain that comes back to a directory it passed is malformed, not endless.
        for (int i = 0; i < count && i < 64; ++i)
            if (seen[i] == off)
                return COMPLIB_E_MALFORMED;
        if (count < 64)
            seen[count] = off;
        if (uint32_t(count) >= DCF_MAX_IFDS)
            return COMPLIB_E_MALFORMED;
        ++count;
        if (!dcfInside(f, off, 2))
            return COMPLIB_E_READ;
        dcfSeek(f, f->base + off, 0);
        uint16_t n;
        if (!dcfRead16(f, &n))
            return COMPLIB_E_READ;
        // The next pointer follows the 2-byte count and n entries of 12 bytes: a directory at 8
        // with 10 entries has it at 8 + 2 + 120 = 130. The sum is 64-bit because an offset near 4
        // GiB would wrap in 32 bits.
        uint64_t next = uint64_t(off) + 2 + 12ull * n;
        if (!dcfInside(f, next, 4))
            return COMPLIB_E_READ;
        dcfSeek(f, f->base + int64_t(next), 0);
        uint32_t nextOff;
        if (!dcfRead32(f, &nextOff))
            return COMPLIB_E_READ;
        // From the 65th directory on, offsets must rise, since a loop among directories that were
        // not remembered would need a step back.
        if (nextOff != 0 && nextOff <= off && count > 64)
            return COMPLIB_E_MALFORMED;
        off = nextOff;
    }
    // Stored only once the whole chain has proved readable, so a failed walk leaves the old count.
    f->ifdCount = count;
    return COMPLIB_OK;
}

static void searchExifIfd(dcfFile* f)
{
    // Turns a plain TIFF into an EXIF TIFF when IFD0 holds tag 34665, the Exif IFD pointer. It
    // returns no status: if anything cannot be read, the format simply stays TIFF. countIfds must
    // have set the byte order already.
    uint32_t off;
    dcfSeek(f, f->base + 4, 0);
    if (!dcfRead32(f, &off) || !dcfInside(f, off, 2))
        return;
    dcfSeek(f, f->base + off, 0);
    uint16_t n;
    if (!dcfRead16(f, &n))
        return;
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t tag;
        // Only the tag of each 12-byte entry is read, so every entry is sought afresh from the
        // start of the table.
        dcfSeek(f, f->base + off + 2 + 12 * int64_t(i), 0);
        if (!dcfRead16(f, &tag))
            return;
        if (tag == 34665) {
            f->format = DCF_FORMAT_EXIF_TIFF;
            return;
        }
    }
}

static uint32_t getTiffHeader(dcfFile* f)
{
    // Checks the 8-byte TIFF header and fills in ifdOffset for each record, so ifds must be
    // allocated. It repeats bounds checks made by countIfds because the EXIF data of a JPEG comes
    // here without that walk.
    if (f->limit < 8)
        return COMPLIB_E_MALFORMED;
    uint8_t m[2];
    dcfSeek(f, f->base, 0);
    if (dcfRead(f, m, 2) != 2)
        return COMPLIB_E_MALFORMED;
    uint16_t mark = uint16_t(m[0] << 8 | m[1]);
    if (!setOrder(f, mark))
        return COMPLIB_E_MALFORMED;
    f->headerMark = mark;
    // From here on the flag no longer holds a mark but a yes or no: 1 when the data has the host's
    // byte order. dcfIsSameByteOrder relies on this.
    f->byteOrderFlag = mark == hostMark() ? 1 : 0;
    uint16_t v42;
    uint32_t off;
    if (!dcfRead16(f, &v42) || v42 != 42 || !dcfRead32(f, &off))
        return COMPLIB_E_MALFORMED;
    f->header42 = v42;
    f->headerIfd0 = off;
    if (!dcfInside(f, off, 2))
        return COMPLIB_E_MALFORMED;
    f->ifds[0].ifdOffset = off;
    for (int i = 1; i < f->ifdCount; ++i) {
        uint32_t prev = f->ifds[i - 1].ifdOffset;
        uint32_t next = 0;
        // A JPEG assumes two IFDs whether or not the second exists. When the chain ends early the
        // remaining records get offset 0, which passes the bounds check below and which
        // dcfFirstPass later reports as COMPLIB_E_NOTFOUND.
        if (prev != 0) {
            dcfSeek(f, f->base + prev, 0);
            uint16_t n;
            if (!dcfRead16(f, &n))
                return COMPLIB_E_MALFORMED;
            uint64_t at = uint64_t(prev) + 2 + 12ull * n;
            if (!dcfInside(f, at, 4))
                return COMPLIB_E_MALFORMED;
            dcfSeek(f, f->base + int64_t(at), 0);
            if (!dcfRead32(f, &next))
                return COMPLIB_E_MALFORMED;
        }
        f->ifds[i].ifdOffset = next;
        f->ifds[i].entryCount = 0;
        if (!dcfInside(f, next, 2))
            return COMPLIB_E_MALFORMED;
    }
    return COMPLIB_OK;
}

static uint32_t checkExifTag(dcfFile* f)
{
    uint32_t off = f->ifds[0].ifdOffset;
    dcfSeek(f, f->base + off, 0);
    uint16_t n;
    if (!dcfRead16(f, &n) || !dcfInside(f, uint64_t(off) + 2, 12ull * n))
        return COMPLIB_E_MALFORMED;
    // A lenient handle may lack the Exif pointer, but IFD0's entry table has to fit inside the
    // data even then.
    if (f->flags & DCF_FLAG_LENIENT)
        return COMPLIB_OK;
    for (uint32_t i = 0; i < n; ++i) {
        dcfTagEntry e;
        // An entry that cannot be decoded ends the search, so a pointer behind it counts as not
        // found.
        if (dcfTIFFGetDirectoryEntry(f, &e) != COMPLIB_OK)
            break;
        if (e.tag == 34665 && e.valueOrOffset <= uint64_t(f->limit))
            return COMPLIB_OK;
    }
    return COMPLIB_E_NOTFOUND;
}

static uint32_t jpegMarkerWalk(dcfFile* f)
{
    // Two records are allocated before the format is known, which is enough for every outcome: the
    // count is later 1 for JFIF and 2 otherwise.
    f->ifdCount = 2;
    if (uint32_t st = initializeParam(f))
        return st;
    f->format = 0;
    // There is no TIFF data until an Exif segment is found, and a limit of 0 makes dcfInside
    // refuse any real range until then.
    f->limit = 0;
    // Kept as an absolute position because base moves to the TIFF header in the middle of the
    // walk; streamStart keeps the place of SOI for the same reason.
    int64_t at = f->base + 2; // absolute position, just after SOI
    f->streamStart = f->base;
    bool exif = false;
    for (;;) {
        uint8_t b[2];
        if (dcfReadAt(f, at, b, 2) != 2 || b[0] != 0xFF)
            return COMPLIB_E_NOTFOUND;
        at += 2;
        uint8_t code = b[1];
        // JPEG allows any number of 0xFF fill bytes before a marker code.
        while (code == 0xFF) {
            if (dcfReadAt(f, at, &code, 1) != 1)
                return COMPLIB_E_NOTFOUND;
            ++at;
        }
        if (code < 0xC0)
            return COMPLIB_E_NOTFOUND;
        // Restart markers, EOI and SOS cannot come before the frame header in a usable stream, so
        // the search ends here.
        if ((code >= 0xD0 && code <= 0xD7) || code == 0xD9 || code == 0xDA)
            return COMPLIB_E_NOTFOUND;
        uint8_t lb[2];
        if (dcfReadAt(f, at, lb, 2) != 2)
            return COMPLIB_E_NOTFOUND;
        // The segment length is big-endian in every JPEG and counts its own two bytes, hence the
        // minimum of 2 and the len - 2 when skipping.
        uint32_t len = uint32_t(lb[0] << 8 | lb[1]);
        int64_t payload = at + 2;
        if (len < 2)
            return COMPLIB_E_NOTFOUND;
        // Only the first Exif segment counts. Other users of APP1 fail the identifier test and are
        // skipped like any segment.
        if (code == 0xE1 && !exif && len >= 8) {
            uint8_t id[6];
            if (dcfReadAt(f, payload, id, 6) == 6 && std::memcmp(id, "Exif\0", 5) == 0) {
                exif = true;
                f->format |= 4;
                // TIFF offsets count from the TIFF header, just after the 6-byte identifier. A
                // segment length of 1000 leaves 1000 - 2 - 6 = 992 bytes of TIFF data, the limit
                // set below.
                f->base = payload + 6;
                f->limit = int64_t(len) - 8;
            }
        } else if (code == 0xE0 && len >= 7) {
            uint8_t id[5];
            if (dcfReadAt(f, payload, id, 5) == 5 && std::memcmp(id, "JFIF\0", 5) == 0) {
                f->format |= 2;
                f->ifdCount = 1;
            }
        } else if (code >= 0xC0 && code <= 0xC3) {
            // Bits 2 and 4 together mean both a JFIF and an Exif segment were seen. Exif wins, and
            // the count goes back to the two IFDs that JFIF had reduced to one.
            if (f->format == 6) {
                f->format = 4;
                f->ifdCount = 2;
            }
            f->format |= 1;
            dcfIfdRecord& i0 = f->ifds[0];
            i0.frameMarker = uint16_t(0xFF00 | code);
            int32_t levels = 1;
            // Only the sequential frames, SOF0 and SOF1, get several scale levels; SOF2 and SOF3
            // keep one.
            if (code <= 0xC1) {
                uint8_t fr[5];
                if (dcfReadAt(f, payload, fr, 5) != 5)
                    return COMPLIB_E_NOTFOUND;
                int32_t hgt = fr[1] << 8 | fr[2], wid = fr[3] << 8 | fr[4];
                int32_t lng = wid > hgt ? wid : hgt, shrt = wid > hgt ? hgt : wid;
                int32_t count = 0;
                // Halves the picture until it is about thumbnail size and counts the steps. 4000 x
                // 3000 goes through 2000 x 1500, 1000 x 750, 500 x 375 and 250 x 187 to 125 x 93,
                // so 5 levels; 640 x 480 stops after 2 and is raised to the minimum of 4.
                while (lng > 160 && shrt > 120) {
                    lng >>= 1;
                    shrt >>= 1;
                    ++count;
                }
                levels = count < 4 ? 4 : count;
            }
            i0.scaleLevels = levels;
            i0.locationFlag = 0x80000000u;
            // The 6 also shields the main image from a differing tag 259 in IFD0, since
            // dcfFirstPass does not overwrite it.
            i0.compression = 6;
            f->ifds[1].compression = 1;
            // Leaves the marker loop, not just this branch: the frame header is the one regular
            // way out of the walk.
            break;
        }
        at = payload + (len - 2);
    }

    // The header can be checked only now that base and limit describe the Exif block. If it is
    // malformed, the whole open fails rather than falling back to plain JPEG.
    if (f->format & 4) {
        if (uint32_t st = getTiffHeader(f))
            return st;
        if (uint32_t st = checkExifTag(f))
            return st;
    }
    // The bits collected so far are replaced by the final format value; Exif is tested first, then
    // JFIF, and a stream with neither is plain JPEG.
    if (f->format & 4) {
        f->format = DCF_FORMAT_EXIF_JPEG;
        f->ifdCount = 2;
    } else if (f->format & 2) {
        f->format = DCF_FORMAT_JFIF;
        f->ifdCount = 1;
    } else {
        f->format = DCF_FORMAT_JPEG;
        f->ifdCount = 2;
    }
    return COMPLIB_OK;
}

static uint32_t initOpenFile(dcfFile* f)
{
    if (f->flags & DCF_FLAG_MEMORY)
        f->base = 0;
    if (uint32_t st = dcfOpenSource(f))
        return st;
    f->format = DCF_FORMAT_OPENING;
    uint8_t m[2];
    if (dcfReadAt(f, f->base, m, 2) != 2)
        return COMPLIB_E_MALFORMED;
    // The mark is put together by hand because the byte order is not known yet. "II" and "MM" are
    // two equal bytes, so they read the same either way.
    uint16_t mark = uint16_t(m[0] << 8 | m[1]);
    if (mark == 0x4949 || mark == 0x4D4D) {
        f->format = DCF_FORMAT_TIFF;
        // The order matters: countIfds supplies the byte order and the record count,
        // initializeParam allocates that many records, and getTiffHeader fills them.
        if (uint32_t st = countIfds(f))
            return st;
        searchExifIfd(f);
        if (uint32_t st = initializeParam(f))
            return st;
        if (uint32_t st = getTiffHeader(f))
            return st;
        if (f->format == DCF_FORMAT_EXIF_TIFF)
            if (uint32_t st = checkExifTag(f))
                return st;
        return COMPLIB_OK;
    }
    if (mark == 0xFFD8)
        return jpegMarkerWalk(f);
    return COMPLIB_E_MALFORMED;
}

static uint32_t commonOpen(dcfFile* f, dcfFile** out)
{
    uint32_t st = initOpenFile(f);
    // Takes over the handle: on failure it is closed here, so the openers must not touch it again,
    // and *out stays null.
    if (st) {
        dcfCloseFile(f);
        return st;
    }
    *out = f;
    return COMPLIB_OK;
}

uint32_t dcfOpenFile(const complibFileRef* ref, uint32_t openFlags, dcfFile** out)
{
    return dcfOpenFileInFile(ref, openFlags, out, 0);
}

uint32_t dcfOpenFileInFile(const complibFileRef* ref, uint32_t openFlags, dcfFile** out, int64_t start)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    if (!ref)
        return COMPLIB_E_NULL;
    dcfFile* f = dcfCreateParam(ref);
    if (!f)
        return COMPLIB_E_NOMEMORY;
    f->fileName.name = nullptr;
    int64_t size = complibGetFileSize(&f->fileName);
    if (size < 0) {
        dcfCloseFile(f);
        return COMPLIB_E_NOFILE;
    }
    // The container must begin inside the file; start equal to the size would leave nothing to
    // read.
    if (start < 0 || start >= size) {
        dcfCloseFile(f);
        return COMPLIB_E_ARG;
    }
    f->base = start;
    f->sourceSize = size;
    // The limit counts from the base, whereas sourceSize covers the whole file: for a 5000-byte
    // file opened at 1000 they are 4000 and 5000.
    f->limit = size - start;
    // The mask lets callers choose only lenient and unsorted reading. Write or memory mode passed
    // in openFlags is dropped.
    f->flags = DCF_FLAG_READ | (openFlags & (DCF_FLAG_LENIENT | DCF_FLAG_UNSORTED));
    return commonOpen(f, out);
}

uint32_t dcfOpenFileOnMemory(const uint8_t* block, uint64_t size, uint32_t openFlags, dcfFile** out)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    if (!block)
        return COMPLIB_E_NULL;
    // Two bytes are the least that can hold a format mark.
    if (size < 2)
        return COMPLIB_E_ARG;
    dcfFile* f = dcfCreateParam(nullptr);
    if (!f)
        return COMPLIB_E_NOMEMORY;
    f->flags = DCF_FLAG_READ | DCF_FLAG_MEMORY | (openFlags & (DCF_FLAG_LENIENT | DCF_FLAG_UNSORTED));
    f->memSize = size;
    // The handle points into the caller's block and makes no copy, so the block must outlive it.
    f->memStart = f->memCursor = block;
    f->sourceSize = int64_t(size);
    f->limit = int64_t(size);
    return commonOpen(f, out);
}

uint32_t dcfOpenTagData(const uint8_t* block, uint64_t size, uint32_t openFlags, dcfFile** out)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    if (!block)
        return COMPLIB_E_NULL;
    if (size < 6)
        return COMPLIB_E_ARG;
    dcfFile* f = dcfCreateParam(nullptr);
    if (!f)
        return COMPLIB_E_NOMEMORY;
    // Unlike the other openers this one drops DCF_FLAG_UNSORTED, so tag searches here expect
    // ascending entries.
    f->flags = DCF_FLAG_READ | DCF_FLAG_MEMORY | (openFlags & DCF_FLAG_LENIENT);
    f->format = DCF_FORMAT_TAG_DATA;
    f->memSize = size;
    f->memStart = f->memCursor = block;
    f->sourceSize = int64_t(size);
    f->base = 0;
    f->limit = int64_t(size);
    // The block is taken to be TIFF-structured data, so no format detection runs. Each step goes
    // ahead only while the status is still zero, which keeps the first error as the result.
    uint32_t st = countIfds(f);
    if (!st)
        st = initializeParam(f);
    if (!st)
        st = getTiffHeader(f);
    if (!st)
        st = checkExifTag(f);
    if (st) {
        dcfCloseFile(f);
        return st;
    }
    *out = f;
    return COMPLIB_OK;
}

uint32_t dcfGetFileFormat(dcfFile* f, uint32_t* out)
{
    if (!dcfCheckParam(f) || !out)
        return COMPLIB_E_NULL;
    *out = f->format;
    return COMPLIB_OK;
}

uint32_t dcfGetNumberOfIFDs(dcfFile* f, int32_t* out)
{
    if (!dcfCheckParam(f) || !out)
        return COMPLIB_E_NULL;
    *out = f->ifdCount;
    return COMPLIB_OK;
}

uint32_t dcfGetByteOrder(dcfFile* f, uint16_t* out)
{
    if (!dcfCheckParam(f) || !out)
        return COMPLIB_E_NULL;
    // Only formats with bit 4 set have a TIFF header and so a mark; a handle still being opened is
    // ruled out separately.
    if (!(f->format & 4) || f->format == DCF_FORMAT_OPENING)
        return COMPLIB_E_NOTFOUND;
    *out = f->headerMark;
    return COMPLIB_OK;
}

uint32_t dcfIsSameByteOrder(dcfFile* f)
{
    if (!dcfCheckParam(f))
        return COMPLIB_E_NULL;
    if (f->format != 0 && f->format != 4 && f->format != 5)
        return COMPLIB_E_NOTFOUND;
    // Here 0 means the same order as the host and 0xFFFFFFFF a different one; other values are
    // error codes.
    return f->byteOrderFlag == 1 ? 0 : 0xFFFFFFFFu;
}

// ---- entries and IFD records -------------------------------------------------------------------

uint32_t dcfTIFFGetDirectoryEntry(dcfFile* f, dcfTagEntry* e)
{
    // Decodes the 12-byte entry at the read position and leaves the position on the next one, so a
    // loop can call it n times after one seek.
    uint16_t tag, type;
    uint32_t count;
    if (!dcfRead16(f, &tag) || !dcfRead16(f, &type) || !dcfRead32(f, &count))
        return COMPLIB_E_READ;
    e->tag = tag;
    e->count = count;
    if (type > 12) {
        e->type = 0;
        // Steps over the value field, so that even an entry of unknown type uses up its full 12
        // bytes.
        f->pos += 4;
        return COMPLIB_E_MALFORMED;
    }
    e->type = type;
    // Computed in 64 bits because the count comes from the file and 8 times a large count would
    // wrap in 32.
    uint64_t size = uint64_t(dcfTypeSize(type)) * count;
    if (size > 4) {
        uint32_t off;
        if (!dcfRead32(f, &off))
            return COMPLIB_E_READ;
        e->valueOrOffset = off;
    } else if (type == 3 || type == 8) {
        uint16_t w1, w2;
        if (!dcfRead16(f, &w1) || !dcfRead16(f, &w2))
            return COMPLIB_E_READ;
        // Short values sit at the front of the 4-byte field. Two are packed with the first on top,
        // so 8 and 8 become 0x00080008; a single one is stored plainly. dcfTagReadValues unpacks
        // by the same rule.
        e->valueOrOffset = count == 2 ? (uint32_t(w1) << 16 | w2) : w1;
    } else if (type == 1 || type == 2 || type == 6 || type == 7) {
        uint8_t b[4];
        if (dcfRead(f, b, 4) != 4)
            return COMPLIB_E_READ;
        // Byte values have no byte order, so they are packed in file order with the first one
        // highest, in little-endian files too.
        e->valueOrOffset = complibMemToVal(b, int(size));
    } else {
        uint32_t v;
        if (!dcfRead32(f, &v))
            return COMPLIB_E_READ;
        e->valueOrOffset = v;
    }
    return COMPLIB_OK;
}



static bool isJpegFormat(const dcfFile* f)
{
    return f->format == DCF_FORMAT_JPEG || f->format == DCF_FORMAT_JFIF || f->format == DCF_FORMAT_EXIF_JPEG;
}

uint32_t dcfFirstPass(dcfFile* f, dcfIfdRecord* r)
{
    // The directory is parsed once per record and bit 0 of parseState remembers it. The checks
    // after this block run on every call, because they depend on the handle's current flags.
    if (!(r->parseState & 1)) {
        if (r->ifdOffset == 0)
            return COMPLIB_E_NOTFOUND;
        // These defaults stand for tags a directory may leave out, and the entry loop overwrites
        // them.
        r->bitsPerSample = 1;
        // In JPEG formats jpegMarkerWalk has already set the compression, so it must not be reset
        // here.
        if (!isJpegFormat(f) && f->format != DCF_FORMAT_TAG_DATA)
            r->compression = 1;
        r->predictor = 1;
        r->orientation = 1;
        r->samplesPerPixel = 1;
        r->rowsPerStrip = -1;
        r->planar = 1;
        r->resolutionUnit = 2;
        r->ycbcrH = r->ycbcrV = 2;
        r->ycbcrPos = 1;
        r->jpegOffset = r->jpegLength = 0;
        r->height = 0;
        if (!dcfInside(f, r->ifdOffset, 2))
            return COMPLIB_E_MALFORMED;
        dcfSeek(f, f->base + r->ifdOffset, 0);
        uint16_t n;
        if (!dcfRead16(f, &n))
            return COMPLIB_E_READ;
        if (n == 0) {
            uint32_t next = 0;
            dcfRead32(f, &next);
            // An empty directory is tolerated unless it is IFD0 with nothing after it, for then
            // the container holds no image. A failed read leaves next at 0 and counts as the end
            // of the chain.
            if (r == &f->ifds[0] && next == 0)
                return COMPLIB_E_MALFORMED;
        }
        if (!dcfInside(f, uint64_t(r->ifdOffset) + 2, 12ull * n))
            return COMPLIB_E_MALFORMED;
        r->entryCount = n;
        dcfSeek(f, f->base + r->ifdOffset + 2, 0);
        for (uint32_t i = 0; i < n; ++i) {
            dcfTagEntry e;
            // Parsing stops at a bad entry without setting the parsed bit, so a later call starts
            // over from the defaults.
            if (uint32_t st = dcfTIFFGetDirectoryEntry(f, &e))
                return st;
            switch (e.tag) {
            case 257: r->height = int32_t(e.valueOrOffset); break;
            case 259:
                if (r->compression != 6)
                    r->compression = uint16_t(e.valueOrOffset);
                break;
            case 277: r->samplesPerPixel = uint16_t(e.valueOrOffset); break;
            case 278: r->rowsPerStrip = int32_t(e.valueOrOffset); break;
            case 317: r->predictor = int32_t(e.valueOrOffset); break;
            case 347:
                r->jpegTablesOffset = e.valueOrOffset;
                r->jpegTablesCount = e.count;
                break;
            case 513:
                r->jpegOffset = e.valueOrOffset;
                r->locationFlag |= 0x80000000u;
                break;
            case 514: r->jpegLength = e.valueOrOffset; break;
            default: break;
            }
        }
        // Set before the sample-count check below, so that openRecordIfd can tell a parsed
        // directory with an unsupported image from one that could not be read.
        r->parseState |= 1;
    }
    if (r->samplesPerPixel >= 5)
        return COMPLIB_E_UNSUPPORTED;
    if (f->flags & DCF_FLAG_READING_IMAGE) {
        if (r->jpegOffset) {
            if (r->compression != 6)
                return COMPLIB_E_MALFORMED;
            if (r->jpegOffset > f->limit)
                return COMPLIB_E_MALFORMED;
            // Cuts an embedded stream that claims to run past the data: with a limit of 10000 and
            // an offset of 9000, a length of 5000 becomes 1000. A length of 0 is left alone.
            uint64_t room = uint64_t(f->limit) - r->jpegOffset;
            if (r->jpegLength && r->jpegLength > room)
                r->jpegLength = uint32_t(room);
        }
    } else if ((f->flags & DCF_FLAG_MEMORY) && !r->jpegOffset) {
        // Without an embedded stream the whole memory block serves as the length, capped at what
        // 32 bits can hold.
        r->jpegLength = uint32_t(f->memSize > 0xFFFFFFFFu ? 0xFFFFFFFFu : f->memSize);
    }
    return COMPLIB_OK;
}

// ---- IFD handles -------------------------------------------------------------------------------

dcfIfd* dcfTAGCreateIFDParam()
{
    auto* d = static_cast<dcfIfd*>(complibMemAlloc(sizeof(dcfIfd)));
    if (!d)
        return nullptr;
    std::memset(static_cast<void*>(d), 0, sizeof *d);
    // The handle carries the tag functions as pointers, so code that holds one can call them
    // through it.
    d->addEntry = dcfTagAddEntry;
    d->addImgEntry = dcfTagAddImgEntry;
    d->createNextIfd = dcfTagCreateNextIFD;
    d->closeIfd = dcfTagCloseIFD;
    d->createSubIfd = dcfTagCreateSubIFD;
    return d;
}

static uint32_t setOpenedIfdParam(dcfIfd* d, dcfFile* f, uint32_t offset, uint32_t chainStart, uint32_t chainIndex)
{
    d->chainStart = chainStart;
    d->chainIndex = chainIndex;
    // Bit 0x200 marks a handle opened for reading, and dcfTagCloseIFD frees only handles that
    // carry it.
    d->flags |= 0x200;
    d->file = f;
    d->cursor = 0;
    if (!dcfInside(f, offset, 2))
        return COMPLIB_E_MALFORMED;
    dcfSeek(f, f->base + offset, 0);
    uint16_t n;
    // The whole directory must fit: the 2-byte count, the entries and the 4-byte next pointer.
    // After this read the position stands on the first entry, where dcfTagFindNextEntry begins.
    if (!dcfRead16(f, &n) || !dcfInside(f, offset, 2 + 12ull * n + 4))
        return COMPLIB_E_MALFORMED;
    d->entryCount = n;
    d->firstEntryPos = int64_t(offset) + 2;
    return COMPLIB_OK;
}

static uint32_t openRecordIfd(dcfFile* f, dcfIfdRecord* r, dcfIfd** out)
{
    // The tags of a directory whose image the codec does not read (five samples and more) are
    // read all the same: they say what the picture is to the readers that do.
    if (uint32_t st = dcfFirstPass(f, r); st != COMPLIB_OK && !(st == COMPLIB_E_UNSUPPORTED && (r->parseState & 1)))
        return st;
    dcfIfd* d = dcfTAGCreateIFDParam();
    if (!d)
        return COMPLIB_E_NOMEMORY;
    // IFD n of the main chain: n steps from IFD0 (an EXIF-structured handle maps 2 and up to IFD0).
    const uint32_t index = uint32_t(r - f->ifds);
    // On failure the new handle has no other owner yet, so it is freed here.
    if (setOpenedIfdParam(d, f, r->ifdOffset, f->ifds[0].ifdOffset, index)) {
        complibMemFree(d);
        return COMPLIB_E_MALFORMED;
    }
    *out = d;
    return COMPLIB_OK;
}

uint32_t dcfTagOpenIFD(dcfFile* f, int32_t n, dcfIfd** out)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    if (!dcfCheckParam(f) || !(f->flags & DCF_FLAG_READ))
        return COMPLIB_E_NULL;
    // Numbers below zero name directories reached through tags: -1 the Exif IFD, -2 and -3 the
    // interoperability IFD inside it, -4 the GPS IFD.
    if (n >= f->ifdCount || n < -4 || !f->ifds)
        return COMPLIB_E_ARG;
    bool exifStructured = (f->format & 4) && f->format != DCF_FORMAT_OPENING;
    if (!exifStructured) {
        if (n < 0)
            return COMPLIB_E_ARG;
        return openRecordIfd(f, &f->ifds[n], out);
    }
    dcfIfd* base = nullptr;
    // In EXIF-structured data only 1 selects the second IFD; every other number starts from IFD0.
    if (uint32_t st = openRecordIfd(f, &f->ifds[n == 1 ? 1 : 0], &base))
        return st;
    if (n >= 0) {
        *out = base;
        return COMPLIB_OK;
    }
    dcfIfd* sub = nullptr;
    uint32_t st = dcfTagOpenSubIFD(base, n == -4 ? 34853 : 34665, &sub);
    // Freed before the status is tested so that both outcomes release it. The sub-IFD keeps what
    // it needs in its own file pointer and offsets.
    complibMemFree(base);
    if (st)
        return st;
    if (n == -2 || n == -3) {
        dcfIfd* interop = nullptr;
        st = dcfTagOpenSubIFD(sub, 40965, &interop);
        complibMemFree(sub);
        if (st)
            return st;
        sub = interop;
    }
    // The parent handle has just been freed, and dcfTagCloseIFD would follow this pointer when the
    // caller closes the result.
    sub->parent = nullptr;
    *out = sub;
    return COMPLIB_OK;
}

uint32_t dcfTagOpenSubIFDbyDirEntry(dcfIfd* ifd, const dcfTagEntry* entry, dcfIfd** out)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    if (!ifd || !entry || !dcfCheckParam(ifd->file))
        return COMPLIB_E_NULL;
    dcfIfd* d = dcfTAGCreateIFDParam();
    if (!d)
        return COMPLIB_E_NOMEMORY;
    // The entry's value is taken as the offset of the directory, which begins a chain of its own
    // at place 0.
    if (setOpenedIfdParam(d, ifd->file, entry->valueOrOffset, entry->valueOrOffset, 0)) {
        complibMemFree(d);
        return COMPLIB_E_MALFORMED;
    }
    // dcfTagCloseIFD reads the parent to restore its position, so the parent has to stay open
    // until this handle is closed.
    d->parent = ifd;
    *out = d;
    return COMPLIB_OK;
}

uint32_t dcfTagOpenSubIFD(dcfIfd* ifd, uint16_t tag, dcfIfd** out)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    dcfTagEntry e;
    if (uint32_t st = dcfTagFindEntry(ifd, tag, &e))
        return st;
    return dcfTagOpenSubIFDbyDirEntry(ifd, &e, out);
}

// Whether `target` is one of the directories at places 0 to `last` of the chain that starts
// at `start`. A chain that cannot be followed so far holds nothing more.
static bool chainHolds(dcfFile* f, uint32_t start, uint32_t last, uint32_t target)
{
    uint32_t off = start;
    // Counts places as well as offsets, so the walk is bounded even if the chain itself loops.
    for (uint32_t i = 0; i <= last && off != 0; ++i) {
        if (off == target)
            return true;
        if (!dcfInside(f, off, 2))
            return false;
        dcfSeek(f, f->base + off, 0);
        uint16_t n;
        if (!dcfRead16(f, &n))
            return false;
        const uint64_t at = uint64_t(off) + 2 + 12ull * n;
        if (!dcfInside(f, at, 4))
            return false;
        dcfSeek(f, f->base + int64_t(at), 0);
        if (!dcfRead32(f, &off))
            return false;
    }
    return false;
}

uint32_t dcfTagOpenNextIFD(dcfIfd* ifd, dcfIfd** out)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    if (!ifd || !dcfCheckParam(ifd->file))
        return COMPLIB_E_NULL;
    dcfFile* f = ifd->file;
    // The next pointer follows the last entry: with the first entry at 10 and 10 entries it is at
    // 130.
    dcfSeek(f, f->base + ifd->firstEntryPos + 12 * int64_t(ifd->entryCount), 0);
    uint32_t next;
    if (!dcfRead32(f, &next))
        return COMPLIB_E_READ;
    if (next == 0)
        return COMPLIB_E_NOTFOUND;
    // A next pointer that names this directory or an earlier one of its chain again would
    // let a caller walking the chain loop forever.
    if (ifd->chainIndex + 1 >= DCF_MAX_IFDS || chainHolds(f, ifd->chainStart, ifd->chainIndex, next)
        || int64_t(next) + 2 == ifd->firstEntryPos)
        return COMPLIB_E_MALFORMED;
    dcfIfd* d = dcfTAGCreateIFDParam();
    if (!d)
        return COMPLIB_E_NOMEMORY;
    // The new handle inherits the chain start and stands one place further on, which is what the
    // loop check needs at the next step.
    if (setOpenedIfdParam(d, f, next, ifd->chainStart, ifd->chainIndex + 1)) {
        complibMemFree(d);
        return COMPLIB_E_MALFORMED;
    }
    *out = d;
    return COMPLIB_OK;
}

uint32_t dcfTagGetIFDEntryCount(dcfIfd* ifd, uint32_t* out)
{
    if (!ifd || !out)
        return COMPLIB_E_NULL;
    *out = ifd->entryCount;
    return COMPLIB_OK;
}

uint32_t dcfTagFindEntry(dcfIfd* ifd, uint16_t tag, dcfTagEntry* out)
{
    if (!ifd || !out || !dcfCheckParam(ifd->file))
        return COMPLIB_E_NULL;
    dcfFile* f = ifd->file;
    // Searches from the first entry whatever was read before, and moves the file's read position
    // without touching the handle's cursor. Of duplicate tags the first is returned.
    dcfSeek(f, f->base + ifd->firstEntryPos, 0);
    for (uint32_t i = 0; i < ifd->entryCount; ++i) {
        dcfTagEntry e;
        if (dcfTIFFGetDirectoryEntry(f, &e) != COMPLIB_OK)
            return COMPLIB_E_READ;
        if (e.tag == tag) {
            *out = e;
            return COMPLIB_OK;
        }
        // TIFF entries are sorted by tag, so a larger one proves the tag absent. With
        // DCF_FLAG_UNSORTED the whole table is searched.
        if (e.tag > tag && !(f->flags & DCF_FLAG_UNSORTED))
            return COMPLIB_E_NOTFOUND;
    }
    return COMPLIB_E_NOTFOUND;
}

uint32_t dcfTagFindNextEntry(dcfIfd* ifd, dcfTagEntry* out)
{
    if (!ifd || !out || !dcfCheckParam(ifd->file))
        return COMPLIB_E_NULL;
    if (ifd->cursor >= ifd->entryCount) {
        // The cursor stops at its maximum instead of wrapping to 0, which would make the finished
        // listing start again.
        if (ifd->cursor < 0xFFFFFFFFu)
            ++ifd->cursor;
        return COMPLIB_E_NOMORE;
    }
    // The cursor only counts; the entry itself comes from the file's current read position, which
    // must still be where the previous call left it. It moves on even if the entry turns out bad.
    ++ifd->cursor;
    return dcfTIFFGetDirectoryEntry(ifd->file, out);
}

// The value size of an entry whose values can be read: a readable type and, beyond 4 bytes,
// values that lie inside the data.
static uint32_t checkedValueSize(dcfFile* f, const dcfTagEntry* e, uint64_t* size)
{
    uint16_t type = e->type;
    // FLOAT and DOUBLE (11 and 12) can be decoded as entries, but their values are not handed out.
    if (type == 0 || type > 10)
        return COMPLIB_E_ARG;
    *size = uint64_t(dcfTypeSize(type)) * e->count;
    if (*size > 4 && !dcfInside(f, e->valueOrOffset, *size))
        return COMPLIB_E_MALFORMED;
    return COMPLIB_OK;
}

uint32_t dcfTagReadValues(dcfFile* f, const dcfTagEntry* e, void* buffer, uint64_t maxBytes)
{
    uint16_t type = e->type;
    uint64_t size = 0;
    if (uint32_t st = checkedValueSize(f, e, &size))
        return st;
    // Tested before anything is written, so a buffer that is too small is left untouched.
    if (size > maxBytes)
        return COMPLIB_E_ARG;
    auto* out = static_cast<uint8_t*>(buffer);
    // Values of up to 4 bytes were already decoded into valueOrOffset, so they are unpacked
    // without touching the source.
    if (size <= 4) {
        uint32_t v = e->valueOrOffset;
        switch (type) {
        case 3:
        case 8: {
            // Reverses the packing of two shorts: 0x00080010 gives 8, then 16. With one value only
            // the first slot is copied, with none nothing is.
            uint16_t w[2] = {uint16_t(e->count == 2 ? v >> 16 : v), uint16_t(v)};
            std::memcpy(out, w, size_t(size));
            break;
        }
        case 4:
        case 9:
            if (e->count == 1)
                std::memcpy(out, &v, 4);
            break;
        default:
            // Takes the bytes from the top down: for size 3, 0x414243 gives 0x41, 0x42, 0x43, the
            // order in the file.
            for (uint64_t i = 0; i < size; ++i)
                out[i] = uint8_t(v >> (8 * (size - 1 - i)));
            break;
        }
        return COMPLIB_OK;
    }
    // The position is put back at the end, on errors too, so a caller can read values between
    // calls of dcfTagFindNextEntry.
    int64_t saved = f->pos;
    dcfSeek(f, f->base + e->valueOrOffset, 0);
    uint32_t st = COMPLIB_OK;
    if (type == 3 || type == 8) {
        // Values are stored in host order directly in the buffer, which must therefore be aligned
        // for the value type.
        auto* w = reinterpret_cast<uint16_t*>(out);
        for (uint32_t i = 0; i < e->count && st == COMPLIB_OK; ++i)
            if (!dcfRead16(f, &w[i]))
                st = COMPLIB_E_READ;
    } else if (type == 4 || type == 9 || type == 5 || type == 10) {
        auto* w = reinterpret_cast<uint32_t*>(out);
        // A RATIONAL is two 32-bit numbers, numerator and denominator, so 3 of them take 6 reads.
        uint64_t n = (type == 5 || type == 10) ? 2ull * e->count : e->count;
        for (uint64_t i = 0; i < n && st == COMPLIB_OK; ++i)
            if (!dcfRead32(f, &w[i]))
                st = COMPLIB_E_READ;
    } else if (dcfRead(f, out, int64_t(size)) != int64_t(size)) {
        st = COMPLIB_E_READ;
    }
    f->pos = saved;
    return st;
}

uint32_t dcfTagGetValue(dcfIfd* ifd, const dcfTagEntry* entry, void* buffer)
{
    if (!ifd || !entry || !buffer || !dcfCheckParam(ifd->file))
        return COMPLIB_E_NULL;
    // No upper limit is passed, so the buffer must hold the full size that dcfTagGetValueSize
    // reports for this entry.
    return dcfTagReadValues(ifd->file, entry, buffer, UINT64_MAX);
}

uint32_t dcfTagGetValueSize(dcfIfd* ifd, const dcfTagEntry* entry, uint64_t* size)
{
    if (!ifd || !entry || !size || !dcfCheckParam(ifd->file))
        return COMPLIB_E_NULL;
    return checkedValueSize(ifd->file, entry, size);
}

uint32_t dcfTagCloseIFD(dcfIfd* ifd)
{
    if (!ifd)
        return COMPLIB_E_NULL;
    // A handle opened for reading is freed here. Any other handle only gets its final directory
    // size and stays allocated.
    if (ifd->flags & 0x200) {
        if (ifd->parent && dcfCheckParam(ifd->parent->file)) {
            dcfFile* f = ifd->parent->file;
            // Puts the read position back on the parent's next unread entry, so that a listing
            // interrupted by opening this sub-IFD can go on.
            dcfSeek(f, f->base + ifd->parent->firstEntryPos + 12 * int64_t(ifd->parent->cursor), 0);
        }
        complibMemFree(ifd);
        return COMPLIB_OK;
    }
    // Covers the 2-byte count, the entries, the 4-byte next pointer and 2 bytes of padding: 10
    // entries give 128.
    ifd->dirSize = 12 * ifd->entryCount + 8;
    ifd->padding = 2;
    return COMPLIB_OK;
}
