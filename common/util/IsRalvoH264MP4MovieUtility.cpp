/*
 * Tests the lower-cased last extension first, so a file is walked just when its extension fits,
 * and "a.MOV" goes to the QuickTime walk alone.
 */
#include "common/util/IsRalvoH264MP4MovieUtility.h"

#include "common/util/RalvoMovieCheck.h"

#include <QFileInfo>

bool IsRalvoH264MP4MovieUtility::isRalvoH264Movie(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("mov") && IsRalvoH264Movie(path);
}

bool IsRalvoH264MP4MovieUtility::isRalvoMP4Movie(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("mp4") && IsRalvoMP4Movie(path);
}

bool IsRalvoH264MP4MovieUtility::isSupportedMovie(const QString& path)
{
    return isRalvoH264Movie(path) || isRalvoMP4Movie(path);
}
