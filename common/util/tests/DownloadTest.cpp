// The download operation against a server on the loopback address: progress in pieces, an
// answer of 404, a transfer cut short, a cancel in the middle, a skipped download, and a
// scheme that is not spoken.
#include "LocalHttpServer.h"

#include "common/util/GXURLConnectionOperation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using testhttp::LocalHttpServer;
using testhttp::Reply;
using testhttp::Request;

namespace {

// The letters a to z over and over, with no zero byte among them, so that a zero found later in
// received data can only come from an overwrite.
QByteArray payload(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char('a' + i % 26);
    return data;
}

Reply route(const Request& request)
{
    Reply reply;
    if (request.path == "/ok") {
        const QByteArray data = payload(4000);
        // Four equal pieces of 4000 bytes make the expected fractions 0.25, 0.5, 0.75 and 1.0.
        reply.pieces = { data.mid(0, 1000), data.mid(1000, 1000), data.mid(2000, 1000), data.mid(3000, 1000) };
        // The pause keeps the pieces apart on the wire; sent at once they could arrive together
        // and be reported in fewer callbacks.
        reply.pauseMs = 250;
    } else if (request.path == "/broken") {
        reply.pieces = { payload(2000) };
        // Half of the announced 4000 bytes is sent, so the client sees the answer end too early.
        reply.announcedLength = 4000;
    } else if (request.path == "/slow") {
        reply.pieces = { payload(1000) };
        reply.announcedLength = 100000;
        // After 1000 of 100000 announced bytes the connection stays open with nothing more to
        // come, which leaves the transfer running until the client cancels.
        reply.holdOpen = true;
    } else if (request.path == "/unknown-length") {
        reply.pieces = { payload(300) };
        reply.announcedLength = -2;
    } else {
        reply.status = 404;
        reply.pieces = { "no such page" };
    }
    return reply;
}

// Records every callback in order, with the thread it arrived on.
struct Recorder : IGXURLConnectionOperationDelegate {
    std::mutex lock;
    QStringList events;
    QList<double> fractions;
    platform::URLError error;
    // Starts as true and is combined with each event, so a single callback on the test's thread
    // turns it false for good.
    bool offMainThread = true;
    std::function<void(GXURLConnectionOperation*)> onProgress;
    // Taken when the recorder is constructed, so a recorder has to be created on the thread that
    // runs the test.
    const std::thread::id testThread = std::this_thread::get_id();

    void note(const QString& event)
    {
        std::lock_guard<std::mutex> guard(lock);
        events.append(event);
        offMainThread = offMainThread && std::this_thread::get_id() != testThread;
    }
    void operationDidStartDownload(GXURLConnectionOperation*) override { note(QStringLiteral("start")); }
    void operationDidReceiveDataWithPercentage(GXURLConnectionOperation* operation, double fraction) override
    {
        {
            // This lock must be released before note() is called: note() takes the same mutex, and
            // a std::mutex locked twice by one thread deadlocks.
            std::lock_guard<std::mutex> guard(lock);
            fractions.append(fraction);
        }
        note(QStringLiteral("data"));
        if (onProgress)
            onProgress(operation);
    }
    void operationDidFinishDownload(GXURLConnectionOperation*) override { note(QStringLiteral("finish")); }
    void operationDidFailWithError(GXURLConnectionOperation*, const platform::URLError& e) override
    {
        // Stored before the event is noted. The lock that note() releases and waitCompleted()
        // later takes makes the value visible to the test's thread.
        error = e;
        note(QStringLiteral("fail"));
    }
    void operationCompleted(GXURLConnectionOperation*) override
    {
        // The event goes into the list before the waiter is woken, since waitCompleted() looks for
        // it there and would otherwise go back to sleep.
        note(QStringLiteral("completed"));
        completed.notify_all();
    }
    // operationCompleted comes after isFinished: wait for it before reading the record.
    bool waitCompleted()
    {
        std::unique_lock<std::mutex> guard(lock);
        // The condition is checked before the first wait, so a completion that came earlier is not
        // missed. False after 15 seconds without one.
        return completed.wait_for(guard, std::chrono::seconds(15), [this] { return events.contains("completed"); });
    }
    std::condition_variable completed;
};

// Runs one download to its end and hands back the operation for its results. The recorder is
// passed as a plain pointer and has to stay alive until the completion has been seen.
std::shared_ptr<GXURLConnectionOperation> run(const QUrl& url, Recorder* recorder)
{
    auto operation = GXURLConnectionOperation::operationWithRequest(platform::URLRequest(url, 10.0), recorder);
    operation->start();
    // EXPECT and not ASSERT, because a failed ASSERT returns without a value and does not compile
    // in a function that returns one.
    EXPECT_TRUE(operation->waitUntilFinished(15000));
    EXPECT_TRUE(recorder->waitCompleted());
    return operation;
}

} // namespace

TEST(DownloadOperation, ReportsEachPieceAsAFractionAndFinishes)
{
    LocalHttpServer server(route);
    Recorder recorder;
    auto operation = GXURLConnectionOperation::operationWithRequest(platform::URLRequest(server.url("/ok"), 10.0), &recorder);
    QStringList states;
    // Added before start(), so that the first change to executing is recorded as well. The
    // observer shares the recorder's lock because changes can be reported from the operation's
    // thread while the test's thread is running.
    operation->addObserver([&](GXURLConnectionOperation*, const QString& key, bool value) {
        std::lock_guard<std::mutex> guard(recorder.lock);
        states.append(key + (value ? "=1" : "=0"));
    });
    EXPECT_TRUE(operation->isConcurrent());
    EXPECT_FALSE(operation->isExecuting());
    operation->start();
    EXPECT_TRUE(operation->isExecuting() || operation->isFinished()) << "executing as soon as start returns";
    ASSERT_TRUE(operation->waitUntilFinished(15000));
    ASSERT_TRUE(recorder.waitCompleted());

    // Quarters are exact in binary floating point, so the doubles can be compared for equality.
    EXPECT_EQ(recorder.fractions, (QList<double> { 0.25, 0.5, 0.75, 1.0 }));
    EXPECT_EQ(recorder.events, (QStringList { "start", "data", "data", "data", "data", "finish", "completed" }));
    EXPECT_TRUE(recorder.offMainThread) << "callbacks arrive on the operation's own thread";
    EXPECT_EQ(operation->data(), payload(4000));
    EXPECT_EQ(operation->response().statusCode, 200);
    EXPECT_EQ(operation->response().expectedContentLength, 4000);
    EXPECT_EQ(operation->response().mimeType, QStringLiteral("text/plain"));
    EXPECT_FALSE(operation->isExecuting());
    EXPECT_TRUE(operation->isFinished());
    EXPECT_EQ(states, (QStringList { "isExecuting=1", "isExecuting=0", "isFinished=1" }));
    EXPECT_TRUE(GXURLConnectionOperation::automaticallyNotifiesObserversForKey("isFinished"));
    EXPECT_FALSE(GXURLConnectionOperation::automaticallyNotifiesObserversForKey("data"));
}

// A status of 404 is still a complete answer: the body is kept, the finish callback comes and no
// fail event appears. The caller has to look at the status code itself.
TEST(DownloadOperation, AnswersOf404AndOfUnknownLengthAreDeliveredNotFailed)
{
    LocalHttpServer server(route);
    Recorder missing;
    auto operation = run(server.url("/nothing-here"), &missing);
    EXPECT_EQ(operation->response().statusCode, 404);
    EXPECT_EQ(operation->data(), QByteArray("no such page"));
    EXPECT_EQ(missing.events, (QStringList { "start", "data", "finish", "completed" }));

    Recorder unknown;
    operation = run(server.url("/unknown-length"), &unknown);
    // Without a usable length the response reports -1. The fraction then has nothing to be divided
    // by and is given as a negative number, so a progress display must test for that.
    EXPECT_EQ(operation->response().expectedContentLength, -1);
    ASSERT_FALSE(unknown.fractions.isEmpty());
    EXPECT_LT(unknown.fractions.last(), 0.0) << "negative while the length is unknown";
    EXPECT_EQ(operation->data().size(), 300);
}

// The announced length is what tells a cut answer from a whole one: 2000 of 4000 bytes arrive, so
// the operation fails, yet still completes as its last event.
TEST(DownloadOperation, AnAnswerCutShortFailsWithItsBytesZeroed)
{
    LocalHttpServer server(route);
    Recorder recorder;
    auto operation = run(server.url("/broken"), &recorder);
    EXPECT_EQ(recorder.events.last(), QStringLiteral("completed"));
    EXPECT_TRUE(recorder.events.contains("fail"));
    EXPECT_FALSE(recorder.events.contains("finish"));
    EXPECT_NE(recorder.error.code, 0);
    const QByteArray data = operation->data();
    // Callers cannot tell a failed download by an empty result: the 2000 bytes are still counted,
    // but none of the content is left.
    EXPECT_EQ(data.size(), 2000) << "the length stays";
    EXPECT_EQ(data.count('\0'), 2000) << "every byte received is overwritten";
}

TEST(DownloadOperation, CancelInTheMiddleEndsTheOperationAndTheConnection)
{
    LocalHttpServer server(route);
    Recorder recorder;
    auto operation = GXURLConnectionOperation::operationWithRequest(platform::URLRequest(server.url("/slow"), 10.0), &recorder);
    operation->start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for the first piece, so that the cancel meets a transfer under way and not one that
    // has yet to start. The deadline ends the loop when nothing arrives.
    while (std::chrono::steady_clock::now() < deadline) {
        std::lock_guard<std::mutex> guard(recorder.lock);
        if (!recorder.fractions.isEmpty())
            break;
    }
    ASSERT_FALSE(recorder.fractions.isEmpty());
    const auto cancelled = std::chrono::steady_clock::now();
    operation->cancel();
    ASSERT_TRUE(operation->waitUntilFinished(5000));
    ASSERT_TRUE(recorder.waitCompleted());
    // The server holds the connection open, so an operation that waited for the server to finish
    // would not end within these two seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(2));
    EXPECT_TRUE(operation->isCancelled());
    EXPECT_FALSE(recorder.events.contains("finish"));
    EXPECT_EQ(recorder.events.last(), QStringLiteral("completed"));
    // The one piece that was sent before the cancel is still counted.
    EXPECT_EQ(operation->data().size(), 1000);
    // The server notices the closed connection a little later on its own side; it gets up to 50
    // times 20 ms, one second.
    for (int i = 0; i < 50 && server.clientClosedCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(server.clientClosedCount(), 1) << "the connection itself is closed";
}

namespace {
// Sets the status before the base class preprocesses, so that the base finds it set and leaves the
// download out.
class SkippingOperation : public GXURLConnectionOperation {
public:
    using GXURLConnectionOperation::GXURLConnectionOperation;
    bool preprocess() override
    {
        setStatus(1);
        return GXURLConnectionOperation::preprocess();
    }
};
} // namespace

TEST(DownloadOperation, ASubclassThatSetsStatusSkipsTheDownloadButCompletes)
{
    LocalHttpServer server(route);
    Recorder recorder;
    auto operation = std::make_shared<SkippingOperation>(platform::URLRequest(server.url("/ok"), 10.0), &recorder);
    operation->start();
    ASSERT_TRUE(operation->waitUntilFinished(5000));
    ASSERT_TRUE(recorder.waitCompleted());
    // Neither start nor finish nor fail is reported for a skipped download. Code that has to run
    // in every case belongs in operationCompleted.
    EXPECT_EQ(recorder.events, QStringList { "completed" });
    EXPECT_EQ(server.requests().size(), 0) << "no connection is made";
    EXPECT_FALSE(operation->postprocess());
}

// An address with another scheme fails before a start event is reported, but completion still
// follows, so waiting for it works here too.
TEST(DownloadOperation, SpeaksOnlyHttpAndHttps)
{
    for (const char* url : { "file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/" }) {
        Recorder recorder;
        auto operation = run(QUrl(QString::fromLatin1(url)), &recorder);
        EXPECT_EQ(recorder.events, (QStringList { "fail", "completed" })) << url;
        EXPECT_TRUE(operation->data().isEmpty()) << url;
    }
}
