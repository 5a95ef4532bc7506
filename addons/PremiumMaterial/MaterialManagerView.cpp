/*
 * Places the manager screen owned by the shared controller into the host's view cycle. Creating
 * the view enters that screen and hands out its widgets, adding it refreshes the list, and
 * destroying it leaves the screen without deleting it.
 */
#include "addons/PremiumMaterial/MaterialManagerView.h"

#include "addons/PremiumMaterial/controller/PremiumMaterialController.h"
#include "addons/PremiumMaterial/model/PremiumMaterialDefaults.h"
#include "addons/PremiumMaterial/view/MaterialManagerViewController.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(MaterialManagerView, AddOnView)

void MaterialManagerView::initialize()
{
    AddOnView::initialize();
    PremiumMaterialController::setActiveAddOnView(this);
}

StatusCode MaterialManagerView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu)
{
    const StatusCode status = AddOnView::createView(ownerWindow, addOnView, controlView, menu);
    if (status != kStatusOK)
        return status;
    // Skipped while a screen is active, so the second view doesn't load again. Initializing is
    // needed here because destroyView() may have ended the earlier initialization.
    if (!PremiumMaterialController::hasActiveView()) {
        PremiumMaterialController::initializeController();
        PremiumMaterialController::loadController();
    }
    checkLocalStatus();
    MaterialManagerViewController* manager = PremiumMaterialController::managerViewController();
    manager->enter();
    *addOnView = manager;
    if (controlView)
        *controlView = manager->controlView();
    if (menu)
        *menu = manager->cloneMenu();
    return kStatusOK;
}

void MaterialManagerView::notifyViewAdded()
{
    PremiumMaterialController::managerViewController()->refresh();
}

void MaterialManagerView::destroyView()
{
    AddOnView::destroyView();
    PremiumMaterialController::managerViewController()->leave();
    // Asked after leave(), so that this view no longer counts itself; the settings are saved once
    // neither screen is active.
    if (!PremiumMaterialController::hasActiveView())
        PremiumMaterialController::uninitializeController();
}

bool MaterialManagerView::checkLocalStatus()
{
    // An agreement already stored skips the window; otherwise the window's answer is the result.
    if (PremiumMaterialDefaults::objectForKey(QStringLiteral("legalAgreementManager")).toBool())
        return true;
    return PremiumMaterialController::managerViewController()->showLegalAgreementWindow();
}
