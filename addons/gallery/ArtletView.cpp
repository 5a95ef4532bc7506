/*
 * Adapts the gallery screen to the host's view lifecycle. Initializing builds one controller
 * around the host pointer, creating the view hands out that controller's frame, zoom bar and menu,
 * and the last uninitialize deletes it. In between, the host's notices are passed on to the
 * controller, and without one they are ignored.
 */
#include "addons/gallery/ArtletView.h"

#include "addons/gallery/ArtletControlViewController.h"
#include "addons/gallery/ArtletViewController.h"

#include "platform/core/ClassRegistry.h"

LUMENO_REGISTER_CLASS(ArtletView, AddOnView)

ArtletView::~ArtletView() = default;

void ArtletView::initialize()
{
    AddOnView::initialize();
    // A repeated initialize keeps the first controller, which has copied m_host, so the host must
    // be set before this.
    if (!m_controller) {
        m_controller = std::make_unique<ArtletViewController>(m_host);
        m_controller->setAddOnView(this);
    }
}

StatusCode ArtletView::createView(QWidget* ownerWindow, QWidget** addOnView, QWidget** controlView, QMenu** menu)
{
    const StatusCode status = AddOnView::createView(ownerWindow, addOnView, controlView, menu);
    if (status != kStatusOK)
        return status;
    QWidget* view = m_controller.get();
    QWidget* control = m_controller ? m_controller->controlViewController() : nullptr;
    QMenu* own = m_controller ? m_controller->menu() : nullptr;
    // Without an earlier initialize there is no controller and all three are null; the error
    // returns before this method writes any out parameter itself.
    if (!view || !control || !own)
        return kStatusViewNotCreated;
    *addOnView = view;
    *controlView = control;
    *menu = own;
    return kStatusOK;
}

void ArtletView::notifyViewAdded()
{
    if (m_controller)
        m_controller->notifyViewAdded();
}

void ArtletView::destroyView()
{
    // The controller saves the settings here, before the base class ends the view.
    if (m_controller)
        m_controller->destroyView();
    AddOnView::destroyView();
}

void ArtletView::unInitialize()
{
    // The host keeps the frame's widgets in its panes until now; they go with the controller.
    if (initializeCounter() == 1)
        m_controller.reset();
    AddOnView::unInitialize();
}

void ArtletView::didDeleteProject(const QString& projectId, const QString& addOnId)
{
    if (m_controller)
        m_controller->didDeleteProject(projectId, addOnId);
}

void ArtletView::didRenameProject(const QString& projectId, const QString& addOnId)
{
    if (m_controller)
        m_controller->didRenameProject(projectId, addOnId);
}

void ArtletView::didDuplicateProject(const QString& projectId, const QString& addOnId)
{
    if (m_controller)
        m_controller->didDuplicateProject(projectId, addOnId);
}
