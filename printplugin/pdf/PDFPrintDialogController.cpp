/*
 * Checks a PDF, renders its first page, and then runs the print dialog on it. That page image
 * waits in a file-level variable until the dialog's constructor takes it, because the dialog is
 * made by a factory inside the base class's run. From then on the preview and the print pages ask
 * this controller for page images, and the chosen range comes from the shared settings.
 * makeModeArea() has to run before the preview area is set up, since it creates the preview
 * controller.
 */
#include "printplugin/pdf/PDFPrintDialogController.h"

#include "common/contract/PaperInfo.h"
#include "printplugin/pdf/PDFPrintPage.h"
#include "printplugin/preview/PDFPreviewController.h"
#include "printplugin/survey/SurveyForPrintHelper.h"
#include "printplugin/tree/PrinterSettingTreeController.h"
#include "printplugin/utility/PrintDialogUtility.h"
#include "printplugin/workshop/WorkshopPrintDialogController.h"

#include "pdfutility/reading/VWNWUtility.h"

#include "printengine/helper/OMRAManagerHelper.h"
#include "printengine/helper/OMRAPrinterHelper.h"

#include <QFileInfo>
#include <QWidget>

#include <algorithm>

namespace {

// The first page rendered before the dialog opens, handed to the dialog when it is made.
QImage g_pendingFirstPage;

} // namespace

// Takes the waiting image out of the global and leaves a null one there, so a later dialog cannot
// pick up this document's page.
PDFPrintDialogController::PDFPrintDialogController()
    : m_firstPageImage(std::exchange(g_pendingFirstPage, QImage()))
    , m_surveyHelper(std::make_unique<SurveyForPrintHelper>("PDFPrintCommand.srv"))
{
}

// The preview controller was given this object, so it is deleted here, while the members and the
// base are still whole. Deleting null is fine when makeModeArea() has not run.
PDFPrintDialogController::~PDFPrintDialogController()
{
    delete m_previewController;
}

// Null when the shared dialog belongs to another mode, so callers have to test the result.
PDFPrintDialogController* PDFPrintDialogController::current()
{
    return dynamic_cast<PDFPrintDialogController*>(sharedInstance());
}

bool PDFPrintDialogController::showDialog(const QString& path, QWidget* ownerWindow, const QString& directory)
{
    if (!VWNWUtility::isDRFPDF(path)) {
        PrintDialogUtility::showMessage(PrintDialogUtility::kUnsupportedPdf);
        return false;
    }
    // The owner's permissions are kept: a PDF they forbid printing is not offered.
    const int denied = VWNWUtility::pdfDeniedPermissions(path);
    // The sign is tested first because a negative number such as -1 has its high and low bits set
    // and would seem to contain the printing flag.
    if (denied > 0 && (denied & VWNWUtility::kDeniesPrinting)) {
        PrintDialogUtility::showMessage(PrintDialogUtility::kPdfPrintingNotAllowed, QFileInfo(path).fileName());
        return false;
    }
    QImage first = VWNWUtility::newCGImageFromPDF(path, 1);
    if (first.isNull()) {
        PrintDialogUtility::showMessage(PrintDialogUtility::kIncorrectImageFormat);
        return false;
    }
    g_pendingFirstPage = std::move(first);
    // The constructor is protected, so std::make_unique could not call it; the lambda can, being
    // written inside a member function.
    const bool printed = showDialogWithDialogInfo(
        [] { return std::unique_ptr<PrintDialogControllerBase>(new PDFPrintDialogController); }, path, ownerWindow,
        directory);
    // Drops the image if no dialog was made to take it.
    g_pendingFirstPage = QImage();
    return printed;
}

QWidget* PDFPrintDialogController::makeModeArea(QWidget* parent)
{
    m_previewController = new PDFPreviewController(this);
    QWidget* view = m_previewController->view();
    view->setParent(parent);
    return view;
}

int PDFPrintDialogController::setDialogInfo(const std::any& info)
{
    // The pointer form of any_cast gives null for another type instead of throwing.
    const QString* path = std::any_cast<QString>(&info);
    if (!path)
        return PrintDialogUtility::kPrintFailed;
    m_sourcePath = *path;
    // A negative count becomes 0; converted directly to unsigned, it would turn into a huge page
    // total.
    m_pageNum = unsigned(std::max(0, VWNWUtility::pdfPageNum(m_sourcePath)));
    return 1;
}

void PDFPrintDialogController::initializePreviewArea()
{
    displayViewController();
}

void PDFPrintDialogController::displayViewController()
{
    m_previewController->arrangePreviewArea();
    m_previewController->resetCopies();
    // The page is drawn once the dialog is on screen, so that the window comes up at once; it
    // fits the preview whatever the printer, so it need not wait for one.
    m_previewPending = true;
    // updatePreview() clears the flag, so if something else draws the preview before the window is
    // up, this callback does not draw it a second time.
    afterWindowShown([this] {
        if (m_previewPending)
            updatePreview();
    });
}

unsigned PDFPrintDialogController::getImageListCount() const
{
    return WorkshopPrintDialogController::pagesToPrint(m_pageNum, sharedTreeValue());
}

std::unique_ptr<PrintPageBase> PDFPrintDialogController::previewAtPageNumber(unsigned page, const QSizeF& area)
{
    // The drawing area serves as all four rectangles of the paper, so the on-screen page has no
    // margins.
    const QRectF rect(QPointF(0, 0), area);
    auto info = std::make_shared<const PaperInfo>(rect, rect, rect, rect, 0.0f, 0.0f);
    return std::make_unique<PDFPrintPage>(info, page);
}

std::unique_ptr<PrintPageBase> PDFPrintDialogController::makePrintPage()
{
    PrinterSettingTreeValue* values = sharedTreeValue();
    if (!values || !values->paperInfo())
        return nullptr;
    // The page gets its own copy of the paper data, kept alive by the shared pointer, and starts
    // at the default page 1.
    return std::make_unique<PDFPrintPage>(std::shared_ptr<const PaperInfo>(values->paperInfo()->copy()));
}

void PDFPrintDialogController::getPageRange(int* location, int* length)
{
    PrinterSettingTreeValue* values = sharedTreeValue();
    OMRAManagerHelper* manager = OMRAManagerHelper::instance();
    // Without a manager the printer counts as known. With one, missing settings or a name it
    // cannot find give the empty range 0, 0.
    const bool known = !manager || (values && manager->getPrinter(values->printerNameValue()));
    OMRAManagerHelper::terminate();
    if (!known) {
        *location = 0;
        *length = 0;
        return;
    }
    *location = WorkshopPrintDialogController::firstPageToPrint(m_pageNum, values);
    *length = int(getImageListCount());
}

// The held image is moved out ahead of the file check, so the first request for page 1 succeeds
// even if the file has gone since. Later requests for page 1 render it again.
QImage PDFPrintDialogController::copyImageAtPage(unsigned page, unsigned longSideSize, bool forPrint)
{
    (void)longSideSize;
    // The image rendered at opening serves page 1 only: any other page is rendered itself.
    if (!m_firstPageImage.isNull() && page == 1)
        return std::exchange(m_firstPageImage, QImage());
    if (!QFileInfo::exists(m_sourcePath))
        return {};
    QImage image = VWNWUtility::newCGImageFromPDF(m_sourcePath, int(page));
    // For print the null image is passed on, so that the placeholder does not end up on paper.
    if (image.isNull() && !forPrint)
        return PrintDialogUtility::newBrokenCGImage();
    return image;
}

int PDFPrintDialogController::prePrintAction()
{
    // The base's checks come first, and whatever they return other than 1 is passed straight back
    // as the reason to stop.
    const int status = PrintDialogControllerBase::prePrintAction();
    if (status != 1)
        return status;
    if (!QFileInfo::exists(m_sourcePath))
        return PrintDialogUtility::kFolderOrFilesChanged;
    const std::shared_ptr<OMRAPrinterHelper> helper = treeController()->getCurrentPrinterHelper();
    if (!helper)
        return PrintDialogUtility::kPrinterDeleted;
    return helper->setCopies(quint32(std::max(1, m_previewController->numCopies())));
}

void PDFPrintDialogController::postPrintAction(int status)
{
    // Usage is counted for status 1 alone. A range of three pages in two copies is recorded as 6,
    // and a copies value below 1 counts as 1.
    if (status == 1) {
        PrinterSettingTreeValue* values = sharedTreeValue();
        // The pages that printed, not the whole document.
        const int total = int(getImageListCount()) * std::max(1, m_previewController->numCopies());
        if (values) {
            m_surveyHelper->surveyPrintPaperSizeForPDFPrint(values->paperSizeValue().toUInt(), total);
            m_surveyHelper->surveyPrintPaperType(values->mediaValue().toUInt(), total);
        }
        m_surveyHelper->surveyPrintAddCount("PDFPrint1", total);
        m_surveyHelper->surveyPrintWriteCount();
    }
    PrintDialogControllerBase::postPrintAction(status);
}

void PDFPrintDialogController::updatePreview()
{
    m_previewPending = false;
    if (m_previewController)
        m_previewController->updatePreview();
}

void PDFPrintDialogController::updatePrintRangeSettings()
{
    if (m_previewController)
        m_previewController->printRangeDidChange();
}
