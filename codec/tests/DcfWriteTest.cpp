// The writers: EXIF JPEG files with an IFD1 thumbnail and extra segments, tag data in
// memory, the tag-block layout, and uncompressed TIFF, read back by libjpeg-turbo,
// libtiff, exiv2 and our own reader.
#include "codec/dcf/dcf.h"
#include "codec/tests/CodecTestUtil.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>
#include <set>

using namespace codectest;
namespace fs = std::filesystem;

namespace {

// Each test gets its own directory, and the destructor removes it with whatever was written there,
// also when an ASSERT leaves the test early.
struct TempDir {
    fs::path path;
    TempDir()
    {
        // mkdtemp writes the name it picks over the six X's, so the template has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/codec-write-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Builds interleaved gradients that wrap at 256: x = 80, y = 10, c = 0 gives 260, stored as 4. The
// step of 60 between channels keeps them apart, so a writer or reader that swaps two channels
// shows up in the comparisons.
Image pattern(int w, int h, int channels = 3)
{
    Image img;
    img.width = w;
    img.height = h;
    img.channels = channels;
    img.pixels.resize(size_t(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                img.pixels[(size_t(y) * w + x) * channels + c] = uint8_t(x * 3 + y * 2 + c * 60);
    return img;
}

// Describes the image's own buffer without copying it, so the image must outlive the rect and its
// pixels must not be resized meanwhile. The third field is the row length in bytes and the fourth
// the bits per pixel: 160 x 120 with 3 channels gives 480 and 24.
complibRect rectOf(Image& img)
{
    return complibRect{img.width, img.height, img.width * img.channels, 8 * img.channels, img.channels, 8,
                       img.pixels.data(), uint32_t(img.pixels.size())};
}

// What exiv2 reads from a file, with every warning and error it has about it.
struct Exiv2Read {
    std::map<std::string, std::string> tags;
    std::vector<std::string> complaints;
};

// Runs the exiv2 command and sorts its output into tags and complaints. If the command cannot be
// started both come back empty, so an empty complaint list proves nothing alone; the tests also
// assert that some tags were read.
Exiv2Read exiv2Read(const std::string& path)
{
    Exiv2Read out;
    // The option prints a key and its value on each line. Standard error is merged into the pipe
    // because popen captures standard output alone, and the complaints would otherwise be lost.
    std::string cmd = "exiv2 -Pkv '" + path + "' 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        if (s.rfind("Warning", 0) == 0 || s.rfind("Error", 0) == 0 || s.rfind("exiv2", 0) == 0) {
            out.complaints.push_back(s);
            continue;
        }
        // The key ends at the first space and the value starts at the next character that is not
        // one, since the columns are padded. "Exif.Image.Orientation   6" becomes that key with
        // the value "6"; later spaces stay in the value, as in a date and time.
        auto sp = s.find_first_of(" ");
        if (sp == std::string::npos)
            continue;
        auto v = s.find_first_not_of(" ", sp);
        std::string value = v == std::string::npos ? "" : s.substr(v);
        // The newline from fgets and any padding at the end would make the exact comparisons in
        // the tests fail.
        while (!value.empty() && (value.back() == '\n' || value.back() == ' '))
            value.pop_back();
        out.tags[s.substr(0, sp)] = value;
    }
    ::pclose(p);
    return out;
}

// Collects the tags of one directory: 0 is IFD0, 1 the thumbnail's IFD1 and -1 the EXIF IFD. A
// directory that does not open gives an empty set, which then differs from the non-empty set a
// test expects. Order and repeated tags do not show in the result.
std::set<uint16_t> tagsOf(dcfFile* f, int32_t n)
{
    std::set<uint16_t> tags;
    dcfIfd* ifd = nullptr;
    if (dcfTagOpenIFD(f, n, &ifd))
        return tags;
    dcfTagEntry e;
    while (dcfTagFindNextEntry(ifd, &e) == 0)
        tags.insert(e.tag);
    dcfTagCloseIFD(ifd);
    return tags;
}

// Writes the tags, a comment segment, the thumbnail and the main image through one handle, closes
// it, and then checks the finished file with each reader in turn. The calls placed out of order on
// purpose pin down the status the writer returns for them.
TEST(DcfWrite, ExifJpegWithThumbnailReadBackByEveryone)
{
    TempDir dir;
    complibFileRef folder;
    ASSERT_TRUE(complibMakeFileRef(&folder, dir.path.c_str()));
    dcfFile* f = nullptr;
    ASSERT_EQ(dcfCreateFile(&folder, "photo.jpg", 0x4C4D4E4F, 0x4A504547, 0, &f), 0u);
    ASSERT_EQ(dcfSetFileFormat(f, 5), 0u);
    ASSERT_EQ(dcfSetJPEGQuantizationFactor(f, 75, 0), 0u); // with the default 4:2:0 word
    dcfIfd* root = nullptr;
    ASSERT_EQ(dcfTagCreateRootIFD(f, &root), 0u);
    const uint16_t six = 6;
    const char date[] = "2024:01:02 03:04:05";
    // The arguments after the directory are tag, TIFF type, count and value. Type 3 is a 16-bit
    // number; type 2 is text, whose count includes the closing NUL, hence sizeof and not strlen
    // below.
    dcfTagAddEntry(root, 274, 3, 1, &six);
    dcfTagAddEntry(root, 306, 2, sizeof date, date);
    const uint8_t comment[] = "made by the codec tests";
    ASSERT_EQ(dcfWriteJPEGMarkerSegment(f, 0xFFFE, comment, sizeof comment), 0u);
    Image thumb = pattern(160, 120);
    complibRect tr = rectOf(thumb);
    // The last argument picks the image: 1 is the thumbnail, 0 the main image. The thumbnail has
    // to come first, because once the main image is written the same call returns COMPLIB_E_STATE.
    ASSERT_EQ(dcfWriteFile(f, &tr, tr.height, 1), 0u);
    EXPECT_EQ(dcfWriteFile(f, &tr, tr.height, 1), COMPLIB_E_FAIL); // IFD1 exists already
    Image main = pattern(320, 240);
    complibRect mr = rectOf(main);
    ASSERT_EQ(dcfWriteFile(f, &mr, mr.height, 0), 0u);
    EXPECT_EQ(dcfWriteFile(f, &tr, tr.height, 1), COMPLIB_E_STATE); // too late for a thumbnail
    const uint8_t* data;
    uint32_t len;
    // The tag block can no longer be asked for separately once the main image has been written.
    EXPECT_EQ(dcfCreateTagData(f, &data, &len), COMPLIB_E_STATE);
    ASSERT_EQ(dcfCloseFile(f), 0u);

    std::string path = (dir.path / "photo.jpg").string();
    auto bytes = readBytes(path);
    Image back = decodeTurbo(bytes, 3);
    ASSERT_EQ(back.width, 320);
    // The reference is the same picture encoded by libjpeg-turbo at the same quality and sampling.
    // Both are measured against the original pixels, and our encoder may lose at most 1 dB more.
    EXPECT_GE(psnr(back, main), psnr(decodeTurbo(encodeTurbo(main, 75, TJSAMP_420), 3), main) - 1.0);
    // The caller's quality counts with 4:2:0 too.
    Image q75ref = pattern(16, 16);
    auto turbo75 = encodeTurbo(q75ref, 75, TJSAMP_420);
    // Returns the 64 entries of the first quantization table. It starts after the two-byte SOI and
    // steps over whole segments, so the tables of the thumbnail inside APP1 are not mistaken for
    // the main image's. The entries begin 5 bytes into the segment, after marker, length and the
    // table's precision and number: a segment at 20 has them at 25 to 88.
    auto dqt = [](const std::vector<uint8_t>& j) {
        for (size_t i = 2; i + 4 < j.size(); i += 2 + (size_t(j[i + 2]) << 8 | j[i + 3]))
            if (j[i + 1] == 0xDB)
                return std::vector<uint8_t>(j.begin() + long(i + 5), j.begin() + long(i + 5 + 64));
        return std::vector<uint8_t>();
    };
    // A small picture is enough for the reference, since these tables follow from the quality
    // setting and not from the pixels.
    EXPECT_EQ(dqt(bytes), dqt(turbo75));

    const Exiv2Read read = exiv2Read(path);
    // The copy is there because operator[] on a map may insert, which the const result does not
    // allow. A tag that exiv2 did not print reads as an empty string and fails its comparison.
    auto tags = read.tags;
    EXPECT_EQ(read.complaints, std::vector<std::string>()) << "exiv2 has no complaint about " << path;
    ASSERT_FALSE(tags.empty()) << "exiv2 read nothing from " << path << " (the set-up installs it)";
    EXPECT_EQ(tags["Exif.Image.Orientation"], "6");
    EXPECT_EQ(tags["Exif.Image.DateTime"], date);
    // This test never adds the resolution unit, the positioning or the components configuration;
    // the writer supplies them itself.
    EXPECT_EQ(tags["Exif.Image.ResolutionUnit"], "2");
    EXPECT_EQ(tags["Exif.Image.YCbCrPositioning"], "1");
    EXPECT_EQ(tags["Exif.Photo.ComponentsConfiguration"], "1 2 3 0");
    EXPECT_EQ(tags["Exif.Thumbnail.Compression"], "6");
    EXPECT_TRUE(tags.count("Exif.Thumbnail.JPEGInterchangeFormat"));

    dcfFile* r = nullptr;
    ASSERT_EQ(dcfOpenFileOnMemory(bytes.data(), bytes.size(), 0, &r), 0u);
    // Of these only 274 and 306 were added by the caller. 34665 is the pointer to the EXIF IFD,
    // which exists here although the test never created one.
    EXPECT_EQ(tagsOf(r, 0), (std::set<uint16_t>{274, 296, 306, 531, 34665}));
    EXPECT_EQ(tagsOf(r, -1), (std::set<uint16_t>{37121}));
    // In IFD1, 513 and 514 hold the offset and length of the thumbnail's JPEG data, and 259, 282,
    // 283 and 296 its compression and resolution.
    EXPECT_EQ(tagsOf(r, 1), (std::set<uint16_t>{259, 282, 283, 296, 513, 514}));
    uint32_t comLen = 0;
    EXPECT_EQ(dcfFindJPEGMarkerCode(r, 0, 0xFFFE, &comLen), 0u);
    EXPECT_EQ(comLen, uint32_t(sizeof comment));
    int32_t tw, th;
    ASSERT_EQ(dcfGetImageSize(r, &tw, &th, 1), 0u);
    EXPECT_EQ(tw, 160);
    std::vector<uint8_t> tp(160 * 120 * 3);
    complibRect trr{160, 120, 480, 24, 3, 8, tp.data(), uint32_t(tp.size())};
    ASSERT_EQ(dcfReadFile(r, &trr, 120, 1), 0u);
    Image tb;
    tb.width = 160;
    tb.height = 120;
    tb.channels = 3;
    tb.pixels = tp;
    // The thumbnail is held to quality 90, although the file's factor was set to 75: that setting
    // must not lower it.
    EXPECT_GE(psnr(tb, thumb), psnr(decodeTurbo(encodeTurbo(thumb, 90, TJSAMP_420), 3), thumb) - 1.0);
    dcfCloseFile(r);
    // Exactly one APP1 segment.
    int app1 = 0;
    // Steps from segment to segment and stops at SOS, after which entropy-coded data follows and
    // lengths no longer lead to the next marker. Bytes inside a segment are skipped, so an E1
    // within the EXIF data is not counted.
    for (size_t i = 2; i + 4 < bytes.size() && bytes[i] == 0xFF && bytes[i + 1] != 0xDA;
         i += 2 + (size_t(bytes[i + 2]) << 8 | bytes[i + 3]))
        app1 += bytes[i + 1] == 0xE1;
    EXPECT_EQ(app1, 1);
}

// A maker-note directory of the kind exiv2 decodes when the make is "Canon": a plain IFD
// whose value offsets count from the TIFF header. Every value longer than 4 bytes must be
// where its offset says, for exiv2 and for our own reader.
TEST(DcfWrite, MakerNoteValuesAreWhereTheirOffsetsPoint)
{
    TempDir dir;
    complibFileRef folder;
    ASSERT_TRUE(complibMakeFileRef(&folder, dir.path.c_str()));
    dcfFile* f = nullptr;
    ASSERT_EQ(dcfCreateFile(&folder, "canon.jpg", 0, 0, 0, &f), 0u);
    ASSERT_EQ(dcfSetFileFormat(f, 5), 0u);
    dcfIfd* root = nullptr;
    ASSERT_EQ(dcfTagCreateRootIFD(f, &root), 0u);
    const char make[] = "Canon";
    const char model[] = "Canon EOS 5D";
    dcfTagAddEntry(root, 271, 2, sizeof make, make);
    dcfTagAddEntry(root, 272, 2, sizeof model, model);
    dcfIfd* exif = nullptr;
    // The maker notes hang below the EXIF IFD, so that directory is created first and stays open
    // until the notes are closed.
    ASSERT_EQ(dcfTagCreateSubIFD(root, 34665, &exif), 0u);
    const char original[] = "2023:04:05 06:07:08";
    dcfTagAddEntry(exif, 36867, 2, sizeof original, original);
    dcfIfd* notes = nullptr;
    ASSERT_EQ(dcfTagCreateMakerNotes(exif, &notes), 0u);
    const char imageType[] = "IMG:EOS 5D JPEG";          // 16 bytes
    const char owner[] = "Lumeno Codec Test Ownr";        // 22 characters and the NUL
    const uint16_t shorts[3] = {7, 300, 65535};           // 6 bytes, out of line too
    const char tiny[] = "ab";                             // fits the entry
    dcfTagAddEntry(notes, 6, 2, sizeof imageType, imageType);
    dcfTagAddEntry(notes, 9, 2, sizeof owner, owner);
    dcfTagAddEntry(notes, 2, 3, 3, shorts);
    dcfTagAddEntry(notes, 0x10, 2, sizeof tiny, tiny);
    ASSERT_EQ(dcfTagCloseMakerNotes(notes), 0u);
    dcfTagCloseIFD(exif);
    Image img = pattern(64, 48);
    complibRect r = rectOf(img);
    ASSERT_EQ(dcfWriteFile(f, &r, r.height, 0), 0u);
    ASSERT_EQ(dcfCloseFile(f), 0u);

    const std::string path = (dir.path / "canon.jpg").string();
    const Exiv2Read read = exiv2Read(path);
    auto tags = read.tags;
    EXPECT_EQ(read.complaints, std::vector<std::string>()) << "exiv2 has no complaint about " << path;
    ASSERT_FALSE(tags.empty()) << "exiv2 read nothing from " << path << " (the set-up installs it)";
    EXPECT_EQ(tags["Exif.Image.Make"], "Canon");
    EXPECT_EQ(tags["Exif.Photo.DateTimeOriginal"], original);
    EXPECT_EQ(tags["Exif.Canon.ImageType"], imageType);
    EXPECT_EQ(tags["Exif.Canon.OwnerName"], owner);

    // Our reader: the blob's entries, their offsets taken from the TIFF header.
    auto bytes = readBytes(path);
    dcfFile* rf = nullptr;
    ASSERT_EQ(dcfOpenFileOnMemory(bytes.data(), bytes.size(), 0, &rf), 0u);
    dcfIfd* rexif = nullptr;
    ASSERT_EQ(dcfTagOpenIFD(rf, -1, &rexif), 0u);
    dcfTagEntry mn;
    // Tag 37500 is the maker note. Its type 7 is a run of undefined bytes, so the count is the
    // blob's size in bytes.
    ASSERT_EQ(dcfTagFindEntry(rexif, 37500, &mn), 0u);
    EXPECT_EQ(mn.type, 7);
    std::vector<uint8_t> blob(mn.count);
    ASSERT_EQ(dcfTagGetValue(rexif, &mn, blob.data()), 0u);
    dcfTagCloseIFD(rexif);
    dcfCloseFile(rf);
    // The TIFF header follows the six bytes "Exif\0\0", and value offsets count from it. Were APP1
    // the first segment, the identifier would lie at byte 6 and the header at 12. If nothing is
    // found the position lies past the end, and the bounds check in the loop fails.
    const auto tiffAt = std::search(bytes.begin(), bytes.end(), "Exif\0\0", "Exif\0\0" + 6) - bytes.begin() + 6;
    ASSERT_GT(blob.size(), 2u);
    uint16_t n;
    std::memcpy(&n, blob.data(), 2);
    ASSERT_EQ(n, 4);
    std::map<uint16_t, std::vector<uint8_t>> expected = {
        {6, std::vector<uint8_t>(imageType, imageType + sizeof imageType)},
        {9, std::vector<uint8_t>(owner, owner + sizeof owner)},
        {2, std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(shorts), reinterpret_cast<const uint8_t*>(shorts) + 6)}};
    int outOfLine = 0;
    for (int i = 0; i < n; ++i) {
        // A directory is a two-byte count and then 12-byte entries: tag at 0, type at 2, count at
        // 4, value or offset at 8. Entry 2 thus starts at byte 26. The fields are copied out
        // because they need not be aligned, and they are taken in the machine's byte order.
        const uint8_t* e = blob.data() + 2 + 12 * i;
        uint16_t tag, type;
        uint32_t count, value;
        std::memcpy(&tag, e, 2);
        std::memcpy(&type, e + 2, 2);
        std::memcpy(&count, e + 4, 4);
        std::memcpy(&value, e + 8, 4);
        const auto want = expected.find(tag);
        // Only tag 0x10 is absent from the map. Its 3 bytes, NUL included, fit the four-byte
        // field, so the text itself stands where the others have an offset.
        if (want == expected.end()) {
            EXPECT_EQ(std::memcmp(e + 8, tiny, sizeof tiny), 0) << "tag " << tag; // inline
            continue;
        }
        ++outOfLine;
        // Must come before the comparison, which would otherwise read beyond the file when an
        // offset is wrong.
        ASSERT_LE(size_t(tiffAt) + value + want->second.size(), bytes.size()) << "tag " << tag;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(tiffAt + value),
                                       bytes.begin() + long(tiffAt + value + want->second.size())),
                  want->second)
            << "tag " << tag << " at offset " << value;
    }
    // With four entries in all, this makes sure that the loop really followed three offsets and
    // did not pass by taking an entry for an inline one.
    EXPECT_EQ(outOfLine, 3);
}

TEST(DcfWrite, TagDataDefaultsAndLayout)
{
    dcfFile* f = nullptr;
    // No folder or name is needed here: with this flag the handle only builds tag data in memory.
    ASSERT_EQ(dcfCreateFile(nullptr, nullptr, 0, 0, DCF_FLAG_TAGS_ONLY, &f), 0u);
    dcfIfd* root = nullptr;
    ASSERT_EQ(dcfTagCreateRootIFD(f, &root), 0u);
    // IFD0 of 10 entries (the EXIF pointer among them) and an EXIF IFD of 4.
    const uint32_t one = 1;
    // Nine entries; creating the sub-IFD below adds the pointer as the tenth.
    for (uint16_t tag = 256; tag < 265; ++tag)
        dcfTagAddEntry(root, tag, 4, 1, &one);
    dcfIfd* exif = nullptr;
    ASSERT_EQ(dcfTagCreateSubIFD(root, 34665, &exif), 0u);
    const uint32_t rational[2] = {1, 250};
    dcfTagAddEntry(exif, 33434, 5, 1, rational);
    dcfTagAddEntry(exif, 36867, 2, 5, "2024");  // 5 bytes take 8 in the value area
    dcfTagAddEntry(exif, 40961, 3, 1, &one);
    dcfTagAddEntry(exif, 37386, 5, 1, rational); // values end at 192 + 24 = 216
    dcfTagCloseIFD(exif);
    dcfTagCloseIFD(root);
    const uint8_t* data = nullptr;
    uint32_t len = 0;
    // Expected layout, counted from the TIFF header: 8 bytes of header, then IFD0 with 2 + 10 x 12
    // + 4 = 126 bytes in a space of 128, so the EXIF IFD starts at 136. Its 2 + 4 x 12 + 4 = 54
    // bytes take 56, which puts the value area at 192.
    ASSERT_EQ(dcfCreateTagData(f, &data, &len), 0u);
    ASSERT_GE(len, 6u + 192u + 16u);
    EXPECT_EQ(std::memcmp(data, "Exif\0\0", 6), 0);
    const uint8_t* tiff = data + 6;
    uint32_t exifOffset, ratOffset;
    // Skips the header, the count and nine entries to reach the value field of the tenth. The
    // pointer is last because 34665 is the highest tag in IFD0.
    std::memcpy(&exifOffset, tiff + 8 + 2 + 12 * 9 + 8, 4);
    EXPECT_EQ(exifOffset, 136u);
    std::memcpy(&ratOffset, tiff + 136 + 2 + 8, 4); // the first EXIF entry's value offset
    EXPECT_EQ(ratOffset, 192u);                      // E = 8 + 128 + 56
    EXPECT_EQ(len - 6, 224u); // padded with 8 spaces
    for (uint32_t i = 216; i < 224; ++i)
        EXPECT_EQ(tiff[i], ' ');
    dcfFile* r = nullptr;
    // The reader takes the block from the TIFF header on, so the six identifier bytes are left
    // out. It is opened on memory that f handed out and is therefore closed before f.
    ASSERT_EQ(dcfOpenTagData(data + 6, len - 6, 0, &r), 0u);
    EXPECT_EQ(tagsOf(r, -1), (std::set<uint16_t>{33434, 36867, 37386, 40961}));
    dcfCloseFile(r);
    dcfCloseFile(f);

    // Without caller tags a written file carries exactly the defaults.
    TempDir dir;
    complibFileRef folder;
    complibMakeFileRef(&folder, dir.path.c_str());
    ASSERT_EQ(dcfCreateFile(&folder, "plain.jpg", 0, 0, 0, &f), 0u);
    ASSERT_EQ(dcfSetFileFormat(f, 5), 0u);
    Image img = pattern(16, 16);
    complibRect ir = rectOf(img);
    ASSERT_EQ(dcfWriteFile(f, &ir, 16, 0), 0u);
    uint8_t big[65535] = {};
    // A JPEG segment's 16-bit length counts its own two bytes, so at most 65533 bytes of content
    // fit and 65535 must be refused.
    EXPECT_EQ(dcfWriteJPEGMarkerSegment(f, 0xFFEE, big, 65535), COMPLIB_E_ARG);
    dcfCloseFile(f);
    auto bytes = readBytes((dir.path / "plain.jpg").string());
    ASSERT_EQ(dcfOpenFileOnMemory(bytes.data(), bytes.size(), 0, &r), 0u);
    // Compared with the file that had caller tags, 274 and 306 are gone; the resolution unit, the
    // positioning and the EXIF pointer remain.
    EXPECT_EQ(tagsOf(r, 0), (std::set<uint16_t>{296, 531, 34665}));
    EXPECT_EQ(tagsOf(r, -1), (std::set<uint16_t>{37121}));
    dcfCloseFile(r);
}

TEST(DcfWrite, UncompressedTiffReadBackByLibtiff)
{
    TempDir dir;
    complibFileRef folder;
    complibMakeFileRef(&folder, dir.path.c_str());
    dcfFile* f = nullptr;
    ASSERT_EQ(dcfCreateFile(&folder, "out.tif", 0, 0, 0, &f), 0u);
    // Format 4 selects TIFF, where the JPEG tests use 5. Marker segments have no place in such a
    // file, so the call below is refused with COMPLIB_E_NOJPEG.
    ASSERT_EQ(dcfSetFileFormat(f, 4), 0u);
    ASSERT_EQ(dcfSetColorSpace(f, 2, 0), 0u);
    const uint8_t seg[4] = {1, 2, 3, 4};
    EXPECT_EQ(dcfWriteJPEGMarkerSegment(f, 0xFFE2, seg, 4), COMPLIB_E_NOJPEG);
    Image img = pattern(640, 480);
    complibRect r = rectOf(img);
    ASSERT_EQ(dcfWriteFile(f, &r, 480, 0), 0u);
    ASSERT_EQ(dcfCloseFile(f), 0u);
    std::string path = (dir.path / "out.tif").string();
    TIFF* t = TIFFOpen(path.c_str(), "rc"); // no strip chopping: see the file's own strips
    ASSERT_NE(t, nullptr);
    uint32_t w = 0, h = 0;
    uint16_t photometric = 0, spp = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    EXPECT_EQ(w, 640u);
    EXPECT_EQ(h, 480u);
    EXPECT_EQ(photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(spp, 3);
    // The whole image is one strip of 640 x 480 x 3 = 921600 bytes, with no padding at the row
    // ends.
    EXPECT_EQ(TIFFNumberOfStrips(t), 1u);
    EXPECT_EQ(TIFFStripSize(t), 640 * 480 * 3);
    std::vector<uint8_t> line(640 * 3);
    for (uint32_t y : {0u, 123u, 479u}) {
        ASSERT_EQ(TIFFReadScanline(t, line.data(), y, 0), 1);
        // Our pixels are stored blue first and the file's red first, hence the index 2 - c. At x =
        // 17, y = 0 the image holds 51, 111, 171 and the scanline must read 171, 111, 51. The
        // first and last columns and rows are included to catch a wrong row length or start.
        for (int x : {0, 17, 639})
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(line[size_t(x) * 3 + c], img.pixels[(size_t(y) * 640 + x) * 3 + 2 - c]);
    }
    TIFFClose(t);
}

} // namespace
