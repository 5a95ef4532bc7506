// The registration thread: the order of its notifications, the high-priority files, a stop
// between units, and a pass whose thread cannot start, over real files.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/objects/CorvexFileObject.h"
#include "platform/testsupport/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <system_error>
#include <thread>

using namespace fixtures;

namespace {

// Starts passes of the registration thread on m_helper and checks them from two sides: the
// notifications a NotificationLog collects, and the states the file records end in.
// baseInfoRegister records the pictures at state 0, and a pass then takes them to 20 in units of
// up to 100. A log is made after that scan, so it holds the pass's notifications alone. Since
// sensing is replaced by a step that does nothing, no file goes beyond 20.
class RegistrationThread : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        setPreferences(true);
        // With so long a tick interval the timer does not start a pass in the middle of a test;
        // passes come from the explicit calls.
        m_helper->setTickInterval(3600 * 1000);
        senseNothing();
    }

    // The pass's sensing step has tests of its own; here it senses nothing.
    void senseNothing()
    {
        m_helper->setSensingStep([](CORVEXHelper&, const CorvexObjectList&, const CORVEXHelper::CancelWord*, bool) {
            return quint32(0);
        });
    }

    // Names are padded to four digits, p0000.jpg, p0001.jpg and so on, so the order by name is the
    // order by number.
    void makePictures(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(writeJpeg(libraryFile(QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0'))), 16, 16));
    }

    void runPass()
    {
        m_helper->forceStopRegisteringEntrustIntervalTimer(0);
        m_helper->checkBackGroundRegisteringStart();
        QElapsedTimer t;
        t.start();
        // Waits until the thread has ended and the state is back to 0. Events are processed
        // meanwhile, because whatever is posted to this thread would otherwise not be delivered.
        // After 60 seconds the loop gives up instead of hanging, and a thread still alive then
        // fails the assertion below.
        while ((m_helper->isAliveBackgroundThread() || m_helper->backgroundThreadState() != 0) && t.elapsed() < 60000) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(m_helper->isAliveBackgroundThread());
    }

    int countInState(qint64 state)
    {
        int n = 0;
        for (const CorvexObjectPtr& f : files())
            n += intOf(std::static_pointer_cast<CorvexFileObject>(f)->fileState()) == state;
        return n;
    }
};

TEST_F(RegistrationThread, AnEmptyCatalogAnnouncesOnlyTheSensingStep)
{
    m_helper->baseInfoRegister();
    NotificationLog log;
    runPass();
    // With no files there is no detail step to announce, but the sensing step is announced all the
    // same and the pass counts as complete.
    EXPECT_EQ(log.entries(), (QStringList{QStringLiteral("sensing|sensing info update start"),
                                          QStringLiteral("sensing|sensing info update complete")}));
    EXPECT_TRUE(m_helper->backgroundProcessComplete());
}

TEST_F(RegistrationThread, APassAnnouncesEachStepInOrder)
{
    makePictures(3);
    m_helper->baseInfoRegister();
    NotificationLog log;
    runPass();
    EXPECT_EQ(log.entries(), (QStringList{QStringLiteral("detail|detail info update start"),
                                          QStringLiteral("detail|detail info update update"),
                                          QStringLiteral("detail|detail info update complete"),
                                          QStringLiteral("sensing|sensing info update start"),
                                          QStringLiteral("sensing|sensing info update complete")}));
    EXPECT_TRUE(m_helper->backgroundProcessComplete());
    EXPECT_EQ(countInState(20), 3);
    // The unit's change set names the files and their new state.
    const auto sets = log.changeSets();
    // One change set for each of the five notifications, in the same order, so index 1 is the
    // detail update. Three files fit in one unit, hence a single update.
    ASSERT_EQ(sets.size(), 5u);
    EXPECT_EQ(sets[1]->updateFiles().size(), 3u);
    QStringList props;
    sets[1]->queryChangePropertiesWithFile(sets[1]->updateFiles().front().get(), &props, nullptr, nullptr);
    EXPECT_TRUE(props.contains(QStringLiteral("fileState")));
}

TEST_F(RegistrationThread, HighPriorityFilesGoFirstAndOnlyOnce)
{
    makePictures(3);
    m_helper->baseInfoRegister();
    // By name p0002.jpg is the last of the three, so its coming first is due to its priority.
    const CorvexObjectPtr urgent = fileAt(libraryFile(QStringLiteral("p0002.jpg")));
    ASSERT_TRUE(urgent);
    auto stranger = std::make_shared<CorvexFileObject>(); // not in the catalog: passed over
    m_helper->addHighPrioritySensingFileObjects({stranger, urgent, urgent});
    NotificationLog log;
    runPass();
    const QStringList entries = log.entries();
    // The urgent file's update, then detail start, update and complete, then sensing start and
    // complete. The priority file is done before the detail step announces its start.
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[0], QLatin1String("detail|detail info update update"));
    EXPECT_EQ(entries[1], QLatin1String("detail|detail info update start"));
    const auto sets = log.changeSets();
    // Added twice, the file is in the change set once, and the ordinary unit at index 2 holds the
    // other 3 - 1 = 2.
    EXPECT_EQ(sets[0]->updateFiles(), CorvexObjectList{urgent});
    const CorvexObjectList rest = sets[2]->updateFiles();
    EXPECT_EQ(rest.size(), 2u);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), urgent), 0);
    EXPECT_TRUE(m_helper->highPrioritySensingFileObjects().empty());
}

TEST_F(RegistrationThread, AStopBetweenUnitsEndsThePassWithoutCompletionAndTheNextPassGoesOn)
{
    makePictures(250);
    m_helper->baseInfoRegister();
    NotificationLog log;
    // Only the address of this variable matters: it identifies the observer for the removal, so it
    // must live until then.
    const int observer = 0;
    bool stopped = false;
    UpdateCorvexObjects::setDBUpdateNotificationObserver(
        &observer,
        [&](const platform::Notification& n) {
            if (!stopped && n.userInfo.value(QStringLiteral("detail info update state")).toString()
                                == QLatin1String("detail info update update")) {
                stopped = true;
                m_helper->cancelBackgroundThread(CORVEXHelper::kThreadStopRequested);
            }
        },
        nullptr, nullptr);
    runPass();
    // The callback refers to locals of this test, so it has to be removed before they go out of
    // scope.
    UpdateCorvexObjects::removeDBUpdateNotificationObserver(&observer);
    EXPECT_EQ(log.entries(), (QStringList{QStringLiteral("detail|detail info update start"),
                                          QStringLiteral("detail|detail info update update"),
                                          QStringLiteral("detail|detail info update stop")}));
    EXPECT_FALSE(m_helper->backgroundProcessComplete());
    // 250 files make units of 100, 100 and 50. The stop asked for during the first update lets
    // that unit stand and leaves 150 at state 0; the next pass takes those in two updates, 100 and
    // 50.
    EXPECT_EQ(countInState(20), 100);
    EXPECT_EQ(countInState(0), 150);
    log.clear();
    runPass();
    EXPECT_EQ(log.states("detail"), (QStringList{QStringLiteral("detail info update start"),
                                                 QStringLiteral("detail info update update"),
                                                 QStringLiteral("detail info update update"),
                                                 QStringLiteral("detail info update complete")}));
    EXPECT_EQ(countInState(20), 250);
}

TEST_F(RegistrationThread, AStopInTheMiddleOfAUnitWritesWhatItCollected)
{
    makePictures(1500);
    m_helper->baseInfoRegister();
    NotificationLog log;
    // The stop arrives from another thread at a moment of its own choosing, in the middle of
    // some unit; whatever that moment is, each file is either fully registered or untouched.
    m_helper->forceStopRegisteringEntrustIntervalTimer(0);
    // Started by hand and not through runPass, which would wait for the pass to end before the
    // stop could be sent.
    m_helper->checkBackGroundRegisteringStart();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    m_helper->stopRegisteringSyncWithTime(5);
    ASSERT_FALSE(m_helper->isAliveBackgroundThread());
    const QStringList states = log.states("detail");
    if (!states.contains(QStringLiteral("detail info update stop")))
        GTEST_SKIP() << "the pass finished before the stop arrived";
    EXPECT_FALSE(states.contains(QStringLiteral("detail info update complete")));
    reopen(); // what was written is what counts
    std::recursive_mutex lock;
    const CorvexObjectList all = files();
    CorvexUtilWrapper::loadDetailInfoObjects(all, 1, lock);
    int registered = 0;
    for (const CorvexObjectPtr& o : all) {
        auto f = std::static_pointer_cast<CorvexFileObject>(o);
        const qint64 state = intOf(f->fileState());
        ASSERT_TRUE(state == 0 || state == 20) << state;
        // State and detail information must be stored together: a file at 20 without its
        // information, or at 0 with it, would be half registered.
        EXPECT_EQ(state == 20, f->fileObjectInfo() != nullptr);
        registered += state == 20;
    }
    // On a loaded machine the stop may come after the last unit was written, before the pass
    // said it was complete: nothing was left to stop.
    if (registered == 1500)
        GTEST_SKIP() << "the stop came after the last file was written";
    // What SetUp gave the helper is given again after the reopen, before the pass that finishes
    // the rest.
    setPreferences(true);
    m_helper->setTickInterval(3600 * 1000);
    senseNothing();
    m_helper->baseInfoRegister();
    runPass();
    EXPECT_EQ(countInState(20), 1500);
    EXPECT_EQ(files().size(), 1500u);
}

TEST_F(RegistrationThread, APassWhoseThreadCannotStartSaysSoAndLeavesTheStateIdle)
{
    makePictures(2);
    m_helper->baseInfoRegister();
    // As in a process out of threads or address space.
    m_helper->registrationThread().setThreadStarter([](std::function<void()>) -> std::thread {
        // std::thread reports a failed start with this exception type. The start call has to catch
        // it, as an escape would fail the test here.
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    m_helper->forceStopRegisteringEntrustIntervalTimer(0);
    m_helper->checkBackGroundRegisteringStart();
    EXPECT_FALSE(m_helper->isAliveBackgroundThread());
    EXPECT_EQ(m_helper->backgroundThreadState(), CORVEXHelper::kThreadIdle);
    EXPECT_FALSE(m_helper->backgroundProcessComplete());
    EXPECT_TRUE(m_helper->lastRegistrationError().startsWith(QLatin1String("The registration thread cannot start")))
        << m_helper->lastRegistrationError().toStdString();
    // A writer finds no pass to wait for.
    EXPECT_TRUE(m_helper->stopRegisteringSyncWithTime(0));
    EXPECT_EQ(countInState(0), 2);
    // Threads to be had again: the next tick's pass does the work and forgets the error.
    m_helper->registrationThread().setThreadStarter(
        [](std::function<void()> body) { return std::thread(std::move(body)); });
    runPass();
    EXPECT_TRUE(m_helper->backgroundProcessComplete());
    EXPECT_EQ(countInState(20), 2);
    EXPECT_TRUE(m_helper->lastRegistrationError().isEmpty());
}

} // namespace
