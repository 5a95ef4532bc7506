#include "addons/cardprint/CardPrintDataManager.h"

#include "addons/cardprint/CardPrintPageManager.h"

#include "editor/main/PrintAddOnTheme.h"
#include "editor/main/WorkManagerPlugIn.h"
#include "editor/model/EditDataKeys.h"
#include "platform/core/ClassRegistry.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/manager/WorkManager.h"

LUMENO_REGISTER_CLASS(CardPrintDataManager, EditDataManagerBase)

std::unique_ptr<WorkManager> CardPrintDataManager::createAddOnWorkManager()
{
    return WorkManagerPlugIn::load(QStringLiteral("CardPrintDataManager"), kWorkManagerPlugIn);
}

void CardPrintDataManager::overwriteEditEnabled(const QString& projectFolder)
{
    ThemeUtility::overwriteEnableEdit(projectFolder, true, false);
}

bool CardPrintDataManager::createWorkInfo(int situation, bool autoLayout)
{
    m_pageType = PrintAddOnTheme::subCategory(*this) == kFoldedSubCategory ? 1 : 0;
    return EditDataManagerBase::createWorkInfo(situation, autoLayout);
}

std::shared_ptr<EditPageManagerBase> CardPrintDataManager::createAddOnPageManager()
{
    if (m_pageType == 1)
        return std::make_shared<CardPrintPageManager>();
    return EditDataManagerBase::createAddOnPageManager();
}

quint32 CardPrintDataManager::previewCount() const
{
    const quint32 pages = EditDataManagerBase::previewCount();
    return m_pageType == 1 ? pages / 2 : pages;
}

std::shared_ptr<EditPageManagerBase> CardPrintDataManager::makePageManagerAtPageNumber(quint32 sheet, int pageState)
{
    if (m_pageType != 1)
        return EditDataManagerBase::makePageManagerAtPageNumber(sheet, pageState);
    const QVariantList& pages = pageDataList();
    if (qsizetype(2 * sheet + 1) >= pages.size())
        return nullptr;
    auto manager = std::make_shared<CardPrintPageManager>();
    manager->setDataManager(this);
    manager->setPageID(pages.at(2 * sheet).toMap().value(editkeys::kPageObjID).toString());
    manager->setPageNumber(sheet);
    manager->setSecondPageID(pages.at(2 * sheet + 1).toMap().value(editkeys::kPageObjID).toString());
    manager->setLandscape(paperOrientation() == QLatin1String("Landscape"));
    manager->createPage(QRectF(QPointF(), pageSizeInPoints()), pageState);
    return manager;
}
