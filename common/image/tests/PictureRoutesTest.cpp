// Every way a picture of the user's folders is read, given a FIFO under a picture's name:
// each says it cannot be read, and none opens it and waits for a writer (the trap lets a
// waiting reader go after two seconds and tells that it waited).
#include "common/image/CGImageUtility.h"
#include "common/image/FaceImageUtility.h"
#include "common/image/MendraUtility.h"
#include "common/image/ReducedJpeg.h"
#include "platform/imageio/DecodeProbe.h"
#include "platform/imageio/PictureReader.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Route {
    const char* name;
    const char* file;
    // True when the route answered that the file cannot be read.
    std::function<bool(const QString&)> refuses;
};

// One route over one file in a process of its own (picture-route), which may grow by 3 GB at
// most: whether it gave a picture, how much its peak resident size grew, what the decode
// layer said.
struct Taken {
    bool ran = false;
    bool answered = false;
    qint64 growth = -1;
    QString said;
};

Taken take(const char* route, const QString& path)
{
    QProcess process;
    process.start(qEnvironmentVariable("LUMENO_PICTURE_ROUTE"), {QLatin1String(route), path, QStringLiteral("3072")});
    Taken t;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return t;
    }
    const QJsonObject out = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    t.ran = !out.isEmpty();
    t.answered = out.value(QStringLiteral("answered")).toBool();
    t.growth = qint64(out.value(QStringLiteral("growth")).toDouble());
    for (const QJsonValue& v : out.value(QStringLiteral("said")).toArray())
        t.said += v.toString() + QLatin1Char('\n');
    return t;
}

constexpr qint64 kMB = qint64(1) << 20;

testsupport::CraftedJpeg progressive444(int side, int scans)
{
    testsupport::CraftedJpeg j;
    j.progressive = true;
    j.width = side;
    j.height = side;
    j.sampling = {0x11, 0x11, 0x11};
    j.firstScanComponents = 1;
    j.scans = scans;
    return j;
}

} // namespace

TEST(PictureRoutes, AFifoNamedLikeAPictureIsRefusedWithoutWaiting)
{
    const Route routes[] = {
        {"PictureReader::read", "photo.jpg", [](const QString& p) { return platform::PictureReader(p).read().isNull(); }},
        {"PictureReader::readImage", "photo.png",
         [](const QString& p) { return platform::PictureReader::readImage(p).isNull(); }},
        {"PictureReader::size", "photo.jpg",
         [](const QString& p) {
             platform::PictureReader reader(p);
             return !reader.opened() && !reader.canRead() && !reader.size().isValid();
         }},
        {"MendraUtility JPEG APP1", "photo.jpg",
         [](const QString& p) {
             QByteArray app1;
             MendraUtility::getExifInfoFromJpegFile(p, &app1);
             return app1.isEmpty();
         }},
        {"MendraUtility TIFF APP1", "photo.tif",
         [](const QString& p) {
             QByteArray app1;
             return MendraUtility::getExifInfoFromTiffFile(p, &app1) != 0 && app1.isEmpty();
         }},
        {"CGImageUtility TSX", "photo.tsx", [](const QString& p) { return CGImageUtility::newCGImageFromTSX(p).isNull(); }},
        {"CGImageUtility picture", "photo.jpg",
         [](const QString& p) { return CGImageUtility::newCGImageAtPath(p, nullptr).isNull(); }},
        {"FaceImageUtility picture", "photo.jpg",
         [](const QString& p) {
             return FaceImageUtility::openImageWithPath(p, QSizeF(32, 32), QSizeF(4000, 4000), true, nullptr, -1).isNull();
         }},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Route& route : routes) {
        const QString path = dir.filePath(QString::fromLatin1(route.file));
        testsupport::FifoTrap trap(path, 2000);
        ASSERT_TRUE(trap.made()) << route.name;
        EXPECT_TRUE(route.refuses(path)) << route.name;
        EXPECT_FALSE(trap.readerWaited()) << route.name;
    }
}

// The reader over a regular file reads as Qt's own does; a link to one is one.
TEST(PictureRoutes, PictureReaderReadsRegularFilesAsQtDoes)
{
    QTemporaryDir dir;
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.setPixel(3, 2, qRgb(250, 10, 20));
    const QString file = dir.filePath(QStringLiteral("plain.png"));
    ASSERT_TRUE(picture.save(file));
    const QString link = dir.filePath(QStringLiteral("link.jpg")); // the content decides, not the name
    ASSERT_TRUE(QFile::link(file, link));
    for (const QString& path : {file, link}) {
        platform::PictureReader reader(path);
        EXPECT_TRUE(reader.opened());
        EXPECT_EQ(reader.size(), QSize(7, 5));
        reader.setScaledSize(QSize(14, 10));
        EXPECT_EQ(reader.read().size(), QSize(14, 10));
        EXPECT_EQ(platform::PictureReader::readImage(path), QImage(file));
    }
}

// Every way the program reads a picture (the grid's thumbnail, the viewer's screen picture, a
// print page's copy and the print dialog's size check, the whole picture, the picture face
// sensing opens, Qt's reader), given pictures whose headers declare more than their data holds
// or whose decode would take gigabytes: none gives a picture or takes more than a little
// memory for one, and each refusal names the file. Large pictures that can be read within
// the bound are, by the routes that ask for a size that fits.
TEST(PictureRoutes, NoRouteTakesMoreThanTheBoundForAnyHeader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::makeOversizedPictures(dir.path()));
    const char* routes[] = {"thumbnail", "screen", "reduced", "whole", "size", "faces", "reader"};
    // What each large but sound picture gives, route by route: the progressive one comes from
    // our own codec, which keeps a sixteenth of its coefficients at an eighth and a quarter of
    // its sides (at a half, for the picture face sensing asks, it would pass the bound); the
    // baseline one is streamed at any size but its whole.
    const QMap<QString, QStringList> gives {
        {QStringLiteral("sound-progressive-16000.jpg"), {"thumbnail", "screen", "reduced", "size"}},
        {QStringLiteral("sound-baseline-20000.jpg"), {"thumbnail", "screen", "reduced", "size", "faces", "reader"}},
    };
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        for (const char* route : routes) {
            SCOPED_TRACE(name.toStdString() + " by the route " + route);
            const Taken t = take(route, path);
            ASSERT_TRUE(t.ran) << "the route's process failed";
            const bool expected = gives.value(name).contains(QLatin1String(route));
            EXPECT_EQ(t.answered, expected);
            if (expected) {
                EXPECT_LE(t.growth, platform::DecodeProbe::kMaxBytes);
            } else {
                EXPECT_LT(t.growth, 64 * kMB);
                EXPECT_TRUE(t.said.contains(QLatin1Char('"') + path + QLatin1Char('"'))) << t.said.toStdString();
            }
        }
    }
}

// Our codec's reduced decode asks the probe's verdict for itself before it decodes: a large
// progressive JPEG of 600 scans, which it would take at a thumbnail's size, is refused and
// named, by the verdict and not by the codec's own count.
TEST(PictureRoutes, TheReducedDecodeAsksTheVerdict)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scans.jpg"));
    testsupport::CraftedJpeg grey = progressive444(12000, 600);
    grey.sampling = {0x11};
    ASSERT_TRUE(testsupport::writeFile(path, testsupport::craftedJpeg(grey)));
    const platform::DecodeProbe probe = platform::DecodeProbe::readFile(path);
    ASSERT_EQ(probe.decoderFor(QSize(288, 288)), platform::DecodeProbe::Decoder::Codec);
    const testsupport::CategoryLog log("lumeno.imageio.decode");
    EXPECT_TRUE(reducedjpeg::decode(path, probe, QSize(288, 288)).isNull());
    EXPECT_TRUE(log.naming(path).contains(QLatin1String("scans are more than a decoder takes"))) << log.naming(path).toStdString();
}

// Whether a picture can be shown at a size is the verdict at that size by the decoder the load
// pipeline takes there: 13000 x 13000 in 4:4:4, progressive, which Qt's reader cannot decode
// at any size within the bound, fits our codec at a quarter of its sides (3250) but not at
// the half that 3333 needs; the refusal names the file.
TEST(PictureRoutes, TheSizeCheckAsksTheVerdictAtTheSizeItDecodesTo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.jpg"));
    ASSERT_TRUE(testsupport::writeFile(path, testsupport::craftedJpeg(progressive444(13000, 1))));
    QString why;
    EXPECT_TRUE(CGImageUtility::isDecodableWithinBound(path, 3250, &why)) << why.toStdString();
    EXPECT_TRUE(why.isEmpty());
    EXPECT_FALSE(CGImageUtility::isDecodableWithinBound(path, 3333, &why));
    EXPECT_TRUE(why.contains(QLatin1Char('"') + path + QLatin1String("\" is too large to decode"))) << why.toStdString();
    EXPECT_FALSE(CGImageUtility::isDecodableWithinBound(path, 13000, &why));
}
