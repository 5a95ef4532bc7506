#include "addons/calendar/controller/CalendarEventGroupViewController.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/dialogs/RegisterEventDialogController.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarViewAlert.h"
#include "addons/calendar/views/CalendarCellNameEditor.h"
#include "addons/calendar/views/CalendarMainViewController.h"

#include "catalog/db/UpdateCorvexObjects.h"
#include "common/util/GXHelper.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"

#include <QApplication>
#include <QTimer>

LUMENO_REGISTER_CLASS(CalendarEventGroupViewController, platform::Object)

namespace {

using Tag = GXContextMenu::Tag;

// One event of the list: its primary picture, known by the event.
class CalendarEventListObject : public GXThumbnailCollectionViewItemObject {
public:
    CalendarEventListObject(const QString& path, quint32 masterId, const QString& name)
        : GXThumbnailCollectionViewItemObject(path)
        , m_masterId(masterId)
        , m_name(name)
    {
        // An event without pictures is listed all the same.
        setAcceptsCanAddObjectChecks(false);
    }
    quint32 masterId() const { return m_masterId; }
    QString name() const { return m_name; }
    QString accessibleName() const override { return m_name; }

private:
    quint32 m_masterId;
    QString m_name;
};

// The cell of an event: its picture over the event's name.
class CalendarEventListItem : public GXThumbnailCollectionViewItem {
public:
    using GXThumbnailCollectionViewItem::GXThumbnailCollectionViewItem;
    std::unique_ptr<GXCollectionViewItem> copy() const override
    {
        return std::make_unique<CalendarEventListItem>(viewSize());
    }
    QString labelText() const override
    {
        const auto* event = dynamic_cast<const CalendarEventListObject*>(thumbnailObject());
        return event ? event->name() : GXThumbnailCollectionViewItem::labelText();
    }
};

} // namespace

std::shared_ptr<GXCollectionViewItem> CalendarEventGroupViewController::makeItemPrototype() const
{
    return std::make_shared<CalendarEventListItem>(QSizeF(128, 128));
}

QList<CalendarThumbnailModeController::Group> CalendarEventGroupViewController::buildGroups() const
{
    Group group;
    group.title = CalendarBundle::localizedString(QStringLiteral("Calendar_00080"));
    if (m_controller) {
        CalendarEventMasterObjectList masters;
        for (const CalendarEventSubObjectPtr& period : m_controller->subEventObjects()) {
            const CalendarEventMasterObjectPtr master = period->eventMaster();
            if (master && !masters.contains(master))
                masters.append(master);
        }
        for (const CalendarEventMasterObjectPtr& master : masters) {
            QString path = master->eventPrimaryFilePath();
            if (path.isEmpty())
                path = CalendarDBManager::getEventFilePathArray(master->eventMasterId()).value(0);
            group.paths.append(path);
            group.objects.push_back(std::make_shared<CalendarEventListObject>(path, master->eventMasterId(), master->eventName()));
        }
    }
    return { group };
}

QList<qint32> CalendarEventGroupViewController::menuTags() const
{
    return { Tag::kTagOpen,   Tag::kTagRename,    Tag::kTagRemove,
             Tag::kTagPrint,  Tag::kTagSelectAll, Tag::kTagRegistEvent };
}

void CalendarEventGroupViewController::beginRename(GXCollectionView* grid, int index,
                                                   const GXCollectionViewItemObjectPtr& object)
{
    const auto* event = dynamic_cast<const CalendarEventListObject*>(object.get());
    if (!event || !m_controller)
        return;
    CalendarViewController* controller = m_controller;
    const quint32 id = event->masterId();
    m_nameEditor->beginEventName(grid, index, event->name(), [controller, id](const QString& typed) {
        // Blanks around the name go; an empty or unchanged name writes nothing.
        const QString name = GXHelper::correctEventName(typed);
        const CalendarEventMasterObjectPtr master = controller->eventMasterObjectFromId(id);
        if (!master || name.isEmpty() || name == master->eventName())
            return;
        // The list follows the catalog's change.
        if (CalendarDBManager::setEventMasterProperties(id, master->eventType(), master->eventSubType(), name,
                                                        master->eventColor(), master->eventPrimaryFilePath(),
                                                        master->eventNodeIconPath())
            != kStatusOK)
            CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kCatalogWriteFailed);
    });
}

QList<quint32> CalendarEventGroupViewController::selectedMasterIds() const
{
    QList<quint32> ids;
    if (!m_stack)
        return ids;
    for (const auto& object : m_stack->collectionViewObjectsOfSelection()) {
        if (const auto* event = dynamic_cast<const CalendarEventListObject*>(object.get()))
            ids.append(event->masterId());
    }
    return ids;
}

QStringList CalendarEventGroupViewController::selectedFilePathArray()
{
    QStringList paths;
    for (const quint32 id : selectedMasterIds()) {
        for (const QString& path : CalendarDBManager::getEventFilePathArray(id)) {
            if (!paths.contains(path))
                paths.append(path);
        }
    }
    return paths;
}

void CalendarEventGroupViewController::open()
{
    const QList<quint32> ids = selectedMasterIds();
    if (ids.isEmpty() || !m_controller)
        return;
    CalendarViewController* controller = m_controller;
    const quint32 id = ids.first();
    QTimer::singleShot(0, qApp, [controller, id] { controller->showEventViewAt(id); });
}

void CalendarEventGroupViewController::registerEvent()
{
    const QList<quint32> ids = selectedMasterIds();
    if (ids.size() != 1 || !m_controller)
        return;
    const CalendarEventMasterObjectPtr master = m_controller->eventMasterObjectFromId(ids.first());
    if (!master)
        return;
    RegisterEventDialogController dialog(m_controller, m_main->window());
    dialog.setMode(RegisterEventDialogController::kModeEdit);
    dialog.setEventMasterObj(master);
    dialog.setFilePathArray(CalendarDBManager::getEventFilePathArray(master->eventMasterId()));
    dialog.awakeFromNib();
    dialog.exec();
}

StatusCode CalendarEventGroupViewController::notifyDataBaseEvent(const QString& state,
                                                                 const UpdateCorvexObjectsPtr& updates,
                                                                 platform::Object* displayingView)
{
    (void)state;
    (void)displayingView;
    // The hub has made its event caches again by now; the list is read from them.
    if (updates && (!updates->updateMasters().empty() || !updates->removeMasters().empty()))
        platform::MainThread::run([this] { reload(); }, true);
    return kStatusOK;
}

bool CalendarEventGroupViewController::isItemEnabled(qint32 tag, QAction* item)
{
    (void)item;
    const int count = int(selectedMasterIds().size());
    switch (tag) {
    case Tag::kTagOpen:
    case Tag::kTagRename:
    case Tag::kTagRegistEvent:
        return count == 1;
    case Tag::kTagRemove:
        return count > 0;
    case Tag::kTagPrint:
        return !selectedFilePathArray().isEmpty();
    case Tag::kTagSelectAll:
        return true;
    default:
        return false;
    }
}

void CalendarEventGroupViewController::remove()
{
    const QList<quint32> ids = selectedMasterIds();
    QStringList names;
    for (const quint32 id : ids) {
        const CalendarEventMasterObjectPtr master = m_controller ? m_controller->eventMasterObjectFromId(id) : nullptr;
        names.append(master ? master->eventName() : QString());
    }
    if (ids.isEmpty() || CalendarViewAlert::askToDelete(CalendarViewAlert::deleteEventsQuestion(names)) != 1)
        return;
    if (CalendarDBManager::deleteMasterEventObjects(ids) != kStatusOK)
        CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kCatalogWriteFailed);
}
