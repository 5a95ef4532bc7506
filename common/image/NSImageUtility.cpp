/*
 * Passes picture loading, resizing, trimming, encoding and saving on to CGImageUtility. What it
 * adds is small: shorter overloads that fill in default arguments, and a null check ahead of each
 * save. Both sides use QImage, so turning one kind of picture into the other is just handing it
 * back.
 */
#include "common/image/NSImageUtility.h"

#include "common/image/CGImageUtility.h"

// `pixel` comes last in the call to CGImageUtility but second here; mind the order when changing
// either call.
QImage NSImageUtility::newNSImageAtPath(const QString& path, int pixel, QVariantMap* outMetadata, bool exifOrientation,
                                        bool convertARGB)
{
    const QImage image = CGImageUtility::newCGImageAtPath(path, outMetadata, exifOrientation, convertARGB, pixel);
    return image.isNull() ? QImage() : newNSImageFromCGImage(image);
}

// The shorter overloads chain up to the full one: both flags default to true, metadata to null and
// the size to kNoSizeLimit.
QImage NSImageUtility::newNSImageAtPath(const QString& path, int pixel, QVariantMap* outMetadata)
{
    return newNSImageAtPath(path, pixel, outMetadata, true, true);
}

QImage NSImageUtility::newNSImageAtPath(const QString& path, int pixel)
{
    return newNSImageAtPath(path, pixel, nullptr);
}

QImage NSImageUtility::newNSImageAtPath(const QString& path)
{
    return newNSImageAtPath(path, CGImageUtility::kNoSizeLimit);
}

// The result shares its pixels with `image` until one of them is modified, when QImage makes a
// copy.
QImage NSImageUtility::newNSImageFromCGImage(const QImage& image)
{
    return image;
}

// Unlike the overload without a size, this one goes through a resize.
QImage NSImageUtility::newNSImageFromCGImage(const QImage& image, int pixel)
{
    return CGImageUtility::newResizedCGImage(image, pixel);
}

QSize NSImageUtility::imageSizeAtPath(const QString& path)
{
    return CGImageUtility::imageSizeAtPath(path);
}

QImage NSImageUtility::bitmapImageRepFromNSImage(const QImage& image)
{
    return image;
}

// Copies the pixels at once, where bitmapImageRepFromNSImage shares them.
QImage NSImageUtility::newBitmapImageRepFromNSImage(const QImage& image)
{
    return image.copy();
}

QImage NSImageUtility::newRotatedNSImage(const QImage& image, double angle)
{
    return CGImageUtility::newRotatedCGImage(image, angle, false);
}

QImage NSImageUtility::newResizedNSImage(const QImage& image, int pixel)
{
    return CGImageUtility::newResizedCGImage(image, pixel);
}

QImage NSImageUtility::newTrimmedNSImage(const QImage& image, const QRectF& trimmingRect, double sourceHeight)
{
    return CGImageUtility::newTrimmedCGImage(image, trimmingRect, sourceHeight);
}

QImage NSImageUtility::newNSImageFromTSX(const QString& path)
{
    return CGImageUtility::newCGImageFromTSX(path);
}

void NSImageUtility::removeTemporaryFileWithTSX(const QString& path)
{
    CGImageUtility::removeTemporaryFileWithTSX(path);
}

// Null pictures are passed on from here, unlike in the save methods below.
QByteArray NSImageUtility::newEncodedData(const QImage& image, const QString& fileType, const QVariantMap& property,
                                          FileError* err)
{
    return CGImageUtility::newEncodedData(image, fileType, property, err);
}

// A null picture answers false before the call, so `err` is left as it was; the other saves do the
// same.
bool NSImageUtility::saveToJPEG(const QImage& image, const QString& filepath, double quality, FileError* err)
{
    return !image.isNull() && CGImageUtility::saveToJPEG(image, filepath, quality, err);
}

bool NSImageUtility::saveToJPEG(const QImage& image, const QString& filepath, const QVariantMap& metadata,
                                const QString& originalPath, double quality, FileError* err)
{
    return !image.isNull() && CGImageUtility::saveToJPEG(image, filepath, metadata, originalPath, quality, err);
}

// Passes no quality, leaving that choice to the CGImageUtility overload.
bool NSImageUtility::saveToJPEG(const QImage& image, const QString& filepath, const QVariantMap& metadata,
                                const QString& originalPath, FileError* err)
{
    return !image.isNull() && CGImageUtility::saveToJPEG(image, filepath, metadata, originalPath, err);
}

bool NSImageUtility::saveToPNG(const QImage& image, const QString& filepath, FileError* err)
{
    return !image.isNull() && CGImageUtility::saveToPNG(image, filepath, err);
}

bool NSImageUtility::saveToTIFF(const QImage& image, const QString& filepath, FileError* err)
{
    return !image.isNull() && CGImageUtility::saveToTIFF(image, filepath, err);
}
