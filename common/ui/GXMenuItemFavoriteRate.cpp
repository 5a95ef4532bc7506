/*
 * Composes the rating pictures once, at construction, and afterwards only hands out copies or
 * references from the array. Both star pictures are loaded from the bundle's resource folder
 * before the drawing loop. Without a bundle they stay null, and the six images come out fully
 * transparent.
 */
#include "common/ui/GXMenuItemFavoriteRate.h"

#include "common/util/CommonFramework.h"

#include "platform/core/Bundle.h"

#include <QPainter>

GXMenuItemFavoriteRate::GXMenuItemFavoriteRate()
{
    setImageMenuItemFavoriteRate();
}

void GXMenuItemFavoriteRate::setImageMenuItemFavoriteRate()
{
    QImage setStar;
    QImage unsetStar;
    if (const std::shared_ptr<platform::Bundle> bundle = commonframework::bundle()) {
        const QString folder = bundle->resourcePath();
        setStar.load(QStringLiteral("%1/%2").arg(folder, QLatin1String(kSetStar)));
        unsetStar.load(QStringLiteral("%1/%2").arg(folder, QLatin1String(kUnsetStar)));
    }
    for (int n = 0; n <= 5; ++n) {
        QImage image(6 * kStarSize, kStarSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int j = 0; j < 5; ++j) {
            const QImage& star = j < n ? setStar : unsetStar;
            // A star that could not be loaded leaves its cells empty, and the picture keeps its
            // full size.
            if (!star.isNull())
                painter.drawImage(QRect(kStarSize * j, 0, kStarSize, kStarSize), star);
        }
        // Painting ends before the picture is stored in the array.
        painter.end();
        m_images[size_t(n)] = image;
    }
}

QImage GXMenuItemFavoriteRate::image(int rate) const
{
    if (rate < 0 || rate > 5)
        return {};
    return m_images[size_t(rate)];
}
