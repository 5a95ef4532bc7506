// The PDF edit view as the host drives it, and the "PDFEdit" liaison: refused inputs, the
// reset list, the unsaved-changes question, the saved paths handed back, the controller's life.
#include "addons/pdfedit/PDFEditDetailViewController.h"
#include "addons/pdfedit/PDFEditFileCheck.h"
#include "addons/pdfedit/PDFEditLiaisonExec.h"
#include "addons/pdfedit/PDFEditView.h"
#include "addons/pdfedit/PDFEditViewController.h"
#include "addons/pdfedit/tests/PDFEditTestFiles.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/AlertPanel.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "controls/hud/GXHUDButton.h"
#include "pdfutility/reading/VWNWUtility.h"

#include "platform/core/TemporaryFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <mutex>

namespace {

// Plays the application for the add-on: one object implements the contracts the add-on asks for
// and notes in plain public fields what it was told. The calls that a test doesn't look at answer
// with a neutral value and do nothing.
class Host : public platform::Object,
             public IDiraVudeInterface,
             public IDiraVudePreferences,
             public IDiraVudeViewController,
             public IDiraVudeLiaisonAction {
public:
    // The name asked for is ignored. Whichever contract the add-on wants, it gets this same
    // object, which works because Host derives from each of them.
    platform::Object* getInterface(const QString&) override { return this; }
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) override
    {
        // Both folders come from dataRoot at the time of the call, so dataRoot must be set before
        // a view is initialized; the fixture does that in SetUp.
        auto settings = std::make_unique<PreferenceSettings>();
        settings->setAddOnDataRoot(dataRoot);
        settings->setAddOnTempDataRoot(dataRoot + QStringLiteral("/temp"));
        *out = std::move(settings);
        return kStatusOK;
    }
    void showLeftView() override { leftShown = true; }
    void hideLeftView() override { leftShown = false; }
    StatusCode requestDestroyAddOnView(platform::Object* view) override
    {
        // The request is only noted, in order of arrival. Nothing is destroyed here, so the test
        // stays in charge of the view's life and can still call it afterwards.
        destroyRequests.append(view);
        return 0;
    }
    void requestDisplayMode(int) override { }
    void setEnabledMainWindow(bool) override { }
    bool displayApplicationManual() override { return false; }
    bool lockViewManagerIfNeeded() override { return false; }
    void unlockViewManager() override { }
    StatusCode requestLiaison(const QString&, const QString&, platform::Object*, const QVariantList&, QVariant*, QWidget*) override
    {
        return 0;
    }
    StatusCode notifyLiaisonEnd(platform::Object* delegate, const QVariant& result, platform::Object*) override
    {
        // A later call overwrites an earlier one. The delegate is kept as a bare pointer, to be
        // compared with the requester.
        endedFor = delegate;
        liaisonResult = result;
        return 0;
    }
    StatusCode enumLiaisonAction(QVariantList*) override { return 0; }
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>*) override { return 0; }

    QString dataRoot;
    // Starts as true so that createView is seen to turn it off, and destroyView or close to turn
    // it on again.
    bool leftShown = true;
    QList<platform::Object*> destroyRequests;
    platform::Object* endedFor = nullptr;
    QVariant liaisonResult;
};

// Answers every alert with its default or its alternate button and keeps the texts.
class Alerts {
public:
    // An alert blocks the call that raised it, but its modal loop still delivers timer events. The
    // answer therefore comes from this 10 ms timer, in the middle of the tested call. An Alerts
    // object must exist before the first call that may raise an alert, or the test would hang
    // there.
    Alerts()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The cast leaves modal windows of other types alone, and the visibility test skips a
            // panel that isn't on screen.
            if (auto* panel = dynamic_cast<AlertPanel*>(QApplication::activeModalWidget()); panel && panel->isVisible()) {
                texts.append(panel->messageLabel()->text());
                // pressReturn is looked at first, so accept has no say while it is set: the panel
                // itself decides what Return means. Otherwise accept picks the button, and a panel
                // without an alternate button gets its default one, so that a plain message can't
                // stay open.
                if (pressReturn)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : panel, Qt::Key_Return);
                else
                    (accept || !panel->alternateButton() ? panel->defaultButton() : panel->alternateButton())->click();
            }
        });
        m_timer.start();
    }
    // In the order the alerts were answered, so tests can check both the count and a text at a
    // given index.
    QStringList texts;
    bool accept = true;
    bool pressReturn = false; // answer as a person who just presses Return

private:
    QTimer m_timer;
};

// Which threads read the files: every PDF the page-image library opens or draws a page of, and
// every file the add-on checks or draws large itself.
class ReadingThreads {
public:
    ReadingThreads()
    {
        // Runs on whichever thread does the reading, hence the lock. Readings on the window's
        // thread are kept by file name so that a failed test can say which file it was; for the
        // others a count is enough.
        const auto note = [this](const QString& path) {
            std::lock_guard guard(m_lock);
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                m_onMain << QFileInfo(path).fileName();
            else
                ++m_elsewhere;
        };
        VWNWUtility::setReadingObserver(note);
        PDFEditFileCheck::setReadingObserver(note);
    }
    ~ReadingThreads()
    {
        // The observers capture this object, so both are taken out before its fields go.
        VWNWUtility::setReadingObserver(nullptr);
        PDFEditFileCheck::setReadingObserver(nullptr);
    }
    QStringList onMain()
    {
        // The list is copied under the lock, as workers may still be reporting while the test
        // looks at it.
        std::lock_guard guard(m_lock);
        return m_onMain;
    }
    int elsewhere()
    {
        std::lock_guard guard(m_lock);
        return m_elsewhere;
    }

private:
    std::mutex m_lock;
    QStringList m_onMain;
    int m_elsewhere = 0;
};

// Looks the window up by object name among the visible top-level ones, so a hidden one counts as
// gone. Returns null if there is none.
QWidget* waitWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("PDFEditFileCheckWindow") && top->isVisible())
            return top;
    return nullptr;
}

class EditorView : public ::testing::Test {
protected:
    testsupport::TempHome home;
    // The comma expression makes the cache manager start while the fixture is being built, before
    // SetUp and the test body; the member itself just holds true.
    bool cache = (GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), 1 << 22), true);
    Host host;

    void SetUp() override { host.dataRoot = home.file(QStringLiteral("addon")); }
    // gtest runs this even when an ASSERT has ended the body early and the test's own unInitialize
    // was never reached.
    void TearDown() override { PDFEditViewController::sharedRelease(); }
};

TEST_F(EditorView, TheHostsRoadRefusalsResetListQuestionAndSettings)
{
    Alerts alerts;
    PDFEditView view;
    view.setDiraVudeIF(&host);
    view.initialize();
    // An empty list is refused with its own status and exactly one alert, which stays at index 0
    // of the texts for the checks further down.
    EXPECT_EQ(view.setDataSource({}, 0), PDFEditView::kStatusNoInputFile);
    EXPECT_EQ(alerts.texts, QStringList { QStringLiteral("IDS_ERROR9_MSG_1") });
    const QString doc = pdfedittest::pdf(home, QStringLiteral("doc.pdf"), 2);
    const QString picture = pdfedittest::image(home, QStringLiteral("picture.png"));
    // The document is handed over twice: 2 pages, 1 picture and 2 pages again make 5 items, while
    // the reset list names each file once, in order of first appearance. Taking in the first files
    // isn't an edit, so there is nothing to undo and no changed mark.
    ASSERT_EQ(view.setDataSource({ doc, picture, doc }, 0), kStatusOK);
    PDFEditViewController* controller = PDFEditViewController::sharedController();
    EXPECT_EQ(controller->collectionView()->count(), 5);
    EXPECT_EQ(controller->resetFiles(), QStringList({ doc, picture }));
    EXPECT_EQ(controller->undoCount(), 0);
    EXPECT_FALSE(controller->changedFlag());

    QWidget window;
    QWidget* addOnView = nullptr;
    QWidget* controlView = nullptr;
    QMenu* menu = nullptr;
    ASSERT_EQ(view.createView(&window, &addOnView, &controlView, &menu), kStatusOK);
    // The view handed to the host is the shared controller itself, not a wrapper around it.
    EXPECT_EQ(addOnView, controller);
    EXPECT_TRUE(controlView && menu);
    EXPECT_FALSE(host.leftShown);
    addOnView->resize(800, 500);
    addOnView->show();
    // Every control is reached by Tab and read by a screen reader as what it does.
    for (QWidget* pane : {addOnView, controlView}) {
        for (QWidget* control : pane->findChildren<QWidget*>()) {
            // A scroll bar is a QAbstractSlider too, so it has to be ruled out before the slider
            // test lets it in. Labels and plain containers are skipped.
            const bool button = qobject_cast<QAbstractButton*>(control);
            // Scroll bars are read by their kind and moved by the list's own keys.
            if (qobject_cast<QScrollBar*>(control)
                || (!button && !qobject_cast<QAbstractSlider*>(control) && !qobject_cast<QLineEdit*>(control)))
                continue;
            // A button without an accessible name may be read by its text. Sliders and line edits
            // have no such fallback and need a name of their own.
            const QString said = control->accessibleName().isEmpty() && button
                ? static_cast<QAbstractButton*>(control)->text()
                : control->accessibleName();
            EXPECT_FALSE(said.isEmpty()) << control->metaObject()->className() << " " << control->objectName().toStdString() << " in " << (control->parentWidget() ? control->parentWidget()->metaObject()->className() : "") << " has no name";
            // Tests the Tab bit alone: Qt::StrongFocus and Qt::WheelFocus include it and pass,
            // Qt::ClickFocus doesn't.
            EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus) << control->objectName().toStdString() << " is not reached by Tab";
        }
    }
    EXPECT_TRUE(view.canDestroyView()); // nothing changed: no question
    // Still only the alert for the empty list.
    EXPECT_EQ(alerts.texts.size(), 1);

    // Moving a page is an edit, so canDestroyView now has a question to ask. The alternate button
    // refuses the closing and leaves the changed mark, so the next call asks again.
    controller->moveLast();
    alerts.accept = false;
    EXPECT_FALSE(view.canDestroyView());
    EXPECT_TRUE(controller->changedFlag());
    // Return takes the safe answer: the pages stay.
    alerts.pressReturn = true;
    EXPECT_FALSE(view.canDestroyView());
    EXPECT_TRUE(controller->changedFlag());
    alerts.pressReturn = false;
    alerts.accept = true;
    EXPECT_TRUE(view.canDestroyView());
    // Index 0 is the alert for the empty list, so index 1 is the first of the questions about
    // unsaved changes.
    EXPECT_EQ(alerts.texts.value(1), QStringLiteral("IDS_ZNVEX_MSG_16"));
    // The settings are on disk once the closing is agreed to, before destroyView runs, and lie
    // below the data root that Host gave out.
    EXPECT_TRUE(QFileInfo::exists(host.dataRoot + QStringLiteral("/PDFEdit/PDFEditSettings.plist")));
    EXPECT_TRUE(view.getResult().isEmpty());
    view.destroyView();
    EXPECT_TRUE(host.leftShown);
    view.unInitialize();
    view.unInitialize(); // one balancing call too many changes nothing
    EXPECT_FALSE(PDFEditViewController::hasSharedController());
}

TEST_F(EditorView, TheLiaisonRefusesEmptyRequestsAndHandsTheSavedPathsBack)
{
    Alerts alerts;
    PDFEditLiaisonExec liaison;
    liaison.setDiraVudeIF(&host);
    // A second Host serves only as the requester's identity. The notices go to the fixture's host,
    // which was set as the interface.
    Host requester;
    EXPECT_EQ(liaison.setLiaisonParameters(QStringLiteral("PDFEdit"), &requester, {}), kStatusInvalidArgument);
    EXPECT_EQ(liaison.setLiaisonParameters(QStringLiteral("PDFEdit"), nullptr, { QStringLiteral("/x.png") }),
              kStatusInvalidArgument);
    EXPECT_FALSE(PDFEditViewController::hasSharedController());
    // The file was never created, so this request has a requester and a path and is still refused.
    EXPECT_EQ(liaison.setLiaisonParameters(QStringLiteral("PDFEdit"), &requester, { home.file(QStringLiteral("gone.png")) }),
              kStatusInvalidArgument);
    EXPECT_FALSE(PDFEditViewController::hasSharedController()); // the refused files leave none behind

    const QString picture = pdfedittest::image(home, QStringLiteral("picture.png"));
    // Here the files are handed over before initialize, while PDFEditView is initialized first and
    // given its files afterwards.
    ASSERT_EQ(liaison.setLiaisonParameters(QStringLiteral("PDFEdit"), &requester, { picture }), kStatusOK);
    // Until the session has ended there is no result, which shows as an invalid QVariant.
    EXPECT_FALSE(liaison.getLiaisonResult().isValid());
    liaison.initialize();
    QWidget window;
    QWidget* addOnView = nullptr;
    QWidget* controlView = nullptr;
    QMenu* menu = nullptr;
    ASSERT_EQ(liaison.createView(&window, &addOnView, &controlView, &menu), kStatusOK);
    PDFEditViewController* controller = PDFEditViewController::sharedController();
    EXPECT_EQ(controller->pdfEditLiaisonExec(), &liaison);
    // The same path twice on purpose: the result must hold both entries, so saved paths are
    // neither merged nor sorted out on the way back.
    controller->addSavedPDFPaths({ home.file(QStringLiteral("a.pdf")), home.file(QStringLiteral("a.pdf")) });
    // One close sets off the whole way out: the requester gets its result, the host is asked to
    // destroy the liaison, not the controller, and the left view comes back.
    controller->close();
    EXPECT_EQ(host.endedFor, &requester);
    EXPECT_EQ(host.liaisonResult.toStringList(), QStringList(2, home.file(QStringLiteral("a.pdf"))));
    EXPECT_EQ(host.destroyRequests, QList<platform::Object*> { &liaison });
    EXPECT_TRUE(host.leftShown);
    EXPECT_TRUE(liaison.canDestroyView()); // the close cleared the mark: no second question
    liaison.unInitialize();
}

// The window never waits for a file: the files are checked, the thumbnails made and the preview
// drawn on other threads, from the hand-over through the preview's pages, a picture among them,
// to a page taken out and put back.
TEST_F(EditorView, FilesAreReadAndPagesDrawnAwayFromTheWindowsThread)
{
    Alerts alerts;
    const QString doc = pdfedittest::pdf(home, QStringLiteral("doc.pdf"), 12, QSizeF(300, 400));
    const QString picture = pdfedittest::image(home, QStringLiteral("picture.png"), QSize(400, 300));
    // Forgets earlier checks, so that the files have to be read again while the observers listen.
    // Both this and the observers must come before setDataSource, which starts the first check.
    PDFEditFileCheck::forgetAll();
    ReadingThreads reading;

    QWidget window;
    window.resize(900, 700);
    auto* column = new QVBoxLayout(&window);
    PDFEditView view;
    view.setDiraVudeIF(&host);
    view.initialize();
    ASSERT_EQ(view.setDataSource({ doc, picture }, 0), kStatusOK);
    QWidget* addOnView = nullptr;
    QWidget* controlView = nullptr;
    QMenu* menu = nullptr;
    ASSERT_EQ(view.createView(&window, &addOnView, &controlView, &menu), kStatusOK);
    column->addWidget(addOnView, 1);
    column->addWidget(controlView);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view.notifyViewAdded();
    PDFEditViewController* controller = PDFEditViewController::sharedController();
    GXCollectionView* list = controller->collectionView();
    // 12 pages and 1 picture. The count also matters for allMade below, which would be true at
    // once for an empty list.
    ASSERT_EQ(list->count(), 13);
    const auto allMade = [list] {
        const GXObjectList pages = list->objects();
        return std::all_of(pages.begin(), pages.end(), [](const auto& page) { return page->completed(); });
    };
    // qWaitFor keeps the event loop running between its looks, so results from the workers can
    // reach the list while the test waits.
    ASSERT_TRUE(QTest::qWaitFor(allMade, 30000)) << "not every thumbnail was made";

    // Space opens the preview; its pages are drawn at the library's resolution, far above a
    // thumbnail's 288 pixels.
    PDFEditDetailViewController* preview = controller->detailViewController();
    const auto shown = [preview] { return !preview->isRendering() && preview->image().width() > 288; };
    QTest::keyClick(list, Qt::Key_Space);
    ASSERT_EQ(controller->displayMode(), 2);
    ASSERT_TRUE(QTest::qWaitFor(shown, 30000)) << "the preview shows no page";
    preview->nextPageButton()->click();
    ASSERT_TRUE(QTest::qWaitFor(shown, 30000)) << "the preview shows no second page";
    // The picture was handed over after the document, so it is the last page. It has to appear in
    // its own 400 x 300 pixels, not scaled.
    preview->lastPageButton()->click();
    ASSERT_TRUE(QTest::qWaitFor(shown, 30000)) << "the preview shows no picture";
    EXPECT_EQ(preview->image().size(), QSize(400, 300));

    // The picture the preview lets go (tens of megabytes for a page) is freed on a worker too.
    struct Freed {
        std::atomic<bool> done { false };
        std::atomic<bool> onMain { false };
    };
    // QImage takes a plain function pointer for its cleanup, so the lambda can't capture anything
    // and reports through this static. Being static, it also outlives the test body if the image
    // is freed late.
    static Freed freed;
    {
        // QImage doesn't own a buffer given this way. It calls the cleanup when the last copy
        // sharing the pixels goes, which makes the moment and the thread of the release visible.
        auto* pixels = new uchar[64 * 64 * 4]();
        const QImage held(pixels, 64, 64, 64 * 4, QImage::Format_ARGB32_Premultiplied, [](void* data) {
            delete[] static_cast<uchar*>(data);
            // onMain is written before done, so whoever sees done as true also reads the right
            // thread.
            freed.onMain = QThread::currentThread() == qApp->thread();
            freed.done = true;
        }, pixels);
        // The local copy ends with this block, which leaves the preview to let go of the pixels
        // when it is given an empty image.
        preview->setImage(held);
    }
    preview->setImage(QImage());
    ASSERT_TRUE(QTest::qWaitFor([] { return freed.done.load(); }, 10000)) << "the picture let go was never freed";
    EXPECT_FALSE(freed.onMain) << "the picture let go was freed on the window's thread";

    // A page out and back: the list checks it again as it takes it in.
    controller->selectAt(0);
    controller->removePage();
    ASSERT_EQ(list->count(), 12);
    controller->undo();
    EXPECT_EQ(list->count(), 13);

    EXPECT_EQ(reading.onMain(), QStringList()) << "files read on the window's thread";
    // Keeps the check above from passing only because no observer was ever called: 12 pages and 1
    // picture call for at least 13 readings.
    EXPECT_GE(reading.elsewhere(), 13) << "the readings were not seen at all";
    EXPECT_TRUE(alerts.texts.isEmpty()) << alerts.texts.join(QLatin1Char('|')).toStdString();
    view.destroyView();
    view.unInitialize();
}

// A file that takes long to check: the window goes on (its timers run), takes no click meant
// for it, and after a moment shows a wait window. Cancel there adds nothing and says nothing;
// without it the pages come once the check ends, and the wait window goes.
TEST_F(EditorView, ALongCheckOfTheFilesShowsAWaitWindowAndCancelAddsNothing)
{
    for (const bool cancel : { true, false }) {
        SCOPED_TRACE(cancel ? "cancelled" : "waited for");
        Alerts alerts;
        // Each round has a file name of its own, so the gate of one round can't hold up the file
        // of the other.
        const QString slow = pdfedittest::pdf(home, cancel ? QStringLiteral("slow.pdf") : QStringLiteral("slower.pdf"), 3);
        PDFEditFileCheck::forgetAll();
        // The check of the file waits for the gate, as on a slow disk (5 s at most: a check
        // on the window's own thread would wait for it in vain).
        QSemaphore gate;
        PDFEditFileCheck::setReadingObserver([&gate, slow](const QString& path) {
            if (path == slow)
                gate.tryAcquire(1, 5000);
        });
        // A separate window with a button that counts its clicks, to show that input is held back
        // from the rest of the application during the check.
        QWidget other;
        auto* button = new QPushButton(QStringLiteral("Other"), &other);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

        // These ticks can only add up while setDataSource keeps an event loop running.
        int ticks = 0;
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start();
        bool seen = false;
        QTimer watch;
        watch.setInterval(20);
        // Fires inside setDataSource, which hasn't returned yet, so it is the only place where the
        // test can act on the wait window. The seen flag makes it act once, though the timer goes
        // on every 20 ms.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* wait = waitWindow();
            if (!wait || seen)
                return;
            seen = true;
            QTest::mouseClick(button, Qt::LeftButton);
            if (cancel) {
                auto* stop = wait->findChild<QPushButton*>(QStringLiteral("cancelButton"));
                // A failed ASSERT leaves just this lambda, not the test. The gate's time limit
                // then still lets the check go on.
                ASSERT_TRUE(stop);
                EXPECT_FALSE(stop->accessibleName().isEmpty());
                // The gate stays shut in this round, so the call has to return while the check is
                // still held up. The other round opens the gate and lets the check finish.
                QTest::mouseClick(stop, Qt::LeftButton);
            } else {
                gate.release();
            }
        });
        watch.start();

        PDFEditView view;
        view.setDiraVudeIF(&host);
        view.initialize();
        const StatusCode status = view.setDataSource({ slow }, 0);
        // After a cancel the worker may still stand at the gate, and this spares it the rest of
        // the 5 s. In the other round it is a spare permit that nobody needs.
        gate.release(); // the cancelled check ends on its own
        watch.stop();
        EXPECT_TRUE(seen) << "no wait window came";
        EXPECT_GE(ticks, 3) << "the window's loop stood still";
        EXPECT_EQ(clicks, 0) << "a click reached another window during the check";
        EXPECT_EQ(waitWindow(), nullptr) << "the wait window stayed";
        EXPECT_TRUE(alerts.texts.isEmpty()) << alerts.texts.join(QLatin1Char('|')).toStdString();
        if (cancel) {
            EXPECT_NE(status, kStatusOK);
            // Either outcome is fine after a cancel: no shared controller at all, or one with an
            // empty list.
            EXPECT_TRUE(!PDFEditViewController::hasSharedController()
                        || PDFEditViewController::sharedController()->collectionView()->count() == 0);
        } else {
            EXPECT_EQ(status, kStatusOK);
            EXPECT_EQ(PDFEditViewController::sharedController()->collectionView()->count(), 3);
        }
        view.unInitialize();
        // TearDown comes only once, after both rounds, so each round gives back the controller
        // itself.
        PDFEditViewController::sharedRelease();
        // The observer holds a reference to this round's gate. The workers have to finish before
        // the gate goes out of scope, and the observer is taken out with it.
        QThreadPool::globalInstance()->waitForDone();
        PDFEditFileCheck::setReadingObserver(nullptr);
    }
}

} // namespace
