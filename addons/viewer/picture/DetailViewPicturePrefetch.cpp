/*
 * Decodes screen pictures on a small thread pool and hands them over through entries looked up by
 * path and pixel size. An entry is shared by the list and its decode, so dropping it from the list
 * never pulls it from under a worker. The worker stores its result and sets `done` under the
 * common mutex, then wakes whoever waits in take(). read() is a fresh entry put in the list
 * followed by take(), and keep() adds an entry that is finished from the start.
 */
#include "addons/viewer/picture/DetailViewPicturePrefetch.h"

#include "common/image/CGImageUtility.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>

struct DetailViewPicturePrefetch::Sync {
    // Guards the entry list and each entry's image, shown size and `done`. The path, pixel size
    // and file stamp are set before an entry is shared and stay as they are.
    QMutex mutex;
    QWaitCondition finished;
};

DetailViewPicturePrefetch::DetailViewPicturePrefetch()
    : m_sync(std::make_shared<Sync>())
    , m_pool(new QThreadPool)
{
    // One worker: the next photo, asked for first, is made first, and the window keeps the rest.
    m_pool->setMaxThreadCount(1);
}

DetailViewPicturePrefetch::~DetailViewPicturePrefetch()
{
    // Drops the decodes still queued, so the wait below is only for those already running.
    m_pool->clear();
    // A worker held by a read that does not return is left to end with the program.
    if (m_pool->waitForDone(int(kReadBound.count())))
        delete m_pool;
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
    // -1 marks a missing file, which keeps it apart from an empty one of 0 bytes.
    entry->bytes = info.exists() ? info.size() : -1;
}

void DetailViewPicturePrefetch::startDecode(const std::shared_ptr<Entry>& entry, int priority)
{
    // Captures the shared state and the entry but not `this`, which may be gone by the end. The
    // decode itself runs without the lock, so the list stays usable meanwhile.
    m_pool->start(QRunnable::create([sync = m_sync, entry] {
        QSize shown;
        const QImage image = CGImageUtility::newScreenCGImageAtPath(entry->path, entry->pixel, &shown);
        QMutexLocker done(&sync->mutex);
        entry->image = image;
        entry->shownSize = shown;
        entry->done = true;
        // One condition serves all entries, so every waiter wakes and checks its own `done`.
        sync->finished.wakeAll();
    }), priority);
}

void DetailViewPicturePrefetch::prefetch(const QStringList& paths, int pixel)
{
    QMutexLocker lock(&m_sync->mutex);
    // A worker still decoding a dropped picture finishes into its own entry, which then goes.
    std::erase_if(m_entries, [&](const std::shared_ptr<Entry>& entry) {
        // With A and B held and B and C asked for, A goes, B stays without a second decode and C
        // is queued.
        return entry->pixel != pixel || !paths.contains(entry->path);
    });
    for (const QString& path : paths) {
        // Entries of another pixel size went above, so the path alone decides. A path given twice
        // is also decoded once.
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
        startDecode(entry, 0);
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
    QMutexLocker lock(&m_sync->mutex);
    // Replaces the picture held for this path at any pixel size.
    std::erase_if(m_entries, [&](const std::shared_ptr<Entry>& held) { return held->path == path; });
    m_entries.push_back(entry);
}

DetailViewPicturePrefetch::Taken DetailViewPicturePrefetch::take(const QString& path, int pixel, QImage* image,
                                                                 QSize* shownSize, std::chrono::milliseconds bound)
{
    std::shared_ptr<Entry> entry;
    {
        QMutexLocker lock(&m_sync->mutex);
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const std::shared_ptr<Entry>& held) {
            return held->path == path && held->pixel == pixel;
        });
        if (found == m_entries.end())
            return Taken::None;
        entry = *found;
        // Taken out before the wait, because the wait releases the mutex and the list may change.
        // A picture is thus handed out once; keep() puts it back.
        m_entries.erase(found);
        // Fixed once, so wake-ups for other entries do not lengthen the wait.
        const QDeadlineTimer deadline(bound);
        while (!entry->done) {
            // `done` is checked again because the decode may end just as the time runs out.
            if (!m_sync->finished.wait(&m_sync->mutex, deadline) && !entry->done) {
                // The read did not return: the worker it holds is replaced, so that the
                // pictures asked for next are made.
                m_pool->setMaxThreadCount(m_pool->maxThreadCount() + 1);
                return Taken::StillReading;
            }
        }
    }
    if (entry->image.isNull())
        return Taken::None;
    // Compares the file as it is now with the stamp: one that grew from 4000 to 5000 bytes since
    // then is refused, and so is one that has vanished.
    Entry now;
    now.path = path;
    stamp(&now);
    if (now.bytes < 0 || now.bytes != entry->bytes || now.modified != entry->modified)
        return Taken::None;
    *image = entry->image;
    *shownSize = entry->shownSize;
    return Taken::Picture;
}

DetailViewPicturePrefetch::Taken DetailViewPicturePrefetch::read(const QString& path, int pixel, QImage* image,
                                                                 QSize* shownSize, std::chrono::milliseconds bound)
{
    if (path.isEmpty())
        return Taken::None;
    auto entry = std::make_shared<Entry>();
    entry->path = path;
    entry->pixel = pixel;
    stamp(entry.get());
    {
        QMutexLocker lock(&m_sync->mutex);
        // An earlier decode of this path must not be the one take() finds.
        std::erase_if(m_entries, [&](const std::shared_ptr<Entry>& held) { return held->path == path; });
        m_entries.push_back(entry);
        // Before the neighbours asked for earlier: it is the one the window waits for.
        startDecode(entry, 1);
    }
    // The priority passes queued decodes but does not interrupt a running one, so the bound also
    // covers the time that one still needs.
    return take(path, pixel, image, shownSize, bound);
}

void DetailViewPicturePrefetch::clear()
{
    QMutexLocker lock(&m_sync->mutex);
    m_entries.clear();
}

void DetailViewPicturePrefetch::waitForDone()
{
    // Has no time limit, unlike take().
    m_pool->waitForDone();
}
