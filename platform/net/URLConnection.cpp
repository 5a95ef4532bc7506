#include "platform/net/URLConnection.h"

#include <QCoreApplication>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace platform {

void IURLConnectionDelegate::connectionDidReceiveResponse(URLConnection*, const URLResponse&) { }
void IURLConnectionDelegate::connectionDidReceiveData(URLConnection*, const QByteArray&) { }
void IURLConnectionDelegate::connectionDidFailWithError(URLConnection*, const URLError&) { }
void IURLConnectionDelegate::connectionDidFinishLoading(URLConnection*) { }

namespace {

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isHeaderSafe(const QByteArray& text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

QByteArray userAgent()
{
    const QString version = QCoreApplication::applicationVersion();
    return "Lumeno/" + (version.isEmpty() ? QByteArray("1") : version.toUtf8());
}

} // namespace

// The state of one transfer: the easy handle, the collected header block and the hand-over
// to the delegate.
struct URLConnection::Transfer {
    URLConnection* owner = nullptr;
    IURLConnectionDelegate* delegate = nullptr;
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::atomic<bool> cancelled { false };
    bool done = false;
    bool announced = false;
    bool followRedirects = true;
    URLResponse response;
    URLHeaderList pendingHeaders;
    QByteArray* sink = nullptr; // the synchronous form collects the body here

    ~Transfer()
    {
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        if (headers)
            curl_slist_free_all(headers);
    }

    bool setUp(const URLRequest& request)
    {
        initialiseOnce();
        easy = curl_easy_init();
        if (!easy)
            return false;
        const QByteArray url = request.url.toEncoded();
        const bool secure = request.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        followRedirects = request.followRedirects;
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        const QByteArray agent = userAgent();
        curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.constData());
        const long timeoutMs = long(std::clamp(request.timeoutInterval, 0.001, 86400.0) * 1000.0);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        // An idle timeout, as the request's timeout means: fail after that long without a byte.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, (timeoutMs + 999) / 1000));

        const QByteArray method = request.httpMethod.toUpper();
        if (method == "HEAD") {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (method == "POST" || !request.httpBody.isEmpty()) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.httpBody.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.httpBody.constData());
            if (method != "POST" && !method.isEmpty())
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
        } else if (method != "GET" && !method.isEmpty() && isHeaderSafe(method) && !method.contains(' ')) {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
        }
        for (const auto& field : request.headerFields) {
            if (field.first.isEmpty() || !isHeaderSafe(field.first) || field.first.contains(':') || !isHeaderSafe(field.second))
                continue;
            headers = curl_slist_append(headers, (field.first + ": " + field.second).constData());
        }
        if (headers)
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        return true;
    }

    void announce()
    {
        if (announced)
            return;
        announced = true;
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        char* effective = nullptr;
        curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
        char* type = nullptr;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
        response.statusCode = int(code);
        response.url = effective ? QUrl::fromEncoded(QByteArray(effective)) : QUrl();
        response.headerFields = pendingHeaders;
        const QByteArray length = response.valueForHTTPHeaderField("Content-Length").trimmed();
        bool ok = false;
        const qint64 announcedLength = length.toLongLong(&ok);
        response.expectedContentLength = ok && announcedLength >= 0 ? announcedLength : -1;
        if (type)
            response.mimeType = QString::fromLatin1(type).section(QLatin1Char(';'), 0, 0).trimmed();
        if (delegate && !cancelled.load())
            delegate->connectionDidReceiveResponse(owner, response);
    }

    static size_t onHeader(char* buffer, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (self->cancelled.load())
            return 0;
        QByteArray line(buffer, qsizetype(bytes));
        line = line.trimmed();
        if (line.startsWith("HTTP/")) {
            // A new header block (after an interim answer or a redirect) starts afresh.
            self->pendingHeaders.clear();
            return bytes;
        }
        if (!line.isEmpty()) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                self->pendingHeaders.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
            return bytes;
        }
        // The end of a block: announce it unless an interim answer or a redirect to follow.
        long code = 0;
        curl_easy_getinfo(self->easy, CURLINFO_RESPONSE_CODE, &code);
        const bool interim = code >= 100 && code < 200;
        const bool redirect =
            self->followRedirects && code >= 300 && code < 400 && !self->valueOf("Location").isEmpty();
        if (!interim && !redirect)
            self->announce();
        return bytes;
    }

    QByteArray valueOf(const QByteArray& field) const
    {
        for (const auto& header : pendingHeaders) {
            if (header.first.compare(field, Qt::CaseInsensitive) == 0)
                return header.second;
        }
        return {};
    }

    static size_t onData(char* buffer, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (self->cancelled.load())
            return 0;
        self->announce();
        if (self->sink)
            self->sink->append(buffer, qsizetype(bytes));
        else if (self->delegate && !self->cancelled.load())
            self->delegate->connectionDidReceiveData(self->owner, QByteArray(buffer, qsizetype(bytes)));
        return self->cancelled.load() ? 0 : bytes;
    }

    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Transfer*>(user)->cancelled.load() ? 1 : 0;
    }

    URLError errorFor(CURLcode code) const
    {
        URLError error;
        error.code = int(code);
        error.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        error.message = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        return error;
    }
};

URLConnection::URLConnection(const URLRequest& request, IURLConnectionDelegate* delegate)
    : m_transfer(std::make_unique<Transfer>())
{
    m_transfer->owner = this;
    m_transfer->delegate = delegate;
    initialiseOnce();
    m_transfer->multi = curl_multi_init();
    if (!m_transfer->multi || !m_transfer->setUp(request)
        || curl_multi_add_handle(m_transfer->multi, m_transfer->easy) != CURLM_OK) {
        // Reported from the first runFor, on the thread that serves the connection.
        m_transfer->errorBuffer[0] = '\0';
        if (m_transfer->easy && m_transfer->multi)
            curl_multi_remove_handle(m_transfer->multi, m_transfer->easy);
        if (m_transfer->easy)
            curl_easy_cleanup(m_transfer->easy);
        m_transfer->easy = nullptr;
    }
}

URLConnection::~URLConnection() = default;

bool URLConnection::runFor(double seconds)
{
    Transfer& t = *m_transfer;
    if (t.done)
        return false;
    if (t.cancelled.load()) {
        t.done = true;
        return false;
    }
    if (!t.easy) {
        t.done = true;
        if (t.delegate)
            t.delegate->connectionDidFailWithError(this, URLError { int(CURLE_FAILED_INIT), QStringLiteral("the request could not be set up") });
        return false;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(qint64(std::max(0.0, seconds) * 1000.0));
    for (;;) {
        int running = 0;
        curl_multi_perform(t.multi, &running);
        int pending = 0;
        while (CURLMsg* message = curl_multi_info_read(t.multi, &pending)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            t.done = true;
            if (t.cancelled.load())
                return false;
            const CURLcode result = message->data.result;
            if (result == CURLE_OK) {
                t.announce();
                if (t.delegate && !t.cancelled.load())
                    t.delegate->connectionDidFinishLoading(this);
            } else if (t.delegate) {
                t.delegate->connectionDidFailWithError(this, t.errorFor(result));
            }
            return false;
        }
        if (t.cancelled.load()) {
            t.done = true;
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return true;
        curl_multi_poll(t.multi, nullptr, 0, int(std::min<qint64>(left, 1000)), nullptr);
    }
}

bool URLConnection::isDone() const
{
    return m_transfer->done;
}

void URLConnection::cancel()
{
    m_transfer->cancelled.store(true);
    if (m_transfer->multi)
        curl_multi_wakeup(m_transfer->multi);
}

bool URLConnection::sendSynchronousRequest(const URLRequest& request, URLResponse* response, QByteArray* data,
                                           URLError* error)
{
    Transfer t;
    QByteArray body;
    t.sink = &body;
    if (!t.setUp(request)) {
        if (error)
            *error = URLError { int(CURLE_FAILED_INIT), QStringLiteral("the request could not be set up") };
        return false;
    }
    const long timeoutMs = long(std::clamp(request.timeoutInterval, 0.001, 86400.0) * 1000.0);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    const CURLcode result = curl_easy_perform(t.easy);
    if (result != CURLE_OK) {
        if (error)
            *error = t.errorFor(result);
        return false;
    }
    t.announce();
    if (response)
        *response = t.response;
    if (data)
        *data = body;
    return true;
}

} // namespace platform
