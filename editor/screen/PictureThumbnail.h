// One material of the material list: the project's copy of a photo, the 75-pixel picture the
// list shows (from the project's thumbnail cache when the photo is larger), and whether the
// photo is placed on some page. The picture is made when the item is made, so the list's
// load queue has nothing left to do.
#pragma once

#include "controls/collection/GXCollectionViewItemObject.h"

#include <QImage>
#include <QString>

#include <memory>

class PictureThumbnailListViewController;

class PictureThumbnail : public GXCollectionViewItemObject {
public:
    PictureThumbnail(const QString& fileFullPath, const QString& fileCachePath, const QImage& image,
                     PictureThumbnailListViewController* controller);

    const QString& fileFullPath() const { return m_fileFullPath; }
    // Empty when the picture came from the material itself.
    const QString& fileCachePath() const { return m_fileCachePath; }
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    bool isUsingImage() const { return m_isUsingImage; }
    void setIsUsingImage(bool using_);
    PictureThumbnailListViewController* controller() const { return m_controller; }

    void load() override;
    // The photo's file name; "in use" while it is placed on a page.
    QString accessibleName() const override;
    QString accessibleDescription() const override;

private:
    QString m_fileFullPath;
    QString m_fileCachePath;
    QImage m_image;
    bool m_isUsingImage = false;
    PictureThumbnailListViewController* m_controller;
};

using PictureThumbnailPtr = std::shared_ptr<PictureThumbnail>;
