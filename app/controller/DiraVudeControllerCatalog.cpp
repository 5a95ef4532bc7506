// The catalog change fan-out: every change reaches each add-on that declares "INotifyEvent",
// with the live views of the right pane, and the folder view while it is the only view.
#include "app/controller/DiraVudeController.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnManager.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/viewstack/RightPaneViewStack.h"
#include "app/viewstack/ViewManager.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/INotifyEvent.h"
#include "common/ui/MessageUtility.h"

#include <QApplication>

namespace {

constexpr const char* kNotifyEvent = "INotifyEvent";

} // namespace

void DiraVudeController::startObservingCatalogChanges()
{
    const auto forward = [this](const char* stateKey) {
        return [this, stateKey](const platform::Notification& notification) {
            notifyDataBaseEventSequence(notification.userInfo.value(QLatin1String(stateKey)).toString(),
                                        UpdateCorvexObjects::changeSetOf(notification));
        };
    };
    UpdateCorvexObjects::setDBUpdateNotificationObserver(this, forward(UpdateCorvexObjects::kDetailInfoUpdateState),
                                                         forward(UpdateCorvexObjects::kSensingInfoUpdateState),
                                                         forward(UpdateCorvexObjects::kUpdateObjectsState));
}

void DiraVudeController::alertSensingStopped()
{
    const CORVEXHelper* catalog = CORVEXHelper::existingInstance();
    const QString why = catalog ? catalog->lastSensingError() : QString();
    {
        std::lock_guard hold(m_sensingAlertLock);
        if (why.isEmpty() || m_sensingAlertsShown.contains(why))
            return; // each reason is told once; the pass tries again by itself
        m_sensingAlertsShown.insert(why);
    }
    // On the main thread, without waiting: the registration thread that posted the stop
    // must not wait for the user.
    QMetaObject::invokeMethod(
        qApp,
        [window = m_mainWindow, why] {
            MessageUtility::showMessage(why, QString(), QString(), QString(), MessageUtility::kIconWarning, window.data());
        },
        Qt::QueuedConnection);
}

void DiraVudeController::stopObservingCatalogChanges()
{
    UpdateCorvexObjects::removeDBUpdateNotificationObserver(this);
}

QList<platform::Object*> DiraVudeController::liveAddOnViews() const
{
    QList<platform::Object*> views;
    for (const ViewStackEntryPtr& entry : m_viewStack->stackRightViewInfoArray()) {
        if (entry && entry->addOnIFInfo && entry->addOnIFInfo->instance && !entry->isDestroying.value_or(false))
            views.append(entry->addOnIFInfo->instance);
    }
    return views;
}

void DiraVudeController::notifyDataBaseEventSequence(const QString& state,
                                                     const std::shared_ptr<UpdateCorvexObjects>& updates)
{
    if (m_addOnManager) {
        for (const std::shared_ptr<AddOnData>& record : m_addOnManager->addOnDataList()) {
            if (!record || !record->availableUnit())
                continue;
            const QString className = record->classIfNameForIF(QLatin1String(kNotifyEvent));
            if (className.isEmpty() || !record->loadAddOnMain())
                continue;
            platform::Object* object = record->addOnMainCreateInterface(className);
            if (!object)
                continue;
            if (auto* listener = dynamic_cast<INotifyEvent*>(object)) {
                // The stack is read under the lock, or on the main thread while the main
                // thread holds it, so that a view switch and a change never wait for each other.
                viewManager().performCatalogEvent([&] { listener->notifyDataBaseEvent(state, updates, liveAddOnViews()); });
            }
            if (AddOnMainBasic* main = record->addOnMainBasic())
                main->releaseInterface(object);
        }
    }
    if (state == QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateComplete))
        setSensingCompleted(true);
    if (state == QLatin1String(UpdateCorvexObjects::kSensingInfoUpdateStop))
        alertSensingStopped();
    // The stack's size is read where the stack is guarded, not after letting it go.
    bool onlyFolderView = false;
    viewManager().performCatalogEvent([&] { onlyFolderView = m_viewStack->stackRightViewInfoArray().size() == 1; });
    if (onlyFolderView) {
        if (FolderViewPlaceholder* folder = folderView())
            folder->notifyDataBaseEvent(state, updates);
    }
}
