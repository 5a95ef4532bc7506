// Journeys through printing: photos printed from the folder view to a printer the user added
// the usual way (an IPP Everywhere queue of a private CUPS scheduler, made with lpadmin -m
// everywhere, for an ippeveprinter), judged by the jobs the printer received.
#include "app/tests/journey/HungMount.h"
#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"

#include "platform/testsupport/IppTestPrinter.h"
#include "platform/testsupport/PrivateCupsd.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using journey::Item;
using journey::Widget;
using testsupport::IppTestPrinter;
using testsupport::PrivateCupsd;

namespace {

const QString kGrid = QStringLiteral("oCollectionView");
const QString kSpringWalk = QStringLiteral("2023-03 Spring walk");

// The printer and its queue, for the program's CUPS_SERVER; the journey is skipped without them.
struct PrinterQueue {
    IppTestPrinter printer {QStringLiteral("Journey Photo"), IppTestPrinter::photoPrinterAttributes()};
    PrivateCupsd cupsd;

    bool start(journey::Session& app, QString* error)
    {
        if (!printer.start(error) || !cupsd.start({}, error)
            || !cupsd.addQueue(QStringLiteral("Photo_Printer"), printer.uri(), error, true))
            return false;
        app.setProgramEnvironment(QStringLiteral("CUPS_SERVER"), cupsd.server());
        return true;
    }
};

#define REQUIRE_PRINTING_TOOLS()                                                       \
    do {                                                                               \
        QString missing;                                                               \
        if (!IppTestPrinter::isAvailable(&missing) || !PrivateCupsd::canAddQueues(&missing)) \
            GTEST_SKIP() << missing.toStdString() << " is not installed";              \
    } while (0)

// Opens the print dialog of a photo of the folder shown, from its context menu.
void openPrintDialog(journey::Session& app, const QString& photo)
{
    app.clickItem(kGrid, photo);
    app.rightClickItem(kGrid, photo);
    app.chooseMenuItem(QStringLiteral("Print..."));
    app.waitForActiveWindow(QStringLiteral("Print"));
    app.waitForWidget(QStringLiteral("printButton"), [](const Widget& w) { return w.enabled; },
                      QStringLiteral("the print dialog can print"));
}

// Chooses the item of a pop-up as a person does: open it, step to the item, Return.
void choosePopUpItem(journey::Session& app, const QString& popUp, const QString& itemText)
{
    const QList<Item> items = app.items(popUp);
    int current = -1, wanted = -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].selected)
            current = i;
        if (items[i].name == itemText)
            wanted = i;
    }
    ASSERT_GE(wanted, 0) << itemText.toStdString() << " is not offered";
    if (wanted == current)
        return;
    app.clickWidget(popUp);
    for (int i = std::max(current, 0); i < wanted; ++i)
        app.key(QStringLiteral("Down"));
    for (int i = std::max(current, 0); i > wanted; --i)
        app.key(QStringLiteral("Up"));
    app.key(QStringLiteral("Return"));
    app.waitForWidget(popUp, [&](const Widget& w) { return w.text == itemText; }, itemText + QStringLiteral(" is chosen"));
}

// Presses Print in the open print dialog and answers the print guide; the dialog goes.
void pressPrint(journey::Session& app)
{
    app.clickWidget(QStringLiteral("printButton"));
    app.waitForAlert(QStringLiteral("Load the paper"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitUntil(QStringLiteral("the print dialog closes"), [&] { return !app.widget(QStringLiteral("printButton")); },
                  journey::Session::scaled(120000));
}

// A page of a received document as a picture, one pixel a point.
QImage renderedPage(const QString& pdf)
{
    QTemporaryDir dir;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                               QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                               QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
    render.waitForFinished(60000);
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    return files.isEmpty() ? QImage() : QImage(dir.filePath(files.first()));
}

// How many pixels of the region differ clearly from its commonest colour: the ink of what
// is written there.
int inkPixels(const QImage& screen, const QRect& region)
{
    QHash<QRgb, int> counts;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x)
            ++counts[screen.pixel(x, y)];
    }
    QRgb commonest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(commonest))
            commonest = it.key();
    }
    const QColor ground(commonest);
    int ink = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c(screen.pixel(x, y));
            ink += std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue())
                > 150;
        }
    }
    return ink;
}

int printerJobOf(const QString& document)
{
    return QFileInfo(document).fileName().section(QLatin1Char('-'), 0, 0).toInt();
}

} // namespace

LUMENO_JOURNEY(print, PhotoThroughAQueueWithADateStamp)
{
    REQUIRE_PRINTING_TOOLS();
    PrinterQueue queue;
    QString error;
    ASSERT_TRUE(queue.start(app, &error)) << error.toStdString();
    app.useSampleLibrary(false);
    const QString folder = app.sampleFolder(kSpringWalk);
    app.openMainWindow({folder});

    // The same photo twice on 4 x 6 in paper: once with the date stamp, once without, so that
    // the stamp is what differs.
    QStringList documents;
    for (const bool stamp : {true, false}) {
        openPrintDialog(app, QStringLiteral("IMG_0002.jpg"));
        const Widget printer = app.waitForWidget(QStringLiteral("PrinterList"));
        EXPECT_EQ(printer.text, QStringLiteral("Photo_Printer")) << "the default queue is chosen";
        // The queue's paper sizes are offered by name.
        QStringList sizes;
        for (const Item& item : app.items(QStringLiteral("PaperSizeList")))
            sizes.append(item.name);
        for (const char* size : {"4 x 6 in", "A4", "Letter"})
            EXPECT_TRUE(sizes.contains(QLatin1String(size))) << size << " in " << sizes.join(", ").toStdString();
        choosePopUpItem(app, QStringLiteral("PaperSizeList"), QStringLiteral("4 x 6 in"));
        app.clickWidget(QStringLiteral("DetailExpander"));
        const Widget box = app.waitForWidget(QStringLiteral("Date Stamp"), [](const Widget& w) { return w.enabled; },
                                             QStringLiteral("the date stamp can be chosen"));
        if (box.checked.value_or(false) != stamp) {
            app.clickWidget(QStringLiteral("Date Stamp"));
            app.waitForWidget(QStringLiteral("Date Stamp"), [stamp](const Widget& w) { return w.checked == stamp; },
                              QStringLiteral("the date stamp is set"));
        }
        app.screenshot(stamp ? QStringLiteral("dialog-with-stamp") : QStringLiteral("dialog-without-stamp"));
        pressPrint(app);
        QString why;
        documents = queue.cupsd.documents(queue.printer, documents.size() + 1, journey::Session::scaled(120000), &why);
        ASSERT_EQ(documents.size(), stamp ? 1 : 2) << why.toStdString();
    }

    // Both on the chosen paper, as the printer was told and as the document is.
    for (const QString& document : documents) {
        const QString media = queue.printer.jobAttributes(printerJobOf(document), &error).value(QStringLiteral("media-col"));
        for (const char* part : {"x-dimension=10160", "y-dimension=15240"})
            EXPECT_TRUE(media.contains(QLatin1String(part))) << media.toStdString() << " lacks " << part;
    }
    QImage stamped = renderedPage(documents[0]);
    QImage plain = renderedPage(documents[1]);
    stamped.save(app.screenshotFolder() + QStringLiteral("/printed-with-stamp.png"));
    ASSERT_EQ(plain.size(), stamped.size());
    // The queue hands the landscape page on upright on the portrait sheet, turned a quarter.
    if (stamped.size() == QSize(288, 432)) {
        stamped = stamped.transformed(QTransform().rotate(90));
        plain = plain.transformed(QTransform().rotate(90));
    }
    ASSERT_EQ(stamped.size(), QSize(432, 288)) << "a 4 x 6 in sheet";

    // The stamp: a line of text of about 17 points (4 % of the sheet's longer edge) in the
    // photo's lower right corner, not letters across the photo.
    QRect ink;
    for (int y = 0; y < stamped.height(); ++y) {
        for (int x = 0; x < stamped.width(); ++x) {
            const QColor a = stamped.pixelColor(x, y), b = plain.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90)
                ink |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(ink.isEmpty()) << "the stamp is printed";
    EXPECT_GT(ink.height(), 6) << "readable";
    EXPECT_LT(ink.height(), 24) << "one line of about 17 points";
    EXPECT_GT(ink.width(), 40);
    EXPECT_LT(ink.width(), 160);
    EXPECT_GT(ink.left(), 432 / 2);
    EXPECT_GT(ink.top(), 288 * 2 / 3);
}

LUMENO_JOURNEY(print, APrintSystemThatDoesNotAnswerIsToldAndLookedForAgain)
{
    REQUIRE_PRINTING_TOOLS();
    PrinterQueue queue;
    QString error;
    ASSERT_TRUE(queue.start(app, &error)) << error.toStdString();
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(kSpringWalk)});
    // The scheduler stops answering (halted, its port still open) before Print... is chosen.
    queue.cupsd.pause();
    const QString photo = QStringLiteral("IMG_0002.jpg");
    app.clickItem(kGrid, photo);
    app.rightClickItem(kGrid, photo);
    app.chooseMenuItem(QStringLiteral("Print..."));
    app.waitForActiveWindow(QStringLiteral("Print"));

    // The dialog is up and takes clicks while its printer pop-up says that it is looking; it
    // cannot print meanwhile.
    const QString looking = QStringLiteral("Looking for printers…");
    const QString silent = QStringLiteral("Not answering");
    const Widget first = app.waitForWidget(QStringLiteral("PrinterList"));
    EXPECT_TRUE(first.text == looking || first.text == silent) << first.text.toStdString();
    EXPECT_FALSE(app.waitForWidget(QStringLiteral("printButton")).enabled);
    app.clickWidget(QStringLiteral("DetailExpander"));
    app.waitForWidget(QStringLiteral("Date Stamp"), [](const Widget& w) { return w.visible; },
                      QStringLiteral("the detailed settings open while the printers are looked for"));
    app.screenshot(QStringLiteral("looking-for-printers"));
    app.clickWidget(QStringLiteral("PrinterExpander"));

    // Within seconds it says that the print system does not answer, and Print stays off.
    app.waitForWidget(QStringLiteral("PrinterList"), [&](const Widget& w) { return w.text == silent; },
                      QStringLiteral("the pop-up says the print system does not answer"));
    const Widget note = app.waitForWidget(QStringLiteral("PrinterSearchNote"));
    EXPECT_TRUE(note.text.startsWith(QLatin1String("The print system does not answer."))) << note.text.toStdString();
    EXPECT_FALSE(app.waitForWidget(QStringLiteral("printButton")).enabled);
    app.screenshot(QStringLiteral("print-system-not-answering"));

    // It goes on: looking again finds the queue, and the photo prints there.
    queue.cupsd.resume();
    // As a person does: open the pop-up, step down to the offer, Return.
    const QList<Item> offered = app.items(QStringLiteral("PrinterList"));
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[1].name, QStringLiteral("Look for Printers Again"));
    app.clickWidget(QStringLiteral("PrinterList"));
    app.key(QStringLiteral("Down"));
    app.key(QStringLiteral("Return"));
    app.waitForWidget(QStringLiteral("printButton"), [](const Widget& w) { return w.enabled; },
                      QStringLiteral("the printer comes and can be printed on"));
    EXPECT_EQ(app.waitForWidget(QStringLiteral("PrinterList")).text, QStringLiteral("Photo_Printer"));
    app.screenshot(QStringLiteral("printer-found"));
    pressPrint(app);
    QString why;
    EXPECT_EQ(queue.cupsd.documents(queue.printer, 1, journey::Session::scaled(120000), &why).size(), 1) << why.toStdString();
}

LUMENO_JOURNEY(print, StickersRefusedPaper)
{
    REQUIRE_PRINTING_TOOLS();
    PrinterQueue queue;
    QString error;
    ASSERT_TRUE(queue.start(app, &error)) << error.toStdString();
    app.useSampleLibrary(false);
    app.start({app.sampleFolder(kSpringWalk)});
    app.waitForActiveWindow(QStringLiteral("Welcome to Lumeno"));
    app.clickWidget(QStringLiteral("okButton"));
    app.waitForActiveWindow(QStringLiteral("What would you like to do?"));
    // A new sticker sheet; the editor says how photos come onto it.
    app.clickWidget(QStringLiteral("Stickers"));
    app.waitForWidget(QStringLiteral("EditInformationDialog"));
    app.key(QStringLiteral("Return"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    app.chooseMainMenu({QStringLiteral("File"), QStringLiteral("Print…")});

    // The printer has no sticker paper: the dialog says so, once it is on screen and over
    // it, and will not print.
    const journey::Alert told = app.waitForAlert(QStringLiteral("does not support this paper size"));
    EXPECT_EQ(told.owner, QStringLiteral("Print")) << "the message belongs to the print dialog";
    const std::optional<journey::Window> dialog = app.window(QStringLiteral("Print"));
    ASSERT_TRUE(dialog.has_value()) << "the dialog is on screen before its message";
    EXPECT_TRUE(dialog->rect.contains(told.rect.center())) << "the message stands over the dialog";
    app.screenshot(QStringLiteral("refused-told"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitForActiveWindow(QStringLiteral("Print"));
    app.waitForWidget(QStringLiteral("printButton"), [](const Widget& w) { return !w.enabled; },
                      QStringLiteral("the Print button is off"));
    EXPECT_EQ(app.waitForWidget(QStringLiteral("PaperSizeList")).text, QStringLiteral("Photo Stickers"))
        << "the project's own paper, not one the printer has";
    app.screenshot(QStringLiteral("refused"));
    // Return, which presses the default button, does nothing while Print is off.
    app.key(QStringLiteral("Return"));
    app.waitForWidget(QStringLiteral("printButton"), [](const Widget& w) { return !w.enabled && w.visible; },
                      QStringLiteral("the dialog stays, its Print button off"));
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the print dialog closes"), [&] { return !app.widget(QStringLiteral("printButton")); });
    EXPECT_TRUE(queue.printer.documents(0, 0).isEmpty()) << "nothing was printed on another paper";
}

LUMENO_JOURNEY(print, AStalledPrinterIsToldAndItsJobTakenBack)
{
    REQUIRE_PRINTING_TOOLS();
    // A photo printer the program reaches by its address, as its only printer.
    IppTestPrinter printer {QStringLiteral("Journey Photo"), IppTestPrinter::photoPrinterAttributes()};
    QString error;
    ASSERT_TRUE(printer.start(&error)) << error.toStdString();
    app.setProgramEnvironment(QStringLiteral("LUMENO_IPP_PRINTERS"), printer.name() + QLatin1Char('=') + printer.uri());
    app.setProgramEnvironment(QStringLiteral("CUPS_SERVER"), QStringLiteral("localhost:%1").arg(testsupport::freeLoopbackPort()));
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(kSpringWalk)});
    openPrintDialog(app, QStringLiteral("IMG_0002.jpg"));
    EXPECT_EQ(app.waitForWidget(QStringLiteral("PrinterList")).text, printer.name());

    // The printer stops answering (its process halted, its port open) and Print is pressed.
    printer.pause();
    app.clickWidget(QStringLiteral("printButton"));
    app.waitForAlert(QStringLiteral("Load the paper"));
    app.answerAlert(QStringLiteral("OK"));
    // The wait window gives up after half a minute of silence and says what became of the job.
    const journey::Alert told = app.waitForAlert(QStringLiteral("stopped answering while the job was being sent"), 120000);
    EXPECT_TRUE(told.text.contains(QLatin1String("taken back as soon as the printer answers again"))) << told.text.toStdString();
    app.screenshot(QStringLiteral("stalled-printer-told"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitForWidget(QStringLiteral("printButton"), [](const Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("the dialog stays open for another try"));

    // Once the printer answers again, the job it was left with is withdrawn, not printed,
    // and the next Print prints at once instead of finding the printer busy.
    printer.resume();
    QString state;
    app.waitUntil(QStringLiteral("the left job is withdrawn"), [&] {
        state = printer.jobAttributes(1).value(QStringLiteral("job-state"));
        return state == QLatin1String("canceled") || state == QLatin1String("aborted") || state == QLatin1String("completed");
    }, 60000);
    EXPECT_NE(state, QStringLiteral("completed")) << "the left job was printed";
    pressPrint(app);
    const QStringList documents = printer.documents(1, journey::Session::scaled(60000));
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(printerJobOf(documents.first()), 2) << "the second Print's job, the only one printed";
    EXPECT_EQ(printer.jobAttributes(1).value(QStringLiteral("job-state")), state);
}

LUMENO_JOURNEY(print, APdfOnAnOfficeQueueStartsOnItsPaperWithPopUpsAtTheirButtons)
{
    REQUIRE_PRINTING_TOOLS();
    // ippeveprinter's own office printer, on Letter plain paper, added the usual way.
    IppTestPrinter printer {QStringLiteral("Journey Office")};
    PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(printer.start(&error) && cupsd.start({}, &error)
                && cupsd.addQueue(QStringLiteral("Office_Printer"), printer.uri(), &error, true))
        << error.toStdString();
    app.setProgramEnvironment(QStringLiteral("CUPS_SERVER"), cupsd.server());
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleLibrary() + QStringLiteral("/Documents")});
    // The PDF shown large in the viewer, printed from its menu.
    app.doubleClickItem(kGrid, QStringLiteral("Lumeno sample.pdf"));
    const Widget viewer = app.waitForWidget(QStringLiteral("DetailViewFrame"));
    app.rightClick(viewer.visibleRect.center());
    app.chooseMenuItem(QStringLiteral("Print..."));
    app.waitForActiveWindow(QStringLiteral("Print"));
    app.waitForWidget(QStringLiteral("printButton"), [](const Widget& w) { return w.enabled; },
                      QStringLiteral("the print dialog can print"));

    // Nothing was saved: the printer's own paper, each pop-up read once it shows what the
    // listing found.
    for (const auto& [name, shown] : {std::pair{QStringLiteral("PrinterList"), QStringLiteral("Office_Printer")},
                                      std::pair{QStringLiteral("PaperSizeList"), QStringLiteral("Letter")},
                                      std::pair{QStringLiteral("MediaList"), QStringLiteral("Plain Paper")}})
        app.waitForWidget(name, [&](const Widget& w) { return w.text == shown; },
                          QStringLiteral("the pop-up %1 shows %2").arg(name, shown));
    app.screenshot(QStringLiteral("pdf-dialog"));

    // Each pop-up opens over its button, whole on the screen.
    const QRect screen(0, 0, 1400, 900);
    for (const QString& name : {QStringLiteral("PrinterList"), QStringLiteral("PaperSizeList"), QStringLiteral("MediaList")}) {
        SCOPED_TRACE(name.toStdString());
        const QRect button = app.waitForWidget(name).rect;
        app.clickWidget(name);
        QRect list;
        app.waitUntil(name + QStringLiteral("'s list opens"), [&] {
            for (const journey::Window& window : app.windows()) {
                if (window.popup)
                    list = window.rect;
            }
            return !list.isEmpty();
        });
        app.screenshot(name + QStringLiteral("-open"));
        EXPECT_TRUE(list.intersects(button.adjusted(0, -2, 0, 2))) << "the list at " << list.y() << ", its button at "
                                                                    << button.y();
        EXPECT_LT(std::abs(list.left() - button.left()), 24) << list.left() << " against " << button.left();
        EXPECT_TRUE(screen.contains(list)) << list.x() << "," << list.y() << " " << list.width() << "x" << list.height();
        app.key(QStringLiteral("Escape"));
        app.waitUntil(name + QStringLiteral("'s list closes"), [&] {
            for (const journey::Window& window : app.windows()) {
                if (window.popup)
                    return false;
            }
            return true;
        });
    }

    // A page range typed into its field stays readable once the field is left.
    app.clickWidget(QStringLiteral("Print Range"));
    const Widget field = app.waitForWidget(QStringLiteral("PrintRangeField"), [](const Widget& w) { return w.enabled; },
                                           QStringLiteral("the range can be typed"));
    app.clickWidget(QStringLiteral("PrintRangeField"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("2"));
    app.key(QStringLiteral("Tab"));
    app.waitForWidget(QStringLiteral("PrintRangeField"), [](const Widget& w) { return !w.focus && w.text == QLatin1String("2"); },
                      QStringLiteral("the field is left with its range"));
    const QImage left = app.screenshot(QStringLiteral("range-left"));
    EXPECT_GE(inkPixels(left, field.rect.adjusted(3, 3, -3, -3)), 8) << "the range can be read";
    app.key(QStringLiteral("Escape"));
    // (The viewer has a Print button of its own.)
    app.waitUntil(QStringLiteral("the print dialog closes"), [&] {
        const QList<journey::Window> windows = app.windows();
        return std::none_of(windows.begin(), windows.end(), [](const journey::Window& w) { return w.title == QLatin1String("Print"); });
    });
}

LUMENO_JOURNEY(print, AQueueWhosePrinterNeverExistedSaysItCannotBeReached)
{
    REQUIRE_PRINTING_TOOLS();
    // A queue the scheduler keeps for a printer at an address where nothing ever answered.
    PrivateCupsd cupsd;
    QString error;
    const QString nowhere = QStringLiteral("ipp://localhost:%1/ipp/print").arg(testsupport::freeLoopbackPort());
    ASSERT_TRUE(cupsd.start({{QStringLiteral("Ghost"), nowhere, QStringLiteral("Ghost"), true}}, &error)) << error.toStdString();
    app.setProgramEnvironment(QStringLiteral("CUPS_SERVER"), cupsd.server());
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(kSpringWalk)});
    app.clickItem(kGrid, QStringLiteral("IMG_0002.jpg"));
    app.rightClickItem(kGrid, QStringLiteral("IMG_0002.jpg"));
    app.chooseMenuItem(QStringLiteral("Print..."));

    // Said when the dialog opens, as for a printer reached directly; nothing can be printed.
    const journey::Alert told = app.waitForAlert(QStringLiteral("cannot be reached"));
    EXPECT_TRUE(told.text.contains(QLatin1String("\"Ghost\""))) << told.text.toStdString();
    app.screenshot(QStringLiteral("ghost-queue-told"));
    app.answerAlert(QStringLiteral("OK"));
    app.waitForActiveWindow(QStringLiteral("Print"));
    app.waitForWidget(QStringLiteral("printButton"), [](const Widget& w) { return w.visible && !w.enabled; },
                      QStringLiteral("the Print button is off"));
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the print dialog closes"), [&] { return !app.widget(QStringLiteral("printButton")); });
    EXPECT_EQ(cupsd.jobCount(), 0) << "no job went into the queue";
}

namespace {

// `count` photos of 12 megapixels, photo i of hue 30 × i, darker to the left and lighter to
// the right, with grain (so that they weigh what photos weigh), as "Photo NN.jpg" in `folder`.
bool writeHuePhotos(const QString& folder, int count)
{
    QDir().mkpath(folder);
    quint32 seed = 7;
    for (int i = 0; i < count; ++i) {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        std::vector<QRgb> columns(size_t(photo.width()));
        for (int x = 0; x < photo.width(); ++x)
            columns[size_t(x)] = QColor::fromHsv(30 * i, 210, 60 + 180 * x / photo.width()).rgb();
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const QRgb base = columns[size_t(x)];
                seed = seed * 1664525u + 1013904223u;
                const int grain = int((seed >> 24) % 25) - 12;
                line[x] = qRgb(std::clamp(qRed(base) + grain, 0, 255), std::clamp(qGreen(base) + grain, 0, 255),
                               std::clamp(qBlue(base) + grain, 0, 255));
            }
        }
        if (!photo.save(QStringLiteral("%1/Photo %2.jpg").arg(folder).arg(i + 1, 2, 10, QLatin1Char('0')), "JPEG", 90))
            return false;
    }
    return true;
}

// The mean colour of the middle of a part of the screen.
QColor middleColour(const QImage& screen, const QRect& rect)
{
    const QRect middle = QRect(rect.center() - QPoint(8, 8), QSize(16, 16)) & screen.rect();
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QRgb c = screen.pixel(x, y);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++n;
        }
    }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

int hueDistance(int a, int b)
{
    const int d = std::abs(a - b) % 360;
    return std::min(d, 360 - d);
}

} // namespace

LUMENO_JOURNEY(print, APageChosenAsTheDialogOpensShowsItsOwnPhotos)
{
    REQUIRE_PRINTING_TOOLS();
    PrinterQueue queue;
    QString error;
    ASSERT_TRUE(queue.start(app, &error)) << error.toStdString();
    const QString folder = app.picturesFolder() + QStringLiteral("/Twelve");
    ASSERT_TRUE(writeHuePhotos(folder, 12));
    app.openMainWindow({folder});
    app.clickItem(kGrid, QStringLiteral("Photo 01.jpg"));
    app.key(QStringLiteral("ctrl+a"));
    app.rightClickItem(kGrid, QStringLiteral("Photo 01.jpg"));
    app.chooseMenuItem(QStringLiteral("Print..."));
    app.waitForActiveWindow(QStringLiteral("Print"));

    // Twelve photos, one copy each: two pages of nine cells. The next page is chosen at once,
    // as the first page's pictures are being made.
    app.clickWidget(QStringLiteral("nextPageButton"));
    app.screenshot(QStringLiteral("page-2-chosen"));
    app.waitForWidget(QStringLiteral("currentPageNumberGuide"), [](const Widget& w) { return w.text == QLatin1String("2"); },
                      QStringLiteral("page 2 is shown"));

    // Its three cells come to hold their photos, those of photos 10 to 12 in order, each a
    // picture of its own hue; nothing of page 1 is left in them.
    QList<Widget> cells;
    QImage screen;
    app.waitUntil(QStringLiteral("page 2's cells hold their pictures"), [&] {
        cells = app.widgets(QStringLiteral("imageView"));
        cells.erase(std::remove_if(cells.begin(), cells.end(), [](const Widget& w) { return !w.visible; }), cells.end());
        if (cells.size() != 3)
            return false;
        screen = app.grabScreen();
        return std::all_of(cells.begin(), cells.end(), [&](const Widget& w) { return journey::Session::holdsPicture(screen, w.rect); });
    });
    app.screenshot(QStringLiteral("page-2-shown"));
    std::sort(cells.begin(), cells.end(), [](const Widget& a, const Widget& b) {
        return a.rect.y() != b.rect.y() ? a.rect.y() < b.rect.y() : a.rect.x() < b.rect.x();
    });
    for (int i = 0; i < cells.size(); ++i) {
        const QColor shown = middleColour(screen, cells[i].rect);
        const int wanted = 30 * (9 + i);
        EXPECT_LT(hueDistance(shown.hsvHue(), wanted), 20) << "cell " << i << " shows hue " << shown.hsvHue() << ", photo "
                                                          << 10 + i << " is of hue " << wanted;
    }
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the print dialog closes"), [&] { return !app.widget(QStringLiteral("printButton")); });
    EXPECT_EQ(queue.cupsd.jobCount(), 0);
}

namespace {

// The four quarters of the corners photo, clockwise from its upper left.
const std::array<QColor, 4> kQuarterColours {QColor(210, 30, 30), QColor(30, 160, 40), QColor(30, 60, 210),
                                             QColor(235, 205, 20)};

// A landscape photo of four flat quarters of those colours, as `path`.
bool writeCornersPhoto(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage photo(1200, 800, QImage::Format_RGB32);
    const int w = photo.width() / 2, h = photo.height() / 2;
    QPainter painter(&photo);
    painter.fillRect(0, 0, w, h, kQuarterColours[0]);
    painter.fillRect(w, 0, w, h, kQuarterColours[1]);
    painter.fillRect(w, h, w, h, kQuarterColours[2]);
    painter.fillRect(0, h, w, h, kQuarterColours[3]);
    painter.end();
    return photo.save(path, "JPEG", 95);
}

// Which of the quarter colours the middle of each quarter of the picture drawn in `region`
// has, clockwise from the upper left; -1 for one that is none of them. The picture is what
// is not white there (the sheet around it).
std::array<int, 4> quarters(const QImage& image, const QRect& region)
{
    QRect picture;
    const QRect area = region & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (765 - c.red() - c.green() - c.blue() > 90)
                picture |= QRect(x, y, 1, 1);
        }
    }
    std::array<int, 4> found {-1, -1, -1, -1};
    if (picture.width() < 16 || picture.height() < 16)
        return found;
    const std::array<QPointF, 4> middles {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.75, 0.75), QPointF(0.25, 0.75)};
    for (size_t i = 0; i < 4; ++i) {
        const QPoint at(picture.left() + int(middles[i].x() * picture.width()),
                        picture.top() + int(middles[i].y() * picture.height()));
        const QColor shown = middleColour(image, QRect(at, QSize(1, 1)));
        for (size_t k = 0; k < kQuarterColours.size(); ++k) {
            const QColor& q = kQuarterColours[k];
            if (std::abs(shown.red() - q.red()) + std::abs(shown.green() - q.green()) + std::abs(shown.blue() - q.blue()) < 120)
                found[i] = int(k);
        }
    }
    return found;
}

// The quarters turned a quarter clockwise: the lower left comes to the upper left.
std::array<int, 4> turnedClockwise(const std::array<int, 4>& q)
{
    return {q[3], q[0], q[1], q[2]};
}

std::string describe(const std::array<int, 4>& q)
{
    static const char* names[] = {"red", "green", "blue", "yellow"};
    std::string out;
    for (int k : q)
        out += std::string(out.empty() ? "" : " ") + (k < 0 ? "?" : names[k]);
    return out;
}

// The printed page of a document as the photo's sheet lies, landscape (the queue hands a
// landscape page on turned a quarter, upright on the portrait sheet).
QImage landscapePage(const QString& document)
{
    const QImage page = renderedPage(document);
    return page.height() > page.width() ? page.transformed(QTransform().rotate(90)) : page;
}

} // namespace

LUMENO_JOURNEY(print, AQuarterTurnInThePreviewIsDrawnAndPrintedTurned)
{
    REQUIRE_PRINTING_TOOLS();
    PrinterQueue queue;
    QString error;
    ASSERT_TRUE(queue.start(app, &error)) << error.toStdString();
    const QString folder = app.picturesFolder() + QStringLiteral("/Corners");
    ASSERT_TRUE(writeCornersPhoto(folder + QStringLiteral("/Corners.jpg")));
    app.openMainWindow({folder});
    const std::array<int, 4> upright {0, 1, 2, 3};

    // Printed as it is, then turned once with the slot's button, then turned all the way round.
    QStringList documents;
    for (const int turns : {0, 1, 4}) {
        SCOPED_TRACE(turns);
        openPrintDialog(app, QStringLiteral("Corners.jpg"));
        choosePopUpItem(app, QStringLiteral("PaperSizeList"), QStringLiteral("4 x 6 in"));
        const Widget preview = app.waitForWidget(QStringLiteral("imageableScrollView"));
        std::array<int, 4> shown;
        app.waitUntil(QStringLiteral("the preview shows the photo"), [&] {
            shown = quarters(app.grabScreen(), preview.rect);
            return shown == upright;
        });
        for (int turn = 1; turn <= turns; ++turn) {
            const std::array<int, 4> before = shown;
            app.clickWidget(QStringLiteral("rotateButton"));
            app.waitUntil(QStringLiteral("the preview shows the photo turned"), [&] {
                shown = quarters(app.grabScreen(), preview.rect);
                return shown != before && !std::count(shown.begin(), shown.end(), -1);
            });
            EXPECT_EQ(shown, turnedClockwise(before)) << "turn " << turn << " shows " << describe(shown) << ", before "
                                                      << describe(before);
        }
        app.screenshot(QStringLiteral("dialog-turned-%1").arg(turns));
        pressPrint(app);
        QString why;
        documents = queue.cupsd.documents(queue.printer, documents.size() + 1, journey::Session::scaled(120000), &why);
        ASSERT_EQ(documents.size(), turns == 0 ? 1 : turns == 1 ? 2 : 3) << why.toStdString();
    }

    std::vector<std::array<int, 4>> printed;
    for (int i = 0; i < documents.size(); ++i) {
        const QImage page = landscapePage(documents[i]);
        ASSERT_EQ(page.size(), QSize(432, 288)) << documents[i].toStdString() << " is not a 4 x 6 in sheet";
        page.save(app.screenshotFolder() + QStringLiteral("/printed-%1.png").arg(i));
        printed.push_back(quarters(page, page.rect()));
    }
    EXPECT_EQ(printed[0], upright) << "printed unturned: " << describe(printed[0]);
    EXPECT_EQ(printed[1], turnedClockwise(printed[0])) << "printed after a turn: " << describe(printed[1]);
    EXPECT_EQ(printed[2], printed[0]) << "printed after four turns: " << describe(printed[2]);
}

// The print dialog by the keyboard alone: Tab reaches the layouts, the preview, the printer, the
// paper, both setting groups and both buttons, shows where the keys are, and a screen reader reads
// every control by a name; Space opens the detailed settings, walked too; Escape leaves it without
// printing.
LUMENO_JOURNEY(print, TheDialogWalkedByKeys)
{
    REQUIRE_PRINTING_TOOLS();
    PrinterQueue queue;
    QString error;
    ASSERT_TRUE(queue.start(app, &error)) << error.toStdString();
    const journey::ScreenReader reader(app);
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(kSpringWalk)});
    openPrintDialog(app, QStringLiteral("IMG_0002.jpg"));
    app.waitForWidget(QStringLiteral("PrinterList"), [](const Widget& w) { return w.enabled && w.visible; },
                      QStringLiteral("the printers are listed"));
    app.screenshot(QStringLiteral("dialog"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, QStringLiteral("Print"),
        {QStringLiteral("Borderless"), QStringLiteral("With border"), QStringLiteral("Zoom"), QStringLiteral("Copies"),
         QStringLiteral("Printer Settings"), QStringLiteral("PrinterList"), QStringLiteral("PaperSizeList"),
         QStringLiteral("Detailed Settings"), QStringLiteral("printButton"), QStringLiteral("cancelButton")},
        80));
    // A screen reader reads each pop-up by its row's label, not by what it is set to.
    for (const QString& label : {QStringLiteral("Printer"), QStringLiteral("Paper Size"), QStringLiteral("Quality")})
        EXPECT_FALSE(reader.find(QStringLiteral("combo box"), label).isEmpty()) << "no pop-up read as " << label.toStdString();

    // The detailed settings opened by the keys.
    const auto focused = [&](const QString& name) {
        const auto f = app.focusWidget();
        return f && f->accessibleName == name;
    };
    for (int i = 0; i < 60 && !focused(QStringLiteral("Detailed Settings")); ++i)
        app.key(QStringLiteral("Tab"));
    ASSERT_TRUE(focused(QStringLiteral("Detailed Settings")));
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("Date Stamp"), [](const Widget& w) { return w.visible && !w.visibleRect.isEmpty(); },
                      QStringLiteral("Space opens the detailed settings"));
    app.screenshot(QStringLiteral("detailed-settings"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, QStringLiteral("Print"), {QStringLiteral("Date Stamp"), QStringLiteral("Auto Photo Fix")}, 80));
    app.key(QStringLiteral("Escape"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_EQ(queue.cupsd.jobCount(), 0) << "Escape printed";
}

// Photos on a share whose reads never return (a network share that went away), chosen for
// printing: the dialog opens and answers while their pictures and checks wait, closes at
// Escape without waiting for them, and the program then quits at once.
LUMENO_JOURNEY(print, PhotosOnAShareWhoseReadsNeverReturnLeaveTheDialogFreeToClose)
{
    REQUIRE_PRINTING_TOOLS();
    PrinterQueue queue;
    QString error;
    ASSERT_TRUE(queue.start(app, &error)) << error.toStdString();
    app.useSampleLibrary(false);
    const std::unique_ptr<journey::HungMount> share = journey::HungMount::make(
        app.picturesFolder() + QStringLiteral("/Share"), app.sampleFolder(QStringLiteral("2024-12 Winter evening")),
        app.folder() + QStringLiteral("/share-reads.log"), &error);
    if (!share)
        GTEST_SKIP() << error.toStdString();
    const QStringList shared = share->names();
    ASSERT_FALSE(shared.isEmpty());
    app.openMainWindow({share->path()});
    app.waitUntil(QStringLiteral("the share's photos are listed and their reads wait"), [&] {
        return app.items(kGrid).size() == shared.size() && share->waitingReads() > 0;
    });
    app.clickItem(kGrid, shared.first());
    app.key(QStringLiteral("ctrl+a"));
    app.rightClickItem(kGrid, shared.first());
    app.chooseMenuItem(QStringLiteral("Print..."));
    app.waitForActiveWindow(QStringLiteral("Print"));
    app.waitForWidget(QStringLiteral("printButton"));
    app.screenshot(QStringLiteral("dialog"));
    app.key(QStringLiteral("Escape"));
    app.waitUntil(QStringLiteral("the print dialog closes"), [&] { return !app.widget(QStringLiteral("printButton")); });
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    EXPECT_GT(share->waitingReads(), 0);
    app.stop(journey::Session::scaled(30000));
    EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
    EXPECT_EQ(queue.cupsd.jobCount(), 0) << "Escape printed";
}
