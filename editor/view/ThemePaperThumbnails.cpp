/*
 * Walks the theme's nested variant maps, first the paper entries, then the list that `keys` names
 * in each matching one. A missing key reads as empty, so an incomplete theme gives fewer cells or
 * blank names, not an error.
 */
#include "editor/view/ThemePaperThumbnails.h"

#include "editor/project/ProjectFileManager.h"

QList<ThumbnailViewItemInfo> ThemePaperThumbnails::items(const QVariantMap& theme, const QString& paperName,
                                                         const QString& orientation, const QString& projectFolder,
                                                         const Keys& keys)
{
    QList<ThumbnailViewItemInfo> items;
    for (const QVariant& entry : theme.value(QStringLiteral("paperInfoList")).toList()) {
        const QVariantMap paper = entry.toMap();
        if (paper.value(QStringLiteral("paperSize")).toString() != paperName
            || paper.value(QStringLiteral("paperOrientation")).toString() != orientation)
            continue;
        for (const QVariant& listEntry : paper.value(QLatin1String(keys.list)).toList()) {
            const QVariantMap e = listEntry.toMap();
            ThumbnailViewItemInfo item;
            item.fileName = e.value(QLatin1String(keys.file)).toString();
            const QString thumbnail = e.value(QLatin1String(keys.thumbnail)).toString();
            // The parts are joined as they stand, so `keys.folder` must bring its own slashes at
            // both ends. A refused name or failed load leaves a null image, and the cell is still
            // appended.
            if (ProjectFileManager::isPlainName(thumbnail))
                item.image.load(projectFolder + QLatin1String(keys.folder) + thumbnail);
            items.append(item);
        }
    }
    return items;
}
