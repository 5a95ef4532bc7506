// One cell of the layout and pattern lists: the layout or background file it stands for and
// its thumbnail.
#pragma once

#include <QImage>
#include <QString>

struct ThumbnailViewItemInfo {
    QString fileName;
    QImage image;
    QString itemTitle;
};
