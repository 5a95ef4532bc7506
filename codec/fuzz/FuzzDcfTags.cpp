// Fuzz entry for the tag-directory reader: every IFD and sub-IFD, every entry, every
// value, on data opened as a file image and as bare tag data.
#include "codec/dcf/dcf.h"

#include <cstdlib>
#include <vector>

// Opens the input twice, as a file image and as bare tag data, and sends each handle that opens
// through the same queries and directory walk. The walk reads entries in sequence, then by tag,
// and recurses into sub-directories; each directory it opens is closed before its parent.
static void walk(dcfIfd* ifd, int depth)
{
    uint32_t n = 0;
    dcfTagGetIFDEntryCount(ifd, &n);
    dcfTagEntry e;
    std::vector<uint8_t> value;
    // One call more than the count reports, so the read past the last entry is exercised too; 512
    // caps the work.
    for (uint32_t i = 0; i < n + 1 && i < 512; ++i) {
        if (dcfTagFindNextEntry(ifd, &e) != COMPLIB_OK)
            continue;
        uint64_t size = 0;
        if (dcfTagGetValueSize(ifd, &e, &size) == COMPLIB_OK) {
            value.assign(size_t(size) + 8, 0);
            dcfTagGetValue(ifd, &e, value.data());
        }
        // The depth limit ends the recursion even when sub-directory pointers form a loop.
        if (depth < 3 && (e.tag == 34665 || e.tag == 34853 || e.tag == 40965)) {
            dcfIfd* sub = nullptr;
            if (dcfTagOpenSubIFDbyDirEntry(ifd, &e, &sub) == COMPLIB_OK) {
                walk(sub, depth + 1);
                dcfTagCloseIFD(sub);
            }
        }
    }
    for (uint16_t tag : {274, 306, 36864, 40961, 513, 514, 2}) {
        if (dcfTagFindEntry(ifd, tag, &e) == COMPLIB_OK) {
            uint64_t size = 0;
            if (dcfTagGetValueSize(ifd, &e, &size) == COMPLIB_OK) {
                value.assign(size_t(size) + 8, 0);
                dcfTagGetValue(ifd, &e, value.data());
            }
        }
    }
    dcfIfd* next = nullptr;
    if (depth == 0 && dcfTagOpenNextIFD(ifd, &next) == COMPLIB_OK)
        dcfTagCloseIFD(next);
}

static void exercise(dcfFile* f)
{
    int32_t count = 0;
    uint32_t format = 0;
    uint16_t mark;
    dcfGetNumberOfIFDs(f, &count);
    dcfGetFileFormat(f, &format);
    dcfGetByteOrder(f, &mark);
    dcfIsSameByteOrder(f);
    // Negative indexes are tried as well as those the file reports.
    for (int32_t n = -4; n < count && n < 8; ++n) {
        dcfIfd* ifd = nullptr;
        if (dcfTagOpenIFD(f, n, &ifd) == COMPLIB_OK) {
            walk(ifd, 0);
            dcfTagCloseIFD(ifd);
        }
    }
    int32_t cs;
    dcfGetColorSpace(f, &cs, 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte also stays part of the data: 0x49 gives 1 (lenient), 0x4D gives 5 (lenient
    // and unsorted).
    uint32_t flags = size ? (data[0] & 5) : 0;
    dcfFile* f = nullptr;
    if (dcfOpenFileOnMemory(data, size, flags, &f) == COMPLIB_OK) {
        exercise(f);
        dcfCloseFile(f);
    }
    if (dcfOpenTagData(data, size, flags & 1, &f) == COMPLIB_OK) {
        exercise(f);
        dcfCloseFile(f);
    }
    return 0;
}
