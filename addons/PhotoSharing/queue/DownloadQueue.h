// A batch of HTTP GET downloads, at most maxConnection at a time, run to its end on the
// calling thread. Redirects to JPEG files on the web are followed here (the HTTP client plug-in
// only reports them); a redirect elsewhere ends its item as a missing file (404). No answer
// longer than maximumLength is written: it fails its item (communication status 6) and leaves
// no file.
#pragma once

#include "addons/PhotoSharing/queue/DownloadQueueDelegate.h"
#include "addons/PhotoSharing/queue/DownloadQueueItem.h"

#include "platform/core/NotificationCenter.h"

#include <QHash>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class HTTPLIBWrapper;

class DownloadQueue {
public:
    using ItemPtr = std::shared_ptr<DownloadQueueItem>;
    enum Result { kFinished = 0, kCancelled = 1, kAborted = 2 };

    explicit DownloadQueue(DownloadQueueDelegate* delegate);
    ~DownloadQueue();
    DownloadQueue(const DownloadQueue&) = delete;
    DownloadQueue& operator=(const DownloadQueue&) = delete;

    void enqueue(const ItemPtr& item);
    int startDownload();

    int queueSize() const { return m_allCount.load(); }
    int downloadedCount() const { return m_endedCount.load(); }
    // The ended items answered 200, in end order.
    QList<ItemPtr> downloadedItems() const;
    bool isAllDownloadedItemsHttpStatus(uint32_t code) const;
    bool hasDownloadedItemsHttpStatus(uint32_t code) const;
    void sortUsingFunction(const std::function<int(const DownloadQueueItem&, const DownloadQueueItem&)>& compare);
    void cancelAllDownload();
    bool isCancel();

    int maxConnection = 4;
    int timeout = 1800;
    qint64 maximumLength = kMaximumPictureLength;
    QString userAgent = QStringLiteral("Tessaprint_EX/3.2.0");
    DownloadQueueDelegate* delegate = nullptr;
    QVariant object;

    // Redirects followed for one item before it counts as missing.
    static constexpr int kMaxRedirects = 10;
    // The longest full-size photo taken, and the longest thumbnail.
    static constexpr qint64 kMaximumPictureLength = qint64(100) << 20;
    static constexpr qint64 kMaximumThumbnailLength = qint64(8) << 20;

private:
    void downloadComplete(const std::string& id);
    // The end of one request under the lock; answers the observer that is no longer needed.
    platform::ObserverId handleEnd(const std::string& id);
    bool doRedirect(DownloadQueueItem& item);
    void moveToEnded(const ItemPtr& item);
    void takeOffRunning(const ItemPtr& item);
    void pollRunning();
    bool waitSlice();

    std::shared_ptr<HTTPLIBWrapper> m_http;
    mutable std::recursive_mutex m_lock;
    std::condition_variable_any m_changed;
    QList<ItemPtr> allItems;
    QList<ItemPtr> downloadItems;
    QList<ItemPtr> downloadingItems;
    QList<ItemPtr> m_downloadedItems;
    QHash<QString, ItemPtr> tspIdAndItem;
    QHash<QString, platform::ObserverId> m_observers;
    std::atomic<bool> aborted { false };
    std::atomic<int> m_allCount { 0 };
    std::atomic<int> m_endedCount { 0 };
};

// Items whose target file is not there yet come first (used by saves).
int compare(const DownloadQueueItem& a, const DownloadQueueItem& b);
