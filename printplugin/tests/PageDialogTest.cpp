// The project and PDF dialogs on the fake printer: the pages a range prints, the total sheets,
// the page preview and its navigation.
#include "printplugin/base/PrintOrderManager.h"
#include "printplugin/pdf/PDFPrintDialogController.h"
#include "printplugin/preview/PDFPreviewController.h"
#include "printplugin/preview/WorkshopPreviewController.h"
#include "printplugin/tree/PrinterSettingTreeController.h"
#include "printplugin/tests/DialogTestSupport.h"
#include "printplugin/tests/PrintTestSupport.h"
#include "printplugin/tests/SamplePrintData.h"
#include "printplugin/workshop/WorkshopPrintDialogController.h"

#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDPopUpButton.h"
#include "controls/text/GXRangeField.h"

#include "printengine/mac/OMRAPrinterWait.h"

#include "platform/testsupport/TestSupport.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the project and PDF print dialogs from opening to closing against a fake print engine that
// is reset before each test. A test puts its steps in a DialogDriver and then calls
// PrintOrderManager; the steps run inside that call, which returns true after a successful print
// and false after Cancel. The driver therefore has to exist before the call, and results leave the
// steps through captured locals or the fake's job list. Settings and test PDFs are written under
// the fixture's temporary home, which is built anew for each test.
class PageDialog : public ::testing::Test {
protected:
    testsupport::TempHome home;
    QString folder;
    OMRAFakeControl* fake = nullptr;

    void SetUp() override
    {
        setResidence(QStringLiteral("US"));
        fake = resetFakeEngine();
        ASSERT_TRUE(fake);
        folder = home.file(QStringLiteral("PrintSettings"));
        QDir().mkpath(folder);
    }
    // Gives one page, counted from 1, of the newest job: the job's bytes are written over job.pdf,
    // the file is closed so that they are flushed, and the page is rendered from it. With no job,
    // or a file that cannot be opened, the image is null.
    QImage lastJobPage(int page) const
    {
        const QString pdf = home.file("job.pdf");
        QFile file(pdf);
        if (fake->jobs().isEmpty() || !file.open(QIODevice::WriteOnly))
            return {};
        file.write(fake->jobs().last().document);
        file.close();
        return pdfPageImage(pdf, page);
    }
};

// Samples the pixel in the horizontal middle, a third of the way down; for a 200 by 300 pixmap
// that is (100, 100). An empty label gives an invalid colour, because a null image has no pixels
// to read.
QColor centreOf(const QLabel* label)
{
    const QImage image = label->pixmap().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 3);
}

} // namespace

// With 10 pages and 2 copies the total is 10 × 2 = 20; the range 3-5 leaves 3 pages, so it falls
// to 3 × 2 = 6. The job then carries 3 pages and a Copies setting of 2: copies are asked of the
// printer, not repeated in the document.
TEST_F(PageDialog, AProjectRangePrintsItsPagesAndTheTotalFollowsIt)
{
    SamplePrintData data(10, QStringLiteral("A4"));
    AlertAnswerer answers;
    const qsizetype before = fake->jobs().size();
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        auto* d = dynamic_cast<WorkshopPrintDialogController*>(dialog);
        ASSERT_TRUE(d);
        WorkshopPreviewController* preview = d->previewController();
        EXPECT_EQ(preview->totalPageNumber(), 10u);
        preview->setNumCopies(2);
        EXPECT_EQ(dialog->totalNumCopiesValue()->text(), QStringLiteral("20"));
        dialog->sharedTreeValue()->setEnablePrintRangeValue(1);
        dialog->sharedTreeValue()->setPrintRangeValue(QStringLiteral("3-5"));
        EXPECT_EQ(dialog->totalNumCopiesValue()->text(), QStringLiteral("6"));
        EXPECT_EQ(preview->totalPageNumber(), 10u) << "the preview keeps the pages it opened with";
        int location = 0, length = 0;
        // The range comes back as a first page and a count, not as first and last page: 3-5 gives
        // 3 and 3.
        dialog->getPageRange(&location, &length);
        EXPECT_EQ(location, 3);
        EXPECT_EQ(length, 3);
        dialog->printButton();
    });
    ASSERT_TRUE(PrintOrderManager::workshopPrintDialogWithData(nullptr, folder, &data));
    ASSERT_EQ(fake->jobs().size(), before + 1);
    EXPECT_EQ(fake->jobs().last().pageCount, 3);
    OMRAItemValue copies;
    fake->jobs().last().settings.query(OMRAItem::Copies, &copies);
    EXPECT_EQ(copies.currentID.value_or(0), 2u);
    EXPECT_TRUE(near(lastJobPage(1).pixelColor(lastJobPage(1).width() / 3, lastJobPage(1).height() / 3),
                     SamplePrintData::pageColour(3)));
    // contains() compares whole entries, so this pair pins the end of the range: page 5 was made
    // and page 6 was not.
    EXPECT_TRUE(data.calls.contains(QStringLiteral("makePage 5")));
    EXPECT_FALSE(data.calls.contains(QStringLiteral("makePage 6")));
    EXPECT_TRUE(QFileInfo::exists(folder + "/WorkshopPrintSettings.plist"));
}

// Each page of the longer file has its own colour, so the sampled pixel tells which page is
// showing. The image rendered at opening is handed to the first preview and no longer held by the
// dialog, so going back to page 1 has to render it afresh.
TEST_F(PageDialog, ThePdfPreviewShowsEachPageAndHidesNavigationForOnePage)
{
    const QString three = home.file("three.pdf");
    const QString one = home.file("one.pdf");
    ASSERT_TRUE(writePdf(three, {QSizeF(200, 300), QSizeF(200, 300), QSizeF(200, 300)}, {Qt::red, Qt::green, Qt::blue}));
    ASSERT_TRUE(writePdf(one, {QSizeF(300, 200)}, {Qt::green}));
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        auto* d = dynamic_cast<PDFPrintDialogController*>(dialog);
        ASSERT_TRUE(d);
        PDFPreviewController* preview = d->currentViewController();
        EXPECT_FALSE(d->holdsFirstPageImage()) << "the first preview took the page rendered at opening";
        EXPECT_TRUE(near(centreOf(preview->imageView()), Qt::red));
        preview->nextPageButtonAction();
        EXPECT_TRUE(near(centreOf(preview->imageView()), Qt::green));
        preview->firstPageButtonAction();
        EXPECT_TRUE(near(centreOf(preview->imageView()), Qt::red)) << "page 1 rendered again";
        EXPECT_FALSE(preview->nextPageButton()->isHidden());
        dialog->cancelButton();
    });
    EXPECT_FALSE(PrintOrderManager::pdfPrintDialog(nullptr, folder, three));
    EXPECT_TRUE(driver.ran());

    DialogDriver single([&](PrintDialogControllerBase* dialog) {
        auto* d = dynamic_cast<PDFPrintDialogController*>(dialog);
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->currentViewController()->nextPageButton()->isHidden());
        EXPECT_TRUE(d->currentViewController()->totalPageNumberGuide()->isHidden());
        EXPECT_EQ(dialog->totalNumCopiesValue()->text(), QStringLiteral("1"));
        dialog->cancelButton();
    });
    EXPECT_FALSE(PrintOrderManager::pdfPrintDialog(nullptr, folder, one));
    EXPECT_TRUE(single.ran());
}

// Both dialogs come up before their page is drawn: at the window's first drawing the preview
// is still empty, and the page follows at once; the project's is drawn once, on the printer's
// paper, not again when the printer comes.
TEST_F(PageDialog, ThePageIsDrawnOnceTheWindowIsUp)
{
    const QString pdf = home.file("one.pdf");
    ASSERT_TRUE(writePdf(pdf, {QSizeF(300, 200)}, {Qt::green}));
    SamplePrintData data(2, QStringLiteral("A4"));
    // Reads the preview of whichever dialog is up; a label without a pixmap and a dialog of
    // neither kind both give a null image. Each return has to be a QImage, since the lambda's
    // return type is deduced from them.
    auto shown = [](PrintDialogControllerBase* dialog) {
        if (auto* project = dynamic_cast<WorkshopPrintDialogController*>(dialog))
            return project->previewController()->imageView()->pixmap().toImage();
        if (auto* document = dynamic_cast<PDFPrintDialogController*>(dialog))
            return document->currentViewController()->imageView()->pixmap().toImage();
        return QImage();
    };
    const std::function<bool()> opens[] = {
        [&] { return PrintOrderManager::workshopPrintDialogWithData(nullptr, folder, &data); },
        [&] { return PrintOrderManager::pdfPrintDialog(nullptr, folder, pdf); },
    };
    for (const auto& open : opens) {
        AlertAnswerer answers;
        // Starts false so that a probe that never fires fails the test instead of passing it.
        bool emptyWhenDrawn = false;
        QImage page;
        FirstPaintProbe probe([&](PrintDialogControllerBase* dialog) { emptyWhenDrawn = shown(dialog).isNull(); });
        DialogDriver driver([&](PrintDialogControllerBase* dialog) {
            EXPECT_TRUE(turnUntil([&] { return !dialog->isPreviewPending(); }));
            page = shown(dialog);
            dialog->cancelButton();
        });
        open();
        EXPECT_TRUE(probe.seen());
        EXPECT_TRUE(emptyWhenDrawn) << "the page was drawn before the window";
        EXPECT_FALSE(page.isNull()) << "the page came once the window was up";
    }
    // Only the project dialog draws through data, so one entry after both rounds means its page 1
    // was drawn once; another drawing when the printer arrives would make it 2.
    EXPECT_EQ(data.calls.count(QStringLiteral("makePrintpreview 1")), 1) << data.calls.join(", ").toStdString();
}

// Print comes on only once the printer search has ended: applying the found printer's
// settings makes printing available before then, and a press in that moment was dropped.
TEST_F(PageDialog, PrintComesOnOnlyOnceTheSearchHasFoundThePrinter)
{
    // Installed on the application object, where an event filter sees the events of the main
    // thread's objects before their receivers do. It collects the printer list's text at each
    // moment Print was enabled while the search still ran, so an empty list is a pass.
    class EnabledProbe : public QObject {
    public:
        EnabledProbe() { QCoreApplication::instance()->installEventFilter(this); }
        QStringList onWhileLooking;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            PrintDialogControllerBase* dialog = PrintDialogControllerBase::sharedInstance();
            // Qt sends EnabledChange after the state has changed, so isEnabled() already gives the
            // new value and switching off is passed over. The null check covers events that arrive
            // while no dialog exists.
            if (event->type() == QEvent::EnabledChange && dialog && watched == dialog->printPushButton()
                && dialog->printPushButton()->isEnabled() && dialog->treeController()->isLookingForPrinters())
                onWhileLooking << dialog->treeController()->printerList()->currentText();
            return false;
        }
    };
    const QString pdf = home.file("one.pdf");
    ASSERT_TRUE(writePdf(pdf, {QSizeF(300, 200)}, {Qt::green}));
    SamplePrintData data(2, QStringLiteral("A4"));
    const std::function<bool()> opens[] = {
        [&] { return PrintOrderManager::workshopPrintDialogWithData(nullptr, folder, &data); },
        [&] { return PrintOrderManager::pdfPrintDialog(nullptr, folder, pdf); },
    };
    for (const auto& open : opens) {
        AlertAnswerer answers;
        EnabledProbe probe;
        bool printable = false;
        QString printer;
        DialogDriver driver([&](PrintDialogControllerBase* dialog) {
            printable = turnUntil([&] { return dialog->printPushButton()->isEnabled(); });
            printer = dialog->treeController()->printerList()->currentText();
            dialog->cancelButton();
        });
        driver.actBeforePrinters();
        open();
        ASSERT_TRUE(driver.ran());
        // A Print button that never came on would leave the probe's list empty too, so this has to
        // hold for the last check to mean anything.
        EXPECT_TRUE(printable);
        EXPECT_EQ(printer, QStringLiteral("Fake Photo Printer"));
        EXPECT_TRUE(probe.onWhileLooking.isEmpty()) << "Print on while the pop-up says "
                                                    << probe.onWhileLooking.join(" / ").toStdString();
    }
}

// Nothing is changed before the total is read, so the 1 has to be worked out at opening and not by
// a later edit.
TEST_F(PageDialog, AOnePageProjectShowsItsSheetsWhenTheDialogOpens)
{
    SamplePrintData data(1, QStringLiteral("A4"));
    AlertAnswerer answers;
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        EXPECT_EQ(dialog->totalNumCopiesValue()->text(), QStringLiteral("1"));
        dialog->cancelButton();
    });
    EXPECT_FALSE(PrintOrderManager::workshopPrintDialogWithData(nullptr, folder, &data));
    EXPECT_TRUE(driver.ran());
}

TEST_F(PageDialog, APrinterThatStopsAnsweringIsToldAndTheDialogStaysOpenForAnotherTry)
{
    QList<OMRAFakePrinter> printers = fake->defaultPrinters();
    // The list is a copy, so the change reaches the engine only through setPrinters(), which has
    // to run before the dialog opens.
    printers[0].answersPrint = false;
    fake->setPrinters(printers);
    // The setting is static and outlives the test: 300 ms keeps the wait short, and it is put back
    // to 0 once the dialog has closed, ahead of the checks.
    OMRAPrinterWait::setTimeoutMsec(300);
    SamplePrintData data(1, QStringLiteral("A4"));
    AlertAnswerer answers;
    const qsizetype before = fake->jobs().size();
    bool stayedOpen = false;
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        QTest::mouseClick(dialog->printPushButton(), Qt::LeftButton);
        stayedOpen = dialog->window()->isVisible();
        dialog->cancelButton();
    });
    EXPECT_FALSE(PrintOrderManager::workshopPrintDialogWithData(nullptr, folder, &data));
    OMRAPrinterWait::setTimeoutMsec(0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(answers.texts.join(' ').contains(QLatin1String("\"Fake Photo Printer\" stopped answering")))
        << answers.texts.join(" / ").toStdString();
    EXPECT_EQ(fake->jobs().size(), before);
    EXPECT_FALSE(QFileInfo::exists(folder + "/WorkshopPrintSettings.plist")) << "nothing printed, nothing saved";
}

TEST_F(PageDialog, TheProjectsPageRangeStaysReadableOnceItsFieldIsLeft)
{
    SamplePrintData data(3, QStringLiteral("A4"));
    AlertAnswerer answers;
    double contrast = 0;
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        GXRangeField* field = dialog->treeController()->printRangeTextField();
        for (GXHUDButton* box : dialog->window()->findChildren<GXHUDButton*>()) {
            if (box->accessibleName() == QLatin1String("Print Range"))
                box->click();
        }
        ASSERT_TRUE(field->isEnabled());
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("2-3"));
        dialog->printPushButton()->setFocus();
        ASSERT_FALSE(field->hasFocus());
        // As the dialog shows it: the text's ink against the field's box.
        const QImage image = dialog->window()->grab().toImage().copy(
            QRect(field->mapTo(dialog->window(), QPoint(0, 0)), field->size()));
        // The box colour is taken 4 pixels in from the right edge at mid-height, where a text as
        // short as 2-3 does not reach. The loop then searches the left half, leaving out a 2-pixel
        // rim so that the border is not taken for ink.
        const QColor box = image.pixelColor(image.width() - 4, image.height() / 2);
        auto luminance = [](const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
        for (int y = 2; y < image.height() - 2; ++y) {
            for (int x = 2; x < image.width() / 2; ++x) {
                const double a = luminance(image.pixelColor(x, y)), b = luminance(box);
                // The best pixel decides. The ratio runs from 1 for equal colours to 1.05 / 0.05 =
                // 21 for black against white, whichever of the two is the lighter.
                contrast = std::max(contrast, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
            }
        }
        dialog->cancelButton();
    });
    PrintOrderManager::workshopPrintDialogWithData(nullptr, folder, &data);
    // Light text on a white box measures about 1.3 here, on the field's own dark box above 2.
    EXPECT_GE(contrast, 2.0) << "the range \"2-3\" stands out from its box";
}
