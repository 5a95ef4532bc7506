#include "online/http/RalvoHTTPDataReceiver.h"

#include "online/http/QTCHTTPManager.h"

#include "platform/core/SecureFile.h"

#include <cerrno>

namespace {

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307;
}

int writeErrorCode(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return RalvoHTTPDataReceiver::kOutOfSpace;
    case EACCES:
    case EPERM:
        return RalvoHTTPDataReceiver::kWriteNoPermission;
    case EROFS:
        return RalvoHTTPDataReceiver::kWriteReadOnlyVolume;
    case ENAMETOOLONG:
    case EINVAL:
        return RalvoHTTPDataReceiver::kWriteInvalidName;
    default:
        return RalvoHTTPDataReceiver::kWriteUnknown;
    }
}

} // namespace

RalvoHTTPDataReceiver::RalvoHTTPDataReceiver(const COMM_INFO& info, QTCHTTPManager* manager,
                                             std::shared_ptr<std::atomic<bool>> cancel)
    : fileName(info.m_OutputFileName)
    , tsp_http_id(info.m_ID)
    , cancelFlag(std::move(cancel))
    , m_manager(manager)
{
}

void RalvoHTTPDataReceiver::postCompleteOnce()
{
    if (notificationFlag)
        return;
    notificationFlag = true;
    // Whatever arrived goes before the request is seen to end.
    m_body.reset();
    m_ended = m_manager->QTCHTTPCompleteReceive(tsp_http_id, {}, -1) || m_ended;
}

void RalvoHTTPDataReceiver::store()
{
    if (m_body && m_body->commit()) {
        m_ended = m_manager->QTCHTTPCompleteReceive(tsp_http_id, fileName, httpStatus) || m_ended;
    } else {
        m_manager->QTCHTTPErrorReceive(tsp_http_id, writeErrorCode(m_body ? m_body->lastError() : 0));
        m_ended = true;
    }
    m_body.reset();
    notificationFlag = true;
}

void RalvoHTTPDataReceiver::storeLocation(const QByteArray& location)
{
    m_body = std::make_unique<platform::SecureFile::Writer>(fileName);
    if (m_body->open())
        m_body->write(location.constData(), location.size());
    store();
}

void RalvoHTTPDataReceiver::writeFailed(platform::URLConnection* connection, int error)
{
    woundUp = true;
    connection->cancel();
    m_body.reset();
    m_manager->QTCHTTPErrorReceive(tsp_http_id, writeErrorCode(error));
    notificationFlag = true;
    m_ended = true;
}

void RalvoHTTPDataReceiver::QTCHTTPCancelReceive(platform::URLConnection* connection)
{
    if (woundUp || !cancelFlag->load())
        return;
    woundUp = true;
    connection->cancel();
    postCompleteOnce();
}

void RalvoHTTPDataReceiver::connectionDidReceiveResponse(platform::URLConnection* connection,
                                                         const platform::URLResponse& response)
{
    if (woundUp || cancelFlag->load()) {
        QTCHTTPCancelReceive(connection);
        return;
    }
    httpStatus = response.statusCode;
    if (httpStatus == 200) {
        m_body = std::make_unique<platform::SecureFile::Writer>(fileName);
        if (!m_body->open())
            return writeFailed(connection, m_body->lastError());
        // The body follows; only the running status changes.
        m_manager->QTCHTTPCompleteReceive(tsp_http_id, QStringLiteral("didReceiveResponse"), 200);
        return;
    }
    woundUp = true;
    connection->cancel();
    if (isRedirectStatus(httpStatus)) {
        storeLocation(response.valueForHTTPHeaderField("Location"));
        return;
    }
    if (!notificationFlag) {
        notificationFlag = true;
        m_ended = m_manager->QTCHTTPCompleteReceive(tsp_http_id, QStringLiteral("didReceiveResponse"), httpStatus);
    }
}

void RalvoHTTPDataReceiver::connectionDidReceiveData(platform::URLConnection* connection, const QByteArray& data)
{
    if (woundUp || cancelFlag->load()) {
        QTCHTTPCancelReceive(connection);
        return;
    }
    if (!m_body || !m_body->write(data.constData(), data.size()))
        return writeFailed(connection, m_body ? m_body->lastError() : 0);
    m_receiveFileSize += data.size();
}

void RalvoHTTPDataReceiver::connectionDidFinishLoading(platform::URLConnection* connection)
{
    if (woundUp || cancelFlag->load()) {
        woundUp = true;
        postCompleteOnce();
        return;
    }
    woundUp = true;
    connection->cancel();
    store();
}

void RalvoHTTPDataReceiver::connectionDidFailWithError(platform::URLConnection* connection,
                                                       const platform::URLError& error)
{
    if (woundUp || cancelFlag->load()) {
        woundUp = true;
        postCompleteOnce();
        return;
    }
    woundUp = true;
    connection->cancel();
    m_body.reset();
    const int code = error.timedOut ? kTimedOut : error.tooLarge ? kTooLarge : kNetworkFailure;
    m_manager->QTCHTTPErrorReceive(tsp_http_id, code);
    notificationFlag = true;
    m_ended = true;
}
