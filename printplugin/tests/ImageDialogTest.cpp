// The image print dialog in a window: the previews it chooses, the strip, the editable slot,
// and prints through the fake engine whose documents are read back: pictures fit or cover as
// chosen, turned to the paper; a print with no page fails and saves nothing.
#include "printplugin/base/PrintDefaultPrinterNames.h"
#include "printplugin/base/PrintOrderManager.h"
#include "printplugin/format/HorizontalPrintLayoutFormatView.h"
#include "printplugin/format/HorizontalPrintLayoutFormatViewItem.h"
#include "printplugin/image/ImagePrintDialogController.h"
#include "printplugin/image/ImagePrintOrder.h"
#include "printplugin/image/ImagePrintSource.h"
#include "printplugin/preview/EditablePreviewController.h"
#include "printplugin/preview/EditablePreviewItemController.h"
#include "printplugin/preview/PreviewDecodeCache.h"
#include "printplugin/preview/PreviewPageView.h"
#include "printplugin/preview/PreviewPictureLoader.h"
#include "printplugin/preview/ThumbnailPreviewController.h"
#include "printplugin/preview/ThumbnailPreviewItemController.h"
#include "printplugin/tests/DialogTestSupport.h"
#include "printplugin/tests/PrintTestSupport.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "controls/hud/GXHUDButton.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"

#include "printengine/mac/OMRAPrinterWait.h"

#include "platform/testsupport/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QThread>

#include <array>
#include <atomic>
#include <future>

#include <gtest/gtest.h>

namespace {

class ImageDialog : public ::testing::Test {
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
        ASSERT_TRUE(writeHalvesImage(home.file("wide.jpg"), QSize(600, 300), Qt::red, Qt::blue));
        ASSERT_TRUE(writeHalvesImage(home.file("tall.jpg"), QSize(300, 600), Qt::red, Qt::blue));
    }
    QStringList photos(int count) const
    {
        QStringList out;
        for (int i = 0; i < count; ++i)
            out << home.file(i % 2 ? "tall.jpg" : "wide.jpg");
        return out;
    }
    static ImagePrintDialogController* image(PrintDialogControllerBase* dialog)
    {
        return dynamic_cast<ImagePrintDialogController*>(dialog);
    }
    // The last job's pages as pictures.
    QList<QImage> printedPages() const
    {
        QList<QImage> pages;
        if (fake->jobs().isEmpty())
            return pages;
        const QString pdf = home.file("job.pdf");
        QFile file(pdf);
        if (!file.open(QIODevice::WriteOnly))
            return pages;
        file.write(fake->jobs().last().document);
        file.close();
        for (int page = 1; page <= fake->jobs().last().pageCount; ++page)
            pages << pdfPageImage(pdf, page);
        return pages;
    }
};

QColor at(const QImage& image, double fx, double fy)
{
    return image.pixelColor(int(fx * (image.width() - 1)), int(fy * (image.height() - 1)));
}

} // namespace

TEST_F(ImageDialog, PrintsOnePageAPictureFittedWithBorderOrCoveringBorderlessTurnedToThePaper)
{
    for (const bool borderless : {false, true}) {
        fake->clearCalls();
        AlertAnswerer answers;
        PrintDefaultPrinterNames::setForAllModes(QStringLiteral("Fake Photo Printer"));
        DialogDriver driver([&](PrintDialogControllerBase* dialog) {
            ImagePrintDialogController* d = image(dialog);
            d->formatView()->selectItem(borderless ? 1 : 0);
            ASSERT_EQ(dialog->sharedTreeValue()->enableEdgeToEdgeValue().toBool(), borderless);
            dialog->printButton();
        });
        ASSERT_TRUE(PrintOrderManager::imagePrintDialog(nullptr, folder, photos(2)));
        const QList<QImage> pages = printedPages();
        ASSERT_EQ(pages.size(), 2);
        EXPECT_GT(pages[0].width(), pages[0].height()) << "image printing is landscape";
        for (const QImage& page : pages) {
            EXPECT_TRUE(near(at(page, 0.3, 0.5), Qt::red)) << "borderless " << borderless;
            EXPECT_TRUE(near(at(page, 0.7, 0.5), Qt::blue)) << "borderless " << borderless;
            // A 2:1 picture on a wider than tall sheet: fitting leaves white above it, covering does not.
            EXPECT_EQ(near(at(page, 0.5, 0.03), Qt::white, 20), !borderless) << "borderless " << borderless;
        }
        EXPECT_TRUE(answers.texts.contains(PrintDialogUtility::messageText(PrintDialogUtility::kPrintGuide, {})));
        EXPECT_TRUE(QFileInfo::exists(folder + "/ImagePrintSettings.plist")) << "saved after printing";
        EXPECT_TRUE(PrintDefaultPrinterNames::name(0).isEmpty()) << "the image mode's printer is used up";
        EXPECT_EQ(PrintDefaultPrinterNames::name(2), QStringLiteral("Fake Photo Printer"));
    }
    PrintDefaultPrinterNames::clearAll();
}

namespace {

// Which of the four colours of the corners photo the middle of each quarter of the picture in
// `image` has, clockwise from the upper left (the picture is what is not near white); -1 for none.
std::array<int, 4> quarterColours(const QImage& image, const std::array<QColor, 4>& colours)
{
    QRect picture;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); 765 - c.red() - c.green() - c.blue() > 120)
                picture |= QRect(x, y, 1, 1);
    std::array<int, 4> found {-1, -1, -1, -1};
    const QPointF middles[] = {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
    for (int i = 0; i < 4 && picture.width() > 8 && picture.height() > 8; ++i) {
        const QColor shown = image.pixelColor(picture.left() + int(middles[i].x() * picture.width()),
                                              picture.top() + int(middles[i].y() * picture.height()));
        for (int k = 0; k < 4; ++k)
            if (near(shown, colours[size_t(k)]))
                found[size_t(i)] = k;
    }
    return found;
}

} // namespace

// The slot's turn: each quarter turn is clockwise in the preview and the printed page alike, and
// four of them print the photo upright again.
TEST_F(ImageDialog, AQuarterTurnIsClockwiseInThePreviewAndOnThePrintedPage)
{
    const std::array<QColor, 4> colours {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow)};
    QImage corners(400, 240, QImage::Format_RGB32);
    {
        QPainter painter(&corners);
        painter.fillRect(0, 0, 200, 120, colours[0]);
        painter.fillRect(200, 0, 200, 120, colours[1]);
        painter.fillRect(200, 120, 200, 120, colours[2]);
        painter.fillRect(0, 120, 200, 120, colours[3]);
    }
    const QString photo = home.file("corners.png");
    ASSERT_TRUE(corners.save(photo));
    const std::array<int, 4> upright {0, 1, 2, 3};
    const std::array<int, 4> quarter {3, 0, 1, 2}; // the lower left comes to the upper left
    struct Case {
        int turns;
        std::array<int, 4> expected;
    };
    for (const Case& c : {Case {0, upright}, Case {1, quarter}, Case {4, upright}}) {
        SCOPED_TRACE(c.turns);
        AlertAnswerer answers;
        std::array<int, 4> previewed {};
        DialogDriver driver([&](PrintDialogControllerBase* dialog) {
            ImagePrintDialogController* d = image(dialog);
            d->formatView()->selectItem(0); // with a border: the whole photo on the sheet
            auto* single = dynamic_cast<EditablePreviewController*>(d->currentViewController());
            ASSERT_TRUE(single);
            EditablePreviewItemController* slot = single->itemController();
            for (int i = 0; i < c.turns; ++i)
                slot->rotateButton();
            // The turn may reach the preview a few turns of the loop later: it is looked at until
            // it shows the expected quarters or the wait runs out (then what it shows is reported).
            turnUntil([&] {
                if (d->isPreviewPending() || slot->isLoading())
                    return false;
                previewed = quarterColours(slot->centeringView()->viewport()->grab().toImage(), colours);
                return previewed == c.expected;
            }, 10000);
            dialog->printButton();
        });
        ASSERT_TRUE(PrintOrderManager::imagePrintDialog(nullptr, folder, {photo}));
        EXPECT_EQ(previewed, c.expected) << "the preview";
        const QList<QImage> pages = printedPages();
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(quarterColours(pages.front(), colours), c.expected) << "the printed page";
    }
}

TEST_F(ImageDialog, APrintWithNoPageFailsSayingSoAndSavesNothing)
{
    AlertAnswerer answers;
    const qsizetype before = fake->jobs().size();
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        ImagePrintDialogController* d = image(dialog);
        ASSERT_TRUE(d->isShowingThumbnails());
        for (const auto& order : d->printSource()->printOrders())
            order->setCopies(0);
        EXPECT_FALSE(d->printPushButton()->isEnabled()) << "no copies, nothing to print";
        dialog->printButton();
    });
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, photos(3)));
    EXPECT_EQ(fake->jobs().size(), before);
    EXPECT_TRUE(answers.texts.contains(PrintDialogUtility::messageText(PrintDialogUtility::kPrintFailed, {})));
    EXPECT_FALSE(QFileInfo::exists(folder + "/ImagePrintSettings.plist"));
}

namespace {

// A print mode that makes no page.
class NoPageDialog : public PrintDialogControllerBase {
public:
    void initializePreviewArea() override {}
    int printMode() const override { return 2; }

protected:
    QWidget* makeModeArea(QWidget* parent) override { return new QWidget(parent); }
};

} // namespace

TEST_F(ImageDialog, AModeThatMakesNoPageEndsAsAFailure)
{
    AlertAnswerer answers;
    DialogDriver driver([](PrintDialogControllerBase* dialog) { dialog->printButton(); });
    const bool printed = PrintDialogControllerBase::showDialogWithDialogInfo(
        [] { return std::unique_ptr<PrintDialogControllerBase>(new NoPageDialog); }, {}, nullptr, folder);
    EXPECT_FALSE(printed);
    EXPECT_TRUE(driver.ran());
    EXPECT_TRUE(answers.texts.contains(PrintDialogUtility::messageText(PrintDialogUtility::kPrintFailed, {})));
    EXPECT_FALSE(QFileInfo::exists(folder + "/PdfPrintSettings.plist"));
}

TEST_F(ImageDialog, BrokenFilesPrintNothingAndAreNamedAfterwards)
{
    const QString broken = home.file("broken.jpg");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    AlertAnswerer answers;
    DialogDriver driver([](PrintDialogControllerBase* dialog) { dialog->printButton(); });
    const qsizetype before = fake->jobs().size();
    ASSERT_TRUE(PrintOrderManager::imagePrintDialog(nullptr, folder, {home.file("wide.jpg"), broken}));
    ASSERT_EQ(fake->jobs().size(), before + 1);
    EXPECT_EQ(fake->jobs().last().pageCount, 1);
    EXPECT_TRUE(answers.texts.contains(PrintDialogUtility::messageText(PrintDialogUtility::kTargetFileBroken, broken)));

    // Only broken files: nothing prints and the dialog closes after naming them.
    answers.texts.clear();
    DialogDriver again([](PrintDialogControllerBase* dialog) { dialog->printButton(); });
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, {broken}));
    EXPECT_EQ(fake->jobs().size(), before + 1);
    EXPECT_EQ(answers.texts.count(PrintDialogUtility::messageText(PrintDialogUtility::kTargetFileBroken, broken)), 1);
}

TEST_F(ImageDialog, ThePreviewFollowsTheCopiesModeAndKeepsTheImageOnScreen)
{
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        ImagePrintDialogController* d = image(dialog);
        auto* grid = dynamic_cast<ThumbnailPreviewController*>(d->currentViewController());
        ASSERT_TRUE(grid) << "copies per image is on at first";
        EXPECT_EQ(grid->totalPageNumber(), 2u);
        grid->nextPageButtonAction();
        int shown = 0;
        for (ThumbnailPreviewItemController* item : grid->itemControllers())
            shown += item->view()->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, 1) << "page 2 of 10 images";
        // A thumbnail may print no copy; its minus button stops there.
        ThumbnailPreviewItemController* item = grid->itemControllers().front();
        item->reduceButtonAction();
        EXPECT_EQ(item->printOrder()->copies(), 0);
        EXPECT_FALSE(item->reduceNumCopiesButton()->isEnabled());
        EXPECT_EQ(d->printSource()->totalNumCopies(), 9u);

        d->copiesPerImageCheckBox()->click();
        auto* multiple = dynamic_cast<EditablePreviewController*>(d->currentViewController());
        ASSERT_TRUE(multiple);
        EXPECT_EQ(multiple->currentPageNumber(), 10u) << "the first image of thumbnail page 2";
        EXPECT_EQ(d->printSource()->totalNumCopies(), 10u) << "copies reset to one each";
        multiple->previousPageButtonAction();
        multiple->previousPageButtonAction();
        d->copiesPerImageCheckBox()->click();
        EXPECT_EQ(d->currentViewController()->currentPageNumber(), 1u) << "image 8 is on thumbnail page 1";
        dialog->cancelButton();
    });
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, photos(10)));
    EXPECT_TRUE(driver.ran());
}

TEST_F(ImageDialog, TheStripListsTheFormatsThePrinterAllows)
{
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        HorizontalPrintLayoutFormatView* strip = image(dialog)->formatView();
        ASSERT_EQ(strip->items().size(), 2);
        EXPECT_EQ(strip->items()[0]->layoutFormat(), 1) << "borderless first";
        EXPECT_EQ(strip->items()[0]->x(), 2);
        EXPECT_EQ(strip->items()[1]->x(), 192);
        int changes = 0;
        strip->setItemChangedAction([&] { ++changes; });
        strip->selectItem(strip->layoutFormat());
        EXPECT_EQ(changes, 0) << "the selected format again changes nothing";
        const int first = strip->selectedItemIndex();
        HorizontalPrintLayoutFormatViewItem* other = strip->items()[first == 0 ? 1 : 0];
        QTest::mouseClick(other, Qt::LeftButton);
        EXPECT_EQ(changes, 1) << "a click on the other format";
        EXPECT_TRUE(other->selected());
        QTest::mouseClick(other, Qt::LeftButton);
        EXPECT_TRUE(other->selected()) << "a click on the selected item keeps it";
        EXPECT_EQ(changes, 1);
        QTest::mouseDClick(strip->items()[first], Qt::LeftButton);
        EXPECT_EQ(changes, 1) << "a double click changes nothing";
        EXPECT_TRUE(other->selected());
        strip->makeLayoutFormatView({0, 5});
        EXPECT_EQ(strip->items().size(), 1);
        strip->selectItem(1);
        EXPECT_EQ(strip->selectedItemIndex(), 0);
        EXPECT_EQ(strip->layoutFormat(), 0);
        strip->makeLayoutFormatView({});
        EXPECT_TRUE(strip->items().isEmpty());
        dialog->cancelButton();
    });
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, photos(2)));
    EXPECT_TRUE(driver.ran());
}

TEST_F(ImageDialog, TheSlotEditsTheOrderAndLeavesEditModeOnClicksElsewhere)
{
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        ImagePrintDialogController* d = image(dialog);
        EXPECT_TRUE(d->copiesPerImageCheckBox()->isHidden()) << "one file";
        EXPECT_FALSE(d->isEnableCopiesPerImage());
        auto* single = dynamic_cast<EditablePreviewController*>(d->currentViewController());
        ASSERT_TRUE(single);
        EditablePreviewItemController* slot = single->itemController();
        ImagePrintOrder* order = d->printSource()->orderAt(0);
        ASSERT_EQ(slot->printOrder(), order);

        QWidget* picture = slot->centeringView()->viewport();
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        QCoreApplication::processEvents();
        EXPECT_TRUE(slot->isEditing());
        QTest::mouseClick(slot->rotateButtonControl(), Qt::LeftButton);
        EXPECT_TRUE(slot->isEditing()) << "the panel keeps edit mode";
        EXPECT_EQ(order->angle(), -90);
        slot->enlargeButton();
        EXPECT_DOUBLE_EQ(order->scale(), 1.1);
        QTest::mouseClick(d->formatView(), Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_FALSE(slot->isEditing()) << "a click elsewhere ends it";
        for (int i = 0; i < 3; ++i)
            slot->rotateButton();
        EXPECT_EQ(order->angle(), 0);
        EXPECT_DOUBLE_EQ(order->scale(), 1.0) << "a turn resets the zoom";
        EXPECT_EQ(order->centerLocation(), QPointF(0.5, 0.5));
        // The copies field does not go below one here.
        slot->reduceButtonAction();
        EXPECT_EQ(order->copies(), 1);
        slot->increaseButtonAction();
        EXPECT_EQ(order->copies(), 2);
        dialog->cancelButton();
    });
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, photos(1)));
    EXPECT_TRUE(driver.ran());
}

namespace {

// Whether a preview cell shows the grey sheet of a page still being made.
bool showsLoadingSheet(const ThumbnailPreviewItemController* item)
{
    const QImage shown = item->imageView()->pixmap().toImage();
    return !shown.isNull() && near(shown.pixelColor(4, 4), QColor(0xd4, 0xd4, 0xd4), 6)
        && near(shown.pixelColor(shown.width() - 5, shown.height() - 5), QColor(0xd4, 0xd4, 0xd4), 6);
}

} // namespace

TEST(PreviewPictureLoader, ARoundLeftBehindHandsNothingOverAndWhatItHadNotStartedNeverRuns)
{
    PreviewPictureLoader loader;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic_int started {0};
    std::atomic_int finished {0};
    QStringList delivered;
    // More requests than workers: the last ones wait in the queue.
    const int workers = loader.maxThreadCount();
    for (int i = 0; i < workers + 3; ++i) {
        loader.load([&, released, i]() -> PreviewPictureLoader::Delivery {
            ++started;
            released.wait();
            ++finished;
            return [&delivered, i] { delivered << QStringLiteral("old %1").arg(i); };
        });
    }
    ASSERT_TRUE(turnUntil([&] { return started == workers; }));
    loader.supersede();
    loader.load([&]() -> PreviewPictureLoader::Delivery { return [&delivered] { delivered << QStringLiteral("new"); }; });
    release.set_value();
    ASSERT_TRUE(turnUntil([&] { return loader.isIdle() && finished == workers; }));
    // What the running ones might still have queued comes in now.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(delivered, QStringList {QStringLiteral("new")});
    EXPECT_EQ(started.load(), workers) << "the requests not started before the new round never ran";
}

// Pictures that are made together are handed over one an event-loop turn: nine pages drawn in
// one turn held the dialog for all nine, its timers and the user's input waiting behind them.
TEST(PreviewPictureLoader, PicturesMadeTogetherAreHandedOverOneATurn)
{
    PreviewPictureLoader loader;
    const int count = 5;
    std::atomic_int made {0};
    QStringList delivered;
    for (int i = 0; i < count; ++i) {
        loader.load([&, i]() -> PreviewPictureLoader::Delivery {
            ++made;
            return [&delivered, i] { delivered << QString::number(i); };
        });
    }
    // Every picture made and queued for the main thread, which has not turned meanwhile.
    ASSERT_TRUE(loader.waitForWorkers(10000));
    ASSERT_EQ(made.load(), count);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered.size(), 1) << "handed over in one turn: " << delivered.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(turnUntil([&] { return loader.isIdle(); }));
    EXPECT_EQ(delivered.size(), count);
}

// A loader whose work waits on a read that does not return (a photo on a share that went away)
// goes when its dialog goes, without waiting for it; the work, when its read returns at last,
// hands nothing over.
TEST(PreviewPictureLoader, GoesWithoutWaitingForAReadThatDoesNotReturn)
{
    struct Held {
        std::promise<void> release;
        std::atomic_bool started {false};
        std::atomic_bool finished {false};
        std::atomic_bool delivered {false};
    };
    const auto held = std::make_shared<Held>();
    std::shared_future<void> released = held->release.get_future().share();
    auto loader = std::make_unique<PreviewPictureLoader>();
    loader->load([held, released]() -> PreviewPictureLoader::Delivery {
        held->started = true;
        released.wait();
        held->finished = true;
        return [held] { held->delivered = true; };
    });
    ASSERT_TRUE(turnUntil([&] { return held->started.load(); }));
    QElapsedTimer waited;
    waited.start();
    loader.reset();
    EXPECT_LT(waited.elapsed(), 5000) << "the loader waited for the read";
    held->release.set_value();
    ASSERT_TRUE(turnUntil([&] { return held->finished.load(); }));
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(held->delivered) << "a gone loader handed a picture over";
}

TEST_F(ImageDialog, TheThumbnailsShowGreySheetsUntilTheirPagesAreMadeAndOnlyThoseOfThePageShown)
{
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        ImagePrintDialogController* d = image(dialog);
        auto* grid = dynamic_cast<ThumbnailPreviewController*>(d->currentViewController());
        ASSERT_TRUE(grid);
        const auto& items = grid->itemControllers();
        // Nothing is decoded on the main thread: every cell holds a grey sheet for now.
        grid->updatePreview();
        EXPECT_TRUE(grid->isLoading());
        for (ThumbnailPreviewItemController* item : items) {
            EXPECT_TRUE(item->colorImage().isNull());
            EXPECT_TRUE(showsLoadingSheet(item));
        }
        ASSERT_TRUE(turnUntil([&] { return !grid->isLoading(); }));
        for (ThumbnailPreviewItemController* item : items) {
            ASSERT_FALSE(item->colorImage().isNull());
            // Each picture turned to the landscape page: red on the left, blue on the right.
            EXPECT_TRUE(near(at(item->colorImage(), 0.3, 0.5), Qt::red));
            EXPECT_TRUE(near(at(item->colorImage(), 0.7, 0.5), Qt::blue));
            EXPECT_FALSE(showsLoadingSheet(item));
        }

        // Page 1 asked for again and left at once for page 2 (one image): what page 1's
        // pictures were being made for is dropped, never shown in the cells page 2 hides.
        grid->updatePreview();
        grid->nextPageButtonAction();
        ASSERT_TRUE(turnUntil([&] { return !grid->isLoading(); }));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(items[0]->printOrder(), d->printSource()->orderAt(9));
        EXPECT_FALSE(items[0]->colorImage().isNull());
        for (size_t i = 1; i < items.size(); ++i) {
            EXPECT_TRUE(items[i]->view()->isHidden());
            EXPECT_TRUE(items[i]->colorImage().isNull()) << "cell " << i;
            EXPECT_EQ(items[i]->printOrder(), nullptr);
        }
        dialog->cancelButton();
    });
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, photos(10)));
    EXPECT_TRUE(driver.ran());
}

TEST_F(ImageDialog, TheSlotShowsAGreySheetUntilItsPictureIsReadAndKeepsItAcrossSettings)
{
    const QString broken = home.file("broken.jpg");
    ASSERT_TRUE(testsupport::writeFile(broken, "not a picture"));
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        ImagePrintDialogController* d = image(dialog);
        d->copiesPerImageCheckBox()->click();
        auto* multiple = dynamic_cast<EditablePreviewController*>(d->currentViewController());
        ASSERT_TRUE(multiple);
        EditablePreviewItemController* slot = multiple->itemController();
        ASSERT_TRUE(turnUntil([&] { return !slot->isLoading(); }));
        // The next image: its picture is read on a worker, the sheet greyed meanwhile.
        multiple->nextPageButtonAction();
        EXPECT_TRUE(slot->isLoading());
        EXPECT_TRUE(slot->pageView()->isHidden());
        const QImage sheet = slot->layoutView()->pixmap().toImage();
        ASSERT_FALSE(sheet.isNull());
        EXPECT_TRUE(near(sheet.pixelColor(3, 3), QColor(0xd4, 0xd4, 0xd4), 6));
        ASSERT_TRUE(turnUntil([&] { return !slot->isLoading(); }));
        EXPECT_FALSE(slot->pageView()->isHidden());
        EXPECT_FALSE(slot->colorImage().isNull());
        EXPECT_TRUE(slot->layoutView()->pixmap().isNull());

        // A change of the settings lays the same picture out again at once.
        d->formatView()->selectItem(d->formatView()->layoutFormat() == 1 ? 0 : 1);
        EXPECT_FALSE(slot->isLoading());
        EXPECT_FALSE(slot->pageView()->isHidden());

        // A file that cannot be read shows the broken-file picture once it has been tried.
        multiple->lastPageButtonAction();
        ASSERT_TRUE(turnUntil([&] { return !slot->isLoading(); }));
        EXPECT_TRUE(slot->printOrder()->isBroken());
        EXPECT_TRUE(slot->pageView()->isHidden());
        EXPECT_FALSE(slot->layoutView()->pixmap().isNull());
        EXPECT_TRUE(slot->colorImage().isNull());
        dialog->cancelButton();
    });
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, {home.file("wide.jpg"), home.file("tall.jpg"), broken}));
    EXPECT_TRUE(driver.ran());
}

TEST_F(ImageDialog, APrintTakesTheBackgroundCheckOfFilesUnchangedSinceAndChecksChangedOnesAgain)
{
    const QString spoilt = home.file("spoilt.jpg");
    const QString mended = home.file("mended.jpg");
    ASSERT_TRUE(QFile::copy(home.file("wide.jpg"), spoilt));
    ASSERT_TRUE(testsupport::writeFile(mended, "not yet a picture"));
    ImagePrintSource source({home.file("tall.jpg"), spoilt, mended}, nullptr);
    source.startCheckingFiles();
    ASSERT_TRUE(turnUntil([&] { return source.filesChecked(); }));
    // After the check, before Print: one file spoilt, the other mended.
    ASSERT_TRUE(testsupport::writeFile(spoilt, "no longer a picture"));
    QFile::remove(mended);
    ASSERT_TRUE(QFile::copy(home.file("wide.jpg"), mended));
    const std::optional<std::vector<char>> broken = source.undecodableFiles([] { return false; });
    ASSERT_TRUE(broken.has_value());
    EXPECT_EQ(*broken, (std::vector<char> {0, 1, 0}));
}

TEST_F(ImageDialog, ThePreviewsDecodedPicturesServeWhileTheirFilesStayAsTheyWereAndAreLargeEnough)
{
    const QString path = home.file("large.jpg");
    ASSERT_TRUE(writeHalvesImage(path, QSize(2400, 1200), Qt::red, Qt::blue));
    PreviewDecodeCache cache;
    const ImagePrintOrder::Decoded first = cache.decoded(path, 300, 1.0);
    ASSERT_FALSE(first.image.isNull());
    EXPECT_EQ(first.image.size(), QSize(600, 300)) << "decoded at the size asked, not the file's";
    // Asked again, or smaller: the same picture, not decoded again.
    EXPECT_EQ(cache.decoded(path, 300, 1.0).image.cacheKey(), first.image.cacheKey());
    EXPECT_EQ(cache.decoded(path, 200, 1.0).image.cacheKey(), first.image.cacheKey());
    // Larger than it: decoded again at that size.
    const ImagePrintOrder::Decoded larger = cache.decoded(path, 400, 1.0);
    EXPECT_EQ(larger.image.size(), QSize(800, 400));
    // The file changed: read again, never the old picture.
    ASSERT_TRUE(writeHalvesImage(path, QSize(1200, 1200), Qt::green, Qt::green));
    const ImagePrintOrder::Decoded changed = cache.decoded(path, 200, 1.0);
    ASSERT_FALSE(changed.image.isNull());
    EXPECT_EQ(changed.image.width(), changed.image.height());
    EXPECT_TRUE(near(changed.image.pixelColor(10, 10), Qt::green));
    EXPECT_EQ(cache.size(), 1);
}

// Cancel while the printers are still looked for closes the dialog at once, the listing is
// given up, and the next opening finds the printers as usual.
TEST_F(ImageDialog, ACancelWhileThePrintersAreLookedForClosesAtOnceAndTheNextOpeningFindsThem)
{
    OMRAPrinterWait::setTimeoutMsec(120000);
    fake->setSilent(true);
    bool lookingWhenCancelled = false;
    DialogDriver cancelAtOnce([&](PrintDialogControllerBase* dialog) {
        lookingWhenCancelled = dialog->treeController()->isLookingForPrinters();
        dialog->cancelButton();
    });
    cancelAtOnce.actBeforePrinters();
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, photos(1)));
    EXPECT_TRUE(lookingWhenCancelled);
    fake->setSilent(false);
    OMRAPrinterWait::setTimeoutMsec(0);

    QString chosen;
    bool printable = false;
    DialogDriver look([&](PrintDialogControllerBase* dialog) {
        chosen = dialog->sharedTreeValue()->printerNameValue();
        printable = dialog->printPushButton()->isEnabled();
        dialog->cancelButton();
    });
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, photos(1)));
    EXPECT_TRUE(look.ran());
    EXPECT_EQ(chosen, QStringLiteral("Fake Photo Printer"));
    EXPECT_TRUE(printable);
}

// The print system goes quiet after the printer came: Print says so and the dialog stays for
// another try, rather than calling the printer deleted and closing.
TEST_F(ImageDialog, APrintSystemThatStopsAnsweringBeforePrintIsToldAndTheDialogStays)
{
    AlertAnswerer answers;
    const qsizetype before = fake->jobs().size();
    bool stayedOpen = false;
    DialogDriver driver([&](PrintDialogControllerBase* dialog) {
        OMRAPrinterWait::setTimeoutMsec(300);
        fake->setSilent(true);
        QTest::mouseClick(dialog->printPushButton(), Qt::LeftButton);
        stayedOpen = dialog->window()->isVisible();
        fake->setSilent(false);
        dialog->cancelButton();
    });
    EXPECT_FALSE(PrintOrderManager::imagePrintDialog(nullptr, folder, photos(1)));
    OMRAPrinterWait::setTimeoutMsec(0);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(answers.texts.filter(QStringLiteral("print system did not answer")).size(), 1) << answers.texts.join(" / ").toStdString();
    EXPECT_TRUE(answers.texts.filter(QStringLiteral("deleted")).isEmpty()) << answers.texts.join(" / ").toStdString();
    EXPECT_EQ(fake->jobs().size(), before);
}
