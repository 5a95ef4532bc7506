// The connection delegate of one request: writes the body as it arrives to a temporary file
// beside the destination and renames it into place at the end (a redirect stores its
// Location), and reports the outcome to the manager exactly once.
#pragma once

#include "platform/core/SecureFile.h"
#include "platform/net/URLConnection.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <string>

class QTCHTTPManager;

struct COMM_INFO {
    QString m_OutputFileName;
    std::string m_ID;
};

class RalvoHTTPDataReceiver : public platform::IURLConnectionDelegate {
public:
    RalvoHTTPDataReceiver(const COMM_INFO& info, QTCHTTPManager* manager, std::shared_ptr<std::atomic<bool>> cancel);

    void connectionDidReceiveResponse(platform::URLConnection* connection, const platform::URLResponse& response) override;
    void connectionDidReceiveData(platform::URLConnection* connection, const QByteArray& data) override;
    void connectionDidFailWithError(platform::URLConnection* connection, const platform::URLError& error) override;
    void connectionDidFinishLoading(platform::URLConnection* connection) override;

    // Called between slices of the transfer: a cancel asked meanwhile ends the request.
    void QTCHTTPCancelReceive(platform::URLConnection* connection);
    // True once the request has reached its final status.
    bool isEnded() const { return m_ended; }
    qint64 receiveFileSize() const { return m_receiveFileSize; }

    // Error codes handed to the manager.
    static constexpr int kTimedOut = -1001;
    static constexpr int kWriteUnknown = 512;
    static constexpr int kWriteNoPermission = 513;
    static constexpr int kWriteInvalidName = 514;
    static constexpr int kWriteReadOnlyVolume = 642;
    static constexpr int kOutOfSpace = 640;
    static constexpr int kNetworkFailure = -1;
    static constexpr int kTooLarge = -1103;

private:
    void postCompleteOnce();
    void store();
    void storeLocation(const QByteArray& location);
    void writeFailed(platform::URLConnection* connection, int error);

    QString fileName;
    std::string tsp_http_id;
    // The body of a 200 answer, on its way to the destination.
    std::unique_ptr<platform::SecureFile::Writer> m_body;
    qint64 m_receiveFileSize = 0;
    // Set by a cancel from any thread.
    std::shared_ptr<std::atomic<bool>> cancelFlag;
    // Set once the request has been wound up here; later callbacks change nothing.
    bool woundUp = false;
    bool notificationFlag = false;
    int httpStatus = 0;
    bool m_ended = false;
    QTCHTTPManager* m_manager;
};
