/*
 * Loads, turns, crops, converts and writes QImage pictures for the PDF code. load reads the pixels
 * as stored and puts the file's density and orientation into a metadata map; turning them upright
 * is a separate step through oriented, which rotated shares. resolution later reads that map and
 * swaps the two densities to match turned pixels. Failures come back as a null image or false, so
 * callers must test the result. save writes through a temporary file, so the target changes only
 * once the whole picture is written.
 */
#include "pdfutility/support/ImageSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QTransform>

#include <cerrno>
#include <cmath>

namespace pdfimage {

namespace {

// Qt gives a decoded image its default density when the file names none.
bool hasDefaultDensity(const QImage& image)
{
    static const int defaultX = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    static const int defaultY = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterY();
    // A file that states exactly this density cannot be told apart from one that states none.
    return image.dotsPerMeterX() == defaultX && image.dotsPerMeterY() == defaultY;
}

// Gives the EXIF orientation number, so that load, oriented and resolution share one numbering; no
// transformation gives 1.
int orientationOfTransformation(QImageIOHandler::Transformations t)
{
    switch (int(t)) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

int bitsPerComponent(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
        return 16;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    default:
        return 8;
    }
}

} // namespace

QImage load(const QString& path, QVariantMap* metadata, bool applyOrientation)
{
    if (metadata)
        metadata->clear();
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    // Qt must not turn the pixels itself, or oriented would turn them a second time.
    reader.setAutoTransform(false);
    const int orientation = orientationOfTransformation(reader.transformation());
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (metadata) {
        const bool given = !hasDefaultDensity(image);
        // From dots per metre to DPI: 11811 * 0.0254 = 299.9994 rounds to 300, where truncating
        // would give 299. The values are those before any turn below.
        metadata->insert(kDPIWidth, given ? int(std::lround(image.dotsPerMeterX() * 0.0254)) : 0);
        metadata->insert(kDPIHeight, given ? int(std::lround(image.dotsPerMeterY() * 0.0254)) : 0);
        metadata->insert(kOrientation, orientation);
        metadata->insert(kDepth, bitsPerComponent(image.format()));
        // For a 32-bit image isGrayscale looks at the pixels, so a colour file holding only greys
        // is reported as Gray.
        metadata->insert(kColorModel, image.isGrayscale() ? QStringLiteral("Gray") : QStringLiteral("RGB"));
    }
    if (applyOrientation && orientation != 1)
        image = oriented(image, orientation);
    return image;
}

bool tryDecode(const QString& path)
{
    return !load(path, nullptr, false).isNull();
}

QSize resolution(const QVariantMap& metadata)
{
    int x = metadata.value(kDPIWidth).toInt();
    int y = metadata.value(kDPIHeight).toInt();
    x = x > 0 ? x : 72;
    y = y > 0 ? y : 72;
    const int orientation = metadata.value(kOrientation).toInt();
    // Stored 300 by 200 with orientation 6 becomes 200 by 300, since a quarter turn swaps the
    // axes.
    if (orientation >= 5 && orientation <= 8)
        std::swap(x, y);
    return QSize(x, y);
}

QImage trimmed(const QImage& image, const QRectF& rect, double sourceHeight)
{
    // Turns the lower-left origin into Qt's upper-left one: in a picture 100 high, y 10 and height
    // 20 give a top edge at 100 - 10 - 20 = 70.
    const QRectF flipped(rect.x(), sourceHeight - rect.y() - rect.height(), rect.width(), rect.height());
    const QRect part = flipped.toRect().intersected(image.rect());
    if (part.isEmpty())
        return {};
    QImage out(int(rect.width()), int(rect.height()), QImage::Format_RGBA8888_Premultiplied);
    if (out.isNull())
        return {};
    // Where the rect reaches past the picture, the result stays transparent.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawImage(QRectF(QPointF(0, 0), flipped.size()), image, flipped);
    painter.end();
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    return out;
}

QImage grey(const QImage& image)
{
    if (image.isNull())
        return {};
    if (image.hasAlphaChannel()) {
        // Transparent parts count as white paper.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        return flat.convertToFormat(QImage::Format_Grayscale8);
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

QImage resized(const QImage& image, QSize size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    QImage out(size, QImage::Format_RGBA8888_Premultiplied);
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return out;
}

int orientationOfAngle(int angle)
{
    // The remainder keeps its sign, so both signs need a case: 450 gives 90 and answers 8, -450
    // gives -90 and answers 6.
    switch (angle % 360) {
    case 90:
    case -270:
        return 8;
    case 180:
    case -180:
        return 3;
    case 270:
    case -90:
        return 6;
    default:
        return 1;
    }
}

QImage rotated(const QImage& image, int angle, bool rotateRight)
{
    if (image.isNull())
        return {};
    const int a = angle % 360;
    if (a == 0)
        return image;
    int orientation = 0;
    // 6 is a quarter turn clockwise and 8 one counter-clockwise, so rotateRight just swaps the
    // two; a half turn is the same either way.
    if (a == 90 || a == -270)
        orientation = rotateRight ? 6 : 8;
    else if (a == 180 || a == -180)
        orientation = 3;
    else if (a == 270 || a == -90)
        orientation = rotateRight ? 8 : 6;
    else
        return {};
    return oriented(image, orientation);
}

QImage oriented(const QImage& image, int orientation)
{
    // QTransform puts each new step in front of the earlier ones, so the call written last acts on
    // the pixels first. transformed shifts the result back to the origin, so no translation is
    // needed.
    QTransform t;
    switch (orientation) {
    case 2: t.scale(-1, 1); break;
    case 3: t.rotate(180); break;
    case 4: t.scale(1, -1); break;
    case 5: t.rotate(-90); t.scale(-1, 1); break; // mirror, then a quarter to the left
    case 6: t.rotate(90); break;
    case 7: t.rotate(90); t.scale(-1, 1); break;
    case 8: t.rotate(-90); break;
    default: return image;
    }
    return image.transformed(t);
}

bool hasSixteenBitComponents(const QString& path)
{
    QVariantMap metadata;
    if (load(path, &metadata, false).isNull())
        return false;
    return metadata.value(kDepth).toInt() == 16;
}

bool save(const QImage& image, const QString& path, const char* format, double quality, int* errorCode)
{
    int code = 0;
    // Every return goes through here, so errorCode is set on each path when given; a failure
    // without a code of its own reports EIO.
    auto finish = [&](bool ok) {
        if (errorCode)
            *errorCode = ok ? 0 : (code ? code : EIO);
        return ok;
    };
    if (image.isNull() || path.isEmpty())
        return finish(false);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return finish(false);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return finish(false);
    QImageWriter writer(&file, format);
    // A quality of 0.85 becomes 85 on Qt's scale of 0 to 100.
    if (qstrcmp(format, "jpg") == 0 || qstrcmp(format, "jpeg") == 0)
        writer.setQuality(int(std::lround(quality * 100)));
    if (qstrcmp(format, "tif") == 0 || qstrcmp(format, "tiff") == 0)
        writer.setCompression(1); // LZW
    QImage toWrite = image;
    if (toWrite.hasAlphaChannel() && (qstrcmp(format, "jpg") == 0 || qstrcmp(format, "jpeg") == 0))
        toWrite = toWrite.convertToFormat(QImage::Format_RGB32);
    if (!writer.write(toWrite)) {
        if (file.error() == QFileDevice::ResourceError)
            code = 640; // out of space
        file.cancelWriting();
        return finish(false);
    }
    // Buffered data may reach the disk only here, so a full disk can show up even after a
    // successful write.
    if (!file.commit()) {
        if (file.error() == QFileDevice::ResourceError)
            code = 640;
        return finish(false);
    }
    return finish(true);
}

} // namespace pdfimage
