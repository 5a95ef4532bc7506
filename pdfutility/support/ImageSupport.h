// The few image operations the PDF utility needs on image files: loading with the file's
// orientation and resolution, cropping, grey conversion, resizing, quarter turns and
// writing. Kept in one place so that the shared image utilities can take them over whole.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVariantMap>

namespace pdfimage {

// Metadata keys filled by load().
inline const QString kDPIWidth = QStringLiteral("DPIWidth");
inline const QString kDPIHeight = QStringLiteral("DPIHeight");
inline const QString kOrientation = QStringLiteral("Orientation");
inline const QString kDepth = QStringLiteral("Depth");              // bits per component
inline const QString kColorModel = QStringLiteral("ColorModel");    // "Gray" or "RGB"

// The first image of the file, turned upright by its orientation when asked; null when the
// file does not decode. `metadata` receives the resolution (0 when the file gives none),
// the stored orientation, the bits per component and the colour model.
QImage load(const QString& path, QVariantMap* metadata, bool applyOrientation = true);
bool tryDecode(const QString& path);
// DPI width and height, 0 replaced by 72, swapped for orientations 5 to 8 when the pixels
// were turned on loading.
QSize resolution(const QVariantMap& metadata);
// The part inside `rect`, whose origin is at the lower left of a picture `sourceHeight` high.
QImage trimmed(const QImage& image, const QRectF& rect, double sourceHeight);
QImage grey(const QImage& image);
QImage resized(const QImage& image, QSize size);
// A multiple of 90 degrees (modulo 360, sign kept): positive turns counter-clockwise unless
// `rotateRight`. Any other angle answers a null image; 0 the image itself.
QImage rotated(const QImage& image, int angle, bool rotateRight);
// EXIF orientation of an item's turn: 90/-270 -> 8, 180/-180 -> 3, 270/-90 -> 6, else 1.
int orientationOfAngle(int angle);
// Pixels turned upright for an EXIF orientation 2 to 8; the image itself otherwise.
QImage oriented(const QImage& image, int orientation);
// Bits per component of 16 (48-bit colour or 16-bit grey).
bool hasSixteenBitComponents(const QString& path);

// Writes `format` ("jpg", "tif", "png") atomically into place; `quality` 0..1 for JPEG.
// `errorCode` receives 0, or 640 when the disk is full, or another non-zero code.
bool save(const QImage& image, const QString& path, const char* format, double quality, int* errorCode);

} // namespace pdfimage
