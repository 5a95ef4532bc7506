/*
 * Finds images and texts by name in the bundle of the class "DetailViewFrame", or in a bundle the
 * caller names. When the plug-in's bundle is not found, single images come back null and texts
 * come back as their key.
 */
#include "addons/viewer/frame/DetailViewBundle.h"

#include "controls/appearance/GXPartsImage.h"

#include "platform/core/Bundle.h"

namespace {

const QString kPng = QStringLiteral("png");

} // namespace

std::shared_ptr<platform::Bundle> DetailViewBundle::bundle()
{
    return platform::Bundle::bundleForClass(QStringLiteral("DetailViewFrame"));
}

std::shared_ptr<GXPartsImage> DetailViewBundle::partsImage(const QString& baseName)
{
    return GXPartsImage::partsImageWithBaseFileName(baseName, kPng, bundle());
}

std::shared_ptr<GXPartsImage> DetailViewBundle::partsImageFromDictionary(const QVariantMap& dictionary)
{
    const auto owner = platform::Bundle::open(dictionary.value(QStringLiteral("BundlePath")).toString());
    if (!owner)
        return nullptr;
    // Name, extension and bundle all come from the caller's dictionary; the plug-in's own bundle
    // plays no part.
    return GXPartsImage::partsImageWithBaseFileName(dictionary.value(QStringLiteral("BaseFileName")).toString(),
                                                    dictionary.value(QStringLiteral("Extension")).toString(), owner);
}

QImage DetailViewBundle::image(const QString& name)
{
    const auto own = bundle();
    const QString path = own ? own->pathForResource(name, kPng) : QString();
    // A missing file and one that cannot be decoded both give a null QImage.
    return path.isEmpty() ? QImage() : QImage(path);
}

QString DetailViewBundle::localizedString(const QString& key)
{
    const auto own = bundle();
    return own ? own->localizedString(key) : key;
}
