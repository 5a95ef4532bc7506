// The writing side of the container layer: creating a file or a block of tag data,
// choosing EXIF JPEG or TIFF, per-IFD JPEG options, the APP1 tag block with an IFD1
// thumbnail, extra marker segments, and closing.
#include "codec/dcf/DcfInternal.h"

#include <cstring>

namespace {

// Such a handle only builds tag data and has neither an output file nor an encoder.
bool tagsOnly(const dcfFile* f) { return f->flags & DCF_FLAG_TAGS_ONLY; }

// The TIFF byte-order mark of this machine, "II" or "MM". It has to be the host's own, because
// dcfTTAGWriteRootIFD writes its numbers in host order.
uint16_t hostMark()
{
    const uint16_t probe = 1;
    return *reinterpret_cast<const uint8_t*>(&probe) == 1 ? 0x4949 : 0x4D4D;
}

uint32_t jpegWriteProlog(dcfFile* f)
{
    f->format = DCF_FORMAT_EXIF_JPEG;
    f->headerMark = hostMark();
    f->byteOrderFlag = 1;
    // A repeated call keeps the buffer. dcfTTAGWriteRootIFD relies on its size of 65536 when it
    // works out the room left.
    if (!f->tagBlock) {
        f->tagBlock = static_cast<uint8_t*>(complibMemAlloc(65536));
        if (!f->tagBlock)
            return COMPLIB_E_NOMEMORY;
    }
    f->tagBlockLength = 0;
    uint32_t st = COMPLIB_OK;
    if (!tagsOnly(f)) {
        complibFileRef folder;
        char* leaf = complibMacCopyLastPath(&folder, &f->fileName);
        if (!leaf)
            return COMPLIB_E_NOMEMORY;
        // finderInfo holds the type in its first 4 bytes and the creator in the next 4; the
        // encoder call takes the creator first.
        uint32_t type = complibMemToVal(f->fileName.finderInfo, 4);
        uint32_t creator = complibMemToVal(f->fileName.finderInfo + 4, 4);
        st = jpgWritePrologToMacOSFile(&folder, leaf, creator, type, 0, &f->ifds[0].decoder);
        complibMemFree(leaf);
    }
    f->ifds[0].compression = 6;
    // The main image is always set to JPEG here, while a choice made earlier for the thumbnail is
    // kept.
    if (f->ifds[1].compression == 0)
        f->ifds[1].compression = 6;
    return st;
}

// Applies an IFD's sampling word and quality to an encoder. The quality is passed for
// every sampling (the default 4:2:0 word included), so the caller's choice always counts.
uint32_t setEncodeOptions(jpgHandle* h, const dcfIfdRecord& r)
{
    // The encoder is told only what differs from 0x221111 and 90; otherwise it keeps the settings
    // it started with.
    if (r.subsampling != 0x221111)
        if (uint32_t st = jpgWriteSetSubsamplingFactor(h, r.subsampling))
            return st;
    if (r.quality != 90)
        return jpgWriteSetQuantizationFactor(h, r.quality);
    return COMPLIB_OK;
}

// 8-bit input as given; 9 to 16-bit input reduced to 8 bits first.
uint32_t eightBit(const complibRect* rect, complibRect* tmp, const complibRect** use)
{
    *use = rect;
    // On success, use points at rect itself or at tmp. tmp->data is set only in the second case,
    // and dcfWriteFile then frees it.
    if (rect->bitsPerChannel == 8)
        return COMPLIB_OK;
    if (rect->bitsPerChannel < 9 || rect->bitsPerChannel > 16)
        return COMPLIB_E_UNSUPPORTED;
    *tmp = complibRect{};
    tmp->width = rect->width;
    tmp->height = rect->height;
    tmp->channels = rect->channels;
    tmp->bitsPerChannel = 8;
    tmp->bitsPerPixel = 8 * rect->channels;
    if (!complibRectAlloc(tmp))
        return COMPLIB_E_NOMEMORY;
    uint32_t st = complibRectLevelShift(tmp, rect, 0, 0, 0, 0, rect->width, rect->height);
    if (st) {
        complibRectFree(tmp);
        tmp->data = nullptr;
        return st;
    }
    *use = tmp;
    return COMPLIB_OK;
}

uint32_t writeThumbnail(dcfFile* f, const complibRect* rect)
{
    // The first main-image call sends out the tag block with the thumbnail in it, so a thumbnail
    // cannot follow.
    if (f->ifds[0].linesWritten > 0)
        return COMPLIB_E_STATE;
    jpgHandle* enc = nullptr;
    uint8_t* bytes = nullptr;
    uint64_t count = 0;
    if (jpgWritePrologToMemory(0, &enc))
        return COMPLIB_E_WRITE;
    uint32_t st = setEncodeOptions(enc, f->ifds[1]);
    if (!st)
        st = jpgWriteFromRect(enc, rect, rect->height);
    // Called after a failed step as well, since it ends the encoder and may hand over a stream
    // that must be freed.
    uint32_t end = jpgWriteEpilogToMemory(enc, &bytes, &count);
    if (st || end || !bytes || count > 0xFFFF0000ull) {
        if (bytes)
            jpgWriteFreeBitstream(bytes);
        return COMPLIB_E_WRITE;
    }
    dcfIfd* root;
    dcfIfd* ifd1;
    st = dcfTagCreateRootIFD(f, &root);
    if (!st)
        st = dcfTagCreateNextIFD(root, &ifd1);
    if (!st) {
        const uint16_t six = 6, two = 2;
        const uint32_t res[2] = {720000, 10000};
        const uint32_t len = uint32_t(count);
        dcfTagAddEntry(ifd1, 259, 3, 1, &six);
        dcfTagAddEntry(ifd1, 282, 5, 1, res);
        dcfTagAddEntry(ifd1, 283, 5, 1, res);
        dcfTagAddEntry(ifd1, 296, 3, 1, &two);
        // Tag 513 receives the stream's position and 514 its length. The bytes are copied into the
        // root's value area, so the stream itself can be freed below whatever the result.
        st = dcfTagAddPtrEntry(ifd1, 513, len, bytes);
        dcfTagAddEntry(ifd1, 514, 4, 1, &len);
        dcfTagCloseIFD(ifd1);
        dcfTagCloseIFD(root);
    }
    jpgWriteFreeBitstream(bytes);
    return st;
}

// Writes the tree gathered so far, or an empty root, from the start of the tag block. For EXIF
// JPEG the size is a multiple of 16 plus the 6-byte prefix: 65526 fits, while the next size,
// 65542, overruns the buffer and gives COMPLIB_E_WRITE.
uint32_t writeTagBlock(dcfFile* f)
{
    dcfIfd* root;
    if (uint32_t st = dcfTagCreateRootIFD(f, &root))
        return st;
    dcfTagCloseIFD(root);
    f->tagBlockLength = 0;
    uint32_t st = dcfTTAGWriteRootIFD(root);
    if (st == COMPLIB_OK && f->tagBlockLength > 65533)
        st = COMPLIB_E_MALFORMED; // more than an APP1 segment holds
    return st;
}

uint32_t writeMain(dcfFile* f, const complibRect* rect)
{
    dcfIfdRecord& r0 = f->ifds[0];
    jpgHandle* enc = r0.decoder;
    if (!enc)
        return COMPLIB_E_STATE;
    // Done once, before any image data, because APP1 and the other segments must come first in the
    // stream. tagSet262 serves here as the mark that it has been done.
    if (r0.linesWritten == 0 && !r0.tagSet262) {
        dcfIfd* root;
        dcfIfd* exif;
        if (uint32_t st = dcfTagCreateRootIFD(f, &root))
            return st;
        const uint16_t one = 1, two = 2;
        const uint8_t components[4] = {1, 2, 3, 0};
        // insertEntry replaces equal tags, so these values win over any the caller added before.
        dcfTagAddEntry(root, 531, 3, 1, &one);
        dcfTagAddEntry(root, 296, 3, 1, &two);
        if (uint32_t st = dcfTagCreateSubIFD(root, 34665, &exif))
            return st;
        dcfTagAddEntry(exif, 37121, 7, 4, components);
        dcfTagCloseIFD(exif);
        if (uint32_t st = writeTagBlock(f))
            return st;
        if (uint32_t st = jpgWriteWriteMarkerSegment(enc, 0xFFE1, f->tagBlock, f->tagBlockLength))
            return st;
        // Segments go out in the order they were added; one added after this point is not written.
        for (dcfMarkerNode* m = f->markers; m; m = m->next)
            if (uint32_t st = jpgWriteWriteMarkerSegment(enc, m->marker, m->payload, m->length))
                return st;
        if (uint32_t st = setEncodeOptions(enc, r0))
            return st;
        r0.tagSet262 = true; // the tag block is written
    }
    // The whole rect is encoded, whatever line count dcfWriteFile was given.
    uint32_t st = jpgWriteFromRect(enc, rect, rect->height);
    if (st == COMPLIB_OK)
        r0.linesWritten += rect->height;
    return st;
}

} // namespace

uint32_t dcfCreateFile(const complibFileRef* folder, const char* leaf, uint32_t creator, uint32_t type,
                       uint32_t createFlags, dcfFile** out)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    bool tags = createFlags & DCF_FLAG_TAGS_ONLY;
    if (!folder && !tags)
        return COMPLIB_E_NULL;
    dcfFile* f = dcfCreateParam(nullptr);
    if (!f)
        return COMPLIB_E_NOMEMORY;
    if (!tags) {
        if (uint32_t st = complibMacCreateFileNameFromFsRef(&f->fileName, folder, leaf, creator, type)) {
            complibMemFree(f);
            return st;
        }
    }
    f->flags = DCF_FLAG_WRITE | (createFlags & DCF_FLAG_TAGS_ONLY);
    // Matches no known format, so dcfWriteFile refuses images until dcfSetFileFormat has been
    // called.
    f->format = 0xFFFFFFFFu;
    f->ifds = static_cast<dcfIfdRecord*>(complibMemAlloc(2 * sizeof(dcfIfdRecord)));
    if (!f->ifds) {
        complibMacReleaseFileName(&f->fileName);
        complibMemFree(f);
        return COMPLIB_E_NOMEMORY;
    }
    dcfInitIfdRecord(&f->ifds[0]);
    dcfInitIfdRecord(&f->ifds[1]);
    f->ifdCount = 0;
    *out = f;
    // out is already set, so if this fails the caller still holds a handle to close.
    if (tags)
        return dcfSetFileFormat(f, DCF_FORMAT_EXIF_JPEG);
    return COMPLIB_OK;
}

uint32_t dcfSetFileFormat(dcfFile* f, uint32_t format)
{
    if (!dcfCheckParam(f) || !(f->flags & DCF_FLAG_WRITE))
        return COMPLIB_E_NULL;
    // TIFF needs a real file, which a tags-only handle lacks. JFIF is merely recorded;
    // dcfWriteFile takes no image in that format.
    switch (format) {
    case DCF_FORMAT_EXIF_TIFF: return tagsOnly(f) ? COMPLIB_E_STATE : dcfTIFFWriteProlog(f);
    case DCF_FORMAT_EXIF_JPEG: return jpegWriteProlog(f);
    case DCF_FORMAT_JFIF: f->format = format; return COMPLIB_OK;
    default: return COMPLIB_E_ARG;
    }
}

uint32_t dcfSetCompression(dcfFile* f, uint16_t compression, int32_t n)
{
    if (!dcfCheckParam(f) || !(f->flags & DCF_FLAG_WRITE))
        return COMPLIB_E_NULL;
    if (n < 0 || n > 1)
        return COMPLIB_E_ARG;
    dcfIfdRecord& r = f->ifds[n];
    // Once the JPEG set-up has put 6 here, another value is refused for the main image. Under TIFF
    // it can change, but dcfWriteFile then writes only with 1.
    if (n == 0 && r.compression != 0 && r.compression != compression && f->format != DCF_FORMAT_EXIF_TIFF)
        return COMPLIB_E_ARG;
    r.compression = compression;
    return COMPLIB_OK;
}

uint32_t dcfSetJPEGSubsamplingFactor(dcfFile* f, uint32_t code, int32_t n)
{
    if (!dcfCheckParam(f) || !(f->flags & DCF_FLAG_WRITE))
        return COMPLIB_E_NULL;
    if (n < 0 || n > 1)
        return COMPLIB_E_ARG;
    // Only stored. setEncodeOptions reads it when a thumbnail is encoded or the first main rect is
    // written, so a later change does not affect the main image.
    f->ifds[n].subsampling = code;
    return COMPLIB_OK;
}

uint32_t dcfSetJPEGQuantizationFactor(dcfFile* f, int32_t quality, int32_t n)
{
    if (!dcfCheckParam(f) || !(f->flags & DCF_FLAG_WRITE))
        return COMPLIB_E_NULL;
    if (n < 0 || n > 1)
        return COMPLIB_E_ARG;
    f->ifds[n].quality = quality;
    return COMPLIB_OK;
}

uint32_t dcfWriteJPEGMarkerSegment(dcfFile* f, uint16_t marker, const uint8_t* payload, uint32_t length)
{
    if (!dcfCheckParam(f) || !(f->flags & DCF_FLAG_WRITE) || !payload)
        return COMPLIB_E_NULL;
    // The segment's 16-bit length field counts itself: at most 65533 payload bytes.
    if (length > 65533 || length == 0)
        return COMPLIB_E_ARG;
    if (f->ifds[0].compression == 1 || f->format == DCF_FORMAT_EXIF_TIFF)
        return COMPLIB_E_NOJPEG;
    // The payload is copied in behind the node, so the caller's buffer need not outlive the call.
    auto* node = static_cast<dcfMarkerNode*>(complibMemAlloc(sizeof(dcfMarkerNode) + length));
    if (!node)
        return COMPLIB_E_NOMEMORY;
    node->next = nullptr;
    node->marker = marker;
    node->length = uint16_t(length);
    std::memcpy(node->payload, payload, length);
    dcfMarkerNode** p = &f->markers;
    while (*p)
        p = &(*p)->next;
    *p = node;
    return COMPLIB_OK;
}

uint32_t dcfWriteFile(dcfFile* f, const complibRect* rect, int32_t lines, int32_t n)
{
    if (!dcfCheckParam(f) || !(f->flags & DCF_FLAG_WRITE) || !rect || !rect->data)
        return COMPLIB_E_NULL;
    if (n < 0 || n > 1)
        return COMPLIB_E_ARG;
    // A tags-only handle still accepts a thumbnail (n = 1), which becomes part of the tag data.
    if (n == 0 && tagsOnly(f))
        return COMPLIB_E_STATE;
    uint16_t comp = f->ifds[n].compression;
    if (comp == 0)
        return COMPLIB_E_STATE;
    if (comp == 1 && f->format == DCF_FORMAT_EXIF_TIFF)
        return dcfTIFFWriteFile(f, rect, lines, n);
    if (comp != 6 || f->format != DCF_FORMAT_EXIF_JPEG)
        return comp == 6 ? COMPLIB_E_STATE : COMPLIB_E_UNSUPPORTED;
    complibRect tmp{};
    const complibRect* use;
    if (uint32_t st = eightBit(rect, &tmp, &use))
        return st;
    uint32_t st = n == 1 ? writeThumbnail(f, use) : writeMain(f, use);
    if (tmp.data)
        complibRectFree(&tmp);
    return st;
}

// data points into the handle's own buffer: the caller must not free it, and it lasts until the
// next call here or the close. The tree is used up, so a second call returns a block without the
// earlier tags.
uint32_t dcfCreateTagData(dcfFile* f, const uint8_t** data, uint32_t* length)
{
    if (!dcfCheckParam(f) || !data || !length)
        return COMPLIB_E_NULL;
    if (!tagsOnly(f))
        return COMPLIB_E_STATE;
    if (uint32_t st = writeTagBlock(f))
        return st;
    *data = f->tagBlock;
    *length = f->tagBlockLength;
    return COMPLIB_OK;
}

// Everything is released even if ending the file fails; that error is returned, and f is gone
// either way.
uint32_t dcfCloseWriteHandle(dcfFile* f)
{
    f->signature = 0;
    f->sizeWord = 0;
    uint32_t st = COMPLIB_OK;
    if (f->format == DCF_FORMAT_EXIF_TIFF) {
        st = dcfTIFFWriteEpilog(f);
    } else if (f->ifds && f->ifds[0].decoder) {
        st = jpgWriteEpilogToFile(f->ifds[0].decoder);
        f->ifds[0].decoder = nullptr;
    }
    if (f->ifds && f->ifds[0].rootIfd)
        dcfReleaseTree(f->ifds[0].rootIfd); // tags that were never written
    complibMemFree(f->tagBlock);
    for (dcfMarkerNode* m = f->markers; m;) {
        dcfMarkerNode* next = m->next;
        complibMemFree(m);
        m = next;
    }
    if (f->ifds) {
        // For TIFF, dcfTIFFWriteEpilog has already freed and cleared these pointers.
        for (int i = 0; i < 2; ++i)
            complibMemFree(f->ifds[i].writeBlock);
        complibMemFree(f->ifds);
    }
    complibMacReleaseFileName(&f->fileName);
    complibMemFree(f);
    return st;
}
