/*
 * Passes the host's calls on to the one shared controller. createView() sets the controller up and
 * hands out its widgets, updateView() takes in a finished scan, and notifyPreferencesChanged()
 * loads the pages anew. The last unInitialize() saves the controller's state and deletes it.
 */
#include "addons/scan/main/ScanView.h"

#include "common/ui/AddOnMenuBar.h"
#include "addons/scan/main/ScanViewController.h"

#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInterface.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(ScanView, AddOnView)

void ScanView::initialize()
{
    AddOnView::initialize();
    m_isOptionBootForScan = false;
}

StatusCode ScanView::setExecParameters(const QString&)
{
    // The list file is always read from its fixed place in the scan folder.
    m_isOptionBootForScan = true;
    return kStatusOK;
}

StatusCode ScanView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu)
{
    ScanViewController* controller = ScanViewController::sharedController();
    // The order matters: load() brings the sort order that added pages are sorted by, the host is
    // needed to ask for the preferences, and these name the folder that searchTempFolder() reads.
    controller->load();
    controller->setIsLiaison(false);
    controller->setDiraVudeIF(m_host);
    controller->getPreferenceSettings();
    controller->searchTempFolder();
    // The search above has already listed the new pages, so the scan's list is used only for the
    // size check and then removed.
    if (m_isOptionBootForScan)
        controller->scanDidDone(false);
    if (addOnView)
        *addOnView = controller;
    if (controlView)
        *controlView = controller->controlView();
    if (menu)
        *menu = AddOnMenuBar::holding(controller->fileMenu());
    const StatusCode result = AddOnView::createView(ownerWindow, addOnView, controlView, menu);
    if (result == kStatusOK) {
        ScanViewController::countAndWrite("Scan_invoked");
        // Only a start by the scanning program moves the host's menu to this add-on.
        auto* globalMenu = m_host && m_isOptionBootForScan
                               ? m_host->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu"))
                               : nullptr;
        if (globalMenu) {
            DiraVudeGlobalMenuNodeInfo node;
            const QVariantMap attributes { { QStringLiteral("AddOnId"), QStringLiteral("Scan") } };
            node.setAttribute(&attributes);
            globalMenu->selectNode(&node);
        }
    }
    m_isOptionBootForScan = false;
    return result;
}

StatusCode ScanView::updateView()
{
    if (m_isOptionBootForScan) {
        // Cleared first, so one launch is taken in once. Here the pages must be added, since no
        // folder search ran before.
        m_isOptionBootForScan = false;
        ScanViewController::sharedController()->scanDidDone(true);
    }
    return kStatusOK;
}

void ScanView::notifyPreferencesChanged()
{
    // sharedController() would create a controller just to refresh it; a later createView() reads
    // the preferences anyway.
    if (!ScanViewController::hasSharedController())
        return;
    ScanViewController* controller = ScanViewController::sharedController();
    // The large page and the trimming show a page that is about to be dropped, so the view returns
    // to the thumbnails first.
    if (controller->displayMode() == 2 || controller->displayMode() == 3)
        controller->changeMode(1);
    // The folder may have changed, so it is read before the old pages go and the search starts.
    controller->getPreferenceSettings();
    controller->resetScanView();
    controller->searchTempFolder();
}

bool ScanView::canAcceptLaunchRequest()
{
    // Launches are refused only while a page is being trimmed.
    return !ScanViewController::hasSharedController() || ScanViewController::sharedController()->displayMode() != 3;
}

void ScanView::unInitialize()
{
    // The count is read before the base class changes it; 1 means that this is the last user.
    const qint32 before = initializeCounter();
    AddOnView::unInitialize();
    if (before == 1 && ScanViewController::hasSharedController()) {
        // Saving comes first because the release deletes the pages and with them their turns and
        // trimmings.
        ScanViewController::sharedController()->save();
        ScanViewController::sharedRelease();
    }
}
