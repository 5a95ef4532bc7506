// Every way a picture of the user's folders is read, given a FIFO under a picture's name:
// each says it cannot be read, and none opens it and waits for a writer (the trap lets a
// waiting reader go after two seconds and tells that it waited).
#include "common/image/CGImageUtility.h"
#include "common/image/FaceImageUtility.h"
#include "common/image/MendraUtility.h"
#include "platform/imageio/PictureReader.h"
#include "platform/testsupport/TestSupport.h"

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
