// The HTTP client plug-in against a server of the test's own on the loopback address.
#include "online/tests/OnlineTestSupport.h"

#include "common/util/tests/LocalHttpServer.h"
#include "platform/core/NotificationCenter.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using testhttp::Reply;
using testhttp::Request;

// Fixture that gives each test a fresh client and an empty temporary folder for its answer files.
// A test starts its own local server, passes the client a URL, a target file and a place for the
// request id, then polls or waits on that id until the status is final. A request has to end
// before TSP_HttpClose will release it, so tests close last. Two results are checked separately:
// the return value of the starting call, and the HTTPSTATUS that the request reaches later.
class HttpClient : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests use http and folder
    // without checking them again. TearDown still runs in that case.
    void SetUp() override
    {
        http = onlinetest::makeHttpClient();
        ASSERT_TRUE(http);
        ASSERT_TRUE(folder.isValid());
    }

    QString file(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    // Counts the end notifications of one request.
    void watchEnd(const char* id)
    {
        // The request id doubles as the notification name, so ends of other requests are not
        // counted. Call this at most once per test: observer holds a single id, and TearDown
        // removes just that one.
        observer = platform::NotificationCenter::defaultCenter().addObserver(
            QString::fromUtf8(id), nullptr, [this](const platform::Notification&) { ++ends; });
    }
    void TearDown() override
    {
        // 0 means watchEnd was not called. The callback captures this fixture, so it must be
        // unregistered before the fixture is destroyed.
        if (observer)
            platform::NotificationCenter::defaultCenter().removeObserver(observer);
    }

    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        // The marker text keeps a file that cannot be opened apart from one that is empty, which
        // would also read as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    std::unique_ptr<IKSQKHTTP> http;
    QTemporaryDir folder;
    platform::ObserverId observer = 0;
    // Atomic so that a notification delivered on another thread can be counted while the test
    // thread reads the value.
    std::atomic<int> ends { 0 };
};

TEST_F(HttpClient, A200BodyIsStoredAndReceivingIsReportedWhileItArrives)
{
    testhttp::LocalHttpServer server([](const Request&) {
        Reply r;
        r.pieces = { "first half, ", "second half" };
        // The pause between the two pieces is long against the 10 ms polling step below, so the
        // loop gets many chances to see the body still arriving.
        r.pauseMs = 600;
        return r;
    });
    const char* id = nullptr;
    // Both byte arrays are named variables because constData() points into them; a temporary would
    // be gone before the call that uses the pointer.
    const QByteArray url = server.url(QStringLiteral("/photo.jpg")).toEncoded();
    const QByteArray dst = file("out.jpg").toUtf8();
    ASSERT_EQ(http->TSP_HttpGet(url.constData(), dst.constData(), "Tessaprint_EX/3.2.0", 30, &id), 0);
    ASSERT_TRUE(id);
    // Copied because the id is used again after the request has been closed, when the pointer
    // handed out by the client should not be relied on.
    const std::string idText(id);
    // rfind from position 0 can match at the very start only, so this is a prefix check.
    EXPECT_EQ(idText.rfind("tsphttpID", 0), 0u);
    watchEnd(id);

    bool sawReceiving = false;
    HTTPSTATUS status;
    // Up to 500 polls at least 10 ms apart give the request about five seconds. If it is still
    // running after that, the status is 16 or 17 and the check for 0 below fails.
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(http->TSP_HttpStatus(id, &status), 0);
        // 17 is reported while the body arrives, and the HTTP status code is already filled in by
        // then.
        if (status.dwCommunicationStatus == 17) {
            sawReceiving = true;
            EXPECT_EQ(status.dwHttpStatusCode, 200u);
            EXPECT_EQ(http->TSP_HttpClose(id), -4) << "a request receiving its body cannot be closed";
        }
        // 16 and 17 both mean the request is still running; any other value is final.
        if (status.dwCommunicationStatus != 16 && status.dwCommunicationStatus != 17)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(sawReceiving);
    EXPECT_EQ(status.dwCommunicationStatus, 0u);
    EXPECT_EQ(status.dwHttpStatusCode, 200u);
    EXPECT_EQ(readAll(file("out.jpg")), QByteArray("first half, second half"));
    EXPECT_EQ(ends.load(), 1);

    // value(0) yields a default Request when the server saw none, so the header checks fail
    // instead of reading past the end of the list.
    const Request seen = server.requests().value(0);
    EXPECT_EQ(seen.header("User-Agent"), QByteArray("Tessaprint_EX/3.2.0"));
    EXPECT_EQ(seen.header("Cache-Control"), QByteArray("no-cache"));
    EXPECT_EQ(seen.header("Pragma"), QByteArray("no-cache"));

    // The first close releases the id. From then on it is unknown, and both close and status
    // answer 4.
    EXPECT_EQ(http->TSP_HttpClose(idText.c_str()), 0);
    EXPECT_EQ(http->TSP_HttpClose(idText.c_str()), 4);
    EXPECT_EQ(http->TSP_HttpStatus(idText.c_str(), &status), 4);
}

TEST_F(HttpClient, ARedirectIsStoredAsItsLocationAndNotFollowed)
{
    testhttp::LocalHttpServer server([](const Request& request) {
        Reply r;
        // The path selects the status to send: "/302" without its slash becomes 302.
        r.status = request.path.mid(1).toInt();
        r.headers = { { "Location", "http://127.0.0.1:1/elsewhere/big.jpg" } };
        r.pieces = { "not this" };
        return r;
    });
    for (const int code : { 301, 302, 303, 307 }) {
        const char* id = nullptr;
        // All four rounds expect the same text in the same file, so a leftover from the previous
        // code would hide a round that stored nothing.
        QFile::remove(file("redirect.txt"));
        ASSERT_EQ(http->TSP_HttpGetWithNSString(server.url(QStringLiteral("/%1").arg(code)).toString(),
                                                file("redirect.txt"), QStringLiteral("agent"), 30, &id),
                  0);
        const HTTPSTATUS status = onlinetest::waitForEnd(http.get(), id);
        EXPECT_EQ(status.dwCommunicationStatus, 0u) << code;
        EXPECT_EQ(status.dwHttpStatusCode, uint32_t(code));
        EXPECT_EQ(readAll(file("redirect.txt")), QByteArray("http://127.0.0.1:1/elsewhere/big.jpg")) << code;
        EXPECT_EQ(http->TSP_HttpClose(id), 0);
    }
    EXPECT_EQ(server.requests().size(), 4) << "no redirect was followed";
}

TEST_F(HttpClient, AnErrorAnswerEndsWithItsStatusAndWritesNothing)
{
    testhttp::LocalHttpServer server([](const Request&) {
        Reply r;
        r.status = 404;
        r.pieces = { "gone" };
        return r;
    });
    const char* id = nullptr;
    ASSERT_EQ(http->TSP_HttpGetWithNSString(server.url(QStringLiteral("/x.jpg")).toString(), file("x.jpg"),
                                            QStringLiteral("agent"), 30, &id),
              0);
    watchEnd(id);
    const HTTPSTATUS status = onlinetest::waitForEnd(http.get(), id);
    // An HTTP error still counts as a completed exchange: the communication status is 0 and the
    // 404 appears in the other field. Callers must look at both.
    EXPECT_EQ(status.dwCommunicationStatus, 0u);
    EXPECT_EQ(status.dwHttpStatusCode, 404u);
    EXPECT_FALSE(QFile::exists(file("x.jpg")));
    EXPECT_EQ(ends.load(), 1);
    EXPECT_EQ(http->TSP_HttpClose(id), 0);
}

TEST_F(HttpClient, ACancelledRequestEndsWithTwoAndNoEndNotification)
{
    testhttp::LocalHttpServer server([](const Request&) {
        Reply r;
        r.pieces = { "a", "b", "c", "d", "e", "f", "g", "h" };
        r.pauseMs = 400;
        r.holdOpen = true;
        return r;
    });
    const char* id = nullptr;
    ASSERT_EQ(http->TSP_HttpGetWithNSString(server.url(QStringLiteral("/slow.jpg")).toString(), file("slow.jpg"),
                                            QStringLiteral("agent"), 30, &id),
              0);
    watchEnd(id);
    // The pieces are 400 ms apart, so after 300 ms the answer is under way but far from complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Closing does not stop a running request; it is refused with -4, and the request has to be
    // cancelled first.
    EXPECT_EQ(http->TSP_HttpClose(id), -4);
    EXPECT_EQ(http->TSP_HttpCancel(id), 0);
    const HTTPSTATUS status = onlinetest::waitForEnd(http.get(), id, 3.0);
    EXPECT_EQ(status.dwCommunicationStatus, 2u);
    EXPECT_EQ(status.dwHttpStatusCode, 0u);
    EXPECT_FALSE(QFile::exists(file("slow.jpg")));
    // Listing hidden entries as well catches a partial file kept under some other name, which the
    // check on slow.jpg would miss.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "the part that had arrived is gone too";
    // Gives a late notification time to arrive before the count is required to be 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ends.load(), 0);
    EXPECT_EQ(http->TSP_HttpClose(id), 0);
    // Cancelling an unknown id counts as success, whereas status and close answer 4 for one.
    EXPECT_EQ(http->TSP_HttpCancel("tsphttpID-unknown"), 0);
}

TEST_F(HttpClient, AServerThatStaysSilentTimesOut)
{
    testhttp::LocalHttpServer server([](const Request&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        return Reply {};
    });
    const char* id = nullptr;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(http->TSP_HttpGetWithNSString(server.url(QStringLiteral("/late")).toString(), file("late"),
                                            QStringLiteral("agent"), 1, &id),
              0);
    const HTTPSTATUS status = onlinetest::waitForEnd(http.get(), id, 10.0);
    EXPECT_EQ(status.dwCommunicationStatus, 3u);
    // The server stays silent for 3500 ms, so an end before 3400 ms must come from the one-second
    // timeout and not from the reply.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3400));
    EXPECT_EQ(http->TSP_HttpClose(id), 0);
}

// A long answer goes to its file as it arrives: the client never holds it.
TEST_F(HttpClient, ALongAnswerIsWrittenToItsFileWithoutBeingHeld)
{
    const QByteArray mebibyte(1 << 20, 'p');
    constexpr int kMebibytes = 256;
    testhttp::LocalHttpServer server([&](const Request&) {
        Reply r;
        r.pieces = { mebibyte };
        // One 1 MiB piece sent 256 times makes a 256 MiB body without the server, which shares
        // this process, holding that much.
        r.repeat = kMebibytes;
        return r;
    });
    const QString url = server.url(QStringLiteral("/big.jpg")).toString();
    const bool stored = testsupport::runWithMemoryHeadroom(
        [&] {
            const char* id = nullptr;
            // Failures are returned as false because the ASSERT macros need a function returning
            // void.
            if (http->TSP_HttpGetWithNSString(url, file("big.jpg"), QStringLiteral("agent"), 60, &id) != 0)
                return false;
            const HTTPSTATUS status = onlinetest::waitForEnd(http.get(), id, 60.0);
            return status.dwCommunicationStatus == 0 && status.dwHttpStatusCode == 200;
        },
        std::size_t(160) << 20);
    EXPECT_TRUE(stored);
    EXPECT_EQ(QFileInfo(file("big.jpg")).size(), qint64(kMebibytes) << 20);
    QFile::remove(file("big.jpg"));
}

// A GET with a limit ends as too long (6) as soon as the answer announces or sends more, and
// nothing is stored.
TEST_F(HttpClient, ALimitedGetRefusesALongerAnswerAndStoresNothing)
{
    const QByteArray mebibyte(1 << 20, 'a');
    for (const qint64 announced : { qint64(-1), qint64(-2) }) {
        testhttp::LocalHttpServer server([&](const Request&) {
            Reply r;
            r.pieces = { mebibyte };
            // 4096 pieces of 1 MiB are 4 GiB, 2048 times the 2 MiB limit passed below.
            r.repeat = 4096;
            r.announcedLength = announced;
            return r;
        });
        const char* id = nullptr;
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(http->TSP_HttpGetWithLimit(server.url(QStringLiteral("/answer.xml")).toString(), file("answer.xml"),
                                             QStringLiteral("agent"), 60, 2 << 20, &id),
                  0);
        const HTTPSTATUS status = onlinetest::waitForEnd(http.get(), id, 30.0);
        EXPECT_EQ(status.dwCommunicationStatus, 6u) << announced;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << announced;
        // The whole folder must be empty, so neither answer.xml nor a partial file under another
        // name may remain.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
            << announced;
        EXPECT_EQ(http->TSP_HttpClose(id), 0);
    }
}

// The timeout bounds the whole exchange: a server that sends one byte every half second is
// cut off when it has passed.
TEST_F(HttpClient, ATrickleTimesOutWhenTheTimeoutHasPassed)
{
    testhttp::LocalHttpServer server([](const Request&) { return Reply::trickle(); });
    const char* id = nullptr;
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(http->TSP_HttpGetWithNSString(server.url(QStringLiteral("/trickle")).toString(), file("trickle"),
                                            QStringLiteral("agent"), 2, &id),
              0);
    const HTTPSTATUS status = onlinetest::waitForEnd(http.get(), id, 30.0);
    EXPECT_EQ(status.dwCommunicationStatus, 3u);
    // Bytes arrive more often than every two seconds, so a timer restarted by each byte would not
    // run out. Ending within eight seconds shows that the time is counted from the start.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
    EXPECT_FALSE(QFile::exists(file("trickle")));
    EXPECT_EQ(http->TSP_HttpClose(id), 0);
}

TEST_F(HttpClient, APostSendsTheSourceFileFormEncoded)
{
    testhttp::LocalHttpServer server([](const Request&) {
        Reply r;
        r.contentType = "text/xml";
        r.pieces = { "<ok/>" };
        return r;
    });
    QFile source(file("query.txt"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    // Holds a space, a separator and a byte that is not valid UTF-8 on its own. They must arrive
    // as "+", "%26" and "%E3", so the file is encoded byte by byte and its "&" does not split the
    // form.
    source.write("a b&c\xE3");
    // Closing writes out the buffered bytes before the client reads the file.
    source.close();
    const char* id = nullptr;
    ASSERT_EQ(http->TSP_HttpPostXMLWithNSString(server.url(QStringLiteral("/post")).toString(), file("query.txt"),
                                                file("answer.xml"), QStringLiteral("agent"), 30, &id),
              0);
    const HTTPSTATUS status = onlinetest::waitForEnd(http.get(), id);
    EXPECT_EQ(status.dwHttpStatusCode, 200u);
    EXPECT_EQ(readAll(file("answer.xml")), QByteArray("<ok/>"));
    const Request seen = server.requests().value(0);
    EXPECT_EQ(seen.method, QByteArray("POST"));
    EXPECT_EQ(seen.body, QByteArray("a+b%26c%E3"));
    EXPECT_EQ(seen.header("Content-type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(seen.header("Accept"), QByteArray("text/xml"));
    EXPECT_EQ(http->TSP_HttpClose(id), 0);

    // A source file that does not exist is reported by the starting call itself, with 1, and not
    // through a later status.
    EXPECT_EQ(http->TSP_HttpPostXMLWithNSString(server.url(QStringLiteral("/post")).toString(), file("none.txt"),
                                                file("answer.xml"), QStringLiteral("agent"), 30, &id),
              1);
}

TEST_F(HttpClient, BadArgumentsStartNothing)
{
    const char* id = nullptr;
    const QByteArray dst = file("a").toUtf8();
    EXPECT_EQ(http->TSP_HttpGet("http://127.0.0.1:1/a.jpg", dst.constData(), "", 30, &id), -2);
    EXPECT_EQ(http->TSP_HttpGet(nullptr, dst.constData(), "agent", 30, &id), -2);
    EXPECT_EQ(http->TSP_HttpGet("http://127.0.0.1:1/a.jpg", dst.constData(), "agent", 30, nullptr), -2);
    EXPECT_EQ(http->TSP_HttpPostXML("http://127.0.0.1:1/", "", dst.constData(), "agent", 30, &id), -2);
    // None of the rejected calls wrote an id, so there is nothing to wait for or close.
    EXPECT_EQ(id, nullptr);
    HTTPSTATUS status;
    // A marker value: it must survive the next call, which shows that an unknown id leaves the
    // caller's structure untouched.
    status.dwHttpStatusCode = 77;
    EXPECT_EQ(http->TSP_HttpStatus("tsphttpID-unknown", &status), 4);
    EXPECT_EQ(status.dwHttpStatusCode, 77u);
    // A null id is a bad argument, -2, unlike an unknown one, which gives 4.
    EXPECT_EQ(http->TSP_HttpStatus(nullptr, &status), -2);
    EXPECT_EQ(http->TSP_HttpClose(nullptr), -2);
    EXPECT_EQ(http->TSP_HttpCancel(nullptr), -2);
}

TEST_F(HttpClient, OnlyWebAddressesAreFetchedAndWriteFailuresAreReported)
{
    // The source really exists and is readable, so a missing copy comes from the address being
    // refused and not from an absent file.
    QFile secret(file("secret.jpg"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("local");
    secret.close();
    const char* id = nullptr;
    // The call still returns 0 and hands out an id; the refusal shows up as communication status
    // 1, and the request must be closed like any other.
    ASSERT_EQ(http->TSP_HttpGetWithNSString(QStringLiteral("file://") + file("secret.jpg"), file("copy.jpg"),
                                            QStringLiteral("agent"), 30, &id),
              0);
    HTTPSTATUS status = onlinetest::waitForEnd(http.get(), id);
    EXPECT_EQ(status.dwCommunicationStatus, 1u);
    EXPECT_FALSE(QFile::exists(file("copy.jpg")));
    EXPECT_EQ(http->TSP_HttpClose(id), 0);

    testhttp::LocalHttpServer server([](const Request&) {
        Reply r;
        r.pieces = { "body" };
        return r;
    });
    // The target's folder does not exist and the client does not create it. The server answers
    // normally, so status 4 stands for the failed write, distinct from the 1 above.
    ASSERT_EQ(http->TSP_HttpGetWithNSString(server.url(QStringLiteral("/a.jpg")).toString(),
                                            file("no/such/folder/a.jpg"), QStringLiteral("agent"), 30, &id),
              0);
    status = onlinetest::waitForEnd(http.get(), id);
    EXPECT_EQ(status.dwCommunicationStatus, 4u);
    EXPECT_EQ(http->TSP_HttpClose(id), 0);
}

} // namespace
