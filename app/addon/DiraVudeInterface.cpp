/*
 * Passes each add-on request on to the controller, which is looked up anew at every call, so it
 * may be set after construction or replaced later. The pointer is tested only for null; whoever
 * destroys the controller has to clear it here first. With no controller, commands do nothing and
 * queries give a fixed answer: false, kStatusFailure or -1. View changes come in two ways, as a
 * direct notifyChangeView() call or as a notification observed from construction to destruction,
 * and both end at the same controller method.
 */
#include "app/addon/DiraVudeInterface.h"

#include "app/controller/DiraVudeController.h"

#include "platform/core/ClassRegistry.h"

// The observer captures this, which ties it to the object's lifetime; copying is ruled out in the
// class, so the captured address stays right.
DiraVudeInterface::DiraVudeInterface()
{
    m_changeViewObserver = platform::NotificationCenter::defaultCenter().addObserver(
        QLatin1String(kChangeViewNotification), nullptr, [this](const platform::Notification& notification) {
            // Only the add-ons' own view changes count, not any sender's. Add-ons hold this
            // object as one of its interfaces, whose address is not that of the whole object.
            const void* sender = notification.sender;
            // Each cast gives the address of one base part. An add-on that posts with its
            // IDiraVudeNotifyAddOnView pointer would fail a comparison with the platform::Object
            // address alone.
            if (sender == static_cast<const platform::Object*>(this) || sender == static_cast<const IDiraVudeInterface*>(this)
                || sender == static_cast<const IDiraVudeNotifyAddOnView*>(this))
                notifyChangeView();
        });
}

DiraVudeInterface::~DiraVudeInterface()
{
    // Without this, a view change posted later would call the lambda with a dangling this.
    platform::NotificationCenter::defaultCenter().removeObserver(m_changeViewObserver);
}

// The result is this same object seen as platform::Object, so the caller still has to cast it to
// the interface it asked for. Nothing is created, and there is nothing for the caller to delete.
// An empty or unanswered name gives null.
platform::Object* DiraVudeInterface::getInterface(const QString& interfaceName)
{
    if (interfaceName.isEmpty() || !platform::ClassRegistry::conformsTo(this, interfaceName))
        return nullptr;
    return this;
}

bool DiraVudeInterface::filePrintDialog(const QStringList& paths, quint32 focusIndex)
{
    return m_controller ? m_controller->filePrintDialog(paths, focusIndex) : false;
}

bool DiraVudeInterface::workshopPrintDialog(platform::Object* printData)
{
    return m_controller ? m_controller->workshopPrintDialog(printData) : false;
}

StatusCode DiraVudeInterface::getPreferences(std::unique_ptr<PreferenceSettings>* out)
{
    // Without a controller *out is not written, so the status has to be checked before the
    // settings are used.
    return m_controller ? m_controller->getPreferences(out) : kStatusFailure;
}

void DiraVudeInterface::displayInfoView(const QVariantList& rows)
{
    if (m_controller)
        m_controller->displayInfoView(rows);
}

void DiraVudeInterface::showLeftView()
{
    if (m_controller)
        m_controller->showLeftView();
}

void DiraVudeInterface::hideLeftView()
{
    if (m_controller)
        m_controller->hideLeftView();
}

StatusCode DiraVudeInterface::requestDestroyAddOnView(platform::Object* view)
{
    // Kept apart from the void view commands around it: the caller learns from the status that no
    // controller took the request.
    return m_controller ? m_controller->requestDestroyAddOnView(view) : kStatusFailure;
}

void DiraVudeInterface::requestDisplayMode(int mode)
{
    if (m_controller)
        m_controller->requestDisplayMode(mode);
}

void DiraVudeInterface::setEnabledMainWindow(bool enabled)
{
    if (m_controller)
        m_controller->setEnabledMainWindow(enabled);
}

bool DiraVudeInterface::displayApplicationManual()
{
    return m_controller ? m_controller->displayApplicationManual() : false;
}

bool DiraVudeInterface::lockViewManagerIfNeeded()
{
    // With no controller no lock is requested and the answer is false; unlockViewManager() is then
    // a no-op as well.
    return m_controller ? m_controller->lockViewManagerIfNeeded() : false;
}

void DiraVudeInterface::unlockViewManager()
{
    if (m_controller)
        m_controller->unlockViewManager();
}

StatusCode DiraVudeInterface::requestLiaison(const QString& actionType, const QString& flowType, platform::Object* delegate,
                                             const QVariantList& liaisonParams, QVariant* resultParam, QWidget* sender)
{
    // All six arguments go through unchanged. On the failure answer given here *resultParam keeps
    // whatever the caller had in it.
    return m_controller ? m_controller->requestLiaison(actionType, flowType, delegate, liaisonParams, resultParam, sender) : kStatusFailure;
}

StatusCode DiraVudeInterface::notifyLiaisonEnd(platform::Object* delegate, const QVariant& liaisonParam, platform::Object* instance)
{
    return m_controller ? m_controller->notifyLiaisonEnd(delegate, liaisonParam, instance) : kStatusFailure;
}

StatusCode DiraVudeInterface::enumLiaisonAction(QVariantList* out)
{
    // The list is left as it was when there is no controller, so an empty list and a failed call
    // differ only in the status.
    return m_controller ? m_controller->enumLiaisonAction(out) : kStatusFailure;
}

StatusCode DiraVudeInterface::enumActionControl(QList<std::shared_ptr<ActionControl>>* out)
{
    return m_controller ? m_controller->enumActionControl(out) : kStatusFailure;
}

StatusCode DiraVudeInterface::createNode(const IDiraVudeGlobalMenuNodeInfo* attributes, const IDiraVudeGlobalMenuNodeInfo* sourceNode)
{
    // Both nodes are passed as plain pointers without a null test here.
    return m_controller ? m_controller->createNode(attributes, sourceNode) : kStatusFailure;
}

StatusCode DiraVudeInterface::deleteNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return m_controller ? m_controller->deleteNode(node) : kStatusFailure;
}

StatusCode DiraVudeInterface::updateNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return m_controller ? m_controller->updateNode(node) : kStatusFailure;
}

StatusCode DiraVudeInterface::updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return m_controller ? m_controller->updateGroupNode(node) : kStatusFailure;
}

StatusCode DiraVudeInterface::selectNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return m_controller ? m_controller->selectNode(node) : kStatusFailure;
}

StatusCode DiraVudeInterface::selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return m_controller ? m_controller->selectExecuteNode(node) : kStatusFailure;
}

StatusCode DiraVudeInterface::selectFolderNode(const QString& folderPath)
{
    return m_controller ? m_controller->selectFolderNode(folderPath) : kStatusFailure;
}

StatusCode DiraVudeInterface::requestDestroy(platform::Object* instance)
{
    return m_controller ? m_controller->requestDestroy(instance) : kStatusFailure;
}

StatusCode DiraVudeInterface::notifyAddOnEnd(platform::Object* execObject, const QVariant& result)
{
    return m_controller ? m_controller->notifyAddOnEnd(execObject, result) : kStatusFailure;
}

StatusCode DiraVudeInterface::getAddOnIdWithInterface(QStringList* out, const QString& interfaceName)
{
    return m_controller ? m_controller->getAddOnIdWithInterface(out, interfaceName) : kStatusFailure;
}

StatusCode DiraVudeInterface::requestCreateInterface(platform::Object** out, const QString& addOnId, const QString& interfaceName)
{
    // *out is not set to null when the controller is missing; callers must go by the status, not
    // by the pointer.
    return m_controller ? m_controller->requestCreateInterface(out, addOnId, interfaceName) : kStatusFailure;
}

StatusCode DiraVudeInterface::requestReleaseInterface(platform::Object* instance)
{
    return m_controller ? m_controller->requestReleaseInterface(instance) : kStatusFailure;
}

void DiraVudeInterface::notifyChangeView()
{
    // Also reached from the observer set up in the constructor.
    if (m_controller)
        m_controller->notifyChangeView();
}

int DiraVudeInterface::showMessage(const QString& text, const QString& defaultButton, const QString& alternateButton,
                                 const QString& otherButton, int iconType)
{
    // The -1 tells the caller that no message was put to the user, for lack of a controller.
    return m_controller ? m_controller->showMessage(text, defaultButton, alternateButton, otherButton, iconType) : -1;
}
