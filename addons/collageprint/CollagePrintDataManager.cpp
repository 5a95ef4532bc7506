/*
 * Registers the collage data manager, loads its work manager from the plug-in named in the class,
 * handing ownership to the caller, and applies the collage's edit permissions to a project folder.
 */
#include "addons/collageprint/CollagePrintDataManager.h"

#include "editor/main/WorkManagerPlugIn.h"
#include "platform/core/ClassRegistry.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/manager/WorkManager.h"

LUMENO_REGISTER_CLASS(CollagePrintDataManager, EditDataManagerBase)

std::unique_ptr<WorkManager> CollagePrintDataManager::createAddOnWorkManager()
{
    return WorkManagerPlugIn::load(QStringLiteral("CollagePrintDataManager"), kWorkManagerPlugIn);
}

void CollagePrintDataManager::overwriteEditEnabled(const QString& projectFolder)
{
    ThemeUtility::overwriteEnableEdit(projectFolder, true, false);
}
