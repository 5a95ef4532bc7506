#include "addons/disclabelprint/DiscLabelPrintDataManager.h"

#include "platform/core/ClassRegistry.h"
#include "templates/theme/ThemeUtility.h"

LUMENO_REGISTER_CLASS(DiscLabelPrintDataManager, EditDataManagerBase)

bool DiscLabelPrintDataManager::hideInsertMenuItem(int menuTag) const
{
    return menuTag != 16 && EditDataManagerBase::hideInsertMenuItem(menuTag);
}

void DiscLabelPrintDataManager::overwriteEditEnabled(const QString& projectFolder)
{
    ThemeUtility::overwriteEnableEdit(projectFolder, true, true);
}
