/*
 * Brings the navigation tree and the calendar views up to date after a catalog change.
 * notifyDataBaseEvent first runs updateNode on the main thread, then hands the change to the views
 * that are in use. updateNode picks a new primary picture where an event has none, updates single
 * event nodes, refreshes the event group at most once, and removes the nodes and icons of removed
 * events. The node calls go through the host's IDiraVudeGlobalMenu and are skipped without it.
 */
#include "addons/calendar/main/CalendarNotifyEvent.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/main/CalendarThumbnailGroupView.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarUtility.h"

#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInterface.h"
#include "controls/appearance/GXGlobalMenuColors.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"

LUMENO_REGISTER_CLASS(CalendarNotifyEvent, platform::Object)

namespace {

// Update, delete and group refresh address a node by this same pair: an event's id as text, or the
// group's key, plus the add-on's id.
QVariantMap nodeKey(const QString& uniqueKey)
{
    return { { QStringLiteral("Uniquekey"), uniqueKey },
             { QStringLiteral("AddOnId"), QString::fromLatin1(CalendarBundle::kAddOnId) } };
}

} // namespace

StatusCode CalendarNotifyEvent::notifyDataBaseEvent(const QString& state,
                                                    const std::shared_ptr<UpdateCorvexObjects>& updateObjects,
                                                    const QList<platform::Object*>& addOnViews)
{
    // Finishes before the views are told, since updateNode may itself write a new primary file and
    // icon path to the catalog.
    platform::MainThread::run([this, updateObjects] { updateNode(updateObjects); }, true);
    for (platform::Object* object : addOnViews) {
        auto* view = dynamic_cast<CalendarThumbnailGroupView*>(object);
        if (!view || view->initializeCounter() <= 0 || !view->controller())
            continue;
        const StatusCode status = view->controller()->notifyDataBaseEvent(state, updateObjects, view);
        // The first view that fails ends the loop, so the views after it are not notified.
        if (status != kStatusOK)
            return status;
    }
    return kStatusOK;
}

void CalendarNotifyEvent::updateNode(const UpdateCorvexObjectsPtr& updates)
{
    if (!updates)
        return;
    bool refreshGroup = !updates->addMasters().empty() || !updates->updateEvents().empty();
    const auto registeredFiles = updates->registeredMasterFiles();
    const auto unregisteredPrim = updates->unregisteredMasterPrimFile();
    const auto registeredPrim = updates->registeredMasterPrimFile();
    for (const CorvexObjectPtr& object : updates->updateMasters()) {
        const CalendarEventMasterObjectPtr master = CalendarDBManager::calendarEventMasterObject(object);
        if (!master)
            continue;
        const quint32 id = master->eventMasterId();
        const QString key = UpdateCorvexObjects::objectKey(object.get());
        QStringList properties;
        updates->queryChangePropertiesWithMaster(object.get(), &properties);
        bool changed = properties.contains(QStringLiteral("eventName")) || properties.contains(QStringLiteral("customData"));
        QString iconPath = master->eventNodeIconPath();
        const bool filesAdded = !registeredFiles.value(key).empty();
        // Files were added or the primary link was removed, and the catalog holds no primary path:
        // the first file takes over. For event 12 with a.jpg and b.jpg, a.jpg becomes primary and
        // gets the icon; with no files left, both paths are written empty.
        if ((filesAdded || unregisteredPrim.contains(key)) && CalendarDBManager::getPrimaryImageFilePath(id).isEmpty()) {
            // Only the event's own icon file goes; a path in the record may name any file.
            if (!iconPath.isEmpty())
                CalendarUtility::deleteNodeIcon(id);
            const QStringList files = CalendarDBManager::getEventFilePathArray(id);
            const QString primary = files.isEmpty() ? QString() : files.first();
            // Has to follow deleteNodeIcon: both work by the event's id, and the reverse order
            // would remove the new icon.
            iconPath = primary.isEmpty() ? QString() : CalendarUtility::saveNodeIcon(primary, id);
            CalendarDBManager::setEventMasterProperties(id, master->eventType(), master->eventSubType(),
                                                        master->eventName(), master->eventColor(), primary, iconPath);
            // Forces the node update below, which must carry the new iconPath even if no name
            // change was reported.
            changed = true;
        }
        if (registeredPrim.contains(key) || changed) {
            updateEventNode(QString::number(id), master->eventName(), iconPath);
            continue;
        }
        // Reached only when the event's own node needed no update. A change in its linked events
        // then asks for a group refresh; the nullptr arguments are results not needed here.
        CorvexObjectList registeredEvents;
        CorvexObjectList unregisteredEvents;
        updates->queryChangeRelativeObjectsWithMaster(object.get(), nullptr, nullptr, &registeredEvents,
                                                      &unregisteredEvents, nullptr, nullptr);
        if (!registeredEvents.empty() || !unregisteredEvents.empty())
            refreshGroup = true;
    }
    // One refresh after the loop serves however many masters asked for it.
    if (refreshGroup)
        updateEventGroupNode();
    auto* menu = m_diraVudeIF ? m_diraVudeIF->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu"))
                              : nullptr;
    for (const CorvexObjectPtr& object : updates->removeMasters()) {
        const quint32 id = CalendarDBManager::masterIdOf(object);
        // The icon goes even when there is no host menu to delete the node from.
        CalendarUtility::deleteNodeIcon(id);
        if (menu) {
            DiraVudeGlobalMenuNodeInfo node;
            const QVariantMap attributes = nodeKey(QString::number(id));
            node.setAttribute(&attributes);
            menu->deleteNode(&node);
        }
    }
}

// Sends the name and four renderings of the same icon that differ only in frame colour, one for
// each display state of the node.
void CalendarNotifyEvent::updateEventNode(const QString& uniqueKey, const QString& name, const QString& iconPath)
{
    auto* menu = m_diraVudeIF ? m_diraVudeIF->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu"))
                              : nullptr;
    if (!menu)
        return;
    QVariantMap attributes = nodeKey(uniqueKey);
    attributes.insert(QStringLiteral("Name"), name);
    attributes.insert(QStringLiteral("Thumbnail"),
                      CalendarUtility::thumbnailNodeIcon(iconPath, GXGlobalMenuColors::thumbnailFrameColor()));
    attributes.insert(QStringLiteral("ThumbnailButtonDown"),
                      CalendarUtility::thumbnailNodeIcon(iconPath, GXGlobalMenuColors::thumbnailFrameClickColor()));
    attributes.insert(QStringLiteral("ThumbnailMouseOver"),
                      CalendarUtility::thumbnailNodeIcon(iconPath, GXGlobalMenuColors::thumbnailFrameMouseOverColor()));
    attributes.insert(QStringLiteral("ThumbnailHold"),
                      CalendarUtility::thumbnailNodeIcon(iconPath, GXGlobalMenuColors::thumbnailFrameSelectionColor()));
    DiraVudeGlobalMenuNodeInfo node;
    node.setAttribute(&attributes);
    menu->updateNode(&node);
}

void CalendarNotifyEvent::updateEventGroupNode()
{
    auto* menu = m_diraVudeIF ? m_diraVudeIF->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu"))
                              : nullptr;
    if (!menu)
        return;
    DiraVudeGlobalMenuNodeInfo node;
    // The group's key takes the place of an event id here.
    const QVariantMap attributes = nodeKey(QString::fromLatin1(CalendarViewController::kEventGroup));
    node.setAttribute(&attributes);
    menu->updateGroupNode(&node);
}
