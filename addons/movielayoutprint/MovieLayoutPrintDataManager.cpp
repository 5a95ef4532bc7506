/*
 * Derives the flow type from the theme's subcategory by an exact, case-sensitive match: "MV_Index"
 * gives 2, anything else gives 0.
 */
#include "addons/movielayoutprint/MovieLayoutPrintDataManager.h"

#include "editor/main/PrintAddOnTheme.h"
#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MovieLayoutPrintDataManager, EditDataManagerBase)

int MovieLayoutPrintDataManager::flowTypeFor(const QString& subCategory)
{
    return subCategory == QLatin1String("MV_Index") ? 2 : 0;
}

int MovieLayoutPrintDataManager::flowType() const
{
    return flowTypeFor(PrintAddOnTheme::subCategory(*this));
}
