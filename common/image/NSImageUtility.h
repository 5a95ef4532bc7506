// The image utilities for the application framework's pictures. Framework pictures are the
// same QImage values as the image utilities' own, so each function is the CGImageUtility
// operation of the same name, with the framework's argument order and defaults.
#pragma once

#include "common/util/FileUtility.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVariantMap>

class NSImageUtility {
public:
    NSImageUtility() = delete;

    // The load pipeline; `pixel` -1 for no size limit.
    static QImage newNSImageAtPath(const QString& path, int pixel, QVariantMap* outMetadata, bool exifOrientation,
                                   bool convertARGB);
    static QImage newNSImageAtPath(const QString& path, int pixel, QVariantMap* outMetadata);
    static QImage newNSImageAtPath(const QString& path, int pixel);
    static QImage newNSImageAtPath(const QString& path);
    static QImage newNSImageFromCGImage(const QImage& image);
    static QImage newNSImageFromCGImage(const QImage& image, int pixel);
    static QSize imageSizeAtPath(const QString& path);
    // The picture itself (a null image for none); the framework's bitmap is the picture.
    static QImage bitmapImageRepFromNSImage(const QImage& image);
    // A copy that owns its pixels.
    static QImage newBitmapImageRepFromNSImage(const QImage& image);
    // Positive angles turn counter-clockwise.
    static QImage newRotatedNSImage(const QImage& image, double angle);
    static QImage newResizedNSImage(const QImage& image, int pixel);
    static QImage newTrimmedNSImage(const QImage& image, const QRectF& trimmingRect, double sourceHeight);
    static QImage newNSImageFromTSX(const QString& path);
    static void removeTemporaryFileWithTSX(const QString& path);
    static QByteArray newEncodedData(const QImage& image, const QString& fileType, const QVariantMap& property,
                                     FileError* err = nullptr);
    static bool saveToJPEG(const QImage& image, const QString& filepath, double quality, FileError* err);
    static bool saveToJPEG(const QImage& image, const QString& filepath, const QVariantMap& metadata,
                           const QString& originalPath, double quality, FileError* err);
    static bool saveToJPEG(const QImage& image, const QString& filepath, const QVariantMap& metadata,
                           const QString& originalPath, FileError* err);
    static bool saveToPNG(const QImage& image, const QString& filepath, FileError* err);
    static bool saveToTIFF(const QImage& image, const QString& filepath, FileError* err);
};
