/*
 * Reduces one file to a cover crop and passes the result between threads under a mutex. main()
 * decodes without holding the lock and takes it just to store the image, so primaryImage() never
 * waits for a decode. decodePrimaryImage() prefers a reduced read and falls back to
 * CalendarUtility when the reader yields no size or no picture.
 */
#include "addons/calendar/views/PrimaryImageOperation.h"

#include "addons/calendar/util/CalendarUtility.h"
#include "platform/imageio/PictureReader.h"

#include <QFileInfo>
#include <QImageReader>

#include <cmath>

PrimaryImageOperation::PrimaryImageOperation(const QString& primaryPath)
    : m_primaryPath(primaryPath)
{
}

QImage PrimaryImageOperation::primaryImage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_primaryImage;
}

void PrimaryImageOperation::main()
{
    if (isCancelled() || m_primaryPath.isEmpty())
        return;
    QImage image;
    if (CalendarUtility::isAvailableFile(m_primaryPath))
        image = decodePrimaryImage(m_primaryPath, QSize(kPrimaryImageSize, kPrimaryImageSize));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_primaryImage = image;
}

QImage PrimaryImageOperation::decodePrimaryImage(const QString& path, const QSize& size)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("pdf") || extension == QLatin1String("mov") || extension == QLatin1String("mp4"))
        return CalendarUtility::resizeCenteringNSImageAtPath(path, size);
    platform::PictureReader reader(path);
    reader.setAutoTransform(true);
    QSize source = reader.size();
    if (!source.isValid())
        return CalendarUtility::resizeCenteringNSImageAtPath(path, size);
    // A JPEG decodes straight to a smaller size; read at no less than what the cover needs.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        source.transpose();
    QSize scaled;
    QPoint offset;
    CalendarUtility::coverGeometry(source, size, &scaled, &offset);
    // Sizes here are as displayed: a 4000 x 3000 file turned by 90 degrees counts as 3000 x 4000
    // and needs 288 x 384 to cover the square. The reader wants the stored orientation, hence 384
    // x 288. Smaller sources are enlarged after the read.
    if (scaled.width() < source.width()) {
        QSize readSize = scaled;
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            readSize.transpose();
        reader.setScaledSize(readSize);
    }
    QImage image = reader.read();
    if (image.isNull())
        return CalendarUtility::resizeCenteringNSImageAtPath(path, size);
    if (image.size() != scaled)
        image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.copy(QRect(offset, size));
}
