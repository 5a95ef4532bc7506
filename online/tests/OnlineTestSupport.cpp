/*
 * Loads built plug-ins by path, creates the HTTP client through the class registry once its
 * plug-in has loaded, and polls a request until it has a final status.
 */
#include "online/tests/OnlineTestSupport.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QDir>

#include <chrono>
#include <thread>

namespace onlinetest {

bool loadBundle(const QString& relativePath, QString* error)
{
    const auto main = platform::Bundle::mainBundle();
    if (!main)
        return false;
    const auto bundle = platform::Bundle::open(QDir(main->bundlePath()).filePath(relativePath), error);
    return bundle && bundle->load(error);
}

std::unique_ptr<IKSQKHTTP> makeHttpClient()
{
    QString error;
    if (!loadBundle(QStringLiteral("PlugIns/kslmqhttp.plugin"), &error))
        return nullptr;
    return platform::ClassRegistry::createAs<IKSQKHTTP>(QStringLiteral("KSQKHTTP"));
}

HTTPSTATUS waitForEnd(IKSQKHTTP* http, const char* id, double seconds)
{
    HTTPSTATUS status;
    // The steady clock keeps a change of the system time from stretching or cutting the wait; 10.0
    // seconds become 10000 ms.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(qint64(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
        if (http->TSP_HttpStatus(id, &status) != 0)
            break;
        // Only 16 and 17 keep the loop going; another status ends it before the deadline.
        if (status.dwCommunicationStatus != 16 && status.dwCommunicationStatus != 17)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

} // namespace onlinetest
