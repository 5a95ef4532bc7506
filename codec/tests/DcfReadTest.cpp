// The container reader: format detection, IFD indices, entry search and value reading
// on small hand-built tag blocks in both byte orders, malformed structures, and the
// files made by exiftool and libtiff.
#include "codec/dcf/dcf.h"
#include "codec/tests/CodecTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace codectest;

namespace {

// Builds TIFF tag data: one IFD per list, chained, with values placed after them.
struct Entry {
    // The type is a TIFF type code: 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 7 UNDEFINED, 11 FLOAT.
    uint16_t tag, type;
    // Counted in units of the type, not in bytes: one RATIONAL has count 1 and 8 value bytes. The
    // builder writes it as given and does not compare it with the value's length.
    uint32_t count;
    std::vector<uint8_t> value; // the value's bytes in the data's order
};

// The byte order in `big` has to be set before shorts, longs or build is called, because entry
// values are encoded when they are made and not when the file is put together.
struct TiffBuilder {
    bool big = false;
    std::vector<uint8_t> out;
    void u16(std::vector<uint8_t>& b, uint16_t v) const
    {
        if (big) { b.push_back(uint8_t(v >> 8)); b.push_back(uint8_t(v)); }
        else { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
    }
    // Two halves in the order of the data: 0x12345678 becomes 12 34 56 78 when big and 78 56 34 12
    // when little.
    void u32(std::vector<uint8_t>& b, uint32_t v) const
    {
        if (big) { u16(b, uint16_t(v >> 16)); u16(b, uint16_t(v)); }
        else { u16(b, uint16_t(v)); u16(b, uint16_t(v >> 16)); }
    }
    std::vector<uint8_t> shorts(std::initializer_list<uint16_t> v) const { std::vector<uint8_t> b; for (auto x : v) u16(b, x); return b; }
    std::vector<uint8_t> longs(std::initializer_list<uint32_t> v) const { std::vector<uint8_t> b; for (auto x : v) u32(b, x); return b; }
    // ifds: entries per IFD; nextOverride: replace the last IFD's next pointer
    std::vector<uint8_t> build(const std::vector<std::vector<Entry>>& ifds, uint32_t nextOverride = 0)
    {
        std::vector<uint8_t> b;
        b.push_back(big ? 'M' : 'I');
        b.push_back(big ? 'M' : 'I');
        u16(b, 42);
        u32(b, 8);
        // The directories follow the 8 byte header without gaps, so their positions can be worked
        // out before anything is written. Each takes 2 bytes for its count, 12 per entry and 4 for
        // the next pointer: two directories of one entry start at 8 and 26, and values begin at
        // 44.
        uint32_t pos = 8;
        std::vector<uint32_t> starts;
        for (auto& ifd : ifds) {
            starts.push_back(pos);
            pos += 2 + 12 * uint32_t(ifd.size()) + 4;
        }
        uint32_t valuePos = pos;
        std::vector<uint8_t> values;
        for (size_t i = 0; i < ifds.size(); ++i) {
            u16(b, uint16_t(ifds[i].size()));
            for (auto& e : ifds[i]) {
                u16(b, e.tag);
                u16(b, e.type);
                u32(b, e.count);
                // A value of up to 4 bytes sits in the entry itself, packed to the front and
                // padded with zeros: a big-endian SHORT of 6 is 00 06 00 00. A longer value is
                // replaced by its offset from the start of the data.
                if (e.value.size() <= 4) {
                    auto v = e.value;
                    v.resize(4, 0);
                    b.insert(b.end(), v.begin(), v.end());
                } else {
                    u32(b, valuePos + uint32_t(values.size()));
                    values.insert(values.end(), e.value.begin(), e.value.end());
                }
            }
            // Inner directories point to their successor. The last one gets nextOverride, where 0
            // ends the chain and an earlier start makes a loop.
            uint32_t next = i + 1 < ifds.size() ? starts[i + 1] : nextOverride;
            u32(b, next);
        }
        b.insert(b.end(), values.begin(), values.end());
        return b;
    }
};

// Closes the reader's handle at the end of the scope, also when an ASSERT leaves the test early.
// It holds no copy of the bytes, so the vector passed in should live as long as the File does.
struct File {
    dcfFile* f = nullptr;
    uint32_t status;
    File(const std::vector<uint8_t>& b, uint32_t flags, bool tags = false)
    {
        status = tags ? dcfOpenTagData(b.data(), b.size(), flags, &f) : dcfOpenFileOnMemory(b.data(), b.size(), flags, &f);
    }
    // After a failed open f is still null and there is nothing to close.
    ~File() { if (f) dcfCloseFile(f); }
};

TEST(DcfOpen, TagDataSizesAndStrictness)
{
    // Five bytes are too few to be accepted as an argument at all. Six pass that check, but the 4
    // byte directory offset starting at byte 4 is cut short, so reading fails instead.
    uint8_t five[5] = {'I', 'I', 42, 0, 8};
    dcfFile* f = nullptr;
    EXPECT_EQ(dcfOpenTagData(five, 5, 0, &f), COMPLIB_E_ARG);
    uint8_t six[6] = {'I', 'I', 42, 0, 8, 0};
    EXPECT_EQ(dcfOpenTagData(six, 6, 0, &f), COMPLIB_E_READ);
    EXPECT_EQ(f, nullptr);

    TiffBuilder t;
    // A directory with an orientation entry but no EXIF pointer (34665). With flags 0 that is an
    // error; with flag 1 the same bytes open.
    auto noExif = t.build({{{274, 3, 1, t.shorts({6})}}});
    EXPECT_EQ(File(noExif, 0, true).status, COMPLIB_E_NOTFOUND);
    File lenient(noExif, 1, true);
    ASSERT_EQ(lenient.status, 0u);
    uint32_t format = 0;
    dcfGetFileFormat(lenient.f, &format);
    EXPECT_EQ(format, 12u);
}

TEST(DcfOpen, IfdChainsThatLoopAreRefused)
{
    TiffBuilder t;
    auto loop = t.build({{{256, 4, 1, t.longs({1})}}, {{256, 4, 1, t.longs({1})}}}, 8); // IFD1 points back at IFD0
    EXPECT_EQ(File(loop, 1).status, COMPLIB_E_MALFORMED);
    // The shortest loop: IFD0 starts at 8 and names 8 as its successor.
    auto self = t.build({{{256, 4, 1, t.longs({1})}}}, 8);
    EXPECT_EQ(File(self, 1).status, COMPLIB_E_MALFORMED);
    // An offset beyond the data is a read failure, told apart from a chain that is malformed.
    auto past = t.build({{{256, 4, 1, t.longs({1})}}}, 100000);
    EXPECT_EQ(File(past, 1).status, COMPLIB_E_READ);
}

// IFD0 points to an EXIF directory that starts a chain of its own: EXIF -> B -> C, where C's
// next pointer is `lastNext`. Walking that chain with dcfTagOpenNextIFD must end.
std::vector<uint8_t> exifChain(uint32_t lastNext)
{
    TiffBuilder t;
    std::vector<uint8_t> b = {'I', 'I'};
    t.u16(b, 42);
    t.u32(b, 8);
    // Writes a directory of one LONG entry: 2 + 12 + 4 = 18 bytes. This fixed size puts the four
    // directories at 8, 26, 44 and 62, the numbers used as pointers below and in the cases of the
    // test. Changing the entry count would move them all.
    auto ifd = [&](uint16_t tag, uint32_t value, uint32_t next) {
        t.u16(b, 1);
        t.u16(b, tag);
        t.u16(b, 4);
        t.u32(b, 1);
        t.u32(b, value);
        t.u32(b, next);
    };
    // The next pointer is 0, so the main chain ends here and the rest can be reached only through
    // the EXIF pointer.
    ifd(34665, 26, 0); // IFD0 at 8
    ifd(36864, 1, 44); // the EXIF directory at 26
    ifd(256, 2, 62);   // B at 44
    ifd(257, 3, lastNext); // C at 62
    return b;
}

TEST(DcfOpen, ChainsOfSubDirectoriesThatComeBackAreRefused)
{
    struct Case {
        const char* what;
        uint32_t lastNext;
        int reachable;    // directories after the EXIF one that open
        uint32_t stopped; // the code of the step after them
    } cases[] = {{"ends", 0, 2, COMPLIB_E_NOTFOUND},
                 {"back to the first", 26, 2, COMPLIB_E_MALFORMED},
                 {"back to the middle", 44, 2, COMPLIB_E_MALFORMED},
                 {"to itself", 62, 2, COMPLIB_E_MALFORMED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = exifChain(c.lastNext);
        File file(bytes, 1);
        ASSERT_EQ(file.status, 0u);
        dcfIfd* ifd = nullptr;
        // Index -1 opens the EXIF directory.
        ASSERT_EQ(dcfTagOpenIFD(file.f, -1, &ifd), 0u);
        int opened = 0;
        uint32_t st = 0;
        // The bound makes the test fail instead of hang if the reader follows a loop for ever.
        while (opened < 100) {
            dcfIfd* next = nullptr;
            // The next directory is opened while the current one is still open, and only then is
            // the current one closed. In each case the walk opens B and C, and the step from C
            // gives the expected code: not found for pointer 0, malformed for an offset already
            // visited.
            st = dcfTagOpenNextIFD(ifd, &next);
            dcfTagCloseIFD(ifd);
            ifd = next;
            if (st != 0)
                break;
            ++opened;
        }
        // After a failed step ifd is null unless the call set it. A directory is still open here
        // if the loop ran into its bound.
        if (ifd)
            dcfTagCloseIFD(ifd);
        EXPECT_EQ(opened, c.reachable);
        EXPECT_EQ(st, c.stopped);
    }
}

TEST(DcfOpen, JpegFormatsAndMarkerWalk)
{
    // Expected format code and directory count for each fixture. The first row counts one
    // directory although, as checked below, opening index 0 of that file finds none; the two calls
    // answer differently for JFIF.
    struct Row {
        const char* file;
        uint32_t format;
        int32_t ifds;
    } rows[] = {{"q90_420.jpg", 3, 1}, {"exif_full.jpg", 5, 2}, {"exif_uncalibrated.jpg", 5, 2}, {"rgb.jpg", 1, 2},
                {"rgb_ii.tif", 0, 1}, {"exif.tif", 4, 1}};
    for (const Row& r : rows) {
        auto b = readBytes(dataPath(r.file));
        File f(b, 1);
        ASSERT_EQ(f.status, 0u) << r.file;
        uint32_t format;
        int32_t n;
        dcfGetFileFormat(f.f, &format);
        dcfGetNumberOfIFDs(f.f, &n);
        EXPECT_EQ(format, r.format) << r.file;
        EXPECT_EQ(n, r.ifds) << r.file;
    }
    {
        auto b = readBytes(dataPath("q90_420.jpg"));
        File f(b, 1);
        dcfIfd* ifd = nullptr;
        EXPECT_EQ(dcfTagOpenIFD(f.f, 0, &ifd), COMPLIB_E_NOTFOUND); // JFIF has no IFDs
    }
    {
        auto b = readBytes(dataPath("exif_uncalibrated.jpg"));
        File f(b, 1);
        dcfIfd* ifd = nullptr;
        EXPECT_EQ(dcfTagOpenIFD(f.f, 1, &ifd), COMPLIB_E_NOTFOUND); // no thumbnail IFD
        EXPECT_EQ(dcfTagOpenIFD(f.f, -3, &ifd), COMPLIB_E_NOTFOUND); // no interoperability IFD
        int32_t cs = 0;
        EXPECT_EQ(dcfGetColorSpace(f.f, &cs, 0), 0u);
        // The file states no usable colour space; the call still succeeds and reports -1.
        EXPECT_EQ(cs, -1);
    }
    // The scan header comes straight after the start of the image, with no frame header before it.
    // Its length of 8 includes the 2 length bytes, so 6 bytes follow.
    std::vector<uint8_t> sosFirst = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 1, 2, 3, 4, 5, 6, 0xFF, 0xD9};
    EXPECT_EQ(File(sosFirst, 1).status, COMPLIB_E_NOTFOUND);
    // An APP1 segment of length 4, of which 2 are payload, then the bytes FF FF 12 and the end of
    // the data. The walk has to stop there without having found a frame.
    std::vector<uint8_t> fill = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x04, 0, 0, 0xFF, 0xFF, 0x12};
    EXPECT_EQ(File(fill, 1).status, COMPLIB_E_NOTFOUND);
    EXPECT_EQ(File(readBytes(dataPath("not_a_jpeg.png")), 1).status, COMPLIB_E_MALFORMED);
}

TEST(DcfOpen, ScaleLevelsFromTheFrameHeader)
{
    for (auto [w, h, levels] : {std::tuple{640, 480, 4}, {5120, 3840, 5}, {100, 75, 4}}) {
        // A frame header with no image data behind it, as the level depends on the size alone.
        // Length 0x0B covers 2 length bytes, the precision, height, width, component count and 3
        // bytes for one component. Height comes before width: 480 x 640 is 01 E0 02 80.
        std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x0B, 8, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8),
                                  uint8_t(w), 1, 1, 0x11, 0, 0xFF, 0xD9};
        File f(b, 1);
        ASSERT_EQ(f.status, 0u);
        int32_t n = 0;
        EXPECT_EQ(dcfGetScaleOutputLevel(f.f, &n, 0), 0u);
        EXPECT_EQ(n, levels) << w << "x" << h;
    }
}

// The parameter is the byte order: true for big-endian.
class DcfValues : public ::testing::TestWithParam<bool> {};

TEST_P(DcfValues, InlineValuesSearchAndCursor)
{
    TiffBuilder t;
    t.big = GetParam();
    // Seven entries make the directory end at 98. Two values don't fit in their entries: the
    // RATIONAL goes to 98 and the 20 bytes of tag 300 to 106, so the data is 126 bytes long before
    // the sub-directory is added.
    auto data = t.build({{{256, 4, 1, t.longs({640})},
                          {258, 3, 2, t.shorts({8, 16})},
                          {270, 2, 3, {'A', 'B', 0}},
                          {282, 5, 1, t.longs({72, 1})},
                          {290, 11, 1, t.longs({0x3F800000})},
                          {300, 7, 20, std::vector<uint8_t>(20, 7)},
                          {34665, 4, 1, t.longs({0})}}});
    // Point the EXIF entry at a sub-IFD appended at the end.
    uint32_t sub = uint32_t(data.size());
    std::vector<uint8_t> subIfd;
    t.u16(subIfd, 1);
    t.u16(subIfd, 36864); t.u16(subIfd, 7); t.u32(subIfd, 4);
    subIfd.insert(subIfd.end(), {'0', '2', '3', '0'});
    t.u32(subIfd, 0);
    data.insert(data.end(), subIfd.begin(), subIfd.end());
    std::vector<uint8_t> off;
    t.u32(off, sub);
    // Entry 6 starts at 8 + 2 + 72 = 82 and its value field 8 bytes later, at 90. The offset was
    // unknown when the entry was built, so the zero there is overwritten.
    std::memcpy(&data[8 + 2 + 12 * 6 + 8], off.data(), 4);

    // Flags 0 is the strict mode, which accepts this data because the EXIF pointer is present.
    File f(data, 0, true);
    ASSERT_EQ(f.status, 0u);
    uint16_t mark = 0;
    EXPECT_EQ(dcfGetByteOrder(f.f, &mark), 0u);
    EXPECT_EQ(mark, t.big ? 0x4D4D : 0x4949);
    dcfIfd* ifd = nullptr;
    ASSERT_EQ(dcfTagOpenIFD(f.f, 0, &ifd), 0u);
    dcfTagEntry e;
    uint16_t shorts[2];
    // Values arrive in the host's byte order: the same numbers are expected for both parameters.
    ASSERT_EQ(dcfTagFindEntry(ifd, 258, &e), 0u);
    ASSERT_EQ(dcfTagGetValue(ifd, &e, shorts), 0u);
    EXPECT_EQ(shorts[0], 8);
    EXPECT_EQ(shorts[1], 16);
    char text[3];
    ASSERT_EQ(dcfTagFindEntry(ifd, 270, &e), 0u);
    ASSERT_EQ(dcfTagGetValue(ifd, &e, text), 0u);
    EXPECT_EQ(std::string(text, 3), std::string("AB\0", 3));
    uint32_t rational[2];
    ASSERT_EQ(dcfTagFindEntry(ifd, 282, &e), 0u);
    ASSERT_EQ(dcfTagGetValue(ifd, &e, rational), 0u);
    EXPECT_EQ(rational[0], 72u);
    EXPECT_EQ(rational[1], 1u);
    ASSERT_EQ(dcfTagFindEntry(ifd, 290, &e), 0u);
    EXPECT_EQ(dcfTagGetValue(ifd, &e, rational), COMPLIB_E_ARG); // FLOAT can be found, not read
    EXPECT_EQ(dcfTagFindEntry(ifd, 257, &e), COMPLIB_E_NOTFOUND);

    // The value of 300 is moved out of the data: refused, the read position unchanged.
    ASSERT_EQ(dcfTagFindEntry(ifd, 300, &e), 0u);
    dcfTagEntry bad = e;
    // The data is now 144 bytes long, so 20 bytes from offset 134 would run 10 past its end.
    bad.valueOrOffset = uint32_t(data.size()) - 10;
    uint8_t buf[20];
    int64_t before = f.f->pos;
    EXPECT_EQ(dcfTagGetValue(ifd, &bad, buf), COMPLIB_E_MALFORMED);
    EXPECT_EQ(f.f->pos, before);

    dcfTagCloseIFD(ifd);
    // Walk in order; opening and closing the sub-IFD keeps the walk going.
    std::vector<uint16_t> tags;
    ASSERT_EQ(dcfTagOpenIFD(f.f, 0, &ifd), 0u);
    // The walk keeps its position in the directory handle. Opening the sub-directory in the middle
    // moves the file's read position, so the list of tags below shows that the outer walk resumes
    // where it was.
    while (dcfTagFindNextEntry(ifd, &e) == 0) {
        tags.push_back(e.tag);
        if (e.tag == 34665) {
            dcfIfd* exif = nullptr;
            ASSERT_EQ(dcfTagOpenSubIFDbyDirEntry(ifd, &e, &exif), 0u);
            dcfTagEntry v;
            EXPECT_EQ(dcfTagFindNextEntry(exif, &v), 0u);
            EXPECT_EQ(v.tag, 36864);
            dcfTagCloseIFD(exif);
        }
    }
    EXPECT_EQ(tags, (std::vector<uint16_t>{256, 258, 270, 282, 290, 300, 34665}));
    // The end of a walk has its own code, distinct from the one for a tag that a search can't
    // find.
    EXPECT_EQ(dcfTagFindNextEntry(ifd, &e), COMPLIB_E_NOMORE);
    dcfTagCloseIFD(ifd);
    dcfIfd* exif = nullptr;
    ASSERT_EQ(dcfTagOpenIFD(f.f, -1, &exif), 0u);
    dcfTagCloseIFD(exif);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, DcfValues, ::testing::Values(false, true));

TEST(DcfValues, UnsortedDirectoriesNeedTheFlag)
{
    TiffBuilder t;
    // Tag 257 stands after 258, out of the ascending order TIFF asks for.
    auto data = t.build({{{256, 4, 1, t.longs({1})}, {258, 3, 1, t.shorts({8})}, {257, 4, 1, t.longs({2})}}});
    for (uint32_t flags : {1u, 5u}) {
        File f(data, flags);
        ASSERT_EQ(f.status, 0u);
        dcfIfd* ifd = nullptr;
        ASSERT_EQ(dcfTagOpenIFD(f.f, 0, &ifd), 0u);
        dcfTagEntry e;
        // Bit 4 of the flags makes the search find entries out of order; without it tag 257 counts
        // as absent, though it is in the data.
        EXPECT_EQ(dcfTagFindEntry(ifd, 257, &e), flags & 4 ? 0u : COMPLIB_E_NOTFOUND);
        dcfTagCloseIFD(ifd);
        uint16_t mark;
        EXPECT_EQ(dcfGetByteOrder(f.f, &mark), COMPLIB_E_NOTFOUND); // plain TIFF
        dcfIfd* sub = nullptr;
        // A plain TIFF refuses index -1 as a wrong argument, unlike the EXIF files above, where a
        // missing directory is not found.
        EXPECT_EQ(dcfTagOpenIFD(f.f, -1, &sub), COMPLIB_E_ARG);
    }
    TiffBuilder mm;
    mm.big = true;
    auto big = mm.build({{{256, 4, 1, mm.longs({1})}}});
    File f(big, 1);
    EXPECT_EQ(dcfIsSameByteOrder(f.f), 0xFFFFFFFFu);
}

} // namespace
