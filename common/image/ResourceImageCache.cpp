#include "common/image/ResourceImageCache.h"

#include <QHash>

#include <mutex>

QImage ResourceImageCache::image(const QString& path)
{
    static std::mutex lock;
    static QHash<QString, QImage> decoded;
    {
        std::lock_guard guard(lock);
        const auto found = decoded.constFind(path);
        if (found != decoded.constEnd())
            return *found;
    }
    // Decoded outside the lock; two threads asking at once decode it twice, harmlessly.
    const QImage image(path);
    std::lock_guard guard(lock);
    decoded.insert(path, image);
    return image;
}
