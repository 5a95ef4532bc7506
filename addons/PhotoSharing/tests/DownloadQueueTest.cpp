// The download queue over the HTTP client plug-in, against a server of the test's own.
#include "addons/PhotoSharing/queue/DownloadQueue.h"
#include "addons/PhotoSharing/queue/HTTPLIBWrapper.h"

#include "common/util/tests/LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using testhttp::Reply;
using testhttp::Request;

// Answers "/ok/<name>.jpg" with the name, "/missing/..." with 404, "/to-jpg/..." and
// "/to-gif/..." with redirects, "/fail/..." with 500, holding each answer `delayMs`;
// "/endless/..." sends 32 MiB without announcing a length, "/announced/..." announces 10 GiB.
struct PictureServer {
    std::atomic<int> delayMs { 0 };
    std::atomic<int> inFlight { 0 };
    std::atomic<int> mostInFlight { 0 };
    // Declared after the counters its handler uses, so they are constructed before the server and
    // destroyed after it.
    testhttp::LocalHttpServer server { [this](const Request& r) { return answer(r); } };

    Reply answer(const Request& request)
    {
        // Counts the requests inside this handler. The count goes down before the reply is handed
        // back, so the time spent sending the bytes is not part of it.
        const int now = ++inFlight;
        int most = mostInFlight.load();
        // Raises the maximum without a lock. When another thread changes it first, the exchange
        // fails and reloads most, and the loop ends once the stored value is at least now: with
        // now 3 and a stored 4 nothing is written.
        while (now > most && !mostInFlight.compare_exchange_weak(most, now)) { }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
        Reply reply;
        const QByteArray path = request.path;
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        if (path.startsWith("/ok/")) {
            reply.contentType = "image/jpeg";
            reply.pieces = { "picture " + name };
        } else if (path.startsWith("/to-jpg/")) {
            reply.status = 302;
            reply.headers = { { "Location", server.url(QStringLiteral("/ok/moved.jpg")).toEncoded() } };
        } else if (path.startsWith("/to-gif/")) {
            reply.status = 302;
            reply.headers = { { "Location", server.url(QStringLiteral("/ok/moved.gif")).toEncoded() } };
        } else if (path.startsWith("/to-file/")) {
            reply.status = 307;
            // The address ends in .jpg, so only its scheme can get this redirect turned down.
            reply.headers = { { "Location", "file:///etc/hostname.jpg" } };
        } else if (path.startsWith("/endless/") || path.startsWith("/announced/")) {
            reply.contentType = "image/jpeg";
            reply.pieces = { QByteArray(1 << 20, 'j') };
            reply.repeat = 32;
            // Both paths send the same 32 pieces of 1 MiB and differ only in what is said
            // beforehand: one gives no length, so the cap can only be noticed while the bytes
            // arrive, the other gives 10 GiB up front.
            reply.announcedLength = path.startsWith("/endless/") ? -2 : qint64(10) << 30;
        } else if (path.startsWith("/fail/")) {
            reply.status = 500;
        } else {
            reply.status = 404;
        }
        --inFlight;
        return reply;
    }
    QString url(const QString& path) const { return server.url(path).toString(); }
};

// The counters are atomic because the end of a request is told on that request's thread.
// downloadWillStart keeps its default, so no item is skipped. cancel is atomic too, as a test sets
// it from another thread during a run, while abortOnFailure is set only between runs.
struct RecordingDelegate : DownloadQueueDelegate {
    std::atomic<int> completed { 0 };
    std::atomic<int> failed { 0 };
    bool abortOnFailure = false;
    std::atomic<bool> cancel { false };
    void downloadComplete(DownloadQueueItem*) override { ++completed; }
    bool downloadFailed(DownloadQueueItem*) override
    {
        ++failed;
        return abortOnFailure;
    }
    bool isDownloadCancel() override { return cancel; }
};

class Queue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a plug-in that did not load
        // shows up as this one line and not as failed downloads.
        ASSERT_TRUE(HTTPLIBWrapper::sharedWrapper()->hasPlugin());
        ASSERT_TRUE(folder.isValid());
    }
    DownloadQueue::ItemPtr item(const QString& path, const QString& file)
    {
        return std::make_shared<DownloadQueueItem>(pictures.url(path), folder.filePath(file));
    }
    QTemporaryDir folder;
    PictureServer pictures;
    RecordingDelegate delegate;
};

TEST_F(Queue, AnEmptyBatchEndsAtOnce)
{
    DownloadQueue queue(&delegate);
    EXPECT_EQ(queue.startDownload(), DownloadQueue::kFinished);
    // With no ended item the answer is false, not the true that "all of nothing" would give.
    EXPECT_FALSE(queue.isAllDownloadedItemsHttpStatus(404)) << "nothing ended";
}

TEST_F(Queue, NoMoreThanTheConnectionLimitRunAtOnce)
{
    // Holding each answer for 300 ms makes the requests overlap; quick answers could end one by
    // one and miss the lower bound of 2 below.
    pictures.delayMs = 300;
    DownloadQueue queue(&delegate);
    for (int i = 0; i < 10; ++i)
        queue.enqueue(item(QStringLiteral("/ok/%1.jpg").arg(i), QStringLiteral("%1.jpg").arg(i)));
    EXPECT_EQ(queue.queueSize(), 10);
    EXPECT_EQ(queue.startDownload(), DownloadQueue::kFinished);
    // 4 is the default of maxConnection, which this test leaves alone.
    EXPECT_LE(pictures.mostInFlight.load(), 4);
    EXPECT_GE(pictures.mostInFlight.load(), 2) << "the batch ran side by side";
    EXPECT_EQ(delegate.completed.load(), 10);
    EXPECT_EQ(queue.downloadedCount(), 10);
    ASSERT_EQ(queue.downloadedItems().size(), 10);
    QFile seven(folder.filePath(QStringLiteral("7.jpg")));
    ASSERT_TRUE(seven.open(QIODevice::ReadOnly));
    EXPECT_EQ(seven.readAll(), QByteArray("picture 7.jpg"));
}

TEST_F(Queue, OnlyRedirectsToWebJpegsAreFollowed)
{
    DownloadQueue queue(&delegate);
    const auto toJpeg = item(QStringLiteral("/to-jpg/a.jpg"), QStringLiteral("a.jpg"));
    const auto toGif = item(QStringLiteral("/to-gif/b.jpg"), QStringLiteral("b.jpg"));
    const auto toFile = item(QStringLiteral("/to-file/c.jpg"), QStringLiteral("c.jpg"));
    queue.enqueue(toJpeg);
    queue.enqueue(toGif);
    queue.enqueue(toFile);
    EXPECT_EQ(queue.startDownload(), DownloadQueue::kFinished);
    EXPECT_EQ(queue.queueSize(), 3) << "a followed redirect counts once";
    EXPECT_EQ(toJpeg->dwHttpStatusCode, 200u);
    // Following a redirect overwrites the item's address but keeps its target file, so a.jpg holds
    // the answer given for moved.jpg.
    EXPECT_EQ(toJpeg->targetURL, pictures.url(QStringLiteral("/ok/moved.jpg")));
    QFile moved(folder.filePath(QStringLiteral("a.jpg")));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("picture moved.jpg"));
    EXPECT_EQ(toGif->dwHttpStatusCode, 404u);
    EXPECT_EQ(toFile->dwHttpStatusCode, 404u);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("b.jpg"))));
    EXPECT_EQ(delegate.failed.load(), 0) << "a redirect elsewhere is a missing photo, not a failure";
    EXPECT_EQ(delegate.completed.load(), 1);
    EXPECT_TRUE(queue.hasDownloadedItemsHttpStatus(404));
    // One item ended with 200 and two with 404, so "has" is true and "all" is false.
    EXPECT_FALSE(queue.isAllDownloadedItemsHttpStatus(404));
    EXPECT_EQ(queue.downloadedItems().size(), 1);
}

TEST_F(Queue, MissingFilesAreReportedAndEveryEndedItemCanBe404)
{
    DownloadQueue queue(&delegate);
    queue.enqueue(item(QStringLiteral("/missing/a.jpg"), QStringLiteral("a.jpg")));
    queue.enqueue(item(QStringLiteral("/missing/b.jpg"), QStringLiteral("b.jpg")));
    EXPECT_EQ(queue.startDownload(), DownloadQueue::kFinished);
    // A 404 from the server itself is told as a failure, unlike the 404 given to a redirect that
    // is not followed. The delegate answers false, so the second item still runs and the batch
    // counts as finished.
    EXPECT_EQ(delegate.failed.load(), 2);
    EXPECT_TRUE(queue.isAllDownloadedItemsHttpStatus(404));
    EXPECT_TRUE(queue.downloadedItems().isEmpty());
}

TEST_F(Queue, AnswersLongerThanTheCapFailTheirItemAndLeaveNoFile)
{
    DownloadQueue queue(&delegate);
    // The cap of 1 MiB is exactly one piece of the server's answer. The first piece alone would
    // still fit, so the endless answer goes over the cap only with its second piece.
    queue.maximumLength = 1 << 20;
    const auto endless = item(QStringLiteral("/endless/a.jpg"), QStringLiteral("a.jpg"));
    const auto announced = item(QStringLiteral("/announced/b.jpg"), QStringLiteral("b.jpg"));
    queue.enqueue(endless);
    queue.enqueue(announced);
    queue.enqueue(item(QStringLiteral("/ok/small.jpg"), QStringLiteral("small.jpg")));
    EXPECT_EQ(queue.startDownload(), DownloadQueue::kFinished);
    EXPECT_EQ(endless->dwCommunicationStatus, 6u);
    EXPECT_EQ(announced->dwCommunicationStatus, 6u);
    EXPECT_EQ(delegate.failed.load(), 2);
    EXPECT_EQ(delegate.completed.load(), 1);
    // Hidden files are listed as well, so a partial file under a dotted name would also show up
    // here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList { QStringLiteral("small.jpg") })
        << "nothing of the long answers stays, not even a part";
}

TEST_F(Queue, ADelegateCanAbortAndAUserCanCancel)
{
    pictures.delayMs = 200;
    {
        delegate.abortOnFailure = true;
        DownloadQueue queue(&delegate);
        // The failing item goes in first, ahead of six good ones. With at most four requests at a
        // time, its end can stop the batch while others still wait, so fewer than seven have
        // ended.
        queue.enqueue(item(QStringLiteral("/fail/a.jpg"), QStringLiteral("a.jpg")));
        for (int i = 0; i < 6; ++i)
            queue.enqueue(item(QStringLiteral("/ok/%1.jpg").arg(i), QStringLiteral("%1.jpg").arg(i)));
        EXPECT_EQ(queue.startDownload(), DownloadQueue::kAborted);
        EXPECT_LT(queue.downloadedCount(), 7) << "the batch stopped early";
    }
    {
        delegate.abortOnFailure = false;
        DownloadQueue queue(&delegate);
        for (int i = 0; i < 8; ++i)
            queue.enqueue(item(QStringLiteral("/ok/c%1.jpg").arg(i), QStringLiteral("c%1.jpg").arg(i)));
        // startDownload() keeps this thread busy until the batch ends, so the cancel has to come
        // from another one. It comes after 100 ms, while the first answers are still held for 200
        // ms.
        std::thread user([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            delegate.cancel = true;
        });
        // An EXPECT and not an ASSERT: returning early would destroy a thread that was not joined,
        // which ends the process.
        EXPECT_EQ(queue.startDownload(), DownloadQueue::kCancelled);
        user.join();
        EXPECT_LT(queue.downloadedCount(), 8);
    }
}

TEST_F(Queue, SavesStartWithTheFilesNotThereYet)
{
    QFile existing(folder.filePath(QStringLiteral("there.jpg")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // The file stays empty; that it exists is enough to put its item behind.
    existing.close();
    const DownloadQueueItem there(QString(), folder.filePath(QStringLiteral("there.jpg")));
    const DownloadQueueItem notThere(QString(), folder.filePath(QStringLiteral("new.jpg")));
    // A negative result puts the first argument first, so the item without a file leads; two items
    // alike in this give 0.
    EXPECT_EQ(compare(notThere, there), -1);
    EXPECT_EQ(compare(there, notThere), 1);
    EXPECT_EQ(compare(there, there), 0);
}

} // namespace
