// Decodes judged from the header before a reader is given the file: what a header declares
// beyond what its data holds is refused as damaged, a decode past the bound as too large, both
// before anything is allocated for them; sound pictures decode as before; and what the probe
// reckons a decode takes is never less than what the reader really takes.
#include "platform/imageio/DecodeProbe.h"
#include "platform/imageio/ImageSource.h"
#include "platform/imageio/PictureReader.h"

#include "platform/testsupport/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using platform::DecodeProbe;
using platform::ImageSource;
using platform::PictureReader;

namespace {

constexpr qint64 kMB = qint64(1) << 20;

// One decode in a process of its own (decode-peak): whether the file opened, the size it
// decoded to, how much the process's peak resident size grew meanwhile, and what the decode
// layer said. The process may grow by `headroomMB` at most, so that a decode let through by
// mistake cannot take the machine.
struct Weighed {
    bool ran = false;
    bool opened = false;
    QSize decoded;
    qint64 growth = -1;
    QStringList said;

    // The message that names `path`, or nothing.
    QString saidOf(const QString& path) const
    {
        for (const QString& line : said) {
            if (line.contains(QLatin1Char('"') + path + QLatin1Char('"')))
                return line;
        }
        return {};
    }
};

Weighed weighed(const char* through, const QString& path, const QSize& scaled, int headroomMB)
{
    QProcess process;
    process.start(qEnvironmentVariable("LUMENO_DECODE_PEAK"),
                  {QLatin1String(through), path, QString::number(scaled.isValid() ? scaled.width() : 0),
                   QString::number(scaled.isValid() ? scaled.height() : 0), QString::number(headroomMB)});
    Weighed w;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return w;
    }
    const QJsonObject out = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    w.ran = !out.isEmpty();
    w.opened = out.value(QStringLiteral("opened")).toBool();
    const QStringList decoded = out.value(QStringLiteral("decoded")).toString().split(QStringLiteral(" x "));
    if (decoded.size() == 2)
        w.decoded = QSize(decoded[0].toInt(), decoded[1].toInt());
    w.growth = qint64(out.value(QStringLiteral("growth")).toDouble());
    for (const QJsonValue& v : out.value(QStringLiteral("said")).toArray())
        w.said.append(v.toString());
    return w;
}

QImage pattern(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor((x * 7 + y) % 256, (y * 5) % 256, (x + y * 3) % 256, 255 - (x % 64)));
    }
    return image;
}

// A GIF of the picture in its first 256 colours (Qt has no GIF writer): its codes written
// uncoded, nine bits each, with a clear code before the code table would need a tenth bit.
QByteArray gifOf(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_Indexed8);
    QList<QRgb> colours = image.colorTable();
    colours.resize(256);
    QByteArray out("GIF89a");
    const auto le16 = [&out](int v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    };
    le16(image.width());
    le16(image.height());
    out.append(char(0xF7)).append('\0').append('\0');
    for (QRgb c : colours)
        out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    out.append(',');
    le16(0);
    le16(0);
    le16(image.width());
    le16(image.height());
    out.append('\0').append(char(8));
    QByteArray data;
    quint32 pending = 0;
    int bits = 0;
    const auto put = [&](int code) {
        pending |= quint32(code) << bits;
        for (bits += 9; bits >= 8; bits -= 8, pending >>= 8)
            data.append(char(pending & 0xFF));
    };
    put(256);
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x, ++sinceClear) {
            if (sinceClear == 254) {
                put(256);
                sinceClear = 0;
            }
            put(row[x]);
        }
    }
    put(257);
    if (bits > 0)
        data.append(char(pending & 0xFF));
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - i);
        out.append(char(n)).append(data.mid(i, n));
    }
    return out.append('\0').append(';');
}

bool write(const QImage& image, const QString& path, const QByteArray& format, bool progressive = false,
           int compression = -1)
{
    if (format == "gif")
        return testsupport::writeFile(path, gifOf(image));
    QImageWriter writer(path, format);
    writer.setProgressiveScanWrite(progressive);
    if (compression >= 0)
        writer.setCompression(compression);
    return writer.write(image);
}

QSize longestSide(const QSize& size, int side)
{
    return size.scaled(side, side, Qt::KeepAspectRatio);
}

} // namespace

// Headers that declare far more pixels than the file's data can hold, in every format a reader
// here takes: the file does not open, no reader decodes it at any size, nothing is allocated
// for what it declares, and the refusal names the file. (Before, the 65000 x 65000 progressive
// JPEG took all the memory of the machine for a thumbnail.)
TEST(DecodeProbe, HeadersThatDeclareMoreThanTheirDataHoldsAreRefusedAsDamaged)
{
    QTemporaryDir dir;
    const QStringList names {QStringLiteral("progressive-65000.jpg"), QStringLiteral("progressive-20000.jpg"),
                             QStringLiteral("baseline-65000.jpg"), QStringLiteral("baseline-20000.jpg"),
                             QStringLiteral("declares-1000000.png"), QStringLiteral("declares-20000.png"),
                             QStringLiteral("declares-65535.gif"), QStringLiteral("declares-50000.bmp"),
                             QStringLiteral("declares-60000.tif"), QStringLiteral("declares-60000-deflate.tif")};
    ASSERT_TRUE(testsupport::makeOversizedPictures(dir.path(), names));
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        EXPECT_EQ(DecodeProbe::readFile(path).judge(QSize(1, 1)), DecodeProbe::Verdict::Damaged) << name.toStdString();
        for (const char* through : {"source", "reader"}) {
            for (const QSize& size : {QSize(), QSize(288, 288)}) {
                SCOPED_TRACE(name.toStdString() + " through the " + through + (size.isValid() ? " at 288" : " whole"));
                const Weighed w = weighed(through, path, size, 2048);
                ASSERT_TRUE(w.ran) << "the decode's process failed";
                EXPECT_EQ(w.opened, QByteArray(through) == "reader");
                EXPECT_FALSE(w.decoded.isValid());
                EXPECT_LT(w.growth, 32 * kMB);
                EXPECT_TRUE(w.saidOf(path).contains(QLatin1String(" is damaged: "))) << w.said.join(QLatin1Char('\n')).toStdString();
            }
        }
    }
}

// Sound headers of pictures whose decode takes gigabytes (libjpeg's coefficients of a whole
// progressive frame at any size asked for, a run-length bitmap, a GIF screen around one
// pixel, a lossless WebP of one colour): the file opens and tells its size, but every decode
// past the bound is refused before the reader allocates it, naming the file; what fits
// decodes, within what was reckoned.
TEST(DecodeProbe, DecodesPastTheBoundAreRefusedBeforeTheReaderAllocates)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::makeOversizedPictures(dir.path()));
    const struct {
        const char* name;
        bool thumbnail; // at 288 on the longer side, else whole
    } cases[] = {
        {"sound-progressive-16000.jpg", true}, {"sound-progressive-16000.jpg", false},
        {"sound-baseline-20000.jpg", false},   {"lossless-16383.webp", true},
        {"screen-60000.gif", true},            {"runs-16000.bmp", true},
        {"runs-16000.bmp", false},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        const DecodeProbe probe = DecodeProbe::readFile(path);
        ASSERT_FALSE(probe.damaged()) << c.name;
        const QSize scaled = c.thumbnail ? longestSide(probe.size(), 288) : QSize();
        for (const char* through : {"source", "reader"}) {
            SCOPED_TRACE(std::string(c.name) + " through the " + through + (c.thumbnail ? " at 288" : " whole"));
            const Weighed w = weighed(through, path, scaled, 3072);
            ASSERT_TRUE(w.ran) << "the decode's process failed";
            EXPECT_TRUE(w.opened);
            EXPECT_FALSE(w.decoded.isValid());
            EXPECT_LT(w.growth, 32 * kMB);
            EXPECT_TRUE(w.saidOf(path).contains(QLatin1String(" is too large to decode: ")))
                << w.said.join(QLatin1Char('\n')).toStdString();
        }
    }
    // A sequential frame is streamed: at a thumbnail's size it decodes.
    const QString baseline = dir.filePath(QStringLiteral("sound-baseline-20000.jpg"));
    const DecodeProbe probe = DecodeProbe::readFile(baseline);
    const QSize small = longestSide(probe.size(), 288);
    const Weighed w = weighed("source", baseline, small, 2048);
    EXPECT_EQ(w.decoded, small);
    EXPECT_LE(w.growth, probe.bytesFor(small));
}

// A JPEG of more blocks than a decode may go through in the time a picture may take is refused
// at any size, naming the file, although a thumbnail of it would fit in memory.
TEST(DecodeProbe, JpegsOfTooManyBlocksAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::makeOversizedPictures(dir.path(), {QStringLiteral("sound-baseline-54000.jpg")}));
    const QString path = dir.filePath(QStringLiteral("sound-baseline-54000.jpg"));
    const auto source = ImageSource::open(path);
    ASSERT_TRUE(source);
    const QSize small = longestSide(source->size(), 288);
    EXPECT_LE(source->probe().bytesFor(small), DecodeProbe::kMaxBytes);
    const Weighed w = weighed("source", path, small, 2048);
    EXPECT_FALSE(w.decoded.isValid());
    EXPECT_TRUE(w.saidOf(path).contains(QLatin1String("blocks to decode"))) << w.said.join(QLatin1Char('\n')).toStdString();
}

// Progressive JPEGs whose scans are more than a decoder takes (60,000 empty ones) or visit more
// blocks than a decode may (500 over 589,824 blocks keep Qt's reader busy for 2.5 s): no
// reader is given them whole, whether through the image source or Qt's own reader (which
// counted no scans at all); the refusal names the file. What a reduced decode is given, the
// stream of the first scans, is judged by its own scans: at an eighth the picture comes.
TEST(DecodeProbe, ProgressiveJpegsOfMoreScansThanADecodeMayGoThroughAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::makeOversizedPictures(dir.path(), {QStringLiteral("scans-500-6144.jpg")}));
    const QString visits = dir.filePath(QStringLiteral("scans-500-6144.jpg"));
    const QString scans = qEnvironmentVariable("LUMENO_JPEG_SCAN_FIXTURES") + QStringLiteral("/scans-60000.jpg");
    ASSERT_TRUE(QFile::exists(scans));
    for (const QString& path : {visits, scans}) {
        for (const char* through : {"source", "reader"}) {
            for (const QSize& size : {QSize(), QSize(4096, 4096)}) {
                SCOPED_TRACE(path.toStdString() + " through the " + through + " at " + std::to_string(size.width()));
                const Weighed w = weighed(through, path, size, 2048);
                ASSERT_TRUE(w.ran);
                EXPECT_FALSE(w.decoded.isValid());
                EXPECT_TRUE(w.saidOf(path).contains(QLatin1String(" scans "))) << w.said.join(QLatin1Char('\n')).toStdString();
            }
        }
    }
    EXPECT_EQ(weighed("source", visits, QSize(768, 768), 2048).decoded, QSize(768, 768));
}

// Pictures of every format, sound and of ordinary sizes, and a large one that fits: each
// decodes whole and reduced as before, and the probe lets it through.
TEST(DecodeProbe, SoundPicturesDecodeAsBefore)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QImage image;
        const char* format;
        bool progressive;
        int compression;
    } pictures[] = {
        {"baseline.jpg", pattern(640, 480), "jpeg", false, -1},
        {"progressive.jpg", pattern(640, 480), "jpeg", true, -1},
        {"grey.jpg", pattern(320, 200).convertToFormat(QImage::Format_Grayscale8), "jpeg", true, -1},
        {"rgb.png", pattern(640, 480), "png", false, -1},
        {"rgba.png", pattern(640, 480, QImage::Format_ARGB32), "png", false, -1},
        {"grey.png", pattern(640, 480).convertToFormat(QImage::Format_Grayscale8), "png", false, -1},
        {"palette.png", pattern(640, 480).convertToFormat(QImage::Format_Indexed8), "png", false, -1},
        {"deep.png", pattern(320, 240).convertToFormat(QImage::Format_RGBA64), "png", false, -1},
        {"bilevel.png", pattern(640, 480).convertToFormat(QImage::Format_Mono), "png", false, -1},
        {"picture.gif", pattern(640, 480).convertToFormat(QImage::Format_Indexed8), "gif", false, -1},
        {"rgb.bmp", pattern(641, 479), "bmp", false, -1},
        {"palette.bmp", pattern(640, 480).convertToFormat(QImage::Format_Indexed8), "bmp", false, -1},
        {"rgb.tif", pattern(640, 480), "tiff", false, -1},
        {"lzw.tif", pattern(640, 480), "tiff", false, 1},
        {"grey.tif", pattern(640, 480).convertToFormat(QImage::Format_Grayscale8), "tiff", false, -1},
        {"bilevel.tif", pattern(640, 480).convertToFormat(QImage::Format_Mono), "tiff", false, -1},
        {"lossy.webp", pattern(640, 480), "webp", false, -1},
        {"lossless.webp", pattern(640, 480), "webp", false, 100},
    };
    QStringList paths;
    for (const auto& p : pictures) {
        const QString path = dir.filePath(QLatin1String(p.name));
        ASSERT_TRUE(write(p.image, path, p.format, p.progressive, p.compression)) << p.name;
        paths.append(path);
    }
    // A strip of 2,000,000 x 2 one-bit pixels.
    ASSERT_TRUE(testsupport::makeDamagedPictures(dir.path(), {QStringLiteral("strip.tif")}));
    paths.append(dir.filePath(QStringLiteral("strip.tif")));
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const auto source = ImageSource::open(path);
        ASSERT_TRUE(source);
        const QSize size = source->size();
        EXPECT_EQ(source->decode().size(), size);
        const QSize half(std::max(1, size.width() / 2), std::max(1, size.height() / 2));
        EXPECT_EQ(source->decode(half).size(), half);
        EXPECT_EQ(PictureReader::readImage(path).size(), size);
    }
    ASSERT_TRUE(testsupport::makeOversizedPictures(dir.path(), {QStringLiteral("sound-baseline-20000.jpg")}));
    const auto large = ImageSource::open(dir.filePath(QStringLiteral("sound-baseline-20000.jpg")));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->decode(QSize(1024, 1024)).size(), QSize(1024, 1024));
    // A picture held in memory is judged as a file is.
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && pattern(64, 48).save(&buffer, "PNG"));
    const QString name = QStringLiteral("a page's picture");
    EXPECT_EQ(PictureReader::readImage(png, name).size(), QSize(64, 48));
    png.replace(16, 8, QByteArray("\x00\x0f\x42\x40\x00\x0f\x42\x40", 8)); // 1,000,000 x 1,000,000
    const testsupport::CategoryLog log("lumeno.imageio.decode");
    EXPECT_TRUE(PictureReader::readImage(png, name).isNull());
    EXPECT_TRUE(log.naming(name).contains(QLatin1String("damaged")));
}

// What the probe reckons a decode takes against what the process really takes for it, for
// each format and the sizes asked of it: never less, so that the bound holds for what the
// readers do.
TEST(DecodeProbe, ReckonsNoLessThanTheReadersTake)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QImage image;
        const char* format;
        bool progressive;
        int compression;
    } pictures[] = {
        {"progressive.jpg", pattern(3000, 3000), "jpeg", true, -1},
        {"baseline.jpg", pattern(4000, 3000), "jpeg", false, -1},
        {"grey.jpg", pattern(3000, 2000).convertToFormat(QImage::Format_Grayscale8), "jpeg", true, -1},
        {"rgba.png", pattern(3000, 2000, QImage::Format_ARGB32), "png", false, -1},
        {"palette.png", pattern(3000, 2000).convertToFormat(QImage::Format_Indexed8), "png", false, -1},
        {"deep.png", pattern(2000, 1500).convertToFormat(QImage::Format_RGBA64), "png", false, -1},
        {"grey.png", pattern(3000, 2000).convertToFormat(QImage::Format_Grayscale8), "png", false, -1},
        {"grey16.png", pattern(3000, 2000).convertToFormat(QImage::Format_Grayscale16), "png", false, -1},
        {"picture.gif", pattern(2000, 1500).convertToFormat(QImage::Format_Indexed8), "gif", false, -1},
        {"rgb.bmp", pattern(3000, 2000), "bmp", false, -1},
        {"palette.bmp", pattern(3000, 2000).convertToFormat(QImage::Format_Indexed8), "bmp", false, -1},
        {"rgb.tif", pattern(3000, 2000), "tiff", false, -1},
        {"grey.tif", pattern(3000, 2000).convertToFormat(QImage::Format_Grayscale8), "tiff", false, 1},
        {"grey16.tif", pattern(2000, 1500).convertToFormat(QImage::Format_Grayscale16), "tiff", false, -1},
        {"deep.tif", pattern(2000, 1500).convertToFormat(QImage::Format_RGBA64), "tiff", false, -1},
        {"lossy.webp", pattern(3000, 2000), "webp", false, -1},
        {"lossless.webp", pattern(2000, 1500), "webp", false, 100},
    };
    for (const auto& p : pictures) {
        const QString path = dir.filePath(QLatin1String(p.name));
        ASSERT_TRUE(write(p.image, path, p.format, p.progressive, p.compression)) << p.name;
        const DecodeProbe probe = DecodeProbe::readFile(path);
        for (const QSize& scaled : {QSize(), longestSide(p.image.size(), 288)}) {
            for (const char* through : {"source", "reader"}) {
                SCOPED_TRACE(std::string(p.name) + " through the " + through + (scaled.isValid() ? " at 288" : " whole"));
                ASSERT_EQ(probe.judge(scaled), DecodeProbe::Verdict::Fits);
                const Weighed w = weighed(through, path, scaled, 2048);
                ASSERT_TRUE(w.ran);
                EXPECT_EQ(w.decoded, scaled.isValid() ? scaled : p.image.size());
                // The allocator's own rounding beside it.
                EXPECT_LE(w.growth, probe.bytesFor(scaled) + 4 * kMB) << "reckoned " << probe.bytesFor(scaled);
            }
        }
    }
    // A PNG that Qt's reader scales row by row as it reads: 64 megapixels of 8-bit RGBA are let
    // through at a thumbnail's size (whole they would take 512 MB), and take what was reckoned.
    ASSERT_TRUE(testsupport::makeOversizedPictures(dir.path(), {QStringLiteral("sound-rgba-8000.png")}));
    const QString streamed = dir.filePath(QStringLiteral("sound-rgba-8000.png"));
    const DecodeProbe probe = DecodeProbe::readFile(streamed);
    EXPECT_EQ(probe.judge(), DecodeProbe::Verdict::TooLarge);
    ASSERT_EQ(probe.judge(QSize(288, 288)), DecodeProbe::Verdict::Fits);
    const Weighed w = weighed("source", streamed, QSize(288, 288), 2048);
    EXPECT_EQ(w.decoded, QSize(288, 288));
    EXPECT_LE(w.growth, probe.bytesFor(QSize(288, 288)) + 4 * kMB);
}

namespace {

using Decoder = DecodeProbe::Decoder;
using Verdict = DecodeProbe::Verdict;

testsupport::CraftedJpeg craftedJpeg(bool progressive, int width, int height, std::vector<int> sampling,
                                     int firstScanComponents, int scans)
{
    testsupport::CraftedJpeg j;
    j.progressive = progressive;
    j.width = width;
    j.height = height;
    j.sampling = std::move(sampling);
    j.firstScanComponents = firstScanComponents;
    j.scans = scans;
    return j;
}

// 64 x 64 in three components whose first scan carries only the first: a sequential frame
// decoded scan by scan, of 600 scans, more than a decoder takes.
QByteArray sixHundredScans()
{
    return testsupport::craftedJpeg(craftedJpeg(false, 64, 64, {0x11, 0x11, 0x11}, 1, 600));
}

} // namespace

// Headers crafted to claim large pictures over little data, each judged as the route that
// decodes it would: at the size it decodes to, by the decoder the probe gives that size (our
// codec for a large progressive JPEG reduced to half its sides or less), with the scans of the
// file counted. Each pair of rows sits on either side of a term of the reckoning, so that
// leaving the term out, or reckoning at a neighbouring eighth, turns the verdict.
TEST(DecodeProbe, TheVerdictOnCraftedHeaders)
{
    const QSize whole;
    const QSize thumbnail(288, 288);
    const struct {
        const char* what;
        QByteArray file;
        QSize at;
        Decoder decoder;
        Verdict verdict;
        const char* says; // in the refusal
    } rows[] = {
        // A sequential frame whose scans each carry some of its components is decoded scan by
        // scan: its scans are counted as a progressive frame's are.
        {"multi-scan baseline of 600 scans", sixHundredScans(), thumbnail, Decoder::Reader, Verdict::TooLarge,
         "scans are more than a decoder takes"},
        {"multi-scan baseline of 200 scans over 1,080,000 blocks",
         testsupport::craftedJpeg(craftedJpeg(false, 4800, 4800, {0x11, 0x11, 0x11}, 1, 200)), thumbnail,
         Decoder::Reader, Verdict::TooLarge, "200 scans over 1080000 blocks"},
        {"multi-scan baseline of 100 scans over 1,080,000 blocks",
         testsupport::craftedJpeg(craftedJpeg(false, 4800, 4800, {0x11, 0x11, 0x11}, 1, 100)), thumbnail,
         Decoder::Reader, Verdict::Fits, ""},
        {"progressive of 600 scans", testsupport::craftedJpeg(craftedJpeg(true, 64, 64, {0x11}, 0, 600)), whole,
         Decoder::Reader, Verdict::TooLarge, "scans are more than a decoder takes"},
        // Qt's reader has libjpeg decode at the smallest eighth that covers the size asked for:
        // 20000 x 20000 grey at 6250 is decoded at three eighths (7500 a side) and scaled
        // through RGB32, 567 MB; at two eighths it would be 418 MB. At 4950, two eighths
        // cover it: 307 MB, where three would pass the bound.
        {"grey baseline of 20000 between its eighths", testsupport::craftedJpeg(craftedJpeg(false, 20000, 20000, {0x11}, 0, 1)),
         QSize(6250, 6250), Decoder::Reader, Verdict::TooLarge, "at 6250 x 6250 would take 567 MB"},
        {"grey baseline of 20000 at two eighths", testsupport::craftedJpeg(craftedJpeg(false, 20000, 20000, {0x11}, 0, 1)),
         QSize(4950, 4950), Decoder::Reader, Verdict::Fits, ""},
        // Our codec decodes at a half (40 bytes a block) what a quarter does not cover: 13000 x
        // 13000 in 4:4:4 at 3333 is 509 MB; at a quarter it would be 237 MB. At 3250 the
        // quarter covers it, where a half would pass the bound.
        {"progressive 4:4:4 of 13000 between the codec's half and quarter",
         testsupport::craftedJpeg(craftedJpeg(true, 13000, 13000, {0x11, 0x11, 0x11}, 1, 1)), QSize(3333, 3333),
         Decoder::Codec, Verdict::TooLarge, "at 3333 x 3333 would take 509 MB"},
        {"progressive 4:4:4 of 13000 at the codec's quarter",
         testsupport::craftedJpeg(craftedJpeg(true, 13000, 13000, {0x11, 0x11, 0x11}, 1, 1)), QSize(3250, 3250),
         Decoder::Codec, Verdict::Fits, ""},
        {"progressive 4:4:4 of 13000 at a thumbnail",
         testsupport::craftedJpeg(craftedJpeg(true, 13000, 13000, {0x11, 0x11, 0x11}, 1, 1)), thumbnail,
         Decoder::Codec, Verdict::Fits, ""},
        // Below a store of 256 MB Qt's reader keeps the coefficients; past it our codec takes
        // a reduced decode: at a thumbnail, grey frames of 216 MB and of 288 MB.
        {"progressive grey of 10392 at a thumbnail", testsupport::craftedJpeg(craftedJpeg(true, 10392, 10392, {0x11}, 0, 1)),
         thumbnail, Decoder::Reader, Verdict::Fits, ""},
        {"progressive grey of 12000 at a thumbnail", testsupport::craftedJpeg(craftedJpeg(true, 12000, 12000, {0x11}, 0, 1)),
         thumbnail, Decoder::Codec, Verdict::Fits, ""},
        {"progressive 4:4:4 of 13000 whole, by Qt's reader",
         testsupport::craftedJpeg(craftedJpeg(true, 13000, 13000, {0x11, 0x11, 0x11}, 1, 1)), whole,
         Decoder::Reader, Verdict::TooLarge, "would take"},
        // An interlaced PNG is not scaled as it is read: the whole picture is made, then a copy
        // for smooth scaling (ARGB32 is premultiplied first). 80 megapixels of RGBA are 612 MB
        // at a thumbnail's size; without interlace they are scaled row by row.
        {"interlaced RGBA PNG of 80 megapixels", testsupport::craftedPng(10000, 8000, 8, 6, true), thumbnail,
         Decoder::Reader, Verdict::TooLarge, "would take 612 MB"},
        {"RGBA PNG of 80 megapixels", testsupport::craftedPng(10000, 8000, 8, 6, false), thumbnail, Decoder::Reader,
         Verdict::Fits, ""},
        {"interlaced RGB PNG of 120 megapixels", testsupport::craftedPng(12000, 10000, 8, 2, true), thumbnail,
         Decoder::Reader, Verdict::TooLarge, "would take"},
        // Qt's GIF reader makes the frame where it reaches past the screen.
        {"GIF frame of 8000 on a screen of one pixel", testsupport::craftedGif(1, 1, 0, 0, 8000, 8000), whole,
         Decoder::Reader, Verdict::TooLarge, "would take"},
        {"GIF pixel at 60000 on a screen of one pixel", testsupport::craftedGif(1, 1, 60000, 60000, 1, 1), whole,
         Decoder::Reader, Verdict::TooLarge, "would take"},
        {"GIF frame of 4000 in its screen", testsupport::craftedGif(4000, 4000, 0, 0, 4000, 4000), thumbnail,
         Decoder::Reader, Verdict::Fits, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QBuffer file;
        file.setData(row.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const DecodeProbe probe = DecodeProbe::read(&file, QString::fromLatin1(row.what));
        ASSERT_FALSE(probe.damaged()) << probe.refusal().toStdString();
        EXPECT_EQ(probe.decoderFor(row.at), row.decoder);
        EXPECT_EQ(probe.judge(row.at, row.decoder, &file), row.verdict);
        const QString refusal = probe.refusal(row.at, row.decoder, &file);
        EXPECT_TRUE(refusal.contains(QLatin1String(row.says))) << refusal.toStdString();
        EXPECT_EQ(file.pos(), 0);
    }
}

// The image source and the reader over a file each ask the verdict before they decode: the
// multi-scan frame of 600 scans is refused whole and reduced, and the refusal names it.
TEST(DecodeProbe, TheImageSourceAndTheReaderAskTheVerdict)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scans.jpg"));
    ASSERT_TRUE(testsupport::writeFile(path, sixHundredScans()));
    for (const QSize& size : {QSize(), QSize(16, 16), QSize(8, 8)}) {
        SCOPED_TRACE(size.width());
        {
            const testsupport::CategoryLog log("lumeno.imageio.decode");
            const auto source = ImageSource::open(path);
            ASSERT_TRUE(source);
            EXPECT_TRUE(source->decode(size).isNull());
            EXPECT_TRUE(log.naming(path).contains(QLatin1String("scans are more than a decoder takes")));
        }
        {
            const testsupport::CategoryLog log("lumeno.imageio.decode");
            PictureReader reader(path);
            reader.setScaledSize(size);
            EXPECT_TRUE(reader.read().isNull());
            EXPECT_TRUE(log.naming(path).contains(QLatin1String("scans are more than a decoder takes")));
        }
    }
}
