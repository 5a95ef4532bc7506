#include "addons/cardprint/CardPrintDataManager.h"

#include "editor/main/WorkManagerPlugIn.h"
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
