#include "app/folderview/FolderViewItemInfo.h"

#include <QFileInfo>

FolderViewItemInfo::FolderViewItemInfo(const QString& path)
    : GXThumbnailCollectionViewItemObject(path)
{
    updateOrderKey();
}

FolderViewItemInfo::FolderViewItemInfo(const QString& path, const QDateTime& date, const FolderViewOrder::Key& key)
    : GXThumbnailCollectionViewItemObject(path)
    , m_fileDate(date)
    , m_orderKey(key)
{
}

void FolderViewItemInfo::setFileDate(const QDateTime& date)
{
    m_fileDate = date;
    m_orderKey.setDate(date);
}

void FolderViewItemInfo::updateOrderKey()
{
    m_orderKey = FolderViewOrder::keyOf(filePath(), m_fileDate);
}

QString FolderViewItemInfo::fileName() const
{
    return QFileInfo(filePath()).fileName();
}

QString FolderViewItemInfo::folderName() const
{
    return QFileInfo(filePath()).path();
}
