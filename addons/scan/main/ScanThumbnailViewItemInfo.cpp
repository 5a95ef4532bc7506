#include "addons/scan/main/ScanThumbnailViewItemInfo.h"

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
    return QFileInfo(filePath()).fileName();
}

bool ScanThumbnailViewItemInfo::isPdf() const
{
    return QFileInfo(filePath()).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

void ScanThumbnailViewItemInfo::setAngle(int degrees)
{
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
    QImage upright = angle % 360 == 0 ? source : source.transformed(QTransform().rotate(angle));
    if (trimming.isEmpty())
        return upright;
    const QRect area = trimming.toAlignedRect() & upright.rect();
    return area.isEmpty() ? upright : upright.copy(area);
}

QImage ScanThumbnailViewItemInfo::renderedImage() const
{
    QImageReader reader(filePath());
    reader.setAutoTransform(true);
    return render(reader.read(), angle(), trimmingRect());
}
