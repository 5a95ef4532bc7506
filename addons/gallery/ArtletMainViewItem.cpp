/*
 * Captions a gallery cell with its project's name and clones cells at the same view size.
 */
#include "addons/gallery/ArtletMainViewItem.h"

#include "addons/gallery/ArtletMainViewItemInfo.h"

std::unique_ptr<GXCollectionViewItem> ArtletMainViewItem::copy() const
{
    return std::make_unique<ArtletMainViewItem>(viewSize());
}

QString ArtletMainViewItem::labelText() const
{
    // Another object type, or none, gives an empty caption.
    const auto* project = dynamic_cast<const ArtletMainViewItemInfo*>(thumbnailObject());
    return project ? project->projectName() : QString();
}
