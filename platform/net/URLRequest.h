// The values exchanged with a URL connection: the request to send, the header part of the
// answer, and the error of a transfer that failed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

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
    // Seconds the whole exchange may take: connecting, every redirect and the whole answer. A
    // server that keeps sending a trickle is cut off all the same.
    double timeoutInterval = 60.0;
    CachePolicy cachePolicy = kUseProtocolCachePolicy;
    // false: a redirect answer is delivered as it stands (status and Location), not followed.
    bool followRedirects = true;
    // Asked before each redirect is followed (the address it leads to); false refuses it and
    // the request fails. Only http and https are followed in any case, and from https only
    // https, at most ten times.
    std::function<bool(const QUrl& next)> redirectAllowed;
    // The longest answer body taken, in bytes; an answer that announces or sends more fails
    // (URLError::tooLarge). Negative: no limit.
    qint64 maximumBodyLength = -1;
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
    // The request's timeout passed before the exchange was over.
    bool timedOut = false;
    // The answer was longer than the request's maximumBodyLength.
    bool tooLarge = false;
};

} // namespace platform
