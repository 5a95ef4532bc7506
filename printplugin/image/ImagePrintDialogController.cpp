/*
 * Carries a list of image paths through the dialog to the finished print. setDialogInfo builds the
 * print source, initializePreviewArea restores the copies mode and starts the background file
 * check, and displayViewController swaps the preview when that mode changes. A print passes
 * through prePrintAction, which stops the previews, checks the files and sets the copies, and ends
 * in postPrintAction, which records the counts or gets the dialog ready for another try. The print
 * source and the current preview are shared by nearly all of these steps, and either may be null,
 * as may the shared tree values.
 */
#include "printplugin/image/ImagePrintDialogController.h"

#include "printplugin/base/PrintHelperBundle.h"
#include "printplugin/format/HorizontalPrintLayoutFormatView.h"
#include "printplugin/image/ImagePrintOrder.h"
#include "printplugin/image/ImagePrintPage.h"
#include "printplugin/image/ImagePrintPageContent.h"
#include "printplugin/image/ImagePrintSource.h"
#include "printplugin/paper/GXPaperSizeResources.h"
#include "common/contract/PaperInfo.h"
#include "printplugin/preview/EditablePreviewController.h"
#include "printplugin/preview/MultiplePreviewController.h"
#include "printplugin/preview/SinglePreviewController.h"
#include "printplugin/preview/ThumbnailPreviewController.h"
#include "printplugin/survey/SurveyForPrintHelper.h"
#include "printplugin/tree/PrinterSettingTreeController.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "common/image/CGImageUtility.h"
#include "controls/hud/GXColorWell.h"

#include "printengine/helper/OMRAManagerHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

// The previews are made before there is a print source, which comes only with setDialogInfo;
// getImageListCount answers 0 until then.
ImagePrintDialogController::ImagePrintDialogController()
    : m_surveyHelper(std::make_unique<SurveyForPrintHelper>("ImagePrintCommand.srv"))
{
    prepareViewControllers();
}

ImagePrintDialogController::~ImagePrintDialogController()
{
    // Cleared first, so that a call such as isShowingThumbnails during the deletions finds no
    // preview instead of a deleted one.
    m_currentViewController = nullptr;
    // The previews' views live in the window; they go before it.
    for (PreviewControllerBase*& controller : m_viewControllers) {
        delete controller;
        controller = nullptr;
    }
    // The source goes after the previews because previewListAtPageNumber hands out bare pointers
    // to its orders.
    m_printSource.reset();
}

// Null when there is no shared dialog or it is of another kind.
ImagePrintDialogController* ImagePrintDialogController::current()
{
    return dynamic_cast<ImagePrintDialogController*>(sharedInstance());
}

bool ImagePrintDialogController::showDialog(const QStringList& paths, QWidget* ownerWindow, const QString& directory)
{
    // Exactly 1000 paths are accepted; 1001 bring the message, and no dialog is made.
    if (paths.size() > kMaxImageCount) {
        PrintDialogUtility::showMessage(PrintDialogUtility::kSelectableImageCountOver, kMaxImageCount);
        return false;
    }
    // The constructor is protected, so std::make_unique could not reach it; the lambda, being
    // inside a member function, can use new.
    return showDialogWithDialogInfo(
        [] { return std::unique_ptr<PrintDialogControllerBase>(new ImagePrintDialogController); }, paths,
        ownerWindow, directory);
}

// The three controllers are made once and kept until the destructor; switching previews only shows
// and hides their views.
void ImagePrintDialogController::prepareViewControllers()
{
    m_viewControllers[kMultiplePreview] = new MultiplePreviewController(this);
    m_viewControllers[kThumbnailPreview] = new ThumbnailPreviewController(this);
    m_viewControllers[kSinglePreview] = new SinglePreviewController(this);
}

QWidget* ImagePrintDialogController::makeModeArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("ImagePrintDialogArea"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_formatView = new HorizontalPrintLayoutFormatView(area);
    column->addWidget(m_formatView);
    m_setCopiesPerImage = new QCheckBox(PrintHelperBundle::localizedString(QStringLiteral("PrintOrderCopiesPerImage")), area);
    m_setCopiesPerImage->setObjectName(QStringLiteral("oSetCopiesPerImage"));
    m_setCopiesPerImage->setStyleSheet(QStringLiteral("QCheckBox { color: #d8d8d8; }"));
    column->addWidget(m_setCopiesPerImage);
    // The box starts empty and takes all the spare height; displayViewController puts a preview's
    // view into it when that preview is first shown.
    m_previewBox = new QWidget(area);
    m_previewBox->setObjectName(QStringLiteral("oPreviewBox"));
    m_previewBoxLayout = new QVBoxLayout(m_previewBox);
    m_previewBoxLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_previewBox, 1);
    // The clicked signal comes only from the user, so setChecked in initializePreviewArea does not
    // write the setting back. The value is stored before the preview is switched, because
    // isEnableCopiesPerImage reads the stored value and not the check box.
    QObject::connect(m_setCopiesPerImage, &QCheckBox::clicked, [this](bool on) {
        if (PrinterSettingTreeValue* values = sharedTreeValue())
            values->setIsCopiesPerImage(on);
        copiesPerImageButtonAction();
    });
    return area;
}

int ImagePrintDialogController::setDialogInfo(const std::any& info)
{
    // The pointer form of any_cast gives null for any other content instead of throwing, so a
    // wrong info becomes a status.
    const QStringList* paths = std::any_cast<QStringList>(&info);
    if (!paths)
        return PrintDialogUtility::kPrintFailed;
    m_printSource = std::make_unique<ImagePrintSource>(*paths, this);
    m_printSource->setTotalObserver([this](unsigned, bool) { updatePrintButton(); });
    return 1;
}

bool ImagePrintDialogController::hasSomethingToPrint() const
{
    return m_printSource && m_printSource->isPrintable();
}

// Counts images, not sheets: three images with two copies each are still 3. The number of printed
// pages comes from getPageRange.
unsigned ImagePrintDialogController::totalPageCount() const
{
    return getImageListCount();
}

unsigned ImagePrintDialogController::getImageListCount() const
{
    return m_printSource ? unsigned(m_printSource->orderCount()) : 0;
}

void ImagePrintDialogController::initializeInEachMode()
{
    initializeFormatView();
}

void ImagePrintDialogController::initializeFormatView()
{
    // The action is set before the items are built, so that the first selection already reaches
    // layoutChanged.
    m_formatView->setItemChangedAction([this] { layoutChanged(); });
    rearrangePrintLayout();
}

void ImagePrintDialogController::rearrangePrintLayout()
{
    // Borderless goes in front when the printer offers it, so the strip holds formats 1, 0 or just
    // 0. If borderless is stored but not offered, selectItem(1) finds no such item and falls back
    // to the first one, with border.
    QList<int> formats {HorizontalPrintLayoutFormatView::kFormatWithBorder};
    PrinterSettingTreeAvailability* availability = sharedTreeAvailability();
    if (availability && availability->isAvailableEdgeToEdgeTree())
        formats.prepend(HorizontalPrintLayoutFormatView::kFormatBorderless);
    m_formatView->makeLayoutFormatView(formats);
    PrinterSettingTreeValue* values = sharedTreeValue();
    m_formatView->selectItem(values && values->enableEdgeToEdgeValue().toBool() ? 1 : 0);
}

void ImagePrintDialogController::layoutChanged()
{
    PrinterSettingTreeValue* values = sharedTreeValue();
    if (!values)
        return;
    const bool borderless = m_formatView->layoutFormat() == HorizontalPrintLayoutFormatView::kFormatBorderless;
    // An unset value reads as false, the same as with border, so validity is tested as well;
    // otherwise a first choice of with border would not be stored. An equal, valid value is not
    // written again.
    if (values->enableEdgeToEdgeValue().toBool() != borderless || !values->enableEdgeToEdgeValue().isValid())
        values->setEnableEdgeToEdgeValue(borderless);
}

void ImagePrintDialogController::initializePreviewArea()
{
    PrinterSettingTreeValue* values = sharedTreeValue();
    bool perImage = true;
    if (values) {
        const QVariant saved = values->userSettingDictionary()
                                   .value(QStringLiteral("IsCopiesPerImageData"))
                                   .toMap()
                                   .value(QStringLiteral("IsCopiesPerImage"));
        // Without a saved choice every image has its own copies.
        if (saved.isValid())
            perImage = saved.toBool();
        values->setIsCopiesPerImage(perImage);
    }
    // Must be set before displayViewController, which chooses the preview by the check box.
    m_setCopiesPerImage->setChecked(perImage);
    displayViewController();
    if (m_printSource)
        m_printSource->startCheckingFiles();
}

bool ImagePrintDialogController::isEnableCopiesPerImage() const
{
    // With a single image the setting has no effect, whatever is stored. The answer depends on the
    // current preview, so it can change when displayViewController switches.
    if (dynamic_cast<SinglePreviewController*>(m_currentViewController))
        return false;
    PrinterSettingTreeValue* values = sharedTreeValue();
    return values && values->isCopiesPerImage().toBool();
}

bool ImagePrintDialogController::isShowingThumbnails() const
{
    return dynamic_cast<ThumbnailPreviewController*>(m_currentViewController) != nullptr;
}

void ImagePrintDialogController::moveTotalNumCopies(unsigned total)
{
    // The qualified name is needed: an unqualified call would call this method again without end.
    PrintDialogControllerBase::moveTotalNumCopies(total);
}

void ImagePrintDialogController::copiesPerImageButtonAction()
{
    displayViewController();
}

// Picks the preview by the number of orders: none for 0, the single one for 1, and from 2 on the
// grid or the paged one by the check box. It may be called again at any time; when the choice is
// the same, the preview stays and is arranged anew.
void ImagePrintDialogController::displayViewController()
{
    const int orders = m_printSource ? m_printSource->orderCount() : 0;
    PreviewControllerBase* next = nullptr;
    if (orders == 1) {
        next = m_viewControllers[kSinglePreview];
    } else if (orders >= 2) {
        // Keeps the user's place when the mode changes, with nine images to a grid page. Image 20
        // leads to grid page (20 - 1) / 9 + 1 = 3; back from page 3 the first image is 9 * 3 - 8 =
        // 19, so the place is kept to the page and not to the image.
        unsigned firstImage = 1;
        if (m_currentViewController == m_viewControllers[kMultiplePreview])
            firstImage = m_currentViewController->currentPageNumber();
        else if (m_currentViewController == m_viewControllers[kThumbnailPreview])
            firstImage = 9 * m_currentViewController->currentPageNumber() - 8;
        if (m_setCopiesPerImage->isChecked()) {
            next = m_viewControllers[kThumbnailPreview];
            next->setCurrentPageNumber((firstImage - 1) / 9 + 1);
        } else {
            next = m_viewControllers[kMultiplePreview];
            next->setCurrentPageNumber(firstImage);
        }
    }
    m_setCopiesPerImage->setHidden(orders == 1);
    if (!next) {
        m_currentViewController = nullptr;
        return;
    }
    // A value being typed must be taken first.
    if (QWidget* focus = window() ? window()->focusWidget() : nullptr)
        focus->clearFocus();
    // The preview being left stops its loads before it is hidden, so that it does not go on
    // working unseen.
    if (m_currentViewController && m_currentViewController != next) {
        m_currentViewController->stopLoading();
        m_currentViewController->view()->hide();
    }
    // Set before the calls below, because isEnableCopiesPerImage and isShowingThumbnails answer
    // from it and must already speak for the new preview.
    m_currentViewController = next;
    QWidget* view = next->view();
    // Done only the first time a view is shown. QWidget::setParent hides the widget, so show must
    // come after it.
    if (view->parentWidget() != m_previewBox) {
        view->setParent(m_previewBox);
        m_previewBoxLayout->addWidget(view);
    }
    view->show();
    next->arrangePreviewArea();
    next->resetCopies();
    if (window())
        window()->adjustSize();
    // The pictures' pages are laid out and their loads started once the dialog is on screen
    // and the printer's paper is known, so that the window comes up at once and answers while
    // they are made.
    m_previewPending = true;
    // Several switches may queue several of these calls; the first to run clears the flag in
    // updatePreview and the others then do nothing.
    afterPrintersSettled([this] {
        if (m_previewPending)
            updatePreview();
    });
}

// Both lists must be non-null and are emptied first, so a false return leaves them empty. Page 0
// is refused before 9 * page - 8, which would wrap round in unsigned arithmetic.
bool ImagePrintDialogController::previewListAtPageNumber(unsigned page, std::vector<std::unique_ptr<ImagePrintPage>>* pages,
                                                         QList<ImagePrintOrder*>* orders)
{
    pages->clear();
    orders->clear();
    PrinterSettingTreeValue* values = sharedTreeValue();
    if (!values || !values->paperInfo() || !m_printSource || page == 0)
        return false;
    const PaperInfo* paper = values->paperInfo();
    // Keeps the division below from a zero width; written this way, the test also refuses a width
    // that is not a number.
    if (!(paper->paperArea().width() > 0))
        return false;
    // A paper area 2000 wide gives the factor 0.25. The pages share this one scaled paper, which
    // is freed with the last of them.
    std::shared_ptr<const PaperInfo> scaled(paper->newScaledPaperInfo(float(500.0 / paper->paperArea().width())));
    const unsigned last = std::min(9 * page, unsigned(m_printSource->orderCount()));
    // With 20 images, page 3 runs from 19 to min(27, 20) = 20 and makes two pages. Page 4 would
    // start at 28, so the loop makes none and the method returns false.
    for (unsigned n = 9 * page - 8; n <= last; ++n)
        pages->push_back(std::make_unique<ImagePrintPage>(scaled, m_printSource.get(), n));
    *orders = m_printSource->subsetPrintOrders(page);
    return !pages->empty();
}

std::unique_ptr<PrintPageBase> ImagePrintDialogController::makePrintPage()
{
    PrinterSettingTreeValue* values = sharedTreeValue();
    if (!values || !values->paperInfo() || !m_printSource)
        return nullptr;
    // The page gets its own copy of the paper at full size, so it does not depend on the settings'
    // paper object staying alive.
    return std::make_unique<ImagePrintPage>(std::shared_ptr<const PaperInfo>(values->paperInfo()->copy()),
                                            m_printSource.get());
}

// The range is 1-based, so a location and length of 0 mean that there is nothing to print, either
// because the printer is not found or because there is no source.
void ImagePrintDialogController::getPageRange(int* location, int* length)
{
    PrinterSettingTreeValue* values = sharedTreeValue();
    OMRAManagerHelper* manager = OMRAManagerHelper::instance();
    const bool known = manager && values && manager->getPrinter(values->printerNameValue());
    // The lookup result is kept in a bool first, so that terminate follows instance on both the
    // found and the not-found path.
    OMRAManagerHelper::terminate();
    if (!known || !m_printSource) {
        *location = 0;
        *length = 0;
        return;
    }
    *location = 1;
    *length = int(m_printSource->printPageCount());
}

void ImagePrintDialogController::deactivateColorWell()
{
    if (GXColorWell* well = treeController()->dateColorWell())
        well->deactivate();
}

bool ImagePrintDialogController::markUndecodableOrders()
{
    // Checked in the background since the dialog opened; what is still being checked is waited
    // for behind a window of its own, modal (the dialog takes no click meanwhile), with Cancel.
    std::optional<std::vector<char>> broken;
    // With the check already finished, or with no visible window to wait in front of, the result
    // is taken directly on this thread and cannot be cancelled.
    if (m_printSource->filesChecked() || !window() || !window()->isVisible()) {
        broken = m_printSource->undecodableFiles([] { return false; });
    } else {
        // The range 0 to 0 makes a busy indicator without a percentage, and the minimum duration
        // of 0 below replaces Qt's default delay before showing.
        QProgressDialog wait(PrintHelperBundle::localizedString(QStringLiteral("PrintOrderCheckingFiles")),
                             PrintHelperBundle::localizedString(QStringLiteral("PrintOrderCancelButton")), 0, 0, window());
        wait.setObjectName(QStringLiteral("CheckingFilesWindow"));
        wait.setWindowModality(Qt::ApplicationModal);
        wait.setMinimumDuration(0);
        wait.setAutoClose(false);
        wait.setAutoReset(false);
        // Written on the main thread and read by the worker, hence atomic. The result itself needs
        // no lock, because it is read only after the join.
        std::atomic_bool stop {false};
        QObject::connect(&wait, &QProgressDialog::canceled, [&stop] { stop = true; });
        wait.show();
        QEventLoop loop;
        // The quit is queued to the loop's thread: if the worker finishes before exec starts, the
        // request waits in the queue, whereas a direct quit would be lost and the loop would run
        // on.
        std::thread worker([&] {
            broken = m_printSource->undecodableFiles([&stop] { return stop.load(); });
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        // A quit meanwhile (SIGTERM) ends the loop before the check: it ends the wait too, so
        // that the join never waits on a read.
        stop = true;
        // The worker refers to locals of this block, so it must have ended before they go out of
        // scope.
        worker.join();
    }
    // No result means that the check was stopped; the orders then stay unmarked.
    if (!broken)
        return false;
    const auto& orders = m_printSource->printOrders();
    // Entry i belongs to order i, and a non-zero entry means broken. Both lengths bound the loop
    // in case they differ.
    for (size_t i = 0; i < orders.size() && i < broken->size(); ++i)
        if ((*broken)[i])
            orders[i]->setIsBroken(true);
    return true;
}

void ImagePrintDialogController::cancelButton()
{
    deactivateColorWell();
    PrintDialogControllerBase::cancelButton();
}

// Each step that fails returns its own status and ends the print there; 1 means go on. The quick
// tests, such as whether the files exist, come before the decoding check, which can take long.
int ImagePrintDialogController::prePrintAction()
{
    // The previews' pictures no longer come while the print makes its own: their drawing on
    // the main thread would take the orders' pictures the print draws on its worker.
    m_previewStopped = false;
    for (PreviewControllerBase* controller : m_viewControllers) {
        // stopLoading is called in its own statement so that it runs for each controller; behind
        // the || it would be skipped once the flag is true. Only a stop of the current preview is
        // remembered, since that is the one postPrintAction redraws.
        const bool stopped = controller && controller->stopLoading();
        m_previewStopped = m_previewStopped || (stopped && controller == m_currentViewController);
    }
    deactivateColorWell();
    int status = PrintDialogControllerBase::prePrintAction();
    if (status != 1)
        return status;
    if (!m_printSource || m_printSource->orderCount() == 0)
        return PrintDialogUtility::kFolderOrFilesChanged;
    // One missing file refuses the whole print, while a file that exists but does not decode is
    // only marked broken below.
    for (const auto& order : m_printSource->printOrders())
        if (!QFileInfo::exists(order->sourcePath()))
            return PrintDialogUtility::kFolderOrFilesChanged;
    // The first pages' pictures are made meanwhile: the check reads every file.
    if (PrinterSettingTreeValue* values = sharedTreeValue(); values && values->paperInfo()) {
        // The shorter side of the printable area is passed on: 3000 by 2000 pixels give 2000. A
        // negative size becomes 0 before the cast, which would otherwise turn it into a huge
        // number.
        const QSize pixels = ImagePrintPageContent(values->paperInfo(), true, m_printSource.get()).imageablePixelSize();
        m_printSource->prepareFirstAhead(unsigned(std::max(0, std::min(pixels.width(), pixels.height()))));
    }
    if (!markUndecodableOrders())
        return OMRAResult::kCancelled;
    // A single usable image is enough to go on; only when all are broken does the print stop here.
    bool anyUsable = false;
    for (const auto& order : m_printSource->printOrders())
        anyUsable = anyUsable || !order->isBroken();
    if (!anyUsable)
        return PrintDialogUtility::kTargetFileBroken;
    const std::shared_ptr<OMRAPrinterHelper> helper = treeController()->getCurrentPrinterHelper();
    if (!helper)
        return PrintDialogUtility::kPrinterDeleted;
    // With copies per image the printer is told 1, since the pages themselves are repeated.
    // Otherwise the first order's value serves for all, at least 1; order 0 exists because an
    // empty source was refused above.
    int copies = 1;
    if (!isEnableCopiesPerImage())
        copies = std::max(1, m_printSource->orderAt(0)->copies());
    return helper->setCopies(quint32(copies));
}

void ImagePrintDialogController::postPrintAction(int status)
{
    // A print cancelled or failed part-way leaves pictures made ahead.
    if (m_printSource)
        m_printSource->dropPreparedAhead();
    // Shows one message for each broken file. It uses the source without a test, so callers check
    // m_printSource first.
    auto reportBroken = [this] {
        for (const auto& order : m_printSource->printOrders())
            if (order->isBroken())
                PrintDialogUtility::showMessage(PrintDialogUtility::kTargetFileBroken,
                                                order->sourcePath());
    };
    if (status == 1 && m_printSource) {
        m_printSource->addPrintCountToDB();
        PrinterSettingTreeValue* values = sharedTreeValue();
        int unbroken = 0;
        int copiesSum = 0;
        // -1 marks that no unbroken order has been seen yet; if none comes, the page count below
        // becomes 0 and not negative.
        int firstCopies = -1;
        for (const auto& order : m_printSource->printOrders()) {
            if (order->isBroken())
                continue;
            ++unbroken;
            copiesSum += order->copies();
            if (firstCopies < 0)
                firstCopies = order->copies();
        }
        m_surveyHelper->surveyPrintAddCount("PrtPictAll", unbroken);
        if (values && values->enableDatePrintValue().toBool())
            m_surveyHelper->surveyPrintAddCount("PrtPictDate", unbroken);
        // Unbroken images with their own copies of 2, 1 and 4 count 7 pages; three images under a
        // shared value of 2 count 3 * 2 = 6.
        const int pages = isEnableCopiesPerImage() ? copiesSum : unbroken * std::max(firstCopies, 0);
        if (values) {
            // An unknown paper size leaves out only the size entry; the paper type is still
            // counted.
            if (const auto size = GXPaperSizeResources::paperSizeForItemID(values->paperSizeValue().toUInt()))
                m_surveyHelper->surveyPrintPaperSize(size->paperName(), pages);
            m_surveyHelper->surveyPrintPaperType(values->mediaValue().toUInt(), pages);
        }
        m_surveyHelper->surveyPrintAddCount("SPPrint", pages);
        m_surveyHelper->surveyPrintWriteCount();
        // A successful print can still have left out broken files, so they are named here too.
        reportBroken();
    } else if (status == PrintDialogUtility::kTargetFileBroken && m_printSource) {
        reportBroken();
    }
    PrintDialogControllerBase::postPrintAction(status);
    // Not printed, the dialog stays: the pictures it still waited for are made now, and the
    // files are checked again for the next Print.
    if (status != 1 && isRunningModal()) {
        if (m_previewStopped)
            updatePreview();
        if (m_printSource)
            m_printSource->startCheckingFiles();
    }
    m_previewStopped = false;
}

void ImagePrintDialogController::updatePreview()
{
    // Cleared before drawing, so that a call still queued by displayViewController does not draw
    // the same preview again.
    m_previewPending = false;
    if (m_currentViewController)
        m_currentViewController->updatePreview();
}

void ImagePrintDialogController::updateMonochromeSettings()
{
    if (m_currentViewController)
        m_currentViewController->updateMonochromeSetting();
}

void ImagePrintDialogController::updateDatePrintSettings()
{
    // With no current preview both casts give null and nothing is redrawn.
    if (auto* editable = dynamic_cast<EditablePreviewController*>(m_currentViewController))
        editable->updatePreviewDate();
    else if (auto* thumbnails = dynamic_cast<ThumbnailPreviewController*>(m_currentViewController))
        thumbnails->updatePreviewDate();
}

// The first half of a pair: the state saved here is loaded again in printerSettingsDidUpdate.
void ImagePrintDialogController::printerSettingsWillUpdate()
{
    if (m_currentViewController)
        m_currentViewController->saveState();
}

void ImagePrintDialogController::printerSettingsDidUpdate()
{
    if (m_currentViewController)
        m_currentViewController->loadState();
}

void ImagePrintDialogController::updateEdgeToEdgeSettings(int format)
{
    // The strip does not exist until makeModeArea has run, and settings that arrive earlier are
    // ignored here; initializeFormatView reads them later.
    if (m_formatView)
        m_formatView->selectItem(format);
}

// The argument is not used: rearrangePrintLayout asks the availability itself and rebuilds the
// strip from the answer.
void ImagePrintDialogController::updateIsConfigurableEdgeToEdge(bool)
{
    if (m_formatView)
        rearrangePrintLayout();
}

void ImagePrintDialogController::printerSettingsDidArrive()
{
    // The arrived settings can change whether borderless is offered, so the strip is rebuilt
    // before the preview is drawn.
    if (m_formatView)
        rearrangePrintLayout();
    // The first preview waits for this; a later one (after looking again) is redrawn.
    if (!m_previewPending)
        updatePreview();
}
