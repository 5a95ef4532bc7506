/*
 * Runs add-on jobs and lends interface objects from one add-on to another. A job enters through
 * execExecAddOn(): a synchronous one is finished and handed back there, while an asynchronous one
 * is remembered as the running instance together with its requester. It then reports through
 * notifyAddOnEnd(), which only posts the result, and ends through requestDestroy(), which frees
 * it, starts a waiting launch request and may quit the program. Lending is a separate path:
 * requestCreateInterface() lists each object it gives out, and requestReleaseInterface() accepts
 * only objects on that list.
 */
#include "app/addon/ExecAddOnHost.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnLog.h"
#include "app/addon/AddOnManager.h"
#include "app/addon/ExecType.h"
#include "app/controller/DiraVudeController.h"

#include "common/contract/ActionControl.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/IExecAddOn.h"
#include "common/settings/PreferenceSettings.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QVariantMap>

#include <algorithm>
#include <limits>

namespace {

// The main object of the first add-on, in registry order, that holds the object.
AddOnMainBasic* holderOf(const AddOnManager* registry, const platform::Object* object, AddOnData** record = nullptr)
{
    // Asks each loaded main object whether it holds the object. *record is written only on a hit,
    // so callers should start it at null.
    if (!registry || !object)
        return nullptr;
    for (const auto& data : registry->addOnDataList()) {
        AddOnMainBasic* main = data->addOnMainBasic();
        if (main && main->isContainsInstance(object)) {
            if (record)
                *record = data.get();
            return main;
        }
    }
    return nullptr;
}

// The category order of the shipped defaults: add-on ids by ascending "Priority".
QStringList categoryOrder(const QString& defaultsPath)
{
    const auto defaults = platform::PropertyList::readDictionaryFile(defaultsPath);
    // An unreadable file yields an empty order, which getAddOnIdWithInterface() takes as a sign to
    // keep the registry order.
    if (!defaults)
        return {};
    const QVariantList categories
        = defaults->value(QStringLiteral("DefaultSettings")).toMap().value(QStringLiteral("GlobalMenuCategoryNodeInfo")).toList();
    QList<QPair<double, QString>> ordered;
    for (const QVariant& item : categories) {
        const QVariantMap category = item.toMap();
        bool numeric = false;
        const double priority = category.value(QStringLiteral("Priority")).toDouble(&numeric);
        // A missing or non-numeric priority sorts last: priorities 20, none and 10 come out as 10,
        // 20, none.
        ordered.append({ numeric ? priority : std::numeric_limits<double>::max(),
                         category.value(QStringLiteral("AddOnId")).toString() });
    }
    // Stable, so categories of equal priority keep their order in the file.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList ids;
    for (const auto& entry : std::as_const(ordered))
        ids.append(entry.second);
    return ids;
}

// Posted on the main thread once the current work is done, like an idle-time queue. Every
// report is posted: two results for one requester are two results, not one.
void postWhenIdle(const QString& name, const void* sender, const QVariantMap& userInfo)
{
    // Everything is captured by value because the caller has returned by the time the queued call
    // runs. The sender is a bare pointer and is not dereferenced here.
    auto post = [name, sender, userInfo] { platform::NotificationCenter::defaultCenter().postNotification(name, sender, userInfo); };
    // Queued on the application object, the call runs from the event loop of that object's thread.
    // With no application there is no such loop to wait for, so the notification goes out at once.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, post, Qt::QueuedConnection);
    else
        post();
}

} // namespace

ExecAddOnHost::ExecAddOnHost(DiraVudeController& host)
    : m_host(host)
{
}

// Takes charge of execObject on every path: it is handed back to its main object before returning,
// unless an asynchronous job was started successfully. In that case it stays recorded until
// requestDestroy() is called for it, and kStatusOK means started, not finished.
StatusCode ExecAddOnHost::execExecAddOn(platform::Object* execObject, AddOnData& record, int execType,
                                        platform::Object* delegate)
{
    AddOnMainBasic* main = record.addOnMainBasic();
    auto* exec = dynamic_cast<IExecAddOn*>(execObject);
    if (!exec) {
        // A class the entry data maps to "IExecAddOn" that is no job: hand it back unused.
        if (main && execObject)
            main->releaseInterface(execObject);
        return kStatusFailure;
    }
    const bool asynchronous = exec->isAsynchronousAddOn();
    auto execRecord = std::make_shared<CreatedInterfaceRecord>();
    execRecord->ifClassName = QStringLiteral("IExecAddOn");
    execRecord->instance = execObject;
    // Recorded before the job runs, so that AddOnManager::addOnMainUnload() can find it for as
    // long as it lives.
    record.addOnMainAddCreatedIFArray(execRecord);
    exec->initialize();

    StatusCode status = kStatusOK;
    // Any other execType starts the job without parameters or files.
    if (execType == kExecTypeLaunchOption)
        status = exec->setExecParameters(m_host.execParamStrings());
    else if (execType == kExecTypeAction)
        status = exec->setDataSource(QVariantList(m_host.selectedFileList().cbegin(), m_host.selectedFileList().cend()));
    // A job that refused its input is not run; its status is carried down to the clean-up and
    // returned.
    if (status == kStatusOK)
        status = exec->execAddOn(m_host.mainWindow());

    // There is one slot for the running job. An asynchronous job that fails to start does not take
    // it and is cleaned up below like a synchronous one.
    if (status == kStatusOK && asynchronous) {
        m_execAddonInstanceCache = execObject;
        m_execAddonSrcDelegate = delegate;
        return kStatusOK;
    }
    // The order matters: unInitialize() needs a live object, and the record must be gone before
    // releaseInterface() can destroy what it points at.
    exec->unInitialize();
    record.removeObjFromCreatedIFArray(execRecord);
    if (main)
        main->releaseInterface(execObject);
    return status;
}

// The two belong together: notifyAddOnEnd() recognises the job by the instance and sends its
// result to the requester.
void ExecAddOnHost::setRunningExecInstance(platform::Object* instance, platform::Object* requester)
{
    m_execAddonInstanceCache = instance;
    m_execAddonSrcDelegate = requester;
}

// Only reports; the job stays the running one until requestDestroy(). A call from any other
// object, or for a requester that does not answer "IExecAddOnSrc", is ignored and still returns
// kStatusOK.
StatusCode ExecAddOnHost::notifyAddOnEnd(platform::Object* execObject, const QVariant& result)
{
    if (!execObject || execObject != m_execAddonInstanceCache)
        return kStatusOK;
    platform::Object* requester = m_execAddonSrcDelegate;
    if (!requester || !platform::ClassRegistry::conformsTo(requester, QStringLiteral("IExecAddOnSrc")))
        return kStatusOK;
    QVariantMap userInfo;
    // An invalid QVariant stands for no result: the requester is still notified, but with an empty
    // map and without the action control.
    if (result.isValid()) {
        userInfo.insert(QLatin1String(kResultParamKey), result);
        // The control is copied into the map now, because requestDestroy() may reset the member
        // before the queued notification is delivered.
        if (m_execAdOnActionControl)
            userInfo.insert(QLatin1String(kActionControlKey), QVariant::fromValue(m_execAdOnActionControl));
    }
    postWhenIdle(QLatin1String(kResultNotification), requester, userInfo);
    return kStatusOK;
}

// Handles running jobs, background jobs and other held objects alike. The returned status is that
// of the waiting launch request, or kStatusOK if the object was not the running job; the outcome
// of the release is not reported.
StatusCode ExecAddOnHost::requestDestroy(platform::Object* instance)
{
    if (auto* exec = dynamic_cast<IExecAddOn*>(instance))
        exec->unInitialize();

    // Taken by reference so that the slot itself is cleared. quitIfBackgroundJobsAreDone() reads a
    // non-null slot as a job still at work.
    for (platform::Object*& field : m_background) {
        if (field == instance)
            field = nullptr;
    }
    // Remembered here because the cache is cleared next, while the answer is needed after the
    // release.
    const bool wasRunning = instance && instance == m_execAddonInstanceCache;
    if (wasRunning) {
        m_execAddonInstanceCache = nullptr;
        m_execAddonSrcDelegate = nullptr;
        m_execAdOnActionControl.reset();
    }

    AddOnData* record = nullptr;
    if (AddOnMainBasic* main = holderOf(m_host.addOnManager(), instance, &record)) {
        // The record goes first: handing back destroys the object.
        if (const auto kept = record->createdRecordOfInstance(instance))
            record->removeObjFromCreatedIFArray(kept);
        main->releaseInterface(instance);
    }

    // Comes after the release and the clearing of the slot, so a waiting request does not start
    // while the old job still counts as running.
    const StatusCode status = wasRunning ? m_host.runWaitingLaunchRequest() : kStatusOK;
    quitIfBackgroundJobsAreDone();
    return status;
}

// Called after each requestDestroy(), it acts only in boot modes 2 and 3, and only once every
// background slot is empty.
void ExecAddOnHost::quitIfBackgroundJobsAreDone()
{
    const int mode = m_host.bootMode();
    if (mode != 2 && mode != 3)
        return;
    if (std::any_of(std::begin(m_background), std::end(m_background), [](platform::Object* job) { return job != nullptr; }))
        return;
    const auto settings = m_host.preferenceSettings();
    // Missing settings count as analysis switched off, so they do not hold up the quit.
    const bool analysing = settings && settings->viewSettings() && settings->viewSettings()->registerAnalysisInformationToDB();
    if (analysing && m_host.proposalJobHasRun() && !m_host.isSensingCompleted()) {
        // The catalog still senses faces for what the proposal job found; the quit waits.
        m_quitWhenSensingCompletes = true;
        return;
    }
    m_host.quitApplication();
}

// Reads the entry data alone, so no main bundle is loaded for the question. Availability is not
// checked either: an unavailable add-on that lists the interface is included.
StatusCode ExecAddOnHost::getAddOnIdWithInterface(QStringList* out, const QString& interfaceName)
{
    if (!out || interfaceName.isNull())
        return kStatusInvalidArgument;
    QStringList collected;
    if (const AddOnManager* registry = m_host.addOnManager()) {
        for (const auto& record : registry->addOnDataList()) {
            const auto data = record->addOnEntryData();
            const auto main = data ? data->addOnMain() : nullptr;
            if (!main)
                continue;
            const auto items = main->addOnMainIFList();
            if (std::any_of(items.begin(), items.end(), [&](const auto& item) { return item && item->IF() == interfaceName; }))
                collected.append(data->addOnID());
        }
    }
    if (interfaceName == QLatin1String("IProjectData")) {
        const QStringList order = categoryOrder(m_host.defaultSettingsFilePath());
        if (!order.isEmpty()) {
            QStringList sorted;
            // Collected A, B, C with the default order C, X, A gives C, A, then B: X was not
            // collected, and B, which the defaults do not mention, follows at the end. Repeated
            // ids are dropped along the way.
            for (const QString& id : order) {
                if (collected.contains(id) && !sorted.contains(id))
                    sorted.append(id);
            }
            for (const QString& id : std::as_const(collected)) {
                if (!sorted.contains(id))
                    sorted.append(id);
            }
            collected = sorted;
        }
    }
    *out = collected;
    return kStatusOK;
}

// The first displayed entry of that add-on decides. If its view does not answer the interface or
// cannot be retained, the result is null even if a later entry would fit, and the caller goes on
// to create a new object.
platform::Object* ExecAddOnHost::lendDisplayedView(const QString& addOnId, const QString& interfaceName,
                                                   std::shared_ptr<platform::Object>* keepAlive) const
{
    for (const ViewStackEntryPtr& entry : m_host.stackRightViewInfoArray()) {
        if (!entry || entry->viewType == ViewStackEntry::kFolderView || !entry->addOnData || !entry->addOnIFInfo)
            continue;
        if (entry->addOnData->addOnID() != addOnId)
            continue;
        platform::Object* view = entry->addOnIFInfo->instance;
        // Lent only when it answers what the borrower will call on it.
        if (!platform::ClassRegistry::conformsTo(view, interfaceName))
            return nullptr;
        // The extra owner keeps the view alive for the borrower even if its add-on closes it
        // meanwhile.
        AddOnMainBasic* main = entry->addOnData->addOnMainBasic();
        *keepAlive = main ? main->retainInterface(view) : nullptr;
        return *keepAlive ? view : nullptr;
    }
    return nullptr;
}

// Prefers a view already on display and creates a new object only if none can be lent. *out is
// written on success alone.
StatusCode ExecAddOnHost::requestCreateInterface(platform::Object** out, const QString& addOnId,
                                                 const QString& interfaceName)
{
    if (!out || addOnId.isEmpty() || interfaceName.isEmpty())
        return kStatusInvalidArgument;
    LentInterface lent;
    lent.instance = lendDisplayedView(addOnId, interfaceName, &lent.keepAlive);
    lent.isExisted = lent.instance != nullptr;
    if (!lent.instance) {
        const AddOnManager* registry = m_host.addOnManager();
        const auto record = registry ? registry->addOnDataWithAddOnId(addOnId) : nullptr;
        if (record && record->loadAddOnMain()) {
            lent.instance = record->addOnMainCreateInterface(record->classIfNameForIF(interfaceName));
            // The class comes from the add-on's own mapping, so what it really answers is checked
            // before the borrower gets it. A misfit goes straight back to the main object that
            // made it.
            if (lent.instance && !platform::ClassRegistry::conformsTo(lent.instance, interfaceName)) {
                qCWarning(lcAddOn).noquote() << "add-on" << addOnId << "offers a class for" << interfaceName
                                             << "that does not answer it";
                record->addOnMainBasic()->releaseInterface(lent.instance);
                lent.instance = nullptr;
            }
        }
    }
    if (!lent.instance)
        return kStatusFailure;
    // This entry is what later permits the release. Lending the same view twice makes two entries,
    // and each release drops one.
    m_requestCreatedIFArray.append(lent);
    *out = lent.instance;
    return kStatusOK;
}

StatusCode ExecAddOnHost::requestReleaseInterface(platform::Object* instance)
{
    if (!instance)
        return kStatusInvalidArgument;
    const auto it = std::find_if(m_requestCreatedIFArray.begin(), m_requestCreatedIFArray.end(),
                                 [instance](const LentInterface& lent) { return lent.instance == instance; });
    if (it == m_requestCreatedIFArray.end())
        return kStatusInvalidArgument;
    if (it->isExisted) {
        // Dropping the added owner may end a view its add-on has closed meanwhile.
        const std::shared_ptr<platform::Object> last = std::move(it->keepAlive);
        // The moved owner outlives the erase and is dropped on return, so if that destroys the
        // view, the list no longer mentions it.
        m_requestCreatedIFArray.erase(it);
        return kStatusOK;
    }
    AddOnMainBasic* main = holderOf(m_host.addOnManager(), instance);
    // The entry stays listed when no main object claims the instance, just as it does when the
    // release below is refused.
    if (!main)
        return kStatusFailure;
    const StatusCode status = main->releaseInterface(instance);
    // Dropping the entry after a refused release would make the borrower's next attempt fail as an
    // invalid argument.
    if (status == kStatusOK) {
        // Found again: the object's going may have reached the host.
        const auto lent = std::find_if(m_requestCreatedIFArray.begin(), m_requestCreatedIFArray.end(),
                                       [instance](const LentInterface& kept) { return kept.instance == instance; });
        if (lent != m_requestCreatedIFArray.end())
            m_requestCreatedIFArray.erase(lent);
    }
    return status;
}
