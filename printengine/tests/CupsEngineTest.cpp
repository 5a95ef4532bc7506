// The engine over CUPS against real peers: a private scheduler for the printer list, and
// ippeveprinter printers with different capabilities for the items, a two-page print and
// the printer's errors.
#include "printengine/helper/OMRAManagerHelper.h"
#include "printengine/mac/OMRAEngine.h"
#include "printengine/mac/OMRAPrinterWait.h"
#include "printengine/tests/TestPrintView.h"

#include "platform/testsupport/IppTestPrinter.h"
#include "platform/testsupport/PrivateCupsd.h"
#include "platform/testsupport/TestSupport.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::IppTestPrinter;

namespace {

// Flattens a paper range to ID and borderless flag. The map sorts by ID, so comparisons ignore the
// printer's order; an entry without the flag reads as false, and of two entries with one ID the
// later wins.
QMap<quint32, bool> borderlessBySize(const QVariantMap& range)
{
    QMap<quint32, bool> out;
    for (const QVariant& entry : range.value(QStringLiteral("IDArray")).toList()) {
        const QVariantMap e = entry.toMap();
        out.insert(e.value(QStringLiteral("ItemID")).toUInt(), e.value(QStringLiteral("ItemE2EAvailable")).toBool());
    }
    return out;
}

// A dictionary without CurrentID reads as 0, which is also an ID the printers here offer for
// media, so a 0 alone does not prove that a value was there.
quint32 currentID(const QVariantMap& current)
{
    return current.value(QStringLiteral("CurrentID")).toUInt();
}

// Every test gets two running printers, an environment that names them and one use of the manager.
// The home and the environment are declared before the printers, so they are destroyed after them.
class CupsEngine : public ::testing::Test {
protected:
    testsupport::TempHome home;
    testsupport::ScopedEnv env;
    IppTestPrinter photoPrinter {QStringLiteral("Photo"), IppTestPrinter::photoPrinterAttributes()};
    IppTestPrinter officePrinter {QStringLiteral("Office"), IppTestPrinter::officePrinterAttributes()};
    OMRAManagerHelper* manager = nullptr;

    void SetUp() override
    {
        QString missing;
        // Skipping here keeps the test body from running, but TearDown still runs; the manager was
        // not asked for yet on this path.
        if (!IppTestPrinter::isAvailable(&missing))
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        QString error;
        ASSERT_TRUE(photoPrinter.start(&error)) << error.toStdString();
        ASSERT_TRUE(officePrinter.start(&error)) << error.toStdString();
        // No scheduler answers at this address: only the printers named here are listed.
        env.set("CUPS_SERVER", QStringLiteral("localhost:%1").arg(testsupport::freeLoopbackPort()));
        // Comes after both starts because it writes the printers' addresses into the environment.
        namePrinters();
        OMRAEngine::shared().setBackendName(QStringLiteral("cups"));
        manager = OMRAManagerHelper::instance();
    }
    void TearDown() override
    {
        // Each instance() call counts one use, so terminating down to zero also covers a test that
        // took more than one, and the next test begins with a new count.
        while (OMRAManagerHelper::useCount() > 0)
            OMRAManagerHelper::terminate();
    }
    void namePrinters()
    {
        // The Broken entry has a file address, not a printer's; the listing has to drop it and
        // still keep the two beside it.
        env.set("LUMENO_IPP_PRINTERS", QStringLiteral("Photo=%1;Office=%2;Broken=file:///tmp/x")
                                           .arg(photoPrinter.uri(), officePrinter.uri()));
    }
    // Lists again before looking up, so a test can change the environment first and have the
    // change count. A name that is not in the new list gives null.
    std::shared_ptr<OMRAPrinterHelper> printer(const QString& name)
    {
        manager->enumPrinters(true);
        return manager->getPrinter(name);
    }
};

} // namespace

// Zeta is given second yet expected first, because its last field is true and Alpha's is false;
// the order is neither that of the input nor the alphabet. The directly named printers follow in
// the order of the variable.
TEST_F(CupsEngine, ListsTheSchedulersQueuesThenThePrintersNamedDirectly)
{
    if (!testsupport::PrivateCupsd::isAvailable())
        GTEST_SKIP() << "cupsd is not installed";
    testsupport::PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(cupsd.start({{QStringLiteral("Alpha"), photoPrinter.uri(), {}, false},
                             {QStringLiteral("Zeta"), photoPrinter.uri(), {}, true}},
                            &error))
        << error.toStdString();
    // Replaces the dead address from SetUp. The manager exists already, so the listing below has
    // to use the address as it is now, not as it was when the manager was made.
    env.set("CUPS_SERVER", cupsd.server());
    EXPECT_EQ(manager->enumPrinters(true), (QStringList {QStringLiteral("Zeta"), QStringLiteral("Alpha"),
                                                         QStringLiteral("Photo"), QStringLiteral("Office")}));
    EXPECT_TRUE(manager->getPrinter(QStringLiteral("Zeta")));
    EXPECT_FALSE(manager->getPrinter(QStringLiteral("Broken")));
}

// Walks through the items of the richer printer, then changes settings step by step. The later
// checks depend on the earlier sets: borderless is turned on while A4 is current, and only then is
// Letter chosen.
TEST_F(CupsEngine, OffersWhatThePhotoPrinterAdvertises)
{
    const auto photo = printer(QStringLiteral("Photo"));
    ASSERT_TRUE(photo);
    QVariantMap range, current;
    ASSERT_EQ(photo->enumPaperSize(&range, &current), OMRAResult::kSuccess);
    // A4, Letter, 4x6 and L through the PWG names; only those with a borderless variant say so.
    EXPECT_EQ(borderlessBySize(range), (QMap<quint32, bool> {{3, true}, {13, false}, {52, true}, {50, true}}));
    // Nothing has been set yet, so this is the printer's own default, A4.
    EXPECT_EQ(currentID(current), 3u);
    ASSERT_EQ(photo->enumMedia(&range, &current), OMRAResult::kSuccess);
    EXPECT_EQ(rangeIDs(range), (QList<quint32> {0, 22, 28, 42}));
    ASSERT_EQ(photo->enumPaperSource(&range, &current), OMRAResult::kSuccess);
    EXPECT_EQ(rangeIDs(range), (QList<quint32> {0, 1, 4}));
    ASSERT_EQ(photo->enumQuality(&range, &current), OMRAResult::kSuccess);
    EXPECT_EQ(rangeIDs(range), (QList<quint32> {1, 2, 3}));
    EXPECT_EQ(currentID(current), 2u);
    ASSERT_EQ(photo->enumOrientation(&range, &current), OMRAResult::kSuccess);
    EXPECT_EQ(rangeIDs(range), (QList<quint32> {1, 2}));
    ASSERT_EQ(photo->enumEdgeOver(&range, &current), OMRAResult::kSuccess);
    EXPECT_EQ(rangeIDs(range), QList<quint32> {9999});

    EXPECT_TRUE(photo->isSupportedDuplexAutomatic());
    EXPECT_TRUE(photo->isAvailableDuplex());
    EXPECT_TRUE(photo->isSupportedEdgeToEdge());
    EXPECT_TRUE(photo->isAvailableEdgeToEdge());
    EXPECT_FALSE(photo->isSupportedCDRGuideMessage());
    EXPECT_EQ(photo->getGrayscalePrint(&current), OMRAResult::kSuccess);
    // Open is an answer of its own, different from both success and not supported; the monochrome
    // office printer answers the latter for the same item.
    EXPECT_EQ(photo->getDirectGrayscale(&current), OMRAResult::kDirectGrayscaleOpen);
    // No counterpart in CUPS: the tree locks these.
    EXPECT_EQ(photo->enumCartridge(&range, &current), OMRAResult::kNotSupported);
    EXPECT_EQ(photo->getGrayBalance(&current), OMRAResult::kNotSupported);
    EXPECT_EQ(photo->setGrayBalance(50, 50, -7), OMRAResult::kNotSupported);

    // The sheet: A4 with its 3 mm margins, at the printer's 600 dpi; borderless prints it all.
    ASSERT_EQ(photo->getPreviewInfo(&current), OMRAResult::kSuccess);
    // Points per millimetre, about 2.835: the 3 mm margin is about 8.5 points and the 297 mm
    // height about 841.9.
    const double mm = 72.0 / 25.4;
    EXPECT_NEAR(previewArea(current, "ImageableArea").x(), 3 * mm, 1e-9);
    EXPECT_NEAR(previewArea(current, "PaperArea").height(), 297 * mm, 1e-9);
    EXPECT_EQ(current.value(QStringLiteral("Resolution")).toList(), (QVariantList {600, 600}));
    ASSERT_EQ(photo->setEdgeToEdge(true), OMRAResult::kSuccess);
    // The dictionary read before the set is only a snapshot, so the sheet has to be asked for
    // again to show the borderless area.
    photo->getPreviewInfo(&current);
    EXPECT_EQ(previewArea(current, "ImageableArea"), previewArea(current, "PaperArea"));
    // Letter has no borderless variant: choosing it turns borderless off, and it cannot be
    // turned on again there.
    ASSERT_EQ(photo->setPaperSize(13), OMRAResult::kSuccess);
    photo->getEdgeToEdge(&current);
    EXPECT_FALSE(current.value(QStringLiteral("CurrentFlag")).toBool());
    // Available depends on the current paper size, so it is false on Letter, while supported,
    // checked above on A4, speaks of the printer.
    EXPECT_FALSE(photo->isAvailableEdgeToEdge());
    EXPECT_EQ(photo->setEdgeToEdge(true), OMRAResult::kNotInRange);
    // Size 5 is not among the four sizes listed above, so it is refused as out of range, not as
    // unsupported.
    EXPECT_EQ(photo->setPaperSize(5), OMRAResult::kNotInRange);
}

// The counterpart of the photo printer test: a missing feature has to show both as a false
// isSupported answer and as kNotSupported from its getter, so that a caller can't mistake it for a
// setting that is merely off.
TEST_F(CupsEngine, LocksWhatTheOfficePrinterLacks)
{
    const auto office = printer(QStringLiteral("Office"));
    ASSERT_TRUE(office);
    QVariantMap range, current;
    EXPECT_FALSE(office->isSupportedEdgeToEdge());
    EXPECT_EQ(office->getEdgeToEdge(&current), OMRAResult::kNotSupported);
    EXPECT_FALSE(office->isSupportedDuplexAutomatic());
    EXPECT_EQ(office->getDuplex(&current), OMRAResult::kNotSupported);
    // Monochrome only: grayscale is no choice there.
    EXPECT_EQ(office->getGrayscalePrint(&current), OMRAResult::kNotSupported);
    EXPECT_EQ(office->getDirectGrayscale(&current), OMRAResult::kNotSupported);
    ASSERT_EQ(office->enumPaperSize(&range), OMRAResult::kSuccess);
    // Sizes are still listed without borderless printing; their flag is false.
    EXPECT_EQ(borderlessBySize(range), (QMap<quint32, bool> {{3, false}, {13, false}}));
    ASSERT_EQ(office->enumMedia(&range), OMRAResult::kSuccess);
    // With no media types to choose from, the range still holds one entry, ID 0, and is not empty.
    EXPECT_EQ(rangeIDs(range), QList<quint32> {0});
    ASSERT_EQ(office->enumOrientation(&range, &current), OMRAResult::kSuccess);
    EXPECT_EQ(rangeIDs(range), QList<quint32> {1});
}

// Sets one value per item, prints, and reads the job back from the printer, so each ID is followed
// all the way to its IPP keyword: media 22 becomes photographic-glossy, source 4 becomes rear and
// quality 1 becomes high.
TEST_F(CupsEngine, PrintsATwoPageViewWithTheChosenSettings)
{
    const auto photo = printer(QStringLiteral("Photo"));
    ASSERT_TRUE(photo);
    // The size goes first because borderless depends on it: 4x6 has a borderless variant, so the
    // later setEdgeToEdge(true) is accepted.
    ASSERT_EQ(photo->setPaperSize(52), OMRAResult::kSuccess);
    ASSERT_EQ(photo->setMedia(22), OMRAResult::kSuccess);
    ASSERT_EQ(photo->setPaperSource(4), OMRAResult::kSuccess);
    ASSERT_EQ(photo->setQuality(1), OMRAResult::kSuccess);
    ASSERT_EQ(photo->setDuplex(true), OMRAResult::kSuccess);
    ASSERT_EQ(photo->setGrayscalePrint(true), OMRAResult::kSuccess);
    ASSERT_EQ(photo->setEdgeToEdge(true), OMRAResult::kSuccess);
    ASSERT_EQ(photo->setCopies(2), OMRAResult::kSuccess);
    // A refused value must leave the old one in place; the job below still asks for 2 copies.
    EXPECT_EQ(photo->setCopies(100), OMRAResult::kNotInRange);

    // 4 by 6 inches at 72 points to the inch, the same sheet as paper size 52.
    TestPrintView view(2, QSizeF(288, 432));
    ASSERT_EQ(photo->startPrint(&view), OMRAResult::kSuccess);

    const QStringList documents = photoPrinter.documents(1);
    ASSERT_EQ(documents.size(), 1);
    const PdfFacts facts = pdfFacts(documents.first());
    EXPECT_EQ(facts.pages, 2);
    EXPECT_EQ(facts.mediaBox, QRectF(0, 0, 288, 432));

    // The document's file name begins with the job number up to the first hyphen, so a name that
    // starts with 12- gives job 12.
    const int jobId = QFileInfo(documents.first()).fileName().section(QLatin1Char('-'), 0, 0).toInt();
    QString error;
    const QMap<QString, QString> job = photoPrinter.jobAttributes(jobId, &error);
    ASSERT_FALSE(job.isEmpty()) << error.toStdString();
    EXPECT_EQ(job.value(QStringLiteral("copies")), QStringLiteral("2"));
    EXPECT_EQ(job.value(QStringLiteral("sides")), QStringLiteral("two-sided-long-edge"));
    EXPECT_EQ(job.value(QStringLiteral("print-color-mode")), QStringLiteral("monochrome"));
    EXPECT_EQ(job.value(QStringLiteral("print-quality")), QStringLiteral("high"));
    EXPECT_EQ(job.value(QStringLiteral("orientation-requested")), QStringLiteral("portrait"));
    // IPP gives sizes in hundredths of a millimetre: 4 inches are 101.6 mm, so 10160, and 6 inches
    // are 152.4 mm, so 15240. Margins of 0 are what makes the job borderless. Each part is
    // searched for on its own, so the order of the members does not matter.
    const QString media = job.value(QStringLiteral("media-col"));
    for (const char* part : {"x-dimension=10160", "y-dimension=15240", "media-left-margin=0", "media-top-margin=0",
                             "media-type=photographic-glossy", "media-source=rear"})
        EXPECT_TRUE(media.contains(QLatin1String(part))) << media.toStdString() << " lacks " << part;
    EXPECT_EQ(job.value(QStringLiteral("job-name")), QStringLiteral("Test View"));
}

TEST_F(CupsEngine, MapsThePrintersErrorsToEngineResults)
{
    const auto photo = printer(QStringLiteral("Photo"));
    // This choice is what the replaced printer can no longer fulfil; without it the job would ask
    // for nothing the new one lacks.
    ASSERT_EQ(photo->setDuplex(true), OMRAResult::kSuccess);
    TestPrintView view(1, QSizeF(595, 842));

    // The printer at the same address became one without two-sided printing.
    const int port = photoPrinter.port();
    QString error;
    IppTestPrinter changed(QStringLiteral("Photo"), IppTestPrinter::officePrinterAttributes());
    // The first printer has to give up the port before the second can listen on it. The port was
    // read beforehand, so the address the helper knows stays the same.
    photoPrinter.stop();
    ASSERT_TRUE(changed.start(&error, port)) << error.toStdString();
    // The settings were checked against the old printer's abilities, so the mismatch shows only
    // when printing, and gets its own result.
    EXPECT_EQ(photo->startPrint(&view), OMRAResult::kPrinterChanged);

    changed.stop();
    // Now nothing listens at the address, which is a different answer from a printer that is there
    // but has changed.
    EXPECT_EQ(photo->startPrint(&view), OMRAResult::kNoPrinter);
    EXPECT_TRUE(changed.documents(0, 0).isEmpty());
}

// The job takes the longer way here: from the engine to a private scheduler's queue and from there
// to the photo printer. Settings made on the queue therefore have to survive the scheduler before
// the printer's own record of the job is checked.
TEST_F(CupsEngine, AQueueAddedTheUsualWayOffersItsSizesByNameAndPrintsOnTheChosenOne)
{
    QString missing;
    if (!testsupport::PrivateCupsd::canAddQueues(&missing))
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    testsupport::PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(cupsd.start({}, &error)) << error.toStdString();
    ASSERT_TRUE(cupsd.addQueue(QStringLiteral("Photo_Queue"), photoPrinter.uri(), &error, true)) << error.toStdString();
    // The queue is on the private scheduler, so its address has to be in place before printer()
    // lists.
    env.set("CUPS_SERVER", cupsd.server());
    env.set("LUMENO_IPP_PRINTERS", QString());
    const auto queue = printer(QStringLiteral("Photo_Queue"));
    ASSERT_TRUE(queue);

    QVariantMap range, current;
    ASSERT_EQ(queue->enumPaperSize(&range, &current), OMRAResult::kSuccess);
    QList<quint32> named;
    for (const QVariant& entry : range.value(QStringLiteral("IDArray")).toList()) {
        const QVariantMap e = entry.toMap();
        // Sizes without a name are left out, so the comparison below speaks only of the named
        // ones; a known size that lost its name would be missing from it.
        if (!e.value(QStringLiteral("ItemName")).toString().isEmpty())
            named.append(e.value(QStringLiteral("ItemID")).toUInt());
    }
    // The order in which the queue lists its sizes is not part of the check.
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, (QList<quint32> {3, 13, 50, 52})) << "A4, Letter, L and 4x6, each with its name";

    ASSERT_EQ(queue->setPaperSize(52), OMRAResult::kSuccess);
    ASSERT_EQ(queue->setEdgeToEdge(true), OMRAResult::kSuccess);
    TestPrintView view(1, QSizeF(288, 432));
    ASSERT_EQ(queue->startPrint(&view), OMRAResult::kSuccess);
    QString why;
    // The document is looked for at the photo printer, behind the scheduler; a reason is filled in
    // for the failure message.
    const QStringList documents = cupsd.documents(photoPrinter, 1, 60000, &why);
    ASSERT_EQ(documents.size(), 1) << why.toStdString();
    EXPECT_EQ(pdfFacts(documents.first()).mediaBox, QRectF(0, 0, 288, 432));
    const int jobId = QFileInfo(documents.first()).fileName().section(QLatin1Char('-'), 0, 0).toInt();
    const QString media = photoPrinter.jobAttributes(jobId, &error).value(QStringLiteral("media-col"));
    for (const char* part : {"x-dimension=10160", "y-dimension=15240"})
        EXPECT_TRUE(media.contains(QLatin1String(part))) << media.toStdString() << " lacks " << part;
}

// Covers the three ways out of a quiet printer in turn: Cancel, the time-out, and a new listing
// once it answers again. Both the time-out and the paused state carry over from one part to the
// next, so the order of the parts matters.
TEST_F(CupsEngine, APrinterThatStopsAnsweringIsWaitedForBehindAWindowThatCancels)
{
    const auto photo = printer(QStringLiteral("Photo"));
    ASSERT_TRUE(photo);
    // Reads the printer's abilities while it still answers, so that the print below is held up by
    // the job and not by the first reading.
    ASSERT_EQ(photo->prepare(), OMRAResult::kSuccess);
    photoPrinter.pause();
    TestPrintView view(1, QSizeF(288, 432));

    // The program goes on while the job waits: its timers run, and the wait window's Cancel
    // ends the wait long before the time-out.
    OMRAPrinterWait::setTimeoutMsec(120000);
    int ticks = 0;
    bool cancelled = false;
    QTimer user;
    user.setInterval(50);
    // Runs inside the event loop that startPrint turns while it waits; if the main thread were
    // blocked, no tick would come and Cancel could not be pressed.
    QObject::connect(&user, &QTimer::timeout, [&] {
        ++ticks;
        QProgressDialog* window = OMRAPrinterWait::currentWindow();
        // The first possible click is on the 11th tick, about 550 ms in, which is later than the
        // 400 ms after which the window appears.
        if (!cancelled && window && window->isVisible() && ticks > 10) {
            // Set before the click, so that later ticks do not press the button a second time.
            cancelled = true;
            auto* cancel = window->findChild<QPushButton*>();
            ASSERT_TRUE(cancel);
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    user.start();
    EXPECT_EQ(photo->startPrint(&view), OMRAResult::kCancelled);
    user.stop();
    EXPECT_TRUE(cancelled) << "the wait window was shown and cancelled";
    EXPECT_GT(ticks, 10);

    // Without Cancel the time-out gives up, and says so; a printer read for the first time
    // while it is quiet answers the same from every item until the printers are listed again.
    OMRAPrinterWait::setTimeoutMsec(1500);
    EXPECT_EQ(photo->startPrint(&view), OMRAResult::kJobLeft) << "the printer had the job's request";
    // Both names get the same address. Quiet is a new name, so nothing about it was read before
    // the pause, unlike Photo.
    env.set("LUMENO_IPP_PRINTERS", QStringLiteral("Photo=%1;Quiet=%1").arg(photoPrinter.uri()));
    const auto quiet = printer(QStringLiteral("Quiet"));
    // Listing a directly named printer works while it is paused; only reading its abilities fails.
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->prepare(), OMRAResult::kNotAnswering);
    QVariantMap range;
    EXPECT_EQ(quiet->enumPaperSize(&range), OMRAResult::kNotAnswering);
    photoPrinter.resume();
    manager->enumPrinters(true);
    // The same helper as before recovers; it need not be fetched again after the listing.
    EXPECT_EQ(quiet->prepare(), OMRAResult::kSuccess) << "tried again after the new listing";
    // The time-out is shared by the whole program, and 0 puts the default back for the tests that
    // follow.
    OMRAPrinterWait::setTimeoutMsec(0);
    // Neither the cancelled job nor the timed-out one left a document at the printer, even after
    // it resumed.
    EXPECT_TRUE(photoPrinter.documents(0, 0).isEmpty());
}
