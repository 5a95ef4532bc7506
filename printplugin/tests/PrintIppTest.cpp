// Each print dialog printing to an IPP Everywhere printer through CUPS: the documents the
// printer received are read back with Poppler.
#include "printplugin/base/PrintOrderManager.h"
#include "printplugin/tests/DialogTestSupport.h"
#include "printplugin/tests/CupsTestSupport.h"
#include "printplugin/tests/SamplePrintData.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "printplugin/paper/GXPaperSizeResources.h"
#include "printplugin/paper/GXPaperTypeResources.h"

#include "controls/hud/GXExpander.h"
#include "controls/hud/GXHUDPopUpButton.h"

#include "printengine/mac/OMRAPrinterWait.h"
#include "printengine/tests/TestPrintView.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/PrivateCupsd.h"

#include "platform/testsupport/IppTestPrinter.h"
#include "platform/testsupport/TestSupport.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::IppTestPrinter;

namespace {

class IppPrint : public ::testing::Test {
protected:
    static inline int s_printers = 0;
    testsupport::TempHome home;
    testsupport::ScopedEnv env;
    // A name of its own per test: the engine keeps a printer's state under its name.
    const QString name = QStringLiteral("Photo %1").arg(++s_printers);
    IppTestPrinter photo {name, IppTestPrinter::photoPrinterAttributes()};
    QString folder;

    void SetUp() override
    {
        QString missing;
        if (!IppTestPrinter::isAvailable(&missing))
            GTEST_SKIP() << missing.toStdString() << " is not installed";
        QString error;
        ASSERT_TRUE(useIppPrinter(photo, env, &error)) << error.toStdString();
        folder = home.file(QStringLiteral("PrintSettings"));
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        while (OMRAManagerHelper::useCount() > 0)
            OMRAManagerHelper::terminate();
    }
    // Prints by pressing Print once the dialog shows, after `prepare`.
    static DialogDriver* pressPrint(std::function<void(PrintDialogControllerBase*)> prepare = {})
    {
        return new DialogDriver([prepare](PrintDialogControllerBase* dialog) {
            if (prepare)
                prepare(dialog);
            dialog->printButton();
        });
    }
    static void printRange(PrintDialogControllerBase* dialog, const QString& range)
    {
        dialog->sharedTreeValue()->setEnablePrintRangeValue(1);
        dialog->sharedTreeValue()->setPrintRangeValue(range);
    }
};

// The engine's item ID of 4 x 6 in paper.
constexpr quint32 kFourBySix = 52;

QColor at(const QImage& image, double fx, double fy)
{
    return image.pixelColor(int(fx * (image.width() - 1)), int(fy * (image.height() - 1)));
}

} // namespace

TEST_F(IppPrint, TheImageDialogPrintsEachPhotoOnALandscapeSheetWithItsOrientationApplied)
{
    ASSERT_TRUE(writeHalvesImage(home.file("wide.jpg"), QSize(600, 300), Qt::red, Qt::blue));
    // Stored red on the left, but to be shown turned a quarter clockwise: red on top, which
    // the landscape sheet then has on the left again.
    ASSERT_TRUE(writeHalvesImage(home.file("turned.jpg"), QSize(600, 300), Qt::red, Qt::blue, 6));
    AlertAnswerer answers;
    std::unique_ptr<DialogDriver> driver(pressPrint([](PrintDialogControllerBase* dialog) {
        dialog->sharedTreeValue()->setPaperSizeValue(qulonglong(kFourBySix));
        dialog->sharedTreeValue()->setEnableEdgeToEdgeValue(false);
    }));
    ASSERT_TRUE(PrintOrderManager().filePrintDialog(nullptr, folder, {home.file("wide.jpg"), home.file("turned.jpg")}, 0));
    const QStringList documents = photo.documents(1);
    ASSERT_EQ(documents.size(), 1);
    const PdfFacts facts = pdfFacts(documents.first());
    EXPECT_EQ(facts.pages, 2);
    EXPECT_EQ(facts.mediaBox, QRectF(0, 0, 432, 288)) << "4 x 6 in, turned";
    for (int page = 1; page <= 2; ++page) {
        const QImage image = pdfPageImage(documents.first(), page);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(near(at(image, 0.25, 0.5), Qt::red)) << page;
        EXPECT_TRUE(near(at(image, 0.75, 0.5), Qt::blue)) << page;
    }
    const QImage turned = pdfPageImage(documents.first(), 2);
    // The turned photo is 1:2 shown, so on the sheet it is 2:1 again, fitted with white above.
    EXPECT_TRUE(near(at(turned, 0.5, 0.02), Qt::white, 20));
}

TEST_F(IppPrint, ThePdfDialogPrintsTheRangesPagesTurnedToFitTheSheet)
{
    const QString pdf = home.file("three.pdf");
    ASSERT_TRUE(writePdf(pdf, {QSizeF(200, 300), QSizeF(300, 200), QSizeF(200, 300)}, {Qt::red, Qt::green, Qt::blue}));
    AlertAnswerer answers;
    std::unique_ptr<DialogDriver> driver(pressPrint([](PrintDialogControllerBase* dialog) { printRange(dialog, "2-3"); }));
    ASSERT_TRUE(PrintOrderManager().filePrintDialog(nullptr, folder, {pdf}, 0)) << answers.texts.join(" / ").toStdString();
    const QStringList documents = photo.documents(1);
    ASSERT_EQ(documents.size(), 1);
    const PdfFacts facts = pdfFacts(documents.first());
    ASSERT_EQ(facts.pages, 2) << "pages 2 and 3";
    const bool portraitSheet = facts.mediaBox.height() > facts.mediaBox.width();
    const QImage second = pdfPageImage(documents.first(), 1);
    const QImage third = pdfPageImage(documents.first(), 2);
    // Page n prints page n: page 2 is green, page 3 blue; both start at the top-left corner.
    EXPECT_TRUE(near(at(second, 0.1, 0.1), Qt::green)) << "the landscape page turned onto the sheet";
    EXPECT_TRUE(near(at(third, 0.1, 0.1), Qt::blue));
    // The landscape page is turned to the sheet: it fills the sheet's long side.
    if (portraitSheet)
        EXPECT_TRUE(near(at(second, 0.1, 0.9), Qt::green));
    else
        EXPECT_TRUE(near(at(second, 0.9, 0.1), Qt::green));
}

TEST_F(IppPrint, TheProjectDialogPrintsTheProjectsPagesThroughItsPrintData)
{
    SamplePrintData data(3, QStringLiteral("A4"));
    AlertAnswerer answers;
    std::unique_ptr<DialogDriver> driver(pressPrint([](PrintDialogControllerBase* dialog) { printRange(dialog, "2-3"); }));
    ASSERT_TRUE(PrintOrderManager().workshopPrintDialog(nullptr, folder, &data)) << answers.texts.join(" / ").toStdString();
    const QStringList documents = photo.documents(1);
    ASSERT_EQ(documents.size(), 1);
    ASSERT_EQ(pdfFacts(documents.first()).pages, 2);
    EXPECT_TRUE(near(at(pdfPageImage(documents.first(), 1), 0.3, 0.3), SamplePrintData::pageColour(2)));
    EXPECT_TRUE(near(at(pdfPageImage(documents.first(), 2), 0.3, 0.3), SamplePrintData::pageColour(3)));
    EXPECT_TRUE(data.calls.contains(QStringLiteral("setPrintInfo")));
    EXPECT_TRUE(data.calls.contains(QStringLiteral("makePage 2")));
    EXPECT_FALSE(data.calls.contains(QStringLiteral("makePage 1")));
    EXPECT_EQ(data.calls.last(), QStringLiteral("unInitialize"));
}

TEST_F(IppPrint, TheDateStampPrintsAtItsSizeInPointsInThePicturesCorner)
{
    const QString path = home.file("grey.jpg");
    ASSERT_TRUE(writeHalvesImage(path, QSize(900, 600), QColor(200, 200, 200), QColor(200, 200, 200)));
    AlertAnswerer answers;
    std::unique_ptr<DialogDriver> driver(pressPrint([](PrintDialogControllerBase* dialog) {
        dialog->sharedTreeValue()->setPaperSizeValue(qulonglong(kFourBySix));
        dialog->sharedTreeValue()->setEnableEdgeToEdgeValue(true);
        dialog->sharedTreeValue()->setEnableDatePrintValue(1);
    }));
    ASSERT_TRUE(PrintOrderManager().filePrintDialog(nullptr, folder, {path}, 0)) << answers.texts.join(" / ").toStdString();
    const QStringList documents = photo.documents(1);
    ASSERT_EQ(documents.size(), 1);
    ASSERT_EQ(pdfFacts(documents.first()).mediaBox, QRectF(0, 0, 432, 288));
    // At 72 dots per inch a pixel is a point.
    const QImage page = pdfPageImage(documents.first(), 1, 72);
    ASSERT_EQ(page.size(), QSize(432, 288));
    QRect ink;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The stamp's colour, (192, 32, 0), where the picture is grey.
            if (c.red() - c.green() > 60 && c.red() - c.blue() > 60)
                ink |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_FALSE(ink.isEmpty()) << "a stamp is printed";
    // 4 % of the sheet's longer edge: a 17.3-point font, its text measured so.
    const QString text = PrintDialogUtility::createDateString(PrintDialogUtility::getDateTimeWithFileFullPath(path));
    const QSizeF measured = PrintDialogUtility::dateTextSize(PrintDialogUtility::dateTimeFontOfSize(432 * 0.04), text);
    EXPECT_GT(ink.width(), 0.6 * measured.width()) << ink.width() << " for " << measured.width();
    EXPECT_LT(ink.width(), 1.1 * measured.width()) << ink.width() << " for " << measured.width();
    EXPECT_LT(ink.height(), measured.height()) << ink.height() << " for " << measured.height();
    // In the picture's lower right corner, 2/3 of the font size in from its right edge.
    const double margin = 432 * 0.04 * 2 / 3;
    EXPECT_NEAR(ink.right() + 1, 432 - margin, 4.0);
    EXPECT_GT(ink.top(), 288 * 3 / 4);
}

namespace {

// The spread of the luminance between its 5th and 95th percentile over the middle of a page.
int luminanceSpread(const QImage& page)
{
    QList<int> levels;
    for (int y = page.height() / 4; y < page.height() * 3 / 4; y += 2)
        for (int x = page.width() / 4; x < page.width() * 3 / 4; x += 2)
            levels.append(qGray(page.pixel(x, y)));
    std::sort(levels.begin(), levels.end());
    return levels.isEmpty() ? 0 : levels[levels.size() * 95 / 100] - levels[levels.size() * 5 / 100];
}

} // namespace

TEST_F(IppPrint, AutoPhotoFixPrintsTheCorrectedPhotoAndOnlyWhenTicked)
{
    const QString source = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/fruits.jpg");
    if (!QFileInfo::exists(source))
        GTEST_SKIP() << "opencv-doc is not installed";
    // A real photo gone flat and pale, as a faded print scanned: its levels squeezed into the
    // middle of the range.
    QImage faded(source);
    ASSERT_FALSE(faded.isNull());
    faded = faded.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < faded.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(faded.scanLine(y));
        for (int x = 0; x < faded.width(); ++x) {
            auto squeeze = [](int v) { return 90 + v * 80 / 255; };
            line[x] = qRgb(squeeze(qRed(line[x])), squeeze(qGreen(line[x])), squeeze(qBlue(line[x])));
        }
    }
    const QString path = home.file("faded.jpg");
    ASSERT_TRUE(faded.save(path, "JPEG", 95));

    QList<int> spreads;
    for (const bool fix : {true, false}) {
        AlertAnswerer answers;
        bool ticked = false;
        std::unique_ptr<DialogDriver> driver(pressPrint([&](PrintDialogControllerBase* dialog) {
            ticked = dialog->sharedTreeValue()->isEnabledImageCorrect();
            dialog->sharedTreeValue()->setImageCorrectionTypeValue(fix ? 1 : 0);
            dialog->sharedTreeValue()->setEnableEdgeToEdgeValue(true);
        }));
        ASSERT_TRUE(PrintOrderManager().filePrintDialog(nullptr, folder, {path}, 0)) << answers.texts.join(" / ").toStdString();
        if (fix) {
            EXPECT_TRUE(ticked) << "Auto Photo Fix is ticked by default";
        }
        const QStringList documents = photo.documents(spreads.size() + 1);
        ASSERT_EQ(documents.size(), spreads.size() + 1);
        spreads.append(luminanceSpread(pdfPageImage(documents.last(), 1, 72)));
    }
    // Printed plainly the photo keeps its squeezed levels (80 at most); corrected, they are
    // spread again over much of the range.
    EXPECT_LE(spreads[1], 80);
    EXPECT_GT(spreads[0], spreads[1] + 40) << "corrected " << spreads[0] << ", plain " << spreads[1];
}

// A scheduler that takes connections and never answers (a private cupsd halted): the image
// dialog comes up all the same and takes clicks while its printer pop-up says it is looking,
// then says that the print system does not answer, with Print off. Once the scheduler goes on,
// looking again finds its queues and chooses the printer the settings were saved with, not the
// system's default.
TEST(IppDialog, ComesUpWhileTheSchedulerIsSilentAndTakesItsPrinterOnceItAnswers)
{
    QString missing;
    if (!IppTestPrinter::isAvailable(&missing) || !testsupport::PrivateCupsd::canAddQueues(&missing))
        GTEST_SKIP() << missing.toStdString() << " is not installed";
    testsupport::TempHome home;
    testsupport::ScopedEnv env;
    IppTestPrinter printer(QStringLiteral("Silent Photo"), IppTestPrinter::photoPrinterAttributes());
    testsupport::PrivateCupsd cupsd;
    QString error;
    ASSERT_TRUE(printer.start(&error) && cupsd.start({}, &error)
                && cupsd.addQueue(QStringLiteral("Office_Queue"), printer.uri(), &error, true)
                && cupsd.addQueue(QStringLiteral("Photo_Queue"), printer.uri(), &error))
        << error.toStdString();
    setResidence(QStringLiteral("US"));
    GXPaperSizeResources::reload();
    GXPaperTypeResources::reload();
    env.set("CUPS_SERVER", cupsd.server());
    env.unset("LUMENO_IPP_PRINTERS");
    while (OMRAManagerHelper::useCount() > 0)
        OMRAManagerHelper::terminate();
    OMRAEngine::shared().setBackendName(QStringLiteral("cups"));
    const QString folder = home.file(QStringLiteral("PrintSettings"));
    QDir().mkpath(folder);
    ASSERT_TRUE(platform::PropertyList::writeFile(QDir(folder).filePath(PrinterSettingTreeValue::settingsFileName(0)),
                                                  QVariantMap {{QStringLiteral("PrinterName"), QStringLiteral("Photo_Queue")}}));
    ASSERT_TRUE(writeHalvesImage(home.file("photo.jpg"), QSize(600, 400), Qt::red, Qt::blue));
    // The search gives up after four quiet seconds.
    OMRAPrinterWait::setTimeoutMsec(4000);
    cupsd.pause();

    AlertAnswerer answers;
    QString firstSaid, thenSaid, chosen;
    bool printableWhileLooking = true, printableWhenSilent = true, printableOnceFound = false, tookClick = false;
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        PrinterSettingTreeController* tree = dialog->treeController();
        GXHUDPopUpButton* list = tree->printerList();
        firstSaid = list->currentText();
        printableWhileLooking = dialog->printPushButton()->isEnabled();
        // The window takes a click meanwhile: the detailed settings open.
        QTest::mouseClick(tree->detailExpander(), Qt::LeftButton, {}, QPoint(60, 10));
        tookClick = tree->detailExpander()->expand();
        if (!turnUntil([&] { return !tree->isLookingForPrinters(); }, 60000))
            return dialog->cancelButton();
        thenSaid = tree->printerSearchNote()->text();
        printableWhenSilent = dialog->printPushButton()->isEnabled();

        cupsd.resume();
        const int again = list->findText(QStringLiteral("Look for Printers Again"));
        if (again < 0)
            return dialog->cancelButton();
        list->setCurrentIndex(again);
        emit list->activated(again);
        turnUntil([&] { return !tree->isLookingForPrinters() && dialog->printPushButton()->isEnabled(); }, 60000);
        chosen = list->currentText();
        printableOnceFound = dialog->printPushButton()->isEnabled();
        dialog->cancelButton();
    });
    driver.actBeforePrinters();
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, {home.file("photo.jpg")}));
    OMRAPrinterWait::setTimeoutMsec(0);
    cupsd.resume();
    ASSERT_TRUE(driver.ran()) << "the dialog never came up";
    EXPECT_EQ(firstSaid, QStringLiteral("Looking for printers…"));
    EXPECT_FALSE(printableWhileLooking);
    EXPECT_TRUE(tookClick);
    EXPECT_TRUE(thenSaid.startsWith(QLatin1String("The print system does not answer."))) << thenSaid.toStdString();
    EXPECT_FALSE(printableWhenSilent);
    EXPECT_EQ(chosen, QStringLiteral("Photo_Queue")) << "the printer chosen before";
    EXPECT_TRUE(printableOnceFound);
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(" / ").toStdString();
}
