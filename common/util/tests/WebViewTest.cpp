// The web view controller on the offscreen platform against a server on the loopback address:
// the request check, the script bridge (one function, main frame only, allowed origins only)
// and reading, writing and calling the page's window properties.
#include "LocalHttpServer.h"

#include "common/util/GXWebViewController.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

// Under AddressSanitizer: Chromium inside Qt WebEngine frees some objects through a base of
// another size, which the sanitizer would report on every page; our code is checked all the same.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

// Chromium and the system libraries it starts keep some allocations until the process ends.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    // LeakSanitizer takes one pattern per line and drops a leak report when a pattern matches a
    // module in its stack; the newlines inside the literal are what keep the patterns apart.
    return "leak:libQt6WebEngineCore.so\nleak:libudev.so\nleak:libfontconfig.so\nleak:libglib-2.0.so\n"
           "leak:libdbus-1.so\nleak:libnss3.so\n";
}

using testhttp::LocalHttpServer;
using testhttp::Reply;
using testhttp::Request;

namespace {

// The page calls the bridge once it has loaded; its frame (from another origin) tries too.
const QByteArray kPage = R"(<!DOCTYPE html><html><head><title>page</title><script>
function add(a, b) { return a + b; }
function forge() { document.dispatchEvent(new CustomEvent('lumeno-externalcocoa', { detail: '["forged",5]' })); return true; }
function probe() { return typeof window.externalcocoa + ':' + typeof window.qt + ':'
    + (window.externalcocoa ? Object.keys(window.externalcocoa).join(',') : ''); }
window.addEventListener('load', function () {
    if (window.externalcocoa) window.externalcocoa.InvokeMeFromJavascript('hello', 42);
});
</script></head><body>main
<iframe src="FRAME"></iframe></body></html>)";

// Each attempt carries its own word and number, so an unwanted entry in the recorded calls names
// the way it came through, such as "frame-parent/2". Reaching into a parent of another origin
// throws; without the try blocks the first throw would end the script and the later attempts would
// not run.
const QByteArray kFrame = R"(<!DOCTYPE html><html><body><script>
try { if (window.externalcocoa) window.externalcocoa.InvokeMeFromJavascript('frame', 1); } catch (e) {}
try { parent.externalcocoa.InvokeMeFromJavascript('frame-parent', 2); } catch (e) {}
try { parent.document.dispatchEvent(new CustomEvent('lumeno-externalcocoa', { detail: '["frame-event",3]' })); } catch (e) {}
document.dispatchEvent(new CustomEvent('lumeno-externalcocoa', { detail: '["frame-own-event",4]' }));
</script>frame</body></html>)";

// Stands in for an owner that overrides the bridge's entry point and keeps what arrives, in order,
// so that a test can compare the whole list and not just the last call.
class RecordingController : public GXWebViewController {
public:
    void wasInvokedFromJavascript(const QVariant& argument1, const QVariant& argument2) override
    {
        // Both arguments are joined as text: the page's ('hello', 42) is kept as "hello/42",
        // whether the number arrives as an integer or as a double.
        calls.append(argument1.toString() + QLatin1Char('/') + argument2.toString());
    }
    QStringList calls;
};

// Serves the page and its frame to every test here. gtest makes a new fixture for each test, so
// the request counts start at zero each time. The handler captures this and reads the server
// member again for the frame's address, so the two must live together.
struct WebFixture : ::testing::Test {
    WebFixture()
        : server([this](const Request& request) { return route(request); })
    {
    }
    Reply route(const Request& request)
    {
        Reply reply;
        reply.contentType = "text/html";
        if (request.path == "/page") {
            QByteArray page = kPage;
            // The frame is always addressed as localhost. A page loaded under the server's default
            // host therefore has a frame of another origin, though one server answers both. The
            // address depends on the running server, so it is put into a copy of the page at each
            // request.
            page.replace("FRAME", server.url("/frame", QStringLiteral("localhost")).toEncoded());
            reply.pieces = { page };
        } else if (request.path == "/frame") {
            reply.pieces = { kFrame };
        } else {
            reply.status = 404;
            reply.pieces = { "missing" };
        }
        return reply;
    }
    // True only when the load was accepted, finished in time and succeeded. A refused load returns
    // at once, as no finish signal would be worth waiting for.
    bool loadAndWait(GXWebViewController& controller, const QUrl& url, bool checking)
    {
        // The spy is connected before the load starts, so that an early finish signal is counted
        // too.
        QSignalSpy finished(controller.webView(), &QWebEngineView::loadFinished);
        if (!controller.loadRequest(platform::URLRequest(url, 10.0), checking))
            return false;
        // The order matters: first() needs a recorded signal, and wait() returning true guarantees
        // one. The inner first() is the signal's own success flag.
        return finished.wait(30000) && finished.first().first().toBool();
    }
    // Waits with an event loop running, because calls from the page arrive as events; a plain
    // sleep would hold them back.
    static void pump(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    LocalHttpServer server;
};

} // namespace

TEST_F(WebFixture, CheckedLoadHidesTheViewOnAFailedCheckAndShowsThePageOtherwise)
{
    GXWebViewController controller;
    controller.resize(400, 300);
    controller.show();
    EXPECT_TRUE(controller.webView()->isHidden()) << "hidden until a page is loaded";

    platform::URLRequest missing(server.url("/missing"), 10.0);
    missing.setValueForHTTPHeaderField("yes", "X-Lumeno-Check");
    EXPECT_FALSE(controller.loadRequest(missing, true));
    EXPECT_TRUE(controller.webView()->isHidden());
    // An ASSERT, because the next line takes the first recorded request and needs the list not to
    // be empty.
    ASSERT_EQ(server.requestCount("/missing"), 1);
    EXPECT_EQ(server.requests().first().header("X-Lumeno-Check"), QByteArray("yes")) << "the check sends the same headers";

    ASSERT_TRUE(loadAndWait(controller, server.url("/page"), true));
    EXPECT_TRUE(controller.webView()->isVisible());
    EXPECT_EQ(server.requestCount("/page"), 2) << "the check, then the page";
    EXPECT_EQ(controller.webView()->title(), QStringLiteral("page"));

    ASSERT_TRUE(loadAndWait(controller, server.url("/page"), false));
    EXPECT_EQ(server.requestCount("/page"), 3) << "without checking, no test request";

    EXPECT_FALSE(controller.checkRequest(platform::URLRequest(QUrl("http://127.0.0.1:1/"), 5.0))) << "no server there";
}

TEST_F(WebFixture, OnlyTheMainFrameOfAnAllowedOriginReachesTheOneBridgeFunction)
{
    RecordingController controller;
    // Removing the path leaves scheme, host and port, the form of an origin. Of the three entries
    // only this one is kept: ftp and plain http to another host are both dropped.
    controller.setScriptBridgeOrigins({ server.url("/").toString(QUrl::RemovePath), QStringLiteral("ftp://example.org"),
                                        QStringLiteral("http://example.org") });
    EXPECT_EQ(controller.scriptBridgeOrigins(), QStringList { server.url("/").toString(QUrl::RemovePath) })
        << "plain http is allowed only on the loopback addresses";
    controller.resize(400, 300);
    controller.show();
    ASSERT_TRUE(loadAndWait(controller, server.url("/page"), false));
    // Waits up to 50 x 100 ms, five seconds, and stops at the first call received.
    for (int i = 0; i < 50 && controller.calls.isEmpty(); ++i)
        pump(100);
    // Gives the frame's attempts time to arrive as well; compared right after the first call, the
    // list could look right too early.
    pump(500);
    EXPECT_GE(server.requestCount("/frame"), 1) << "the frame was loaded";
    EXPECT_EQ(controller.calls, QStringList { QStringLiteral("hello/42") }) << "the frame from another origin got nothing through";
    EXPECT_EQ(controller.callWebScriptMethod("probe", {}).toString(),
              QStringLiteral("object:undefined:InvokeMeFromJavascript"))
        << "one function, and no channel transport in the page's world";

    // The same page from an origin that is not allowed: no bridge, and a forged event is dropped.
    controller.calls.clear();
    // The same server and page under another host name make another origin, and this one is not on
    // the list.
    ASSERT_TRUE(loadAndWait(controller, server.url("/page", QStringLiteral("localhost")), false));
    // Calling a page function from the controller works without the bridge. The text ends in a
    // colon because the list of the bridge's keys is empty.
    EXPECT_EQ(controller.callWebScriptMethod("probe", {}).toString(), QStringLiteral("undefined:undefined:"));
    // The page function returns true after sending the event, so the empty list below means that
    // the event was dropped and not that it was never sent.
    EXPECT_TRUE(controller.callWebScriptMethod("forge", {}).toBool());
    pump(500);
    EXPECT_TRUE(controller.calls.isEmpty());

    // The answer is whether the selector is excluded: false means the page may call it, true means
    // it may not.
    EXPECT_FALSE(GXWebViewController::isSelectorExcludedFromWebScript("wasInvokedFromJavascript:withArgument:"));
    EXPECT_TRUE(GXWebViewController::isSelectorExcludedFromWebScript("loadRequest:withChecking:"));
    EXPECT_EQ(GXWebViewController::webScriptNameForSelector("wasInvokedFromJavascript:withArgument:"),
              QStringLiteral("InvokeMeFromJavascript"));
}

TEST_F(WebFixture, ReadsWritesAndCallsWindowProperties)
{
    GXWebViewController controller;
    EXPECT_FALSE(controller.webScriptObjectForKey("document").isValid()) << "no page, nothing";
    controller.resize(400, 300);
    controller.show();
    ASSERT_TRUE(loadAndWait(controller, server.url("/page"), false));
    // The value holds both kinds of quote, which would break a script literal that was put
    // together without escaping.
    controller.setWebScriptObject(QVariantMap { { "count", 41 }, { "name", "it's \"quoted\"" } }, "lumenoValue");
    const QVariantMap back = controller.webScriptObjectForKey("lumenoValue").toMap();
    EXPECT_EQ(back.value("count").toInt(), 41);
    EXPECT_EQ(back.value("name").toString(), QStringLiteral("it's \"quoted\""));
    EXPECT_EQ(controller.callWebScriptMethod("add", { 2, 3 }).toInt(), 5);
    // Pasted into script text, this name would end the call and set window.hacked. Taken as a
    // plain property name it matches nothing, so the result is invalid and the property read next
    // does not exist.
    EXPECT_FALSE(controller.callWebScriptMethod("add'); window.hacked = 1; ('", { 1 }).isValid());
    EXPECT_FALSE(controller.webScriptObjectForKey("hacked").isValid()) << "names are data, not script";
}
