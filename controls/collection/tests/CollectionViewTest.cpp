// The grid on the offscreen platform with real files: thumbnails of JPEG, PNG, TIFF, GIF,
// PDF and MP4 files with their badges and the failure icon; admission codes; loads queued
// only by arranging, visible rows first, removal while a load runs; clicks, Shift and Ctrl,
// keys, the rubber band, drag data, reordering, files dropped in and the re-laid grid.
#include "controls/appearance/GXMenuAppearance.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXOperation.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "controls/hud/GXHUDScroller.h"
#include "controls/stack/GXSelectionViewLayer.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/imageio/ImageProperties.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QGuiApplication>
#include <QCursor>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <optional>
#include <thread>

namespace {

using Thumb = GXThumbnailCollectionViewItemObject;

QString fixtures()
{
    static const QString folder = [] {
        const QString dir = platform::TemporaryFolder::createFolder(QStringLiteral("files"));
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(QColor(30, 90, 160));
        QPainter(&photo).fillRect(0, 0, 320, 240, Qt::yellow);
        photo.save(dir + "/a.jpg", "JPEG");
        photo.save(dir + "/b.PNG", "PNG");
        photo.save(dir + "/c.tif", "TIFF");
        photo.scaled(100, 50).save(dir + "/small.png", "PNG");
        QFile broken(dir + "/broken.jpg");
        broken.open(QIODevice::WriteOnly);
        broken.write(QByteArray("\xff\xd8\xff\xe0 not really a picture", 26));
        broken.close();
        QFile hidden(dir + "/.hidden.jpg");
        hidden.open(QIODevice::WriteOnly);
        hidden.write("x");
        hidden.close();
        {
            QPdfWriter pdf(dir + "/doc.pdf");
            QPainter painter(&pdf);
            painter.fillRect(painter.viewport(), Qt::white);
            painter.drawText(painter.viewport(), Qt::AlignCenter, "Page");
        }
        const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
        if (!ffmpeg.isEmpty()) {
            QProcess::execute(ffmpeg, {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=10",
                                       "-t", "1", "-c:v", "mpeg4", dir + "/clip.mp4"});
            QProcess::execute(ffmpeg, {"-loglevel", "error", "-y", "-i", dir + "/a.jpg", dir + "/anim.gif"});
        }
        return dir;
    }();
    return folder;
}

bool waitFor(const std::function<bool()>& done, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    QCoreApplication::processEvents();
    return true;
}

// The objects' indexes from the last to the first, an order for sortUsingOrder.
std::vector<qint32> reversedOrder(const GXObjectList& all)
{
    std::vector<qint32> reversed(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        reversed[i] = qint32(all.size() - 1 - i);
    return reversed;
}

bool allCompleted(GXCollectionView& view)
{
    for (const auto& o : view.objects()) {
        if (!o->completed())
            return false;
    }
    return true;
}

class Grid : public ::testing::Test {
protected:
    void SetUp() override
    {
        GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 1 << 20);
        view = std::make_unique<GXCollectionView>();
        view->setItemPrototype(std::make_unique<GXThumbnailCollectionViewItem>(QSizeF(100, 100)));
        view->layoutManager()->setFixedMarginMode(true);
        view->resize(460, 400);  // 4 columns of pitch 110
        view->show();
    }
    void TearDown() override
    {
        view.reset();
        GXThumbnailCacheManager::uninitialize();
    }
    std::shared_ptr<Thumb> add(const QString& name)
    {
        auto object = std::make_shared<Thumb>(fixtures() + "/" + name);
        return view->insertObject(object, view->count()) ? object : nullptr;
    }
    GXMouseEvent click(qint32 index, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int count = 1)
    {
        GXMouseEvent e;
        e.location = view->layoutManager()->frameOfIndex(index).center();
        e.modifiers = modifiers;
        e.clickCount = count;
        return e;
    }
    // The centre of a cell on the grid's viewport, where the window system's clicks land.
    QPoint cellCenter(qint32 index) const
    {
        return view->viewportPointFromDocument(view->layoutManager()->frameOfIndex(index).center()).toPoint();
    }
    void press(qint32 index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        GXMouseEvent e = click(index, modifiers);
        view->mouseDown(e);
        e.type = GXMouseEvent::Up;
        view->mouseUp(e);
    }
    std::unique_ptr<GXCollectionView> view;
};

} // namespace

TEST_F(Grid, ThumbnailsOfRealFiles)
{
    struct Case {
        const char* name;
        QSize size;
        bool failed;
        bool badge;
        int imageType;
    } cases[] = {
        {"a.jpg", {288, 216}, false, false, Thumb::ImageJPEG},
        {"b.PNG", {288, 216}, false, false, Thumb::ImagePNG},
        {"c.tif", {288, 216}, false, false, Thumb::ImageTIFF},
        {"small.png", {288, 144}, false, false, Thumb::ImagePNG},  // enlarged
        {"broken.jpg", {}, true, false, Thumb::ImageJPEG},
        {"doc.pdf", {}, false, true, Thumb::ImageOther},
        {"clip.mp4", {288, 216}, false, true, Thumb::ImageOther},
        {"anim.gif", {288, 216}, false, false, Thumb::ImageOther},
    };
    std::vector<std::shared_ptr<Thumb>> objects;
    for (const Case& c : cases) {
        auto object = add(c.name);
        ASSERT_TRUE(object) << c.name;
        objects.push_back(object);
    }
    view->arrangeObjects();
    ASSERT_TRUE(waitFor([&] { return allCompleted(*view); }));
    waitFor([] { return false; }, 50);
    for (size_t i = 0; i < objects.size(); ++i) {
        const Case& c = cases[i];
        const auto& o = objects[i];
        EXPECT_EQ(o->loadFailed(), c.failed) << c.name;
        EXPECT_EQ(o->imageType(), c.imageType) << c.name;
        EXPECT_FALSE(o->image().isNull()) << c.name;
        if (c.failed) {
            EXPECT_EQ(o->imageScaling(), Thumb::ScalingNoScale) << c.name;
            EXPECT_EQ(o->image(), Thumb::sharedFailedIcon()) << c.name;
            EXPECT_EQ(o->cacheId(), -1);
        } else {
            EXPECT_EQ(o->imageScaling(), Thumb::ScalingToFit) << c.name;
            EXPECT_GE(o->cacheId(), 0) << c.name;
            if (c.size.isValid())
                EXPECT_EQ(o->image().size(), c.size) << c.name;
            else
                EXPECT_EQ(std::max(o->image().width(), o->image().height()), 288) << c.name;
        }
        EXPECT_EQ(!o->iconImage().isNull(), c.badge) << c.name;
    }
    // What is shown is the picture the pipeline makes on its own (reduced to 288 pixels), stored
    // in the cache and read back, whichever thread of the load reduced and stored it.
    GXThumbnailCacheManager* cache = view->cacheManager();
    ASSERT_TRUE(cache);
    for (const size_t i : { size_t(0), size_t(5) }) {
        Thumb alone(fixtures() + "/" + cases[i].name);
        const QImage made = i == 5 ? alone.newNSImageOfPDF() : alone.newNSImageOfImage();
        ASSERT_FALSE(made.isNull()) << cases[i].name;
        const QImage stored = cache->newNSImageByCacheId(cache->addImage(made, platform::imageprops::kTypeJPEG));
        EXPECT_TRUE(objects[i]->image() == stored) << cases[i].name << ": shown " << objects[i]->image().width() << "x"
                                                   << objects[i]->image().height() << ", made " << stored.width() << "x"
                                                   << stored.height();
    }
    EXPECT_EQ(objects[5]->iconImage(), Thumb::pdfBadge());
    EXPECT_EQ(objects[6]->iconImage(), Thumb::movieBadge());
    EXPECT_FALSE(Thumb::pdfBadge().isNull());
    EXPECT_TRUE(view->hasLoadFailedObject());  // the broken JPEG
    // The painted grid shows something other than the background in every cell.
    const QImage shot = view->viewport()->grab().toImage();
    const QRectF first = view->layoutManager()->frameOfIndex(0);
    EXPECT_NE(shot.pixelColor(first.center().toPoint()), shot.pixelColor(2, 2));
}

TEST_F(Grid, AdmissionCodes)
{
    struct Case {
        const char* name;
        quint32 flags;
        bool admitted;
        quint32 code;
    } cases[] = {
        {"missing.jpg", 7, false, 1},
        {".hidden.jpg", 7, false, 2},
        {"broken.jpg", 7, true, 0},
        {"broken.jpg", 15, false, 8},
        {"a.jpg", 15, true, 0},
        {"doc.pdf", 7, true, 0},
    };
    for (const Case& c : cases) {
        auto object = std::make_shared<Thumb>(fixtures() + "/" + c.name);
        object->setCanAddObjectCheckFlags(c.flags);
        EXPECT_EQ(view->insertObject(object, 0), c.admitted) << c.name;
        EXPECT_EQ(object->canAddObjectErrorCode(), c.code) << c.name;
    }
    EXPECT_TRUE(view->hasAddFailedObject());
    // A PDF that does not open is refused, and the answer is kept per file.
    QFile fake(fixtures() + "/fake.pdf");
    fake.open(QIODevice::WriteOnly);
    fake.write("%PDF-1.4 nothing");
    fake.close();
    EXPECT_FALSE(view->insertObject(std::make_shared<Thumb>(fake.fileName()), 0));
    EXPECT_TRUE(view->cacheManager()->isRegisteredAtPath(fake.fileName()));
    // A grid without a cache refuses PDFs.
    GXCacheDisabledCollectionView plain;
    EXPECT_FALSE(plain.insertObject(std::make_shared<Thumb>(fixtures() + "/doc.pdf"), 0));
}

namespace {

// Counts its loads; optionally slow, optionally failing.
class CountingObject : public GXCollectionViewItemObject {
public:
    std::atomic<int> loads {0};
    std::atomic<bool> running {false};
    int sleepMs = 0;
    bool fail = false;
    std::vector<int>* order = nullptr;
    std::mutex* orderLock = nullptr;
    int id = 0;
    void load() override
    {
        running = true;
        ++loads;
        // The order the queue started them in: when they end is the scheduler's on a loaded machine.
        if (order) {
            std::lock_guard guard(*orderLock);
            order->push_back(id);
        }
        if (sleepMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
        setLoadFailed(fail);
        setCompleted(true);
        running = false;
        if (GXCollectionView* view = collectionView())
            view->collectionViewItemObjectDidLoad(this, !fail);
    }
};

struct CompleteDelegate : IGXCollectionViewDelegate {
    int completes = 0;
    bool failedSeen = false;
    int countChanges = 0;
    int adds = 0;
    bool respondsToDidLoadComplete() const override { return true; }
    void collectionViewDidLoadComplete(GXCollectionView* view) override
    {
        ++completes;
        failedSeen = view->hasLoadFailedObject();
    }
    void collectionViewDidItemCountChange(GXCollectionView*) override { ++countChanges; }
    void collectionViewDidAddObject(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override { ++adds; }
};

} // namespace

TEST_F(Grid, LoadsOnlyWhenArrangedAndOnce)
{
    CompleteDelegate delegate;
    view->setDelegate(&delegate);
    GXObjectList objects;
    for (int i = 0; i < 10; ++i)
        objects.push_back(std::make_shared<CountingObject>());
    view->addObjects(objects);
    EXPECT_EQ(delegate.countChanges, 1);
    EXPECT_EQ(delegate.adds, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (const auto& o : objects)
        EXPECT_EQ(static_cast<CountingObject*>(o.get())->loads, 0);
    view->arrangeObjects();
    ASSERT_TRUE(waitFor([&] { return allCompleted(*view); }));
    view->arrangeObjects();
    view->resize(300, 300);
    waitFor([] { return false; }, 50);
    for (const auto& o : objects)
        EXPECT_EQ(static_cast<CountingObject*>(o.get())->loads, 1);
    view->setDelegate(nullptr);
}

TEST_F(Grid, VisibleRowsLoadFirst)
{
    std::mutex lock;
    std::vector<int> order;
    GXObjectList objects;
    for (int i = 0; i < 400; ++i) {
        auto o = std::make_shared<CountingObject>();
        o->order = &order;
        o->orderLock = &lock;
        o->id = i;
        o->sleepMs = 2;
        objects.push_back(o);
    }
    view->addObjects(objects);
    // Scroll to the middle before loading: the rows there go first.
    view->arrangeObjects();
    view->pause();
    view->scrollPoint(QPointF(0, 50 * 120));
    const GXIndexSet rows = view->visibleIndexes();
    ASSERT_FALSE(rows.empty());
    size_t before;
    {
        std::lock_guard guard(lock);
        before = order.size();
    }
    view->resume();
    ASSERT_TRUE(waitFor([&] { return allCompleted(*view); }));
    std::lock_guard guard(lock);
    // The first loads after resuming are from the rows on screen.
    int onScreen = 0;
    for (size_t i = before; i < before + 12 && i < order.size(); ++i) {
        if (rows.count(view->layoutManager()->rowOfIndex(order[i])))
            ++onScreen;
    }
    EXPECT_GE(onScreen, 10);
}

TEST_F(Grid, RowsComingIntoViewShowPlaceholdersUntilTheirPicturesArrive)
{
    std::vector<std::shared_ptr<Thumb>> objects;
    for (int i = 0; i < 240; ++i)
        objects.push_back(add(i % 2 ? "b.PNG" : "a.jpg"));
    view->arrangeObjects();
    ASSERT_TRUE(waitFor([&] { return allCompleted(*view); }));
    // Nothing kept decoded: every row that comes into view is read back from the cache.
    view->cacheManager()->setDecodedBudget(0);
    auto visible = [&] {
        std::vector<Thumb*> shown;
        for (const auto& o : objects) {
            if (view->isVisibleObject(o.get()))
                shown.push_back(o.get());
        }
        return shown;
    };
    auto allShown = [&] {
        for (Thumb* o : visible()) {
            if (o->isImagePending() || o->image().isNull())
                return false;
        }
        return true;
    };
    QCoreApplication::processEvents();
    view->scrollPoint(QPointF(0, 40 * 120));
    // The main thread has not decoded them: the cells wait with a placeholder.
    int waiting = 0;
    for (Thumb* o : visible())
        waiting += o->isImagePending() && o->image().isNull() ? 1 : 0;
    EXPECT_GT(waiting, 0);
    ASSERT_TRUE(waitFor(allShown));
    for (Thumb* o : visible())
        EXPECT_EQ(std::max(o->image().width(), o->image().height()), 288);

    // Scrolled back over rows just seen, the pictures come at once or from the readers.
    for (int step = 0; step < 30; ++step) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + (step < 15 ? 37 : -23));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitFor(allShown));
}

// A load that ends while its cell is being put on screen, after the cell has looked for a
// picture and before the workers are told of its row: the picture is shown all the same.
TEST_F(Grid, ALoadEndingWhileItsCellComesOnScreenShowsItsPicture)
{
    struct Held : Thumb {
        using Thumb::Thumb;
        std::atomic<bool> released {false};
        QImage newNSImageOfImage() override
        {
            QElapsedTimer waited;
            waited.start();
            while (!released && waited.elapsed() < 10000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return Thumb::newNSImageOfImage();
        }
    };
    // The cell lets the load go once it has looked for a picture, and waits for the load's end.
    struct Holding : GXThumbnailCollectionViewItem {
        using GXThumbnailCollectionViewItem::GXThumbnailCollectionViewItem;
        std::unique_ptr<GXCollectionViewItem> copy() const override { return std::make_unique<Holding>(viewSize()); }
        void collectionViewItemDidAddSubview(GXCollectionView* grid) override
        {
            GXThumbnailCollectionViewItem::collectionViewItemDidAddSubview(grid);
            auto* held = dynamic_cast<Held*>(thumbnailObject());
            if (!held || held->released.exchange(true))
                return;
            QElapsedTimer waited;
            waited.start();
            while (!held->completed() && waited.elapsed() < 10000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    view->setItemPrototype(std::make_unique<Holding>(QSizeF(100, 100)));
    // Far below the first rows: its row comes on screen with a scroll.
    for (int i = 0; i < 160; ++i)
        ASSERT_TRUE(add("small.png"));
    auto object = std::make_shared<Held>(fixtures() + "/a.jpg");
    ASSERT_TRUE(view->insertObject(object, view->count()));
    view->arrangeObjects();
    ASSERT_TRUE(waitFor([&] {
        const GXObjectList all = view->objects();
        return std::all_of(all.begin(), all.end() - 1, [](const auto& o) { return o->completed(); });
    }));
    ASSERT_FALSE(object->completed());
    view->scrollPoint(view->layoutManager()->frameOfIndex(view->count() - 1).topLeft());
    ASSERT_TRUE(waitFor([&] { return object->completed(); }));
    EXPECT_TRUE(view->isVisibleObject(object.get()));
    EXPECT_TRUE(waitFor([&] { return !object->image().isNull(); }, 5000)) << "the cell stays without its picture";
}

// A picture that comes in repaints its own cell, not every cell in view: while a file's
// pictures come in one after another, each repaint of the whole grid held the main thread.
TEST_F(Grid, APictureThatComesInRepaintsItsOwnCellAlone)
{
    std::vector<std::shared_ptr<Thumb>> objects;
    for (int i = 0; i < 12; ++i)
        objects.push_back(add(i % 2 ? "b.PNG" : "a.jpg"));
    view->arrangeObjects();
    const auto shown = [](const std::shared_ptr<Thumb>& o) { return o->completed() && !o->isImagePending() && !o->image().isNull(); };
    ASSERT_TRUE(waitFor([&] { return std::all_of(objects.begin(), objects.end(), shown); }));
    waitFor([] { return false; }, 100);

    struct Painted : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } painted;
    view->viewport()->installEventFilter(&painted);
    const std::shared_ptr<Thumb>& again = objects[5];
    view->reloadObject(again);
    ASSERT_TRUE(waitFor([&] { return shown(again) && !painted.region.isEmpty(); }));
    waitFor([] { return false; }, 100);
    view->viewport()->removeEventFilter(&painted);

    const QRectF frame = view->layoutManager()->frameOfIndex(5);
    const QRect cell = QRectF(view->viewportPointFromDocument(frame.topLeft()), frame.size()).toAlignedRect().adjusted(-2, -2, 2, 2);
    EXPECT_TRUE(cell.contains(painted.region.boundingRect()))
        << "repainted " << painted.region.boundingRect().width() << " x " << painted.region.boundingRect().height()
        << " for a cell of " << cell.width() << " x " << cell.height();
}

// Arranged with the loads of the first objects alone at once, the grid queues the others'
// at the next turn of the event loop: each object loads, and once.
TEST_F(Grid, LoadsPutOffToTheNextTurnComeThenAndOnce)
{
    GXObjectList objects;
    for (int i = 0; i < 10; ++i)
        objects.push_back(std::make_shared<CountingObject>());
    view->addObjects(objects);
    view->arrangeObjects(3);
    const auto loads = [&](size_t i) { return static_cast<CountingObject*>(objects[i].get())->loads.load(); };
    const auto loaded = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (!objects[i]->completed())
                return false;
        }
        return true;
    };
    // No turn of the event loop yet: the first three alone.
    for (int wait = 0; wait < 15000 && !loaded(0, 3); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(loaded(0, 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (size_t i = 3; i < objects.size(); ++i)
        EXPECT_EQ(loads(i), 0) << i;
    ASSERT_TRUE(waitFor([&] { return allCompleted(*view); }));
    view->arrangeObjects();
    waitFor([] { return false; }, 50);
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(loads(i), 1) << i;
}

TEST_F(Grid, RemovingWhileLoadsRun)
{
    GXObjectList objects;
    for (int i = 0; i < 6; ++i) {
        auto o = std::make_shared<CountingObject>();
        o->sleepMs = 150;
        objects.push_back(o);
    }
    view->addObjects(objects);
    view->arrangeObjects();
    auto* first = static_cast<CountingObject*>(objects[0].get());
    ASSERT_TRUE(waitFor([&] { return first->running.load(); }));
    EXPECT_EQ(view->removeObject(objects[0]), objects[0]);
    EXPECT_FALSE(first->running);  // returned only after the load ended
    view->removeObjects({objects[4], objects[5]});
    EXPECT_EQ(view->count(), 3);
    ASSERT_TRUE(waitFor([&] { return allCompleted(*view); }));
    // Removed before they started: never loaded.
    EXPECT_EQ(static_cast<CountingObject*>(objects[5].get())->loads, 0);
}

namespace {

// A load held in its decode until the test lets it go, or, with `claimsFirst`, held after it
// has claimed its report (handing its picture over), as a real load is at its end.
class HeldLoad : public GXCollectionViewItemObject {
public:
    bool claimsFirst = false;
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
    bool ended = false;
    std::optional<bool> mayReport;
    void load() override
    {
        std::unique_lock guard(lock);
        started = true;
        changed.notify_all();
        if (claimsFirst)
            mayReport = GXOperation::claimReport();
        changed.wait(guard, [this] { return released; });
        if (!claimsFirst)
            mayReport = GXOperation::claimReport();
        ended = true;
        changed.notify_all();
    }
    void release()
    {
        std::lock_guard guard(lock);
        released = true;
        changed.notify_all();
    }
};

} // namespace

// Emptying the grid for the next folder does not wait for a load still decoding: the load
// ends on its own and may not report. A load handing its picture over already is waited for.
TEST_F(Grid, EmptyingTheGridLeavesLoadsStillDecodingButWaitsForOneReporting)
{
    for (const bool claimsFirst : {false, true}) {
        SCOPED_TRACE(claimsFirst ? "reporting" : "decoding");
        auto held = std::make_shared<HeldLoad>();
        held->claimsFirst = claimsFirst;
        view->addObjects({held});
        view->arrangeObjects();
        {
            std::unique_lock guard(held->lock);
            ASSERT_TRUE(held->changed.wait_for(guard, std::chrono::seconds(15), [&] { return held->started; }));
        }
        // Let go a while after the reset began: a reset that waits sees the load end.
        std::thread releaser([held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            held->release();
        });
        const GXObjectList removed = view->reset();
        bool endedAtReturn = false;
        {
            std::lock_guard guard(held->lock);
            endedAtReturn = held->ended;
        }
        releaser.join();
        EXPECT_EQ(removed, GXObjectList {held});
        EXPECT_EQ(view->count(), 0);
        EXPECT_EQ(endedAtReturn, claimsFirst);
        std::unique_lock guard(held->lock);
        ASSERT_TRUE(held->changed.wait_for(guard, std::chrono::seconds(15), [&] { return held->ended; }));
        EXPECT_EQ(held->mayReport, claimsFirst);
    }
}

// A batch added at the end goes in as one: the admitted objects in their order, the refused
// ones left out, the delegate told of each object and of the count once; every object is
// found where it is after the batch, a sort and a removal.
TEST_F(Grid, ABatchAddedAtTheEndKeepsItsOrderAndEachObjectIsFoundWhereItIs)
{
    struct Delegate : IGXCollectionViewDelegate {
        int adds = 0;
        int countChanges = 0;
        void collectionViewDidAddObject(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override { ++adds; }
        void collectionViewDidItemCountChange(GXCollectionView*) override { ++countChanges; }
    } delegate;
    view->setDelegate(&delegate);
    GXObjectList batch;
    GXObjectList admitted;
    GXObjectList refused;
    for (int round = 0; round < 5; ++round) {
        for (const char* name : { "a.jpg", ".hidden.jpg", "b.PNG", "missing.jpg", "c.tif" }) {
            auto object = std::make_shared<Thumb>(fixtures() + "/" + name);
            batch.push_back(object);
            const bool in = name[0] != '.' && QByteArray(name) != "missing.jpg";
            (in ? admitted : refused).push_back(object);
        }
    }
    view->addObjects(batch);
    EXPECT_EQ(view->objects(), admitted);
    EXPECT_TRUE(view->hasAddFailedObject());
    EXPECT_EQ(delegate.adds, int(admitted.size()));
    EXPECT_EQ(delegate.countChanges, 1);
    EXPECT_EQ(view->layoutManager()->itemCount(), int(admitted.size()));
    const auto foundWhereTheyAre = [this] {
        const GXObjectList now = view->objects();
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(view->indexOfObject(now[i].get()), qint32(i));
    };
    foundWhereTheyAre();
    for (const auto& object : refused)
        EXPECT_EQ(view->indexOfObject(object.get()), -1);
    view->sortUsingOrder(reversedOrder);
    EXPECT_EQ(view->objects(), GXObjectList(admitted.rbegin(), admitted.rend()));
    foundWhereTheyAre();
    view->removeObjects({ admitted[0], admitted[4], admitted[9] });
    GXObjectList kept;
    for (auto it = admitted.rbegin(); it != admitted.rend(); ++it) {
        if (*it != admitted[0] && *it != admitted[4] && *it != admitted[9])
            kept.push_back(*it);
    }
    EXPECT_EQ(view->objects(), kept);
    foundWhereTheyAre();
    EXPECT_EQ(view->indexOfObject(admitted[4].get()), -1);
    view->setDelegate(nullptr);
}

TEST_F(Grid, SortsStablyWithTheSelectionFollowingAndRefusesAnOrderThatIsNoPermutation)
{
    GXObjectList objects;
    for (int i = 0; i < 6; ++i) {
        auto o = std::make_shared<CountingObject>();
        o->id = i % 3;  // ties: each key twice
        objects.push_back(o);
    }
    view->addObjects(objects);
    view->layoutManager()->selectAtIndex(4, false, false);
    view->sortUsingFunction([](const GXCollectionViewItemObject& a, const GXCollectionViewItemObject& b) {
        return static_cast<const CountingObject&>(a).id - static_cast<const CountingObject&>(b).id;
    });
    const GXObjectList sorted {objects[0], objects[3], objects[1], objects[4], objects[2], objects[5]};
    EXPECT_EQ(view->objects(), sorted);
    EXPECT_EQ(view->layoutManager()->selectedIndexes(), GXIndexSet {3});
    EXPECT_EQ(view->layoutManager()->focusedIndex(), 3);
    const std::vector<qint32> bad[] = {{0, 0, 1, 2, 3, 4}, {0, 1, 2}, {0, 1, 2, 3, 4, 6}, {5, 4, 3, 2, 1, -1}};
    for (const auto& order : bad) {
        view->sortUsingOrder([&order](const GXObjectList&) { return order; });
        EXPECT_EQ(view->objects(), sorted) << order.size();
    }
    view->sortUsingOrder(reversedOrder);
    EXPECT_EQ(view->objects(), GXObjectList(sorted.rbegin(), sorted.rend()));
    EXPECT_EQ(view->layoutManager()->selectedIndexes(), GXIndexSet {2});
}

TEST_F(Grid, FailedObjectsRemovedAndCompletionReported)
{
    CompleteDelegate delegate;
    view->setDelegate(&delegate);
    view->setUseLoadComplete(true);
    view->setAcceptsRemoveFailedObject(true);
    GXObjectList objects;
    for (int i = 0; i < 4; ++i) {
        auto o = std::make_shared<CountingObject>();
        o->fail = i == 2;
        objects.push_back(o);
    }
    view->addObjects(objects);
    view->arrangeObjects();
    ASSERT_TRUE(waitFor([&] { return delegate.completes > 0; }));
    waitFor([] { return false; }, 50);
    EXPECT_EQ(view->count(), 3);
    EXPECT_EQ(view->indexOfObject(objects[2].get()), -1);
    EXPECT_TRUE(delegate.failedSeen);
    EXPECT_FALSE(view->hasLoadFailedObject());
    // Another grid's failure is not this grid's.
    GXCollectionView other;
    other.setItemPrototype(std::make_unique<GXCollectionViewItem>(QSizeF(50, 50)));
    auto failing = std::make_shared<CountingObject>();
    failing->fail = true;
    other.addObject(failing);
    other.arrangeObjects();
    ASSERT_TRUE(waitFor([&] { return failing->completed(); }));
    waitFor([] { return false; }, 50);
    EXPECT_TRUE(other.hasLoadFailedObject());
    EXPECT_FALSE(view->hasLoadFailedObject());
    view->setDelegate(nullptr);
}

TEST_F(Grid, ClicksShiftAndCtrl)
{
    for (int i = 0; i < 12; ++i)
        add("a.jpg");
    view->arrangeObjects();
    auto* lm = view->layoutManager();
    press(1);
    EXPECT_EQ(lm->selectedIndexes(), GXIndexSet {1});
    press(5, Qt::ShiftModifier);
    EXPECT_EQ(lm->selectedIndexes(), (GXIndexSet {1, 2, 3, 4, 5}));
    press(8, Qt::ControlModifier);
    EXPECT_EQ(lm->selectedIndexes(), (GXIndexSet {1, 2, 3, 4, 5, 8}));
    // Ctrl on a selected item takes it out only when the button goes up without a drag.
    GXMouseEvent down = click(3, Qt::ControlModifier);
    view->mouseDown(down);
    EXPECT_TRUE(lm->selectedIndexes().count(3));
    EXPECT_EQ(view->clearSelectionByCommandKeyItemIndex(), 3);
    down.type = GXMouseEvent::Up;
    view->mouseUp(down);
    EXPECT_FALSE(lm->selectedIndexes().count(3));
    // A plain click inside a selection narrows it at mouse up.
    press(4);
    EXPECT_EQ(lm->selectedIndexes(), GXIndexSet {4});
    // A click on the gap clears the selection and arms the rubber band.
    GXMouseEvent gap;
    gap.location = lm->frameOfIndex(0).bottomRight() + QPointF(4, 4);
    view->mouseDown(gap);
    EXPECT_TRUE(lm->selectedIndexes().empty());
    EXPECT_EQ(view->dragMode(), GXCollectionView::DragRubberBand);
    gap.type = GXMouseEvent::Up;
    view->mouseUp(gap);
}

// Clicks as the window system delivers them: pressed and released on the grid's viewport,
// where the selection overlay takes them first.
TEST_F(Grid, ClicksThroughTheEventPathInAnActiveAndAnInactiveWindow)
{
    for (int i = 0; i < 12; ++i)
        add("a.jpg");
    view->arrangeObjects();
    auto* lm = view->layoutManager();
    QWidget* surface = view->selectionLayer();
    QWidget other;
    QLineEdit field(&other);  // another window with a text field being edited
    other.show();
    struct Step {
        const char* what;
        bool otherWindowActive;
        qint32 index;
        Qt::KeyboardModifiers modifiers;
        GXIndexSet expected;
    };
    const Step steps[] = {
        { "plain click", false, 1, Qt::NoModifier, { 1 } },
        { "Ctrl adds", false, 6, Qt::ControlModifier, { 1, 6 } },
        { "Ctrl takes a selected one out", false, 6, Qt::ControlModifier, { 1 } },
        { "Ctrl adds, window inactive", true, 9, Qt::ControlModifier, { 1, 9 } },
        { "Shift from the anchor, window inactive", true, 11, Qt::ShiftModifier, { 9, 10, 11 } },
        { "Ctrl takes out, window inactive", true, 10, Qt::ControlModifier, { 9, 11 } },
        { "plain click, window inactive", true, 4, Qt::NoModifier, { 4 } },
    };
    for (const Step& step : steps) {
        if (step.otherWindowActive) {
            other.activateWindow();
            field.setFocus();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other)) << step.what;
            ASSERT_FALSE(view->hasFocus()) << step.what;
        }
        QTest::mouseClick(surface, Qt::LeftButton, step.modifiers, cellCenter(step.index));
        EXPECT_EQ(lm->selectedIndexes(), step.expected) << step.what;
    }
}

TEST_F(Grid, ScrollersAndContextMenusInTheLibrarysDarkLook)
{
    struct MenuDelegate : IGXCollectionViewDelegate {
        QMenu menu;
        QMenu* sub = menu.addMenu(QStringLiteral("Sort by"));
        bool collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&, QMenu** out) override
        {
            *out = &menu;
            return true;
        }
    } delegate;
    delegate.menu.addAction(QStringLiteral("Open"));
    delegate.sub->addAction(QStringLiteral("Name"));
    view->setDelegate(&delegate);
    for (int i = 0; i < 40; ++i)
        add("a.jpg");
    view->arrangeObjects();
    EXPECT_TRUE(qobject_cast<GXHUDScroller*>(view->verticalScrollBar()));
    EXPECT_TRUE(qobject_cast<GXHUDScroller*>(view->horizontalScrollBar()));

    QTest::mousePress(view->selectionLayer(), Qt::RightButton, Qt::NoModifier, cellCenter(0));
    ASSERT_TRUE(waitFor([&] { return delegate.menu.isVisible(); }, 3000));
    const QColor dark = GXMenuAppearance::palette().color(QPalette::Window);
    EXPECT_EQ(delegate.menu.palette().color(QPalette::Window), dark);
    EXPECT_EQ(delegate.sub->palette().color(QPalette::Window), dark) << "submenus are windows of their own";
    EXPECT_LT(dark.lightness(), 80);
    EXPECT_GT(delegate.menu.palette().color(QPalette::WindowText).lightness(), 160);
    delegate.menu.hide();
    view->setDelegate(nullptr);
}

TEST_F(Grid, KeyboardMoves)
{
    for (int i = 0; i < 10; ++i)
        add("a.jpg");
    view->arrangeObjects();
    view->setFocus();
    auto* lm = view->layoutManager();
    QTest::keyClick(view.get(), Qt::Key_Down);  // no focus: item 0
    EXPECT_EQ(lm->selectedIndexes(), GXIndexSet {0});
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(lm->selectedIndexes(), GXIndexSet {5});
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(lm->selectedIndexes(), (GXIndexSet {5, 6, 7}));
    QTest::keyClick(view.get(), Qt::Key_End);
    EXPECT_EQ(lm->selectedIndexes(), GXIndexSet {9});
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(lm->selectedItemCount(), 10);
    // Delete keys remove only when the grid accepts them.
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(view->count(), 10);
    view->setAcceptsKeyDelete(true);
    press(2);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(view->count(), 9);
}

TEST_F(Grid, RubberBandSelects)
{
    for (int i = 0; i < 12; ++i)
        add("a.jpg");
    view->arrangeObjects();
    auto* layer = view->selectionLayer();
    auto* lm = view->layoutManager();
    GXMouseEvent e;
    e.location = QPointF(5, 5);  // the margin, on no item
    layer->mouseDown(e);
    ASSERT_TRUE(layer->selection());
    e.type = GXMouseEvent::Dragged;
    e.location = lm->frameOfIndex(5).center();
    layer->mouseDragged(e);
    EXPECT_EQ(lm->selectedIndexes(), (GXIndexSet {0, 1, 4, 5}));
    e.type = GXMouseEvent::Up;
    layer->mouseUp(e);
    EXPECT_FALSE(layer->selection());
    EXPECT_EQ(lm->focusedIndex(), 0);
    EXPECT_EQ(lm->baseItemIndex(), 0);
}

TEST_F(Grid, ReLaidOnResize)
{
    for (int i = 0; i < 20; ++i)
        add("a.jpg");
    view->arrangeObjects();
    EXPECT_EQ(view->layoutManager()->columns(), 4);
    view->resize(800, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->layoutManager()->columns(), 7);
    EXPECT_EQ(view->layoutManager()->rows(), 3);
    // Only the rows on screen are realised.
    view->resize(300, 130);
    QCoreApplication::processEvents();
    EXPECT_LE(view->subviewIndexes().size(), 2u);
}

namespace {

struct DragDelegate : IGXCollectionViewDelegate {
    QStringList droppedIn;
    QStringList collectionViewWillDragAndDrop(GXCollectionView*) override { return {"SCAN"}; }
    std::optional<QStringList> collectionViewDropFilenames(GXCollectionView*, const GXObjectList& objects) override
    {
        QStringList paths;
        for (const auto& o : objects)
            paths.append(static_cast<Thumb*>(o.get())->filePath());
        return paths;
    }
    Qt::DropAction collectionViewDraggingEnteredFromFinder(GXCollectionView*, const GXDraggingInfo&) override
    {
        return Qt::CopyAction;
    }
    bool collectionViewDidDragAndDropFromFinder(GXCollectionView*, const QStringList& paths) override
    {
        droppedIn = paths;
        return true;
    }
};

} // namespace

TEST_F(Grid, DragOutReorderAndDropIn)
{
    DragDelegate delegate;
    view->setDelegate(&delegate);
    view->setAcceptsDropFinder(true);
    view->setAcceptsDropGMenu(true);
    std::vector<std::shared_ptr<Thumb>> objects;
    for (int i = 0; i < 8; ++i)
        objects.push_back(add(i % 2 ? "b.PNG" : "a.jpg"));
    view->arrangeObjects();
    auto* lm = view->layoutManager();
    press(3);

    std::unique_ptr<QMimeData> data = view->newDragMimeData();
    EXPECT_TRUE(data->hasFormat("application/x-lumeno-pasteboard"));
    EXPECT_TRUE(data->hasFormat("application/x-lumeno-gmenu"));
    EXPECT_EQ(data->data("SCAN"), QByteArray("collectionViewDidDragAndDrop:"));
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls().front(), QUrl::fromLocalFile(objects[3]->filePath()));

    // A real drag started from the pressed item, run by a stand-in for the platform's loop.
    QImage dragged;
    view->setDragExecutor([&](QDrag* drag) {
        dragged = drag->pixmap().toImage();
        EXPECT_EQ(view->dragMode(), GXCollectionView::DragDragging);
        return Qt::CopyAction;
    });
    GXMouseEvent down = click(3);
    view->mouseDown(down);
    down.type = GXMouseEvent::Dragged;
    down.location += QPointF(8, 8);
    view->mouseDragged(down);
    EXPECT_FALSE(dragged.isNull());
    EXPECT_EQ(view->dragMode(), GXCollectionView::DragIdle);

    // Item 3 onto the left half of item 4 is void; onto its right half moves it to index 4.
    GXDraggingInfo info;
    info.mimeData = data.get();
    info.source = view.get();
    const QRectF cell4 = lm->frameOfIndex(4);
    info.location = QPointF(cell4.left() + 10, cell4.center().y());
    EXPECT_EQ(view->draggingUpdated(info), Qt::MoveAction);
    EXPECT_EQ(view->dropTargetIndex(), -1);
    EXPECT_FALSE(view->performDragOperation(info));
    info.location = QPointF(cell4.right() - 10, cell4.center().y());
    view->draggingUpdated(info);
    EXPECT_EQ(view->dropTargetIndex(), 4);
    EXPECT_TRUE(view->performDragOperation(info));
    EXPECT_EQ(view->indexOfObject(objects[3].get()), 4);
    EXPECT_EQ(view->indexOfObject(objects[4].get()), 3);
    EXPECT_EQ(lm->selectedIndexes(), GXIndexSet {4});

    // Files from the file manager.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(fixtures() + "/c.tif")});
    info.mimeData = &files;
    info.source = nullptr;
    EXPECT_EQ(view->draggingEntered(info), Qt::IgnoreAction);  // not accepted yet
    view->setAcceptsDropFromFinder(true);
    EXPECT_EQ(view->draggingEntered(info), Qt::CopyAction);
    EXPECT_TRUE(view->performDragOperation(info));
    EXPECT_EQ(delegate.droppedIn, QStringList {fixtures() + "/c.tif"});
    view->setDelegate(nullptr);
}

TEST_F(Grid, DraggingOutRemovesOnlyOnAMoveAcceptedOutsideTheWindow)
{
    view->setAcceptsDropRemove(true);
    for (int i = 0; i < 8; ++i)
        add("a.jpg");
    view->arrangeObjects();
    QWidget* surface = view->selectionLayer();
    const QPoint inside = view->mapToGlobal(QPoint(20, 20));
    const QPoint outside = view->window()->frameGeometry().bottomRight() + QPoint(200, 200);
    const struct {
        const char* what;
        QPoint releasedAt;
        Qt::DropAction accepted;
        qint32 countAfter;
    } cases[] = {
        { "another program copied them", outside, Qt::CopyAction, 8 },
        { "released over nothing", outside, Qt::IgnoreAction, 8 },
        { "moved within the window", inside, Qt::MoveAction, 8 },
        { "a move accepted outside", outside, Qt::MoveAction, 7 },
    };
    for (const auto& c : cases) {
        bool dragged = false;
        view->setDragExecutor([&](QDrag*) {
            dragged = true;
            QCursor::setPos(c.releasedAt);
            return c.accepted;
        });
        // Pressed, then moved with the button held, on the grid as the window system sends it.
        QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, cellCenter(2));
        QTest::mouseMove(surface, cellCenter(2) + QPoint(12, 12));
        QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, cellCenter(2) + QPoint(12, 12));
        EXPECT_TRUE(dragged) << c.what;
        EXPECT_EQ(view->count(), c.countAfter) << c.what;
    }
}

TEST_F(Grid, DetachedGridUnloadsAndReloads)
{
    auto object = add("a.jpg");
    view->arrangeObjects();
    ASSERT_TRUE(waitFor([&] { return object->completed(); }));
    const qint32 id = object->cacheId();
    EXPECT_GE(id, 0);
    {
        GXCollectionView top;  // takes the cache over
        EXPECT_EQ(object->cacheId(), -1);
        EXPECT_FALSE(object->completed());
        view->arrangeObjects();  // a frame change does not restart a grid without the cache
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QCoreApplication::processEvents();
        EXPECT_FALSE(object->completed());
    }
    ASSERT_TRUE(waitFor([&] { return object->completed(); }));
    EXPECT_GE(object->cacheId(), 0);
}

// A name too long for its cell keeps its last number and extension: camera files differ there;
// where there is room it keeps an earlier number too (names that differ only there).
TEST(ThumbnailLabel, ElidesInTheMiddleKeepingTheLastNumber)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.5);
    const QFontMetrics metrics(font);
    const auto elided = [&](const QString& name, const QString& fitting) {
        return GXThumbnailCollectionViewItem::elidedLabel(name, metrics, metrics.horizontalAdvance(fitting));
    };
    EXPECT_EQ(elided(QStringLiteral("IMG_0001.jpg"), QStringLiteral("IMG_0001.jpg")), QStringLiteral("IMG_0001.jpg"));
    const struct {
        const char* name;
        const char* room;     // a text as wide as the cell
        const char* kept;     // what must end the label
    } cases[] = {
        {"IMG_20230318_091200.jpg", "IMG_…091200.jpg", "…091200.jpg"},
        {"DSC01234.JPG", "D…01234.JPG", "01234.JPG"},
        {"Holiday by the sea 12.mov", "Holiday…12.mov", "…12.mov"},
        {"crop_person01_1_pad.jpg", "cr…01_1_pad.jpg", "…01_1_pad.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString label = elided(QString::fromUtf8(c.name), QString::fromUtf8(c.room));
        EXPECT_TRUE(label.endsWith(QString::fromUtf8(c.kept))) << label.toStdString();
        EXPECT_TRUE(label.contains(QChar(0x2026))) << label.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(label), metrics.horizontalAdvance(QString::fromUtf8(c.room)));
    }
    // No room for the extension (a large desktop font in a small cell): the number stays.
    for (const char* room : {"IMG…jpg", "IMG_0001…", "…0001…"}) {
        const QString label = elided(QStringLiteral("IMG_0001.jpg"), QString::fromUtf8(room));
        EXPECT_TRUE(label.contains(QStringLiteral("0001"))) << room << ": " << label.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(label), metrics.horizontalAdvance(QString::fromUtf8(room))) << room;
    }
    // No number: the middle goes as usual.
    const QString plain = elided(QStringLiteral("Boardwalk at sunset.jpg"), QStringLiteral("Boardwalk…jpg"));
    EXPECT_TRUE(plain.contains(QChar(0x2026)));
    EXPECT_LE(metrics.horizontalAdvance(plain), metrics.horizontalAdvance(QStringLiteral("Boardwalk…jpg")));
}

// The name's line follows the desktop's font: a larger font makes it, and a named cell, taller.
TEST(ThumbnailLabel, TheNamesLineFollowsTheFont)
{
    const QFont saved = QGuiApplication::font();
    QFont small = saved;
    small.setPointSizeF(9);
    QGuiApplication::setFont(small);
    const double usual = GXThumbnailCollectionViewItem::labelHeight();
    EXPECT_GE(usual, GXThumbnailCollectionViewItem::kLabelHeight);
    QFont large = saved;
    large.setPointSizeF(18);
    QGuiApplication::setFont(large);
    const double larger = GXThumbnailCollectionViewItem::labelHeight();
    EXPECT_GT(larger, usual);
    EXPECT_GE(larger, QFontMetricsF(GXThumbnailCollectionViewItem::labelFont()).height());
    GXThumbnailCollectionViewItem named(QSizeF(100, 100), false);
    named.showThumbnailLabel(true);
    EXPECT_DOUBLE_EQ(named.viewSize().height(), 100 + larger + GXThumbnailCollectionViewItem::kLabelGap);
    QGuiApplication::setFont(saved);
}

// Keeps the font of every piece of text painted through it.
class TextFontRecorder : public QPaintDevice {
public:
    struct Text {
        QString text;
        QFont font;
    };
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<Text>& texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: case PdmHeight: return 1000;
        case PdmWidthMM: case PdmHeightMM: return 264;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) { }
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override { }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { }
        void drawPath(const QPainterPath&) override { }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append({item.text(), item.font()}); }
        Type type() const override { return User; }
        QList<Text> texts;
    };
    mutable Engine m_engine;
};

// The captions follow the application's font (the desktop's), at their size relative to it.
// A name cut to fit its cell shows whole in the cell's tool tip; a name shown whole has none.
TEST_F(Grid, ANameCutInItsLabelShowsWholeInTheToolTip)
{
    const QString longName = QStringLiteral("crop_person01_1_pad_of_the_garden_party.jpg");
    ASSERT_TRUE(QFile::exists(fixtures() + "/" + longName) || QFile::copy(fixtures() + "/a.jpg", fixtures() + "/" + longName));
    add(longName);
    add("a.jpg");
    view->arrangeObjects();
    ASSERT_TRUE(waitFor([&] { return allCompleted(*view); }));
    // The labels are cut as they are drawn.
    view->grab();
    const auto tipAt = [&](qint32 index) {
        const QPoint at = cellCenter(index);
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &help);
        return QToolTip::text();
    };
    // The whole name first: the tip of the one before lingers a moment as it hides.
    EXPECT_TRUE(tipAt(1).isEmpty()) << tipAt(1).toStdString();
    EXPECT_EQ(tipAt(0), longName);
    QToolTip::hideText();
}

TEST_F(Grid, CaptionsFollowTheApplicationFont)
{
    add("a.jpg");
    view->arrangeObjects();
    ASSERT_TRUE(waitFor([&] { return allCompleted(*view); }));
    const QFont shipped = QApplication::font();
    for (const QFont& desktop : {QFont(QStringLiteral("DejaVu Serif"), 15), QFont(QStringLiteral("Liberation Mono"), 8)}) {
        QApplication::setFont(desktop);
        TextFontRecorder device;
        view->render(&device);
        const auto caption = std::find_if(device.texts().cbegin(), device.texts().cend(),
                                          [](const TextFontRecorder::Text& t) { return t.text == QLatin1String("a.jpg"); });
        ASSERT_NE(caption, device.texts().cend()) << desktop.family().toStdString();
        EXPECT_EQ(caption->font.family(), desktop.family());
        EXPECT_DOUBLE_EQ(caption->font.pointSizeF(), desktop.pointSizeF() * 11 / 13);
    }
    QApplication::setFont(shipped);
}
