// The view-manager lock across real threads: what each purpose may do while the other holds
// the lock, that the main thread keeps serving its events while it waits, and that a catalog
// event arriving from the real registration thread during a view switch completes.
#include "app/tests/FakeAddOns.h"
#include "app/tests/FrameFixture.h"

#include "app/addon/ExecType.h"
#include "app/viewstack/RightPaneViewStack.h"
#include "app/viewstack/ViewManager.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "common/settings/ViewSettings.h"

#include "platform/core/MainThread.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Runs `work` on another thread that takes the lock with `tag`, holds it for `hold` and
// releases it; answers once the lock is held.
class Holder {
public:
    Holder(ViewManager& manager, int tag, std::chrono::milliseconds hold)
    {
        m_thread = std::thread([&manager, tag, hold, this] {
            manager.lockViewManager(tag);
            m_held = true;
            std::this_thread::sleep_for(hold);
            manager.unlockViewManager();
        });
        while (!m_held)
            std::this_thread::sleep_for(1ms);
    }
    ~Holder() { m_thread.join(); }

private:
    std::thread m_thread;
    std::atomic<bool> m_held { false };
};

// Counts main-thread timer events while the test waits inside a lock call.
class Ticker {
public:
    Ticker()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { ++ticks; });
        m_timer.start();
    }
    int ticks = 0;

private:
    QTimer m_timer;
};

TEST(ViewManager, EachPurposeWaitsOrGoesAheadAsTheHolderAllows)
{
    ViewManager manager;
    // A request while a request holds the lock goes ahead without it, at once.
    ASSERT_TRUE(manager.tryLockViewManager(ViewManager::kViewRequest));
    EXPECT_FALSE(manager.lockViewManagerIfNeeded(ViewManager::kViewRequest));
    EXPECT_EQ(manager.condition(), ViewManager::kViewRequest);
    // Only the holder releases.
    std::thread([&manager] { manager.unlockViewManager(); }).join();
    EXPECT_TRUE(manager.isLocked());
    manager.unlockViewManager();
    EXPECT_EQ(manager.condition(), ViewManager::kFree);

    {
        // A catalog event on the main thread while another thread delivers one: ahead at once.
        Holder holder(manager, ViewManager::kCatalogEvent, 200ms);
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(manager.isNeedsLockViewManager(ViewManager::kCatalogEvent));
        EXPECT_LT(waited.elapsed(), 150);
        // A request waits for that delivery, and the main thread serves its events meanwhile.
        Ticker ticker;
        EXPECT_TRUE(manager.lockViewManagerIfNeeded(ViewManager::kViewRequest));
        EXPECT_GT(ticker.ticks, 3);
        manager.unlockViewManager();
    }

    // A catalog event on another thread waits while the main thread holds the lock.
    ASSERT_TRUE(manager.tryLockViewManager(ViewManager::kViewRequest));
    auto delivered = std::async(std::launch::async, [&manager] {
        const bool took = manager.isNeedsLockViewManager(ViewManager::kCatalogEvent);
        if (took)
            manager.unlockViewManager();
        return took;
    });
    EXPECT_EQ(delivered.wait_for(100ms), std::future_status::timeout);
    manager.unlockViewManager();
    EXPECT_TRUE(delivered.get());
}

TEST(ViewManager, TheHolderOfTheLockNeverWaitsForItself)
{
    // A catalog event delivered on the main thread holds the lock; a view it updates asks
    // for the lock as a request: it goes ahead instead of waiting forever.
    ViewManager manager;
    ASSERT_TRUE(manager.isNeedsLockViewManager(ViewManager::kCatalogEvent));
    EXPECT_FALSE(manager.lockViewManagerIfNeeded(ViewManager::kViewRequest));
    EXPECT_FALSE(manager.lockViewManagerServingEvents(ViewManager::kViewRequest));
    manager.unlockViewManager();
}

TEST(ViewManager, ACatalogEventGoesToTheMainThreadWhileTheMainThreadHoldsTheLock)
{
    ViewManager manager;
    ASSERT_TRUE(manager.tryLockViewManager(ViewManager::kViewRequest));
    std::atomic<bool> onMain { false };
    std::atomic<bool> done { false };
    std::thread worker([&] {
        manager.performCatalogEvent([&] { onMain = platform::MainThread::isCurrent(); });
        done = true;
    });
    // The main thread does not release the lock; it only serves its events.
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(manager.isHeldByCurrentThread()) << "the delivery borrowed nothing";
    manager.unlockViewManager();

    // With the lock free it is delivered on the calling thread, under the lock.
    std::thread([&] {
        manager.performCatalogEvent([&] {
            onMain = platform::MainThread::isCurrent();
            done = manager.condition() == ViewManager::kCatalogEvent && manager.isHeldByCurrentThread();
        });
    }).join();
    EXPECT_FALSE(onMain);
    EXPECT_TRUE(done);
    EXPECT_FALSE(manager.isLocked());
}

// A catalog opened in a private folder, with its registration thread, and a fake add-on whose
// new view stops the registration while it is made, that is, while the view switch holds the
// view-manager lock.
class CatalogDuringSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(m_dir.filePath("library"));
        QDir().mkpath(m_dir.filePath("data/Fthumb"));
        // One picture, so that a pass reaches its sensing step.
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(m_dir.filePath("library/one.jpg"), "JPG"));
        m_catalog = CORVEXHelper::instance();
        m_catalog->setThumbnailFolderPath(m_dir.filePath("data/Fthumb"));
        m_catalog->initializeMNLWithPath(m_dir.filePath("data/MNL"));
        m_catalog->initializeDBWithPath(m_dir.filePath("data/imgdata"));
        ASSERT_TRUE(m_catalog->isCatalogOpen()) << m_catalog->catalogOpenError().toStdString();
        auto view = std::make_shared<ViewSettings>();
        view->setManagedFolderArray({ m_dir.filePath("library") });
        view->setRegisterAnalysisInformationToDB(true);
        view->setUseFaceDetection(false);
        m_preferences.setViewSettings(view);
        m_catalog->setPreferenceSettings(&m_preferences);
        m_catalog->setTickInterval(3600 * 1000);
        m_catalog->baseInfoRegister();

        m_folder.add("Alpha", fake::entryData("org.alpha"));
        m_host = std::make_unique<frame::Host>(m_folder.path());
        m_host->show();
        m_host->controller.viewStack().showFolderView();
        ASSERT_EQ(launch("FakeViewA"), kStatusOK);
    }
    void TearDown() override
    {
        UpdateCorvexObjects::removeDBUpdateNotificationObserver(this);
        m_host.reset();
        m_catalog->terminateDB();
        m_catalog->terminateMNL();
        CORVEXHelper::terminate();
    }
    StatusCode launch(const char* className)
    {
        return m_host->controller.loadAndExecAddOn(QString(), frame::action("org.alpha", QLatin1String(className)),
                                                   kExecTypeAction, nullptr);
    }

    QTemporaryDir m_dir;
    CORVEXHelper* m_catalog = nullptr;
    PreferenceSettings m_preferences;
    fake::AddOnFolder m_folder;
    std::unique_ptr<frame::Host> m_host;
};

TEST_F(CatalogDuringSwitch, ANotificationOfTheRegistrationThreadDuringAViewSwitchIsDeliveredAndTheSwitchCompletes)
{
    RightPaneViewStack& stack = m_host->controller.viewStack();
    std::atomic<bool> switching { false };
    std::atomic<bool> sensing { false };
    // The pass waits until the switch holds the lock, then announces a finished batch, as
    // its sensing does after every batch, from the registration thread.
    m_catalog->setSensingStep([&](CORVEXHelper&, const CorvexObjectList&, const CORVEXHelper::CancelWord* cancel, bool) {
        sensing = true;
        while (!switching)
            std::this_thread::sleep_for(1ms);
        UpdateCorvexObjects::dbUpdateNotification(QLatin1String(UpdateCorvexObjects::kSensingInfoUpdate),
                                                  QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateState),
                                                  QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateUpdate),
                                                  std::make_shared<UpdateCorvexObjects>());
        return quint32(cancel->load() == CORVEXHelper::kThreadRunning ? 0 : 2);
    });
    // The views' side of the catalog events: each is delivered under the lock, reading the stack.
    std::mutex seenLock;
    QStringList seen;
    UpdateCorvexObjects::setDBUpdateNotificationObserver(
        this, nullptr,
        [&](const platform::Notification& n) {
            stack.viewManager().performCatalogEvent([&] {
                const QString state = n.userInfo.value("sensing info update state").toString();
                std::lock_guard guard(seenLock);
                seen.append(QString("%1 %2 entries").arg(state).arg(stack.stackRightViewInfoArray().size()));
            });
        },
        nullptr);
    // The new view, while it is being made under the lock, pauses the registration and so
    // waits for the running pass.
    const platform::ObserverId stopper = platform::NotificationCenter::defaultCenter().addObserver(
        QLatin1String(fake::kNotification), nullptr, [&](const platform::Notification& n) {
            if (n.userInfo.value("class").toString() == "FakeViewB" && n.userInfo.value("call").toString() == "createView") {
                EXPECT_TRUE(stack.viewManager().isHeldByCurrentThread());
                switching = true;
                m_catalog->stopBackgroundRegistering();
            }
        });
    m_catalog->forceStopRegisteringEntrustIntervalTimer(0);
    m_catalog->checkBackGroundRegisteringStart();
    QElapsedTimer started;
    started.start();
    while (!sensing && started.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    ASSERT_TRUE(sensing) << "the pass reaches its sensing step";

    // Without the main thread taking the delivery, this would never return.
    std::atomic<bool> finished { false };
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !finished; ++i)
            std::this_thread::sleep_for(100ms);
        if (!finished) {
            std::fprintf(stderr, "deadlock: the view switch and the catalog event wait for each other\n");
            std::abort();
        }
    });
    const StatusCode status = launch("FakeViewB");
    finished = true;
    watchdog.join();
    platform::NotificationCenter::defaultCenter().removeObserver(stopper);
    m_catalog->startBackgroundRegistering();

    EXPECT_EQ(status, kStatusOK);
    EXPECT_EQ(stack.displayingAddOnView()->className(), QStringLiteral("FakeViewB"));
    EXPECT_FALSE(stack.viewManager().isLocked());
    EXPECT_FALSE(m_catalog->isAliveBackgroundThread());
    std::lock_guard guard(seenLock);
    ASSERT_EQ(seen.size(), 2) << seen.join(", ").toStdString();
    EXPECT_EQ(seen.first(), QStringLiteral("sensing info update start 1 entries"));
    // Delivered while the old view was still the one on the stack.
    EXPECT_EQ(seen.last(), QStringLiteral("sensing info update update 1 entries"));
}

} // namespace
