#include "online/http/KSQKHTTP.h"

#include "online/http/QTCHTTPManager.h"

#include "platform/core/ClassRegistry.h"

#include <QFileInfo>

LUMENO_REGISTER_CLASS(KSQKHTTP, platform::Object)

namespace {

constexpr int32_t kBadArgument = -2;

bool anyEmpty(std::initializer_list<const char*> texts)
{
    for (const char* text : texts) {
        if (!text || !*text)
            return true;
    }
    return false;
}

} // namespace

int32_t KSQKHTTP::TSP_HttpGet(const char* url, const char* dstFile, const char* agent, uint32_t timeout,
                              const char** tspID)
{
    if (anyEmpty({ url, dstFile, agent }) || !tspID)
        return kBadArgument;
    return TSP_HttpGetWithNSString(QString::fromUtf8(url), QString::fromUtf8(dstFile), QString::fromUtf8(agent),
                                   timeout, tspID);
}

int32_t KSQKHTTP::TSP_HttpGetWithNSString(const QString& url, const QString& dstFile, const QString& agent,
                                          uint32_t timeout, const char** tspID)
{
    return TSP_HttpGetWithLimit(url, dstFile, agent, timeout, -1, tspID);
}

int32_t KSQKHTTP::TSP_HttpGetWithLimit(const QString& url, const QString& dstFile, const QString& agent,
                                       uint32_t timeout, qint64 maximumLength, const char** tspID)
{
    if (url.isEmpty() || dstFile.isEmpty() || agent.isEmpty() || !tspID)
        return kBadArgument;
    QTCHTTPManager::shared().start(QTCHTTPManager::kGet, url, {}, dstFile, agent, timeout, maximumLength, tspID);
    return 0;
}

int32_t KSQKHTTP::TSP_HttpPostXML(const char* url, const char* srcFile, const char* dstFile, const char* agent,
                                  uint32_t timeout, const char** tspID)
{
    if (anyEmpty({ url, srcFile, dstFile, agent }) || !tspID)
        return kBadArgument;
    return TSP_HttpPostXMLWithNSString(QString::fromUtf8(url), QString::fromUtf8(srcFile), QString::fromUtf8(dstFile),
                                       QString::fromUtf8(agent), timeout, tspID);
}

int32_t KSQKHTTP::TSP_HttpPostXMLWithNSString(const QString& url, const QString& srcFile, const QString& dstFile,
                                              const QString& agent, uint32_t timeout, const char** tspID)
{
    if (url.isEmpty() || srcFile.isEmpty() || dstFile.isEmpty() || agent.isEmpty() || !tspID)
        return kBadArgument;
    if (!QFileInfo::exists(srcFile))
        return 1;
    QTCHTTPManager::shared().start(QTCHTTPManager::kPost, url, srcFile, dstFile, agent, timeout, -1, tspID);
    return 0;
}

int32_t KSQKHTTP::TSP_HttpStatus(const char* tspID, HTTPSTATUS* status)
{
    if (!tspID || !status)
        return kBadArgument;
    uint32_t communication = 0;
    uint32_t http = 0;
    const int32_t result = QTCHTTPManager::shared().QTCHTTPGetStatus(tspID, &communication, &http);
    if (result == 0) {
        status->dwCommunicationStatus = communication;
        status->dwHttpStatusCode = http;
    }
    return result;
}

int32_t KSQKHTTP::TSP_HttpCancel(const char* tspID)
{
    if (!tspID)
        return kBadArgument;
    QTCHTTPManager::shared().cancel(tspID);
    return 0;
}

int32_t KSQKHTTP::TSP_HttpClose(const char* tspID)
{
    if (!tspID)
        return kBadArgument;
    // The id text may live in the entry that is about to go.
    const std::string id(tspID);
    return QTCHTTPManager::shared().QTCHTTPRemoveStatus(id);
}
