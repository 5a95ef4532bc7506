#include "addons/PhotoSharing/queue/DownloadQueue.h"

#include "addons/PhotoSharing/queue/HTTPLIBWrapper.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <chrono>

namespace {

bool isFinal(uint32_t communication)
{
    return communication != 16 && communication != 17;
}

} // namespace

int compare(const DownloadQueueItem& a, const DownloadQueueItem& b)
{
    const bool aThere = QFileInfo::exists(a.filePath);
    const bool bThere = QFileInfo::exists(b.filePath);
    if (!aThere && bThere)
        return -1;
    if (aThere && !bThere)
        return 1;
    return 0;
}

DownloadQueue::DownloadQueue(DownloadQueueDelegate* d)
    : delegate(d)
    , m_http(HTTPLIBWrapper::sharedWrapper())
{
}

DownloadQueue::~DownloadQueue()
{
    platform::NotificationCenter::defaultCenter().removeObservers(this);
}

void DownloadQueue::enqueue(const ItemPtr& item)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    item->queue = this;
    downloadItems.append(item);
    allItems.append(item);
    m_allCount = int(allItems.size());
}

QList<DownloadQueue::ItemPtr> DownloadQueue::downloadedItems() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    QList<ItemPtr> ok;
    for (const ItemPtr& item : m_downloadedItems) {
        if (item->dwHttpStatusCode == 200)
            ok.append(item);
    }
    return ok;
}

bool DownloadQueue::isAllDownloadedItemsHttpStatus(uint32_t code) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_downloadedItems.isEmpty())
        return false;
    return std::all_of(m_downloadedItems.cbegin(), m_downloadedItems.cend(),
                       [code](const ItemPtr& item) { return item->dwHttpStatusCode == code; });
}

bool DownloadQueue::hasDownloadedItemsHttpStatus(uint32_t code) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return std::any_of(m_downloadedItems.cbegin(), m_downloadedItems.cend(),
                       [code](const ItemPtr& item) { return item->dwHttpStatusCode == code; });
}

void DownloadQueue::sortUsingFunction(const std::function<int(const DownloadQueueItem&, const DownloadQueueItem&)>& order)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::stable_sort(downloadItems.begin(), downloadItems.end(),
                     [&order](const ItemPtr& a, const ItemPtr& b) { return order(*a, *b) < 0; });
}

bool DownloadQueue::isCancel()
{
    if (aborted)
        return true;
    return delegate && delegate->isDownloadCancel();
}

void DownloadQueue::moveToEnded(const ItemPtr& item)
{
    downloadingItems.removeOne(item);
    downloadItems.removeOne(item);
    m_downloadedItems.append(item);
    m_endedCount = int(m_downloadedItems.size());
    m_changed.notify_all();
}

void DownloadQueue::takeOffRunning(const ItemPtr& item)
{
    downloadingItems.removeOne(item);
    m_changed.notify_all();
}

void DownloadQueue::cancelAllDownload()
{
    QList<platform::ObserverId> observers;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (auto it = tspIdAndItem.cbegin(); it != tspIdAndItem.cend(); ++it) {
            const QByteArray id = it.key().toUtf8();
            m_http->TSP_HttpCancel(id.constData());
            m_http->TSP_HttpClose(id.constData());
        }
        observers = m_observers.values();
        m_observers.clear();
        tspIdAndItem.clear();
    }
    // Outside the lock: a removal waits for a delivery that may itself wait for the lock.
    for (const platform::ObserverId observer : std::as_const(observers))
        platform::NotificationCenter::defaultCenter().removeObserver(observer);
}

bool DownloadQueue::doRedirect(DownloadQueueItem& item)
{
    QFile file(item.filePath);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    file.close();
    if (!bytes.isEmpty())
        QFile::remove(item.filePath);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString location = utf8.decode(bytes);
    if (bytes.isEmpty() || utf8.hasError()) {
        aborted = delegate && delegate->downloadFailed(&item);
        return false;
    }
    const QUrl target(location);
    const QString scheme = target.scheme().toLower();
    const QString suffix = QFileInfo(target.path()).suffix();
    const bool jpeg = suffix.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
    // Only pictures on the web are followed, and not for ever.
    if (!jpeg || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || item.redirectsFollowed >= kMaxRedirects) {
        item.dwHttpStatusCode = 404;
        return false;
    }
    item.targetURL = location;
    ++item.redirectsFollowed;
    return true;
}

void DownloadQueue::downloadComplete(const std::string& idText)
{
    // Outside the lock, as in cancelAllDownload.
    if (const platform::ObserverId stale = handleEnd(idText))
        platform::NotificationCenter::defaultCenter().removeObserver(stale);
}

platform::ObserverId DownloadQueue::handleEnd(const std::string& idText)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const QString id = QString::fromStdString(idText);
    const ItemPtr item = tspIdAndItem.value(id);
    if (aborted || !item)
        return 0;
    HTTPSTATUS status;
    item->errorCode = m_http->TSP_HttpStatus(idText.c_str(), &status);
    item->dwCommunicationStatus = status.dwCommunicationStatus;
    item->dwHttpStatusCode = status.dwHttpStatusCode;
    const bool success = (item->errorCode == 0 && item->dwCommunicationStatus == 0 && item->dwHttpStatusCode == 200)
        || (item->errorCode == 0 && item->dwCommunicationStatus == 0 && item->isRedirect());
    if (success && item->isRedirect()) {
        if (doRedirect(*item)) {
            allItems.removeOne(item);
            takeOffRunning(item);
            downloadItems.append(item);
            allItems.append(item);
        } else {
            moveToEnded(item);
        }
    } else if (success) {
        if (delegate)
            delegate->downloadComplete(item.get());
        moveToEnded(item);
    } else {
        aborted = delegate && delegate->downloadFailed(item.get());
        moveToEnded(item);
    }
    tspIdAndItem.remove(id);
    m_http->TSP_HttpClose(idText.c_str());
    return m_observers.take(id);
}

void DownloadQueue::pollRunning()
{
    // An end posted before its observer was registered would otherwise be missed.
    QStringList ended;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        for (auto it = tspIdAndItem.cbegin(); it != tspIdAndItem.cend(); ++it) {
            HTTPSTATUS status;
            const QByteArray id = it.key().toUtf8();
            if (m_http->TSP_HttpStatus(id.constData(), &status) != 0 || isFinal(status.dwCommunicationStatus))
                ended.append(it.key());
        }
    }
    for (const QString& id : ended)
        downloadComplete(id.toStdString());
}

bool DownloadQueue::waitSlice()
{
    {
        std::unique_lock<std::recursive_mutex> guard(m_lock);
        m_changed.wait_for(guard, std::chrono::milliseconds(500));
    }
    pollRunning();
    return isCancel();
}

int DownloadQueue::startDownload()
{
    const auto cancelled = [this] {
        cancelAllDownload();
        return aborted ? kAborted : kCancelled;
    };
    for (;;) {
        std::unique_lock<std::recursive_mutex> guard(m_lock);
        if (downloadingItems.size() >= maxConnection) {
            guard.unlock();
            if (waitSlice())
                return cancelled();
            continue;
        }
        if (!downloadItems.isEmpty()) {
            const ItemPtr item = downloadItems.takeFirst();
            downloadingItems.append(item);
            if (delegate && !delegate->downloadWillStart(this, item.get())) {
                moveToEnded(item);
                continue;
            }
            const char* id = nullptr;
            item->errorCode = m_http->TSP_HttpGetWithLimit(item->targetURL, item->filePath, userAgent, uint32_t(timeout),
                                                           maximumLength, &id);
            if (item->errorCode == 0 && id) {
                const QString idText = QString::fromUtf8(id);
                const std::string key(id);
                tspIdAndItem.insert(idText, item);
                m_observers.insert(idText, platform::NotificationCenter::defaultCenter().addObserver(
                                               idText, nullptr,
                                               [this, key](const platform::Notification&) { downloadComplete(key); },
                                               this));
                continue;
            }
            if (item->errorCode == 0)
                item->errorCode = -2; // no request id: nothing was started
            if (delegate && delegate->downloadFailed(item.get())) {
                aborted = true;
                guard.unlock();
                return cancelled();
            }
            moveToEnded(item);
            continue;
        }
        if (!downloadingItems.isEmpty()) {
            guard.unlock();
            if (waitSlice())
                return cancelled();
            continue;
        }
        if (downloadItems.isEmpty())
            return kFinished;
    }
}
