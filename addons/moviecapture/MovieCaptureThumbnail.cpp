/*
 * Holds one frame's data behind a mutex and produces its pictures on demand, either from the movie
 * or from the corrected file. Getters and setters lock for one field at a time, and the picture
 * methods go through the getters, so no lock is held while decoding. Ownership of the corrected
 * file rests on one flag, which setCorrectedImagePath checks before deleting.
 */
#include "addons/moviecapture/MovieCaptureThumbnail.h"

#include "addons/moviecapture/MovieCaptureAsset.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "common/util/FileUtility.h"
#include "platform/imageio/PictureReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

MovieCaptureThumbnail::MovieCaptureThumbnail() = default;

// An empty path differs from any stored one, so the setter treats the old file as replaced.
MovieCaptureThumbnail::~MovieCaptureThumbnail()
{
    // The last step deletes the corrected file of a record that owns it.
    setSource(nullptr);
    setCorrectedImagePath(QString());
}

std::shared_ptr<MovieCaptureThumbnail> MovieCaptureThumbnail::copy() const
{
    auto result = std::make_shared<MovieCaptureThumbnail>();
    // Only this record needs locking, since no other thread can see the new one yet. The source
    // link is left out of the copy.
    std::lock_guard<std::mutex> guard(m_lock);
    result->m_asset = m_asset;
    result->m_currentTime = m_currentTime;
    result->m_captureImage = m_captureImage;
    result->m_correctedImagePath = m_correctedImagePath;
    result->m_printableImage = m_printableImage;
    result->m_correctedState = m_correctedState;
    // The flag starts as true, so without this line the copy would delete a file the first record
    // still uses. The copy's path goes stale once the owner drops that file.
    result->m_removeCorrectedFile = false;
    return result;
}

std::shared_ptr<MovieCaptureAsset> MovieCaptureThumbnail::asset() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_asset;
}

void MovieCaptureThumbnail::setAsset(const std::shared_ptr<MovieCaptureAsset>& asset)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_asset = asset;
}

CMTime MovieCaptureThumbnail::currentTime() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_currentTime;
}

void MovieCaptureThumbnail::setCurrentTime(const CMTime& time)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_currentTime = time;
}

QImage MovieCaptureThumbnail::captureImage() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_captureImage;
}

void MovieCaptureThumbnail::setCaptureImage(const QImage& image)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_captureImage = image;
}

QString MovieCaptureThumbnail::correctedImagePath() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_correctedImagePath;
}

void MovieCaptureThumbnail::setCorrectedImagePath(const QString& path)
{
    QString previous;
    bool owns = false;
    {
        // The old path and the flag are taken in the same locked step as the change, and the file
        // is removed after unlocking, so readers do not wait for the disk.
        std::lock_guard<std::mutex> guard(m_lock);
        previous = m_correctedImagePath;
        owns = m_removeCorrectedFile;
        m_correctedImagePath = path;
    }
    // Setting the same path again must keep the file, which may just have been rewritten in place.
    if (owns && !previous.isEmpty() && !FileUtility::isEqualPath(previous, path) && QFileInfo(previous).isFile())
        QFile::remove(previous);
}

QImage MovieCaptureThumbnail::printableImage() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_printableImage;
}

void MovieCaptureThumbnail::setPrintableImage(const QImage& image)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_printableImage = image;
}

quint32 MovieCaptureThumbnail::correctedState() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_correctedState;
}

void MovieCaptureThumbnail::setCorrectedState(quint32 state)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_correctedState = state;
}

bool MovieCaptureThumbnail::removeCorrectedFile() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_removeCorrectedFile;
}

void MovieCaptureThumbnail::setRemoveCorrectedFile(bool remove)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_removeCorrectedFile = remove;
}

std::shared_ptr<MovieCaptureThumbnail> MovieCaptureThumbnail::source() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_source;
}

void MovieCaptureThumbnail::setSource(const std::shared_ptr<MovieCaptureThumbnail>& source)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_source = source;
}

QImage MovieCaptureThumbnail::originalImage() const
{
    // The mutex is not recursive, so the fields are fetched through getters rather than under a
    // lock held here. Asset and time are read in two steps, not as one snapshot.
    const std::shared_ptr<MovieCaptureAsset> movie = asset();
    return MovieCaptureUtility::frameImageAtTimeUsingAVAsset(movie.get(), currentTime());
}

QImage MovieCaptureThumbnail::correctedImage() const
{
    const QString path = correctedImagePath();
    if (path.isEmpty())
        return {};
    platform::PictureReader reader(path);
    // The pixels come back as stored, without any orientation from the file applied.
    reader.setAutoTransform(false);
    return reader.read();
}

QImage MovieCaptureThumbnail::detailImage() const
{
    // The path alone decides. If the corrected file is gone the result is null, with no return to
    // the movie frame.
    return correctedImagePath().isEmpty() ? originalImage() : correctedImage();
}

QImage MovieCaptureThumbnail::availablePrintableImage() const
{
    const QImage printable = printableImage();
    // The order is printable picture, then corrected file, then movie frame.
    return printable.isNull() ? detailImage() : printable;
}

QString MovieCaptureThumbnail::label() const
{
    return MovieCaptureUtility::labelForCurrentTime(currentTime());
}
