// The grid model and the thumbnail cache without a view: grid shape, hit tests with gap
// ownership, keyboard arithmetic, removal and move renumbering; cache tiers, resets, the
// client stack and failures of the overflow file; the load queue's ordering.
#include "controls/collection/GXCollectionViewLayoutManager.h"
#include "controls/collection/GXOperationQueue.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/core/WorkInFlight.h"
#include "platform/imageio/ImageProperties.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

using LM = GXCollectionViewLayoutManager;

namespace {

void shape(LM& lm, QSizeF item, double width, int count)
{
    lm.setItemSize(item);
    lm.setItemCount(count);
    lm.setFrameSize(QSizeF(width, 100));
}

} // namespace

TEST(LayoutManager, GridShapeFromFrame)
{
    struct Case {
        double width;
        bool fixed;
        int count;
        int columns;
        int rows;
    } cases[] = {
        {300, false, 5, 2, 3},  // derived margins 30 across: (300 - 20 + 30) / 130 = 2
        {300, true, 5, 2, 3},   // fixed 10 across: (300 - 20 + 10) / 110 = 2
        {50, false, 3, 1, 3},   // narrower than one item: still one column
        {430, true, 7, 3, 3},
        {300, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LM lm;
        lm.setFixedMarginMode(c.fixed);
        shape(lm, QSizeF(100, 100), c.width, c.count);
        EXPECT_EQ(lm.columns(), c.columns) << c.width << " " << c.count;
        EXPECT_EQ(lm.rows(), c.rows) << c.width << " " << c.count;
    }
    LM lm;
    shape(lm, QSizeF(100, 100), 300, 5);
    EXPECT_EQ(lm.displayMarginSize(), QSizeF(30, 27));
    // Stored height: 2 * 15 + 3 * 127 - 27.
    EXPECT_DOUBLE_EQ(lm.frameSize().height(), 30 + 3 * 127 - 27);
    EXPECT_EQ(lm.frameOfIndex(3), QRectF(140, 142, 100, 100));
}

TEST(LayoutManager, CellsOwnTheGapsRightAndBelow)
{
    LM lm;
    lm.setFixedMarginMode(true);
    shape(lm, QSizeF(100, 100), 430, 7);  // 3 columns, pitch 110 across, 120 down
    EXPECT_EQ(lm.indexOfPoint(QPointF(15, 20)), 0);
    EXPECT_EQ(lm.indexOfPoint(QPointF(115, 20)), 0);   // gap right of item 0
    EXPECT_EQ(lm.indexOfPoint(QPointF(50, 120)), 0);   // gap below item 0
    EXPECT_EQ(lm.indexOfPoint(QPointF(125, 140)), 4);
    EXPECT_EQ(lm.indexOfPoint(QPointF(250, 260)), -1); // row 2 has item 6 only
    EXPECT_EQ(lm.indexSetOfRect(QRectF(60, 60, 100, 100)), (GXIndexSet {0, 1, 3, 4}));
}

TEST(LayoutManager, KeyboardSteps)
{
    LM lm;
    lm.setFixedMarginMode(true);
    shape(lm, QSizeF(100, 100), 430, 7);
    EXPECT_EQ(lm.indexOfDirection(LM::Down, -1), 0);
    EXPECT_EQ(lm.indexOfDirection(LM::Down, 4), 6);  // into the short last row
    EXPECT_EQ(lm.indexOfDirection(LM::Down, 6), 6);
    EXPECT_EQ(lm.indexOfDirection(LM::Up, 1), 1);
    EXPECT_EQ(lm.indexOfDirection(LM::Right, 2), 3);
    EXPECT_EQ(lm.indexOfDirection(LM::Right, 6), -1);
    lm.setAcceptsMoveHorizontalNewLine(false);
    EXPECT_EQ(lm.indexOfDirection(LM::Right, 2), -1);
    lm.setFocusedIndex(2, false);
    lm.selectAtIndex(2, false, false);
    lm.moveSelection(LM::Right, false);
    EXPECT_EQ(lm.focusedIndex(), 2);
    EXPECT_EQ(lm.selectedIndexes(), GXIndexSet {2});
}

TEST(LayoutManager, SelectionRules)
{
    LM lm;
    shape(lm, QSizeF(100, 100), 300, 10);
    // Shift with no anchor runs from item 0.
    lm.selectFromBaseIndex(3, true, false);
    EXPECT_EQ(lm.selectedIndexes(), (GXIndexSet {0, 1, 2, 3}));
    EXPECT_EQ(lm.activeItemIndex(), 3);
    // Toggling the whole selection away is refused without a saved one.
    lm.setAcceptsEmptySelection(false);
    lm.selectOfIndexSet(lm.selectedIndexes(), true);
    EXPECT_EQ(lm.selectedIndexes(), (GXIndexSet {0, 1, 2, 3}));
    lm.setAcceptsEmptySelection(true);
    lm.selectOfIndexSet(GXIndexSet {5}, true);  // toggle adds, keeps the rest
    EXPECT_EQ(lm.selectedIndexes(), (GXIndexSet {0, 1, 2, 3, 5}));
    lm.clearSelection();
    EXPECT_TRUE(lm.selectedIndexes().empty());
    EXPECT_EQ(lm.activeItemIndex(), -1);
}

TEST(LayoutManager, RemovalMovesTheFocus)
{
    LM lm;
    shape(lm, QSizeF(100, 100), 300, 5);
    lm.setFocusedIndex(4, false);
    lm.removeIndexes({4});
    EXPECT_EQ(lm.focusedIndex(), 3);
    lm.setFocusedIndex(1, false);
    lm.removeIndexes({1});
    EXPECT_EQ(lm.focusedIndex(), 1);  // the next item slides into place
    LM one;
    shape(one, QSizeF(100, 100), 300, 1);
    one.setFocusedIndex(0, false);
    one.removeIndexes({0});
    EXPECT_EQ(one.focusedIndex(), -1);
    EXPECT_EQ(one.itemCount(), 0);
}

// Each kept selected index moves down by the removed ones below it; emptying the grid at once
// ends where removing every index does, with the same notices.
TEST(LayoutManager, RemovalRenumbersTheSelectionAndEmptyingAtOnceIsRemovingEveryIndex)
{
    LM lm;
    shape(lm, QSizeF(100, 100), 300, 12);
    lm.selectOfIndexSet(GXIndexSet {1, 3, 5, 7, 9, 11}, false);
    lm.removeIndexes({0, 3, 4, 8, 11});
    EXPECT_EQ(lm.selectedIndexes(), (GXIndexSet {0, 2, 4, 5}));
    EXPECT_EQ(lm.itemCount(), 7);
    lm.removeIndexes({6});
    EXPECT_EQ(lm.selectedIndexes(), (GXIndexSet {0, 2, 4, 5})) << "nothing selected above the removed one";

    struct Counting : IGXCollectionViewLayoutManagerDelegate {
        int selectionChanges = 0;
        std::vector<qint32> focusSet;
        int focusCleared = 0;
        void layoutManagerDidSelectionChange(LM*, const GXIndexSet&) override { ++selectionChanges; }
        void layoutManagerDidSetFocus(LM*, qint32 index, bool) override { focusSet.push_back(index); }
        void layoutManagerDidClearFocus(LM*, qint32) override { ++focusCleared; }
    };
    for (const qint32 focus : { -1, 0, 5, 11 }) {
        for (const bool selected : { false, true }) {
            LM one, all;
            Counting oneSaid, allSaid;
            for (auto [lmPtr, said] : { std::pair { &one, &oneSaid }, std::pair { &all, &allSaid } }) {
                shape(*lmPtr, QSizeF(100, 100), 300, 12);
                if (selected)
                    lmPtr->selectOfIndexSet(GXIndexSet {2, 5, 11}, false);
                if (focus >= 0)
                    lmPtr->setFocusedIndex(focus, false);
                lmPtr->setBaseItemIndex(focus >= 0 ? 11 - focus : -1);
                lmPtr->setDelegate(said);
            }
            GXIndexSet every;
            for (qint32 i = 0; i < 12; ++i)
                every.insert(i);
            one.removeIndexes(every);
            all.removeAllIndexes();
            SCOPED_TRACE(testing::Message() << "focus " << focus << (selected ? ", selected" : ""));
            EXPECT_EQ(all.itemCount(), 0);
            EXPECT_TRUE(all.selectedIndexes().empty());
            EXPECT_EQ(all.focusedIndex(), one.focusedIndex());
            EXPECT_EQ(all.baseItemIndex(), one.baseItemIndex());
            EXPECT_EQ(allSaid.selectionChanges, oneSaid.selectionChanges);
            EXPECT_EQ(allSaid.focusSet, oneSaid.focusSet);
            EXPECT_EQ(allSaid.focusCleared, oneSaid.focusCleared);
        }
    }
}

TEST(LayoutManager, MoveRenumbersSelection)
{
    struct Delegate : IGXCollectionViewLayoutManagerDelegate {
        GXIndexSet to;
        void layoutManagerItemDidMove(LM*, const GXIndexSet&, const GXIndexSet& t, const GXRange&) override { to = t; }
    } delegate;
    LM lm;
    lm.setDelegate(&delegate);
    shape(lm, QSizeF(100, 100), 300, 6);
    lm.selectOfIndexSet({0, 1}, false);
    lm.moveToIndexSet(5, {0, 1});
    EXPECT_EQ(delegate.to, (GXIndexSet {3, 4}));
    EXPECT_EQ(lm.selectedIndexes(), (GXIndexSet {3, 4}));
}

// --- Thumbnail cache -------------------------------------------------------------------------------

namespace {

QImage picture(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QPainter(&image).fillRect(0, 0, w / 2, h / 2, Qt::white);
    return image;
}

struct Client : IGXThumbnailCacheClient {
    std::vector<QString>* log;
    QString name;
    Client(std::vector<QString>* l, QString n) : log(l), name(std::move(n)) {}
    void thumbnailCacheManagerWillDetach(GXThumbnailCacheManager*) override { log->push_back(name + ":detach"); }
    void thumbnailCacheManagerDidAttach(GXThumbnailCacheManager*) override { log->push_back(name + ":attach"); }
};

class ThumbnailCache : public ::testing::Test {
protected:
    void TearDown() override { GXThumbnailCacheManager::uninitialize(); }
};

} // namespace

TEST_F(ThumbnailCache, TiersExactFitAndZeroBudget)
{
    const QString folder = platform::TemporaryFolder::createFolder();
    const QByteArray encoded = [] {
        GXThumbnailCacheManager probe(platform::TemporaryFolder::createFolder(), 1 << 20);
        probe.addImage(picture(40, 30, Qt::red), platform::imageprops::kTypePNG);
        return probe.dataByCacheId(0);
    }();
    ASSERT_FALSE(encoded.isEmpty());
    // A block exactly one entry long keeps that entry in memory; the next goes to the file.
    GXThumbnailCacheManager cache(folder, encoded.size());
    EXPECT_EQ(cache.addImage(picture(40, 30, Qt::red), platform::imageprops::kTypePNG), 0);
    EXPECT_FALSE(cache.isDiskCache(0));
    EXPECT_EQ(cache.addImage(picture(8, 8, Qt::blue), platform::imageprops::kTypePNG), 1);
    EXPECT_TRUE(cache.isDiskCache(1));
    EXPECT_EQ(cache.overflowIndex(), 1);
    EXPECT_EQ(cache.newNSImageByCacheId(0).size(), QSize(40, 30));
    EXPECT_EQ(cache.newNSImageByCacheId(1).size(), QSize(8, 8));
    EXPECT_TRUE(cache.newNSImageByCacheId(-1).isNull());
    EXPECT_FALSE(cache.isDiskCache(-1));

    // Budget 0: every entry in the file, back to back from offset 0.
    GXThumbnailCacheManager file(platform::TemporaryFolder::createFolder(), 0);
    qint64 total = 0;
    for (int i = 0; i < 3; ++i) {
        const qint32 id = file.addImage(picture(20 + i, 20, Qt::green), platform::imageprops::kTypeJPEG);
        EXPECT_EQ(id, i);
        EXPECT_TRUE(file.isDiskCache(id));
        total += file.dataByCacheId(id).size();
    }
    EXPECT_EQ(QFile(file.cacheFilePath()).size(), total);
    EXPECT_EQ(file.newNSImageByCacheId(2).width(), 22);

    // A reset starts the ids again in memory and empties the file.
    file.reset();
    EXPECT_EQ(QFile(file.cacheFilePath()).size(), 0);
    EXPECT_EQ(file.count(), 0);
    EXPECT_TRUE(file.newNSImageByCacheId(0).isNull());
}

TEST_F(ThumbnailCache, DeletedOverflowFileAnswersNothing)
{
    GXThumbnailCacheManager cache(platform::TemporaryFolder::createFolder(), 0);
    ASSERT_TRUE(QFile::remove(cache.cacheFilePath()));
    const qint32 id = cache.addImage(picture(10, 10, Qt::red), platform::imageprops::kTypePNG);
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(cache.newNSImageByCacheId(id).isNull());
    // A planted link is not followed.
    GXThumbnailCacheManager other(platform::TemporaryFolder::createFolder(), 0);
    const QString victim = platform::TemporaryFolder::createFile(QStringLiteral("victim"));
    QFile::remove(other.cacheFilePath());
    ASSERT_TRUE(QFile::link(victim, other.cacheFilePath()));
    other.addImage(picture(10, 10, Qt::red), platform::imageprops::kTypePNG);
    EXPECT_EQ(QFile(victim).size(), 0);
}

TEST_F(ThumbnailCache, ClientStackCallbacks)
{
    std::vector<QString> log;
    Client a(&log, "a"), b(&log, "b");
    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 1 << 20);
    GXThumbnailCacheManager* cache = GXThumbnailCacheManager::attachClient(&a);
    ASSERT_TRUE(cache);
    cache->addImage(picture(10, 10, Qt::red), platform::imageprops::kTypeJPEG);
    EXPECT_EQ(GXThumbnailCacheManager::attachClient(&b), cache);
    EXPECT_EQ(cache->count(), 0);  // emptied for the new top
    cache->addImage(picture(10, 10, Qt::red), platform::imageprops::kTypeJPEG);
    GXThumbnailCacheManager::detachClient(&b);
    EXPECT_EQ(cache->count(), 1);  // not emptied when the old top returns
    EXPECT_TRUE(GXThumbnailCacheManager::isAttached(&a));
    EXPECT_EQ(log, (std::vector<QString> {"a:attach", "a:detach", "b:attach", "b:detach", "a:attach"}));
    const QString file = cache->cacheFilePath();
    EXPECT_TRUE(QFile::exists(file));
    GXThumbnailCacheManager::detachClient(&a);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(GXThumbnailCacheManager::instance(), nullptr);
    // A folder outside the private temporary folder is never taken.
    GXThumbnailCacheManager::initialize(QStringLiteral("/tmp"), 1 << 20);
    EXPECT_EQ(GXThumbnailCacheManager::attachClient(&a), nullptr);
}

// The service's end ends its readers' threads, also when a list left the stack without
// detaching (as a stack's grid does): left to the program's exit, they would end after the
// libraries they draw with.
TEST_F(ThumbnailCache, TheServicesEndEndsItsReadersThreads)
{
    std::vector<QString> log;
    Client a(&log, "a");
    GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 1 << 20);
    GXThumbnailCacheManager* cache = GXThumbnailCacheManager::attachClient(&a);
    ASSERT_TRUE(cache);
    GXThumbnailCacheManager::removeClient(&a);
    ASSERT_EQ(GXThumbnailCacheManager::instance(), cache);
    QPointer<QThread> reader;
    std::atomic<bool> ran {false};
    cache->readImageInBackground(0, nullptr, [&] {
        reader = QThread::currentThread();
        ran = true;
        return false;
    }, {}, {});
    for (int i = 0; i < 500 && !ran; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(ran);
    ASSERT_FALSE(reader.isNull());
    GXThumbnailCacheManager::uninitialize();
    EXPECT_TRUE(reader.isNull()) << "the reader's thread outlives the service";
}

TEST_F(ThumbnailCache, PdfRegistryClearedByReset)
{
    GXThumbnailCacheManager cache(platform::TemporaryFolder::createFolder(), 1 << 16);
    EXPECT_FALSE(cache.isRegisteredAtPath("/x/a.pdf"));
    cache.registerRalvoPDFAtPath("/x/a.pdf", true);
    EXPECT_TRUE(cache.isRalvoPDFAtPath("/x/a.pdf"));
    cache.reset();
    EXPECT_FALSE(cache.isRegisteredAtPath("/x/a.pdf"));
    EXPECT_FALSE(cache.isRalvoPDFAtPath("/x/a.pdf"));
}

// --- Load queue ----------------------------------------------------------------------------------

namespace {

struct Recorder : GXOperation {
    std::mutex* lock;
    std::vector<int>* order;
    int id;
    Recorder(std::mutex* l, std::vector<int>* o, int i) : lock(l), order(o), id(i) {}
    void main() override
    {
        std::lock_guard guard(*lock);
        order->push_back(id);
    }
};

} // namespace

// Added one at a time or together (as a folder's loads are, some of them on screen and raised
// before they are added), operations run by priority and then in the order they were added.
TEST(OperationQueue, PriorityThenOrderSuspendAndCancel)
{
    for (const bool together : {false, true}) {
        SCOPED_TRACE(together ? "added together" : "added one at a time");
        std::mutex lock;
        std::vector<int> order;
        GXOperationQueue queue;
        queue.setSuspended(true);
        std::vector<std::shared_ptr<Recorder>> ops;
        std::vector<GXOperationPtr> batch;
        for (int i = 0; i < 6; ++i) {
            ops.push_back(std::make_shared<Recorder>(&lock, &order, i));
            if (together)
                batch.push_back(ops.back());
            else
                queue.addOperation(ops.back());
        }
        ops[4]->setQueuePriority(GXOperation::High);
        if (together)
            queue.addOperations(batch);
        ops[2]->setQueuePriority(GXOperation::High);
        ops[1]->cancel();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_TRUE(order.empty()); // suspended: nothing starts
        queue.setSuspended(false);
        queue.waitUntilAllOperationsAreFinished();
        EXPECT_EQ(order, (std::vector<int> {2, 4, 0, 3, 5}));
        EXPECT_TRUE(ops[1]->isFinished());
    }
}

namespace {

// Work held as a read of a share that went away holds it, until the test lets it go; then it
// asks whether it may report, as a load does.
struct HeldRead : GXOperation {
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
    std::optional<bool> mayReport;
    void main() override
    {
        std::unique_lock guard(lock);
        started = true;
        changed.notify_all();
        changed.wait(guard, [this] { return released; });
        mayReport = GXOperation::claimReport();
        changed.notify_all();
    }
    void waitUntil(const std::function<bool()>& condition)
    {
        std::unique_lock guard(lock);
        changed.wait(guard, condition);
    }
    void release()
    {
        std::lock_guard guard(lock);
        released = true;
        changed.notify_all();
    }
};

} // namespace

// A wait for a load that never returns ends at its bound and leaves it behind: the queue goes on
// with other loads, and goes itself, and the load, once let go, reports nothing.
TEST(OperationQueue, AWaitLeavesBehindALoadWhoseReadDoesNotReturn)
{
    std::mutex lock;
    std::vector<int> order;
    auto held = std::make_shared<HeldRead>();
    {
        GXOperationQueue queue;
        queue.addOperation(held);
        held->waitUntil([&] { return held->started; });
        const auto began = std::chrono::steady_clock::now();
        EXPECT_FALSE(GXOperation::waitUntilStopped(queue.cancelAllOperations(), std::chrono::milliseconds(100)));
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
        EXPECT_TRUE(held->isLeftBehind());
        EXPECT_TRUE(held->isExecuting());
        EXPECT_TRUE(queue.operations().empty());
        // Its one worker was replaced: the next load runs.
        auto next = std::make_shared<Recorder>(&lock, &order, 1);
        queue.addOperation(next);
        queue.waitUntilAllOperationsAreFinished();
        EXPECT_EQ(order, std::vector<int> {1});
        // A wait after it does not wait for it again.
        EXPECT_TRUE(GXOperation::waitUntilStopped({held}, std::chrono::seconds(60)));
    } // the queue goes while the read still waits
    held->release();
    held->waitUntil([&] { return held->mayReport.has_value(); });
    EXPECT_EQ(held->mayReport, false);
}

// A load that claimed its report reads no more: it is waited for to its end, past the bound.
TEST(OperationQueue, ALoadThatReportsIsWaitedFor)
{
    auto held = std::make_shared<HeldRead>();
    GXOperationQueue queue;
    queue.addOperation(held);
    held->release();
    held->waitUntil([&] { return held->mayReport.has_value(); });
    EXPECT_EQ(held->mayReport, true);
    EXPECT_TRUE(GXOperation::waitUntilStopped(queue.cancelAllOperations(), std::chrono::milliseconds(0)));
    EXPECT_FALSE(held->isLeftBehind());
}

namespace {

// A load whose picture is made at once and whose storing (left to the finishing thread) is held
// until the test lets it go.
struct HeldFinish : GXOperation {
    std::mutex lock;
    std::condition_variable changed;
    bool released = false;
    bool finished = false;
    std::mutex* orderLock = nullptr;
    std::vector<int>* order = nullptr;
    int id = 0;
    void main() override
    {
        GXOperation::finishAside([this] {
            std::unique_lock guard(lock);
            changed.wait(guard, [this] { return released; });
            finished = true;
        });
        GXOperation::finishAside([this] {
            std::lock_guard guard(*orderLock);
            order->push_back(id);
        });
    }
    void release()
    {
        std::lock_guard guard(lock);
        released = true;
        changed.notify_all();
    }
};

} // namespace

// What a load leaves to be finished aside runs while the queue's one worker goes on to the next
// load; until it has run the load counts as running: it is listed, cancelling hands it back to
// be waited for, and a wait for the queue waits for it. Parts run in the order they were left.
TEST(OperationQueue, TheNextLoadRunsWhileTheLastIsFinishedAside)
{
    std::mutex lock;
    std::vector<int> order;
    auto held = std::make_shared<HeldFinish>();
    held->orderLock = &lock;
    held->order = &order;
    held->id = 0;
    GXOperationQueue queue;
    ASSERT_EQ(queue.maxConcurrentOperationCount(), 1);
    queue.addOperation(held);
    auto next = std::make_shared<Recorder>(&lock, &order, 1);
    queue.addOperation(next);
    // The next load ran, on the one worker, while the first one's storing is still held.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!next->isFinished() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!next->isFinished())
        held->release(); // so that the queue can go
    ASSERT_TRUE(next->isFinished()) << "the worker waited for the first load's storing";
    EXPECT_TRUE(held->isExecuting());
    EXPECT_FALSE(held->isFinished());
    EXPECT_EQ(queue.operations(), std::vector<GXOperationPtr> {held});
    EXPECT_EQ(queue.operationCount(), 1);
    const std::vector<GXOperationPtr> running = queue.cancelAllOperations();
    EXPECT_EQ(running, std::vector<GXOperationPtr> {held});
    // Claimed, it is never left behind: the bounded wait ends only once it has finished.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        held->release();
    });
    EXPECT_TRUE(GXOperation::waitUntilStopped(running, std::chrono::milliseconds(0)));
    releaser.join();
    EXPECT_TRUE(held->finished);
    EXPECT_TRUE(held->isFinished());
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(order, (std::vector<int> {1, 0}));
    // Outside a queue the rest runs at once.
    bool ran = false;
    EXPECT_TRUE(GXOperation::finishAside([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

namespace {

// A library's global, as an image reader's plugin list or a PDF renderer's settings are: gone
// once the statics' ends have run.
struct LibraryGlobal {
    std::atomic<bool> alive {true};
    ~LibraryGlobal() { alive = false; }
};

LibraryGlobal& libraryGlobal()
{
    static LibraryGlobal global;
    return global;
}

// A decode that reads the global for `ms`, as a load of a large picture does.
struct DecodesFor : GXOperation {
    explicit DecodesFor(int ms) : ms(ms) {}
    int ms;
    std::atomic<bool> started {false};
    void main() override
    {
        libraryGlobal();
        started = true;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (!libraryGlobal().alive)
                std::abort(); // what a decoder does with a freed global, less politely
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::fputs("the load ended\n", stderr);
    }
};

// In a process of its own: a grid's load left behind (its grid gone) still decodes when the
// program's main() ends; the end as the programs' mains have it.
[[noreturn]] void endWhileALoadRuns(int ms)
{
    auto load = std::make_shared<DecodesFor>(ms);
    {
        GXOperationQueue queue;
        queue.addOperation(load);
        while (!load->started)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        GXOperation::waitUntilStopped(queue.cancelAllOperations(), std::chrono::milliseconds(0));
    }
    platform::WorkInFlight::endAtOnceIfStillRunning(0, std::chrono::seconds(2));
    std::exit(0);
}

} // namespace

// A program whose load still runs as it ends waits for it before the statics go, and past the
// bound ends without them, rather than crashing in the decoder.
TEST(OperationQueue, AProgramEndsWithoutCrashingWhileALoadStillDecodes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Waited for: the load ends first.
    EXPECT_EXIT(endWhileALoadRuns(300), testing::ExitedWithCode(0), "the load ended");
    // Past the bound: the program ends without it, soon.
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EXIT(endWhileALoadRuns(60000), testing::ExitedWithCode(0), "");
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
}
