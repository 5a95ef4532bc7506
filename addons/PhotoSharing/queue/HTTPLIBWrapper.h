// The HTTP client plug-in as the add-on holds it: one instance for the process, made on first
// use from the application's built-in plug-ins folder and released when the view is left.
#pragma once

#include "online/interface/IKSQKHTTP.h"

#include <QString>

#include <memory>

class HTTPLIBWrapper {
public:
    static std::shared_ptr<HTTPLIBWrapper> sharedWrapper();
    static void sharedRelease();

    HTTPLIBWrapper();
    bool hasPlugin() const { return m_http != nullptr; }

    // As the plug-in's calls; without the plug-in a start fails with -2 and hands out no id.
    long TSP_HttpGet(const QString& url, const QString& dstFile, const QString& agent, uint32_t timeout,
                     const char** tspID);
    // As the GET, refusing an answer longer than `maximumLength` bytes (status 6).
    long TSP_HttpGetWithLimit(const QString& url, const QString& dstFile, const QString& agent, uint32_t timeout,
                              qint64 maximumLength, const char** tspID);
    long TSP_HttpPostXML(const QString& url, const QString& srcFile, const QString& dstFile, const QString& agent,
                         uint32_t timeout, const char** tspID);
    long TSP_HttpStatus(const char* tspID, HTTPSTATUS* status);
    long TSP_HttpCancel(const char* tspID);
    long TSP_HttpClose(const char* tspID);

private:
    std::unique_ptr<IKSQKHTTP> m_http;
};
