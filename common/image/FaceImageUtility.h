// Geometry and imaging of faces, shared by the catalog's face sensing, the face engines and
// the detail viewer: a picture opened at analysis size, face positions moved between the
// stored pixel grid and the picture as shown (EXIF orientation), the thumbnail frame of a
// detected face (tilted like the face), crops turned upright, and the face thumbnail file
// "<folder>/<id>.jpcache" (a JPEG).
//
// Positions use the stored picture's pixel coordinates, y downwards. The crop origins and
// the rotation of the crops are in coordinates with y upwards, as the frame formulas are.
// Class functions only; any thread may call them. Every large buffer is probed first.
#pragma once

#include "common/image/FacePosition.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <memory>

class FaceImageUtility {
public:
    FaceImageUtility() = delete;

    static constexpr double kThumbnailCompression = 0.6;
    static constexpr int kManualThumbnailSide = 144;

    // Degrees, atan2(y2 - y1, x2 - x1).
    static float degreeOfLeaningWithPoint1(const QPointF& point1, const QPointF& point2);
    static int distance(const QPointF& point, const QPointF& endPoint);
    // Width: bottom corners' distance + 1; height: left corners' distance + 1.
    static QSize faceSize(const FacePosition* position);
    static qint64 bytesPerRow(qint64 width, int depth);
    // Keeps the right and bottom corners inside the picture.
    static void adjustFacePositionForMNL(FacePosition* position, const QSize& imageSize);
    static double calcScaleWithNowSize(const QSizeF& nowSize, const QSizeF& minSize, const QSizeF& maxSize);
    static std::unique_ptr<uint8_t[]> allocBuffer(qint64 size);
    // A probe when `buffer` is null: the memory is freed at once.
    static bool getBuffer(qint64 size, std::unique_ptr<uint8_t[]>* buffer);
    static QImage scaledImageWithNormalImage(const QImage& image, double scale);
    // The first image's orientation (1 when missing or 0) and pixel size.
    static bool getExifInformation(const QString& path, int* orientation, int* width, int* height);
    // The picture scaled between the limits, RGBA; Adobe RGB converted, orientation applied
    // when asked. `orientation` (may be null) receives the file's orientation. A
    // `decodeLongestSide` decodes the picture at that longer side (never larger than stored)
    // before the limits apply, so a large picture never comes into memory whole.
    static QImage openImageWithPath(const QString& path, const QSizeF& minSize, const QSizeF& maxSize,
                                    bool exifOrientation, int* orientation, int decodeLongestSide = -1);
    static std::shared_ptr<FacePosition> faceThumbnailPosition(const FacePosition* position, double width,
                                                               double height);
    // The rectangle around the four corners: origin (min x, max y), size of the pixels they
    // span (max - min + 1 both ways).
    static QRectF getCropRectCircumscribedInFacePosition(const FacePosition* position);
    // The position moved into the coordinates of that rectangle's crop (its top-left pixel 0, 0).
    static std::shared_ptr<FacePosition> getNewFacePosition(const FacePosition* position, const QRectF& cropRect);
    // The bitmap turned by `degree` about `origin` (y upwards), its part (0, 0, crop size)
    // drawn at `outSize` (the crop's size when empty).
    static QImage cropImageWithBitmapImage(const QImage& image, const QRectF& cropRect, const QPointF& origin,
                                           double degree, const QSizeF& outSize);
    static QImage cropFaceImageCircumscribedInFacePosition(const QImage& image, const QRectF& cropRect);
    static QImage cropFaceImageWithFacePosition(const QImage& image, const FacePosition* facePos, double degree,
                                                const QSizeF& outImageSize);
    static std::shared_ptr<FacePosition> normalTransformPoint(const FacePosition* position,
                                                              const QTransform* transform);
    // The orientation's matrix, inverted when `considerFlag` is false; none for orientations
    // outside 1 to 8.
    static std::shared_ptr<FacePosition> getConsideFacePosition(const FacePosition* position, int orientation,
                                                                double width, double height, bool considerFlag);
    static std::shared_ptr<FacePosition> getConsideFacePosition(const QString& path, const QRectF& trimRect,
                                                                const QSizeF& viewSize, bool considerFlag);
    static QString faceThumbnailPath(const QString& folder, int faceID);
    // The thumbnail's path, always; the file is written when it can be.
    static QString createFaceThumbnail(const QImage& image, int faceID, const FacePosition* position,
                                       int orientation, int thumbnailSize, const QString& thumbnailFolder,
                                       bool manualFlag);
};
