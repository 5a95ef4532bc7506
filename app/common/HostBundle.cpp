#include "app/common/HostBundle.h"

#include "controls/appearance/GXPartsImage.h"

#include "platform/core/Bundle.h"

std::shared_ptr<platform::Bundle> HostBundle::bundle()
{
    return platform::Bundle::mainBundle();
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
