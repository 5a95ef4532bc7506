// How the whole system loads, converts and saves still images: loading a file with its EXIF
// orientation applied, Adobe RGB pictures converted to sRGB and the longest side limited;
// pictures and drawing contexts of the system's fixed depths; resizing, trimming, turning;
// mapping rectangles between the stored and the oriented picture; the metadata written with
// saved pictures; saving JPEG, PNG and TIFF; the image container of the sibling application.
//
// Pictures are QImage values: a null image stands for "no image". Metadata is the property
// dictionary of the image layer (platform/imageio/ImageProperties.h names its keys).
//
// Depth codes: 1 one-bit grey (rows (w + 7) / 8 bytes), 24 RGB with a skipped fourth byte,
// 32 RGBA premultiplied (both 4 × w), 40 eight-bit grey (w rounded up to 4).
//
// EXIF orientations 1 to 8; 5 to 8 swap width and height. The rectangle mappings work in
// coordinates with the origin at the lower left and y upwards, as the orientation table does.
//
// Class functions only; no shared state: any thread may call them. Failures are answered by
// a null image, false, an empty dictionary or size, or an unchanged rectangle.
#pragma once

#include "common/image/CGBitmapContext.h"
#include "common/image/CGColorSpace.h"
#include "common/util/FileUtility.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform {
class DecodeProbe;
class ImageSource;
}

class CGImageUtility {
public:
    CGImageUtility() = delete;

    static constexpr int kDepth1 = 1;
    static constexpr int kDepth24 = 24;
    static constexpr int kDepth32 = 32;
    static constexpr int kDepth40 = 40;
    static constexpr int kNoSizeLimit = -1;

    // --- Depths, contexts, pictures over a buffer ---
    static qint64 calcBytesPerRow(qint64 width, int depth);
    // The QImage format of a depth; Format_Invalid for other depths.
    static QImage::Format formatOfDepth(int depth);
    // Null for an unknown depth or when the buffer cannot be allocated now. Depth 1 is made
    // as 8-bit grey with the rows of depth 40.
    static std::unique_ptr<CGBitmapContext> newCGBitmapContextWithDepth(int depth, const QSize& size);
    static void releaseCGBitmapContext(std::unique_ptr<CGBitmapContext>* context);
    // A picture over a new, uninitialised buffer of calcBytesPerRow() rows, owned by the
    // picture; the buffer's address goes to `bitmap` for the caller to fill.
    static QImage newCGImageWithDepth(int depth, const QSize& size, uchar** bitmap, bool shouldInterpolate = false);
    static bool shouldInterpolate(const QImage& image);

    // --- Loading ---
    static bool tryDecode(const QString& path);
    // Whether any decode of the picture at `path` can be made within the image layer's bound,
    // judged from its header: at the size of `pixel` on its longer side (or whole, when it
    // is smaller), by Qt's readers or, for a large progressive JPEG, by our own codec. False,
    // with the reason naming the file in `why`, for a header that declares more than the file
    // holds or a picture whose smallest decode would pass the bound.
    static bool isDecodableWithinBound(const QString& path, int pixel, QString* why = nullptr);
    // The same for a header read already.
    static bool isDecodableWithinBound(const platform::DecodeProbe& probe, int pixel, QString* why = nullptr);
    // The load pipeline: decode, Adobe RGB to sRGB (or relabel as device RGB), limit the
    // longest side to `pixel` (larger or smaller; -1 for none), orientation. `outMetadata`
    // (may be null) is cleared first and receives the file's metadata.
    static QImage newCGImageAtPath(const QString& path, QVariantMap* outMetadata, bool exifOrientation,
                                   bool convertARGB, int pixel);
    static QImage newCGImageAtPath(const QString& path, QVariantMap* outMetadata, bool exifOrientation, int pixel);
    static QImage newCGImageAtPath(const QString& path, QVariantMap* outMetadata = nullptr);
    static QImage newCGImageAtPathWithNoTransform(const QString& path);
    // A picture for the screen from one open and one decode of the file: reduced to `pixel`
    // on its longest side when larger (never enlarged), coloured and oriented as the load
    // pipeline does. `outShownSize` (may be null) receives the whole picture's size as shown.
    static QImage newScreenCGImageAtPath(const QString& path, int pixel, QSize* outShownSize);
    static QImage newCGImageFromNSImage(const QImage& image);
    static QImage cgImageFromNSImage(const QImage& image);

    // --- Resizing, trimming, depth, orientation, rotation ---
    // Drawn into an RGBA picture (depth 32) of the size, each side cut to a whole number.
    static QImage newResizedCGImage(const QImage& image, const QSizeF& size, bool usesAntialias = false);
    // The longer side becomes `pixel`.
    static QImage newResizedCGImage(const QImage& image, int pixel);
    // The size newResizedCGImage(image, pixel) gives a picture of `size`.
    static QSize sizeForLongestSide(const QSize& size, int pixel);
    // `rect` with the origin at the top left; relabelled as device RGB (null for grey).
    static QImage newTrimmedCGImage(const QImage& image, const QRectF& rect);
    // `rect` with the origin at the lower left of a picture `sourceHeight` high; redrawn as RGBA.
    static QImage newTrimmedCGImage(const QImage& image, const QRectF& rect, double sourceHeight);
    static QImage newDepthConvertedCGImage(const QImage& image, int depth);
    // Null for orientation 1 and values outside 2 to 8.
    static QImage newExifOrientedCGImage(const QImage& image, int orientation);
    static QImage newMetadataReflectedCGImage(const QImage& image, const QVariantMap& metadata);
    // Multiples of 90 degrees only; positive angles turn counter-clockwise unless `rotateRight`.
    static QImage newRotatedCGImage(const QImage& image, double angle, bool rotateRight);

    // --- Metadata ---
    static int orientationOf(const QVariantMap& metadata);
    static QVariantMap newOrientationMetadata(const QVariantMap& metadata, int orientation);
    static QVariantMap removeOrientationMetadata(const QVariantMap& metadata);
    // Metadata for a picture this application writes: maker, resolution, software, dates,
    // EXIF version and components, sRGB; white point, primaries, IPTC and auxiliary data dropped.
    static QVariantMap appMergedMetadata(const QVariantMap& metadata, bool removeOrientation);
    static QVariantMap appMergedMetadataWithPath(const QString& path, bool removeOrientation);
    // Deep merge of `source` into `destination`.
    static void mergeDictionary(QVariantMap* destination, const QVariantMap& source);
    static bool isSizeReplacementOrientationAtValue(int orientation);
    static bool isSizeReplacementOrientation(const QVariantMap& metadata);
    // DPI width and height, 0 replaced by 72, swapped for orientations 5 to 8.
    static QSizeF getResolution(const QVariantMap& metadata);
    static QSize imageSizeOfCGImage(const QImage& image, const QVariantMap& metadata);
    static QSize imageSizeAtPath(const QString& path);

    // --- Colour ---
    // The tags of the primary and EXIF directories say Adobe RGB (1998).
    static bool isAdobeRGBAtPath(const QString& path);
    static bool isAdobeRGBOfIFD0Handle(void* ifd0Handle, void* exifHandle);
    // Adobe RGB pixels converted to sRGB in integers (8 bits per component, 3 or 4 components).
    static QImage newSRGBConvertedCGImage(const QImage& image);
    // A copy labelled with another colour space, pixels unchanged; null when the component
    // counts differ.
    static QImage newColorSpaceConvertedCGImage(const QImage& image, const CGColorSpace& colorSpace);
    static QImage newColorSpaceConvertedCGImage(const QImage& image, const QString& colorSpaceName);

    // --- Bits per component ---
    static bool checkImageBitsPerPixel(const QString& path);
    // Rewrites the file with 8 bits per component; the original is replaced only by renaming
    // the complete new file over it.
    static bool convert48bitTo24bit(const QString& path, FileError* err);

    // --- Saving (types: imageprops::kTypeJPEG, kTypePNG, kTypeTIFF) ---
    static QByteArray newEncodedData(const QImage& image, const QString& fileType, const QVariantMap& property,
                                     FileError* err = nullptr);
    static bool saveTo(const QImage& image, const QString& filepath, const QString& fileType,
                       const QVariantMap& property, FileError* err);
    // With the original's metadata: the picture is turned back to the original's stored
    // orientation when `metadata` names none, and the pixel sizes are updated.
    static bool saveToOrgImgMetadata(const QImage& image, const QString& filepath, const QString& fileType,
                                     const QVariantMap& metadata, const QVariantMap* orgImgMetadata, FileError* err);
    static bool saveToOriginalPath(const QImage& image, const QString& filepath, const QString& fileType,
                                   const QVariantMap& metadata, const QString& originalPath, FileError* err);
    static bool saveToJPEG(const QImage& image, const QString& filepath, double quality, FileError* err);
    static bool saveToJPEG(const QImage& image, const QString& filepath, const QVariantMap& metadata,
                           const QString& originalPath, double quality, FileError* err);
    static bool saveToJPEG(const QImage& image, const QString& filepath, const QVariantMap& metadata,
                           const QString& originalPath, FileError* err);
    static bool saveToPNG(const QImage& image, const QString& filepath, FileError* err);
    static bool saveToTIFF(const QImage& image, const QString& filepath, FileError* err);

    // --- The sibling application's image container (".tsx") ---
    static QImage newCGImageFromTSX(const QString& path);
    static void removeTemporaryFileWithTSX(const QString& path);
    // Where newCGImageFromTSX() writes the embedded picture of a container (".jpg" or ".png").
    static QString temporaryPathForTSX(const QString& path, const QString& extension);
    // The container's byte substitution: stored byte -> original byte.
    static quint8 tsxRestoredByte(quint8 stored);

    // --- Rectangles between the stored and the oriented picture ---
    static QRectF exifOrientedRect(const QRectF& rect, int orientation, double width, double height);
    static QRectF exifOrientedRect(const QRectF& rect, const QVariantMap& metadata, double width, double height);
    static QRectF reverseExifOrientedRect(const QRectF& rect, int orientation, double width, double height);
    static QRectF reverseExifOrientedRect(const QRectF& rect, const QVariantMap& metadata, double width,
                                          double height);

private:
    static QImage loadOpened(const platform::ImageSource& source, QVariantMap* outMetadata, bool exifOrientation,
                             bool convertARGB, int pixel, bool enlarge);
    // Sets the colour space on `image` itself; false when its components do not fit.
    static bool relabelColorSpace(QImage* image, const CGColorSpace& colorSpace);
};
