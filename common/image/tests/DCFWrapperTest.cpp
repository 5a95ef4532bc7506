// The DCF wrapper on EXIF JPEGs and TIFFs made by exiftool, checked against what exiftool
// itself reports on the same files.
#include "common/image/DCFWrapper.h"

#include "platform/testsupport/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QString fixture(const char* name) { return testsupport::sourceDir() + "/codec/tests/data/" + name; }

// exiftool's numeric view of a file, or an empty object when exiftool is missing.
QJsonObject exiftool(const QString& path)
{
    // An empty object makes the comparing tests skip, so a machine without the tool still runs the
    // others.
    if (QStandardPaths::findExecutable("exiftool").isEmpty())
        return {};
    QProcess p;
    // `-n` keeps raw numbers instead of words, which lets orientation be compared as an integer.
    // `-G1` puts the group before each name, hence keys such as "IFD0:Orientation" in the lookups.
    p.start("exiftool", {"-j", "-n", "-G1", path});
    p.waitForFinished(30000);
    auto doc = QJsonDocument::fromJson(p.readAllStandardOutput());
    // The tool prints an array with one object per file. Output that is cut off by the 30-second
    // limit or does not parse gives an empty array, and so an empty object, as if the tool were
    // missing.
    return doc.array().isEmpty() ? QJsonObject() : doc.array().at(0).toObject();
}

// Holds a file handle for one scope. Declare it before any Ifd made from it: destruction runs in
// reverse order, so the IFDs close while the file is still open.
struct Opened {
    void* file = nullptr;
    explicit Opened(const QString& path) : file(DCFWrapper::openFile(path)) {}
    ~Opened() { DCFWrapper::closeFile(file); }
};

// The constructor drops the result of the open call, so tests look for a null handle instead. In
// these tests 0 and 1 select the main and thumbnail IFDs, -1 the EXIF one, -4 GPS, and both -2 and
// -3 interoperability.
struct Ifd {
    void* handle = nullptr;
    Ifd(void* file, int n) { DCFWrapper::tagOpenIFD(file, n, &handle); }
    ~Ifd() { DCFWrapper::tagCloseIFD(handle); }
};

// Needs at least two bytes in b. They are read in the host's byte order, so a file in the other
// order matches only if the wrapper has already converted the value.
uint16_t u16(const QByteArray& b) { uint16_t v; std::memcpy(&v, b.constData(), 2); return v; }
uint32_t u32(const QByteArray& b, int i = 0)
{
    // Stays 0 when the four bytes do not lie wholly inside b. In a 24-byte value, index 5 reads
    // bytes 20 to 23, while index 6 would start at 24 and gives 0.
    uint32_t v = 0;
    const qsizetype at = qsizetype(4) * i;
    if (at >= 0 && at + 4 <= b.size())
        std::memcpy(&v, b.constData() + at, 4);
    return v;
}

class WrapperVsExiftool : public ::testing::TestWithParam<const char*> {};

TEST_P(WrapperVsExiftool, OrientationDateVersionColourSpace)
{
    QString path = fixture(GetParam());
    QJsonObject ref = exiftool(path);
    if (ref.isEmpty())
        GTEST_SKIP() << "exiftool not installed";
    Opened f(path);
    ASSERT_NE(f.file, nullptr);
    Ifd ifd0(f.file, 0), exif(f.file, -1);
    ASSERT_NE(ifd0.handle, nullptr);
    ASSERT_NE(exif.handle, nullptr);
    DCFWTagEntry e;
    QByteArray v;
    // Tags exiftool does not report must be absent for us too.
    EXPECT_EQ(DCFWrapper::getValueWithTag(ifd0.handle, 274, &e, &v), ref.contains("IFD0:Orientation"));
    // The value is compared only when the tag is expected, because v holds nothing to read after a
    // lookup that finds no tag.
    if (ref.contains("IFD0:Orientation")) {
        EXPECT_EQ(u16(v), ref.value("IFD0:Orientation").toInt());
    }
    EXPECT_EQ(DCFWrapper::getValueWithTag(exif.handle, 36867, &e, &v), ref.contains("ExifIFD:DateTimeOriginal"));
    if (ref.contains("ExifIFD:DateTimeOriginal")) {
        // Going through constData() ends the text at the first NUL, so a terminator counted in the
        // value does not disturb the comparison.
        EXPECT_EQ(QString::fromLatin1(v.constData()), ref.value("ExifIFD:DateTimeOriginal").toString());
    }
    ASSERT_TRUE(DCFWrapper::getValueWithTag(exif.handle, 36864, &e, &v));
    EXPECT_EQ(v.size(), 4); // four ASCII digits, no terminating NUL
    // JSON may carry the version as a number, which loses its leading zero. Padding to four places
    // turns 230 back into "0230".
    EXPECT_EQ(QString::fromLatin1(v), ref.value("ExifIFD:ExifVersion").toVariant().toString().rightJustified(4, '0'));
    if (ref.contains("ExifIFD:ColorSpace")) {
        ASSERT_TRUE(DCFWrapper::getValueWithTag(exif.handle, 40961, &e, &v));
        EXPECT_EQ(u16(v), ref.value("ExifIFD:ColorSpace").toInt());
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WrapperVsExiftool,
                         ::testing::Values("exif_full.jpg", "exif_uncalibrated.jpg", "exif_bigendian.jpg", "exif.tif"));

TEST(DCFWrapper, GpsInteroperabilityAndThumbnailAgreeWithExiftool)
{
    QString path = fixture("exif_full.jpg");
    QJsonObject ref = exiftool(path);
    if (ref.isEmpty())
        GTEST_SKIP() << "exiftool not installed";
    Opened f(path);
    ASSERT_NE(f.file, nullptr);
    int format = 0;
    ASSERT_TRUE(DCFWrapper::getFileFormat(f.file, &format));
    EXPECT_EQ(format, 5);
    DCFWTagEntry e;
    QByteArray v;
    {
        Ifd gps(f.file, -4);
        ASSERT_NE(gps.handle, nullptr);
        ASSERT_TRUE(DCFWrapper::getValueWithTag(gps.handle, 2, &e, &v)); // GPSLatitude
        ASSERT_EQ(v.size(), 24);
        // Three rationals of numerator and denominator, four bytes each, hold degrees, minutes and
        // seconds: 35/1, 30/1, 36/1 would give 35 + 0.5 + 0.01 = 35.51. The size check above comes
        // first because u32 returns 0 past the end, which would become a zero denominator.
        double lat = double(u32(v, 0)) / u32(v, 1) + double(u32(v, 2)) / u32(v, 3) / 60 + double(u32(v, 4)) / u32(v, 5) / 3600;
        EXPECT_NEAR(lat, ref.value("GPS:GPSLatitude").toDouble(), 1e-4);
        ASSERT_TRUE(DCFWrapper::getValueWithTag(gps.handle, 1, &e, &v));
        EXPECT_EQ(v.left(1), QByteArray("N"));
    }
    for (int n : {-2, -3}) {
        Ifd interop(f.file, n);
        ASSERT_NE(interop.handle, nullptr);
        ASSERT_TRUE(DCFWrapper::getValueWithTag(interop.handle, 1, &e, &v));
        EXPECT_EQ(QString::fromLatin1(v.constData()), ref.value("InteropIFD:InteropIndex").toString());
    }
    Ifd ifd1(f.file, 1);
    ASSERT_NE(ifd1.handle, nullptr);
    ASSERT_TRUE(DCFWrapper::getValueWithTag(ifd1.handle, 513, &e, &v));
    // Copied out at once, since the next lookup reuses v for the length.
    uint32_t offset = u32(v);
    ASSERT_TRUE(DCFWrapper::getValueWithTag(ifd1.handle, 514, &e, &v));
    uint32_t length = u32(v);
    // exiftool counts the thumbnail from the start of the file, the tag from the TIFF header.
    QByteArray bytes = testsupport::readFile(path);
    // The length 6 is given because the marker contains NULs, at which a plain C string would end.
    // With the marker at byte 6 the TIFF header starts at 12, and a tag offset of 500 means file
    // position 512.
    qsizetype header = bytes.indexOf(QByteArray("Exif\0\0", 6)) + 6;
    EXPECT_EQ(int64_t(offset) + header, ref.value("IFD1:ThumbnailOffset").toInteger());
    EXPECT_EQ(int64_t(length), ref.value("IFD1:ThumbnailLength").toInteger());
    // FF D8 opens every JPEG stream, so the offset is also checked against the picture's real
    // bytes and not only against the tool's report.
    EXPECT_EQ(uint8_t(bytes.at(header + offset)), 0xFF);
    EXPECT_EQ(uint8_t(bytes.at(header + offset + 1)), 0xD8);
}

TEST(DCFWrapper, EntryWalkAndMissingTags)
{
    Opened f(fixture("exif_uncalibrated.jpg"));
    ASSERT_NE(f.file, nullptr);
    Ifd exif(f.file, -1);
    ASSERT_NE(exif.handle, nullptr);
    int n = DCFWrapper::tagGetIFDEntryCount(exif.handle);
    ASSERT_GT(n, 0);
    int seen = 0;
    DCFWTagEntry e;
    unsigned previous = 0;
    while (DCFWrapper::tagFindNextEntry(exif.handle, &e)) {
        // Strictly rising tags rule out an entry being returned twice. Together with the count
        // below, this shows that the walk neither repeats nor drops entries.
        EXPECT_GT(e.tag(), previous);
        previous = e.tag();
        ++seen;
    }
    EXPECT_EQ(seen, n);
    DCFWTagEntry untouched;
    // The 7 and the "unchanged" text are marks: a failed lookup must leave both outputs as they
    // were.
    untouched.setTag(7);
    QByteArray v("unchanged");
    EXPECT_FALSE(DCFWrapper::getValueWithTag(exif.handle, 37385, &untouched, &v)); // no Flash tag
    EXPECT_EQ(untouched.tag(), 7);
    EXPECT_EQ(v, QByteArray("unchanged"));
    // The thumbnail IFD is absent in this file.
    void* ifd1 = nullptr;
    EXPECT_FALSE(DCFWrapper::tagOpenIFD(f.file, 1, &ifd1));
}

TEST(DCFWrapper, TagDataAndRefusals)
{
    QByteArray bytes = testsupport::readFile(fixture("exif_full.jpg"));
    qsizetype header = bytes.indexOf(QByteArray("Exif\0\0", 6)) + 6;
    // Reading starts at the TIFF header inside the JPEG, so this is bare tag data and reports
    // format 12, where the same picture opened as a file reports 5.
    void* tags = DCFWrapper::openTagData(&bytes, bytes, int(header));
    ASSERT_NE(tags, nullptr);
    int format = 0;
    EXPECT_TRUE(DCFWrapper::getFileFormat(tags, &format));
    EXPECT_EQ(format, 12);
    {
        // The inner scope closes this IFD before closeFile is called by hand below.
        Ifd exif(tags, -1);
        DCFWTagEntry e;
        QByteArray v;
        EXPECT_TRUE(DCFWrapper::getValueWithTag(exif.handle, 36864, &e, &v));
        EXPECT_EQ(v, QByteArray("0230"));
    }
    DCFWrapper::closeFile(tags);

    // Starting at the very end leaves no data, and starting five bytes earlier leaves less than
    // the eight-byte TIFF header.
    EXPECT_EQ(DCFWrapper::openTagData(&bytes, bytes, int(bytes.size())), nullptr);
    EXPECT_EQ(DCFWrapper::openTagData(&bytes, bytes, int(bytes.size()) - 5), nullptr);
    EXPECT_EQ(DCFWrapper::openTagData(nullptr, bytes, int(header)), nullptr);
    EXPECT_EQ(DCFWrapper::openFile(fixture("not_a_jpeg.png")), nullptr);
    EXPECT_EQ(DCFWrapper::openFile(QString()), nullptr);
    EXPECT_EQ(DCFWrapper::tagGetIFDEntryCount(nullptr), -1);
    EXPECT_FALSE(DCFWrapper::tagCloseIFD(nullptr));

    // Pairs of TIFF field type and bytes per value. Types 5 and 10 are rationals made of two
    // 4-byte numbers; 0 and 13 lie outside the range 1 to 12 and give 0.
    struct Row {
        int type, size;
    } rows[] = {{1, 1}, {2, 1}, {3, 2}, {4, 4}, {5, 8}, {7, 1}, {9, 4}, {10, 8}, {11, 4}, {12, 8}, {0, 0}, {13, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(DCFWrapper::dataSizeWithTagType(r.type), r.size) << r.type;
    EXPECT_EQ(DCFWrapper::valueSizeWithTagEntry(nullptr), 0u);
}

// A 128-byte little-endian TIFF whose IFD0 holds an ImageDescription of `count` ASCII
// bytes at offset 60, of which the file holds 17 ("A small picture.").
QByteArray tiffWithDescriptionCount(uint32_t count)
{
    // Header in bytes 0 to 7, entry count at 8, three 12-byte entries from 10 to 45, next-IFD
    // offset at 46, text from 60 to 76. The rest stays zero.
    QByteArray t(128, '\0');
    // These helpers write in host order, which must be little-endian to agree with the "II" mark.
    auto put16 = [&](int at, uint16_t v) { std::memcpy(t.data() + at, &v, 2); };
    auto put32 = [&](int at, uint32_t v) { std::memcpy(t.data() + at, &v, 4); };
    t[0] = 'I';
    t[1] = 'I';
    put16(2, 42);
    put32(4, 8);
    put16(8, 3); // three entries: 256, 257, 270
    const struct {
        uint16_t tag, type;
        uint32_t count, value;
    } entries[] = {{256, 4, 1, 1}, {257, 4, 1, 1}, {270, 2, count, 60}};
    for (int i = 0; i < 3; ++i) {
        put16(10 + 12 * i, entries[i].tag);
        put16(12 + 12 * i, entries[i].type);
        put32(14 + 12 * i, entries[i].count);
        put32(18 + 12 * i, entries[i].value);
    }
    put32(46, 0);
    // Sixteen characters and the literal's own NUL make the 17 bytes.
    std::memcpy(t.data() + 60, "A small picture.", 17);
    return t;
}

TEST(DCFWrapper, CountsAreCheckedAgainstTheFileBeforeAnythingIsAllocated)
{
    QTemporaryDir dir;
    const QString honest = dir.filePath("honest.tif"), lying = dir.filePath("lying.tif");
    ASSERT_TRUE(testsupport::writeFile(honest, tiffWithDescriptionCount(17)));
    // 0x3FFFFFF0 plus the offset 60 still fits in 32 bits, so the refusal has to come from
    // comparing with the file's 128 bytes and not from a sum that wraps round.
    ASSERT_TRUE(testsupport::writeFile(lying, tiffWithDescriptionCount(0x3FFFFFF0)));
    auto description = [](const QString& path, QByteArray* text) {
        Opened f(path);
        Ifd ifd0(f.file, 0);
        DCFWTagEntry e;
        return ifd0.handle && DCFWrapper::getValueWithTag(ifd0.handle, 270, &e, text);
    };
    QByteArray text;
    ASSERT_TRUE(description(honest, &text));
    EXPECT_EQ(text, QByteArray("A small picture.", 17));
    // The claim of about 1 GiB is refused without being allocated: 64 MiB are plenty.
    EXPECT_TRUE(testsupport::runWithMemoryHeadroom(
        [&] {
            // The mark shows that a refused lookup leaves the caller's buffer alone, besides
            // returning false.
            QByteArray none("unchanged");
            return !description(lying, &none) && none == "unchanged";
        },
        std::size_t(64) << 20));
}

} // namespace
