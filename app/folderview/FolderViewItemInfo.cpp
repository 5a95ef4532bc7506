#include "app/folderview/FolderViewItemInfo.h"

#include <QFileInfo>

FolderViewItemInfo::FolderViewItemInfo(const QString& path)
    : GXThumbnailCollectionViewItemObject(path)
{
}

QString FolderViewItemInfo::fileName() const
{
    return QFileInfo(filePath()).fileName();
}

QString FolderViewItemInfo::folderName() const
{
    return QFileInfo(filePath()).path();
}
