#include "printplugin/workshop/WorkshopPrintDialogController.h"

#include "common/contract/IPrintData.h"
#include "printplugin/content/PrintContentInfo.h"
#include "common/contract/PaperInfo.h"
#include "printplugin/preview/WorkshopPreviewController.h"
#include "printplugin/survey/SurveyForPrintHelper.h"
#include "printplugin/tree/PrinterSettingTreeAvailability.h"
#include "printplugin/tree/PrinterSettingTreeController.h"
#include "printplugin/utility/PrintDialogUtility.h"
#include "printplugin/workshop/WorkshopPrintPage.h"

#include "printengine/helper/OMRAPrinterHelper.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

WorkshopPrintDialogController::WorkshopPrintDialogController()
    : m_surveyHelper(std::make_unique<SurveyForPrintHelper>("WorkshopPrintCommand.srv"))
{
}

WorkshopPrintDialogController::~WorkshopPrintDialogController()
{
    delete m_previewController;
    if (m_printData && m_initialized)
        m_printData->unInitialize();
}

WorkshopPrintDialogController* WorkshopPrintDialogController::current()
{
    return dynamic_cast<WorkshopPrintDialogController*>(sharedInstance());
}

bool WorkshopPrintDialogController::showDialog(IPrintData* printData, QWidget* ownerWindow, const QString& directory)
{
    return showDialogWithDialogInfo(
        [] { return std::unique_ptr<PrintDialogControllerBase>(new WorkshopPrintDialogController); }, printData,
        ownerWindow, directory);
}

unsigned WorkshopPrintDialogController::pagesToPrint(unsigned count, const PrinterSettingTreeValue* values)
{
    if (!values || values->enablePrintRangeValue().toInt() != 1)
        return count;
    const qint64 last = values->printRangeLastPageValue().toLongLong();
    const qint64 first = values->printRangeFirstPageValue().toLongLong();
    qint64 end = qint64(count);
    if (last != 0 && last < end)
        end = last;
    if (first != 0 && first <= end)
        return unsigned(end - first + 1);
    return unsigned(end);
}

int WorkshopPrintDialogController::firstPageToPrint(unsigned count, const PrinterSettingTreeValue* values)
{
    if (!values || values->enablePrintRangeValue().toInt() != 1)
        return 1;
    const qint64 first = values->printRangeFirstPageValue().toLongLong();
    return first != 0 && first <= qint64(count) ? int(first) : 1;
}

std::unique_ptr<PaperInfo> WorkshopPrintDialogController::contentPaperInfo(const IPrintContentInfo* content)
{
    auto info = std::make_unique<PaperInfo>();
    const auto* description = dynamic_cast<const PrintContentInfo*>(content);
    if (!description || !description->contentPaperSize())
        return info;
    double w = description->contentPaperSize()->width().PT();
    double h = description->contentPaperSize()->height().PT();
    if (description->landscape())
        std::swap(w, h);
    const QRectF area(0, 0, w, h);
    return std::make_unique<PaperInfo>(area, area, area, area, 72.0f, 72.0f);
}

QWidget* WorkshopPrintDialogController::makeModeArea(QWidget* parent)
{
    m_previewController = new WorkshopPreviewController(this);
    QWidget* view = m_previewController->view();
    view->setParent(parent);
    return view;
}

int WorkshopPrintDialogController::takeContentInfo()
{
    std::shared_ptr<IPrintContentInfo> info;
    if (m_printData->getContentInfo(&info) != IPrintData::kOK || !info)
        return PrintDialogUtility::kPrintFailed;
    auto description = std::dynamic_pointer_cast<PrintContentInfo>(info);
    if (!description)
        return PrintDialogUtility::kPrintFailed;
    treeController()->setPrintContentInfo(description);
    return 1;
}

int WorkshopPrintDialogController::setDialogInfo(const std::any& info)
{
    IPrintData* const* data = std::any_cast<IPrintData*>(&info);
    if (!data || !*data)
        return PrintDialogUtility::kPrintFailed;
    m_printData = *data;
    if (m_printData->initialize() != IPrintData::kOK)
        return PrintDialogUtility::kPrintFailed;
    m_initialized = true;
    return takeContentInfo();
}

std::shared_ptr<PrintContentInfo> WorkshopPrintDialogController::contentInfo() const
{
    return treeController()->printContentInfo();
}

bool WorkshopPrintDialogController::isPremiumPrint() const
{
    const auto info = contentInfo();
    return info && info->hasPremiumInfo();
}

unsigned WorkshopPrintDialogController::totalPageCount() const
{
    const auto info = contentInfo();
    return info ? info->pageCount() : 0;
}

unsigned WorkshopPrintDialogController::getImageListCount() const
{
    return pagesToPrint(totalPageCount(), sharedTreeValue());
}

void WorkshopPrintDialogController::getPageRange(int* location, int* length)
{
    *location = firstPageToPrint(totalPageCount(), sharedTreeValue());
    *length = int(getImageListCount());
}

void WorkshopPrintDialogController::initializePreviewArea()
{
    m_previewController->arrangePreviewArea();
    m_previewController->resetCopies();
    // The editor draws the page on the printer's paper once the dialog is on screen and the
    // printer is known, so that the window comes up at once and the page is drawn once.
    m_previewPending = true;
    afterPrintersSettled([this] {
        if (m_previewPending)
            updatePreview();
    });
}

void WorkshopPrintDialogController::printerSettingsDidArrive()
{
    if (!m_previewPending)
        updatePreview();
}

std::unique_ptr<PrintPageBase> WorkshopPrintDialogController::previewAtPageNumber(unsigned page, const QSizeF& area)
{
    PrinterSettingTreeValue* values = sharedTreeValue();
    const auto content = contentInfo();
    if (!content)
        return nullptr;
    std::unique_ptr<PaperInfo> paper;
    if (values && values->paperInfo() && values->paperSizeValue().toLongLong() != -2) {
        switch (content->scalingType()) {
        case PrintContentInfo::kScalingNone:
        case PrintContentInfo::kScalingNoneE2E:
            paper = values->paperInfo()->copyPaperInfoNoneScaling();
            break;
        case PrintContentInfo::kScalingContentOnly:
            paper = contentPaperInfo(content.get());
            break;
        default:
            paper = values->paperInfo()->copy();
            break;
        }
    } else {
        paper = contentPaperInfo(content.get());
    }
    const QSizeF size = paper->paperArea().size();
    if (size.isEmpty())
        return nullptr;
    const double scale = std::min(area.width() / size.width(), area.height() / size.height());
    return std::make_unique<WorkshopPrintPage>(std::shared_ptr<const PaperInfo>(paper->newScaledPaperInfo(float(scale))),
                                               m_printData, page);
}

std::unique_ptr<PrintPageBase> WorkshopPrintDialogController::makePrintPage()
{
    PrinterSettingTreeValue* values = sharedTreeValue();
    const auto content = contentInfo();
    if (!values || !values->paperInfo() || !content)
        return nullptr;
    const qint32 type = content->scalingType();
    std::shared_ptr<const PaperInfo> paper(type == PrintContentInfo::kScalingNone || type == PrintContentInfo::kScalingNoneE2E
                                               ? values->paperInfo()->copyPaperInfoNoneScaling()
                                               : values->paperInfo()->copy());
    return std::make_unique<WorkshopPrintPage>(paper, m_printData);
}

int WorkshopPrintDialogController::prePrintAction()
{
    int status = PrintDialogControllerBase::prePrintAction();
    if (status != 1)
        return status;
    const std::shared_ptr<OMRAPrinterHelper> helper = treeController()->getCurrentPrinterHelper();
    if (!helper)
        return PrintDialogUtility::kPrinterDeleted;
    status = helper->setCopies(quint32(std::max(1, m_previewController->numCopies())));
    if (status != 1)
        return status;
    if (takeContentInfo() != 1)
        return PrintDialogUtility::kPrintFailed;
    if (m_printData->setPrintInfo(treeController()->sharedTreeValue()) != IPrintData::kOK)
        return PrintDialogUtility::kPrintFailed;
    QVariantMap media;
    status = helper->getMedia(&media);
    if (status != 1)
        return status;
    if (media.value(QStringLiteral("ItemCDRAvailable")).toBool() && !helper->isSupportedCDRGuideMessage())
        PrintDialogUtility::showMessage(PrintDialogUtility::kPrintableDiscGuide);
    return 1;
}

void WorkshopPrintDialogController::postPrintAction(int status)
{
    if (status == 1 && takeContentInfo() == 1) {
        const auto content = contentInfo();
        PrinterSettingTreeValue* values = sharedTreeValue();
        // The pages that printed, not the whole project.
        const int total = int(getImageListCount()) * std::max(1, m_previewController->numCopies());
        if (values)
            m_surveyHelper->surveyPrintPaperType(values->mediaValue().toUInt(), total);
        if (content->contentPaperSize())
            m_surveyHelper->surveyPrintPaperSize(content->contentPaperSize()->paperName(), total);
        m_surveyHelper->surveyPrintCategory(content->proposalStatus(), isPremiumPrint(), content->printCategory(), total);
        m_surveyHelper->surveyPrintWriteCount();
    }
    PrintDialogControllerBase::postPrintAction(status);
}

void WorkshopPrintDialogController::updatePreview()
{
    m_previewPending = false;
    if (m_previewController)
        m_previewController->updatePreview();
}

void WorkshopPrintDialogController::updateMonochromeSettings()
{
    if (m_previewController)
        m_previewController->updateMonochromeSetting();
}

void WorkshopPrintDialogController::updatePrintRangeSettings()
{
    if (m_previewController)
        m_previewController->printRangeDidChange();
}
