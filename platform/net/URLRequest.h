// The values exchanged with a URL connection: the request to send, the header part of the
// answer, and the error of a transfer that failed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace platform {

using URLHeaderList = QList<QPair<QByteArray, QByteArray>>;

struct URLRequest {
    enum CachePolicy { kUseProtocolCachePolicy = 0, kReloadIgnoringLocalCacheData = 1 };

    URLRequest() = default;
    explicit URLRequest(QUrl u, double timeout = 60.0)
        : url(std::move(u))
        , timeoutInterval(timeout)
    {
    }

    QUrl url;
    // Seconds without progress after which the request fails.
    double timeoutInterval = 60.0;
    CachePolicy cachePolicy = kUseProtocolCachePolicy;
    // false: a redirect answer is delivered as it stands (status and Location), not followed.
    bool followRedirects = true;
    QByteArray httpMethod = "GET";
    QByteArray httpBody;
    URLHeaderList headerFields;

    void setValueForHTTPHeaderField(const QByteArray& value, const QByteArray& field)
    {
        headerFields.append({ field, value });
    }
};

struct URLResponse {
    QUrl url;
    // 0 when the answer is not HTTP.
    int statusCode = 0;
    // The announced length of the body; -1 when the answer did not say.
    qint64 expectedContentLength = -1;
    QString mimeType;
    URLHeaderList headerFields;

    QByteArray valueForHTTPHeaderField(const QByteArray& field) const
    {
        for (const auto& header : headerFields) {
            if (header.first.compare(field, Qt::CaseInsensitive) == 0)
                return header.second;
        }
        return {};
    }
};

struct URLError {
    // The transfer library's code (never 0 for an error).
    int code = 0;
    QString message;
    // The request's timeout passed without progress.
    bool timedOut = false;
};

} // namespace platform
