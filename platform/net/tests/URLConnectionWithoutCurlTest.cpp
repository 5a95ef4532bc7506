// The URL connection built to load a libcurl that is not there (or a library that is not
// libcurl): every request fails with the loader's reason, through the same callbacks a failed
// transfer uses, and nothing reaches the server. LUMENO_CURL_LIBRARY and the part of the
// reason expected come from the build of this program.
#include "platform/net/CurlLibrary.h"
#include "platform/net/URLConnection.h"

#include "common/util/tests/LocalHttpServer.h"

#include <gtest/gtest.h>

namespace {

using testhttp::Reply;
using testhttp::Request;

const QString kExpected = QStringLiteral(LUMENO_CURL_EXPECTED_PROBLEM);

} // namespace

TEST(URLConnectionWithoutCurl, TheLoaderNamesWhatIsMissing)
{
    QString problem;
    EXPECT_FALSE(platform::curl::load(&problem));
    EXPECT_TRUE(problem.contains(kExpected)) << problem.toStdString();
    // Asked again, it answers the same without trying again.
    QString again;
    EXPECT_FALSE(platform::curl::load(&again));
    EXPECT_EQ(again, problem);
}

TEST(URLConnectionWithoutCurl, EveryRequestFailsWithTheReason)
{
    testhttp::LocalHttpServer server([](const Request&) {
        Reply r;
        r.pieces = { "served" };
        return r;
    });
    QString problem;
    platform::curl::load(&problem);
    ASSERT_FALSE(problem.isEmpty());
    const platform::URLRequest request(server.url(QStringLiteral("/page")), 5);

    for (int attempt = 0; attempt < 2; ++attempt) {
        struct Delegate : platform::IURLConnectionDelegate {
            int responses = 0, data = 0, failures = 0, finishes = 0;
            platform::URLError error;
            void connectionDidReceiveResponse(platform::URLConnection*, const platform::URLResponse&) override { ++responses; }
            void connectionDidReceiveData(platform::URLConnection*, const QByteArray&) override { ++data; }
            void connectionDidFailWithError(platform::URLConnection*, const platform::URLError& e) override
            {
                ++failures;
                error = e;
            }
            void connectionDidFinishLoading(platform::URLConnection*) override { ++finishes; }
        } delegate;
        platform::URLConnection connection(request, &delegate);
        EXPECT_FALSE(connection.runFor(1.0));
        EXPECT_TRUE(connection.isDone());
        EXPECT_FALSE(connection.runFor(1.0)); // no second report
        connection.cancel();
        EXPECT_EQ(delegate.failures, 1) << "attempt " << attempt;
        EXPECT_EQ(delegate.responses + delegate.data + delegate.finishes, 0) << "attempt " << attempt;
        EXPECT_NE(delegate.error.code, 0);
        EXPECT_EQ(delegate.error.message, problem);
        EXPECT_FALSE(delegate.error.timedOut);

        platform::URLResponse response;
        response.statusCode = -7;
        QByteArray body("untouched");
        platform::URLError error;
        EXPECT_FALSE(platform::URLConnection::sendSynchronousRequest(request, &response, &body, &error));
        EXPECT_EQ(error.message, problem);
        EXPECT_NE(error.code, 0);
        EXPECT_EQ(response.statusCode, -7);
        EXPECT_EQ(body, QByteArray("untouched"));
    }
    EXPECT_EQ(server.requestCount("/page"), 0);
}
