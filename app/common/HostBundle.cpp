#include "app/common/HostBundle.h"

#include "controls/appearance/GXPartsImage.h"

#include "platform/core/Bundle.h"
#include "platform/core/StandardFolders.h"

#include <mutex>

std::shared_ptr<platform::Bundle> HostBundle::bundle()
{
    // Held while the application folder stays the same: a main bundle that nobody holds goes,
    // and its string tables with it, so each text asked for read and parsed the table again
    // (thirty times before the window showed).
    static std::mutex lock;
    static QString folder;
    static std::shared_ptr<platform::Bundle> held;
    const QString current = platform::StandardFolders::applicationFolder();
    std::lock_guard guard(lock);
    if (!held || current != folder) {
        held = platform::Bundle::mainBundle();
        folder = current;
    }
    return held;
}

QString HostBundle::text(const QString& key)
{
    const auto main = bundle();
    return main ? main->localizedString(key) : key;
}

QImage HostBundle::image(const QString& name)
{
    const auto main = bundle();
    if (!main)
        return {};
    const QString path = main->pathForResource(name, name.contains(QLatin1Char('.')) ? QString() : QStringLiteral("png"));
    return path.isEmpty() ? QImage() : QImage(path);
}

std::shared_ptr<GXPartsImage> HostBundle::partsImage(const QString& baseName)
{
    return GXPartsImage::partsImageWithBaseFileName(baseName, QStringLiteral("png"), bundle());
}
