/*
 * Finds, writes, draws and deletes the small per-event icon files, and decides whether a file can
 * be shown. Saving runs resizeCenteringNSImageAtPath(), which picks a reader by file extension and
 * crops with coverGeometry(); the result goes to the path that nodeIconPathOfId() builds from the
 * event's id. That same path serves deletion, so saving again for an id targets the same file.
 * Failures come back as empty paths, null images or false. No state is kept between calls.
 */
#include "addons/calendar/util/CalendarUtility.h"

#include "common/image/NSImageUtility.h"
#include "common/util/FileUtility.h"
#include "common/util/GXHelper.h"
#include "common/util/MovieUtility.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/collection/GXCollectionResources.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "platform/imageio/PictureReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cmath>

namespace {

// A product of a truncated extent and a scale that should be whole (55 x 14/55) must not lose
// a pixel to floating point.
int scaledExtent(int extent, double scale)
{
    // The added millionth lifts 13.9999999 to 14 but leaves a true fraction such as 19.25 to be
    // cut to 19.
    return int(std::floor(double(extent) * scale + 1e-6));
}

} // namespace

QString CalendarUtility::nodeIconFolder()
{
    return FileUtility::pathOfApplicationSupport() + QStringLiteral("/Ralvo/Lumeno/AddOn/Calendar/Thumbnails");
}

QString CalendarUtility::nodeIconPathOfId(quint32 eventMasterId)
{
    return nodeIconFolder() + QStringLiteral("/%1.jpg").arg(eventMasterId);
}

// The parent folder is resolved instead of the file, so the path of an icon that does not exist
// yet still passes. canonicalFilePath() is empty for a missing folder, hence nothing counts as
// inside until the icon folder exists. A link lying in the folder is refused because it may name a
// file elsewhere.
bool CalendarUtility::isInNodeIconFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString folder = QFileInfo(nodeIconFolder()).canonicalFilePath();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && parent == folder && !info.isSymLink() && info.fileName() != QLatin1String("..");
}

bool CalendarUtility::deleteNodeIcon(quint32 eventMasterId)
{
    const QString path = nodeIconPathOfId(eventMasterId);
    // exists() follows links and answers false for a dangling one, so the link test is needed to
    // have that entry removed too.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    return QFile::remove(path);
}

// The larger of the two ratios makes both sides reach the destination. For 55 x 40 into 14 x 14
// the ratios are 0.2545 and 0.35: 0.35 gives 19 x 14 and the offset (2, 0). Neither side of the
// source may be zero, as both are divisors.
void CalendarUtility::coverGeometry(const QSize& source, const QSize& destSize, QSize* scaled, QPoint* offset)
{
    const double scale = std::max(double(destSize.width()) / source.width(), double(destSize.height()) / source.height());
    const int width = std::max(destSize.width(), scaledExtent(source.width(), scale));
    const int height = std::max(destSize.height(), scaledExtent(source.height(), scale));
    *scaled = QSize(width, height);
    *offset = QPoint(int((width - destSize.width()) * 0.5), int((height - destSize.height()) * 0.5));
}

QImage CalendarUtility::resizeCenteringNSImageAtPath(const QString& path, const QSize& destSize)
{
    if (destSize.isEmpty())
        return {};
    const QString extension = QFileInfo(path).suffix().toLower();
    QImage source;
    if (extension == QLatin1String("pdf"))
        source = VWNWUtility::newNSImageFromPDF(path, 1);
    else if (extension == QLatin1String("mov") || extension == QLatin1String("mp4"))
        source = MovieUtility::newNSImageAtMoviePath(path);
    else if (GXHelper::isImageFile(path))
        source = NSImageUtility::newNSImageAtPath(path, -1, nullptr, true, false);
    // An extension that matches no reader also ends here, with the source still null; the check
    // keeps zero sizes out of coverGeometry().
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return {};
    QSize scaled;
    QPoint offset;
    coverGeometry(source.size(), destSize, &scaled, &offset);
    // The aspect ratio is already in the computed size; keeping it again could make one side a
    // pixel short of the cut.
    const QImage resized = source.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return resized.copy(QRect(offset, destSize));
}

QImage CalendarUtility::thumbnailNodeIcon(const QString& iconPath, const QColor& stateColor)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.fillRect(QRect(0, 0, 16, 16), stateColor);
    painter.fillRect(QRect(1, 1, 14, 14), GXBasicWindowColors::baseColor());
    if (!iconPath.isEmpty()) {
        // The picture is fitted to 12 x 12 whatever its size, so a saved 14 x 14 icon is shrunk
        // slightly here.
        const QImage picture = platform::PictureReader::readImage(iconPath);
        if (!picture.isNull())
            painter.drawImage(QRect(2, 2, 12, 12), picture);
        else
            painter.fillRect(QRect(2, 2, 12, 12), GXBasicWindowColors::baseColor());
    }
    painter.end();
    return icon;
}

QString CalendarUtility::saveNodeIcon(const QString& imagePath, quint32 eventMasterId)
{
    if (imagePath.isEmpty())
        return {};
    // The picture is made before the folder and file are touched, so an unreadable source leaves
    // an earlier icon as it was.
    const QImage picture = resizeCenteringNSImageAtPath(imagePath, QSize(14, 14));
    if (picture.isNull())
        return {};
    if (!QDir().mkpath(nodeIconFolder()))
        return {};
    const QString path = nodeIconPathOfId(eventMasterId);
    if (!NSImageUtility::saveToJPEG(picture, path, 1.0, nullptr))
        return {};
    return path;
}

QImage CalendarUtility::decodeFailedIcon()
{
    return GXCollectionResources::image(QStringLiteral("FolderView_Thumbnail_DecodeFailed_N"));
}

// The cheap tests come first and only a PDF is opened. Other types pass on existence, name and
// permission alone, so true does not promise that the picture decodes.
bool CalendarUtility::isAvailableFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QString name = info.fileName();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('.')))
        return false;
    if (!FileUtility::hasPermission(path, 4))
        return false;
    if (info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return VWNWUtility::isDRFPDF(path);
    return true;
}
