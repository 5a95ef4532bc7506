#include "common/image/ResourceImageCache.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <cstring>
#include <mutex>

namespace {

std::mutex& cacheLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, QImage>& decodedImages()
{
    static QHash<QString, QImage> decoded;
    return decoded;
}

QHash<QString, QSize>& headerSizes()
{
    static QHash<QString, QSize> sizes;
    return sizes;
}

// The ratio QImageReader gives an image read from a file named "name@Nx.ext".
qreal fileNameDevicePixelRatio(const QString& path)
{
    static const bool disabled = !qEnvironmentVariableIsEmpty("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING");
    if (disabled)
        return 1.0;
    const QString suffix = QFileInfo(path).baseName().right(3);
    if (suffix.size() == 3 && suffix.at(0) == QLatin1Char('@') && suffix.at(1) >= QLatin1Char('2')
        && suffix.at(1) <= QLatin1Char('9') && suffix.at(2) == QLatin1Char('x'))
        return suffix.at(1).unicode() - '0';
    return 1.0;
}

// The size in a PNG file's signature and IHDR chunk; invalid when the file does not start
// as a PNG does. Much cheaper than a QImageReader, which finds its handler first.
QSize pngHeaderSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(24);
    static const char signature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    if (head.size() < 24 || std::memcmp(head.constData(), signature, 16) != 0)
        return {};
    const auto big = [&head](int at) {
        const auto* b = reinterpret_cast<const uchar*>(head.constData()) + at;
        return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
    };
    const quint32 width = big(16), height = big(20);
    // The PNG limit; QImageReader refuses the same.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return {};
    return QSize(int(width), int(height));
}

} // namespace

QImage ResourceImageCache::image(const QString& path)
{
    {
        std::lock_guard guard(cacheLock());
        const auto found = decodedImages().constFind(path);
        if (found != decodedImages().constEnd())
            return *found;
    }
    // Decoded outside the lock; two threads asking at once decode it twice, harmlessly.
    const QImage image(path);
    std::lock_guard guard(cacheLock());
    decodedImages().insert(path, image);
    return image;
}

QSize ResourceImageCache::size(const QString& path)
{
    {
        std::lock_guard guard(cacheLock());
        const auto decoded = decodedImages().constFind(path);
        if (decoded != decodedImages().constEnd())
            return decoded->isNull() ? QSize() : decoded->size();
        const auto found = headerSizes().constFind(path);
        if (found != headerSizes().constEnd())
            return *found;
    }
    // Only the header is read: no pixels are decoded for a layout that asks for the size.
    QSize size = pngHeaderSize(path);
    if (!size.isValid()) {
        QImageReader reader(path);
        size = reader.canRead() ? reader.size() : QSize();
        if (!size.isValid() || size.isEmpty())
            size = QSize();
    }
    std::lock_guard guard(cacheLock());
    headerSizes().insert(path, size);
    return size;
}

QSizeF ResourceImageCache::deviceIndependentSize(const QString& path)
{
    const QSize pixels = size(path);
    if (!pixels.isValid())
        return {};
    return QSizeF(pixels) / fileNameDevicePixelRatio(path);
}

bool ResourceImageCache::isDecoded(const QString& path)
{
    std::lock_guard guard(cacheLock());
    return decodedImages().contains(path);
}
