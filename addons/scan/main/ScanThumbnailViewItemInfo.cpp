/*
 * Keeps a page's path, turn and trimming and applies them on demand, either to pixels in render()
 * or to the description that the save job takes in saveInfo(). The path and the trimming are
 * copied under the lock and the angle is atomic, because thumbnail loading reads them on pool
 * threads.
 */
#include "addons/scan/main/ScanThumbnailViewItemInfo.h"
#include "platform/imageio/PictureReader.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

ScanThumbnailViewItemInfo::ScanThumbnailViewItemInfo(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString ScanThumbnailViewItemInfo::filePath() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_filePath;
}

void ScanThumbnailViewItemInfo::setFilePath(const QString& path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_filePath = path;
}

QString ScanThumbnailViewItemInfo::fileName() const
{
    // Goes through filePath() for the lock. The mutex is not recursive, so no getter may be called
    // while it is held.
    return QFileInfo(filePath()).fileName();
}

bool ScanThumbnailViewItemInfo::isPdf() const
{
    return QFileInfo(filePath()).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

void ScanThumbnailViewItemInfo::setAngle(int degrees)
{
    // The remainder keeps its sign: 270 + 90 becomes 0, and -180 - 90 stays -270.
    m_angle.store(degrees % 360);
}

QRectF ScanThumbnailViewItemInfo::trimmingRect() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_trimming;
}

void ScanThumbnailViewItemInfo::setTrimmingRect(const QRectF& rect)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_trimming = rect;
}

QImage ScanThumbnailViewItemInfo::render(const QImage& source, int angle, const QRectF& trimming)
{
    if (source.isNull())
        return {};
    // The turn comes before the crop because the trimming is measured in the turned picture.
    QImage upright = angle % 360 == 0 ? source : source.transformed(QTransform().rotate(angle));
    if (trimming.isEmpty())
        return upright;
    // Fractions grow outward to whole pixels: a left edge of 10.4 and a width of 20.2 take the
    // columns from 10 up to 31. A trimming wholly outside the picture is ignored.
    const QRect area = trimming.toAlignedRect() & upright.rect();
    return area.isEmpty() ? upright : upright.copy(area);
}

QImage ScanThumbnailViewItemInfo::renderedImage() const
{
    platform::PictureReader reader(filePath());
    reader.setAutoTransform(true);
    return render(reader.read(), angle(), trimmingRect());
}

QRectF ScanThumbnailViewItemInfo::sourceTrimming(const QSize& uprightSize, int angle, const QRectF& trimming)
{
    if (trimming.isEmpty() || uprightSize.isEmpty())
        return {};
    // The matrix that turned the picture for the screen, undone on the crop.
    const QTransform turned = QImage::trueMatrix(QTransform().rotate(angle), uprightSize.width(), uprightSize.height());
    // With a picture of 100 × 50 turned by 90, the trimming (0, 0, 20 × 30) lies at (0, 30, 30 ×
    // 20) before the turn. Counted from the bottom its y is 50 - 30 - 20 = 0.
    const QRectF source = turned.inverted().mapRect(trimming);
    const QRectF rounded(qRound(source.x()), qRound(source.y()), qRound(source.width()), qRound(source.height()));
    return QRectF(rounded.x(), uprightSize.height() - rounded.y() - rounded.height(), rounded.width(), rounded.height());
}

PDFSaveInfo ScanThumbnailViewItemInfo::saveInfo(QSize uprightSize) const
{
    const QString path = filePath();
    const int turn = angle();
    const QRectF trimming = trimmingRect();
    if (isPdf())
        return PDFSaveInfo(path);
    // The file is opened for its size only when there is a trimming to convert and the caller gave
    // no size.
    if (!trimming.isEmpty() && uprightSize.isEmpty()) {
        platform::PictureReader reader(path);
        reader.setAutoTransform(true);
        uprightSize = reader.size();
        // The size is that of the stored pixels. A quarter turn in the file's orientation swaps
        // the sides, to match the picture the trimming was made on.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            uprightSize.transpose();
    }
    // Qt turns clockwise for a positive angle; the save job anticlockwise.
    return PDFSaveInfo(path, 0, turn == 0 ? 0 : -turn, sourceTrimming(uprightSize, turn, trimming));
}
