/*
 * Gives the rest of the gallery its images, texts and version from one bundle, found anew on each
 * call through the class name ArtletMain.
 */
#include "addons/gallery/ArtletBundle.h"

#include "controls/appearance/GXPartsImage.h"

#include "platform/core/Bundle.h"

namespace {

std::shared_ptr<platform::Bundle> ownBundle()
{
    return platform::Bundle::bundleForClass(QStringLiteral("ArtletMain"));
}

} // namespace

std::shared_ptr<GXPartsImage> ArtletBundle::partsImage(const QString& baseName)
{
    return GXPartsImage::partsImageWithBaseFileName(baseName, QStringLiteral("png"), ownBundle());
}

QString ArtletBundle::localizedString(const QString& key)
{
    const auto bundle = ownBundle();
    // Without a bundle the key itself is returned, so a label shows its key rather than staying
    // blank.
    return bundle ? bundle->localizedString(key) : key;
}

QString ArtletBundle::version()
{
    const auto bundle = ownBundle();
    return bundle ? bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleVersion")).toString() : QString();
}
