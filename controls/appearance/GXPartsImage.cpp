/*
 * Finds a control's state images in a bundle by file name and holds them as a set. The library
 * functions do the same with the control library's own bundle, which is looked up through this
 * class's registered name.
 */
#include "controls/appearance/GXPartsImage.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

// Registered so that the library's bundle can be found from one of its classes.
LUMENO_REGISTER_CLASS(GXPartsImage, platform::Object)

namespace {

// A null bundle or a name that is not found gives an empty resource, so callers need no check of
// their own.
ResourceImage imageAt(const std::shared_ptr<platform::Bundle>& bundle, const QString& name, const QString& extension)
{
    if (!bundle)
        return {};
    const QString path = bundle->pathForResource(name, extension);
    if (path.isEmpty())
        return {};
    return ResourceImage::fromFile(path);
}

} // namespace

// The suffix picks the state: base name "Play" looks for Play_N, Play_R and so on. Each file is
// looked up on its own, so a missing one leaves the others in place.
GXPartsImage::GXPartsImage(const QString& baseFileName, const QString& extension,
                           const std::shared_ptr<platform::Bundle>& bundle)
{
    m_normal = imageAt(bundle, baseFileName + QLatin1String("_N"), extension);
    m_select = imageAt(bundle, baseFileName + QLatin1String("_R"), extension);
    m_click = imageAt(bundle, baseFileName + QLatin1String("_C"), extension);
    m_hold = imageAt(bundle, baseFileName + QLatin1String("_H"), extension);
    m_grayout = imageAt(bundle, baseFileName + QLatin1String("_D"), extension);
}

std::shared_ptr<GXPartsImage> GXPartsImage::partsImageWithBaseFileName(const QString& baseFileName,
                                                                       const QString& extension,
                                                                       const std::shared_ptr<platform::Bundle>& bundle)
{
    return std::make_shared<GXPartsImage>(baseFileName, extension, bundle);
}

std::shared_ptr<platform::Bundle> GXPartsImage::libraryBundle()
{
    // Looked up once and then kept, whatever the result. The string must match the class name
    // registered above.
    static const std::shared_ptr<platform::Bundle> bundle = platform::Bundle::bundleForClass(QStringLiteral("GXPartsImage"));
    return bundle;
}

std::shared_ptr<GXPartsImage> GXPartsImage::libraryPartsImage(const QString& baseFileName, const QString& extension)
{
    return partsImageWithBaseFileName(baseFileName, extension, libraryBundle());
}

// Returns pixels, so the file is decoded here; libraryResource puts that off.
QImage GXPartsImage::libraryImage(const QString& name, const QString& extension)
{
    return libraryResource(name, extension).image();
}

ResourceImage GXPartsImage::libraryResource(const QString& name, const QString& extension)
{
    return imageAt(libraryBundle(), name, extension);
}
