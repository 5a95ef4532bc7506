// The HTTP client plug-in as its users reach it: they create the class "KSQKHTTP" by name from
// the loaded "kslmqhttp.plugin" and talk to it through this interface. Every answer is stored
// in a file as it arrives (never held whole in memory); redirects are never followed (the file
// then holds the Location). The timeout bounds the whole exchange, not only a silence.
//
// Header only.
#pragma once

#include <QString>

#include <cstdint>

struct HTTPSTATUS {
    // 16 running, 17 body arriving; final: 0 ended with an HTTP status, 1 error, 2 cancelled,
    // 3 timed out, 4 the file could not be written, 5 disk full, 6 the answer was longer than
    // the request's limit.
    uint32_t dwCommunicationStatus = 0;
    uint32_t dwHttpStatusCode = 0;
};

class IKSQKHTTP {
public:
    virtual ~IKSQKHTTP() = default;

    // 0 started (the id text stays valid until the request is closed); -2 a bad argument.
    virtual int32_t TSP_HttpGet(const char* url, const char* dstFile, const char* agent, uint32_t timeout,
                                const char** tspID) = 0;
    virtual int32_t TSP_HttpGetWithNSString(const QString& url, const QString& dstFile, const QString& agent,
                                            uint32_t timeout, const char** tspID) = 0;
    // As the GET, for answers that cannot be longer than `maximumLength` bytes: a longer one
    // ends with status 6 as soon as it announces or sends more, and nothing is stored.
    virtual int32_t TSP_HttpGetWithLimit(const QString& url, const QString& dstFile, const QString& agent,
                                         uint32_t timeout, qint64 maximumLength, const char** tspID) = 0;
    // As the GET, and 1 when the source file does not exist.
    virtual int32_t TSP_HttpPostXML(const char* url, const char* srcFile, const char* dstFile, const char* agent,
                                    uint32_t timeout, const char** tspID) = 0;
    virtual int32_t TSP_HttpPostXMLWithNSString(const QString& url, const QString& srcFile, const QString& dstFile,
                                                const QString& agent, uint32_t timeout, const char** tspID) = 0;
    // 0 filled; 4 unknown id; -2 null argument.
    virtual int32_t TSP_HttpStatus(const char* tspID, HTTPSTATUS* status) = 0;
    // 0, also for an unknown id; -2 null argument.
    virtual int32_t TSP_HttpCancel(const char* tspID) = 0;
    // 0 forgotten; 4 unknown id; -4 still running; -2 null argument.
    virtual int32_t TSP_HttpClose(const char* tspID) = 0;
};
