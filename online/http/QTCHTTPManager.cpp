#include "online/http/QTCHTTPManager.h"

#include "online/http/QTCHTTPUrlEncode.h"
#include "online/http/RalvoHTTPDataReceiver.h"

#include "platform/core/NotificationCenter.h"
#include "platform/net/URLConnection.h"

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <thread>

namespace {

constexpr uint32_t kRunning = 16;
constexpr uint32_t kReceiving = 17;

bool isFinal(uint32_t communication)
{
    return communication != kRunning && communication != kReceiving;
}

// Request threads still running; the process waits a little for them at exit, so that none
// is cut off inside the transfer library while the program's globals go away.
std::mutex gThreadsLock;
std::condition_variable gThreadsDone;
int gThreads = 0;

void waitForRequestThreads()
{
    std::unique_lock<std::mutex> guard(gThreadsLock);
    gThreadsDone.wait_for(guard, std::chrono::seconds(5), [] { return gThreads == 0; });
}

} // namespace

QTCHTTPManager& QTCHTTPManager::shared()
{
    // Never destroyed: requests of one user must not meet a manager another user released.
    static QTCHTTPManager* manager = [] {
        std::atexit(&waitForRequestThreads);
        return new QTCHTTPManager();
    }();
    return *manager;
}

std::string QTCHTTPManager::QTCHTTPGetTspHttpID()
{
    std::lock_guard<std::mutex> guard(gLock);
    std::uniform_int_distribution<int> draw(0, RAND_MAX);
    for (;;) {
        std::string id = "tsphttpID" + std::to_string(draw(m_random));
        if (m_status.emplace(id, Entry {}).second)
            return id;
    }
}

void QTCHTTPManager::start(Mode mode, const QString& url, const QString& srcFile, const QString& dstFile,
                           const QString& agent, uint32_t timeout, qint64 maximumLength, const char** tspID)
{
    const std::string id = QTCHTTPGetTspHttpID();
    {
        std::lock_guard<std::mutex> guard(gLock);
        // The key of a map node stays where it is until the entry is removed.
        *tspID = m_status.find(id)->first.c_str();
    }
    {
        std::lock_guard<std::mutex> guard(gThreadsLock);
        ++gThreads;
    }
    std::thread([this, mode, id, url, srcFile, dstFile, agent, timeout, maximumLength] {
        QTCHTTPRequest(mode, id, url, srcFile, dstFile, agent, timeout, maximumLength);
        std::lock_guard<std::mutex> guard(gThreadsLock);
        if (--gThreads == 0)
            gThreadsDone.notify_all();
    }).detach();
}

int32_t QTCHTTPManager::QTCHTTPSetStatus(const std::string& id, uint32_t communication, uint32_t http)
{
    std::lock_guard<std::mutex> guard(gLock);
    const auto it = m_status.find(id);
    if (it == m_status.end())
        return 4;
    if (isFinal(it->second.communication))
        return 0; // a final status never changes again
    it->second.communication = communication;
    it->second.http = http;
    return 0;
}

int32_t QTCHTTPManager::QTCHTTPGetStatus(const std::string& id, uint32_t* communication, uint32_t* http) const
{
    std::lock_guard<std::mutex> guard(gLock);
    const auto it = m_status.find(id);
    if (it == m_status.end())
        return 4;
    if (communication)
        *communication = it->second.communication;
    if (http)
        *http = it->second.http;
    return 0;
}

int32_t QTCHTTPManager::QTCHTTPRemoveStatus(const std::string& id)
{
    std::lock_guard<std::mutex> guard(gLock);
    const auto it = m_status.find(id);
    if (it == m_status.end())
        return 4;
    if (!isFinal(it->second.communication))
        return -4;
    m_status.erase(it);
    return 0;
}

std::shared_ptr<std::atomic<bool>> QTCHTTPManager::cancelFlagOf(const std::string& id) const
{
    std::lock_guard<std::mutex> guard(gLock);
    const auto it = m_status.find(id);
    return it == m_status.end() ? nullptr : it->second.cancel;
}

void QTCHTTPManager::cancel(const std::string& id)
{
    if (const auto flag = cancelFlagOf(id))
        flag->store(true);
}

void QTCHTTPManager::postEnd(const std::string& id)
{
    platform::NotificationCenter::defaultCenter().postNotification(QString::fromStdString(id), this);
}

bool QTCHTTPManager::QTCHTTPCompleteReceive(const std::string& id, const QString& fileName, int httpStatus)
{
    if (fileName.isEmpty() && httpStatus < 0) {
        // Cancelled: no end notification.
        QTCHTTPSetStatus(id, 2, 0);
        return true;
    }
    if (fileName == QLatin1String("didReceiveResponse") && httpStatus == 200) {
        QTCHTTPSetStatus(id, kReceiving, 200);
        return false;
    }
    QTCHTTPSetStatus(id, 0, uint32_t(httpStatus));
    postEnd(id);
    return true;
}

void QTCHTTPManager::QTCHTTPErrorReceive(const std::string& id, int errorCode)
{
    uint32_t communication = 1;
    switch (errorCode) {
    case RalvoHTTPDataReceiver::kTimedOut:
        communication = 3;
        break;
    case 512:
    case 513:
    case 514:
    case 517:
    case 518:
    case 642:
        communication = 4;
        break;
    case RalvoHTTPDataReceiver::kOutOfSpace:
        communication = 5;
        break;
    case RalvoHTTPDataReceiver::kTooLarge:
        communication = 6;
        break;
    default:
        break;
    }
    QTCHTTPSetStatus(id, communication, 0);
    postEnd(id);
}

void QTCHTTPManager::QTCHTTPRequest(Mode mode, const std::string& id, const QString& url, const QString& srcFile,
                                    const QString& dstFile, const QString& agent, uint32_t timeout,
                                    qint64 maximumLength)
{
    platform::URLRequest request { QUrl(url), double(timeout) };
    request.cachePolicy = platform::URLRequest::kReloadIgnoringLocalCacheData;
    request.followRedirects = false;
    request.maximumBodyLength = maximumLength;
    request.setValueForHTTPHeaderField(agent.toUtf8(), "User-Agent");
    request.setValueForHTTPHeaderField("no-cache", "Cache-Control");
    request.setValueForHTTPHeaderField("no-cache", "Pragma");
    if (mode == kPost) {
        request.httpMethod = "POST";
        request.setValueForHTTPHeaderField("text/xml", "Accept");
        request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-type");
        QFile source(srcFile);
        if (!source.open(QIODevice::ReadOnly)) {
            QTCHTTPSetStatus(id, 1, 0);
            postEnd(id);
            return;
        }
        const QByteArray bytes = source.readAll();
        QString encoded;
        QTCHTTPUrlEncode(bytes.constData(), int32_t(bytes.size()), &encoded);
        request.httpBody = encoded.toUtf8();
    }
    const auto cancelFlag = cancelFlagOf(id);
    if (!cancelFlag)
        return;
    RalvoHTTPDataReceiver receiver(COMM_INFO { dstFile, id }, this, cancelFlag);
    platform::URLConnection connection(request, &receiver);
    while (!receiver.isEnded()) {
        receiver.QTCHTTPCancelReceive(&connection);
        if (receiver.isEnded() || !connection.runFor(0.1))
            break;
    }
    if (!receiver.isEnded()) {
        // The transfer stopped without telling why.
        QTCHTTPErrorReceive(id, RalvoHTTPDataReceiver::kNetworkFailure);
    }
}
