/*
 * Presents one premium material to the collection view: its picture, its texts and its place in
 * the sorted list. The texts are taken from the material at the time of the call, and rowsOf feeds
 * both the tool tip and the info view so that the two agree. The picture is decoded in load and
 * handed to the main thread, which then tells the view how it went.
 */
#include "addons/PremiumMaterial/view/MaterialCollectionItemProxy.h"

#include "addons/PremiumMaterial/model/PremiumMaterialResourceProvider.h"

#include "controls/collection/GXCollectionView.h"
#include "platform/imageio/PictureReader.h"

#include <QCoreApplication>

namespace {

// The order of the pairs is the order in which the rows are shown.
QList<QPair<QString, QString>> rowsOf(const PremiumMaterialItem& material)
{
    const auto title = [](const char* key) { return PremiumMaterialResourceProvider::localizedStringForKey(QLatin1String(key)); };
    return { { title("Info_Template"), material.templateName() },
             { title("Info_ArtistName"), material.artist() },
             { title("Info_Copyright"), material.copyright() },
             { title("Info_PaperSize"), material.paperSizeDescription() },
             { title("Info_SuggestedPaper"), material.mediaDescription() } };
}

} // namespace

// The base class is built before m_material, so its path has to come from the parameter. The
// material must not be null.
MaterialCollectionItemProxy::MaterialCollectionItemProxy(const PremiumMaterialItemPtr& material)
    : GXThumbnailCollectionViewItemObject(material->thumbnailPath())
    , m_material(material)
{
    setAcceptsCanAddObjectChecks(false);
}

QString MaterialCollectionItemProxy::label() const
{
    return m_material->workshopName();
}

QString MaterialCollectionItemProxy::tooltip() const
{
    QStringList lines;
    // Both values go into one arg call, so a value that itself contains %2 is shown as it is.
    for (const auto& [title, value] : rowsOf(*m_material))
        lines.append(QStringLiteral("%1\n   %2").arg(title, value));
    return lines.join(QLatin1Char('\n'));
}

QVariantList MaterialCollectionItemProxy::infodata() const
{
    QVariantList rows;
    for (const auto& [title, value] : rowsOf(*m_material))
        rows.append(QVariantMap { { QStringLiteral("Title"), title },
                                  { QStringLiteral("Type"), QStringLiteral("String") },
                                  { QStringLiteral("Value"), value } });
    return rows;
}

void MaterialCollectionItemProxy::load()
{
    // On a load thread: the picture is read here and shown from the main thread. It came from
    // a server: judged by its header, as every picture is, before it is decoded.
    platform::PictureReader reader(m_material->thumbnailPath());
    const QSize size = reader.size();
    // Only larger pictures are scaled: one twice as wide as high becomes kThumbnailPixel wide and
    // half as high. An unknown size goes straight to read.
    if (size.isValid() && (size.width() > kThumbnailPixel || size.height() > kThumbnailPixel))
        reader.setScaledSize(size.scaled(kThumbnailPixel, kThumbnailPixel, Qt::KeepAspectRatio));
    const QImage picture = reader.read();
    setCompleted(true);
    // A weak pointer, because the object may be dropped before the main thread gets to the call.
    std::weak_ptr<GXCollectionViewItemObject> self = weak_from_this();
    QMetaObject::invokeMethod(qApp, [self, picture] {
        auto object = std::static_pointer_cast<MaterialCollectionItemProxy>(self.lock());
        if (!object)
            return;
        if (!picture.isNull())
            object->setImageOnMainThread(picture, ScalingToFit);
        // The view is told of a failed read too, with false.
        if (GXCollectionView* view = object->collectionView())
            view->collectionViewItemObjectDidLoad(object.get(), !picture.isNull());
    });
}

int MaterialCollectionItemProxy::compareByIndex(const GXCollectionViewItemObject& a, const GXCollectionViewItemObject& b,
                                                void*)
{
    const auto* left = dynamic_cast<const MaterialCollectionItemProxy*>(&a);
    const auto* right = dynamic_cast<const MaterialCollectionItemProxy*>(&b);
    const qint32 x = left ? left->index() : 0;
    const qint32 y = right ? right->index() : 0;
    // Compared, not subtracted, as a difference can overflow when an index still has its initial
    // maximum.
    return x < y ? -1 : (x > y ? 1 : 0);
}

QString MaterialCollectionItemProxy::accessibleName() const
{
    const QString name = m_material ? m_material->templateName() : QString();
    return name.isEmpty() ? GXThumbnailCollectionViewItemObject::accessibleName() : name;
}
