/*
 * Shows the template name of the cell's material under its picture, and carries just the view size
 * over to a copy.
 */
#include "addons/PremiumMaterial/view/MaterialCollectionItemView.h"

#include "addons/PremiumMaterial/view/MaterialCollectionItemProxy.h"

MaterialCollectionItemView::MaterialCollectionItemView(const QSizeF& viewSize)
    : GXThumbnailCollectionViewItem(viewSize)
{
}

std::unique_ptr<GXCollectionViewItem> MaterialCollectionItemView::copy() const
{
    return std::make_unique<MaterialCollectionItemView>(viewSize());
}

QString MaterialCollectionItemView::labelText() const
{
    // An object of another kind gets an empty label.
    const auto* proxy = dynamic_cast<const MaterialCollectionItemProxy*>(thumbnailObject());
    return proxy ? proxy->material()->templateName() : QString();
}
