/*
 * Finds the plug-in's bundle on the first request and answers all the later lookups from that one
 * result. Texts and paths fall back to a default when there is no bundle, and plain images are
 * loaded through the path lookup, so they come out null in the same case.
 */
#include "printplugin/base/PrintHelperBundle.h"

#include "controls/appearance/GXPartsImage.h"

#include "platform/core/Bundle.h"

#include <QDir>

namespace {

// Any class of the plug-in that registers itself.
const QString kAnchorClass = QStringLiteral("PrintContentInfo");

} // namespace

std::shared_ptr<platform::Bundle> PrintHelperBundle::bundle()
{
    // The initialiser runs once, even when several threads ask first. Its result is kept for the
    // life of the process, null included, so a plug-in folder that appears after the first call is
    // not noticed.
    static const std::shared_ptr<platform::Bundle> found = [] {
        std::shared_ptr<platform::Bundle> own = platform::Bundle::bundleForClass(kAnchorClass);
        // The class may be linked straight into another bundle, which is then the one found; the
        // name check turns that down and lets the search go on.
        if (own && own->bundlePath().endsWith(QLatin1String(kPlugInName)))
            return own;
        const std::shared_ptr<platform::Bundle> main = platform::Bundle::mainBundle();
        const QString path = QDir(main ? main->bundlePath() : QString()).filePath(QStringLiteral("PlugIns/") + QLatin1String(kPlugInName));
        return platform::Bundle::open(path);
    }();
    return found;
}

QString PrintHelperBundle::localizedString(const QString& key, const QString& fallback)
{
    const std::shared_ptr<platform::Bundle> b = bundle();
    return b ? b->localizedString(key, fallback) : fallback;
}

QString PrintHelperBundle::pathForResource(const QString& name, const QString& type)
{
    const std::shared_ptr<platform::Bundle> b = bundle();
    return b ? b->pathForResource(name, type) : QString();
}

QImage PrintHelperBundle::image(const QString& name, const QString& type)
{
    const QString path = pathForResource(name, type);
    return path.isEmpty() ? QImage() : QImage(path);
}

std::shared_ptr<GXPartsImage> PrintHelperBundle::partsImage(const QString& baseName, const QString& type)
{
    return GXPartsImage::partsImageWithBaseFileName(baseName, type, bundle());
}
