#include "addons/photolayoutprint/PhotoLayoutPrintDataManager.h"

#include "editor/main/PrintAddOnTheme.h"
#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PhotoLayoutPrintDataManager, EditDataManagerBase)

int PhotoLayoutPrintDataManager::flowTypeFor(const QString& subCategory)
{
    return subCategory == QLatin1String("PL_Index") ? 2 : 0;
}

bool PhotoLayoutPrintDataManager::isScalingNoneE2EFor(const QString& subCategory)
{
    return subCategory == QLatin1String("PL_IDPhoto");
}

bool PhotoLayoutPrintDataManager::isScalingNoneEdgeOverFor(const QString& subCategory)
{
    return subCategory == QLatin1String("PL_Bordered") || subCategory == QLatin1String("PL_Index");
}

int PhotoLayoutPrintDataManager::flowType() const
{
    return flowTypeFor(subCategory());
}

bool PhotoLayoutPrintDataManager::isScalingNoneE2E() const
{
    return isScalingNoneE2EFor(subCategory());
}

bool PhotoLayoutPrintDataManager::isScalingNoneEdgeOver() const
{
    return isScalingNoneEdgeOverFor(subCategory());
}

QString PhotoLayoutPrintDataManager::subCategory() const
{
    return PrintAddOnTheme::subCategory(*this);
}
