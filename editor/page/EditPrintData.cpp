#include "editor/page/EditPrintData.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/helper/EditPaperSize.h"
#include "editor/main/ResourceSelector.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/IEditViewBaseController.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/PrintPreview.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/project/ProjectFileIdentifier.h"
#include "editor/view/EditViewBase.h"

#include "common/ui/MessageUtility.h"
#include "platform/core/ClassRegistry.h"
#include "common/contract/PositioningInfo.h"
#include "common/contract/PaperInfo.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"

#include <cmath>

namespace {

const QString kLandscape = QStringLiteral("Landscape");

} // namespace

std::unique_ptr<EditPrintData> EditPrintData::create(const std::shared_ptr<const EditPaperSize>& paper,
                                                     const QString& orientation, IEditViewBaseController* controller)
{
    if (!paper)
        return nullptr;
    return std::make_unique<EditPrintData>(paper->paperName(), QSizeF(paper->width().PT(), paper->height().PT()),
                                           orientation, controller);
}

EditPrintData::EditPrintData(const QString& paperName, const QSizeF& upright, const QString& orientation,
                             IEditViewBaseController* controller)
    : m_controller(controller)
    , m_paperName(paperName)
    , m_paperSize(orientation == kLandscape ? upright.transposed() : upright)
    , m_paperOrientation(orientation)
    , m_paperLongSideSize(float(std::max(upright.width(), upright.height())))
{
}

quint32 EditPrintData::initialize()
{
    ++m_initializeCount;
    return kOK;
}

void EditPrintData::unInitialize()
{
    if (m_initializeCount <= 0)
        return;
    if (--m_initializeCount == 0)
        m_printInfo.reset();
}

quint32 EditPrintData::setPrintInfo(std::shared_ptr<IPrintInfo> info)
{
    if (m_initializeCount <= 0)
        return kNotInitialised;
    if (!info)
        return kNullArgument;
    m_printInfo = std::move(info);
    return kOK;
}

bool EditPrintData::pageInRange(quint32 page) const
{
    EditDataManagerBase* data = m_controller ? m_controller->dataManager() : nullptr;
    return data && page >= 1 && page <= data->previewCount();
}

quint32 EditPrintData::getContentInfo(std::shared_ptr<IPrintContentInfo>* out)
{
    if (m_initializeCount <= 0)
        return kNotInitialised;
    if (!out)
        return kNullArgument;
    EditDataManagerBase* data = m_controller ? m_controller->dataManager() : nullptr;
    ProjectFileManager* files = data ? data->projectFileManager() : nullptr;
    if (!data || !files)
        return kFailed;
    // The print plug-in holds the class; loading its paper table loads it.
    CommonEditHelper::sharedPaperSizeResources();
    std::unique_ptr<IPrintContentInfo> info = platform::ClassRegistry::createAs<IPrintContentInfo>(
        QStringLiteral("PrintContentInfo"));
    if (!info)
        return kFailed;
    const QString folder = files->pathAddOnXPrintWorkXPrintLmq();
    QStringList media;
    if (const auto theme = data->projectTheme())
        for (const QVariant& entry : theme->value(QStringLiteral("paperInfoList")).toList()) {
            const QVariantMap paper = entry.toMap();
            if (paper.value(QStringLiteral("paperSize")).toString() == m_paperName
                && paper.value(QStringLiteral("paperOrientation")).toString() == m_paperOrientation) {
                media = paper.value(QStringLiteral("paperType")).toStringList();
                break;
            }
        }
    const bool proposal = CommonEditHelper::integerValueOfString(TemplateUtility::getWSInfo(folder).value_or(QString())) == 1;
    const auto id = files->currentProjectId();
    const quint32 status = info->initWithContentName(id ? id->projectName() : QString(), data->previewCount(), m_paperName,
                                                     m_paperOrientation == kLandscape, media, data->category(), proposal);
    if (status != kOK)
        return status;
    if (data->isScalingContentOnly())
        info->setScalingContentOnly(true);
    if (data->isScalingNone())
        info->setScalingNone(true);
    if (data->isScalingNoneE2E())
        info->setScalingNoneE2E(true);
    if (data->isScalingNoneEdgeOver())
        info->setScalingNoneEdgeOver(true);
    if (auto positioning = data->positioningInfo())
        info->setPositioningInfo(std::move(positioning));
    *out = std::shared_ptr<IPrintContentInfo>(std::move(info));
    return kOK;
}

quint32 EditPrintData::makePrintpreview(quint32 page, quint32 longSideSize, QImage* preview)
{
    if (m_initializeCount <= 0)
        return kNotInitialised;
    if (!preview)
        return kNullArgument;
    if (!pageInRange(page))
        return kPageOutOfRange;
    const float f = float(longSideSize) / m_paperLongSideSize;
    *preview = makePageImage(page, QSizeF(f * m_paperSize.width(), f * m_paperSize.height()),
                             EditPageManagerBase::kStatePrintPreview);
    return preview->isNull() ? kFailed : kOK;
}

int EditPrintData::printPageState(const IPrintInfo& info)
{
    int state = EditPageManagerBase::kStatePrinted;
    if (info.isEnabledImageCorrect())
        state += 16;
    if (info.isEnabledRedEyeCorrect())
        state += 32;
    if (info.isEnabledExifCorrect())
        state += 64;
    return state;
}

quint32 EditPrintData::makePage(quint32 page, QImage* printPage)
{
    if (m_initializeCount <= 0)
        return kNotInitialised;
    if (!printPage)
        return kNullArgument;
    if (!pageInRange(page))
        return kPageOutOfRange;
    if (!m_printInfo)
        return kNoPrintInfo;
    // The imageable area in printer pixels.
    QSizeF size;
    if (const PaperInfo* paper = m_printInfo->paperAreaInfo()) {
        const QRectF area = paper->imageableArea();
        size = QSizeF(area.width() * paper->resolutionX() / 72.0, area.height() * paper->resolutionY() / 72.0);
    }
    *printPage = makePageImage(page, size, printPageState(*m_printInfo));
    return printPage->isNull() ? kPageOutOfRange : kOK;
}

QImage EditPrintData::makePageImage(quint32 page, const QSizeF& size, int pageState)
{
    EditDataManagerBase* data = m_controller ? m_controller->dataManager() : nullptr;
    if (m_paperLongSideSize == 0 || !data || page == 0)
        return {};
    const auto manager = data->makePageManagerAtPageNumber(page - 1, pageState);
    if (!manager) {
        ResourceSelector strings;
        MessageUtility::showMessage(strings.loadLocalizedString(QStringLiteral("InternalError")),
                                    strings.loadLocalizedString(QStringLiteral("CommonEdit_00110")), QString(),
                                    QString(), MessageUtility::kIconCritical, nullptr);
        return {};
    }
    if (m_printInfo)
        if (const PaperInfo* paper = m_printInfo->paperAreaInfo())
            manager->setResolution(std::max(paper->resolutionX(), paper->resolutionY()));
    manager->arrangeObjects();
    QImage image = manager->printPreview()->imageWithSize(size);
    manager->releasePageObject();
    data->resetDrawTargetToCurrentPage();
    // A page that failed while drawing prints nothing rather than a half page.
    if (manager->errorCode() != 0)
        return {};
    return image;
}
