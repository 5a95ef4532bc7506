/*
 * Starts add-ons in two ways: loadAndExecAddOn finds the record for an id, loads its main bundle
 * and goes on to execAddOn, while launchAddOn serves a launch option with a record it is given.
 * Both have the add-on create an object by class name, then send it to the host's exec step or to
 * execAddOnView, which picks a set-up routine by the interface the object implements and puts the
 * view on the stack. When a view fails after its initialization, execAddOnView undoes that, and
 * its caller gives the object back to the add-on.
 */
#include "app/launch/AddOnLauncher.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnLog.h"
#include "app/addon/AddOnManager.h"
#include "app/addon/ExecAddOnHost.h"
#include "app/addon/ExecType.h"
#include "app/controller/DiraVudeController.h"
#include "app/viewstack/RightPaneViewStack.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/contract/ActionControl.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/ExecOptions.h"
#include "common/contract/IEditView.h"
#include "common/contract/IExecParameter.h"
#include "common/contract/IInputView.h"
#include "common/contract/IThumbnailGroupView.h"
#include "common/contract/ProjectAction.h"
#include "common/launch/AnalyzeOption.h"
#include "common/util/GXHelper.h"

#include "platform/core/ClassRegistry.h"

namespace {

constexpr const char* kPremiumMaterial = "PremiumMaterial";
constexpr const char* kMaterialBrowserView = "MaterialBrowserView";

// The object goes back to the add-on main of its record and is not deleted here. A missing record,
// object or main makes this do nothing.
void handBack(const std::shared_ptr<AddOnData>& record, platform::Object* object)
{
    if (record && object) {
        if (AddOnMainBasic* main = record->addOnMainBasic())
            main->releaseInterface(object);
    }
}

} // namespace

void AddOnLauncher::addProjectNode(const QVariantMap& project, const std::shared_ptr<AddOnData>& record)
{
    // The editor is on the stack by now: a failure here must not tear down a view that is
    // shown, so the project simply has no node until the tree is built again.
    if (!m_host.addWorkshopProjectNode(project, record->addOnID(), true))
        qCWarning(lcAddOn).noquote() << "the project" << project.value(QStringLiteral("identifier")).toString() << "of"
                                     << record->addOnID() << "got no node in the navigation tree";
}

AddOnLauncher::AddOnLauncher(DiraVudeController& host)
    : m_host(host)
{
}

StatusCode AddOnLauncher::loadAndExecAddOn(const QString& addOnId, const std::shared_ptr<ActionControl>& actionControl,
                                           int execType, platform::Object* delegate)
{
    QString id = addOnId;
    // An id passed in wins; the action control is asked only when there is none.
    if (id.isEmpty() && actionControl) {
        QVariantMap attributes;
        if (actionControl->attributes(&attributes) == kStatusOK)
            id = attributes.value(QLatin1String(ActionControl::kAddOnId)).toString();
    }
    AddOnManager* registry = m_host.addOnManager();
    const std::shared_ptr<AddOnData> record = registry ? registry->addOnDataWithAddOnId(id) : nullptr;
    if (!record) {
        qCWarning(lcAddOn).noquote() << "nothing runs: no add-on" << (id.isEmpty() ? QStringLiteral("(none named)") : id);
        return kStatusInvalidArgument;
    }
    // The main must be loaded before execAddOn asks it for an object. An unknown id and a bundle
    // that does not load return different codes, so the caller can tell them apart.
    if (!record->loadAddOnMain()) {
        qCWarning(lcAddOn).noquote() << "nothing runs: the main bundle of" << id << "does not load:" << record->loadProblem();
        return kStatusNotInitialized;
    }
    return execAddOn(actionControl, record, execType, delegate);
}

// Only the project and action types name a class here, a project through the add-on's action of
// type Display. With another type, or without that action, className stays empty and the call
// fails before an object is made. The delegate goes to jobs alone and is not passed to a view.
StatusCode AddOnLauncher::execAddOn(const std::shared_ptr<ActionControl>& actionControl,
                                    const std::shared_ptr<AddOnData>& record, int execType, platform::Object* delegate)
{
    QString className;
    QString ifName;
    if (execType == kExecTypeProject) {
        if (const auto action = record->projectActionForActionType(QStringLiteral("Display"))) {
            className = action->actionClass();
            ifName = action->actionInterface();
        }
    } else if (execType == kExecTypeAction) {
        QVariantMap attributes;
        if (!actionControl || actionControl->attributes(&attributes) != kStatusOK || attributes.isEmpty())
            return kStatusFailure;
        className = attributes.value(QLatin1String(ActionControl::kClassName)).toString();
        ifName = attributes.value(QLatin1String(ActionControl::kActionInterface)).toString();
    }
    platform::Object* object = className.isEmpty() ? nullptr : record->addOnMainCreateInterface(className);
    if (!object) {
        qCWarning(lcAddOn).noquote() << "nothing runs:" << record->addOnID() << "makes no object"
                                     << (className.isEmpty() ? QStringLiteral("(no class named)") : className);
        return kStatusFailure;
    }
    // The view test comes first, so an interface name that conforms to both is shown as a view.
    if (GXHelper::conformsToAddOnInterface(ifName, QStringLiteral("IAddOnView"))) {
        const StatusCode status = execAddOnView(object, record, execType, ifName);
        if (status != kStatusOK)
            handBack(record, object);
        return status;
    }
    if (GXHelper::conformsToAddOnInterface(ifName, QStringLiteral("IExecAddOn"))) {
        // The exec step hands the object back itself whenever it does not keep it running.
        const StatusCode status = m_host.execExecAddOn(object, *record, execType, delegate);
        if (status == kStatusOK)
            m_host.execAddOnHost().setExecAdOnActionControl(actionControl);
        return status;
    }
    // Neither a view nor a job: nothing can run it, and the object goes back.
    qCWarning(lcAddOn).noquote() << "nothing runs:" << record->addOnID() << className << "is declared as" << ifName
                                 << ", which is neither a view nor a job";
    handBack(record, object);
    return kStatusFailure;
}

// Failures before initialize return at once; after it, each failure must reach the end of the
// method, where the initialization is undone. The object stays the caller's to hand back, which is
// why no path here releases it.
StatusCode AddOnLauncher::execAddOnView(platform::Object* viewObject, const std::shared_ptr<AddOnData>& record,
                                        int execType, const QString& ifName)
{
    auto* view = dynamic_cast<IAddOnView*>(viewObject);
    if (!view)
        return kStatusFailure;
    RightPaneViewStack& stack = m_host.viewStack();
    // Outside liaison mode 1 the stack is asked whether the shown view may go, and a refusal ends
    // the start before the new view has been initialized.
    if (m_host.addOnLiaisonMode() != 1) {
        if (record->addOnID() == QLatin1String(kPremiumMaterial)) {
            if (CORVEXHelper* catalog = CORVEXHelper::existingInstance())
                catalog->stopRunningPassWithTime(5);
        }
        if (!stack.canDestroyDisplayingAddOnView())
            return kStatusFailure;
    }
    view->initialize();
    StatusCode status = kStatusOK;
    // The first interface that matches decides, so an object that is both an edit view and an
    // input view is treated as an edit view.
    if (auto* edit = dynamic_cast<IEditView*>(viewObject)) {
        if (execType == kExecTypeAction || execType == kExecTypeLiaison) {
            m_host.hideSplashWindow();
            status = execEditViewNewProj(edit, viewObject, record, ifName, execType);
        } else if (execType == kExecTypeProject) {
            status = execEditViewExistProj(edit, viewObject, record, ifName);
        } else {
            // Every remaining type, launch options included, takes this path.
            status = execEditViewOtherApp(edit, viewObject, record, ifName);
        }
    } else if (auto* group = dynamic_cast<IThumbnailGroupView*>(viewObject)) {
        status = execThumbnailGroupView(group, viewObject, record, execType, ifName);
    } else if (auto* input = dynamic_cast<IInputView*>(viewObject)) {
        status = execInputView(input, viewObject, record, execType, ifName);
    } else {
        // A plain view that does not implement IExecParameter is still shown for a launch option;
        // the parameters are then simply not delivered. One that takes them and returns an error
        // is not shown.
        if (execType == kExecTypeLaunchOption) {
            if (auto* parameters = dynamic_cast<IExecParameter*>(viewObject))
                status = parameters->setExecParameters(m_host.execParamStrings());
        }
        if (status == kStatusOK) {
            if (viewObject->className() == QLatin1String(kMaterialBrowserView))
                m_host.hideSplashWindow();
            status = stack.createView(viewObject, record, ifName);
            if (status != kStatusOK)
                m_host.restoreSelectionNodePerform(false);
        }
    }
    if (status == kStatusOK)
        return kStatusOK;
    // Undoes what the failed start may have left behind: the initialization, the stack's lock, and
    // the mark on a view that was being replaced. The caller releases the object only after this
    // returns, so unInitialize still has a live object to work on.
    view->unInitialize();
    stack.unlockViewManager();
    if (platform::Object* destroying = stack.destroyingAddOnView()) {
        stack.setDestroyingViewInfo(destroying, false);
        stack.clearDestroyingAddOnView();
    }
    return status;
}

StatusCode AddOnLauncher::setProject(IEditView* view)
{
    // The project is the one of the host's current node, so that node must still be the one being
    // opened when this runs.
    return view->setProject(m_host.currentNodeProjectId());
}

StatusCode AddOnLauncher::addImages(IEditView* view)
{
    const QStringList files = m_host.selectedFileList();
    // An empty selection is no error: the view is then not asked to add images and the start goes
    // on.
    if (files.isEmpty())
        return kStatusOK;
    return view->addImages(files);
}

StatusCode AddOnLauncher::execEditViewNewProj(IEditView* view, platform::Object* viewObject,
                                              const std::shared_ptr<AddOnData>& record, const QString& ifName,
                                              int execType)
{
    QVariantMap project;
    StatusCode status = view->createProject(&project);
    if (status != kStatusOK)
        return status;
    // Images go in after createProject has made a project to hold them, and before the view is
    // shown. A liaison start adds none.
    if (execType == kExecTypeAction) {
        status = addImages(view);
        if (status != kStatusOK)
            return status;
    }
    status = m_host.viewStack().createView(viewObject, record, ifName);
    if (status != kStatusOK)
        return status;
    // The node is added last, so a view that failed to open leaves none in the tree.
    addProjectNode(project, record);
    return kStatusOK;
}

StatusCode AddOnLauncher::execEditViewExistProj(IEditView* view, platform::Object* viewObject,
                                                const std::shared_ptr<AddOnData>& record, const QString& ifName)
{
    StatusCode status = setProject(view);
    // The project is set before the view goes onto the stack; if that fails, createView and the
    // usage count are both skipped.
    if (status == kStatusOK)
        status = m_host.viewStack().createView(viewObject, record, ifName);
    if (status == kStatusOK) {
        m_host.incrementUsageCounter("FromWS05");
        return kStatusOK;
    }
    m_host.restoreSelectionNodePerform(false);
    return status;
}

StatusCode AddOnLauncher::execEditViewOtherApp(IEditView* view, platform::Object* viewObject,
                                               const std::shared_ptr<AddOnData>& record, const QString& ifName)
{
    // Parameters come first, so that the view has them when it creates the project.
    StatusCode status = view->setExecParameters(m_host.execParamStrings());
    if (status != kStatusOK)
        return status;
    QVariantMap project;
    status = view->createProject(&project);
    if (status != kStatusOK)
        return status;
    status = m_host.viewStack().createView(viewObject, record, ifName);
    if (status != kStatusOK)
        return status;
    DiraVudeGlobalMenuNodeInfo node;
    const QVariantMap attributes { { QStringLiteral("AddOnId"), record->addOnID() },
                                   { QStringLiteral("Uniquekey"), project.value(QStringLiteral("identifier")) } };
    node.setAttribute(&attributes);
    // Selecting the project's node is tried first, and a node is added only when that fails. The
    // result is OK either way, because the view is already on the stack.
    if (m_host.selectNode(&node) != kStatusOK)
        addProjectNode(project, record);
    return kStatusOK;
}

StatusCode AddOnLauncher::execThumbnailGroupView(IThumbnailGroupView* view, platform::Object* viewObject,
                                                 const std::shared_ptr<AddOnData>& record, int execType,
                                                 const QString& ifName)
{
    StatusCode status = kStatusOK;
    if (execType == kExecTypeLaunchOption) {
        status = view->setExecParameters(m_host.execParamStrings());
    } else if (execType == kExecTypeAction || execType == kExecTypeProject) {
        // The group's type and id both come from the current node; the id is not set when the view
        // rejects the type.
        status = view->setThumbnailGroupType(m_host.currentNodeGroupType());
        if (status == kStatusOK)
            status = view->setThumbnailGroupId(m_host.currentNodeGroupID());
    } else {
        // Other types, liaison among them, set neither parameters nor a group here, so the view is
        // refused before it reaches the stack.
        return kStatusFailure;
    }
    if (status != kStatusOK)
        return status;
    return m_host.viewStack().createView(viewObject, record, ifName);
}

StatusCode AddOnLauncher::execInputView(IInputView* view, platform::Object* viewObject,
                                        const std::shared_ptr<AddOnData>& record, int execType, const QString& ifName)
{
    StatusCode status = kStatusOK;
    // Other types set nothing and go straight to the view stack, unlike the thumbnail group view,
    // which refuses them.
    if (execType == kExecTypeLaunchOption)
        status = view->setExecParameters(m_host.execParamStrings());
    else if (execType == kExecTypeAction)
        status = view->setDataSource(m_host.selectedFileList(), m_host.selectedFileListFocusIndex());
    if (status != kStatusOK)
        return status;
    return m_host.viewStack().createView(viewObject, record, ifName);
}

bool AddOnLauncher::isEquaToDisplayingAddOnView(const std::shared_ptr<ExecOptions>& execOptions,
                                                platform::Object** viewObject)
{
    const ViewStackEntryPtr entry = m_host.viewStack().displayingRightViewInfo();
    if (!execOptions || !entry || !entry->addOnIFInfo || !entry->addOnIFInfo->instance)
        return false;
    platform::Object* object = entry->addOnIFInfo->instance;
    // Exactly that class, not a subclass of it.
    if (object->className() != execOptions->classIfName() || entry->addOnIFInfo->ifClassName != execOptions->IF())
        return false;
    // Written only on a match, so the caller's pointer keeps its value otherwise.
    if (viewObject)
        *viewObject = object;
    return true;
}

StatusCode AddOnLauncher::reLaunchAddOnView(platform::Object* viewObject)
{
    if (!viewObject)
        return kStatusInvalidArgument;
    bool parametersSet = false;
    // New parameters go in before updateView, so the refresh can use them; if they are rejected,
    // the view is not refreshed.
    if (auto* parameters = dynamic_cast<IExecParameter*>(viewObject)) {
        const StatusCode status = parameters->setExecParameters(m_host.execParamStrings());
        if (status != kStatusOK)
            return status;
        parametersSet = true;
    }
    if (auto* view = dynamic_cast<IAddOnView*>(viewObject))
        return view->updateView();
    // An object that is no IAddOnView counts as relaunched only if it took the parameters.
    return parametersSet ? kStatusOK : kStatusFailure;
}

StatusCode AddOnLauncher::launchAddOn(const std::shared_ptr<ExecOptions>& execOptions,
                                      const std::shared_ptr<AddOnData>& record, int execType)
{
    if (!execOptions || !record)
        return kStatusInvalidArgument;
    platform::Object* shown = nullptr;
    if (execOptions->useViewIfExists().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        && isEquaToDisplayingAddOnView(execOptions, &shown)) {
        const QStringList items = AnalyzeOption::divideExecOption(m_host.execParamStrings());
        const QString parameter
            = AnalyzeOption::parameterInFuntionString(AnalyzeOption::optionParameter(items, QStringLiteral("f")));
        // The shown view is reused when the option names no project or the current one. With
        // current project P1, no parameter or P1 reuses the view, while P2 goes on to create a new
        // object.
        if (parameter.isEmpty() || parameter == m_host.currentNodeProjectId())
            return reLaunchAddOnView(shown);
    }
    platform::Object* object = record->addOnMainCreateInterface(execOptions->classIfName());
    if (!object) {
        qCWarning(lcAddOn).noquote() << "the launch option is not served:" << record->addOnID() << "makes no object"
                                     << execOptions->classIfName();
        return kStatusFailure;
    }
    (void)execType; // always a launch option
    // As in execAddOn, the exec step takes care of the object, so no handBack follows it. The
    // interface name must match exactly here.
    if (execOptions->IF() == QLatin1String("IExecAddOn"))
        return m_host.execExecAddOn(object, *record, kExecTypeLaunchOption, nullptr);
    const StatusCode status = execAddOnView(object, record, kExecTypeLaunchOption, execOptions->IF());
    if (status != kStatusOK)
        handBack(record, object);
    return status;
}
