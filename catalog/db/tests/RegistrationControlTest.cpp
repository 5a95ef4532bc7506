// Registration control: the tick, the nestable pause, user activity, and the synchronous
// stop that every writer makes, driven tick by tick against a real registration thread.
#include "CatalogFixtures.h"

#include "catalog/db/EventInfo.h"
#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

using namespace fixtures;

namespace {

class RegistrationControl : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        setPreferences(true);
        m_helper->setTickInterval(3600 * 1000); // the test gives every tick itself
        // The pass's sensing step has tests of its own; here it senses nothing.
        m_helper->setSensingStep([](CORVEXHelper&, const CorvexObjectList&, const CORVEXHelper::CancelWord*, bool) {
            return quint32(0);
        });
        ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("one.jpg")), 8, 8));
    }

    // A pass whose sensing step runs until it is told to stop.
    void installEndlessSensing()
    {
        m_helper->setSensingStep([this](CORVEXHelper&, const CorvexObjectList&, const CORVEXHelper::CancelWord* cancel,
                                        bool) -> quint32 {
            m_sensingEntered = true;
            while (cancel->load() == CORVEXHelper::kThreadRunning)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (m_hopWhenStopped)
                platform::MainThread::run([this] { m_hopServed = true; }, true);
            return cancel->load();
        });
    }

    void waitUntil(const std::function<bool()>& done, int ms = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done()) << "timed out";
    }

    // Ticks until a pass starts; answers how many ticks it took.
    int ticksUntilPass(int limit)
    {
        for (int i = 1; i <= limit; ++i) {
            m_helper->checkBackGroundRegisteringStart();
            if (m_helper->isAliveBackgroundThread() || m_helper->backgroundProcessComplete())
                return i;
        }
        return -1;
    }

    std::atomic<bool> m_sensingEntered{false};
    std::atomic<bool> m_hopWhenStopped{false};
    std::atomic<bool> m_hopServed{false};
};

TEST_F(RegistrationControl, NothingHappensBeforeTheBaseInformationIsRegistered)
{
    m_helper->forceStopRegisteringEntrustIntervalTimer(0);
    m_helper->checkBackGroundRegisteringStart();
    EXPECT_FALSE(m_helper->isAliveBackgroundThread());
    // A pause and resume during the scan count their level but leave the pause in place.
    m_helper->stopBackgroundRegistering();
    m_helper->startBackgroundRegistering(5);
    EXPECT_EQ(m_helper->stopNestCount(), 0);
    EXPECT_TRUE(m_helper->stopBackgroundRegisteringInfinity());
    EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), -1);
    m_helper->baseInfoRegister();
    // The first start request after the scan lifts it; the resume fires one tick at once.
    m_helper->setBackgroundProcessStartRequest(true);
    m_helper->startBackgroundRegistering(5);
    EXPECT_FALSE(m_helper->stopBackgroundRegisteringInfinity());
    EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), 4);
}

TEST_F(RegistrationControl, PausesNestAndOnlyTheOutermostResumeLiftsThem)
{
    m_helper->baseInfoRegister();
    m_helper->stopBackgroundRegistering();
    m_helper->stopBackgroundRegistering();
    m_helper->startBackgroundRegistering(7);
    EXPECT_EQ(m_helper->stopNestCount(), 1);
    EXPECT_TRUE(m_helper->stopBackgroundRegisteringInfinity());
    EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), -1);
    // A writer while paused neither changes the delay nor waits.
    EXPECT_TRUE(m_helper->stopRegisteringSyncWithTime(5));
    EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), -1);
    m_helper->stopRegisteringUserInUseWithTime(15);
    EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), -1);
    m_helper->startBackgroundRegistering(7);
    EXPECT_EQ(m_helper->stopNestCount(), 0);
    EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), 6);
    // A resume at level 0 sets the delay and fires a tick without counting below zero.
    m_helper->startBackgroundRegistering(3);
    EXPECT_EQ(m_helper->stopNestCount(), 0);
    EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), 2);
}

TEST_F(RegistrationControl, APassStartsOnTheTickThatFindsTheDelayRunOut)
{
    NotificationLog log;
    m_helper->baseInfoRegister();
    m_helper->forceStopRegisteringEntrustIntervalTimer(3);
    EXPECT_EQ(ticksUntilPass(10), 4);
    waitUntil([&] { return m_helper->backgroundProcessComplete(); });
    EXPECT_EQ(log.entries().size(), 5);
    // A complete library starts nothing more until the mark is cleared.
    log.clear();
    for (int i = 0; i < 5; ++i)
        m_helper->checkBackGroundRegisteringStart();
    EXPECT_TRUE(log.entries().isEmpty());
}

TEST_F(RegistrationControl, UserActivityKeepsPushingTheStartAwayAndStopsARunningPass)
{
    installEndlessSensing();
    m_helper->baseInfoRegister();
    for (int i = 0; i < 20; ++i) {
        m_helper->forceStopRegisteringEntrustIntervalTimer(5);
        m_helper->checkBackGroundRegisteringStart();
        ASSERT_FALSE(m_helper->isAliveBackgroundThread());
    }
    m_helper->forceStopRegisteringEntrustIntervalTimer(0);
    m_helper->checkBackGroundRegisteringStart();
    waitUntil([&] { return m_sensingEntered.load(); });
    // The next user event: within one tick the pass is stopped (on a stop thread).
    m_helper->forceStopRegisteringEntrustIntervalTimer(5);
    m_helper->checkBackGroundRegisteringStart();
    waitUntil([&] { return !m_helper->isAliveBackgroundThread(); });
    EXPECT_EQ(m_helper->backgroundThreadState(), CORVEXHelper::kThreadIdle);
    EXPECT_FALSE(m_helper->backgroundProcessComplete());
    // A drag withdraws the request: nothing starts even once the delay ran out.
    m_helper->forceStopRegisteringInfinityEntrustIntervalTimer();
    EXPECT_FALSE(m_helper->backgroundProcessStartRequest());
    EXPECT_EQ(ticksUntilPass(5), -1);
}

TEST_F(RegistrationControl, AWriterWaitsForThePassWhileServingTheEventsThePassNeedsAndThePassComesBackAfterTheDelay)
{
    installEndlessSensing();
    m_hopWhenStopped = true;
    m_helper->baseInfoRegister();
    m_helper->forceStopRegisteringEntrustIntervalTimer(0);
    m_helper->checkBackGroundRegisteringStart();
    waitUntil([&] { return m_sensingEntered.load(); });
    // The pass, asked to stop, hops to this thread and waits for it: the writer must keep
    // this thread's events going or neither would ever finish.
    EXPECT_TRUE(m_helper->stopRegisteringSyncWithTime(5));
    EXPECT_TRUE(m_hopServed.load());
    EXPECT_FALSE(m_helper->isAliveBackgroundThread());
    EXPECT_EQ(m_helper->backgroundThreadState(), CORVEXHelper::kThreadIdle);
    EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), 5);
    // The writer done, the pass comes back on the tick after its delay has run out.
    m_hopWhenStopped = false;
    m_sensingEntered = false;
    EXPECT_EQ(ticksUntilPass(10), 6);
    waitUntil([&] { return m_sensingEntered.load(); });
    EXPECT_TRUE(m_helper->stopRegisteringSyncWithTime(5));
    EXPECT_FALSE(m_helper->isAliveBackgroundThread());
}

TEST_F(RegistrationControl, AServicesWriteGoesThroughTheWriteGateAndWaitsForTheRunningPass)
{
    installEndlessSensing();
    m_helper->baseInfoRegister();
    m_helper->forceStopRegisteringEntrustIntervalTimer(0);
    m_helper->checkBackGroundRegisteringStart();
    waitUntil([&] { return m_sensingEntered.load(); });
    // The event service reaches the registration thread only through the context's gate.
    const EventInfo info(QColor(1, 2, 3), QString());
    CorvexObjectPtr master;
    EXPECT_EQ(m_helper->events().registerEventMasterObject(1, 0, QStringLiteral("M"), &info, &master), 0u);
    EXPECT_TRUE(master);
    EXPECT_FALSE(m_helper->isAliveBackgroundThread());
    EXPECT_EQ(m_helper->backgroundThreadState(), CORVEXHelper::kThreadIdle);
    EXPECT_EQ(m_helper->backgroundProcStartDelayTime(), CORVEXHelper::kWriteDelayTicks);
}

TEST_F(RegistrationControl, AStopAskedForByThePassItselfDoesNotWaitForItself)
{
    std::atomic<bool> returned{false};
    const int observer = 0;
    UpdateCorvexObjects::setDBUpdateNotificationObserver(
        &observer, nullptr,
        [&](const platform::Notification&) {
            // An observer of the pass's own notifications writes to the catalog.
            m_helper->stopRegisteringSyncWithTime(5);
            m_helper->stopBackgroundRegistering();
            m_helper->startBackgroundRegistering(5);
            returned = true;
        },
        nullptr);
    m_helper->baseInfoRegister();
    m_helper->forceStopRegisteringEntrustIntervalTimer(0);
    m_helper->checkBackGroundRegisteringStart();
    waitUntil([&] { return returned.load() && !m_helper->isAliveBackgroundThread(); });
    UpdateCorvexObjects::removeDBUpdateNotificationObserver(&observer);
    EXPECT_EQ(m_helper->backgroundThreadState(), CORVEXHelper::kThreadIdle);
}

TEST_F(RegistrationControl, SwitchingAnalysisOffAnnouncesCompletionAndOnAgainReopensTheWork)
{
    m_helper->setBackgroundProcessComplete(true);
    NotificationLog log;
    setPreferences(false);
    EXPECT_EQ(log.entries(), QStringList{QStringLiteral("sensing|sensing info update complete")});
    EXPECT_FALSE(m_helper->registerAnalysisInformationToDB());
    EXPECT_FALSE(m_helper->useFaceDetection());
    m_helper->setBackgroundProcessComplete(true);
    log.clear();
    setPreferences(true);
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_FALSE(m_helper->backgroundProcessComplete());
    // A change of folders alone starts no scan and leaves the completion mark.
    m_helper->setBackgroundProcessComplete(true);
    setPreferences(true, {m_dir.filePath(QStringLiteral("elsewhere"))});
    EXPECT_EQ(m_helper->managedFolders(), QStringList{m_dir.filePath(QStringLiteral("elsewhere"))});
    EXPECT_TRUE(m_helper->backgroundProcessComplete());
}

TEST_F(RegistrationControl, DetailLoadsWithoutAListDoNothing)
{
    EXPECT_EQ(m_helper->loadDetailInfoObjects(nullptr, kCorvexFileObjectType), kCatalogSuccess);
    EXPECT_EQ(m_helper->releaseDetailInfoObjects(nullptr, kCorvexFileObjectType), kCatalogSuccess);
}

} // namespace
