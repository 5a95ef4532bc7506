// Liaison routing: an add-on asks for another add-on's action by its type and flow; the host
// finds the first add-on that declares it, creates the declared class there, runs it as a
// function or shows it as a view, and hands the result back to the requester when it ends.
#include "app/controller/DiraVudeController.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnManager.h"
#include "app/addon/ExecAddOnHost.h"
#include "app/launch/AddOnLauncher.h"
#include "app/splitview/SimpleViewController.h"
#include "app/viewstack/RightPaneViewStack.h"

#include "common/contract/AddOnEntryData.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/IAddOnLiaisonDst.h"
#include "common/contract/IAddOnLiaisonSrc.h"
#include "common/contract/IAddOnView.h"
#include "common/contract/IExecAddOn.h"
#include "common/contract/LiaisonAction.h"
#include "common/contract/UnitAssociation.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace {

constexpr const char* kExecInterface = "IExecAddOn";
constexpr int kExecTypeLiaison = 3;

QList<std::shared_ptr<LiaisonAction>> liaisonActionsOf(const AddOnData& record)
{
    const auto entry = record.addOnEntryData();
    const auto association = entry ? entry->unitAssociation() : nullptr;
    return association ? association->liaisonActionList() : QList<std::shared_ptr<LiaisonAction>>();
}

void handBack(const std::shared_ptr<AddOnData>& record, platform::Object* object)
{
    if (AddOnMainBasic* main = record ? record->addOnMainBasic() : nullptr)
        main->releaseInterface(object);
}

} // namespace

int DiraVudeController::liaisonModeFromString(const QString& flowType)
{
    if (flowType == QLatin1String("Liaison"))
        return 1;
    if (flowType == QLatin1String("Move"))
        return 2;
    if (flowType == QLatin1String("Modal"))
        return 3;
    return 0;
}

void DiraVudeController::createSupportedLiaisonList()
{
    m_supportedLiaisonList.clear();
    if (!m_addOnManager)
        return;
    for (const std::shared_ptr<AddOnData>& record : m_addOnManager->addOnDataList()) {
        for (const auto& action : liaisonActionsOf(*record)) {
            m_supportedLiaisonList.append(QVariantMap { { QStringLiteral("ActionID"), action->actionType() },
                                                        { QStringLiteral("FlowType"), action->flowType() } });
        }
    }
}

StatusCode DiraVudeController::enumLiaisonAction(QVariantList* out)
{
    if (!out)
        return kStatusInvalidArgument;
    *out = m_supportedLiaisonList;
    return kStatusOK;
}

StatusCode DiraVudeController::requestLiaison(const QString& actionType, const QString& flowType,
                                              platform::Object* delegate, const QVariantList& liaisonParams,
                                              QVariant* resultParam, QWidget* sender)
{
    // The first declaration of the action chooses the add-on; no other one is tried.
    std::shared_ptr<AddOnData> record;
    std::shared_ptr<LiaisonAction> action;
    for (const std::shared_ptr<AddOnData>& candidate : m_addOnManager ? m_addOnManager->addOnDataList()
                                                                       : QList<std::shared_ptr<AddOnData>>()) {
        for (const auto& declared : liaisonActionsOf(*candidate)) {
            if (declared->actionType() == actionType) {
                record = candidate;
                action = declared;
                break;
            }
        }
        if (action)
            break;
    }
    const auto fail = [this](StatusCode status) {
        setAddOnLiaisonMode(0);
        m_liaisonDelegate = nullptr;
        return status;
    };
    if (!action || action->flowType() != flowType)
        return fail(kStatusFailure);
    const int mode = liaisonModeFromString(flowType);
    const bool isFunction = action->actionInterface() == QLatin1String(kExecInterface);
    if (mode == 0 || (mode == 1 && !isFunction && !sender))
        return fail(kStatusFailure);
    if (!record->availableUnit() || !record->loadAddOnMain())
        return fail(kStatusFailure);
    platform::Object* object = record->addOnMainCreateInterface(action->actionClass());
    if (!object)
        return fail(kStatusFailure);
    const auto refuse = [&] {
        handBack(record, object);
        return fail(kStatusLiaisonFailure);
    };
    if (!platform::ClassRegistry::conformsTo(object, action->actionInterface()))
        return refuse();
    if (auto* target = dynamic_cast<IAddOnLiaisonDst*>(object)) {
        if (target->setLiaisonParameters(actionType, delegate, liaisonParams) != kStatusOK)
            return refuse();
    }
    if (mode == 1)
        m_liaisonDelegate = delegate;
    auto* target = dynamic_cast<IAddOnLiaisonDst*>(object);
    if (!target || target->isLiaisonWithViewChange())
        setAddOnLiaisonMode(mode);

    if (mode == 3) {
        if (!isFunction)
            return refuse();
        AddOnMainBasic* main = record->addOnMainBasic();
        // The job is gone when it returns; its result is read first.
        const std::shared_ptr<platform::Object> keep = main ? main->retainInterface(object) : nullptr;
        const StatusCode status = m_execAddOnHost->execExecAddOn(object, *record, kExecTypeLiaison, nullptr);
        if (status == kStatusOK && resultParam && target)
            *resultParam = target->getLiaisonResult();
        setAddOnLiaisonMode(0);
        return status == kStatusOK ? kStatusOK : kStatusLiaisonFailure;
    }
    if (isFunction) {
        auto* job = dynamic_cast<IExecAddOn*>(object);
        auto created = std::make_shared<CreatedInterfaceRecord>();
        created->ifClassName = QLatin1String(kExecInterface);
        created->instance = object;
        record->addOnMainAddCreatedIFArray(created);
        job->initialize();
        if (job->execAddOn(mainWindow()) != kStatusOK) {
            job->unInitialize();
            record->removeObjFromCreatedIFArray(created);
            return refuse();
        }
        m_execAddOnHost->setRunningExecInstance(object, nullptr);
        return kStatusOK;
    }
    if (m_launcher->execAddOnView(object, record, kExecTypeLiaison, action->actionInterface()) != kStatusOK) {
        // The failing launch has handed the view back and released the lock itself.
        setAddOnLiaisonMode(0);
        m_liaisonDelegate = nullptr;
        return kStatusLiaisonFailure;
    }
    if (mode == 1)
        m_viewStack->setFirstResponder(sender);
    return kStatusOK;
}

StatusCode DiraVudeController::notifyLiaisonEnd(platform::Object* delegate, const QVariant& liaisonParam,
                                                platform::Object* instance)
{
    if (!dynamic_cast<IExecAddOn*>(instance))
        changeLiaisonView();
    auto* requester = dynamic_cast<IAddOnLiaisonSrc*>(delegate);
    // Every result reaches its requester on the main thread, one delivery per end: two ends
    // before the loop turns are two results, never merged into one.
    if (!requester || requester->useNotification()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [delegate, liaisonParam] {
            platform::NotificationCenter::defaultCenter().postNotification(
                QStringLiteral("responseLiaisonResultNotification"), delegate,
                { { QStringLiteral("resultParam"), liaisonParam } });
        }, Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [requester, liaisonParam] {
            requester->responseLiaisonResult(liaisonParam);
        }, Qt::QueuedConnection);
    }
    m_liaisonDelegate = nullptr;
    return kStatusOK;
}

void DiraVudeController::changeLiaisonView()
{
    for (const ViewStackEntryPtr& entry : m_viewStack->stackRightViewInfoArray()) {
        if (!entry || !entry->isDisplaying.has_value())
            continue;
        if (*entry->isDisplaying) {
            entry->isDisplaying = false;
            continue;
        }
        entry->isDisplaying = true;
        m_viewStack->displayRightView(entry->rightView);
        if (auto* view = dynamic_cast<IAddOnView*>(entry->addOnIFInfo ? entry->addOnIFInfo->instance : nullptr))
            view->updateView();
        if (QWidget* responder = m_viewStack->firstResponder()) {
            responder->setFocus();
            m_viewStack->setFirstResponder(nullptr);
        }
        if (!entry->menu.isEmpty())
            m_viewStack->changeMenu(entry->menu);
        if (entry->controlView)
            m_viewStack->changeControlView(entry->controlView);
    }
}

void DiraVudeController::destroyLiaisonView()
{
    if (addOnLiaisonMode() != 1)
        return;
    const ViewStackEntryPtr shown = displayingRightViewInfo();
    const CreatedInterfaceRecordPtr created = shown ? shown->addOnIFInfo : nullptr;
    changeLiaisonView();
    if (created && dynamic_cast<IAddOnView*>(created->instance)) {
        destroyAddOnView(created->instance, false);
        setAddOnLiaisonMode(0);
        runWaitingLaunchRequest();
    }
}
