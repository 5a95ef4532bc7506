// The drop sequence on navigation-tree nodes, and the tree's project and group operations
// carried out by the add-on that owns the node.
#include "app/controller/DiraVudeController.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnManager.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/splitview/SimpleViewController.h"
#include "app/tree/DirectoryInfo.h"
#include "app/tree/GlobalMenuDraggingInfo.h"
#include "app/tree/IGlobalMenuTree.h"
#include "app/viewstack/RightPaneViewStack.h"
#include "app/viewstack/ViewManager.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/IAddOnView.h"
#include "common/contract/IDragDst.h"
#include "common/contract/IDragSrc.h"
#include "common/contract/INotifyProjectData.h"
#include "common/contract/IProjectData.h"
#include "common/contract/IThumbnailGroup.h"

#include <QApplication>

namespace {

// An add-on's answer that a project delete was declined. The project operations report it to their
// caller as kStatusOK, since nothing failed, but the tree keeps its node and the shown view is not
// notified.
constexpr StatusCode kProjectDeleteDeclined = 0x80070003;
// The same kind of answer for a thumbnail group: the caller gets kStatusOK and the group's node
// stays in the tree.
constexpr StatusCode kGroupDeleteDeclined = 0x80090006;
// Registration waits this many ticks after a delete on the view on screen.
constexpr qint32 kRegistrationRestartTicks = 5;

// An empty string becomes a null variant, so its key stays in the node dictionary and a receiver
// can tell "no value" from a text.
QVariant orNull(const QString& value)
{
    return value.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(value);
}

// The fresh interface object of an add-on's class for one operation, handed back at its end.
class BorrowedInterface {
public:
    // Each step can come to nothing: no registry, an unknown add-on, a main object that does not
    // load, no class for the interface. object() is then null, and so is the dynamic_cast each
    // operation applies to it before use.
    BorrowedInterface(AddOnManager* registry, const QString& addOnId, const char* interfaceName)
    {
        m_record = registry ? registry->addOnDataWithAddOnId(addOnId) : nullptr;
        if (!m_record || !m_record->loadAddOnMain())
            return;
        const QString className = m_record->classIfNameForIF(QLatin1String(interfaceName));
        if (!className.isEmpty())
            m_object = m_record->addOnMainCreateInterface(className);
    }
    // Runs on the early returns of an operation too, so its error paths need no release of their
    // own.
    ~BorrowedInterface()
    {
        if (m_object && m_record) {
            if (AddOnMainBasic* main = m_record->addOnMainBasic())
                main->releaseInterface(m_object);
        }
    }
    // A copy would hand the same object back twice.
    BorrowedInterface(const BorrowedInterface&) = delete;
    BorrowedInterface& operator=(const BorrowedInterface&) = delete;
    platform::Object* object() const { return m_object; }

private:
    // Shared ownership: the record stays alive until the destructor has released the object
    // through its main object.
    std::shared_ptr<AddOnData> m_record;
    platform::Object* m_object = nullptr;
};

// Folds Qt's modifiers into the bit mask that canExecuteDrop receives; keys other than these three
// are dropped. Alt with Shift gives 0x80000 | 0x20000 = 0xA0000.
quint32 modifierFlagsOf(Qt::KeyboardModifiers modifiers)
{
    // The Option key is Alt here.
    quint32 flags = 0;
    if (modifiers & Qt::AltModifier)
        flags |= 0x80000;
    if (modifiers & Qt::ShiftModifier)
        flags |= 0x20000;
    if (modifiers & Qt::ControlModifier)
        flags |= 0x100000;
    return flags;
}

// The counterpart of pauseRegistration. When there is no catalog instance, both do nothing.
void restartRegistration()
{
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance())
        catalog->startBackgroundRegistering(kRegistrationRestartTicks);
}

void pauseRegistration()
{
    if (CORVEXHelper* catalog = CORVEXHelper::existingInstance())
        catalog->stopBackgroundRegistering();
}

} // namespace

// A node always yields the same three keys, with null for the empty ones; a null node yields an
// empty map.
QVariantMap DiraVudeController::makeNodeInfoDictionary(const DirectoryInfoPtr& node)
{
    if (!node)
        return {};
    return { { QStringLiteral("AddOnId"), orNull(node->addOnId()) },
             { QStringLiteral("NodeId"), orNull(node->nodeId()) },
             { QStringLiteral("FullPath"), orNull(node->fullName()) } };
}

// --- Drop sequence -------------------------------------------------------------------------------

IDragDst* DiraVudeController::dropTargetOf(const DirectoryInfoPtr& node, std::shared_ptr<AddOnData>* owner,
                                           platform::Object** created)
{
    *created = nullptr;
    if (!node)
        return nullptr;
    // Folder nodes are served by the folder view's own controller. No object is made for the call,
    // so created stays null and releaseDropTarget has nothing to do.
    if (node->isFinder()) {
        FolderViewPlaceholder* folder = folderView();
        return folder ? folder->dragAndDropController() : nullptr;
    }
    // The current node's drop goes to the object already on screen, not to a fresh one. That
    // object stays with its view, so it is not reported through created and must not be released
    // after the drop.
    if (node == currentNode()) {
        if (const ViewStackEntryPtr entry = displayingRightViewInfo(); entry && entry->addOnIFInfo)
            return dynamic_cast<IDragDst*>(entry->addOnIFInfo->instance);
        return nullptr;
    }
    *owner = m_addOnManager ? m_addOnManager->addOnDataWithAddOnId(node->addOnId()) : nullptr;
    // From here on a fresh object is made for a node that is not on screen; without a loaded main
    // object there is nothing to make it from.
    if (!*owner || !(*owner)->loadAddOnMain())
        return nullptr;
    const QString className = (*owner)->classIfNameForIF(QStringLiteral("IDragDst"));
    if (className.isEmpty())
        return nullptr;
    *created = (*owner)->addOnMainCreateInterface(className);
    // The cast can give null although an object was created. Callers therefore release by created
    // and owner and not by the returned pointer, even when they found no target.
    return dynamic_cast<IDragDst*>(*created);
}

// Undoes what dropTargetOf made. It is called on every way out once a target was looked up, and
// does nothing for a target that was already on screen.
void DiraVudeController::releaseDropTarget(const std::shared_ptr<AddOnData>& owner, platform::Object* created)
{
    if (created && owner) {
        if (AddOnMainBasic* main = owner->addOnMainBasic())
            main->releaseInterface(created);
    }
}

// Asks the target whether it would take the drop, without dropping. The answer is the status; the
// operation the target proposes goes out through dragOperation, which may be null.
StatusCode DiraVudeController::dragSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& dropItem,
                                            int* dragOperation)
{
    // Set before the lookup, so the caller reads 0 when there is no target or no pasteboard.
    if (dragOperation)
        *dragOperation = 0;
    std::shared_ptr<AddOnData> owner;
    platform::Object* created = nullptr;
    IDragDst* target = dropTargetOf(dropItem, &owner, &created);
    StatusCode status = kStatusFailure;
    if (target && info.pasteboard) {
        quint32 operation = 0;
        // The modifiers recorded with the drag are joined with the keys Qt reports at this moment,
        // so a key pressed in either counts.
        status = target->canExecuteDrop(info.pasteboard, modifierFlagsOf(info.modifierFlags | QApplication::keyboardModifiers()),
                                        makeNodeInfoDictionary(dropItem), &operation);
        if (dragOperation)
            *dragOperation = int(operation);
    }
    releaseDropTarget(owner, created);
    return status;
}

// Runs prepareDrop on the source, executeDrop on the target, then disposeDrop on the source. A
// drag whose source is no IDragSrc skips the first and last step, and the target's own status is
// the result.
StatusCode DiraVudeController::dropSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& dropItem)
{
    std::shared_ptr<AddOnData> owner;
    platform::Object* created = nullptr;
    IDragDst* target = dropTargetOf(dropItem, &owner, &created);
    if (!target || !info.pasteboard) {
        // A created object can exist here although the target is null, so it is released on this
        // path as well.
        releaseDropTarget(owner, created);
        return kStatusFailure;
    }
    const QVariantMap nodeInfo = makeNodeInfoDictionary(dropItem);
    auto* source = dynamic_cast<IDragSrc*>(info.source.data());
    StatusCode status = source ? source->prepareDrop(info.pasteboard, nodeInfo) : kStatusOK;
    // A source that refuses in prepareDrop ends the sequence: the target is not called,
    // disposeDrop is not either, and the refusal is the result.
    if (status == kStatusOK) {
        const StatusCode dropped = target->executeDrop(info.pasteboard, nodeInfo, mainWindow());
        // The source learns through the last argument whether the target took the drop, for
        // instance to decide what becomes of its own items. With a source, its status is what the
        // caller gets.
        status = source ? source->disposeDrop(info.pasteboard, nodeInfo, dropped == kStatusOK) : dropped;
    }
    releaseDropTarget(owner, created);
    return status;
}

// The closing step of a drop. dropSequence has already released any object it created, so the
// target is looked up again, and a created one here is a new instance that knows nothing of the
// earlier call.
void DiraVudeController::didDropSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& dropItem)
{
    if (!info.pasteboard || !dropItem)
        return;
    std::shared_ptr<AddOnData> owner;
    platform::Object* created = nullptr;
    if (IDragDst* target = dropTargetOf(dropItem, &owner, &created))
        target->didExecuteDrop(info.pasteboard, makeNodeInfoDictionary(dropItem));
    releaseDropTarget(owner, created);
}

// Deleting what the view on screen shows: the view must agree to close first, registration
// waits meanwhile; a delete that fails or is declined leaves the view as it was.
StatusCode DiraVudeController::deleteShownView(platform::Object* object, const std::function<StatusCode()>& remove)
{
    // Only a view can be asked to close; with anything else nothing has been paused yet, so
    // nothing needs restoring.
    if (!dynamic_cast<IAddOnView*>(object))
        return kStatusFailure;
    pauseRegistration();
    // The view refused to close: remove is not called, and registration must be started again
    // before leaving.
    if (!canDestroyAddOnView(object)) {
        restartRegistration();
        return kStatusFailure;
    }
    const StatusCode status = remove();
    // A declined delete arrives here too, as its status is not kStatusOK. The lock taken when the
    // view agreed is given back and its mark as being destroyed is cleared, so that the view can
    // be used on.
    if (status != kStatusOK) {
        viewManager().unlockViewManager();
        setDestroyingViewInfo(object, false);
    } else {
        // The view agreed to go and holds the lock since; its removal releases it.
        destroyAddOnView(object, false);
    }
    // Reached after success and failure alike, so a pause does not outlast the delete.
    restartRegistration();
    return status;
}

// --- Project operations ----------------------------------------------------------------------------

bool DiraVudeController::notifyProjectData(int operationType, const QString& addOnId, const QString& projectId)
{
    // Tells the view on screen about a finished operation: 0 deleted, 1 renamed, 2 duplicated.
    // False means there was nothing to tell or the type is unknown.
    if (addOnId.isEmpty() || projectId.isEmpty())
        return false;
    platform::Object* shown = displayingAddOnView();
    if (!shown)
        return false;
    auto* listener = dynamic_cast<INotifyProjectData*>(shown);
    // A shown view that does not listen is no failure, so the result is still true.
    if (!listener)
        return true;
    switch (operationType) {
    case 0:
        listener->didDeleteProject(projectId, addOnId);
        return true;
    case 1:
        listener->didRenameProject(projectId, addOnId);
        return true;
    case 2:
        listener->didDuplicateProject(projectId, addOnId);
        return true;
    default:
        return false;
    }
}

// Works on a borrowed object and not on the view on screen, so the project has to be chosen with
// setProject first. Operation types are 0 delete, 1 rename and 2 duplicate; the group operations
// number theirs differently.
StatusCode DiraVudeController::operateProjectData(int operationType, const QString& addOnId, const QString& projectId,
                                                  const QString& renamedProjectName, const QStringList&,
                                                  const QList<int>& indexPath, QString* correctProjectName)
{
    BorrowedInterface borrowed(m_addOnManager.get(), addOnId, "IProjectData");
    auto* project = dynamic_cast<IProjectData*>(borrowed.object());
    // An add-on that cannot carry out the operation did not carry it out.
    if (!project)
        return kStatusNotImplemented;
    StatusCode status = project->setProject(projectId);
    if (status != kStatusOK)
        return status;
    QString notifiedId = projectId;
    switch (operationType) {
    case 0:
        status = project->deleteProject(true);
        // The node goes only after the add-on has really deleted the project; a declined or failed
        // delete leaves the tree as it was.
        if (status == kStatusOK) {
            if (IGlobalMenuTree* navigation = tree())
                navigation->deleteNodeAndSelectAtIndexPath(indexPath);
        }
        break;
    case 1:
        if (!correctProjectName)
            return kStatusInvalidArgument;
        status = project->renameProject(renamedProjectName, correctProjectName);
        break;
    case 2: {
        QVariantMap duplicate;
        status = project->duplicateProject(&duplicate, true, nullptr);
        if (status == kStatusOK) {
            addWorkshopProjectNode(duplicate, addOnId, false);
            // The view on screen is told the identifier of the copy, not that of the project it
            // was made from.
            notifiedId = duplicate.value(QStringLiteral("identifier")).toString();
        }
        break;
    }
    default:
        return kStatusInvalidArgument;
    }
    // Must come before the general status test, which would report the user's "no" as an error.
    if (status == kProjectDeleteDeclined)
        return kStatusOK;
    if (status != kStatusOK)
        return status;
    notifyProjectData(operationType, addOnId, notifiedId);
    return kStatusOK;
}

// The same operations, carried out by the object of the view on screen. There is no setProject
// here: the object is used with the project it already has.
StatusCode DiraVudeController::operateProjectDataOnView(int operationType, const QString& addOnId,
                                                        const QString& projectId, const QString& renamedProjectName,
                                                        const QStringList&, const QList<int>& indexPath,
                                                        QString* correctProjectName)
{
    const ViewStackEntryPtr entry = displayingRightViewInfo();
    platform::Object* object = entry && entry->addOnIFInfo ? entry->addOnIFInfo->instance : nullptr;
    auto* project = dynamic_cast<IProjectData*>(object);
    // The view may have changed since the request was made, so it must still belong to the named
    // add-on. A non-null project implies a non-null entry, which makes the access to addOnData
    // valid.
    if (!project || !entry->addOnData || entry->addOnData->addOnID() != addOnId)
        return kStatusFailure;
    StatusCode status = kStatusOK;
    QString notifiedId = projectId;
    if (operationType == 2) {
        QVariantMap duplicate;
        status = project->duplicateProject(&duplicate, true, nullptr);
        if (status != kStatusOK)
            return status;
        addWorkshopProjectNode(duplicate, addOnId, false);
        notifiedId = duplicate.value(QStringLiteral("identifier")).toString();
    } else if (operationType == 1) {
        if (!correctProjectName)
            return kStatusInvalidArgument;
        status = project->renameProject(renamedProjectName, correctProjectName);
        if (status != kStatusOK)
            return status;
    } else if (operationType == 0) {
        // The lambda uses the view's own object, which exists until deleteShownView destroys it
        // after a successful delete. Neither project nor object may be used after this call.
        status = deleteShownView(object, [project] { return project->deleteProject(true); });
        if (status == kProjectDeleteDeclined)
            return kStatusOK;
        if (status != kStatusOK)
            return status;
        if (IGlobalMenuTree* navigation = tree())
            navigation->deleteNodeAndSelectAtIndexPath(indexPath);
    } else {
        return kStatusInvalidArgument;
    }
    notifyProjectData(operationType, addOnId, notifiedId);
    return kStatusOK;
}

// --- Group operations ------------------------------------------------------------------------------

StatusCode DiraVudeController::operateThumbnailGroup(int operationType, const QString& groupType, const QString& groupId,
                                                     const QString& addOnId, const QString& renameGroupName,
                                                     QString* correctGroupName)
{
    // Group types are 0 rename and 1 delete, the reverse of the first two project types.
    BorrowedInterface borrowed(m_addOnManager.get(), addOnId, "IThumbnailGroup");
    auto* groups = dynamic_cast<IThumbnailGroup*>(borrowed.object());
    if (!groups)
        return kStatusNotImplemented;
    if (operationType == 0) {
        if (!correctGroupName)
            return kStatusInvalidArgument;
        return groups->renameThumbnailGroup(groupType, groupId, renameGroupName, correctGroupName);
    }
    if (operationType == 1) {
        const StatusCode status = groups->deleteThumbnailGroup(groupType, groupId);
        if (status == kGroupDeleteDeclined)
            return kStatusOK;
        // The node is found by add-on and group id, as no index path is passed for groups.
        if (status == kStatusOK) {
            if (IGlobalMenuTree* navigation = tree())
                navigation->deleteNodeAndSelectWithAddOnId(addOnId, groupId);
        }
        return status;
    }
    return kStatusInvalidArgument;
}

StatusCode DiraVudeController::operateThumbnailGroupOnView(int operationType, const QString& groupType,
                                                           const QString& groupId, const QString& addOnId,
                                                           const QString& renameGroupName, QString* correctGroupName)
{
    const ViewStackEntryPtr entry = displayingRightViewInfo();
    platform::Object* object = entry && entry->addOnIFInfo ? entry->addOnIFInfo->instance : nullptr;
    // An object of another add-on must not receive the group id, so a changed view fails the call.
    if (!object || !entry->addOnData || entry->addOnData->addOnID() != addOnId)
        return kStatusFailure;
    auto* groups = dynamic_cast<IThumbnailGroup*>(object);
    if (!groups)
        return kStatusNotImplemented;
    if (operationType == 0) {
        if (!correctGroupName)
            return kStatusInvalidArgument;
        return groups->renameThumbnailGroup(groupType, groupId, renameGroupName, correctGroupName);
    }
    if (operationType != 1)
        return kStatusInvalidArgument;
    // The lambda runs before deleteShownView returns, so capturing the locals by reference is
    // valid. After success the view is gone and groups must not be used again.
    const StatusCode status
        = deleteShownView(object, [&] { return groups->deleteThumbnailGroup(groupType, groupId); });
    if (status == kGroupDeleteDeclined)
        return kStatusOK;
    if (status != kStatusOK)
        return status;
    if (IGlobalMenuTree* navigation = tree())
        navigation->deleteNodeAndSelectWithAddOnId(addOnId, groupId);
    return kStatusOK;
}
