// The names of an image's property dictionary: the keys of the top level (pixel size,
// resolution, orientation, colour model) and of the sub-dictionaries that carry the file's
// TIFF, EXIF, JFIF, IPTC and GPS metadata. The names are those the rest of the system has
// always used for these dictionaries, so that code written against them reads the same here.
#pragma once

#include <QString>

namespace platform::imageprops {

// Top level.
inline const QString kPixelWidth = QStringLiteral("PixelWidth");
inline const QString kPixelHeight = QStringLiteral("PixelHeight");
inline const QString kDPIWidth = QStringLiteral("DPIWidth");
inline const QString kDPIHeight = QStringLiteral("DPIHeight");
inline const QString kDepth = QStringLiteral("Depth");  // bits per component
inline const QString kColorModel = QStringLiteral("ColorModel");
inline const QString kHasAlpha = QStringLiteral("HasAlpha");
inline const QString kOrientation = QStringLiteral("Orientation");
inline const QString kColorModelRGB = QStringLiteral("RGB");
inline const QString kColorModelGray = QStringLiteral("Gray");

// Sub-dictionaries.
inline const QString kTIFFDictionary = QStringLiteral("{TIFF}");
inline const QString kExifDictionary = QStringLiteral("{Exif}");
inline const QString kExifAuxDictionary = QStringLiteral("{ExifAux}");
inline const QString kJFIFDictionary = QStringLiteral("{JFIF}");
inline const QString kIPTCDictionary = QStringLiteral("{IPTC}");
inline const QString kGPSDictionary = QStringLiteral("{GPS}");

// TIFF dictionary.
inline const QString kTIFFMake = QStringLiteral("Make");
inline const QString kTIFFModel = QStringLiteral("Model");
inline const QString kTIFFSoftware = QStringLiteral("Software");
inline const QString kTIFFDateTime = QStringLiteral("DateTime");
inline const QString kTIFFOrientation = QStringLiteral("Orientation");
inline const QString kTIFFXResolution = QStringLiteral("XResolution");
inline const QString kTIFFYResolution = QStringLiteral("YResolution");
inline const QString kTIFFResolutionUnit = QStringLiteral("ResolutionUnit");
inline const QString kTIFFWhitePoint = QStringLiteral("WhitePoint");
inline const QString kTIFFPrimaryChromaticities = QStringLiteral("PrimaryChromaticities");

// EXIF dictionary.
inline const QString kExifVersion = QStringLiteral("ExifVersion");
inline const QString kExifDateTimeOriginal = QStringLiteral("DateTimeOriginal");
inline const QString kExifDateTimeDigitized = QStringLiteral("DateTimeDigitized");
inline const QString kExifComponentsConfiguration = QStringLiteral("ComponentsConfiguration");
inline const QString kExifFlashPixVersion = QStringLiteral("FlashPixVersion");
inline const QString kExifColorSpace = QStringLiteral("ColorSpace");
inline const QString kExifPixelXDimension = QStringLiteral("PixelXDimension");
inline const QString kExifPixelYDimension = QStringLiteral("PixelYDimension");

// JFIF dictionary.
inline const QString kJFIFXDensity = QStringLiteral("XDensity");
inline const QString kJFIFYDensity = QStringLiteral("YDensity");
inline const QString kJFIFDensityUnit = QStringLiteral("DensityUnit");
inline const QString kJFIFVersion = QStringLiteral("JFIFVersion");

// Destination option: lossy compression quality, 0.0 to 1.0.
inline const QString kLossyCompressionQuality = QStringLiteral("kCGImageDestinationLossyCompressionQuality");

// Type identifiers of the formats the image layer reads and writes.
inline const QString kTypeJPEG = QStringLiteral("public.jpeg");
inline const QString kTypePNG = QStringLiteral("public.png");
inline const QString kTypeTIFF = QStringLiteral("public.tiff");
inline const QString kTypeGIF = QStringLiteral("com.compuserve.gif");
inline const QString kTypeBMP = QStringLiteral("com.microsoft.bmp");

} // namespace platform::imageprops
