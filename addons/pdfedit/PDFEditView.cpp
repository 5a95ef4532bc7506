/*
 * Connects the host's add-on contract with the shared controller. initialize brings the controller
 * to life, createView gives it the host and the stored settings, setDataSource gives it the first
 * pages, and the last matching unInitialize deletes it. Because sharedController builds a
 * controller when there is none, notifyViewAdded, canDestroyView and getResult ask
 * hasSharedController first. The host's left view is hidden by createView and shown again by
 * destroyView.
 */
#include "addons/pdfedit/PDFEditView.h"

#include "addons/pdfedit/PDFEditBundle.h"
#include "addons/pdfedit/PDFEditControlViewController.h"
#include "addons/pdfedit/PDFEditThumbnailViewController.h"
#include "addons/pdfedit/PDFEditThumbnailViewItemInfo.h"
#include "addons/pdfedit/PDFEditViewController.h"

#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/ui/MessageUtility.h"
#include "controls/collection/GXCollectionView.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/QuitOnSignals.h"

LUMENO_REGISTER_CLASS(PDFEditView, AddOnView)

namespace {

IDiraVudeViewController* viewControllerOf(IDiraVudeInterface* host)
{
    return host ? host->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController")) : nullptr;
}

} // namespace

void PDFEditView::initialize()
{
    AddOnView::initialize();
    PDFEditViewController* controller = PDFEditViewController::sharedController();
    controller->changeMode(controller->settings()->displayMode());
}

void PDFEditView::unInitialize()
{
    if (initializeCounter() < 1)
        return;
    // The counter is read before the base call, while it still includes this use. With two uses
    // open it is 2, and the controller stays for the other one.
    const bool last = initializeCounter() == 1;
    AddOnView::unInitialize();
    if (last)
        PDFEditViewController::sharedRelease();
}

// Must run after addPage, which leaves an undo step, an enabled reset button and the changed mark;
// opening the files is not an edit, so the three are taken back. A PDF of 12 pages stands in the
// list 12 times but enters the reset files once, or a reset would add the whole file 12 times.
void PDFEditView::settleInitialFiles()
{
    PDFEditViewController* controller = PDFEditViewController::sharedController();
    QStringList files;
    for (const auto& object : controller->collectionView()->objects())
        if (const auto* page = dynamic_cast<const PDFEditThumbnailViewItemInfo*>(object.get()); page && !files.contains(page->filePath()))
            files.append(page->filePath());
    controller->setResetFiles(files);
    controller->clearUndoBuffer();
    controller->setResettable(false);
    controller->setChangedFlag(false);
}

StatusCode PDFEditView::setDataSource(const QStringList& paths, int)
{
    if (paths.isEmpty()) {
        MessageUtility::showMessage(PDFEditBundle::localizedString(QStringLiteral("IDS_ERROR9_MSG_1")),
                                    PDFEditBundle::localizedString(QStringLiteral("IDS_PDFEDIT_OK")), QString(), QString(),
                                    MessageUtility::kIconCritical, ownerWindow());
        return kStatusNoInputFile;
    }
    if (!PDFEditViewController::sharedController()->addPage(paths, true))
        return kStatusInvalidArgument;
    settleInitialFiles();
    return kStatusOK;
}

StatusCode PDFEditView::setExecParameters(const QString&)
{
    return kStatusOK;
}

StatusCode PDFEditView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu)
{
    PDFEditViewController* controller = PDFEditViewController::sharedController();
    controller->setAddOnView(this);
    // The host has to be set before the settings are loaded: the controller asks it for the data
    // folder, and without one it finds no file and takes the defaults.
    controller->setDiraVudeIF(m_host);
    controller->loadUserSettings();
    // A null out pointer means that the caller does not want that part.
    if (addOnView)
        *addOnView = controller;
    if (controlView)
        *controlView = controller->controlViewController();
    if (menu)
        *menu = controller->menu();
    if (IDiraVudeViewController* viewController = viewControllerOf(m_host))
        viewController->hideLeftView();
    const StatusCode result = AddOnView::createView(ownerWindow, addOnView, controlView, menu);
    if (result != kStatusOK)
        return result;
    controller->updateControls();
    controller->countAndWrite("PDFEdit_Invoked");
    return kStatusOK;
}

void PDFEditView::notifyViewAdded()
{
    if (!PDFEditViewController::hasSharedController())
        return;
    PDFEditViewController::sharedController()->thumbnailViewController()->collectionView()->setFocus();
}

bool PDFEditView::canDestroyView()
{
    if (!PDFEditViewController::hasSharedController())
        return AddOnView::canDestroyView();
    PDFEditViewController* controller = PDFEditViewController::sharedController();
    // Saved ahead of the question below, so the zoom and the save choices are kept even when the
    // user decides to stay.
    controller->saveUserSettings();
    if (!controller->changedFlag())
        return true;
    // The system asked the program to end (SIGTERM, the session closing): the main window is
    // gone and no one can answer, and the file on disk was never touched.
    if (platform::QuitOnSignals::requested())
        return true;
    if (!controller->askDiscardChanges())
        return false;
    // The user has agreed to lose the changes, so a further call must not ask again.
    controller->setChangedFlag(false);
    return true;
}

void PDFEditView::destroyView()
{
    if (IDiraVudeViewController* viewController = viewControllerOf(m_host))
        viewController->showLeftView();
    AddOnView::destroyView();
}

QStringList PDFEditView::getResult()
{
    return PDFEditViewController::hasSharedController() ? PDFEditViewController::sharedController()->savedPDFPathArray()
                                                        : QStringList();
}
