/*
 * Works out where a face lies in a picture and cuts it out, upright and scaled, down to the JPEG
 * thumbnail on disk. createFaceThumbnail ties the parts together: it derives a frame from the face
 * position, measures the tilt and passes both to the cropping methods, which all end in
 * cropImageWithBitmapImage. Frames are computed with y downwards while crop origins are given with
 * y upwards, so each crossing between the two flips y against the picture height. Pictures come in
 * through openImageWithPath, which picks a scale from the limits and probes memory before it
 * draws. Failures show as null images, null pointers or false, not as exceptions from the probes.
 */
#include "common/image/FaceImageUtility.h"

#include "common/image/CGImageUtility.h"
#include "common/image/ImageFileWriter.h"
#include "common/image/ImageMemory.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <cmath>
#include <limits>
#include <new>

namespace ip = platform::imageprops;

namespace {

constexpr double kPi = 3.141592653589793;

// With y downwards a positive angle turns clockwise on screen: (10, 0) about (0, 0) by 90 degrees
// lands on (0, 10).
QPointF rotateAbout(const QPointF& p, const QPointF& c, double degrees)
{
    const double a = degrees * kPi / 180.0;
    const double dx = p.x() - c.x();
    const double dy = p.y() - c.y();
    return QPointF(c.x() + dx * std::cos(a) - dy * std::sin(a), c.y() + dx * std::sin(a) + dy * std::cos(a));
}

QPointF scaleAbout(const QPointF& p, const QPointF& c, double s)
{
    return QPointF(c.x() + (p.x() - c.x()) * s, c.y() + (p.y() - c.y()) * s);
}

// Applies one mapping to the four corners, both eyes and the mouth. They must move together, since
// later steps read the tilt from the eyes and the size from the corners.
template <class Fn>
void forEachPoint(FacePosition* r, Fn fn)
{
    r->setLeftTop(fn(r->leftTop()));
    r->setRightTop(fn(r->rightTop()));
    r->setLeftBottom(fn(r->leftBottom()));
    r->setRightBottom(fn(r->rightBottom()));
    r->setLeftEye(fn(r->leftEye()));
    r->setRightEye(fn(r->rightEye()));
    r->setMouth(fn(r->mouth()));
}

// Both eyes at exactly (0, 0) stand for "no eyes known"; one eye there is still taken as a real
// position.
bool eyesAbsent(const FacePosition& p)
{
    return p.leftEye() == QPointF(0, 0) && p.rightEye() == QPointF(0, 0);
}

// The picture drawn over transparent pixels at the given size. At its own size that leaves
// every pixel as it is, so it is only a conversion, and no copy at all when the picture is
// already tightly packed in the canvas's format: much cheaper on photos of many megapixels.
// A picture with no other owner is converted in place (a fresh copy of 12 megapixels costs
// more in page faults than the conversion itself).
QImage onTransparentCanvas(QImage image, QSize size)
{
    // Taking the image by value and moving it on is what allows the conversion in place; a caller
    // that keeps its own reference gets a copy instead.
    if (size == image.size()) {
        image = std::move(image).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        // Rows with padding fall through and are redrawn below, because the result is meant to be
        // packed at 4 bytes per pixel. A null image here means the conversion failed.
        if (image.isNull() || image.bytesPerLine() == qsizetype(size.width()) * 4)
            return image;
    }
    QImage canvas(size, QImage::Format_RGBA8888_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image);
    return canvas;
}

} // namespace

// With y downwards a positive result means the second point lies lower: (0, 0) to (10, 10) gives
// 45.
float FaceImageUtility::degreeOfLeaningWithPoint1(const QPointF& p1, const QPointF& p2)
{
    return float(std::atan2(p2.y() - p1.y(), p2.x() - p1.x()) * 180.0 / kPi);
}

// Whole pixels: the differences are rounded down before the root and the root is rounded down
// again. From (0, 0) to (3, 4) is 5.
int FaceImageUtility::distance(const QPointF& p, const QPointF& q)
{
    const qint64 dx = qint64(std::floor(p.x() - q.x()));
    const qint64 dy = qint64(std::floor(p.y() - q.y()));
    return int(std::llabs(qint64(std::floor(std::sqrt(double(dx * dx + dy * dy))))));
}

QSize FaceImageUtility::faceSize(const FacePosition* p)
{
    if (!p)
        return QSize(0, 0);
    // Corners name pixels, so both ends count: x from 10 to 19 is 10 wide. The size is therefore
    // at least 1 by 1 even when the corners coincide, which keeps divisions by it defined.
    return QSize(distance(p->leftBottom(), p->rightBottom()) + 1, distance(p->leftTop(), p->leftBottom()) + 1);
}

qint64 FaceImageUtility::bytesPerRow(qint64 width, int depth)
{
    // One bit per pixel is rounded up to whole bytes, 8 and 40 to a multiple of 4, and 24 takes 4
    // bytes per pixel like 32. A width of 10 gives 2, 12 and 40. An unknown depth gives 0, which
    // allocBuffer then refuses.
    switch (depth) {
    case 1:
        return (width + 7) / 8;
    case 8:
    case 40:
        return (width + 3) & ~qint64(3);
    case 24:
    case 32:
        return width * 4;
    default:
        return 0;
    }
}

void FaceImageUtility::adjustFacePositionForMNL(FacePosition* p, const QSize& size)
{
    if (!p)
        return;
    // Shifts by a single pixel, meant for a corner that sits on the edge: x = 640 in a picture 640
    // wide becomes 639, the last column. Left and top corners are not checked against the low
    // side.
    auto lowerX = [&](QPointF q) { return q.x() >= size.width() ? QPointF(q.x() - 1, q.y()) : q; };
    auto lowerY = [&](QPointF q) { return q.y() >= size.height() ? QPointF(q.x(), q.y() - 1) : q; };
    p->setRightTop(lowerX(p->rightTop()));
    p->setRightBottom(lowerX(p->rightBottom()));
    p->setLeftBottom(lowerY(p->leftBottom()));
    p->setRightBottom(lowerY(p->rightBottom()));
}

double FaceImageUtility::calcScaleWithNowSize(const QSizeF& now, const QSizeF& min, const QSizeF& max)
{
    // The factor that brings one side to the nearer limit, or exactly 1.0 when it already lies
    // within them. The comparison with 1 further down relies on that exact value.
    auto factor = [](double current, double low, double high) {
        if (current < low)
            return low / current;
        if (current > high)
            return high / current;
        return 1.0;
    };
    const double w = factor(now.width(), min.width(), max.width());
    const double h = factor(now.height(), min.height(), max.height());
    // Both sides too large: the smaller factor makes both fit. 4000 x 3000 with a maximum of 1000
    // x 1000 gives 0.25 and 0.333, so 0.25 and a result of 1000 x 750.
    if (w < 1 && h < 1)
        return std::min(w, h);
    // Both too small: the larger factor lifts both to the minimum. 100 x 50 with a minimum of 200
    // x 200 gives 2 and 4, so 4 and a result of 400 x 200.
    if (w > 1 && h > 1)
        return std::max(w, h);
    if (w == 1)
        return h;
    // The width has to shrink while the height has to grow, which no single factor can do; 0 tells
    // the caller so.
    if (h > 1)
        return 0;
    return w;
}

std::unique_ptr<uint8_t[]> FaceImageUtility::allocBuffer(qint64 size)
{
    // The cap keeps an absurd size from reaching the allocator, and the nothrow form turns a lack
    // of memory into null. The bytes are not initialised.
    if (size <= 0 || size > imagememory::kMaxBufferBytes)
        return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size_t(size)]);
}

bool FaceImageUtility::getBuffer(qint64 size, std::unique_ptr<uint8_t[]>* buffer)
{
    auto block = allocBuffer(size);
    if (!block)
        return false;
    // With no receiver the block is released when this method returns, so a probe shows that the
    // memory was available, not that it stays reserved.
    if (buffer)
        *buffer = std::move(block);
    return true;
}

QImage FaceImageUtility::scaledImageWithNormalImage(const QImage& image, double scale)
{
    // Written as !(scale > 0) so that NaN is refused along with zero and negative scales.
    if (image.isNull() || !(scale > 0) || !std::isfinite(scale))
        return {};
    const double w = std::floor(image.width() * scale);
    const double h = std::floor(image.height() * scale);
    // Checked while still in double, because converting a value beyond the int range is undefined.
    if (w < 1 || h < 1 || w > 1e6 || h > 1e6)
        return {};
    const QSize size {int(w), int(h)};
    if (!getBuffer(bytesPerRow(size.width(), 32) * size.height(), nullptr))
        return {};
    if (!getBuffer(qint64(image.bytesPerLine()) * image.height(), nullptr))
        return {};
    const QImage canvas = onTransparentCanvas(image, size);
    if (canvas.isNull() || !getBuffer(qint64(image.bytesPerLine()) * image.height(), nullptr))
        return {};
    return canvas;
}

bool FaceImageUtility::getExifInformation(const QString& path, int* orientation, int* width, int* height)
{
    auto source = platform::ImageSource::open(path);
    if (!source)
        return false;
    const QVariantMap props = source->properties();
    // The size must be present even if the caller wants only the orientation. On failure no output
    // is written, so callers keep the defaults they set beforehand.
    if (!props.contains(ip::kPixelWidth) || !props.contains(ip::kPixelHeight))
        return false;
    if (orientation) {
        const int o = props.value(ip::kOrientation, 1).toInt();
        *orientation = o == 0 ? 1 : o;
    }
    if (width)
        *width = props.value(ip::kPixelWidth).toInt();
    if (height)
        *height = props.value(ip::kPixelHeight).toInt();
    return true;
}

QImage FaceImageUtility::openImageWithPath(const QString& path, const QSizeF& minSize, const QSizeF& maxSize,
                                           bool exifOrientation, int* orientation, int decodeLongestSide)
{
    if (path.isEmpty())
        return {};
    int fileOrientation = 1;
    // The result is ignored on purpose of the default: when the properties cannot be read the
    // orientation stays 1 and decoding is still tried.
    getExifInformation(path, &fileOrientation, nullptr, nullptr);
    QImage decoded = CGImageUtility::newCGImageAtPath(path, nullptr, exifOrientation, true,
                                                      decodeLongestSide > 0 ? decodeLongestSide : CGImageUtility::kNoSizeLimit);
    if (decoded.isNull())
        return {};
    // The limits apply to the picture as decoded, after any reduction by decodeLongestSide, not to
    // the size stored in the file.
    const double scale = calcScaleWithNowSize(QSizeF(decoded.size()), minSize, maxSize);
    const QSize target(int(std::floor(decoded.width() * scale)), int(std::floor(decoded.height() * scale)));
    // A zero scale (limits that contradict each other) asks for no bytes: the probe fails.
    if (target.isEmpty() || !getBuffer(bytesPerRow(target.width(), 32) * target.height(), nullptr))
        return {};
    if (!getBuffer(qint64(decoded.bytesPerLine()) * decoded.height(), nullptr))
        return {};
    // The decoded picture is given away here so that it can be converted in place. It must not be
    // read afterwards, which is why the next probe measures the target instead.
    const QImage canvas = onTransparentCanvas(std::move(decoded), target);
    if (canvas.isNull() || !getBuffer(bytesPerRow(target.width(), 32) * target.height(), nullptr))
        return {};
    // Reports what the file says even when the decoder was asked to apply the orientation, so the
    // caller must not apply it a second time.
    if (orientation)
        *orientation = fileOrientation;
    return canvas;
}

// Builds the frame in a level position and tilts it back: turn by -angle, lay the box around the
// eyes, turn by angle, enlarge, then shrink until it fits. A null position gives a default
// FacePosition rather than null.
std::shared_ptr<FacePosition> FaceImageUtility::faceThumbnailPosition(const FacePosition* p, double W, double H)
{
    auto r = std::make_shared<FacePosition>();
    if (!p)
        return r;
    const bool noEyes = eyesAbsent(*p);
    const QPointF first = noEyes ? p->leftBottom() : p->leftEye();
    const QPointF second = noEyes ? p->rightBottom() : p->rightEye();
    const double angle = degreeOfLeaningWithPoint1(first, second);
    // The same pivot serves both turns, so its own place cancels out of the result; changing it
    // for only one of them would displace the frame.
    const QPointF pivot(p->leftBottom().x(), H - p->leftBottom().y());

    // Upright, the box reaches half an eye distance beside and above the eyes and one and a
    // half below them.
    r->setLeftEye(rotateAbout(p->leftEye(), pivot, -angle));
    r->setRightEye(rotateAbout(p->rightEye(), pivot, -angle));
    r->setMouth(rotateAbout(p->mouth(), pivot, -angle));
    const double d = distance(r->leftEye(), r->rightEye());
    const double half = d * 0.5;
    const QPointF le = r->leftEye();
    const QPointF re = r->rightEye();
    // Eyes at (100, 100) and (140, 100) are 40 apart, so the box runs from (80, 80) to (160, 160).
    r->setLeftTop(QPointF(le.x() - half, le.y() - half));
    r->setRightTop(QPointF(re.x() + half, re.y() - half));
    r->setLeftBottom(QPointF(le.x() - half, le.y() + 1.5 * d));
    r->setRightBottom(QPointF(re.x() + half, re.y() + 1.5 * d));
    forEachPoint(r.get(), [&](QPointF q) { return rotateAbout(q, pivot, angle); });

    const QPointF lt = r->leftTop();
    const QPointF rb = r->rightBottom();
    const QPointF centre(lt.x() + (rb.x() - lt.x()) / 2, rb.y() + (lt.y() - rb.y()) / 2);
    // Widens the box around its centre to take in more than the face: the box above, centred on
    // (120, 120), becomes (20, 20) to (220, 220). Eyes and mouth are scaled too and no longer mark
    // the features, but their direction, and with it the tilt, is kept.
    forEachPoint(r.get(), [&](QPointF q) { return scaleAbout(q, centre, 2.5); });

    double s = 1;
    for (const QPointF& corner : {r->leftTop(), r->rightTop(), r->leftBottom(), r->rightBottom()}) {
        // The factor that pulls one coordinate v towards the centre m until it touches the border.
        // With m = 80 and v = -20 it is 80 / 100 = 0.8; with m = 120, v = 220 and a limit of 199
        // it is 79 / 100 = 0.79.
        auto fit = [](double v, double m, double limit) {
            if (v < 0)
                return m / (m - v);
            if (v < limit)
                return 1.0;
            return (limit - m) / (v - m);
        };
        // The smallest factor over all corners and both axes is used for everything, so the frame
        // keeps its shape, tilt and centre.
        s = std::min({s, fit(corner.x(), centre.x(), W - 1), fit(corner.y(), centre.y(), H - 1)});
    }
    if (s < 1)
        forEachPoint(r.get(), [&](QPointF q) { return scaleAbout(q, centre, s); });
    return r;
}

QRectF FaceImageUtility::getCropRectCircumscribedInFacePosition(const FacePosition* p)
{
    if (!p)
        return QRectF();
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = 0;
    double maxY = 0;
    for (const QPointF& c : {p->leftTop(), p->rightTop(), p->leftBottom(), p->rightBottom()}) {
        minX = std::min(minX, c.x());
        minY = std::min(minY, c.y());
        maxX = std::max(maxX, c.x());
        maxY = std::max(maxY, c.y());
    }
    // y is the bottom row, not the top as is usual for a QRectF. Corners over x 10 to 19 and y 30
    // to 49 give (10, 49) with size 10 x 20.
    return QRectF(minX, maxY, maxX - minX + 1, maxY - minY + 1);
}

std::shared_ptr<FacePosition> FaceImageUtility::getNewFacePosition(const FacePosition* p, const QRectF& rect)
{
    if (!p)
        return nullptr;
    auto r = std::make_shared<FacePosition>(*p);
    // The top row is y - height + 1. For a rectangle (10, 49) of 10 x 20 that is 30, so a corner
    // at (10, 30) moves to (0, 0).
    const QPointF shift(-rect.x(), -(rect.y() - rect.height() + 1));
    forEachPoint(r.get(), [&](QPointF q) { return q + shift; });
    return r;
}

QImage FaceImageUtility::cropImageWithBitmapImage(const QImage& image, const QRectF& cropRect, const QPointF& origin,
                                                  double degree, const QSizeF& outSize)
{
    if (image.isNull() || cropRect.isEmpty() || !std::isfinite(degree))
        return {};
    // Only the size of cropRect is used in this method; where the crop lies comes from origin
    // alone.
    const QSizeF wanted = outSize.isEmpty() ? cropRect.size() : outSize;
    const QSize out(std::max(1, int(std::lround(wanted.width()))), std::max(1, int(std::lround(wanted.height()))));
    // The side limit comes first so that the byte count is computed from reasonable numbers;
    // rounding has already been kept from giving a side of 0.
    if (out.width() > 100000 || out.height() > 100000 || !getBuffer(bytesPerRow(out.width(), 32) * out.height(), nullptr))
        return {};
    const double pw = image.width();
    const double ph = image.height();

    // bitmap (y down) -> y up -> minus origin -> turned -> canvas region scaled to the output
    // -> output (y down), all in one transform so the pixels are resampled once.
    const double a = degree * kPi / 180.0;
    const QTransform toYUp(1, 0, 0, -1, 0, ph);
    const QTransform shift = QTransform::fromTranslate(-origin.x(), -origin.y());
    // Turns counter-clockwise with y upwards. A face leaning by 45 degrees, measured with y
    // downwards, has its eye line along (10, -10) here and comes out level at (14.1, 0), so the
    // measured angle is passed without a change of sign.
    const QTransform turn(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0);
    // QTransform products apply the left factor first: scale to the output, then flip y back
    // downwards.
    const QTransform canvasToOutput = QTransform::fromScale(out.width() / cropRect.width(), out.height() / cropRect.height())
        * QTransform(1, 0, 0, -1, 0, out.height());

    QImage output(out, QImage::Format_RGBA8888_Premultiplied);
    if (output.isNull())
        return {};
    output.fill(Qt::transparent);
    QPainter painter(&output);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The canvas the bitmap is drawn on has the bitmap's size; nothing lies beyond it.
    painter.setTransform(canvasToOutput);
    // The clip is set under canvasToOutput because its rectangle is in canvas coordinates.
    // QPainter keeps it in place when the transform changes, so setting it after the next line
    // would clip a turned area instead.
    painter.setClipRect(QRectF(0, 0, pw, ph));
    painter.setTransform(toYUp * shift * turn * canvasToOutput);
    painter.drawImage(QPointF(0, 0), image);
    // Ends painting before the image is returned, while the painter still refers to it.
    painter.end();
    return output;
}

QImage FaceImageUtility::cropFaceImageCircumscribedInFacePosition(const QImage& image, const QRectF& rect)
{
    if (image.isNull() || rect.isEmpty())
        return {};
    // The rectangle's bottom row is pixel row rect.y; its lower edge lies one row further down.
    return cropImageWithBitmapImage(image, rect, QPointF(rect.x(), image.height() - rect.y() - 1), 0, rect.size());
}

QImage FaceImageUtility::cropFaceImageWithFacePosition(const QImage& image, const FacePosition* p, double degree,
                                                       const QSizeF& outImageSize)
{
    if (image.isNull() || !p)
        return {};
    const QSize size = faceSize(p);
    // The frame's left bottom corner becomes the origin, so after the turn it is the lower left
    // corner of the output and the frame extends right and up from it.
    return cropImageWithBitmapImage(image, QRectF(QPointF(0, 0), QSizeF(size)),
                                    QPointF(p->leftBottom().x(), image.height() - p->leftBottom().y()), degree,
                                    outImageSize);
}

std::shared_ptr<FacePosition> FaceImageUtility::normalTransformPoint(const FacePosition* p, const QTransform* t)
{
    if (!p || !t)
        return nullptr;
    auto r = std::make_shared<FacePosition>(*p);
    forEachPoint(r.get(), [&](QPointF q) { return t->map(q); });
    return r;
}

std::shared_ptr<FacePosition> FaceImageUtility::getConsideFacePosition(const FacePosition* p, int orientation,
                                                                       double W, double H, bool considerFlag)
{
    if (!p || orientation < 1 || orientation > 8)
        return nullptr;
    // (m11, m12, m21, m22, tX, tY): (x, y) -> (m11 x + m21 y + tX, m12 x + m22 y + tY).
    QTransform transform;
    // Orientation 1 keeps the identity. As an example, 6 with W = 300 and H = 400 sends (10, 20)
    // to (20, 290), and the inverse sends it back.
    switch (orientation) {
    case 2: transform = QTransform(-1, 0, 0, 1, W, 0); break;
    case 3: transform = QTransform(-1, 0, 0, -1, W, H); break;
    case 4: transform = QTransform(1, 0, 0, -1, 0, H); break;
    case 5: transform = QTransform(0, -1, -1, 0, H, W); break;
    case 6: transform = QTransform(0, -1, 1, 0, 0, W); break;
    case 7: transform = QTransform(0, 1, 1, 0, 0, 0); break;
    case 8: transform = QTransform(0, 1, -1, 0, H, 0); break;
    default: break;
    }
    if (!considerFlag) {
        bool invertible = false;
        transform = transform.inverted(&invertible);
        if (!invertible)
            return nullptr;
    }
    return normalTransformPoint(p, &transform);
}

std::shared_ptr<FacePosition> FaceImageUtility::getConsideFacePosition(const QString& path, const QRectF& trimRect,
                                                                       const QSizeF& viewSize, bool considerFlag)
{
    // A view height of 0 is refused before it is passed on as the base of the position; a failed
    // read of the file also ends in null.
    if (path.isEmpty() || trimRect.isEmpty() || viewSize.width() == 0 || viewSize.height() == 0)
        return nullptr;
    int orientation = 1, width = 0, height = 0;
    if (!getExifInformation(path, &orientation, &width, &height))
        return nullptr;
    const auto position = FacePosition::initWithTrimRectOnView(trimRect, int(viewSize.height()));
    return getConsideFacePosition(position.get(), orientation, width, height, considerFlag);
}

QString FaceImageUtility::faceThumbnailPath(const QString& folder, int faceID)
{
    return QStringLiteral("%1/%2.jpcache").arg(folder).arg(faceID);
}

QString FaceImageUtility::createFaceThumbnail(const QImage& image, int faceID, const FacePosition* position,
                                              int orientation, int thumbnailSize, const QString& folder,
                                              bool manualFlag)
{
    const QString path = faceThumbnailPath(folder, faceID);
    if (image.isNull() || !position || folder.isEmpty())
        return path;

    std::shared_ptr<FacePosition> frame;
    double angle = 0;
    QSizeF outSize;
    if (manualFlag) {
        // Orientations 5 to 8 swap the sides. The matrices expect the size of the picture as
        // shown, so a stored 400 x 300 picture is passed as W = 300 and H = 400.
        const bool turned = orientation > 4;
        frame = getConsideFacePosition(position, orientation, turned ? image.height() : image.width(),
                                       turned ? image.width() : image.height(), true);
        if (!frame)
            return path;
        // A frame set by hand is not turned, and its longer side becomes kManualThumbnailSide: 200
        // x 100 gives 144 x 72. The +1 in faceSize keeps the divisor above 0.
        const QSize size = faceSize(frame.get());
        const double longer = std::max(size.width(), size.height());
        outSize = QSizeF(size.width() * kManualThumbnailSide / longer, size.height() * kManualThumbnailSide / longer);
    } else {
        frame = faceThumbnailPosition(position, image.width(), image.height());
        const bool noEyes = eyesAbsent(*frame);
        // Measured on the finished frame; the turns and uniform scalings that built it have kept
        // the direction of the face.
        angle = degreeOfLeaningWithPoint1(noEyes ? frame->leftBottom() : frame->leftEye(),
                                          noEyes ? frame->rightBottom() : frame->rightEye());
        outSize = QSizeF(thumbnailSize, thumbnailSize);
    }
    // A frame whose corners coincide has nothing to show.
    if (distance(frame->leftBottom(), frame->rightBottom()) == 0 || distance(frame->leftTop(), frame->leftBottom()) == 0)
        return path;
    const QImage thumbnail = cropFaceImageWithFacePosition(image, frame.get(), angle, outSize);
    if (thumbnail.isNull())
        return path;
    // Encoded in memory first, so a failed encoding leaves a thumbnail already on disk as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(int(std::lround(kThumbnailCompression * 100)));
    // JPEG has no alpha channel, hence the conversion to an opaque format.
    if (writer.write(thumbnail.convertToFormat(QImage::Format_RGB32)))
        imagefilewriter::replace(path, bytes);  // a thumbnail that cannot be written is left out
    return path;
}
