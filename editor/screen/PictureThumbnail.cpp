/*
 * A photo's entry in a collection view, built with its image at hand, so it counts as loaded from
 * the start; its in-use flag shows in the painting and in the words for screen readers.
 */
#include "editor/screen/PictureThumbnail.h"

#include "controls/collection/GXCollectionView.h"
#include "editor/helper/CommonEditHelper.h"

#include <QFileInfo>

PictureThumbnail::PictureThumbnail(const QString& fileFullPath, const QString& fileCachePath, const QImage& image,
                                   PictureThumbnailListViewController* controller)
    : m_fileFullPath(fileFullPath)
    , m_fileCachePath(fileCachePath)
    , m_image(image)
    , m_controller(controller)
{
    setCompleted(true);
}

void PictureThumbnail::setIsUsingImage(bool using_)
{
    if (m_isUsingImage == using_)
        return;
    m_isUsingImage = using_;
    // An item not yet in a view has nothing to repaint.
    if (GXCollectionView* view = collectionView())
        view->viewport()->update();
}

void PictureThumbnail::load()
{
    setCompleted(true);
}

QString PictureThumbnail::accessibleName() const
{
    return CommonEditHelper::shownImageName(m_fileFullPath);
}

QString PictureThumbnail::accessibleDescription() const
{
    return m_isUsingImage ? QObject::tr("in use") : QString();
}
