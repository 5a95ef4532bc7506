// A web view made by root, in a process that did not say to leave the web engine's sandbox:
// the engine refuses to run sandboxed as root, so the controller must start it without.
// Its own program, so that no other test's environment decides the engine's start.
#include "LocalHttpServer.h"

#include "common/util/GXWebViewController.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <unistd.h>

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libudev.so\nleak:libfontconfig.so\nleak:libglib-2.0.so\n"
           "leak:libdbus-1.so\nleak:libnss3.so\n";
}

TEST(WebViewAsRoot, APageLoadsWithoutTheSandboxBeingTurnedOffByHand)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root's start differs: a user's web view keeps the sandbox";
    ASSERT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    ASSERT_FALSE(qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("no-sandbox")));
    testhttp::LocalHttpServer server([](const testhttp::Request&) {
        testhttp::Reply reply;
        reply.contentType = "text/html";
        reply.pieces = { "<!DOCTYPE html><html><head><title>Design Material</title></head><body>site</body></html>" };
        return reply;
    });
    GXWebViewController controller;
    controller.resize(400, 300);
    controller.show();
    QSignalSpy finished(controller.webView(), &QWebEngineView::loadFinished);
    ASSERT_TRUE(controller.loadRequest(platform::URLRequest(server.url(QStringLiteral("/page")), 10.0), true));
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_EQ(controller.webView()->title(), QStringLiteral("Design Material"));
}
