// The whole scan loop: the add-on's view is created over a stand-in host, Auto scan starts the
// built scanning program on SANE's "test" backend, the program writes the page and its list
// and returns over the application's single-instance connection, and the return launch puts
// the page on the list with its thumbnail.
#include "addons/scan/main/tests/ScanFixtures.h"

#include "addons/scan/main/ExecLiaisonScan.h"
#include "addons/scan/main/ScanCommandBuilder.h"
#include "addons/scan/main/ScanView.h"

#include "common/launch/InterprocessMessageReceiver.h"
#include "common/launch/InterprocessMessageReceiverDelegate.h"

#include "platform/testsupport/SaneTestConfig.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

class Listener : public InterprocessMessageReceiverDelegate {
public:
    void dataWritten(InterprocessMessageReceiver* receiver) override { received.append(receiver->getMessage()); }
    QStringList received;
};

class ScanLoop : public ::testing::Test, public scantest::ControllerFixture {
};

TEST_F(ScanLoop, AutoScanComesBackAsAPageWithItsThumbnail)
{
    testsupport::SaneTestConfig sane(QStringLiteral("Color pattern"), 30, 20);
    ASSERT_TRUE(sane.isValid());
    QString error;
    auto receiver = InterprocessMessageReceiver::init(&error);
    ASSERT_TRUE(receiver) << error.toStdString();
    Listener listener;
    receiver->setDelegate(&listener);
    ASSERT_TRUE(receiver->startWaiting());
    scantest::registerScanProgram(home.file("support"), qEnvironmentVariable("KQVUTILITY_PROGRAM"));
    host.scanFolder = folder;
    scantest::picture(folder + "/earlier.png");

    ScanView view;
    view.setDiraVudeIF(&host);
    view.initialize();
    QWidget* addOnView = nullptr;
    QWidget* controlView = nullptr;
    QMenu* menu = nullptr;
    QWidget owner;
    ASSERT_EQ(view.createView(&owner, &addOnView, &controlView, &menu), kStatusOK);
    ScanViewController* controller = ScanViewController::sharedController();
    ASSERT_EQ(addOnView, controller);
    ASSERT_EQ(controller->pages().size(), 1);

    ASSERT_EQ(controller->scan(ScanCommandBuilder::Auto), ScanUtilityWindowController::Result::Launched);
    QElapsedTimer clock;
    clock.start();
    while (listener.received.isEmpty() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(listener.received, QStringList { R"(-f="ZUL_Scan")" });

    // The host hands the return to the view that is shown.
    ASSERT_TRUE(view.canAcceptLaunchRequest());
    view.setExecParameters(listener.received.first());
    view.setExecParameters(listener.received.first());
    ASSERT_EQ(view.updateView(), kStatusOK);
    ASSERT_EQ(controller->pages().size(), 2);
    EXPECT_FALSE(QFile::exists(folder + "/list.txt"));
    view.updateView();
    EXPECT_EQ(controller->pages().size(), 2);
    QListWidgetItem* scanned = nullptr;
    for (int row = 0; row < controller->thumbnailList()->count(); ++row) {
        if (controller->thumbnailList()->item(row)->text().startsWith("Scan_"))
            scanned = controller->thumbnailList()->item(row);
    }
    ASSERT_NE(scanned, nullptr);
    clock.restart();
    while (scanned->icon().isNull() && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(scanned->icon().isNull());

    QThreadPool::globalInstance()->waitForDone();
    view.unInitialize();
    EXPECT_FALSE(ScanViewController::hasSharedController());
    EXPECT_TRUE(QFile::exists(home.file("config/Scan.plist")));
}

// An image slot's "AutoScan": the program scans into the project's folder and returns with the
// project's tag; the list it wrote is the request's result, taken once. An old list never is.
TEST_F(ScanLoop, AnImageSlotsAutoScanScansIntoTheProjectAndReturnsWithItsTag)
{
    testsupport::SaneTestConfig sane(QStringLiteral("Color pattern"), 30, 20);
    ASSERT_TRUE(sane.isValid());
    QString error;
    auto receiver = InterprocessMessageReceiver::init(&error);
    ASSERT_TRUE(receiver) << error.toStdString();
    Listener listener;
    receiver->setDelegate(&listener);
    ASSERT_TRUE(receiver->startWaiting());
    const QString project = home.file("Projects/P7/Images");
    const QString list = project + "/list.txt";
    const QVariantList request { QVariantMap { { "savePath", project }, { "addOnName", "CalendarPrint" }, { "projectId", "P7" } } };

    ExecLiaisonScan refused;
    EXPECT_EQ(refused.setLiaisonParameters("autoscan", nullptr, request), kStatusInvalidArgument);

    // Without the program an old list stays unanswered.
    scantest::registerScanProgram(home.file("nosupport"), home.file("missing-program"));
    scantest::picture(project + "/old.png");
    ASSERT_TRUE(testsupport::writeFile(list, (project + "/old.png\r\n").toUtf8()));
    ExecLiaisonScan missing;
    missing.setDiraVudeIF(&host);
    ASSERT_EQ(missing.setLiaisonParameters("AutoScan", nullptr, request), kStatusOK);
    EXPECT_FALSE(missing.isLiaisonWithViewChange());
    EXPECT_EQ(missing.execAddOn(nullptr), kStatusOK);
    EXPECT_FALSE(missing.getLiaisonResult().isValid());
    EXPECT_EQ(host.messages.size(), 1);

    scantest::registerScanProgram(home.file("support"), qEnvironmentVariable("KQVUTILITY_PROGRAM"));
    ExecLiaisonScan liaison;
    liaison.setDiraVudeIF(&host);
    ASSERT_EQ(liaison.setLiaisonParameters("AutoScan", nullptr, request), kStatusOK);
    EXPECT_EQ(liaison.execAddOn(nullptr), kStatusOK);
    ASSERT_EQ(liaison.lastResult(), ScanUtilityWindowController::Result::Launched);
    // The old list is never the answer. Asked for at once, the answer is none yet, or the new
    // scan's when the program was quick (on a busy machine this thread may have waited long).
    const QVariant early = liaison.getLiaisonResult();
    EXPECT_FALSE(early.toStringList().contains(project + "/old.png")) << early.toStringList().join(' ').toStdString();
    QElapsedTimer clock;
    clock.start();
    while (listener.received.isEmpty() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(listener.received.size(), 1);
    EXPECT_TRUE(listener.received.first().contains(R"(ZUL_WorkShop_CalendarPrint:P7)")) << listener.received.first().toStdString();

    const QStringList pages = early.isValid() ? early.toStringList() : liaison.getLiaisonResult().toStringList();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().startsWith(project + "/")) << pages.first().toStdString();
    EXPECT_FALSE(QImage(pages.first()).isNull());
    EXPECT_FALSE(QFile::exists(list));
    EXPECT_FALSE(liaison.getLiaisonResult().isValid());

    // No save folder in the request: the preferences' scan folder.
    host.scanFolder = folder;
    ExecLiaisonScan preferences;
    preferences.setDiraVudeIF(&host);
    ASSERT_EQ(preferences.setLiaisonParameters("ScannerPreferences", nullptr, { QVariantMap {} }), kStatusOK);
    EXPECT_EQ(preferences.liaisonSavePath(), folder);
}

} // namespace
