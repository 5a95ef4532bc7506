/*
 * Loads the HTTP plug-in and hands each call on to it, or answers a fixed failure code when the
 * plug-in could not be had. One shared instance is made on the first request for it and kept,
 * under a lock, until it is released. Callers share ownership, so a release drops only the
 * reference held here and an instance still in use lives on.
 */
#include "addons/PhotoSharing/queue/HTTPLIBWrapper.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QDir>

#include <mutex>

namespace {

std::mutex gWrapperLock;
std::shared_ptr<HTTPLIBWrapper> gWrapper;

// Without a plug-in the start calls leave *tspID untouched, so a caller must check the result
// before it reads the id.
constexpr long kNoPlugin = -2;

} // namespace

std::shared_ptr<HTTPLIBWrapper> HTTPLIBWrapper::sharedWrapper()
{
    std::lock_guard<std::mutex> guard(gWrapperLock);
    if (!gWrapper)
        gWrapper = std::make_shared<HTTPLIBWrapper>();
    return gWrapper;
}

void HTTPLIBWrapper::sharedRelease()
{
    std::lock_guard<std::mutex> guard(gWrapperLock);
    // The next sharedWrapper() makes a new instance, which tries to load the plug-in again.
    gWrapper.reset();
}

HTTPLIBWrapper::HTTPLIBWrapper()
{
    const auto main = platform::Bundle::mainBundle();
    if (!main)
        return;
    // A failed load leaves m_http null for the life of this instance; the constructor itself still
    // succeeds.
    const auto bundle = platform::Bundle::open(QDir(main->bundlePath()).filePath(QStringLiteral("PlugIns/kslmqhttp.plugin")));
    if (bundle && bundle->load())
        m_http = platform::ClassRegistry::createAs<IKSQKHTTP>(QStringLiteral("KSQKHTTP"));
}

long HTTPLIBWrapper::TSP_HttpGet(const QString& url, const QString& dstFile, const QString& agent, uint32_t timeout,
                                 const char** tspID)
{
    return m_http ? m_http->TSP_HttpGetWithNSString(url, dstFile, agent, timeout, tspID) : kNoPlugin;
}

long HTTPLIBWrapper::TSP_HttpGetWithLimit(const QString& url, const QString& dstFile, const QString& agent,
                                          uint32_t timeout, qint64 maximumLength, const char** tspID)
{
    return m_http ? m_http->TSP_HttpGetWithLimit(url, dstFile, agent, timeout, maximumLength, tspID) : kNoPlugin;
}

long HTTPLIBWrapper::TSP_HttpPostXML(const QString& url, const QString& srcFile, const QString& dstFile,
                                     const QString& agent, uint32_t timeout, const char** tspID)
{
    return m_http ? m_http->TSP_HttpPostXMLWithNSString(url, srcFile, dstFile, agent, timeout, tspID) : kNoPlugin;
}

long HTTPLIBWrapper::TSP_HttpStatus(const char* tspID, HTTPSTATUS* status)
{
    return m_http ? m_http->TSP_HttpStatus(tspID, status) : kNoPlugin;
}

long HTTPLIBWrapper::TSP_HttpCancel(const char* tspID)
{
    return m_http ? m_http->TSP_HttpCancel(tspID) : kNoPlugin;
}

long HTTPLIBWrapper::TSP_HttpClose(const char* tspID)
{
    return m_http ? m_http->TSP_HttpClose(tspID) : kNoPlugin;
}
