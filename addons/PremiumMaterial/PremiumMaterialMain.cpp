/*
 * Sets up the shared controller when the base class's count reaches 1 and deletes the screens when
 * it falls to 0; the count itself goes back to the host.
 */
#include "addons/PremiumMaterial/PremiumMaterialMain.h"

#include "addons/PremiumMaterial/controller/PremiumMaterialController.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(PremiumMaterialMain, AddOnMainBasic)

PremiumMaterialMain::PremiumMaterialMain()
{
    initAddOnEntryData(QStringLiteral("PremiumMaterial"));
}

qint32 PremiumMaterialMain::initialize(IDiraVudeInterface* host)
{
    const qint32 count = AddOnMainBasic::initialize(host);
    if (count == 1) {
        PremiumMaterialController::setDiraVudeInterface(diraVudeInterface());
        PremiumMaterialController::initializeController();
    }
    return count;
}

qint32 PremiumMaterialMain::unInitialize()
{
    PremiumMaterialController::uninitializeController();
    const qint32 count = AddOnMainBasic::unInitialize();
    // Above 0 the add-on is still in use and its screens must stay.
    if (count == 0)
        PremiumMaterialController::releaseViews();
    return count;
}
