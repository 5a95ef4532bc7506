// The tag-directory builder shared by the writers, and the uncompressed TIFF writer.
// A tag tree (IFD0, its sub-IFDs, a maker-note directory, IFD1) is built in memory and
// written in one piece: header, directories depth first, value area, padding to 16.
#include "codec/dcf/DcfInternal.h"

#include <cstring>

namespace {

constexpr uint32_t kAreaStep = 65536;
// These flags tell writeIfd what an entry's value field holds: a directory in sub, an offset from
// the start of the image data, an offset into the value area or, with none set, the value itself.
// kEntryMaker marks a directory that flattenMakerNotes turns into bytes.
constexpr uint16_t kEntrySub = 0x001, kEntryImage = 0x002, kEntryArea = 0x004, kEntryMaker = 0x008;

// Climbs to the directory that owns the value bytes: 0x001 marks the root, 0x008 a maker-note
// directory. IFD1 gets to the root too, because newChild makes the directory before it its parent.
dcfIfd* areaOwner(dcfIfd* d)
{
    // Maker notes keep their own area; every other directory uses the root's.
    while (d && !(d->flags & 0x009))
        d = d->parent;
    return d;
}

// Copies the bytes to the end of the owner's area and returns an offset, not a pointer, because
// growth can move the area. Values are zero-padded to a multiple of 4: with valueUse 8 and size 6,
// the value goes to 8, bytes 14 and 15 are cleared and valueUse becomes 16.
uint32_t appendValue(dcfIfd* d, const void* bytes, uint32_t size, uint32_t* offset)
{
    dcfIfd* owner = areaOwner(d);
    if (!owner)
        return COMPLIB_E_NULL;
    // Summed in 64 bits so that it cannot wrap before the test. The 2 GiB limit also keeps the
    // 32-bit rounding of size below from overflowing.
    uint64_t need = uint64_t(owner->valueUse) + ((uint64_t(size) + 3) & ~3ull);
    if (need > 0x7FFFFFFFull)
        return COMPLIB_E_NOMEMORY;
    if (need > owner->valueCap) {
        uint64_t cap = (need + kAreaStep - 1) / kAreaStep * kAreaStep;
        void* grown = complibMemReAlloc(owner->valueArea, cap);
        if (!grown) {
            owner->valueArea = nullptr;
            owner->valueCap = owner->valueUse = 0;
            return COMPLIB_E_NOMEMORY;
        }
        owner->valueArea = static_cast<uint8_t*>(grown);
        owner->valueCap = uint32_t(cap);
    }
    *offset = owner->valueUse;
    std::memcpy(owner->valueArea + owner->valueUse, bytes, size);
    std::memset(owner->valueArea + owner->valueUse + size, 0, ((size + 3) & ~3u) - size);
    owner->valueUse = uint32_t(need);
    return COMPLIB_OK;
}

// Keeps the list in ascending tag order, as TIFF requires, with each tag at most once. The list
// owns e afterwards.
void insertEntry(dcfIfd* d, dcfDirEntry* e)
{
    dcfDirEntry** p = &d->entries;
    while (*p && (*p)->tag < e->tag)
        p = &(*p)->next;
    // A duplicate takes the old entry's place, so entryCount stays the same. Bytes the old entry
    // had in this directory's value area remain there, since the offsets of later values must not
    // move.
    if (*p && (*p)->tag == e->tag) {
        dcfDirEntry* old = *p;
        e->next = old->next;
        *p = e;
        if (old->sub)
            dcfReleaseTree(old->sub);
        complibMemFree(old);
        return;
    }
    e->next = *p;
    *p = e;
    ++d->entryCount;
}

dcfDirEntry* findEntry(dcfIfd* d, uint16_t tag)
{
    for (dcfDirEntry* e = d->entries; e; e = e->next)
        if (e->tag == tag)
            return e;
    return nullptr;
}

uint32_t addDirEntry(dcfIfd* d, uint16_t tag, uint16_t type, uint32_t count, const void* values, uint16_t flags)
{
    if (!d || (!values && count))
        return COMPLIB_E_NULL;
    if (d->flags & 0x200)
        return COMPLIB_E_ARG;
    uint32_t size = dcfTypeSize(type);
    if (type == 0 || type > 12 || uint64_t(size) * count > 0x7FFFFFFF)
        return COMPLIB_E_ARG;
    auto* e = static_cast<dcfDirEntry*>(complibMemAlloc(sizeof(dcfDirEntry)));
    if (!e)
        return COMPLIB_E_NOMEMORY;
    std::memset(e, 0, sizeof *e);
    e->tag = tag;
    e->type = type;
    e->count = count;
    e->flags = flags;
    uint32_t total = size * count;
    // Up to 4 bytes stay in the entry, left-aligned with zeros behind them. One 16-bit sample
    // takes 2 bytes and stays; three take 6 and go to the value area. Types 5 and 10 are 8-byte
    // rationals, which never fit.
    if (total <= 4 && type != 5 && type != 10) {
        uint8_t field[4] = {};
        std::memcpy(field, values, total);
        std::memcpy(&e->value, field, 4);
    } else {
        uint32_t off;
        if (uint32_t st = appendValue(d, values, total, &off)) {
            complibMemFree(e);
            return st;
        }
        e->value = off;
        e->flags |= kEntryArea;
    }
    insertEntry(d, e);
    return COMPLIB_OK;
}

// Size of a directory and its sub-IFDs: a 2-byte count, 12 bytes per entry, a 4-byte next offset
// and 2 zero bytes, so 3 entries take 44. The nextIfd chain is not followed; the caller adds IFD1.
// writeIfd must write exactly this many bytes, or the offsets go wrong.
uint32_t treeSize(dcfIfd* d)
{
    uint32_t s = 12 * d->entryCount + 8;
    for (dcfDirEntry* e = d->entries; e; e = e->next)
        if ((e->flags & kEntrySub) && e->sub)
            s += treeSize(e->sub);
    return s;
}

// A bounded output cursor over a buffer it does not own. Numbers go out in host byte order, so the
// header mark has to match the host.
struct Out {
    uint8_t* p;
    uint64_t n;
    uint64_t cap;
    void put(const void* b, uint64_t k)
    {
        // A piece that does not fit is dropped whole but still counted, so n shows afterwards that
        // the buffer was too small.
        if (n + k <= cap)
            std::memcpy(p + n, b, size_t(k));
        n += k;
    }
    void u16(uint16_t v) { put(&v, 2); }
    void u32(uint32_t v) { put(&v, 4); }
};

// Writes directory d at position pos and then its sub-IFDs; returns the position after.
uint32_t writeIfd(Out& o, dcfIfd* d, uint32_t pos, uint32_t E, uint32_t D, uint32_t nextPos)
{
    // Nothing seeks to pos: the output must already stand there. pos, E (value area) and D (image
    // data) are all counted from the TIFF header.
    o.u16(uint16_t(d->entryCount));
    // The first sub-IFD starts right behind this directory. With pos 8 and 2 entries that is 8 +
    // 24 + 8 = 40; if it has 1 entry it takes 20 bytes, and the next starts at 60.
    uint32_t subPos = pos + 12 * d->entryCount + 8;
    for (dcfDirEntry* e = d->entries; e; e = e->next) {
        o.u16(e->tag);
        o.u16(e->type);
        o.u32(e->count);
        if ((e->flags & kEntrySub) && e->sub) {
            o.u32(subPos);
            subPos += treeSize(e->sub);
        } else if (e->flags & kEntryArea) {
            // Tested before kEntryImage: an entry with both flags keeps a list of image offsets in
            // the value area, so its field must point at the list.
            o.u32(E + e->value);
        } else if (e->flags & kEntryImage) {
            o.u32(D + e->value);
        } else {
            o.put(&e->value, 4);
        }
    }
    o.u32(nextPos);
    o.u16(0);
    uint32_t at = pos + 12 * d->entryCount + 8;
    // This pass visits the entries in the same order as the first, so each sub-IFD lands on the
    // position announced above.
    for (dcfDirEntry* e = d->entries; e; e = e->next)
        if ((e->flags & kEntrySub) && e->sub)
            at = writeIfd(o, e->sub, at, E, D, 0);
    return at;
}

// The maker-note directory becomes one blob in the root's value area. `E` is where the
// value area lies while the maker notes still count as a directory of the tree.
uint32_t flattenMakerNotes(dcfIfd* root, uint32_t E)
{
    // Looks only in the root's Exif sub-IFD (tag 34665). Having no maker-note directory there
    // counts as success.
    dcfDirEntry* exifEntry = findEntry(root, 34665);
    if (!exifEntry || !exifEntry->sub)
        return COMPLIB_OK;
    dcfIfd* exif = exifEntry->sub;
    dcfDirEntry* mn = findEntry(exif, 37500);
    if (!mn || !(mn->flags & kEntryMaker) || !mn->sub)
        return COMPLIB_OK;
    dcfIfd* m = mn->sub;
    // The entry count, the entries and the 4-byte offset of the next directory (none).
    uint32_t head = 2 + 12 * m->entryCount + 4;
    uint64_t size = uint64_t(head) + m->valueUse;
    auto* blob = static_cast<uint8_t*>(complibMemAlloc(size));
    if (!blob)
        return COMPLIB_E_NOMEMORY;
    Out o{blob, 0, size};
    // Once flat, the directory's 12 x entries + 8 bytes leave the tree and the value area
    // moves forward by as much; the values' offsets count from where it will be.
    uint32_t valuesAt = E - treeSize(m) + root->valueUse + head;
    o.u16(uint16_t(m->entryCount));
    for (dcfDirEntry* e = m->entries; e; e = e->next) {
        o.u16(e->tag);
        o.u16(e->type);
        o.u32(e->count);
        if (e->flags & kEntryArea)
            o.u32(valuesAt + e->value);
        else
            o.put(&e->value, 4);
    }
    o.u32(0);
    o.put(m->valueArea, m->valueUse);
    // The entry is cut loose from the freed directory before appendValue can fail, so releasing
    // the root later does not free it twice.
    dcfReleaseTree(m);
    mn->sub = nullptr;
    mn->flags = 0;
    uint32_t off;
    uint32_t st = appendValue(root, blob, uint32_t(size), &off);
    complibMemFree(blob);
    if (st)
        return st;
    mn->type = 7;
    mn->count = uint32_t(size);
    mn->value = off;
    mn->flags = kEntryArea;
    return COMPLIB_OK;
}

// Image-data offsets kept in the value area count from the data's start, which is known
// only now.
void shiftImageOffsets(dcfIfd* d, uint32_t D)
{
    // Must run once per tree, since each run adds D again. A single offset kept in the entry
    // itself is left to writeIfd, which adds D there.
    for (; d; d = d->nextIfd)
        for (dcfDirEntry* e = d->entries; e; e = e->next) {
            if ((e->flags & kEntryImage) && (e->flags & kEntryArea) && e->type == 4) {
                dcfIfd* owner = areaOwner(d);
                for (uint32_t i = 0; i < e->count; ++i) {
                    uint32_t v;
                    std::memcpy(&v, owner->valueArea + e->value + 4 * i, 4);
                    v += D;
                    std::memcpy(owner->valueArea + e->value + 4 * i, &v, 4);
                }
            }
            if ((e->flags & kEntrySub) && e->sub)
                shiftImageOffsets(e->sub, D);
        }
}

} // namespace

void dcfReleaseTree(dcfIfd* d)
{
    if (!d)
        return;
    for (dcfDirEntry* e = d->entries; e;) {
        dcfDirEntry* next = e->next;
        if (e->sub)
            dcfReleaseTree(e->sub);
        complibMemFree(e);
        e = next;
    }
    if (d->nextIfd)
        dcfReleaseTree(d->nextIfd);
    // Only the root and maker-note directories own an area; the values of other directories lie in
    // one of those.
    if (d->flags & 0x009)
        complibMemFree(d->valueArea);
    complibMemFree(d);
}

// Hands out the file's one root, made on first use, so caller tags, thumbnail and main image
// gather in the same tree. After dcfTTAGWriteRootIFD the next call starts an empty one.
uint32_t dcfTagCreateRootIFD(dcfFile* f, dcfIfd** out)
{
    if (!dcfCheckParam(f) || !out || !f->ifds)
        return COMPLIB_E_NULL;
    if (f->ifds[0].rootIfd) {
        *out = f->ifds[0].rootIfd;
        return COMPLIB_OK;
    }
    dcfIfd* d = dcfTAGCreateIFDParam();
    if (!d)
        return COMPLIB_E_NOMEMORY;
    d->flags = 0x001;
    d->file = f;
    d->valueArea = static_cast<uint8_t*>(complibMemAlloc(kAreaStep));
    if (!d->valueArea) {
        complibMemFree(d);
        return COMPLIB_E_NOMEMORY;
    }
    d->valueCap = kAreaStep;
    f->ifds[0].rootIfd = d;
    f->ifdCount = 1;
    *out = d;
    return COMPLIB_OK;
}

uint32_t dcfTagAddEntry(dcfIfd* ifd, uint16_t tag, uint16_t type, uint32_t count, const void* values)
{
    return addDirEntry(ifd, tag, type, count, values, 0);
}

// For offsets into the image data, counted from its start. Only the image flag is let through,
// because the other flags describe how the entry is stored and are set internally.
uint32_t dcfTagAddImgEntry(dcfIfd* ifd, uint16_t tag, uint16_t type, uint32_t count, const void* values,
                           uint16_t entryFlags)
{
    return addDirEntry(ifd, tag, type, count, values, uint16_t(entryFlags & kEntryImage));
}

// Copies a block into the value area and makes an entry whose field becomes the block's position,
// not its contents. The length is not recorded, so callers add it under another tag, such as 514
// for 513.
uint32_t dcfTagAddPtrEntry(dcfIfd* ifd, uint16_t tag, uint32_t length, const void* bytes)
{
    if (!ifd || !bytes)
        return COMPLIB_E_NULL;
    uint32_t off;
    if (uint32_t st = appendValue(ifd, bytes, length, &off))
        return st;
    auto* e = static_cast<dcfDirEntry*>(complibMemAlloc(sizeof(dcfDirEntry)));
    if (!e)
        return COMPLIB_E_NOMEMORY;
    std::memset(e, 0, sizeof *e);
    e->tag = tag;
    e->type = 4;
    e->count = 1;
    e->value = off;
    e->flags = kEntryArea;
    insertEntry(ifd, e);
    return COMPLIB_OK;
}

// The parent link is set for chained directories as well as sub-IFDs, because areaOwner needs it
// to reach the root.
static dcfIfd* newChild(dcfIfd* parent)
{
    dcfIfd* d = dcfTAGCreateIFDParam();
    if (d) {
        d->file = parent->file;
        d->parent = parent;
    }
    return d;
}

uint32_t dcfTagCreateSubIFD(dcfIfd* ifd, uint16_t tag, dcfIfd** out)
{
    if (!ifd || !out)
        return COMPLIB_E_NULL;
    if (ifd->flags & 0x200)
        return COMPLIB_E_ARG;
    dcfDirEntry* e = findEntry(ifd, tag);
    if (e && (e->flags & kEntrySub) && e->sub) {
        *out = e->sub;
        return COMPLIB_OK;
    }
    dcfIfd* d = newChild(ifd);
    if (!d)
        return COMPLIB_E_NOMEMORY;
    auto* ne = static_cast<dcfDirEntry*>(complibMemAlloc(sizeof(dcfDirEntry)));
    if (!ne) {
        complibMemFree(d);
        return COMPLIB_E_NOMEMORY;
    }
    std::memset(ne, 0, sizeof *ne);
    ne->tag = tag;
    ne->type = 4;
    ne->count = 1;
    ne->flags = kEntrySub;
    ne->sub = d;
    insertEntry(ifd, ne); // an entry of the tag that held a plain value is replaced
    *out = d;
    return COMPLIB_OK;
}

// A directory has one successor. If it exists, out receives it but the result is COMPLIB_E_FAIL,
// so the writers refuse a second thumbnail for the same tree.
uint32_t dcfTagCreateNextIFD(dcfIfd* ifd, dcfIfd** out)
{
    if (!ifd || !out)
        return COMPLIB_E_NULL;
    if (ifd->nextIfd) {
        *out = ifd->nextIfd;
        return COMPLIB_E_FAIL;
    }
    dcfIfd* d = newChild(ifd);
    if (!d)
        return COMPLIB_E_NOMEMORY;
    ifd->nextIfd = d;
    *out = d;
    return COMPLIB_OK;
}

// Maker notes get an area of their own, so their offsets count from its start until
// flattenMakerNotes knows where the blob will lie. Until then treeSize counts them as a directory.
uint32_t dcfTagCreateMakerNotes(dcfIfd* ifd, dcfIfd** out)
{
    if (!ifd || !out)
        return COMPLIB_E_NULL;
    if (ifd->flags & 0x200)
        return COMPLIB_E_ARG;
    dcfDirEntry* e = findEntry(ifd, 37500);
    if (e && (e->flags & kEntryMaker) && e->sub) {
        *out = e->sub;
        return COMPLIB_OK;
    }
    dcfIfd* d = newChild(ifd);
    if (!d)
        return COMPLIB_E_NOMEMORY;
    d->flags = 0x008;
    d->valueArea = static_cast<uint8_t*>(complibMemAlloc(kAreaStep));
    auto* ne = static_cast<dcfDirEntry*>(complibMemAlloc(sizeof(dcfDirEntry)));
    if (!d->valueArea || !ne) {
        complibMemFree(d->valueArea);
        complibMemFree(d);
        complibMemFree(ne);
        return COMPLIB_E_NOMEMORY;
    }
    d->valueCap = kAreaStep;
    std::memset(ne, 0, sizeof *ne);
    ne->tag = 37500;
    ne->type = 7;
    ne->count = 1;
    ne->flags = kEntrySub | kEntryMaker;
    ne->sub = d;
    insertEntry(ifd, ne);
    *out = d;
    return COMPLIB_OK;
}

uint32_t dcfTagCloseMakerNotes(dcfIfd* ifd)
{
    if (!ifd || !(ifd->flags & 0x008))
        return COMPLIB_E_NULL;
    ifd->dirSize = 0;
    ifd->padding = 0;
    return COMPLIB_OK;
}

// Lays out and writes the tree. Once past the two checks, root is released on success and failure
// alike and must not be used again.
uint32_t dcfTTAGWriteRootIFD(dcfIfd* root)
{
    if (!root)
        return COMPLIB_E_NULL;
    if (!(root->flags & 0x001))
        return COMPLIB_E_ARG;
    dcfFile* f = root->file;
    uint32_t E0 = 8 + treeSize(root) + (root->nextIfd ? treeSize(root->nextIfd) : 0);
    // The maker-note entry stops being a directory: recompute the sizes after it.
    uint32_t st = flattenMakerNotes(root, E0);
    uint32_t E = 8 + treeSize(root) + (root->nextIfd ? treeSize(root->nextIfd) : 0);
    // A root with 3 entries and 20 bytes of values gives E = 8 + 44 = 52 and D = 72 rounded up to
    // 80. The 6-byte Exif prefix lies before the TIFF header, so it counts in total but not in D.
    uint32_t D = (E + root->valueUse + 15) & ~15u;
    shiftImageOffsets(root, D);
    bool exifPrefix = f && f->format == DCF_FORMAT_EXIF_JPEG;
    uint64_t total = uint64_t(D) + (exifPrefix ? 6 : 0);
    auto* buf = static_cast<uint8_t*>(complibMemAlloc(total + 16));
    if (!buf || st) {
        complibMemFree(buf);
        f->ifds[0].rootIfd = nullptr;
        dcfReleaseTree(root);
        return st ? st : COMPLIB_E_NOMEMORY;
    }
    Out o{buf, 0, total + 16};
    if (exifPrefix)
        o.put("Exif\0\0", 6);
    uint16_t mark = f->headerMark ? f->headerMark : 0x4949;
    o.put(mark == 0x4949 ? "II" : "MM", 2);
    o.u16(42);
    o.u32(8);
    uint32_t nextPos = root->nextIfd ? 8 + treeSize(root) : 0;
    uint32_t at = writeIfd(o, root, 8, E, D, nextPos);
    if (root->nextIfd)
        at = writeIfd(o, root->nextIfd, at, E, D, 0);
    o.put(root->valueArea, root->valueUse);
    while (o.n < total)
        o.put(" ", 1);
    // Checks the computed layout against the bytes really produced; a mismatch would mean that
    // stored offsets point to the wrong places.
    bool complete = o.n == total && at == E;
    st = complete ? COMPLIB_OK : COMPLIB_E_WRITE;
    // For TIFF the block goes to the file and ends at D, so the pixel lines written next start
    // where the offsets point. Otherwise it is added to the 65536-byte tag block, and what does
    // not fit is cut off and reported.
    if (f->format == DCF_FORMAT_EXIF_TIFF) {
        if (complibWriteFile(f->fork, buf, int32_t(o.n)) != int32_t(o.n))
            st = COMPLIB_E_WRITE;
    } else if (f->tagBlock) {
        uint64_t room = 65536 - f->tagBlockLength;
        uint64_t k = o.n < room ? o.n : room;
        std::memcpy(f->tagBlock + f->tagBlockLength, buf, size_t(k));
        f->tagBlockLength += uint32_t(k);
        if (k < o.n)
            st = COMPLIB_E_WRITE;
    }
    complibMemFree(buf);
    f->ifds[0].rootIfd = nullptr;
    dcfReleaseTree(root);
    return st;
}

// ---- TIFF writer ----------------------------------------------------------------------------

uint32_t dcfTIFFWriteProlog(dcfFile* f)
{
    f->format = DCF_FORMAT_EXIF_TIFF;
    // A failed creation is only noted as -1; dcfTIFFWriteFile later refuses the main image with
    // COMPLIB_E_STATE.
    f->fork = complibCreateFile(&f->fileName);
    if (f->fork < 0)
        f->fork = -1;
    uint16_t probe = 1;
    f->headerMark = *reinterpret_cast<uint8_t*>(&probe) == 1 ? 0x4949 : 0x4D4D;
    // TIFF defaults for both images. Compression 1 means none, and dcfWriteFile takes the TIFF
    // path only with that value; photometric 2 is RGB.
    for (int i = 0; i < 2; ++i) {
        dcfIfdRecord& r = f->ifds[i];
        r.bitsPerSample = 1;
        r.compression = 1;
        r.orientation = 1;
        r.samplesPerPixel = 1;
        r.rowsPerStrip = -1;
        r.planar = 1;
        r.resolutionUnit = 2;
        r.ycbcrH = r.ycbcrV = 2;
        r.ycbcrPos = 1;
        r.photometric = 2;
        r.linesWritten = 0;
        r.lineConverter = 2;
    }
    return COMPLIB_OK;
}

uint32_t dcfTIFFSetColorSpace(dcfFile* f, int32_t code, int32_t n)
{
    if (code != 0 && code != 1 && code != 2 && code != 5)
        return COMPLIB_E_ARG;
    dcfIfdRecord& r = f->ifds[n];
    r.photometric = uint16_t(code);
    r.lineConverter = code == 2 ? 2 : 1;
    if (n != 0)
        return COMPLIB_E_FAIL;
    dcfIfd* root;
    if (uint32_t st = dcfTagCreateRootIFD(f, &root))
        return st;
    uint16_t v = uint16_t(code);
    r.tagSet262 = true;
    return dcfTagAddEntry(root, 262, 3, 1, &v);
}

// Line length without row padding. Below 8 bits per pixel it rounds up: 10 pixels of 1 bit take 2
// bytes.
static uint64_t packedLine(const complibRect* rect)
{
    return rect->bitsPerPixel >= 8 ? uint64_t(rect->width) * (rect->bitsPerPixel / 8)
                                   : (uint64_t(rect->bitsPerPixel) * rect->width + 7) / 8;
}

// One line in the file's order: R,G,B from the rect's B,G,R.
static void convertOut(const complibRect* rect, const uint8_t* src, uint8_t* dst, uint64_t n, bool rgb)
{
    std::memcpy(dst, src, size_t(n));
    if (!rgb || rect->channels < 3)
        return;
    // The first and third samples trade places. With 2-byte samples, bytes 0 and 1 swap with 4 and
    // 5; a fourth channel stays put.
    int bpc = rect->bitsPerChannel > 8 ? 2 : 1;
    int step = rect->channels * bpc;
    for (uint64_t p = 0; p + uint64_t(step) <= n; p += uint64_t(step))
        for (int k = 0; k < bpc; ++k) {
            uint8_t t = dst[p + k];
            dst[p + k] = dst[p + 2 * bpc + k];
            dst[p + 2 * bpc + k] = t;
        }
}

uint32_t dcfTIFFWriteFile(dcfFile* f, const complibRect* rect, int32_t lines, int32_t n)
{
    dcfIfdRecord& main = f->ifds[0];
    const uint32_t res[2] = {720000, 10000};
    if (n >= 1) {
        // The first main-image call writes all the directories, so a further image has to come
        // before it.
        if (main.linesWritten > 0)
            return COMPLIB_E_STATE;
        dcfIfd* root;
        if (uint32_t st = dcfTagCreateRootIFD(f, &root))
            return st;
        dcfIfd* d = root;
        for (int i = 0; i < n; ++i) {
            dcfIfd* next;
            uint32_t st = dcfTagCreateNextIFD(d, &next);
            if (st)
                return st;
            d = next;
        }
        uint64_t line = packedLine(rect);
        uint64_t size = line * uint64_t(rect->height);
        if (size > 0x7FFFFFFF)
            return COMPLIB_E_ARG;
        auto* copy = static_cast<uint8_t*>(complibMemAlloc(size + 4));
        if (!copy)
            return COMPLIB_E_NOMEMORY;
        for (int32_t y = 0; y < rect->height; ++y)
            convertOut(rect, rect->data + int64_t(y) * rect->rowBytes, copy + uint64_t(y) * line, line, true);
        uint32_t w = uint32_t(rect->width), h = uint32_t(rect->height), sz = uint32_t(size);
        uint16_t bits[4];
        for (int c = 0; c < rect->channels && c < 4; ++c)
            bits[c] = uint16_t(rect->bitsPerChannel);
        uint16_t one = 1, two = 2, spp = uint16_t(rect->channels);
        dcfTagAddEntry(d, 256, 4, 1, &w);
        dcfTagAddEntry(d, 257, 4, 1, &h);
        dcfTagAddEntry(d, 258, 3, uint32_t(rect->channels), bits);
        dcfTagAddEntry(d, 259, 3, 1, &one);
        dcfTagAddEntry(d, 277, 3, 1, &spp);
        dcfTagAddEntry(d, 278, 4, 1, &h);
        dcfTagAddEntry(d, 279, 4, 1, &sz);
        dcfTagAddEntry(d, 296, 3, 1, &two);
        dcfTagAddEntry(d, 284, 3, 1, &one);
        dcfTagAddEntry(d, 262, 3, 1, &two);
        dcfTagAddEntry(d, 282, 5, 1, res);
        dcfTagAddEntry(d, 283, 5, 1, res);
        // The pixels travel in the value area as one strip, hence the full height in 278 and the
        // whole size in 279. They are copied there, so the buffer can be freed.
        uint32_t st = dcfTagAddPtrEntry(d, 273, sz, copy);
        complibMemFree(copy);
        dcfTagCloseIFD(d);
        dcfTagCloseIFD(root);
        return st;
    }
    if (f->fork <= 0)
        return COMPLIB_E_STATE;
    // Done on the first call only. Its rect must have the height of the whole image, even if lines
    // is smaller, because the directory and the line length are fixed here.
    if (main.linesWritten == 0 && !main.writeBlock) {
        main.width = rect->width;
        main.height = rect->height;
        main.rowsPerStrip = rect->height;
        main.bitsPerSample = uint16_t(rect->bitsPerChannel);
        main.samplesPerPixel = uint16_t(rect->channels);
        // With one channel, 1-bit data is marked white-is-zero and deeper data black-is-zero. This
        // adds tag 262, so it must precede writing the root.
        if (rect->channels == 1)
            dcfTIFFSetColorSpace(f, rect->bitsPerChannel > 1 ? 1 : 0, 0);
        main.writeLineLength = int64_t((uint64_t(rect->channels) * rect->bitsPerChannel * rect->width + 7) / 8);
        // The limit below is 1 MiB short of 4 GiB, which leaves room for the directories before
        // the pixels.
        uint64_t totalBytes = uint64_t(main.writeLineLength) * uint64_t(rect->height);
        // Classic TIFF counts bytes and offsets in 32 bits.
        if (main.writeLineLength <= 0 || totalBytes > 0xFFF00000ull)
            return COMPLIB_E_ARG;
        int32_t strips = 1;
        if (rect->width > 16383 || rect->height > 16383) {
            uint64_t rps = 0xFFFFFFFFull / uint64_t(main.writeLineLength);
            if (rps < uint64_t(rect->height))
                main.rowsPerStrip = int32_t(rps);
            strips = int32_t((uint64_t(rect->height) + main.rowsPerStrip - 1) / main.rowsPerStrip);
        }
        // One block holds the line buffer and, aligned to 4, the strip counts and offsets. A
        // 301-byte line with 1 strip puts the count at 304 and the offset at 308, 312 bytes in
        // all.
        uint64_t lineBuf = (uint64_t(main.writeLineLength) + 3) & ~3ull;
        main.writeBlock = static_cast<uint8_t*>(complibMemAlloc(lineBuf + 8ull * strips));
        if (!main.writeBlock)
            return COMPLIB_E_NOMEMORY;
        auto* counts = reinterpret_cast<uint32_t*>(main.writeBlock + lineBuf);
        auto* offsets = counts + strips;
        uint64_t run = 0;
        for (int32_t s = 0; s < strips; ++s) {
            uint64_t rows = s + 1 < strips ? uint64_t(main.rowsPerStrip)
                                           : uint64_t(rect->height) - uint64_t(main.rowsPerStrip) * (strips - 1);
            counts[s] = uint32_t(rows * uint64_t(main.writeLineLength));
            offsets[s] = uint32_t(run);
            run += counts[s];
        }
        dcfIfd* root;
        if (uint32_t st = dcfTagCreateRootIFD(f, &root))
            return st;
        uint32_t w = uint32_t(rect->width), h = uint32_t(rect->height), rps = uint32_t(main.rowsPerStrip);
        uint16_t bits[4];
        for (int c = 0; c < rect->channels && c < 4; ++c)
            bits[c] = uint16_t(rect->bitsPerChannel);
        uint16_t comp = main.compression, spp = uint16_t(rect->channels), ru = main.resolutionUnit, pc = main.planar;
        dcfTagAddEntry(root, 256, 4, 1, &w);
        dcfTagAddEntry(root, 257, 4, 1, &h);
        dcfTagAddEntry(root, 258, 3, uint32_t(rect->channels), bits);
        dcfTagAddEntry(root, 259, 3, 1, &comp);
        dcfTagAddImgEntry(root, 273, 4, uint32_t(strips), offsets, 0x002);
        dcfTagAddEntry(root, 277, 3, 1, &spp);
        dcfTagAddEntry(root, 278, 4, 1, &rps);
        dcfTagAddEntry(root, 279, 4, uint32_t(strips), counts);
        dcfTagAddEntry(root, 296, 3, 1, &ru);
        dcfTagAddEntry(root, 284, 3, 1, &pc);
        dcfTagCloseIFD(root);
        // The directories go out ahead of the first pixel and the tree is released; tags added
        // later no longer reach them.
        if (uint32_t st = dcfTTAGWriteRootIFD(root))
            return st;
    }
    // Row 0 of each rect continues where the last call stopped. Lines beyond the height fixed at
    // set-up are refused.
    for (int32_t i = 0; i < lines && i < rect->height; ++i) {
        if (main.linesWritten >= main.height)
            return COMPLIB_E_ARG;
        convertOut(rect, rect->data + int64_t(i) * rect->rowBytes, main.writeBlock, uint64_t(main.writeLineLength),
                   main.photometric == 2);
        if (complibWriteFile(f->fork, main.writeBlock, int32_t(main.writeLineLength)) != int32_t(main.writeLineLength))
            return COMPLIB_E_WRITE;
        ++main.linesWritten;
    }
    return COMPLIB_OK;
}

uint32_t dcfTIFFWriteEpilog(dcfFile* f)
{
    for (int i = 0; i < 2; ++i) {
        // Cleared because dcfCloseWriteHandle frees the same pointers afterwards.
        complibMemFree(f->ifds[i].writeBlock);
        f->ifds[i].writeBlock = nullptr;
    }
    uint32_t st = COMPLIB_OK;
    if (f->fork > 0)
        st = complibCloseFile(f->fork);
    f->fork = 0;
    return st;
}
