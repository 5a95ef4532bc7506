/*
 * Maps the system's colour space names to a component count and a Qt colour space. The comparison
 * is exact and case-sensitive, and the name asked for is kept as the name of the result.
 */
#include "common/image/CGColorSpace.h"

std::optional<CGColorSpace> CGColorSpace::withName(const QString& name)
{
    if (name == QLatin1String("kCGColorSpaceDeviceRGB") || name == QLatin1String("kCGColorSpaceGenericRGB"))
        return CGColorSpace(3, QColorSpace(), name);
    // All the grey names give one component without a profile, so the gamma or linearity in a name
    // survives only in name().
    if (name == QLatin1String("kCGColorSpaceDeviceGray") || name == QLatin1String("kCGColorSpaceGenericGray")
        || name == QLatin1String("kCGColorSpaceGenericGrayGamma2_2") || name == QLatin1String("kCGColorSpaceLinearGray"))
        return CGColorSpace(1, QColorSpace(), name);
    if (name == QLatin1String("kCGColorSpaceSRGB"))
        return CGColorSpace(3, QColorSpace(QColorSpace::SRgb), name);
    if (name == QLatin1String("kCGColorSpaceLinearSRGB") || name == QLatin1String("kCGColorSpaceGenericRGBLinear"))
        return CGColorSpace(3, QColorSpace(QColorSpace::SRgbLinear), name);
    if (name == QLatin1String("kCGColorSpaceAdobeRGB1998"))
        return CGColorSpace(3, QColorSpace(QColorSpace::AdobeRgb), name);
    if (name == QLatin1String("kCGColorSpaceDisplayP3"))
        return CGColorSpace(3, QColorSpace(QColorSpace::DisplayP3), name);
    if (name == QLatin1String("kCGColorSpaceROMMRGB"))
        return CGColorSpace(3, QColorSpace(QColorSpace::ProPhotoRgb), name);
    // An empty optional lets callers tell an unknown name from a device space, whose QColorSpace
    // is invalid too.
    return std::nullopt;
}
