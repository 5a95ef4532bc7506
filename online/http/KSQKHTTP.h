// The HTTP client plug-in's principal class: checks the arguments and hands the requests to the
// process-wide manager, which every instance shares.
#pragma once

#include "online/interface/IKSQKHTTP.h"

#include "platform/core/Object.h"

class KSQKHTTP : public platform::Object, public IKSQKHTTP {
public:
    int32_t TSP_HttpGet(const char* url, const char* dstFile, const char* agent, uint32_t timeout,
                        const char** tspID) override;
    int32_t TSP_HttpGetWithNSString(const QString& url, const QString& dstFile, const QString& agent, uint32_t timeout,
                                    const char** tspID) override;
    int32_t TSP_HttpGetWithLimit(const QString& url, const QString& dstFile, const QString& agent, uint32_t timeout,
                                 qint64 maximumLength, const char** tspID) override;
    int32_t TSP_HttpPostXML(const char* url, const char* srcFile, const char* dstFile, const char* agent,
                            uint32_t timeout, const char** tspID) override;
    int32_t TSP_HttpPostXMLWithNSString(const QString& url, const QString& srcFile, const QString& dstFile,
                                        const QString& agent, uint32_t timeout, const char** tspID) override;
    int32_t TSP_HttpStatus(const char* tspID, HTTPSTATUS* status) override;
    int32_t TSP_HttpCancel(const char* tspID) override;
    int32_t TSP_HttpClose(const char* tspID) override;
};
