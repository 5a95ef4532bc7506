// The request threads and the status table of the HTTP client plug-in, one for the process
// (kept for its whole life, so that a request of one user never meets a manager torn down by
// another). Every request runs on a thread of its own; its end is posted on that thread as the
// notification named by the request id, with the manager as sender, unless it was cancelled.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>

class QTCHTTPManager {
public:
    enum Mode { kGet = 0, kPost = 1 };

    static QTCHTTPManager& shared();

    // Takes a new id (status 16 / 0), starts the request's thread and hands out the id text.
    // A negative maximumLength takes answers of any length.
    void start(Mode mode, const QString& url, const QString& srcFile, const QString& dstFile, const QString& agent,
               uint32_t timeout, qint64 maximumLength, const char** tspID);

    int32_t QTCHTTPSetStatus(const std::string& id, uint32_t communication, uint32_t http);
    int32_t QTCHTTPGetStatus(const std::string& id, uint32_t* communication, uint32_t* http) const;
    int32_t QTCHTTPRemoveStatus(const std::string& id);
    // Asks a running request to stop; nothing for an unknown id.
    void cancel(const std::string& id);

    // From the receiver, on the request thread. No user info (fileName empty, httpStatus < 0)
    // is the cancel path. Answers whether the request has ended.
    bool QTCHTTPCompleteReceive(const std::string& id, const QString& fileName, int httpStatus);
    void QTCHTTPErrorReceive(const std::string& id, int errorCode);

private:
    QTCHTTPManager() = default;
    struct Entry {
        uint32_t communication = 16;
        uint32_t http = 0;
        std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    };
    std::string QTCHTTPGetTspHttpID();
    std::shared_ptr<std::atomic<bool>> cancelFlagOf(const std::string& id) const;
    void QTCHTTPRequest(Mode mode, const std::string& id, const QString& url, const QString& srcFile,
                        const QString& dstFile, const QString& agent, uint32_t timeout, qint64 maximumLength);
    void postEnd(const std::string& id);

    mutable std::mutex gLock;
    std::map<std::string, Entry> m_status;
    std::minstd_rand m_random { std::random_device {}() };
};
