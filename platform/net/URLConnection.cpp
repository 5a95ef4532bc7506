/*
 * Runs one HTTP request over a libcurl multi handle that holds a single easy handle. The
 * constructor prepares both; runFor then alternates curl_multi_perform with curl_multi_poll, and
 * libcurl calls back into Transfer on that thread, where header lines are collected, the response
 * is announced and body pieces go to the delegate. A redirect ends one hop and restarts the same
 * easy handle on the next address, under one shared deadline. The cancelled flag is atomic because
 * cancel() may set it from another thread. sendSynchronousRequest drives the same loop with a
 * delegate that collects the answer.
 */
#include "platform/net/URLConnection.h"

#include "platform/net/CurlLibrary.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

// The empty bodies let a delegate override just the callbacks it needs, as the Collector further
// down does.
void IURLConnectionDelegate::connectionDidReceiveResponse(URLConnection*, const URLResponse&) { }
void IURLConnectionDelegate::connectionDidReceiveData(URLConnection*, const QByteArray&) { }
void IURLConnectionDelegate::connectionDidFailWithError(URLConnection*, const URLError&) { }
void IURLConnectionDelegate::connectionDidFinishLoading(URLConnection*) { }

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 10;

// Only once curl::load() has answered true.
const curl::Functions& api()
{
    return curl::functions();
}

// A line break inside a name or value would end the header line and start another one, and a zero
// byte would cut the text short where it is passed on as a C string.
bool isHeaderSafe(const QByteArray& text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

QByteArray userAgent()
{
    const QString version = QCoreApplication::applicationVersion();
    return "Lumeno/" + (version.isEmpty() ? QByteArray("1") : version.toUtf8());
}

// With secureOnly set, https alone passes, so a chain of redirects begun on https cannot drop to
// http.
bool isWebScheme(const QUrl& url, bool secureOnly)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") || (!secureOnly && scheme == QLatin1String("http"));
}

} // namespace

// The state of one transfer: the easy handle, the collected header block and the hand-over
// to the delegate. Redirects are followed here, hop by hop, so that each one is checked.
struct URLConnection::Transfer {
    URLConnection* owner = nullptr;
    IURLConnectionDelegate* delegate = nullptr;
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::atomic<bool> cancelled { false };
    // Once set, runFor returns false at once and makes no more callbacks.
    bool done = false;
    // Not reset between hops: a redirect that is followed is never announced, so the one
    // announcement is left for the final answer.
    bool announced = false;
    URLRequest request;
    bool secureOnly = false;
    Clock::time_point deadline;
    int hops = 0;
    // The answer now arriving is a redirect to follow: its body is dropped.
    bool redirectPending = false;
    qint64 received = 0;
    // Set when we stop the transfer ourselves (too long an answer, a refused redirect).
    bool refused = false;
    URLError refusal;
    // Why the transfer could not start (the library missing, a handle refused).
    QString setUpProblem;
    URLResponse response;
    URLHeaderList pendingHeaders;

    // The order matters: the easy handle leaves the multi handle before either is cleaned up, and
    // the header list goes last because the easy handle refers to it without a copy. If the
    // library did not load, all the pointers are null and api() is not called.
    ~Transfer()
    {
        if (multi && easy)
            api().curl_multi_remove_handle(multi, easy);
        if (easy)
            api().curl_easy_cleanup(easy);
        if (multi)
            api().curl_multi_cleanup(multi);
        if (headers)
            api().curl_slist_free_all(headers);
    }

    // Never less than 1, because libcurl reads a time-out of 0 as no limit set. With a 60 second
    // limit and 12 seconds used by the first hop, the next one gets 48000.
    long millisecondsLeft() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return long(std::max<qint64>(1, left));
    }

    // The whole exchange's bound, as what is left of it for the next hop.
    void setTimeouts()
    {
        const long left = millisecondsLeft();
        api().curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, left);
        api().curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, left);
    }

    bool setUp(const URLRequest& r)
    {
        request = r;
        // The limit is kept between one millisecond and one day, so a request with 0 gets 1 ms and
        // not an endless wait.
        deadline = Clock::now()
            + std::chrono::milliseconds(qint64(std::clamp(request.timeoutInterval, 0.001, 86400.0) * 1000.0));
        secureOnly = request.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        easy = api().curl_easy_init();
        if (!easy)
            return false;
        const QByteArray url = request.url.toEncoded();
        // libcurl copies string options such as this one, so the local byte array may go away. The
        // error buffer and the header list are not copied and have to live as long as the handle
        // uses them.
        api().curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        api().curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Left off so that a redirect ends the hop and has to pass the checks in followRedirect.
        api().curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        api().curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        api().curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps libcurl from using signals for its time-outs, which would disturb a program with
        // several threads.
        api().curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        api().curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        const QByteArray agent = userAgent();
        api().curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.constData());
        setTimeouts();

        const QByteArray method = request.httpMethod.toUpper();
        if (method == "HEAD") {
            api().curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (method == "POST" || !request.httpBody.isEmpty()) {
            // Has to come before COPYPOSTFIELDS, which copies as many bytes as this size says.
            // Without it the body would be measured as a C string and cut at its first zero byte.
            api().curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.httpBody.size()));
            api().curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.httpBody.constData());
            if (method != "POST" && !method.isEmpty())
                api().curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
        } else if (method != "GET" && !method.isEmpty() && isHeaderSafe(method) && !method.contains(' ')) {
            api().curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.constData());
        }
        for (const auto& field : request.headerFields) {
            // A field with an empty name, a colon in its name or a line break in either part is
            // left out without an error; the others are still sent.
            if (field.first.isEmpty() || !isHeaderSafe(field.first) || field.first.contains(':') || !isHeaderSafe(field.second))
                continue;
            headers = api().curl_slist_append(headers, (field.first + ": " + field.second).constData());
        }
        if (headers)
            api().curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

        api().curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        api().curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        api().curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
        api().curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        // libcurl calls the progress function only when this is 0. It lets a cancelled transfer
        // stop even while no data arrives.
        api().curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        api().curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        api().curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        return true;
    }

    // Only records the reason. The callback that called it must still return 0 to stop libcurl,
    // and errorFor later reports this reason in place of libcurl's own.
    void refuse(int code, const QString& why, bool tooLarge = false)
    {
        refused = true;
        refusal = URLError { code, why, false, tooLarge };
    }

    // A length equal to the limit passes: with a limit of 1000, a body of 1000 bytes is taken and
    // 1001 is too long. An unknown length of -1 passes too.
    bool tooLong(qint64 length) const
    {
        return request.maximumBodyLength >= 0 && length > request.maximumBodyLength;
    }

    void refuseTooLong()
    {
        refuse(int(CURLE_FILESIZE_EXCEEDED),
               QStringLiteral("the answer is longer than %1 bytes").arg(request.maximumBodyLength), true);
    }

    // Hands the answer's header to the delegate once; false when the announced length is
    // more than the request takes.
    bool announce()
    {
        if (announced)
            return true;
        // Set before the checks, so a second call answers true even after a refusal. For that
        // reason runFor looks at refused as well.
        announced = true;
        long code = 0;
        api().curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        char* effective = nullptr;
        api().curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
        char* type = nullptr;
        api().curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
        response.statusCode = int(code);
        response.url = effective ? QUrl::fromEncoded(QByteArray(effective)) : QUrl();
        response.headerFields = pendingHeaders;
        // "1500" gives 1500; a missing, unreadable or negative value gives -1, and then only the
        // running count in onData can enforce the limit.
        const QByteArray length = response.valueForHTTPHeaderField("Content-Length").trimmed();
        bool ok = false;
        const qint64 announcedLength = length.toLongLong(&ok);
        response.expectedContentLength = ok && announcedLength >= 0 ? announcedLength : -1;
        // Parameters are dropped: "text/html; charset=utf-8" becomes "text/html".
        if (type)
            response.mimeType = QString::fromLatin1(type).section(QLatin1Char(';'), 0, 0).trimmed();
        // Stops before the delegate hears of the response, so an answer announced as too long
        // brings only the failure callback.
        if (tooLong(response.expectedContentLength)) {
            refuseTooLong();
            return false;
        }
        if (delegate && !cancelled.load())
            delegate->connectionDidReceiveResponse(owner, response);
        return true;
    }

    // Called by libcurl once for each header line, including the blank one that ends a block.
    // Returning anything but the number of bytes given makes libcurl abort the transfer.
    static size_t onHeader(char* buffer, size_t size, size_t count, void* user)
    {
        auto* self = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (self->cancelled.load())
            return 0;
        QByteArray line(buffer, qsizetype(bytes));
        line = line.trimmed();
        if (line.startsWith("HTTP/")) {
            // A new header block (after an interim answer) starts afresh.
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
        api().curl_easy_getinfo(self->easy, CURLINFO_RESPONSE_CODE, &code);
        // After a 100, for instance, the real status line is still to come and will clear the
        // fields collected so far.
        if (code >= 100 && code < 200)
            return bytes;
        // Location has to be present: a 304 without one is delivered as an ordinary answer, as is
        // any 3xx when followRedirects is off.
        if (self->request.followRedirects && code >= 300 && code < 400 && !self->valueOf("Location").isEmpty()) {
            self->redirectPending = true;
            return bytes;
        }
        return self->announce() ? bytes : 0;
    }

    // The first field of that name wins, whatever its case.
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
        // The bytes are reported as taken, so the hop ends with CURLE_OK and runFor can go on to
        // followRedirect.
        if (self->redirectPending)
            return bytes;
        if (!self->announce())
            return 0;
        // Counted before delivery, so the piece that crosses the limit is not handed over. With a
        // limit of 1000 and two pieces of 600, the first is delivered and the second refused at
        // 1200.
        self->received += qint64(bytes);
        if (self->tooLong(self->received)) {
            self->refuseTooLong();
            return 0;
        }
        if (self->delegate && !self->cancelled.load())
            self->delegate->connectionDidReceiveData(self->owner, QByteArray(buffer, qsizetype(bytes)));
        // Read again because the delegate may have called cancel() from within the callback.
        return self->cancelled.load() ? 0 : bytes;
    }

    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        return static_cast<Transfer*>(user)->cancelled.load() ? 1 : 0;
    }

    // Starts the next hop of a redirect; false (with the reason kept) when it is not taken.
    bool followRedirect()
    {
        // libcurl gives the address already resolved, so a relative Location such as "/b" arrives
        // complete. The string belongs to the handle and is copied into target before the handle
        // is used again.
        char* next = nullptr;
        api().curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &next);
        const QUrl target = next ? QUrl::fromEncoded(QByteArray(next)) : QUrl();
        if (!target.isValid() || target.host().isEmpty()) {
            refuse(int(CURLE_URL_MALFORMAT), QStringLiteral("a redirect to no usable address"));
            return false;
        }
        // The tenth redirect is still followed; the eleventh raises hops to 11 and is refused.
        if (++hops > kMaxRedirects) {
            refuse(int(CURLE_TOO_MANY_REDIRECTS), QStringLiteral("more than %1 redirects").arg(kMaxRedirects));
            return false;
        }
        // The scheme is tested first, so the request's own check is asked only about addresses
        // that could be followed. With no check set, they are accepted.
        if (!isWebScheme(target, secureOnly) || (request.redirectAllowed && !request.redirectAllowed(target))) {
            refuse(int(CURLE_UNSUPPORTED_PROTOCOL),
                   QStringLiteral("a redirect to %1 is not followed").arg(target.toDisplayString()));
            return false;
        }
        // Needed because millisecondsLeft never goes below 1 and would still start a hop after the
        // deadline.
        if (Clock::now() >= deadline) {
            refuse(int(CURLE_OPERATION_TIMEDOUT), QStringLiteral("the time-out passed"));
            // Has to follow refuse(), which builds a new error with timedOut false.
            refusal.timedOut = true;
            return false;
        }
        long code = 0;
        // Read while the handle still holds the finished hop. Taking it out of the multi handle
        // and adding it again below is what starts a new transfer on it.
        api().curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        api().curl_multi_remove_handle(multi, easy);
        const QByteArray url = target.toEncoded();
        api().curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        // As browsers do: a 303, and a 301 or 302 after a POST, continue with a GET.
        if (code == 303 || ((code == 301 || code == 302) && request.httpMethod.toUpper() == "POST")) {
            // A method word set earlier would otherwise still be sent in place of GET. For a 307
            // or 308 neither option is touched, so the method and body are sent again.
            api().curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
            api().curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        setTimeouts();
        // Left set, it would make onData drop the body of the next answer.
        redirectPending = false;
        pendingHeaders.clear();
        errorBuffer[0] = '\0';
        return api().curl_multi_add_handle(multi, easy) == CURLM_OK;
    }

    // A refusal comes first, since libcurl itself would report only that a callback stopped the
    // transfer. Otherwise the detailed text in errorBuffer is used if there is any, and the
    // general text for the code if not.
    URLError errorFor(CURLcode code) const
    {
        if (refused)
            return refusal;
        URLError error;
        error.code = int(code);
        error.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        error.message = QString::fromUtf8(errorBuffer[0] ? errorBuffer : api().curl_easy_strerror(code));
        return error;
    }

    void fail(const URLError& error)
    {
        if (delegate)
            delegate->connectionDidFailWithError(owner, error);
    }
};

URLConnection::URLConnection(const URLRequest& request, IURLConnectionDelegate* delegate)
    : m_transfer(std::make_unique<Transfer>())
{
    m_transfer->owner = this;
    m_transfer->delegate = delegate;
    // Failures are reported from the first runFor, on the thread that serves the connection.
    if (!curl::load(&m_transfer->setUpProblem))
        return;
    m_transfer->multi = api().curl_multi_init();
    if (!m_transfer->multi || !m_transfer->setUp(request)
        || api().curl_multi_add_handle(m_transfer->multi, m_transfer->easy) != CURLM_OK) {
        // A null easy handle is how runFor recognises a failed set-up. The handle is detached,
        // cleaned up and then cleared, in that order, so the destructor does not release it a
        // second time.
        m_transfer->setUpProblem = QStringLiteral("the request could not be set up");
        m_transfer->errorBuffer[0] = '\0';
        if (m_transfer->easy && m_transfer->multi)
            api().curl_multi_remove_handle(m_transfer->multi, m_transfer->easy);
        if (m_transfer->easy)
            api().curl_easy_cleanup(m_transfer->easy);
        m_transfer->easy = nullptr;
    }
}

URLConnection::~URLConnection() = default;

bool URLConnection::runFor(double seconds)
{
    Transfer& t = *m_transfer;
    if (t.done)
        return false;
    // A cancelled connection ends without any callback, not even a failure.
    if (t.cancelled.load()) {
        t.done = true;
        return false;
    }
    if (!t.easy) {
        t.done = true;
        t.fail(URLError { int(CURLE_FAILED_INIT), t.setUpProblem });
        return false;
    }
    // Zero or a negative number means one round of work without waiting, since curl_multi_perform
    // runs before the time is checked.
    const auto until = Clock::now() + std::chrono::milliseconds(qint64(std::max(0.0, seconds) * 1000.0));
    for (;;) {
        int running = 0;
        api().curl_multi_perform(t.multi, &running);
        int pending = 0;
        bool restarted = false;
        while (CURLMsg* message = api().curl_multi_info_read(t.multi, &pending)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            const CURLcode result = message->data.result;
            if (t.cancelled.load()) {
                t.done = true;
                return false;
            }
            // A finished hop is either a redirect to follow, a complete answer, or a failure. A
            // redirect that is not followed falls through to the failure below, as does any result
            // other than CURLE_OK.
            if (result == CURLE_OK && t.redirectPending && !t.refused) {
                if (t.followRedirect()) {
                    restarted = true;
                    // The message must not be used after followRedirect has removed the handle, so
                    // the reading loop is left and the new hop is started at once, without a poll.
                    break;
                }
            } else if (result == CURLE_OK && !t.refused && t.announce()) {
                t.done = true;
                if (t.delegate && !t.cancelled.load())
                    t.delegate->connectionDidFinishLoading(this);
                return false;
            }
            t.done = true;
            t.fail(t.errorFor(result));
            return false;
        }
        if (restarted)
            continue;
        if (t.cancelled.load()) {
            t.done = true;
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return true;
        // Waits for network activity, at most a second at a time: with 2500 ms left it polls for
        // up to 1000 and then looks again. cancel() can cut the wait short.
        api().curl_multi_poll(t.multi, nullptr, 0, int(std::min<qint64>(left, 1000)), nullptr);
    }
}

bool URLConnection::isDone() const
{
    return m_transfer->done;
}

void URLConnection::cancel()
{
    // The flag is set before the wake-up, so the loop sees it when the poll returns.
    m_transfer->cancelled.store(true);
    if (m_transfer->multi)
        api().curl_multi_wakeup(m_transfer->multi);
}

// The three result pointers may be null. On success response and data are filled and error is left
// alone; on failure only error is written, and a partly received body is dropped.
bool URLConnection::sendSynchronousRequest(const URLRequest& request, URLResponse* response, QByteArray* data,
                                           URLError* error, const std::atomic<bool>* cancelled)
{
    // The same transfer as the asynchronous form, served here until it ends; the request's
    // limits bound both the wait and what is held.
    struct Collector : IURLConnectionDelegate {
        URLResponse response;
        QByteArray body;
        URLError error;
        bool failed = false;
        bool keepBody = false; // nothing is held for a caller who does not want the body
        void connectionDidReceiveResponse(URLConnection*, const URLResponse& r) override { response = r; }
        void connectionDidReceiveData(URLConnection*, const QByteArray& piece) override
        {
            if (keepBody)
                body.append(piece);
        }
        void connectionDidFailWithError(URLConnection*, const URLError& e) override
        {
            failed = true;
            error = e;
        }
    } collector;
    collector.keepBody = data != nullptr;
    URLConnection connection(request, &collector);
    // With a flag to watch, the loop comes back every 0.1 seconds to read it. Without one it
    // serves in turns of up to an hour and repeats until the request's own deadline or the end of
    // the answer stops it.
    while (connection.runFor(cancelled ? 0.1 : 3600.0)) {
        if (cancelled && cancelled->load()) {
            connection.cancel();
            collector.failed = true;
            // A cancelled transfer tells its delegate nothing, so the error has to be filled in
            // here.
            collector.error = URLError { int(CURLE_ABORTED_BY_CALLBACK), QStringLiteral("cancelled") };
            break;
        }
    }
    if (collector.failed) {
        if (error)
            *error = collector.error;
        return false;
    }
    if (response)
        *response = collector.response;
    if (data)
        *data = collector.body;
    return true;
}

} // namespace platform
