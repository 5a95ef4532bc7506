// The engine, its loader and the application-side helper over the fake back end: printer
// lists, dictionaries, sets with their synchronous reports of dependent items, and printing.
#include "printengine/helper/OMRAManagerHelper.h"
#include "printengine/mac/OMRABackendLoader.h"
#include "printengine/mac/OMRAEngine.h"
#include "printengine/tests/TestPrintView.h"

#include "printengine/common/OMRAFakeControl.h"

#include "platform/core/TemporaryFolder.h"
#include "platform/testsupport/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Rendered jobs lie in the private temporary folder under this pattern, so an empty list after a
// print shows that its file was removed, whether the print succeeded or not.
QStringList leftoverDocuments()
{
    return QDir(platform::TemporaryFolder::path()).entryList({QStringLiteral("print*.pdf")}, QDir::Files);
}

// One call of an item's callback, with copies of what it was given and whether it came on the main
// thread.
struct Report {
    OMRAItem item;
    int result;
    QVariantMap current;
    QVariantMap range;
    bool onMainThread;
};

// Runs the engine over the fake back end and records every report in the order it comes. The back
// end is reached through the shared engine, so its state outlives a test and is reset before each
// one.
class FakeEngine : public ::testing::Test {
protected:
    testsupport::TempHome home;
    OMRAManagerHelper* manager = nullptr;
    OMRAFakeControl* fake = nullptr;
    QList<Report> reports;

    void SetUp() override
    {
        OMRAEngine::shared().setBackendName(QStringLiteral("fake"));
        // The control interface is found by a cross-cast from the back end. It is null both when
        // loading failed and when another back end is in place, and the test then stops with the
        // loader's error.
        fake = dynamic_cast<OMRAFakeControl*>(OMRAEngine::shared().backend());
        ASSERT_TRUE(fake) << OMRAEngine::shared().backendError().toStdString();
        fake->reset();
        manager = OMRAManagerHelper::instance();
        for (int i = 0; i < kOMRAItemCount; ++i) {
            const OMRAItem item = OMRAItem(i);
            // The item is captured by value, so each callback knows which one it was registered
            // for; the loop's variable is gone by the time a report comes.
            manager->setCallback(item, [this, item](int result, const QVariantMap& current, const QVariantMap& range) {
                reports.append({item, result, current, range, QThread::currentThread() == qApp->thread()});
                return true;
            });
        }
    }
    void TearDown() override
    {
        // Uses taken by the test itself are given back too, so no callback that captures this
        // fixture stays registered with a living manager.
        while (OMRAManagerHelper::useCount() > 0)
            OMRAManagerHelper::terminate();
    }

    // The listing has to come first, because getPrinter knows only printers that were listed.
    std::shared_ptr<OMRAPrinterHelper> photo()
    {
        manager->enumPrinters(true);
        return manager->getPrinter(QStringLiteral("Fake Photo Printer"));
    }
    // Only the items, in order of arrival, so that a test can compare the sequence of reports in
    // one step.
    QList<OMRAItem> reported() const
    {
        QList<OMRAItem> items;
        for (const Report& r : reports)
            items.append(r.item);
        return items;
    }
};

} // namespace

TEST(OMRABackendLoader, ChoosesTheBackEndByName)
{
    testsupport::ScopedEnv env;
    env.set("LUMENO_PRINT_BACKEND", QStringLiteral("Fake"));
    // The name is compared without regard to case: Fake becomes fake.
    EXPECT_EQ(OMRABackendLoader::configuredName(), QStringLiteral("fake"));
    env.set("LUMENO_PRINT_BACKEND", QStringLiteral("../../evil"));
    // A name that is not one of the known back ends falls back to cups, so a path in the variable
    // never gets as far as the loader. An unset variable gives the same answer.
    EXPECT_EQ(OMRABackendLoader::configuredName(), QStringLiteral("cups"));
    env.unset("LUMENO_PRINT_BACKEND");
    EXPECT_EQ(OMRABackendLoader::configuredName(), QStringLiteral("cups"));

    QString error;
    // Called directly, the loader does not fall back: an unknown name gives null and an error
    // text.
    EXPECT_FALSE(OMRABackendLoader::load(QStringLiteral("evil"), &error));
    EXPECT_FALSE(error.isEmpty());
    const std::unique_ptr<OMRABackend> fake = OMRABackendLoader::load(QStringLiteral("fake"), &error);
    ASSERT_TRUE(fake) << error.toStdString();
    EXPECT_TRUE(dynamic_cast<OMRAFakeControl*>(fake.get()));
}

// SetUp took the first use and the line below takes the second, so the count is 2. Each terminate
// gives one back, and the engine keeps the manager as its delegate until the last one is gone.
TEST_F(FakeEngine, TheManagerCountsItsUses)
{
    EXPECT_EQ(OMRAManagerHelper::instance(), manager);
    EXPECT_EQ(OMRAManagerHelper::useCount(), 2);
    // The answer is the number of uses left, not a result code.
    EXPECT_EQ(OMRAManagerHelper::terminate(), 1);
    EXPECT_EQ(OMRAEngine::shared().delegate(), manager);
    OMRAManagerHelper::terminate();
    EXPECT_EQ(OMRAManagerHelper::useCount(), 0);
    EXPECT_EQ(OMRAEngine::shared().delegate(), nullptr);
    // One call too many leaves the count at 0 and does not take it below.
    OMRAManagerHelper::terminate();
    EXPECT_EQ(OMRAManagerHelper::useCount(), 0);
}

TEST_F(FakeEngine, ListsPrintersDefaultFirstAndKnowsOnlyThose)
{
    QList<OMRAFakePrinter> printers = fake->defaultPrinters();
    // The office printer now comes first in the input, yet the photo printer is still expected at
    // the head of the list, so being the default decides and not the position.
    std::swap(printers[0], printers[1]);
    fake->setPrinters(printers);
    EXPECT_EQ(manager->enumPrinters(true),
              (QStringList {QStringLiteral("Fake Photo Printer"), QStringLiteral("Fake Office Printer")}));
    // Two lookups give the same helper, so settings made through one are seen through the other.
    EXPECT_EQ(manager->getPrinter(QStringLiteral("Fake Office Printer")),
              manager->getPrinter(QStringLiteral("Fake Office Printer")));
    EXPECT_FALSE(manager->getPrinter(QStringLiteral("Nobody")));

    // A printer that went away: its helper answers that the engine does not know it.
    const std::shared_ptr<OMRAPrinterHelper> office = manager->getPrinter(QStringLiteral("Fake Office Printer"));
    // After the swap, index 1 is the photo printer, so this removes the office printer.
    fake->setPrinters({printers[1]});
    EXPECT_EQ(manager->enumPrinters(true), QStringList {QStringLiteral("Fake Photo Printer")});
    QVariantMap current;
    // The helper held here outlives its printer and can still be called; it answers with an error.
    EXPECT_EQ(office->getPaperSize(&current), OMRAResult::kUnknownPrinter);
}

TEST_F(FakeEngine, AnswersItemsAsDictionaries)
{
    const auto printer = photo();
    ASSERT_TRUE(printer);
    // Filled beforehand to show that a getter replaces the dictionary and does not add to it.
    QVariantMap current {{QStringLiteral("stale"), 1}};
    ASSERT_EQ(printer->getPaperSize(&current), OMRAResult::kSuccess);
    EXPECT_EQ(current.value(QStringLiteral("CurrentID")).toUInt(), 3u);
    EXPECT_FALSE(current.contains(QStringLiteral("stale")));

    QVariantMap range;
    ASSERT_EQ(printer->enumPaperSize(&range), OMRAResult::kSuccess);
    const QVariantList sizes = range.value(QStringLiteral("IDArray")).toList();
    ASSERT_FALSE(sizes.isEmpty());
    for (const char* key : {"ItemID", "ItemName", "ItemE2EAvailable", "ItemCDRAvailable"})
        EXPECT_TRUE(sizes.first().toMap().contains(QLatin1String(key))) << key;
    // The last size of the fake printer is the one that offers disc printing.
    EXPECT_TRUE(sizes.last().toMap().value(QStringLiteral("ItemCDRAvailable")).toBool());

    EXPECT_EQ(printer->getMedia(nullptr), OMRAResult::kNullArgument);
    // The range is required even when a place for the current value is given.
    EXPECT_EQ(printer->enumQuality(nullptr, &current), OMRAResult::kNullArgument);
    ASSERT_EQ(printer->getPreviewInfo(&current), OMRAResult::kSuccess);
    // A4 is 595.28 by 841.89 points, which rounds to 595 by 842.
    EXPECT_EQ(previewArea(current, "PaperArea").size().toSize(), QSize(595, 842));

    const auto office = manager->getPrinter(QStringLiteral("Fake Office Printer"));
    EXPECT_EQ(office->getDuplex(&current), OMRAResult::kNotSupported);
    // An unsupported item empties the dictionary, so the entries of the previous call do not
    // linger.
    EXPECT_TRUE(current.isEmpty());
    EXPECT_EQ(office->enumMedia(&range, &current), OMRAResult::kSuccess);
    EXPECT_EQ(rangeIDs(range), QList<quint32> {0});
    EXPECT_FALSE(office->isSupportedEdgeToEdge());
    EXPECT_FALSE(office->isSupportedDuplexAutomatic());
    EXPECT_TRUE(printer->isSupportedEdgeToEdge());
    EXPECT_TRUE(printer->isAvailableDuplex());
}

// Follows a chain of sets and checks which items each one reports. Reports are there as soon as
// the set returns, so no event loop has to run first. The list is cleared between the steps to
// keep their reports apart.
TEST_F(FakeEngine, ASetReportsTheItemsItChangedBeforeItReturns)
{
    const auto printer = photo();
    ASSERT_EQ(printer->setPaperSize(52), OMRAResult::kSuccess);
    // Plain paper is not offered with 4x6: the media range and current medium changed, and so
    // did the sheet; borderless stayed off, so it is not reported.
    ASSERT_EQ(reported(), (QList<OMRAItem> {OMRAItem::Media, OMRAItem::PreviewInfo}));
    EXPECT_EQ(rangeIDs(reports[0].range), (QList<quint32> {22, 42, 28}));
    // The plain paper that was current is gone, so the choice moved to 22, the first of the new
    // range.
    EXPECT_EQ(reports[0].current.value(QStringLiteral("CurrentID")).toUInt(), 22u);
    EXPECT_EQ(previewArea(reports[1].current, "PaperArea").size().toSize(), QSize(288, 432));
    for (const Report& r : reports) {
        EXPECT_EQ(r.result, OMRAResult::kSuccess);
        EXPECT_TRUE(r.onMainThread);
    }

    reports.clear();
    EXPECT_EQ(printer->setPaperSize(52), OMRAResult::kSuccess);
    // Setting the value that is already current changes nothing, so nothing is reported.
    EXPECT_TRUE(reports.isEmpty());

    ASSERT_EQ(printer->setEdgeToEdge(true), OMRAResult::kSuccess);
    // The item that was set is not reported itself; only the sheet that depends on it is.
    ASSERT_EQ(reported(), QList<OMRAItem> {OMRAItem::PreviewInfo});
    EXPECT_EQ(previewArea(reports[0].current, "ImageableArea"), previewArea(reports[0].current, "PaperArea"));

    reports.clear();
    ASSERT_EQ(printer->setPaperSize(5), OMRAResult::kSuccess); // A3 has no borderless printing
    // Unlike in the first step, borderless was on this time, so losing it is a change and is
    // reported as off.
    EXPECT_TRUE(reported().contains(OMRAItem::EdgeToEdge));
    for (const Report& r : reports) {
        if (r.item == OMRAItem::EdgeToEdge) {
            EXPECT_FALSE(r.current.value(QStringLiteral("CurrentFlag")).toBool());
        }
    }
    EXPECT_EQ(printer->setEdgeToEdge(true), OMRAResult::kNotInRange);
    EXPECT_EQ(printer->setPaperSize(9), OMRAResult::kNotInRange);
    // The fake keeps a log of the calls it received, written as item and value.
    EXPECT_TRUE(fake->calls().contains(QStringLiteral("set EdgeToEdge on")));
}

// The set waits for its callbacks, and these run on the main thread, so the main thread has to
// turn an event loop meanwhile; joining the worker straight away would leave both waiting for each
// other.
TEST_F(FakeEngine, CallbacksRunOnTheMainThreadWhenTheSetComesFromAnother)
{
    const auto printer = photo();
    int result = 0;
    QEventLoop loop;
    std::thread worker([&] {
        result = printer->setPaperSize(52);
        // Queued to the main thread, so the quit is kept even if the worker is done before the
        // loop starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Joined before the result is read, because the worker writes it.
    worker.join();
    EXPECT_EQ(result, OMRAResult::kSuccess);
    ASSERT_FALSE(reports.isEmpty());
    for (const Report& r : reports)
        EXPECT_TRUE(r.onMainThread);
}

TEST_F(FakeEngine, ACallbackMaySetAnotherItem)
{
    const auto printer = photo();
    int nested = 0;
    // The media report is certain to come, since 4x6 does not offer the plain paper that is
    // current. The inner set therefore runs while the outer one is still reporting, and both have
    // to succeed.
    manager->setDelegateMedia([&](int, const QVariantMap&, const QVariantMap&) {
        nested = printer->setOrientation(kOMRALandscape);
        return true;
    });
    ASSERT_EQ(printer->setPaperSize(52), OMRAResult::kSuccess);
    EXPECT_EQ(nested, OMRAResult::kSuccess);
    QVariantMap current;
    printer->getOrientation(&current);
    EXPECT_EQ(current.value(QStringLiteral("CurrentID")).toUInt(), kOMRALandscape);
    // The nested set's sheet report is landscape 4x6.
    QRectF last;
    // Several sheet reports may arrive; the last one has to reflect both sets, 4x6 turned to 432
    // by 288.
    for (const Report& r : reports) {
        if (r.item == OMRAItem::PreviewInfo)
            last = previewArea(r.current, "PaperArea");
    }
    EXPECT_EQ(last.size().toSize(), QSize(432, 288));
}

TEST_F(FakeEngine, PrintsTheViewsPagesAsOnePdf)
{
    const auto printer = photo();
    // Copies travel as a setting of the job. The document below still has 2 pages, not 6, and the
    // view draws each page once.
    printer->setCopies(3);
    TestPrintView view(2, QSizeF(288, 432));
    ASSERT_EQ(printer->startPrint(&view), OMRAResult::kSuccess);
    EXPECT_EQ(view.drawn, 2);
    // The view was told which colour space to draw in before its pages were asked for.
    EXPECT_EQ(view.recommended, QColorSpace(QColorSpace::SRgb));
    ASSERT_EQ(fake->jobs().size(), 1);
    const OMRAFakeJob job = fake->jobs().first();
    EXPECT_EQ(job.title, QStringLiteral("Test View"));
    EXPECT_EQ(job.settings.currentID(OMRAItem::Copies), 3u);
    EXPECT_TRUE(fake->calls().contains(QStringLiteral("print Test View pages=2")));

    // The job holds the document's bytes, while the PDF check reads a file, so they are written to
    // one in the test's own home.
    const QString kept = home.file(QStringLiteral("job.pdf"));
    ASSERT_TRUE(testsupport::writeFile(kept, job.document));
    const PdfFacts facts = pdfFacts(kept);
    EXPECT_EQ(facts.pages, 2);
    EXPECT_EQ(facts.mediaBox, QRectF(0, 0, 288, 432));
    EXPECT_TRUE(leftoverDocuments().isEmpty());
}

// The third argument makes the view throw while it draws. The exception has to reach the caller of
// startPrint with its type intact, and neither a job nor a half-written file may remain.
TEST_F(FakeEngine, AnExceptionWhileDrawingPassesThroughAndNothingIsPrinted)
{
    const auto printer = photo();
    TestPrintView view(3, QSizeF(595, 842), 2);
    EXPECT_THROW(printer->startPrint(&view), std::runtime_error);
    EXPECT_TRUE(fake->jobs().isEmpty());
    EXPECT_TRUE(leftoverDocuments().isEmpty());
}

TEST_F(FakeEngine, AViewThatMayBeDrawnAnywhereIsDrawnOnAWorkerWhileThePanelAnswers)
{
    const auto printer = photo();
    TestPrintView view(4, QSizeF(288, 432));
    view.anyThread = true;
    // Four pages of 60 ms each give 240 ms of drawing, long enough for the 5 ms timer below to
    // fire many times.
    view.pageMsec = 60;
    // The main thread's loop turns while the pages are drawn: a timer fires, the panel shows.
    int turns = 0;
    bool panelShown = false;
    QTimer tick;
    // The panel is recognised by its object name, so another modal window does not count. Once
    // seen, it stays noted even after it closes.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++turns;
        if (auto* panel = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            panelShown = panelShown || panel->objectName() == QLatin1String("OMRAProgressPanel");
    });
    tick.start(5);
    ASSERT_EQ(printer->startPrint(&view), OMRAResult::kSuccess);
    tick.stop();
    EXPECT_EQ(view.drawn, 4);
    // The view notes the thread that drew it; it has to differ from this one, which was busy with
    // the loop.
    EXPECT_NE(view.drawnOn.load(), QThread::currentThread());
    // At 5 ms a tick, up to about 48 are possible; asking for more than 8 leaves room for a slow
    // machine.
    EXPECT_GT(turns, 8) << "the loop turned while 240 ms of pages were drawn";
    EXPECT_TRUE(panelShown);
    ASSERT_EQ(fake->jobs().size(), 1);
    const QString kept = home.file(QStringLiteral("job.pdf"));
    ASSERT_TRUE(testsupport::writeFile(kept, fake->jobs().first().document));
    EXPECT_EQ(pdfFacts(kept).pages, 4);

    // Any other view is drawn on the main thread.
    TestPrintView plain(1, QSizeF(288, 432));
    ASSERT_EQ(printer->startPrint(&plain), OMRAResult::kSuccess);
    EXPECT_EQ(plain.drawnOn.load(), QThread::currentThread());

    // Drawn on a worker, an exception still reaches the caller and nothing is printed.
    TestPrintView failing(3, QSizeF(288, 432), 2);
    failing.anyThread = true;
    // An exception can't cross threads by itself: it has to be caught on the worker and thrown
    // again on the caller's side.
    EXPECT_THROW(printer->startPrint(&failing), std::runtime_error);
    // The two jobs are the worker-drawn view and the plain one; the failing view added none.
    EXPECT_EQ(fake->jobs().size(), 2);
    EXPECT_TRUE(leftoverDocuments().isEmpty());
}

// Forty pages of 30 ms take 1.2 seconds, so there is time to press Cancel in the middle. The stop
// is asked for before each page, so the page being drawn is finished and the rest are left out.
TEST_F(FakeEngine, CancelOnThePanelStopsAViewDrawnOnAWorker)
{
    const auto printer = photo();
    TestPrintView view(40, QSizeF(288, 432));
    view.anyThread = true;
    view.pageMsec = 30;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* panel = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        // Waits for two pages, so that a document has been begun and its removal is really put to
        // the test.
        if (panel && view.drawn >= 2)
            if (auto* button = panel->findChild<QPushButton*>())
                button->click();
    });
    cancel.start(5);
    EXPECT_EQ(printer->startPrint(&view), OMRAResult::kCancelled);
    cancel.stop();
    EXPECT_LT(view.drawn, 40);
    EXPECT_TRUE(fake->jobs().isEmpty());
    EXPECT_TRUE(leftoverDocuments().isEmpty());
}

TEST_F(FakeEngine, ReportsNothingToPrintAndThePrintersOwnAnswer)
{
    const auto printer = photo();
    TestPrintView empty(0, QSizeF(595, 842));
    // A view without pages is no error of the caller and has its own result, apart from the
    // missing view below.
    EXPECT_EQ(printer->startPrint(&empty), OMRAResult::kNothingToPrint);
    EXPECT_EQ(printer->startPrint(nullptr), OMRAResult::kNullArgument);

    QList<OMRAFakePrinter> printers = fake->defaultPrinters();
    // Makes the fake printer refuse the job with this code; the pages are rendered first, and the
    // code has to come back from startPrint unchanged.
    printers[0].printResult = OMRAResult::kPrinterChanged;
    fake->setPrinters(printers);
    TestPrintView view(1, QSizeF(595, 842));
    EXPECT_EQ(printer->startPrint(&view), OMRAResult::kPrinterChanged);
    EXPECT_TRUE(fake->jobs().isEmpty());
    // A refused job is cleaned up like a printed one: its file is gone as well.
    EXPECT_TRUE(leftoverDocuments().isEmpty());
}
