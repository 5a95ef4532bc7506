#include "addons/PhotoSharing/view/PhotoSharingMainViewItemInfo.h"

#include "addons/PhotoSharing/view/PhotoSharingUtility.h"

#include "controls/collection/GXCollectionView.h"

PhotoSharingMainViewItemInfo::PhotoSharingMainViewItemInfo(const PhotoInfo& photo)
    : photoInfo(photo)
{
    // The picture comes from the network, not from a file the grid could check.
    setAcceptsCanAddObjectChecks(false);
}

QString PhotoSharingMainViewItemInfo::tooltip() const
{
    return PhotoSharingUtility::setToolTipThumbnailImageCell(photoInfo.title, photoInfo.authorName, photoInfo.license);
}

void PhotoSharingMainViewItemInfo::load()
{
    setCompleted(true);
    if (GXCollectionView* view = collectionView())
        view->collectionViewItemObjectDidLoad(this, hasImage());
}

void PhotoSharingMainViewItemInfo::showThumbnail(const QImage& picture)
{
    setImage(picture);
    setImageScaling(ScalingToFit);
    setCompleted(true);
}
