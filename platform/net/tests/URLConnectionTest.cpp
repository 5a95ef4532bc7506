// The URL connection against servers of the test's own that answer as an attacker would: an
// endless body, a trickle of one byte every half second, redirects that lead elsewhere.
#include "platform/net/URLConnection.h"

#include "common/util/tests/LocalHttpServer.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using testhttp::Reply;
using testhttp::Request;

// Runs the request to its end through the asynchronous form, giving up after `limit`.
struct Outcome {
    bool finished = false;
    bool failed = false;
    platform::URLError error;
    platform::URLResponse response;
    QByteArray body;
    double seconds = 0;
};

Outcome runAsynchronously(const platform::URLRequest& request, double limit = 20.0)
{
    struct Delegate : platform::IURLConnectionDelegate {
        Outcome* out;
        void connectionDidReceiveResponse(platform::URLConnection*, const platform::URLResponse& r) override
        {
            out->response = r;
        }
        void connectionDidReceiveData(platform::URLConnection*, const QByteArray& data) override { out->body += data; }
        void connectionDidFailWithError(platform::URLConnection*, const platform::URLError& e) override
        {
            out->failed = true;
            out->error = e;
        }
        void connectionDidFinishLoading(platform::URLConnection*) override { out->finished = true; }
    };
    Outcome out;
    Delegate delegate;
    delegate.out = &out;
    const auto started = Clock::now();
    platform::URLConnection connection(request, &delegate);
    while (connection.runFor(0.2) && Clock::now() - started < std::chrono::duration<double>(limit)) {
    }
    connection.cancel();
    out.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return out;
}

Outcome runSynchronously(const platform::URLRequest& request)
{
    Outcome out;
    const auto started = Clock::now();
    out.finished = platform::URLConnection::sendSynchronousRequest(request, &out.response, &out.body, &out.error);
    out.failed = !out.finished;
    out.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    return out;
}

} // namespace

// A body far longer than the request takes is refused as soon as it passes the limit, whether
// announced or not, and never held: the client stays within a small memory headroom.
TEST(URLConnection, AnAnswerLongerThanItsLimitIsRefusedWithoutBeingHeld)
{
    const QByteArray mebibyte(1 << 20, 'x');
    for (const qint64 announced : { qint64(-1), qint64(-2) }) {
        testhttp::LocalHttpServer server([&](const Request&) {
            Reply r;
            r.pieces = { mebibyte };
            r.repeat = 1024; // a gibibyte
            r.announcedLength = announced;
            return r;
        });
        platform::URLRequest request(server.url(QStringLiteral("/huge")), 30);
        request.maximumBodyLength = 4 << 20;
        for (const bool synchronous : { true, false }) {
            const bool refused = testsupport::runWithMemoryHeadroom(
                [&] {
                    const Outcome out = synchronous ? runSynchronously(request) : runAsynchronously(request);
                    return out.failed && out.error.tooLarge && out.body.size() <= (4 << 20);
                },
                std::size_t(256) << 20);
            EXPECT_TRUE(refused) << (announced == -1 ? "announced" : "unannounced") << " length, "
                                 << (synchronous ? "synchronous" : "asynchronous");
        }
        // Without a limit, a caller who wants no body (a check that the address answers) gets
        // the answer's header and holds nothing of the gibibyte.
        const bool answered = testsupport::runWithMemoryHeadroom(
            [&] {
                platform::URLRequest probe(server.url(QStringLiteral("/huge")), 30);
                platform::URLResponse response;
                return platform::URLConnection::sendSynchronousRequest(probe, &response, nullptr, nullptr)
                    && response.statusCode == 200;
            },
            std::size_t(256) << 20);
        EXPECT_TRUE(answered) << (announced == -1 ? "announced" : "unannounced") << " length";
    }
    // Within the limit, an answer is taken whole.
    testhttp::LocalHttpServer small([](const Request&) {
        Reply r;
        r.pieces = { "exactly sixteen!" };
        return r;
    });
    platform::URLRequest request(small.url(QStringLiteral("/small")), 30);
    request.maximumBodyLength = 16;
    const Outcome out = runSynchronously(request);
    EXPECT_TRUE(out.finished) << out.error.message.toStdString();
    EXPECT_EQ(out.body, QByteArray("exactly sixteen!"));
}

// The timeout bounds the whole exchange: a server that sends one byte every half second (and
// so is never silent for long) is cut off when the timeout has passed.
TEST(URLConnection, ATrickleIsCutOffWhenTheTimeoutHasPassed)
{
    testhttp::LocalHttpServer server([](const Request&) { return Reply::trickle(); });
    const platform::URLRequest request(server.url(QStringLiteral("/trickle")), 2.0);
    for (const bool synchronous : { true, false }) {
        const Outcome out = synchronous ? runSynchronously(request) : runAsynchronously(request);
        EXPECT_TRUE(out.failed && out.error.timedOut) << (synchronous ? "synchronous" : "asynchronous");
        EXPECT_LT(out.seconds, 8.0) << (synchronous ? "synchronous" : "asynchronous");
        EXPECT_LT(out.body.size(), 20);
    }
}

// Every hop of a redirect is put to the request's check before it is followed, so a request
// kept to one host never reaches another; a chain ends after ten hops; only web addresses are
// followed.
TEST(URLConnection, EachRedirectIsCheckedBeforeItIsFollowed)
{
    testhttp::LocalHttpServer* self = nullptr;
    testhttp::LocalHttpServer server([&self](const Request& request) {
        Reply r;
        const auto redirect = [&](const QByteArray& to) {
            r.status = 302;
            r.headers = { { "Location", to } };
            r.pieces = { "moved" };
        };
        const QByteArray port = QByteArray::number(self->port());
        if (request.path == "/same-host")
            redirect("/on-host");
        else if (request.path == "/on-host")
            redirect("http://127.0.0.1:" + port + "/end");
        else if (request.path == "/other-host")
            redirect("/then-away");
        else if (request.path == "/then-away")
            redirect("http://localhost:" + port + "/end");
        else if (request.path == "/loop")
            redirect("/loop");
        else if (request.path == "/to-file")
            redirect("file:///etc/passwd");
        else
            r.pieces = { "the end" };
        return r;
    });
    self = &server;
    const auto onLoopbackAddress = [](const QUrl& next) { return next.host() == QLatin1String("127.0.0.1"); };
    const struct {
        const char* path;
        bool checked;
        bool reached;
        int endRequests;
    } cases[] = {
        { "/same-host", true, true, 1 },
        { "/other-host", true, false, 0 },
        { "/other-host", false, true, 1 },
        { "/loop", false, false, 0 },
        { "/to-file", false, false, 0 },
    };
    int ends = 0;
    for (const auto& c : cases) {
        platform::URLRequest request(server.url(QString::fromLatin1(c.path)), 20);
        if (c.checked)
            request.redirectAllowed = onLoopbackAddress;
        const Outcome out = runAsynchronously(request);
        ends += c.endRequests;
        EXPECT_EQ(out.finished, c.reached) << c.path << (c.checked ? " checked" : "") << ": " << out.error.message.toStdString();
        if (c.reached) {
            EXPECT_EQ(out.body, QByteArray("the end")) << c.path;
            EXPECT_EQ(out.response.url.path(), QStringLiteral("/end")) << c.path;
        } else {
            EXPECT_TRUE(out.body.isEmpty()) << c.path << ": a redirect's own body is never handed on";
        }
        EXPECT_EQ(server.requestCount("/end"), ends) << c.path;
    }
    EXPECT_EQ(server.requestCount("/loop"), 11) << "the first request and ten redirects";
}
