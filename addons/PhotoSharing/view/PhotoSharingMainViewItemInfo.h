// One object of the result grid: the photo and, once its thumbnail has arrived, the picture.
#pragma once

#include "addons/PhotoSharing/model/PhotoInfo.h"

#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

class PhotoSharingMainViewItemInfo : public GXThumbnailCollectionViewItemObject {
public:
    explicit PhotoSharingMainViewItemInfo(const PhotoInfo& photo);

    QString label() const { return photoInfo.title; }
    // A result has no file of its own: it is read out by the title it shows.
    QString accessibleName() const override { return photoInfo.title; }
    QString tooltip() const;
    bool hasImage() const { return !image().isNull(); }
    // The arrived thumbnail, shown scaled to the cell (main thread).
    void showThumbnail(const QImage& picture);
    // What a result whose thumbnail is no picture shows: a frame with a struck-out picture.
    void showPlaceholder();
    bool showsPlaceholder() const { return m_placeholder; }
    static QImage placeholderPicture();

    // The picture is set when its download arrives, never read back from a file by the grid,
    // and kept while the object is out of sight (a page holds at most a few dozen).
    void load() override;
    void unload() override { }

    PhotoInfo photoInfo;

private:
    bool m_placeholder = false;
};
