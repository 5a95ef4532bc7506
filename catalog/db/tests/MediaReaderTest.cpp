// The reader of picture properties, on real files, with exiv2 as the oracle.
#include "CatalogFixtures.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/ImageProperties.h"
#include "platform/testsupport/TestSupport.h"

#include <QRandomGenerator>

#include <sys/stat.h>

using namespace fixtures;

namespace {

class MediaReader : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

TEST_F(MediaReader, JpegPropertiesComeFromItsHeaders)
{
    ExifFields f;
    f.dateTimeOriginal = QStringLiteral("2011:07:04 18:30:05");
    f.dateTimeDigitized = QStringLiteral("2011:07:05 09:00:00");
    f.userComment = QStringLiteral("at the lake");
    f.keywords = {QStringLiteral("a"), QStringLiteral("b")};
    f.orientation = 6;
    ASSERT_TRUE(writeJpeg(path("full.jpg"), 64, 48, f));
    const auto p = catalogmedia::readImageProperties(path("full.jpg"));
    EXPECT_TRUE(p.decodable);
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 48);
    EXPECT_FALSE(p.hasAlpha);
    EXPECT_EQ(p.dateTimeOriginal, f.dateTimeOriginal);
    EXPECT_EQ(p.dateTimeDigitized, f.dateTimeDigitized);
    EXPECT_EQ(p.userComment, f.userComment);
    EXPECT_EQ(p.keywords, f.keywords);
    EXPECT_EQ(p.orientation, 6);

    ASSERT_TRUE(toolAvailable("exiv2")) << "exiv2 is listed in scripts/deps/catalog-db.txt";
    {
        // The same file as exiv2 reads it.
        QByteArray out;
        ASSERT_TRUE(run(QStringLiteral("exiv2"), {QStringLiteral("-q"), QStringLiteral("-Pkv"), path("full.jpg")}, &out));
        const QString text = QString::fromUtf8(out).simplified();
        EXPECT_TRUE(text.contains(QLatin1String("Exif.Photo.DateTimeOriginal 2011:07:04 18:30:05"))) << out.constData();
        EXPECT_TRUE(text.contains(QLatin1String("Exif.Photo.UserComment charset=Ascii at the lake"))) << out.constData();
        EXPECT_TRUE(text.contains(QLatin1String("Iptc.Application2.Keywords a Iptc.Application2.Keywords b")))
            << out.constData();
    }

    ASSERT_TRUE(writeJpeg(path("plain.jpg"), 30, 20));
    const auto plain = catalogmedia::readImageProperties(path("plain.jpg"));
    EXPECT_TRUE(plain.decodable);
    EXPECT_TRUE(plain.dateTimeOriginal.isNull());
    EXPECT_TRUE(plain.userComment.isNull());
    EXPECT_TRUE(plain.keywords.isEmpty());
}

// The EXIF dates of a small JPEG claiming a billion bytes each are refused without the
// reader allocating what they claim; the picture itself still reads.
TEST_F(MediaReader, TagCountsBeyondTheFileAreRefusedWithoutAllocating)
{
    ExifFields f;
    f.dateTimeOriginal = QStringLiteral("2011:07:04 18:30:05");
    f.dateTimeDigitized = QStringLiteral("2011:07:05 09:00:00");
    QByteArray jpeg = jpegWithExif(64, 48, f);
    int patched = 0;
    for (const quint16 tag : {quint16(0x9003), quint16(0x9004)}) {
        // tag, ASCII, count 20, in either byte order
        const char le[8] = {char(tag & 0xFF), char(tag >> 8), 2, 0, 20, 0, 0, 0};
        const char be[8] = {char(tag >> 8), char(tag & 0xFF), 0, 2, 0, 0, 0, 20};
        for (const char* entry : {le, be}) {
            const qsizetype at = jpeg.indexOf(QByteArray(entry, 8));
            if (at < 0)
                continue;
            const bool little = entry == le;
            const char huge[4] = {char(little ? 0xFF : 0x3F), char(0xFF), char(0xFF), char(little ? 0x3F : 0xFF)};
            jpeg.replace(at + 4, 4, QByteArray(huge, 4));
            ++patched;
        }
    }
    ASSERT_EQ(patched, 2);
    ASSERT_TRUE(testsupport::writeFile(path("claims.jpg"), jpeg));
    EXPECT_TRUE(testsupport::runWithMemoryHeadroom(
        [&] {
            const auto p = catalogmedia::readImageProperties(path("claims.jpg"));
            return p.decodable && p.width == 64 && p.dateTimeOriginal.isEmpty() && p.dateTimeDigitized.isEmpty();
        },
        std::size_t(128) << 20));
}

// A JPEG is read from its head at once. Its metadata lying far into the file behind other
// segments is still found; a segment claiming more than the file holds, and a file cut
// before its scan, read as they do through the file; a FIFO under a picture's name is
// refused without waiting for a writer.
TEST_F(MediaReader, AJpegsHeadersAreFoundWhereverTheyLieBeforeItsScan)
{
    ExifFields f;
    f.dateTimeOriginal = QStringLiteral("2011:07:04 18:30:05");
    f.userComment = QStringLiteral("far in");
    f.keywords = {QStringLiteral("deep")};
    f.orientation = 8;
    const QByteArray plain = jpegWithExif(64, 48, f);
    // Five 60,000-byte segments between the start of image and the EXIF block.
    QByteArray padded = plain.left(2);
    for (int i = 0; i < 5; ++i)
        padded += QByteArray("\xFF\xE2\xEA\x62", 4) + QByteArray(60000, char(0x20 + i));
    padded += plain.mid(2);
    ASSERT_TRUE(testsupport::writeFile(path("padded.jpg"), padded));
    const auto p = catalogmedia::readImageProperties(path("padded.jpg"));
    EXPECT_TRUE(p.decodable);
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 48);
    EXPECT_EQ(p.dateTimeOriginal, f.dateTimeOriginal);
    EXPECT_EQ(p.userComment, f.userComment);
    EXPECT_EQ(p.keywords, f.keywords);
    EXPECT_EQ(p.orientation, 8);

    // A first segment that claims to run past the end of the file, and a file cut just
    // before its scan: neither has a picture.
    QByteArray claims = plain;
    claims.insert(2, QByteArray("\xFF\xE3\xFF\xFF", 4));
    ASSERT_TRUE(testsupport::writeFile(path("claims.jpg"), claims));
    EXPECT_FALSE(catalogmedia::readImageProperties(path("claims.jpg")).decodable);
    ASSERT_TRUE(testsupport::writeFile(path("cut.jpg"), plain.left(plain.indexOf(QByteArray("\xFF\xDA", 2)))));
    EXPECT_FALSE(catalogmedia::readImageProperties(path("cut.jpg")).decodable);

    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.jpg")).constData(), 0600), 0);
    EXPECT_FALSE(catalogmedia::readImageProperties(path("fifo.jpg")).decodable);
}

// EXIF date texts: exactly "yyyy:MM:dd HH:mm:ss" in ASCII digits, spaces around allowed,
// a date that cannot be and the all-zero placeholder refused.
TEST(DateText, OnlyAnExifDateOfRealDaysAndTimesIsADate)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"2011:07:04 18:30:05", true}, {"  2011:07:04 18:30:05 ", true}, {"0000:00:00 00:00:00", false},
        {"2011:13:04 18:30:05", false}, {"2011:02:30 18:30:05", false}, {"2011:07:04 24:00:00", false},
        {"2011-07-04 18:30:05", false}, {"2011:07:04T18:30:05", false}, {"2011:07:04 18:30:05x", false},
        {"2011:07:04 18:30", false}, {"201a:07:04 18:30:05", false}, {"", false},
    };
    for (const Case& c : cases) {
        const QDateTime date = CORVEXHelper::dateWithDateString(QString::fromLatin1(c.text));
        EXPECT_EQ(date.isValid(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(date.date(), QDate(2011, 7, 4)) << c.text;
            EXPECT_EQ(date.time(), QTime(18, 30, 5)) << c.text;
        }
    }
    // Digits of another script are no EXIF digits.
    EXPECT_FALSE(CORVEXHelper::dateWithDateString(QString::fromUtf8("\u0662\u0660\u0661\u0661:07:04 18:30:05")).isValid());
}

TEST_F(MediaReader, AlphaIsFoundInPngAndTiff)
{
    ASSERT_TRUE(writePng(path("alpha.png"), 20, 10, true));
    ASSERT_TRUE(writePng(path("opaque.png"), 20, 10, false));
    ASSERT_TRUE(writeTiff(path("t.tif"), 33, 17));
    const auto a = catalogmedia::readImageProperties(path("alpha.png"));
    const auto o = catalogmedia::readImageProperties(path("opaque.png"));
    const auto t = catalogmedia::readImageProperties(path("t.tif"));
    EXPECT_TRUE(a.decodable && a.hasAlpha);
    EXPECT_TRUE(o.decodable && !o.hasAlpha);
    EXPECT_EQ(o.width, 20);
    EXPECT_TRUE(t.decodable);
    EXPECT_EQ(t.width, 33);
    EXPECT_EQ(t.height, 17);
}

TEST_F(MediaReader, DamagedFilesGiveNothingAndNeverReadOutOfBounds)
{
    ExifFields f;
    f.dateTimeOriginal = QStringLiteral("2011:07:04 18:30:05");
    f.keywords = {QStringLiteral("kw")};
    const QByteArray good = jpegWithExif(40, 30, f);
    QRandomGenerator rng(7);
    // Truncations and byte flips of a file with metadata; the reader must not crash or
    // hang, and a file cut inside its headers has no size.
    for (int i = 0; i < 300; ++i) {
        QByteArray bad = good;
        if (i % 2)
            bad.truncate(rng.bounded(qsizetype(400)));
        else
            for (int k = 0; k < 8; ++k)
                bad[rng.bounded(qsizetype(std::min<qsizetype>(bad.size(), 600)))] = char(rng.generate());
        ASSERT_TRUE(testsupport::writeFile(path("bad.jpg"), bad));
        catalogmedia::readImageProperties(path("bad.jpg"));
    }
    ASSERT_TRUE(testsupport::writeFile(path("cut.jpg"), good.left(40)));
    EXPECT_FALSE(catalogmedia::readImageProperties(path("cut.jpg")).decodable);
    ASSERT_TRUE(testsupport::writeFile(path("text.png"), "not a picture at all"));
    EXPECT_FALSE(catalogmedia::readImageProperties(path("text.png")).decodable);
    EXPECT_FALSE(catalogmedia::readImageProperties(path("missing.jpg")).decodable);
}

} // namespace
