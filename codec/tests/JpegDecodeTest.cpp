// The decoder against libjpeg-turbo on the same files: every sampling, grey, restart
// intervals, progressive data, RGB-coded data, odd sizes and a real photograph.
#include "codec/dcf/dcf.h"
#include "codec/jpeg/JpgInternal.h"
#include "codec/tests/CodecTestUtil.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

using namespace codectest;

namespace {

struct Case {
    const char* file;
    double minPsnr;
};

// Test names carry the file's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.file; }

class DecodeVsTurbo : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeVsTurbo, FullSizeMatchesOnBothPaths)
{
    auto bytes = readBytes(dataPath(GetParam().file));
    ASSERT_FALSE(bytes.empty());
    // Subsampled colour files are compared with turbo's planes up-sampled our way.
    Image ref = decodeTurboPlanesOurUpsampling(bytes);
    if (ref.pixels.empty())
        ref = decodeTurbo(bytes, 3);
    for (uint32_t mask : {0xFFFFFFFFu, 0u}) {
        uint32_t st = 1;
        Image ours = decodeOurs(bytes, 3, &st, mask);
        ASSERT_EQ(st, 0u) << GetParam().file << " mask " << mask;
        ASSERT_EQ(ours.width, ref.width);
        ASSERT_EQ(ours.height, ref.height);
        EXPECT_GE(psnr(ours, ref), GetParam().minPsnr) << GetParam().file << " mask " << mask;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DecodeVsTurbo,
                         ::testing::Values(Case{"q90_444.jpg", 45}, Case{"q90_422.jpg", 45}, Case{"q90_420.jpg", 45},
                                           Case{"q90_440.jpg", 45}, Case{"grey.jpg", 45},
                                           Case{"restart_rows.jpg", 45}, Case{"restart_5.jpg", 45},
                                           Case{"prog_420.jpg", 45}, Case{"prog_444.jpg", 45},
                                           Case{"prog_restart.jpg", 45}, Case{"rgb.jpg", 45},
                                           Case{"odd17x9_420.jpg", 40}, Case{"exif_full.jpg", 45}));

TEST(DecodeVsTurbo, RealPhotographsEverySampling)
{
    auto photos = smoothPhotos();
    if (photos.empty())
        GTEST_SKIP() << "plasma-workspace-wallpapers not installed";
    for (const auto& photo : photos) {
        Image src = decodeTurbo(readBytes(photo), 3);
        ASSERT_GT(src.width, 0);
        for (int samp : {TJSAMP_444, TJSAMP_422, TJSAMP_420}) {
            auto bytes = encodeTurbo(src, 92, samp);
            uint32_t st = 1;
            Image ours = decodeOurs(bytes, 3, &st);
            ASSERT_EQ(st, 0u);
            Image ref = decodeTurbo(bytes, 3);
            EXPECT_GE(psnr(ours, ref), 45.0) << photo << " sampling " << samp;
            EXPECT_GE(psnr(ours, decodeTurboPlanesOurUpsampling(bytes)), 50.0) << photo << " sampling " << samp;
            if (samp == TJSAMP_444) {
                EXPECT_LE(maxDiff(ours, ref), 4); // only the transforms' rounding differs
            }
            // The same coefficients as a progressive file decode to the same pixels.
            Image prog = decodeOurs(toProgressive(bytes), 3, &st);
            ASSERT_EQ(st, 0u);
            EXPECT_EQ(prog.pixels, ours.pixels) << photo << " progressive, sampling " << samp;
        }
    }
}

TEST(DecodeScaled, ReducedLevelsAreCloseToTurboScaling)
{
    auto bytes = readBytes(dataPath("q90_444.jpg"));
    for (int level : {0, 1, 2}) {
        uint32_t st = 1;
        Image ours = decodeOurs(bytes, level, &st);
        ASSERT_EQ(st, 0u) << level;
        Image ref = decodeTurbo(bytes, level);
        // Our reduced sizes round down, libjpeg-turbo's round up: compare the common area.
        ASSERT_LE(ours.width, ref.width);
        double se = 0;
        size_t n = 0;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width * 3; ++x) {
                double d = double(ours.pixels[size_t(y) * ours.width * 3 + x]) - ref.pixels[size_t(y) * ref.width * 3 + x];
                se += d * d;
                ++n;
            }
        double p = 10 * std::log10(255.0 * 255.0 / (se / double(n) + 1e-9));
        EXPECT_GE(p, 30.0) << "level " << level;
    }
}

TEST(DecodeScaled, OneEighthOf100x75Is12x9InRowsOf2)
{
    auto bytes = readBytes(dataPath("q90_420.jpg"));
    jpgHandle* h = nullptr;
    ASSERT_EQ(jpgReadPrologFromMemory(bytes.data(), bytes.size(), 4, &h), 0u);
    int32_t w, hh;
    ASSERT_EQ(jpgReadScaleOutputGetImageSize(h, &w, &hh, 0), 0u);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(hh, 9);
    std::vector<uint8_t> buf(12 * 9 * 3);
    complibRect r{12, 9, 36, 24, 3, 8, buf.data(), uint32_t(buf.size())};
    EXPECT_EQ(jpgReadScaleOutputToRect(h, &r, 9, 0), 0u);
    EXPECT_EQ(jpgReadScaleOutputToRect(h, &r, 9, 0), COMPLIB_E_NOMORE);
    jpgReadEpilog(h);
}

TEST(DecodeCalls, LineBookkeepingAndEnd)
{
    auto bytes = readBytes(dataPath("q90_420.jpg")); // 100 x 75, MCU 16 x 16
    uint32_t st = 1;
    Image whole = decodeOurs(bytes, 3, &st);
    ASSERT_EQ(st, 0u);
    Image pieces = decodeOurs(bytes, 3, &st, 0xFFFFFFFFu, 16);
    EXPECT_EQ(st, 0u);
    EXPECT_EQ(pieces.pixels, whole.pixels);

    jpgHandle* h = nullptr;
    ASSERT_EQ(jpgReadPrologFromMemory(bytes.data(), bytes.size(), 4, &h), 0u);
    std::vector<uint8_t> buf(100 * 16 * 3);
    complibRect r{100, 16, 300, 24, 3, 8, buf.data(), uint32_t(buf.size())};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(jpgReadToRect(h, &r, 16), 0u);
    EXPECT_EQ(jpgReadToRect(h, &r, 16), 0u); // lines 64 to 74
    EXPECT_EQ(jpgReadToRect(h, &r, 16), COMPLIB_E_NOMORE);
    jpgReadEpilog(h);
}

TEST(DecodeCalls, ProgressivePassesOneScanPerCall)
{
    auto bytes = readBytes(dataPath("prog_420.jpg"));
    jpgHandle* h = nullptr;
    ASSERT_EQ(jpgReadPrologFromMemory(bytes.data(), bytes.size(), 4, &h), 0u);
    std::vector<uint8_t> buf(100 * 75 * 3);
    complibRect r{100, 75, 300, 24, 3, 8, buf.data(), uint32_t(buf.size())};
    int passes = 0;
    uint32_t st;
    while ((st = jpgReadProgressiveToRect(h, &r, 75, 1)) == 0)
        ++passes;
    EXPECT_EQ(st, COMPLIB_E_LOCAL);
    EXPECT_GE(passes, 5); // libjpeg's default progression has 10 scans
    int32_t done = 0;
    EXPECT_EQ(jpgReadProgressiveIsCompleted(h, &done), 0u);
    EXPECT_EQ(done, 1);
    uint32_t st2 = 1;
    Image once = decodeOurs(bytes, 3, &st2);
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.end()), once.pixels);
    jpgReadEpilog(h);
}

// A progressive image decoded at a reduced level keeps of each block only what that level's
// transform reads (16 bytes a block at an eighth and a quarter, 40 at a half, instead of
// 128), and gives the pixels that the same coefficients give as sequential data.
TEST(DecodeCalls, ProgressiveImagesDecodeReducedFromTheCoefficientsTheLevelReads)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const char* name : {"prog_444.jpg", "prog_420.jpg", "prog_restart.jpg", "prog_split.jpg"})
        files.emplace_back(name, readBytes(dataPath(name)));
    const Image photo = photoCrop(203, 141);
    const std::pair<const char*, int> samplings[] = {
        {"photo 4:4:4", TJSAMP_444}, {"photo 4:2:2", TJSAMP_422}, {"photo 4:2:0", TJSAMP_420}, {"photo grey", TJSAMP_GRAY}};
    for (const auto& [name, sampling] : samplings)
        files.emplace_back(name, toProgressive(encodeTurbo(photo, 88, sampling)));
    for (const auto& [name, progressive] : files) {
        ASSERT_FALSE(progressive.empty()) << name;
        const std::vector<uint8_t> sequential = toSequential(progressive);
        for (int level = 0; level <= 2; ++level) {
            SCOPED_TRACE(name + " at level " + std::to_string(level));
            uint32_t st = 1;
            const Image expected = decodeOurs(sequential, level, &st);
            ASSERT_EQ(st, 0u);
            jpgHandle* h = nullptr;
            ASSERT_EQ(jpgReadPrologFromMemory(progressive.data(), progressive.size(), 4, &h), 0u);
            int32_t w = 0, hh = 0, n = 0;
            ASSERT_EQ(jpgReadScaleOutputGetImageSize(h, &w, &hh, level), 0u);
            jpgReadGetNumberOfChannels(h, &n);
            ASSERT_EQ(w, expected.width);
            ASSERT_EQ(hh, expected.height);
            std::vector<uint8_t> pixels(size_t(w) * hh * n + 64, 0);
            complibRect r{w, hh, w * n, 8 * n, n, 8, pixels.data(), uint32_t(pixels.size())};
            EXPECT_EQ(jpgReadProgressiveScaleOutputToRect(h, &r, level), 0u);
            pixels.resize(size_t(w) * hh * n);
            EXPECT_EQ(pixels, expected.pixels);
            const uint64_t blocks = uint64_t(h->blocksPerMcu) * uint64_t(h->totalMcus);
            EXPECT_EQ(h->storeBytes, blocks * (level == 2 ? 40 : 16));
            // The reduced store cannot give full size; a second reduced pass is refused too.
            EXPECT_EQ(jpgReadProgressiveToRect(h, &r, hh, 0), uint32_t(COMPLIB_E_LOCAL));
            EXPECT_EQ(jpgReadProgressiveScaleOutputToRect(h, &r, level), uint32_t(COMPLIB_E_LOCAL));
            jpgReadEpilog(h);
        }
    }
}

// A scan's header and where its entropy-coded data lies in a JPEG stream.
struct ScanPlace {
    int components, firstId, ss, se, ah;
    size_t from, to;
};

std::vector<ScanPlace> scansOf(const std::vector<uint8_t>& j)
{
    std::vector<ScanPlace> scans;
    for (size_t i = 2; i + 4 < j.size();) {
        if (j[i] != 0xFF) {
            ++i;
            continue;
        }
        const int m = j[i + 1];
        if (m == 0x00 || m == 0xFF || (m >= 0xD0 && m <= 0xD8)) {
            ++i;
            continue;
        }
        if (m == 0xD9)
            break;
        const size_t length = size_t(j[i + 2]) << 8 | j[i + 3];
        if (m == 0xDA) {
            const int ns = j[i + 4];
            const size_t p = i + 5 + 2 * size_t(ns);
            ScanPlace s{ns, j[i + 5], j[p], j[p + 1], j[p + 2] >> 4, i + 2 + length, 0};
            size_t k = s.from;
            while (k + 1 < j.size() && !(j[k] == 0xFF && j[k + 1] != 0 && (j[k + 1] < 0xD0 || j[k + 1] > 0xD7)))
                ++k;
            s.to = k;
            scans.push_back(s);
            i = k;
            continue;
        }
        i += 2 + length;
    }
    return scans;
}

// The stream with the entropy-coded data of the chosen scans made unreadable: 0xFF 0x00 pairs
// (stuffed one bits), which no Huffman table decodes.
template <typename Chosen>
std::vector<uint8_t> unreadable(std::vector<uint8_t> j, Chosen chosen)
{
    for (const ScanPlace& s : scansOf(j))
        if (chosen(s))
            for (size_t k = s.from; k < s.to; ++k)
                j[k] = (k - s.from) % 2 == 0 && k + 1 < s.to ? 0xFF : 0x00;
    return j;
}

Image decodeProgressiveReduced(const std::vector<uint8_t>& j, int level, uint32_t* status)
{
    Image out;
    jpgHandle* h = nullptr;
    *status = jpgReadPrologFromMemory(j.data(), j.size(), 4, &h);
    if (*status)
        return out;
    int32_t n = 0;
    jpgReadScaleOutputGetImageSize(h, &out.width, &out.height, level);
    jpgReadGetNumberOfChannels(h, &n);
    out.channels = n;
    out.pixels.assign(size_t(out.width) * out.height * n, 0);
    complibRect r{out.width, out.height, out.width * n, 8 * n, n, 8, out.pixels.data(), uint32_t(out.pixels.size())};
    *status = jpgReadProgressiveScaleOutputToRect(h, &r, level);
    jpgReadEpilog(h);
    return out;
}

// A reduced level decodes only the scans whose coefficients it needs: at an eighth the DC
// scans alone, at a quarter of the split progression all but the two of luminance
// coefficients 6 to 63, which neither the kept coefficients nor their refinements depend on
// (T.81 G.1.2.3: a refinement scan reads the history of its whole band). Those scans made
// unreadable change nothing, and the pixels are those of the same coefficients as sequential
// data; the same damage to a scan the level does need is seen.
TEST(DecodeCalls, ReducedLevelsReadOnlyTheScansTheyNeed)
{
    struct Case {
        const char* file;
        int level;
        bool (*unneeded)(const ScanPlace&);
        bool (*needed)(const ScanPlace&);
    } cases[] = {
        {"prog_420.jpg", 0, [](const ScanPlace& s) { return s.ss > 0; }, [](const ScanPlace& s) { return s.ss == 0 && s.ah > 0; }},
        {"prog_444.jpg", 0, [](const ScanPlace& s) { return s.ss > 0; }, [](const ScanPlace& s) { return s.ss == 0 && s.ah == 0; }},
        {"prog_split.jpg", 0, [](const ScanPlace& s) { return s.ss > 0; }, [](const ScanPlace& s) { return s.ss == 0 && s.ah > 0; }},
        {"prog_split.jpg", 1, [](const ScanPlace& s) { return s.firstId == 1 && s.ss == 6; },
         [](const ScanPlace& s) { return s.firstId == 1 && s.ss == 1 && s.ah > 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at level " + std::to_string(c.level));
        const auto progressive = readBytes(dataPath(c.file));
        ASSERT_GE(scansOf(progressive).size(), 6u);
        uint32_t st = 1;
        const Image expected = decodeOurs(toSequential(progressive), c.level, &st);
        ASSERT_EQ(st, 0u);
        const Image got = decodeProgressiveReduced(unreadable(progressive, c.unneeded), c.level, &st);
        EXPECT_EQ(st, 0u);
        EXPECT_EQ(got.pixels, expected.pixels);
        const Image broken = decodeProgressiveReduced(unreadable(progressive, c.needed), c.level, &st);
        EXPECT_TRUE(st != 0 || broken.pixels != expected.pixels);
    }
}

// A size query answers from the headers: a progressive image's coefficient store (19 MiB
// here) is made only when decoding begins, and decoding then still works.
TEST(DecodeCalls, SizeOfAProgressiveImageCostsOnlyItsHeaders)
{
    Image img;
    img.width = img.height = 2560;
    img.channels = 3;
    img.pixels.resize(size_t(img.width) * img.height * 3);
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = uint8_t((i * 2654435761u) >> 24);
    const auto progressive = toProgressive(encodeTurbo(img, 80, TJSAMP_420));
    ASSERT_FALSE(progressive.empty());
    // The bytes held while the handle is open, counted by the allocator.
    auto inUse = [] {
        const struct mallinfo2 m = ::mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    const std::size_t before = inUse();
    dcfFile* f = nullptr;
    ASSERT_EQ(dcfOpenFileOnMemory(progressive.data(), progressive.size(), 1, &f), 0u);
    int32_t w = 0, h = 0, c = 0;
    EXPECT_EQ(dcfGetImageSize(f, &w, &h, 0), 0u);
    EXPECT_EQ(dcfGetNumberOfChannels(f, &c, 0), 0u);
    EXPECT_EQ(w, 2560);
    EXPECT_EQ(h, 2560);
    EXPECT_EQ(c, 3);
    EXPECT_LT(inUse() - before, std::size_t(1) << 20);
    dcfCloseFile(f);
    uint32_t st = 1;
    const Image back = decodeOurs(progressive, 3, &st);
    ASSERT_EQ(st, 0u);
    EXPECT_EQ(back.width, 2560);
    EXPECT_GE(psnr(back, decodeTurboPlanesOurUpsampling(progressive)), 40.0);
}

// A table redefined by a definition that fails (here its code space is overfull) is no table:
// nothing is built later from the code list that definition left half filled (found by
// fuzzing a TIFF whose JPEG strips redefine their tables).
TEST(DecodeCalls, AFailedTableDefinitionLeavesNothingToBuild)
{
    jpgHandle* h = jpgProlog(nullptr);
    ASSERT_NE(h, nullptr);
    uint8_t good[273] = {};
    good[0] = 2; // two codes of length 1
    good[16] = 0x01;
    good[17] = 0x00;
    good[272] = 0x10; // AC table 0
    ASSERT_EQ(jpgGenerateHuffmanTable(h, good, 2), 0u);
    EXPECT_TRUE(h->acTables[0].defined);
    uint8_t overfull[273] = {};
    overfull[0] = 2; // the two codes of length 1 fill the code space ...
    overfull[1] = 1; // ... so a third of length 2 has no room
    overfull[272] = 0x10;
    EXPECT_EQ(jpgGenerateHuffmanTable(h, overfull, 3), uint32_t(COMPLIB_E_MALFORMED));
    EXPECT_FALSE(h->acTables[0].defined);
    EXPECT_FALSE(h->acTables[0].levelsPending);
    EXPECT_EQ(jpgBuildPendingHuffmanLevels(h), 0u);
    jpgEpilog(h);
}

// Progressive data whose scans pass the limit is refused before it is decoded, by the JPEG
// calls (all at once or scan by scan) and the container reader alike: a file of 60,000 empty
// scans (824 KiB) took tens of seconds and came out as done. One at the limit is decoded, to
// the even grey its DC scan gives.
TEST(DecodeCalls, ProgressiveImagesOfTooManyScansAreRefused)
{
    const char* folder = std::getenv("LUMENO_JPEG_SCAN_FIXTURES");
    ASSERT_NE(folder, nullptr);
    struct Case {
        const char* name;
        bool decodes;
    } cases[] = {{"scans-500.jpg", true}, {"scans-501.jpg", false}, {"scans-60000.jpg", false}};
    for (const Case& c : cases) {
        const auto bytes = readBytes(std::string(folder) + "/" + c.name);
        ASSERT_FALSE(bytes.empty()) << c.name;
        uint32_t st = 1;
        const Image img = decodeOurs(bytes, 3, &st);
        if (c.decodes) {
            ASSERT_EQ(st, 0u) << c.name;
            ASSERT_EQ(img.width, 1024);
            ASSERT_EQ(img.height, 2048);
            EXPECT_EQ(std::count(img.pixels.begin(), img.pixels.end(), uint8_t(128)), std::ptrdiff_t(img.pixels.size()));
        } else {
            EXPECT_EQ(st, COMPLIB_E_MALFORMED) << c.name;
        }
        // One scan per call: refused at the first.
        jpgHandle* h = nullptr;
        ASSERT_EQ(jpgReadPrologFromMemory(bytes.data(), bytes.size(), 4, &h), 0u) << c.name;
        std::vector<uint8_t> pixels(1024 * 2048);
        complibRect r{1024, 2048, 1024, 8, 1, 8, pixels.data(), uint32_t(pixels.size())};
        EXPECT_EQ(jpgReadProgressiveToRect(h, &r, 2048, 1), c.decodes ? 0u : uint32_t(COMPLIB_E_MALFORMED)) << c.name;
        jpgReadEpilog(h);
        // The container reader, as the catalog reads pictures.
        dcfFile* f = nullptr;
        ASSERT_EQ(dcfOpenFileOnMemory(bytes.data(), bytes.size(), 1, &f), 0u) << c.name;
        complibRect whole{1024, 2048, 1024, 8, 1, 8, pixels.data(), uint32_t(pixels.size())};
        const uint32_t read = dcfReadFile(f, &whole, 2048, 0);
        EXPECT_EQ(read == 0, c.decodes) << c.name << " " << std::hex << read;
        dcfCloseFile(f);
    }
}

} // namespace

namespace {

// The JFIF conversion worked out here from its coefficients, each product rounded to the
// nearest integer with halves away from zero, then clamped: what the converter must give.
int roundAway(double v) { return v < 0 ? -int(std::floor(-v + 0.5)) : int(std::floor(v + 0.5)); }
uint8_t clamp255(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
void referenceYcc(int y, int cb, int cr, uint8_t* r, uint8_t* g, uint8_t* b)
{
    *r = clamp255(y + roundAway(1.402 * (cr - 128)));
    *g = clamp255(y + roundAway(-0.34414 * (cb - 128)) + roundAway(-0.71414 * (cr - 128)));
    *b = clamp255(y + roundAway(1.772 * (cb - 128)));
}

// The output converter of each path (portable; vector on SSE2, and on AVX2 where the
// processor has it) on 16 x 8 MCUs covering every Y, Cb, Cr combination, and on a partial
// MCU, against that reference: each pixel exact, nothing written outside the MCU's part.
TEST(DecodeOutput, YccConverterMatchesTheJfifFormulaEverywhere)
{
    // The reference itself at the points the format's tables are known by.
    uint8_t R, G, B;
    referenceYcc(100, 128, 128, &R, &G, &B);
    EXPECT_EQ((std::array<int, 3>{R, G, B}), (std::array<int, 3>{100, 100, 100}));
    referenceYcc(250, 3, 128, &R, &G, &B);
    EXPECT_EQ(int(B), 250 - 222); // 1.772 x -125 = -221.5 rounds away from zero
    referenceYcc(250, 255, 128, &R, &G, &B);
    EXPECT_EQ((std::array<int, 3>{R, G, B}), (std::array<int, 3>{250, 206, 255}));

    jpgHandle* h = jpgProlog(nullptr);
    ASSERT_NE(h, nullptr);
    h->components = 3;
    h->hmax = 2;
    h->vmax = 1;
    h->hv = 2;
    h->outputLevel = 3;
    alignas(16) int16_t blocks[6][64] = {}; // Y left, Y right, Cb left, Cb right, Cr left, Cr right
    int16_t* ptrs[8] = {blocks[0], blocks[1], blocks[2], blocks[3], blocks[4], blocks[5], blocks[5], blocks[5]};
    int32_t index[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    h->blockPtr = ptrs;
    h->blockIndex = index;
    jpgConvertFunc convert = jpgGetReadColorConvertGenericFunc(0x2020203);
    ASSERT_NE(convert, nullptr);
    struct Path {
        const char* name;
        uint32_t flag;
        bool avx2;
    };
    jpgAllowAvx2(true);
    const bool avx2 = jpgHaveAvx2();
    std::vector<Path> paths = {{"portable", 0, false}, {"SSE2", JPG_CPU_SSE2, false}};
    if (avx2)
        paths.push_back({"AVX2", JPG_CPU_SSE2, true});
    std::vector<uint8_t> out(16 * 8 * 3);
    for (const Path& path : paths) {
        h->cpuFlag = path.flag;
        jpgAllowAvx2(path.avx2);
        complibRect r{16, 8, 48, 24, 3, 8, out.data(), uint32_t(out.size())};
        int mismatches = 0;
        for (int cb = 0; cb < 256; ++cb)
            for (int cr = 0; cr < 256; ++cr)
                for (int y0 = 0; y0 < 256; y0 += 128) {
                    for (int b = 0; b < 2; ++b)
                        for (int i = 0; i < 64; ++i) {
                            blocks[b][i] = int16_t(y0 + 64 * b + i);
                            blocks[2 + b][i] = int16_t(cb);
                            blocks[4 + b][i] = int16_t(cr);
                        }
                    convert(h, &r, 0, 16);
                    for (int line = 0; line < 8; ++line)
                        for (int x = 0; x < 16; ++x) {
                            referenceYcc(y0 + 64 * (x / 8) + 8 * line + x % 8, cb, cr, &R, &G, &B);
                            const uint8_t* o = &out[size_t(line) * 48 + size_t(x) * 3];
                            mismatches += o[0] != B || o[1] != G || o[2] != R;
                        }
                }
        EXPECT_EQ(mismatches, 0) << path.name;
        // A partial MCU: 13 pixels of 3 lines, the rest of the buffer untouched.
        for (int b = 0; b < 6; ++b)
            for (int i = 0; i < 64; ++i)
                blocks[b][i] = int16_t((b * 64 + i * 37) & 255);
        std::fill(out.begin(), out.end(), uint8_t(0xA5));
        complibRect part{13, 3, 48, 24, 3, 8, out.data(), uint32_t(out.size())};
        convert(h, &part, 0, 13);
        for (int line = 0; line < 8; ++line)
            for (int x = 0; x < 16; ++x) {
                const uint8_t* o = &out[size_t(line) * 48 + size_t(x) * 3];
                if (line >= 3 || x >= 13) {
                    EXPECT_TRUE(o[0] == 0xA5 && o[1] == 0xA5 && o[2] == 0xA5) << path.name << " " << line << "," << x;
                    continue;
                }
                const int at = x / 8, i = line * 8 + x % 8;
                referenceYcc(blocks[at][i], blocks[2 + at][i], blocks[4 + at][i], &R, &G, &B);
                EXPECT_TRUE(o[0] == B && o[1] == G && o[2] == R) << path.name << " " << line << "," << x;
            }
        uint8_t tr, tg, tb;
        jpgReadYuv2RGB(&tr, &tg, &tb, 250, 255, 128);
        EXPECT_EQ((std::array<int, 3>{tr, tg, tb}), (std::array<int, 3>{250, 206, 255}));
    }
    jpgAllowAvx2(true);
    h->blockPtr = nullptr;
    h->blockIndex = nullptr;
    jpgEpilog(h);
}

} // namespace
