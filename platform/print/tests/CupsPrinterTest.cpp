// The CUPS layer against real peers: a private scheduler for the queue list, and
// ippeveprinter printers reached by address for capabilities and job submission.
#include "platform/print/CupsPrinter.h"
#include "platform/print/JobWithdrawal.h"
#include "platform/print/PrinterQueues.h"

#include "platform/testsupport/IppTestPrinter.h"
#include "platform/testsupport/PrivateCupsd.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

using namespace platform::print;
using testsupport::IppTestPrinter;

namespace {

// Writes an A4 document of text pages and returns its path. On return the painter is destroyed
// before the writer, which completes the file before the caller opens it.
QString writePdf(const QString& folder, int pages)
{
    const QString path = folder + QStringLiteral("/doc.pdf");
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // A new QPdfWriter already stands on its first page, so three pages take two calls of
        // newPage().
        if (i)
            writer.newPage();
        painter.drawText(100, 100, QStringLiteral("page %1").arg(i + 1));
    }
    return path;
}

// A macro and not a function, because GTEST_SKIP() returns from the function it stands in: inside
// a helper it would end only the helper, and the test would run on without its tools.
#define REQUIRE_PRINTER_TOOLS()                                         \
    do {                                                                \
        QString missing;                                                \
        if (!IppTestPrinter::isAvailable(&missing))                     \
            GTEST_SKIP() << missing.toStdString() << " is not installed"; \
    } while (0)


// A running photo printer reached directly, and a PDF of `pages` pages to send it.
struct DirectPhotoPrinter {
    // Declared first and so destroyed last: the CupsPrinter goes before the printer it talks to.
    IppTestPrinter printer {QStringLiteral("Photo"), IppTestPrinter::photoPrinterAttributes()};
    QTemporaryDir dir;
    QString pdf;
    std::unique_ptr<CupsPrinter> cups;

    // Has to succeed before `pdf` and `cups` are used. When CupsPrinter::direct() refuses the
    // address, it returns false without writing to `error`.
    bool start(int pages, QString* error)
    {
        if (!printer.start(error))
            return false;
        pdf = writePdf(dir.path(), pages);
        cups = CupsPrinter::direct(QStringLiteral("Photo"), printer.uri());
        return cups != nullptr;
    }
};

} // namespace

// Checks order, names and the default flag against a running scheduler, then stops it and expects
// an empty list with a reason. The listing talks to the scheduler alone, so the printers behind
// the two queues need not exist.
TEST(PrinterQueues, ListsTheSchedulersQueuesDefaultFirst)
{
    if (!testsupport::PrivateCupsd::isAvailable())
        GTEST_SKIP() << "cupsd is not installed";
    testsupport::TempHome home;
    testsupport::PrivateCupsd cupsd;
    QString error;
    // The default queue sorts after the other one by name, so its place shows the rule.
    ASSERT_TRUE(cupsd.start({{QStringLiteral("Alpha_Office"), QStringLiteral("ipp://localhost:1/ipp/print"),
                              QStringLiteral("Office"), false},
                             {QStringLiteral("Zeta_Photo"), QStringLiteral("ipp://localhost:1/ipp/print"),
                              QStringLiteral("Photo"), true}},
                            &error))
        << error.toStdString();
    testsupport::ScopedEnv env;
    // Each listing makes libcups read the client settings anew, so setting the variable now is
    // enough to lead it to the private scheduler.
    env.set("CUPS_SERVER", cupsd.server());
    const QList<PrinterQueue> queues = PrinterQueues::list(&error);
    ASSERT_EQ(queues.size(), 2) << error.toStdString();
    EXPECT_EQ(queues[0].name, QStringLiteral("Zeta_Photo"));
    EXPECT_TRUE(queues[0].isDefault);
    EXPECT_EQ(queues[0].info, QStringLiteral("Photo"));
    EXPECT_EQ(queues[1].name, QStringLiteral("Alpha_Office"));
    EXPECT_FALSE(queues[1].isDefault);
    EXPECT_TRUE(CupsPrinter::queue(QStringLiteral("Alpha_Office")) != nullptr);
    // A name the scheduler does not know gives null at once, not an object whose calls fail later.
    EXPECT_TRUE(CupsPrinter::queue(QStringLiteral("Missing")) == nullptr);

    cupsd.stop();
    // Cleared, so that a text left by an earlier call cannot satisfy the last check.
    error.clear();
    EXPECT_TRUE(PrinterQueues::list(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// Takes one scheduler through four stages: answering, halted under a short time-out, halted until
// another thread cancels, and running again. `error` and `answer` are reused, so each listing has
// to set them afresh.
TEST(PrinterQueues, ASchedulerThatStopsAnsweringIsGivenUpOnAndCancelled)
{
    if (!testsupport::PrivateCupsd::isAvailable())
        GTEST_SKIP() << "cupsd is not installed";
    testsupport::TempHome home;
    testsupport::PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(cupsd.start({{QStringLiteral("Office"), QStringLiteral("ipp://localhost:1/ipp/print"), QString(), true}}, &error))
        << error.toStdString();
    testsupport::ScopedEnv env;
    env.set("CUPS_SERVER", cupsd.server());
    // Starts as a failure, so that Answered below can only come from the listing.
    SchedulerAnswer answer = SchedulerAnswer::Unreachable;
    ASSERT_EQ(PrinterQueues::list(&error, {}, &answer).size(), 1) << error.toStdString();
    EXPECT_EQ(answer, SchedulerAnswer::Answered);

    // Halted, it still takes connections but never answers: the listing gives up once it has
    // been quiet for the wait's time-out, or at once when the wait is cancelled.
    cupsd.pause();
    PrinterWait quiet;
    // Applies to the silence after connecting; for the connection itself list() raises it to 1000.
    quiet.timeoutMsec = 500;
    QElapsedTimer took;
    took.start();
    EXPECT_TRUE(PrinterQueues::list(&error, quiet, &answer).isEmpty());
    EXPECT_EQ(answer, SchedulerAnswer::NotAnswering) << error.toStdString();
    // Wide enough for a slow machine, yet half the default of 30000, so a listing that ignored the
    // wait it was given would fail here.
    EXPECT_LT(took.elapsed(), 15000);

    PrinterWait stopped;
    // The lambda holds a copy of the wait, but copies share the cancel flag through its
    // shared_ptr, so the request made in the thread reaches the listing. The pause of 200 ms lets
    // the listing get under way first.
    std::thread canceller([stopped] {
        QThread::msleep(200);
        stopped.requestCancel();
    });
    took.restart();
    EXPECT_TRUE(PrinterQueues::list(&error, stopped, &answer).isEmpty());
    // Nothing that can return early may stand between the start of the thread and this join:
    // destroying a thread that is still joinable ends the program.
    canceller.join();
    EXPECT_EQ(answer, SchedulerAnswer::Cancelled) << error.toStdString();
    // `stopped` keeps the default time-out of 30000, so a return within 15000 is owed to the
    // cancel.
    EXPECT_LT(took.elapsed(), 15000);

    // Going on, it is listed again.
    cupsd.resume();
    EXPECT_EQ(PrinterQueues::list(&error, {}, &answer).size(), 1) << error.toStdString();
    EXPECT_EQ(answer, SchedulerAnswer::Answered);
}

// Starts a printer with known attributes and compares the parsed capabilities with them. The
// printer is addressed directly, so no scheduler takes part.
TEST(CupsPrinter, ReadsWhatAPhotoPrinterAdvertises)
{
    REQUIRE_PRINTER_TOOLS();
    IppTestPrinter printer(QStringLiteral("Photo"), IppTestPrinter::photoPrinterAttributes());
    QString error;
    ASSERT_TRUE(printer.start(&error)) << error.toStdString();
    auto cups = CupsPrinter::direct(QStringLiteral("Photo"), printer.uri());
    ASSERT_TRUE(cups);
    const auto caps = cups->capabilities(&error);
    ASSERT_TRUE(caps) << error.toStdString();

    // Collects the entries that share a size name, since `media` holds one entry for each margin
    // variant of a size.
    auto variants = [&](const QString& name) {
        QList<MediaSizeVariant> found;
        for (const MediaSizeVariant& m : caps->media) {
            if (m.name == name)
                found.append(m);
        }
        return found;
    };
    const QList<MediaSizeVariant> a4 = variants(QStringLiteral("iso_a4_210x297mm"));
    ASSERT_EQ(a4.size(), 2);
    // 210 x 297 mm in hundredths of a millimetre.
    EXPECT_EQ(a4[0].width, 21000);
    EXPECT_EQ(a4[0].length, 29700);
    // One of the two A4 variants has margins and the other has none; which comes first is left
    // open.
    EXPECT_NE(a4[0].isBorderless(), a4[1].isBorderless());
    EXPECT_EQ(variants(QStringLiteral("na_letter_8.5x11in")).size(), 1);
    EXPECT_TRUE(caps->hasBorderless());
    EXPECT_EQ(caps->defaultMedia, QStringLiteral("iso_a4_210x297mm"));
    EXPECT_TRUE(caps->mediaTypes.contains(QStringLiteral("photographic-glossy")));
    // Compared as a whole list, so order counts and an extra source would fail; the types and
    // sides around it are only searched for one keyword.
    EXPECT_EQ(caps->mediaSources, (QStringList {QStringLiteral("auto"), QStringLiteral("main"), QStringLiteral("rear")}));
    EXPECT_EQ(caps->qualities, (QList<int> {3, 4, 5}));
    EXPECT_TRUE(caps->sides.contains(QStringLiteral("two-sided-long-edge")));
    EXPECT_TRUE(caps->colorModes.contains(QStringLiteral("monochrome")));
    EXPECT_EQ(caps->orientations, (QList<int> {3, 4}));
    EXPECT_EQ(caps->resolutionX, 600);
    EXPECT_EQ(caps->copiesMax, 99);
    EXPECT_TRUE(caps->mediaColSupported);
}

// The counterpart of the photo printer. Sides and colour modes are compared as whole lists, so a
// value added by the parser, and not advertised by the printer, would show.
TEST(CupsPrinter, AnOfficePrinterHasNoBorderlessAndOneSide)
{
    REQUIRE_PRINTER_TOOLS();
    IppTestPrinter printer(QStringLiteral("Office"), IppTestPrinter::officePrinterAttributes());
    QString error;
    ASSERT_TRUE(printer.start(&error)) << error.toStdString();
    auto cups = CupsPrinter::direct(QStringLiteral("Office"), printer.uri());
    const auto caps = cups->capabilities(&error);
    ASSERT_TRUE(caps) << error.toStdString();
    EXPECT_FALSE(caps->hasBorderless());
    EXPECT_EQ(caps->sides, QStringList {QStringLiteral("one-sided")});
    EXPECT_EQ(caps->colorModes, QStringList {QStringLiteral("monochrome")});
}

TEST(CupsPrinter, RefusesAddressesThatAreNotIppPrinters)
{
    // Among these are a file address, plain HTTP, an IPP address without a host and a raw socket.
    // The address is part of the failure message, since the loop would otherwise not tell which
    // one was accepted.
    for (const char* uri : {"file:///tmp/x", "http://localhost:631/", "ipp:///ipp/print", "", "socket://host:9100"})
        EXPECT_TRUE(CupsPrinter::direct(QStringLiteral("X"), QString::fromLatin1(uri)) == nullptr) << uri;
}

// Sends two pages with a value for each kind of setting, then looks at the printer's side: the
// file it stored and the attributes of the job it made.
TEST(CupsPrinter, SubmitsADocumentWithItsSettings)
{
    REQUIRE_PRINTER_TOOLS();
    DirectPhotoPrinter photo;
    QString error;
    ASSERT_TRUE(photo.start(2, &error)) << error.toStdString();
    IppTestPrinter& printer = photo.printer;
    const QString& pdf = photo.pdf;
    CupsPrinter* cups = photo.cups.get();

    PrintJobOptions options;
    options.title = QStringLiteral("Two pages");
    options.media = QStringLiteral("na_index-4x6_4x6in");
    // 4 x 6 inches at 2540 hundredths of a millimetre to the inch: 4 * 2540 = 10160 and 6 * 2540 =
    // 15240.
    options.width = 10160;
    options.length = 15240;
    // Four zero margins choose the borderless variant, by the same rule as
    // MediaSizeVariant::isBorderless().
    options.bottom = options.left = options.right = options.top = 0;
    options.mediaType = QStringLiteral("photographic-glossy");
    options.mediaSource = QStringLiteral("rear");
    // The print-quality enum for high; the printer reports it back by its keyword.
    options.quality = 5;
    options.sides = QStringLiteral("two-sided-long-edge");
    options.colorMode = QStringLiteral("monochrome");
    options.copies = 3;
    const PrintSubmission sent = cups->submitPdf(pdf, options);
    ASSERT_TRUE(sent.succeeded()) << sent.message.toStdString();

    ASSERT_EQ(printer.documents(1).size(), 1);
    // The file has to arrive byte for byte: copies, sides and colour travel as attributes of the
    // job and not as changes to the PDF.
    EXPECT_EQ(testsupport::readFile(printer.documents().value(0)), testsupport::readFile(pdf));
    const QMap<QString, QString> job = printer.jobAttributes(sent.jobId, &error);
    ASSERT_FALSE(job.isEmpty()) << error.toStdString();
    EXPECT_EQ(job.value(QStringLiteral("copies")), QStringLiteral("3"));
    EXPECT_EQ(job.value(QStringLiteral("sides")), QStringLiteral("two-sided-long-edge"));
    EXPECT_EQ(job.value(QStringLiteral("print-color-mode")), QStringLiteral("monochrome"));
    EXPECT_EQ(job.value(QStringLiteral("print-quality")), QStringLiteral("high"));
    // The collection comes back as one text, so its members are looked for one at a time and their
    // order does not matter.
    const QString media = job.value(QStringLiteral("media-col"));
    for (const char* part : {"x-dimension=10160", "y-dimension=15240", "media-top-margin=0", "media-type=photographic-glossy",
                             "media-source=rear"})
        EXPECT_TRUE(media.contains(QLatin1String(part))) << media.toStdString() << " lacks " << part;
}

// Two failures that `connected` tells apart: a printer that answers and refuses a setting, and one
// that is no longer there.
TEST(CupsPrinter, ReportsRefusedSettingsAndUnreachablePrinters)
{
    REQUIRE_PRINTER_TOOLS();
    IppTestPrinter printer(QStringLiteral("Office"), IppTestPrinter::officePrinterAttributes());
    QString error;
    ASSERT_TRUE(printer.start(&error)) << error.toStdString();
    QTemporaryDir dir;
    const QString pdf = writePdf(dir.path(), 1);
    auto cups = CupsPrinter::direct(QStringLiteral("Office"), printer.uri());
    PrintJobOptions options;
    // The office printer advertises one-sided only, so this value is the one it has to refuse.
    options.sides = QStringLiteral("two-sided-long-edge");
    const PrintSubmission refused = cups->submitPdf(pdf, options);
    EXPECT_TRUE(refused.connected);
    EXPECT_FALSE(refused.succeeded());
    EXPECT_EQ(refused.status, 0x040B); // client-error-attributes-or-values-not-supported
    // A refused job must not leave a document behind.
    EXPECT_TRUE(printer.documents(0, 0).isEmpty());

    // Taken before the stop, so the new object is given an address where a printer did answer.
    const QString address = printer.uri();
    printer.stop();
    // Making the object does not need a running printer; the loss shows in the calls made on it.
    auto gone = CupsPrinter::direct(QStringLiteral("Office"), address);
    EXPECT_FALSE(gone->capabilities(&error));
    const PrintSubmission lost = gone->submitPdf(pdf, PrintJobOptions());
    EXPECT_FALSE(lost.connected);
    EXPECT_FALSE(lost.succeeded());
}

// Follows a job the whole way: a queue added to a private scheduler, the listing, the capabilities
// read through the queue, the submission, and the page and media that reach the printer behind it.
TEST(CupsPrinter, AQueueAddedTheUsualWayNamesItsMediaAndPrintsOnTheChosenOne)
{
    REQUIRE_PRINTER_TOOLS();
    QString missing;
    if (!testsupport::PrivateCupsd::canAddQueues(&missing))
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    testsupport::TempHome home;
    IppTestPrinter printer(QStringLiteral("Photo"), IppTestPrinter::photoPrinterAttributes());
    QString error;
    ASSERT_TRUE(printer.start(&error)) << error.toStdString();
    testsupport::PrivateCupsd cupsd;
    // Starts with no queues at all, so the one added next is the only one the listing can return.
    ASSERT_TRUE(cupsd.start({}, &error)) << error.toStdString();
    ASSERT_TRUE(cupsd.addQueue(QStringLiteral("Photo_Queue"), printer.uri(), &error)) << error.toStdString();
    testsupport::ScopedEnv env;
    env.set("CUPS_SERVER", cupsd.server());

    // As the program makes it: from the listing, without asking the scheduler again.
    const QList<PrinterQueue> listed = PrinterQueues::list(&error);
    ASSERT_EQ(listed.size(), 1) << error.toStdString();
    // The two addresses differ in purpose: `uri` is the queue at the scheduler, `deviceUri` the
    // printer it sends on to.
    EXPECT_TRUE(listed[0].uri.endsWith(QLatin1String("/printers/Photo_Queue"))) << listed[0].uri.toStdString();
    EXPECT_EQ(listed[0].deviceUri, printer.uri());
    auto queue = CupsPrinter::queue(listed[0]);
    ASSERT_TRUE(queue);
    const auto caps = queue->capabilities(&error);
    ASSERT_TRUE(caps) << error.toStdString();
    QStringList sizes;
    for (const MediaSizeVariant& m : caps->media)
        sizes.append(m.name);
    // Only presence is checked, because a size appears in the list once for each of its margin
    // variants.
    for (const char* name : {"iso_a4_210x297mm", "na_letter_8.5x11in", "na_index-4x6_4x6in", "oe_photo-l_3.5x5in"})
        EXPECT_TRUE(sizes.contains(QLatin1String(name))) << name << " in " << sizes.join(' ').toStdString();
    // Such a queue has no names of its own for its sizes: none is kept, rather than an empty one.
    for (auto it = caps->mediaNames.constBegin(); it != caps->mediaNames.constEnd(); ++it)
        EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString();

    QTemporaryDir dir;
    // Written in a block of its own, so that painter and writer are gone and the file is complete
    // before it is submitted.
    const QString pdf = dir.filePath(QStringLiteral("photo.pdf"));
    {
        QPdfWriter writer(pdf);
        // 288 x 432 points at 72 to the inch are 4 x 6 inches, the same sheet as the 10160 x 15240
        // asked for below. ExactMatch keeps Qt from taking a standard size that is merely close.
        writer.setPageSize(QPageSize(QSizeF(288, 432), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, writer.width(), writer.height()), Qt::darkGreen);
    }
    PrintJobOptions options;
    options.title = QStringLiteral("Through the queue");
    options.media = QStringLiteral("na_index-4x6_4x6in");
    options.width = 10160;
    options.length = 15240;
    options.bottom = options.left = options.right = options.top = 0;
    options.mediaType = QStringLiteral("photographic-glossy");
    const PrintSubmission sent = queue->submitPdf(pdf, options);
    ASSERT_TRUE(sent.succeeded()) << sent.message.toStdString();

    // The scheduler hands the job on to the printer, which numbers it itself.
    QString why;
    const QStringList documents = cupsd.documents(printer, 1, 60000, &why);
    ASSERT_EQ(documents.size(), 1) << why.toStdString();
    QProcess info;
    // Reads the page size from the file the printer received, which shows that the page kept its
    // size on the way through the scheduler.
    info.start(QStringLiteral("pdfinfo"), {documents.first()});
    ASSERT_TRUE(info.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QLatin1String("288 x 432 pts")));
    // The stored file's name begins with the printer's own job number, up to the first hyphen: a
    // name starting with "7-" gives 7. `sent.jobId` would be wrong here, as it is the scheduler's
    // number.
    const int printerJob = QFileInfo(documents.first()).fileName().section(QLatin1Char('-'), 0, 0).toInt();
    const QString media = printer.jobAttributes(printerJob, &error).value(QStringLiteral("media-col"));
    for (const char* part : {"x-dimension=10160", "y-dimension=15240"})
        EXPECT_TRUE(media.contains(QLatin1String(part))) << media.toStdString() << " lacks " << part << error.toStdString();
}

// Halts a printer and tries three calls on it: a submission and a capabilities request that run
// into their time-out, and a submission cancelled from outside. Then it wakes the printer and
// expects an answer.
TEST(CupsPrinter, APrinterThatStopsAnsweringIsGivenUpOnOrLeftWhenCancelled)
{
    REQUIRE_PRINTER_TOOLS();
    DirectPhotoPrinter photo;
    QString error;
    ASSERT_TRUE(photo.start(1, &error)) << error.toStdString();
    IppTestPrinter& printer = photo.printer;
    const QString& pdf = photo.pdf;
    CupsPrinter* cups = photo.cups.get();
    // This object has already spoken with the printer when it halts, while `fresh` below meets it
    // halted from the start; both have to give up.
    ASSERT_TRUE(cups->capabilities(&error)) << error.toStdString();
    printer.pause();

    PrinterWait shortly;
    shortly.timeoutMsec = 1500;
    const PrintSubmission quiet = cups->submitPdf(pdf, PrintJobOptions(), shortly);
    EXPECT_FALSE(quiet.succeeded());
    EXPECT_EQ(quiet.outcome(), PrintOutcome::NotAnswering) << quiet.message.toStdString();

    auto fresh = CupsPrinter::direct(QStringLiteral("Photo"), printer.uri());
    // Starts on a value that the failing call has to replace.
    PrintOutcome why = PrintOutcome::Printed;
    EXPECT_FALSE(fresh->capabilities(&error, shortly, &why));
    EXPECT_EQ(why, PrintOutcome::NotAnswering);

    // Cancelled from another thread a moment after it began, long before its time-out.
    PrinterWait patient;
    patient.timeoutMsec = 120000;
    PrintSubmission cancelled;
    // The submission runs in the thread and the cancel comes from here. `cancelled` is written by
    // the thread, so it may be read only after the join.
    std::thread call([&] { cancelled = cups->submitPdf(pdf, PrintJobOptions(), patient); });
    QThread::msleep(300);
    patient.requestCancel();
    call.join();
    EXPECT_EQ(cancelled.outcome(), PrintOutcome::Cancelled) << cancelled.message.toStdString();

    printer.resume();
    // Woken, it first works off the connections left while it slept; on a loaded machine it may
    // drop the first new one meanwhile, as a user asking again would find.
    bool answers = false;
    // Each try makes a new CupsPrinter, so nothing of a failed one carries over.
    for (int attempt = 0; attempt < 3 && !answers; ++attempt) {
        answers = bool(CupsPrinter::direct(QStringLiteral("Photo"), printer.uri())->capabilities(&error));
        if (!answers) {
            // "Success" is what the C library on Linux says for error number 0; a failed call that
            // reports it has lost its real reason.
            EXPECT_NE(error, QStringLiteral("Success")) << "a failure told as success";
        }
    }
    EXPECT_TRUE(answers) << "the printer answers again: " << error.toStdString();
}

// Sends three jobs in a row to a printer that takes one at a time: two with patience enough to
// wait their turn, the third with too little.
TEST(CupsPrinter, APrinterBusyWithAnotherJobIsAskedAgain)
{
    REQUIRE_PRINTER_TOOLS();
    // ippeveprinter prints one job at a time and refuses another meanwhile as busy.
    DirectPhotoPrinter photo;
    QString error;
    ASSERT_TRUE(photo.start(1, &error)) << error.toStdString();
    // The second job can meet the printer still at work on the first, and submitPdf() has to keep
    // asking until it is taken.
    for (int job = 1; job <= 2; ++job) {
        const PrintSubmission sent = photo.cups->submitPdf(photo.pdf, PrintJobOptions());
        EXPECT_TRUE(sent.succeeded()) << job << ": " << sent.message.toStdString();
    }
    EXPECT_EQ(photo.printer.documents(2).size(), 2);

    // Still busy when the patience runs out: named so, not as a failure.
    PrinterWait briefly;
    briefly.timeoutMsec = 1000;
    const PrintSubmission refused = photo.cups->submitPdf(photo.pdf, PrintJobOptions(), briefly);
    EXPECT_EQ(refused.outcome(), PrintOutcome::Busy) << refused.message.toStdString();
    // Being refused as busy differs from falling silent: with no job made, there is nothing to
    // take back later.
    EXPECT_FALSE(refused.jobLeft) << "the printer made no job of it";
}

// Makes the printer fall silent at two points of a submission and follows the job given up on: it
// is reported as left, withdrawn after the printer wakes, and out of the way of the next one.
TEST(CupsPrinter, AJobGivenUpOnIsTakenBackOnceThePrinterAnswersAgain)
{
    REQUIRE_PRINTER_TOOLS();
    // The document of the half-sent job comes through a pipe the test feeds: its beginning,
    // then, once that has reached the printer and the printer has stopped answering, more
    // than the connection holds. A reader gone makes the feeding end, not the program.
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("fed.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Ignored, a write to a pipe without a reader returns an error in place of raising a signal
    // whose default action ends the process. The earlier handler is put back after both cases.
    const auto previousPipeHandler = ::signal(SIGPIPE, SIG_IGN);
    const struct {
        const char* stall;
        bool whileSending; // else before the printer answers the job's creation
    } cases[] = {{"before the job is made", false}, {"with the document half sent", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stall);
        // Each case starts a printer of its own, which is why the job asked about further down is
        // number 1 both times.
        DirectPhotoPrinter photo;
        QString error;
        ASSERT_TRUE(photo.start(1, &error)) << error.toStdString();
        IppTestPrinter& printer = photo.printer;
        ASSERT_TRUE(photo.cups->capabilities(&error)) << error.toStdString();

        std::thread feeder;
        if (c.whileSending) {
            feeder = std::thread([&] {
                // Opening a pipe for writing blocks until someone opens it for reading, so the
                // feeder waits here for submitPdf() to begin with the document.
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
                if (fd < 0)
                    return;
                // 256 KiB is four times what a Linux pipe holds by default (64 KiB), so this write
                // returns only after the submission has read a good part of it.
                const QByteArray head = QByteArray("%PDF-1.4\n") + QByteArray(256 * 1024, ' ');
                bool open = ::write(fd, head.constData(), size_t(head.size())) == head.size();
                QElapsedTimer arriving;
                arriving.start();
                // A file with bytes in the spool folder shows that the job exists and that its
                // document has begun to arrive.
                auto received = [&] {
                    const QFileInfoList files = QDir(printer.spoolFolder()).entryInfoList(QDir::Files);
                    return !files.isEmpty() && files.first().size() > 0;
                };
                while (open && !received() && arriving.elapsed() < 60000)
                    QThread::msleep(10);
                // Reached even if the wait above ran out or the write failed, so the submission
                // meets a halted printer either way.
                printer.pause();
                const QByteArray block(1 << 20, ' ');
                // Up to 256 blocks of 1 MiB, far more than the connection can buffer, so the
                // sender gets stuck on the halted printer. When the reading end closes, the write
                // fails, `open` turns false and the loop ends.
                for (int i = 0; open && i < 256; ++i)
                    open = ::write(fd, block.constData(), size_t(block.size())) == block.size();
                ::close(fd);
            });
        } else {
            // Halted before the submission starts, so the printer cannot answer even the request
            // that creates the job.
            printer.pause();
        }
        PrinterWait shortly;
        shortly.timeoutMsec = 1500;
        const PrintSubmission quiet = photo.cups->submitPdf(c.whileSending ? pipe : photo.pdf, PrintJobOptions(), shortly);
        // The thread uses variables of this round by reference, so it has to end before the round
        // does.
        if (feeder.joinable())
            feeder.join();
        EXPECT_EQ(quiet.outcome(), PrintOutcome::NotAnswering) << quiet.message.toStdString();
        // Unlike a refusal as busy, silence leaves open whether the printer holds a job, so one is
        // taken to be left behind.
        EXPECT_TRUE(quiet.jobLeft);

        // Once it answers again, the job is withdrawn: never printed, and the printer takes
        // the next one at once instead of refusing it as busy.
        printer.resume();
        // Both loops below share this timer. If the withdrawal uses up the 60 seconds, the state
        // is not asked for, stays empty and fails its check.
        QElapsedTimer timer;
        timer.start();
        const std::string address = printer.uri().toStdString();
        // The test does nothing for the withdrawal except wait; the count is kept by printer
        // address.
        while (JobWithdrawal::pending(address) > 0 && timer.elapsed() < 60000)
            QThread::msleep(50);
        EXPECT_EQ(JobWithdrawal::pending(address), 0);
        // The printer ends the job in its own time.
        QString state;
        while (timer.elapsed() < 60000) {
            state = printer.jobAttributes(1, &error).value(QStringLiteral("job-state"));
            // "completed" ends the waiting too, although it fails the check after the loop: it
            // would mean that the withdrawn job was printed.
            if (state == QLatin1String("canceled") || state == QLatin1String("aborted") || state == QLatin1String("completed"))
                break;
            QThread::msleep(50);
        }
        EXPECT_TRUE(state == QLatin1String("canceled") || state == QLatin1String("aborted")) << state.toStdString();
        const PrintSubmission next = photo.cups->submitPdf(photo.pdf, PrintJobOptions());
        EXPECT_TRUE(next.succeeded()) << next.message.toStdString();
        // The stored file is named after the job's number, so job 2 is looked for as "2-.pdf".
        EXPECT_TRUE(QFileInfo::exists(printer.spoolFolder() + QStringLiteral("/%1-.pdf").arg(next.jobId)));
    }
    ::signal(SIGPIPE, previousPipeHandler);
}

// The scheduler knows both queues and answers for both, so only the printer behind each can make
// the difference between them.
TEST(CupsPrinter, AQueueWhosePrinterNeverExistedCannotBeReached)
{
    if (!testsupport::PrivateCupsd::isAvailable())
        GTEST_SKIP() << "cupsd is not installed";
    REQUIRE_PRINTER_TOOLS();
    // Two queues without a description of their printer: one sends to nothing, the other to
    // a printer that answers.
    IppTestPrinter printer(QStringLiteral("Office"), IppTestPrinter::officePrinterAttributes());
    QString error;
    ASSERT_TRUE(printer.start(&error)) << error.toStdString();
    // A loopback port picked as free, so that nothing is expected to listen at the address.
    const QString nowhere = QStringLiteral("ipp://localhost:%1/ipp/print").arg(testsupport::freeLoopbackPort());
    testsupport::PrivateCupsd cupsd;
    ASSERT_TRUE(cupsd.start({{QStringLiteral("Ghost"), nowhere, {}, false}, {QStringLiteral("Raw"), printer.uri(), {}, false}},
                            &error))
        << error.toStdString();
    testsupport::ScopedEnv env;
    env.set("CUPS_SERVER", cupsd.server());
    QTemporaryDir dir;
    const QString pdf = writePdf(dir.path(), 1);

    auto ghost = CupsPrinter::queue(QStringLiteral("Ghost"));
    // The queue exists at the scheduler and is found by name; that its printer is not there shows
    // only in the calls that follow.
    ASSERT_TRUE(ghost);
    PrintOutcome why = PrintOutcome::Printed;
    EXPECT_FALSE(ghost->capabilities(&error, {}, &why));
    EXPECT_EQ(why, PrintOutcome::Unreachable) << error.toStdString();
    // The scheduler could be reached, yet the outcome has to be Unreachable: a job for a printer
    // that is not there must not be told as sent.
    const PrintSubmission sent = ghost->submitPdf(pdf, PrintJobOptions());
    EXPECT_EQ(sent.outcome(), PrintOutcome::Unreachable) << sent.message.toStdString();

    // The scheduler's printer answers: the queue takes the job as before.
    auto raw = CupsPrinter::queue(QStringLiteral("Raw"));
    ASSERT_TRUE(raw);
    EXPECT_TRUE(raw->capabilities(&error)) << error.toStdString();
    EXPECT_TRUE(raw->submitPdf(pdf, PrintJobOptions()).succeeded());
    QString trouble;
    // A job taken by the scheduler is not yet proof; the document has to turn up at the printer.
    EXPECT_EQ(cupsd.documents(printer, 1, 60000, &trouble).size(), 1) << trouble.toStdString();
}
