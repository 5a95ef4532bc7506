// The image layer built to load a metadata engine that is not there (or a library that is not
// the engine): pictures are still opened and decoded, a tagged file reads as having no
// metadata, and every encoding fails with the loader's reason instead of writing a picture
// without its metadata. LUMENO_IMAGE_METADATA_LIBRARY and the part of the reason expected
// come from the build of this program.
#include "platform/imageio/ImageDestination.h"
#include "platform/imageio/ImageMetadata.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ip = platform::imageprops;
using platform::ImageDestination;
using platform::ImageMetadata;
using platform::ImageSource;

TEST(ImageIOWithoutMetadataEngine, PicturesOpenAndEveryEncodingFailsWithTheReason)
{
    const QString expected = QStringLiteral(LUMENO_IMAGE_METADATA_EXPECTED_PROBLEM);
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("tagged.jpg"));
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    ASSERT_TRUE(picture.save(jpeg, "JPEG", 90));
    QProcess exiftool;
    exiftool.start(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                                QStringLiteral("-Orientation#=6"), QStringLiteral("-Make=Maker"), jpeg});
    ASSERT_TRUE(exiftool.waitForFinished(30000) && exiftool.exitCode() == 0);

    auto source = ImageSource::open(jpeg);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->decode().size(), QSize(32, 24));
    const QVariantMap props = source->properties();
    EXPECT_EQ(props.value(ip::kPixelWidth).toInt(), 32);
    EXPECT_FALSE(props.contains(ip::kTIFFDictionary));
    EXPECT_FALSE(props.contains(ip::kOrientation));
    EXPECT_TRUE(ImageMetadata::read(jpeg).isEmpty());

    for (const QString& type : {ip::kTypeJPEG, ip::kTypePNG, ip::kTypeTIFF}) {
        QString error;
        EXPECT_TRUE(ImageDestination::encode(picture, type, {{ip::kOrientation, 6}}, &error).isEmpty()) << type.toStdString();
        EXPECT_TRUE(error.contains(expected)) << type.toStdString() << ": " << error.toStdString();
    }
    QFile file(jpeg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    QByteArray bytes = original;
    QString error;
    EXPECT_FALSE(ImageMetadata::write(&bytes, {{ip::kOrientation, 1}}, &error));
    EXPECT_TRUE(error.contains(expected)) << error.toStdString();
    EXPECT_EQ(bytes, original);
}
