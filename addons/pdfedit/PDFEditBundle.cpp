#include "addons/pdfedit/PDFEditBundle.h"

#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXHUDButton.h"

#include "platform/core/Bundle.h"

namespace {

const QString kPng = QStringLiteral("png");

std::shared_ptr<platform::Bundle> ownBundle()
{
    return platform::Bundle::bundleForClass(QStringLiteral("PDFEditMain"));
}

} // namespace

std::shared_ptr<GXPartsImage> PDFEditBundle::partsImage(const QString& baseName)
{
    return GXPartsImage::partsImageWithBaseFileName(baseName, kPng, ownBundle());
}

QImage PDFEditBundle::image(const QString& name)
{
    const auto bundle = ownBundle();
    const QString path = bundle ? bundle->pathForResource(name, kPng) : QString();
    return path.isEmpty() ? QImage() : QImage(path);
}

QString PDFEditBundle::localizedString(const QString& key)
{
    const auto bundle = ownBundle();
    return bundle ? bundle->localizedString(key) : key;
}

void PDFEditBundle::prepareButton(GXHUDButton* button, const char* name, const QString& image, const char* toolTip,
                                  const QSize& minimum)
{
    button->setObjectName(QLatin1String(name));
    if (!image.isEmpty())
        button->setPartsImage(partsImage(image));
    button->setToolTip(localizedString(QLatin1String(toolTip)));
    // A picture button is read by what it does; Tab reaches it, a click leaves the keyboard
    // with the page list.
    button->setAccessibleName(button->toolTip());
    button->setFocusPolicy(Qt::TabFocus);
    button->setBordered(false);
    button->setFixedSize(button->sizeHint().expandedTo(minimum));
}

QString PDFEditBundle::resourcesPlistPath()
{
    const auto bundle = ownBundle();
    return bundle ? bundle->pathForResource(QStringLiteral("Resources"), QStringLiteral("plist")) : QString();
}
