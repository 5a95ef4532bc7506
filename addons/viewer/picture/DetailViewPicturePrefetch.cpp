#include "addons/viewer/picture/DetailViewPicturePrefetch.h"

#include "common/image/CGImageUtility.h"

#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

DetailViewPicturePrefetch::DetailViewPicturePrefetch()
{
    // One worker: the next photo, asked for first, is made first, and the window keeps the rest.
    m_pool.setMaxThreadCount(1);
}

DetailViewPicturePrefetch::~DetailViewPicturePrefetch()
{
    m_pool.clear();
    m_pool.waitForDone();
}

DetailViewPicturePrefetch& DetailViewPicturePrefetch::shared()
{
    static DetailViewPicturePrefetch instance;
    return instance;
}

void DetailViewPicturePrefetch::stamp(Entry* entry)
{
    const QFileInfo info(entry->path);
    entry->modified = info.lastModified();
    entry->bytes = info.exists() ? info.size() : -1;
}

void DetailViewPicturePrefetch::prefetch(const QStringList& paths, int pixel)
{
    QMutexLocker lock(&m_mutex);
    // A worker still decoding a dropped picture finishes into its own entry, which then goes.
    std::erase_if(m_entries, [&](const std::shared_ptr<Entry>& entry) {
        return entry->pixel != pixel || !paths.contains(entry->path);
    });
    for (const QString& path : paths) {
        const bool held = std::any_of(m_entries.begin(), m_entries.end(),
                                      [&](const std::shared_ptr<Entry>& entry) { return entry->path == path; });
        if (held || path.isEmpty())
            continue;
        auto entry = std::make_shared<Entry>();
        entry->path = path;
        entry->pixel = pixel;
        // Stamped before the read: a change during the decode makes the stamp stale.
        stamp(entry.get());
        m_entries.push_back(entry);
        m_pool.start([this, entry] {
            QSize shown;
            const QImage image = CGImageUtility::newScreenCGImageAtPath(entry->path, entry->pixel, &shown);
            QMutexLocker done(&m_mutex);
            entry->image = image;
            entry->shownSize = shown;
            entry->done = true;
            m_finished.wakeAll();
        });
    }
}

void DetailViewPicturePrefetch::keep(const QString& path, int pixel, const QImage& image, const QSize& shownSize)
{
    if (path.isEmpty() || image.isNull())
        return;
    auto entry = std::make_shared<Entry>();
    entry->path = path;
    entry->pixel = pixel;
    stamp(entry.get());
    entry->image = image;
    entry->shownSize = shownSize;
    entry->done = true;
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_entries, [&](const std::shared_ptr<Entry>& held) { return held->path == path; });
    m_entries.push_back(entry);
}

bool DetailViewPicturePrefetch::take(const QString& path, int pixel, QImage* image, QSize* shownSize)
{
    std::shared_ptr<Entry> entry;
    {
        QMutexLocker lock(&m_mutex);
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const std::shared_ptr<Entry>& held) {
            return held->path == path && held->pixel == pixel;
        });
        if (found == m_entries.end())
            return false;
        entry = *found;
        m_entries.erase(found);
        while (!entry->done)
            m_finished.wait(&m_mutex);
    }
    if (entry->image.isNull())
        return false;
    Entry now;
    now.path = path;
    stamp(&now);
    if (now.bytes < 0 || now.bytes != entry->bytes || now.modified != entry->modified)
        return false;
    *image = entry->image;
    *shownSize = entry->shownSize;
    return true;
}

void DetailViewPicturePrefetch::clear()
{
    QMutexLocker lock(&m_mutex);
    m_entries.clear();
}

void DetailViewPicturePrefetch::waitForDone()
{
    m_pool.waitForDone();
}
