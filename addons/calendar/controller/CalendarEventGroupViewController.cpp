/*
 * Shows the calendar's events as one group of picture cells and runs the commands on them.
 * buildGroups() collects the events from the controller's periods and reads their files from the
 * catalog; each cell object keeps its event's master id, so commands look the event up again by id
 * instead of holding on to a cell. Rename and delete write to the catalog only. The list catches
 * up through notifyDataBaseEvent() and cacheObjectsDidUpdate(), which rebuild it first and refresh
 * the information panel second, because the panel is read from the rebuilt list's selection.
 */
#include "addons/calendar/controller/CalendarEventGroupViewController.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/dialogs/RegisterEventDialogController.h"
#include "addons/calendar/model/CalendarEventCategories.h"
#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarViewAlert.h"
#include "addons/calendar/views/CalendarCellNameEditor.h"
#include "addons/calendar/views/CalendarColors.h"
#include "addons/calendar/views/CalendarMainViewController.h"

#include "catalog/db/UpdateCorvexObjects.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/ui/InterfaceFont.h"
#include "common/util/GXHelper.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

LUMENO_REGISTER_CLASS(CalendarEventGroupViewController, platform::Object)

namespace {

using Tag = GXContextMenu::Tag;

// Only a count of exactly 1 takes the singular text; 0 goes through the counted text like 2 or
// more, so an event without files reads as a number too.
QString fileCountText(int count)
{
    return count == 1 ? CalendarBundle::localizedString(QStringLiteral("Calendar_EventFileCountOne"))
                      : CalendarBundle::localizedString(QStringLiteral("Calendar_EventFileCount")).arg(count);
}

// One event of the list: its primary picture, known by the event, and its number of files.
class CalendarEventListObject : public GXThumbnailCollectionViewItemObject {
public:
    // Name and count are a snapshot taken when the list is built. They change only when
    // buildGroups() makes new objects, so code that needs the current values asks the catalog or
    // the controller with masterId().
    CalendarEventListObject(const QString& path, quint32 masterId, const QString& name, int fileCount)
        : GXThumbnailCollectionViewItemObject(path)
        , m_masterId(masterId)
        , m_name(name)
        , m_fileCount(fileCount)
    {
        // An event without pictures is listed all the same.
        setAcceptsCanAddObjectChecks(false);
    }
    quint32 masterId() const { return m_masterId; }
    QString name() const { return m_name; }
    int fileCount() const { return m_fileCount; }
    QString accessibleName() const override { return m_name; }
    QString accessibleDescription() const override { return fileCountText(m_fileCount); }

private:
    quint32 m_masterId;
    QString m_name;
    int m_fileCount;
};

// The cell of an event: its picture, with the number of its files in a badge at the top right,
// over the event's name.
class CalendarEventListItem : public GXThumbnailCollectionViewItem {
public:
    using GXThumbnailCollectionViewItem::GXThumbnailCollectionViewItem;
    // Carries over the cell size only; the copy starts without the event object of the cell it was
    // made from. Without this override a copy would not be a CalendarEventListItem and would lose
    // the badge and the event name.
    std::unique_ptr<GXCollectionViewItem> copy() const override
    {
        return std::make_unique<CalendarEventListItem>(viewSize());
    }
    QString labelText() const override
    {
        // The cast gives null both for a cell that has no object yet and for an object of another
        // kind; either way the base class chooses the label.
        const auto* event = dynamic_cast<const CalendarEventListObject*>(thumbnailObject());
        return event ? event->name() : GXThumbnailCollectionViewItem::labelText();
    }
    void paint(QPainter* painter, GXCollectionView* view) override
    {
        // The base class paints first so that the badge lies on top of the picture.
        GXThumbnailCollectionViewItem::paint(painter, view);
        const auto* event = dynamic_cast<const CalendarEventListObject*>(thumbnailObject());
        if (!event)
            return;
        const QRectF image = imageFrame(viewSize());
        const QString count = QString::number(event->fileCount());
        // The badge is drawn at full opacity whatever the painter was left with, and save/restore
        // keeps the font and opacity from reaching whatever is painted next.
        painter->save();
        painter->setOpacity(1.0);
        painter->setFont(interfaceFont(11));
        CalendarColors::drawImageCountBadge(painter, count, image.right(), image.top() + 5);
        painter->restore();
    }
};

} // namespace

namespace {
// Width and height of a cell at scale 1. smallestScale() divides by it, so the prototype and the
// lower limit of the scale have to use the same value.
constexpr double kEventCellSide = 128;
} // namespace

std::shared_ptr<GXCollectionViewItem> CalendarEventGroupViewController::makeItemPrototype() const
{
    return std::make_shared<CalendarEventListItem>(QSizeF(kEventCellSide, kEventCellSide));
}

// Finds the scale at which the widest category or subcategory name just fits a cell. With a widest
// name of 100.3 pixels the width needed is 101 + 5 = 106, and 106 / 128 gives about 0.83. A name
// wider than 123 pixels gives a result above 1, so cells can be forced larger than their base
// size.
double CalendarEventGroupViewController::smallestScale()
{
    const QFontMetricsF metrics(GXThumbnailCollectionViewItem::labelFont());
    double widest = 0;
    const auto measure = [&](const CalendarEventCategoryPtr& category) {
        // Both the current and the default name are measured, so the limit holds whichever of the
        // two an event carries.
        widest = std::max({ widest, metrics.horizontalAdvance(category->name()), metrics.horizontalAdvance(category->defaultName()) });
    };
    for (const CalendarEventCategoryPtr& category : CalendarEventCategories::categories()->objects()) {
        measure(category);
        for (const CalendarEventCategoryPtr& sub : category->subCategories())
            measure(sub);
    }
    // The label keeps 2 pixels free on each side and is measured in whole pixels.
    return (std::ceil(widest) + 5) / kEventCellSide;
}

void CalendarEventGroupViewController::sliderValueChanged(double value)
{
    // The base class applies the slider's value first and the limit is enforced afterwards on the
    // stack view. In the other order the base class would overwrite the corrected scale. Only the
    // view's scale is raised here; the slider's own value is not written back.
    CalendarThumbnailModeController::sliderValueChanged(value);
    if (stackView() && stackView()->scale() < smallestScale())
        stackView()->setScale(smallestScale());
}

// Yields one group with one object for each event, or no group at all. Paths and objects are
// appended together, so the same index in both lists means the same event.
QList<CalendarThumbnailModeController::Group> CalendarEventGroupViewController::buildGroups() const
{
    Group group;
    group.title = CalendarBundle::localizedString(QStringLiteral("Calendar_00080"));
    if (m_controller) {
        CalendarEventMasterObjectList masters;
        // The controller hands out periods, not events, so an event with three periods turns up
        // three times. It is taken at its first period and skipped afterwards, which also fixes
        // its place in the list. Periods without an event are passed over.
        for (const CalendarEventSubObjectPtr& period : m_controller->subEventObjects()) {
            const CalendarEventMasterObjectPtr master = period->eventMaster();
            if (master && !masters.contains(master))
                masters.append(master);
        }
        for (const CalendarEventMasterObjectPtr& master : masters) {
            // Counted as the catalog holds the event now: a file that left the library, or
            // the event, is not counted, whatever the hub's event records still say.
            const QStringList files = CalendarDBManager::getEventFilePathArray(master->eventMasterId());
            // The event's own primary file is preferred, then the first file the catalog lists.
            // value(0) gives an empty string for an empty list, so an event without files still
            // gets a cell, with an empty path and a count of 0.
            QString path = master->eventPrimaryFilePath();
            if (path.isEmpty())
                path = files.value(0);
            group.paths.append(path);
            group.objects.push_back(std::make_shared<CalendarEventListObject>(path, master->eventMasterId(),
                                                                              master->eventName(), int(files.size())));
        }
    }
    // No events: no group either, so that the list says what goes there.
    if (group.objects.empty())
        return {};
    return { group };
}

QString CalendarEventGroupViewController::emptyMessage() const
{
    return CalendarBundle::localizedString(QStringLiteral("Calendar_NoEvents"));
}

// The id makes the key, for example "event 12", so a selected event is found again after its
// picture or name has changed. Two events that share the same picture also stay apart, which a key
// made from the path could not ensure. Objects of other kinds keep the base class's key.
QString CalendarEventGroupViewController::selectionKeyOf(const GXCollectionViewItemObjectPtr& object) const
{
    const auto* event = dynamic_cast<const CalendarEventListObject*>(object.get());
    return event ? QStringLiteral("event %1").arg(event->masterId()) : CalendarThumbnailModeController::selectionKeyOf(object);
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
    // The callback runs when the edit is finished, and the list may have been rebuilt by then. It
    // therefore captures the id and not the event object, and looks the master up again; if the
    // event is gone by that time, nothing is written.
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

// Common starting point of the commands and of the enabled states. The result is empty before the
// stack view exists, and objects that are not events are left out.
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

// Joins the files of all selected events in selection order. A file that belongs to two of them is
// listed once, at its first place: events with files A, B and B, C give A, B, C.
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
    // With several events selected the first one is opened. The id is read now and the call is put
    // off to the next turn of the event loop, so that the mouse or menu handler which led here has
    // returned before the controller changes the view.
    const quint32 id = ids.first();
    QTimer::singleShot(0, qApp, [controller, id] { controller->showEventViewAt(id); });
}

void CalendarEventGroupViewController::registerEvent()
{
    const QList<quint32> ids = selectedMasterIds();
    // An edit concerns exactly one event; with none or several selected the call does nothing.
    // This is the same condition as in canEnableEventRegistButton().
    if (ids.size() != 1 || !m_controller)
        return;
    const CalendarEventMasterObjectPtr master = m_controller->eventMasterObjectFromId(ids.first());
    if (!master)
        return;
    RegisterEventDialogController dialog(m_controller, m_main->window());
    // Mode, event and files are handed over before awakeFromNib() sets the dialog up, and exec()
    // then blocks until it is closed. The result is not used here: a stored change reaches the
    // list through notifyDataBaseEvent().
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
        platform::MainThread::run(
            [this] {
                reload();
                updateInfoView();
            },
            true);
    return kStatusOK;
}

void CalendarEventGroupViewController::cacheObjectsDidUpdate()
{
    // Files left the library, moved or came: the events' counts follow.
    reload();
    updateInfoView();
}

void CalendarEventGroupViewController::updateInfoView()
{
    if (!m_controller)
        return;
    // The focused event when it is selected, else the first selected one.
    GXCollectionViewItemObjectPtr shown = m_stack ? m_stack->focusedCollectionViewObject() : nullptr;
    if (!shown || !shown->selected()) {
        const GXObjectList selection = m_stack ? m_stack->collectionViewObjectsOfSelection() : GXObjectList();
        shown = selection.empty() ? nullptr : selection.front();
    }
    const auto* event = dynamic_cast<const CalendarEventListObject*>(shown.get());
    // Name, type and periods are read from the catalog and not from the cell, so the panel shows
    // what is stored even if the cell is older. An empty selection and an event the catalog no
    // longer knows both end in a cleared panel.
    const CalendarEventMasterObjectPtr master = event
        ? CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(event->masterId()))
        : nullptr;
    if (!master) {
        m_controller->clearInfoView();
        return;
    }
    IDiraVudeInterface* host = m_controller->diraVudeIF();
    // The host, and the panel interface it is asked for, may both be absent; the rows are then not
    // built at all.
    auto* panel = host ? host->queryInterface<IDiraVudeInfoView>(QStringLiteral("IDiraVudeInfoView")) : nullptr;
    if (panel)
        panel->displayInfoView(infoViewRows(*master, int(CalendarDBManager::getEventFileObjects(master->eventMasterId()).size())));
}

// Always returns five rows in fixed order: name, category, subcategory, periods, number of files.
// An unknown category leaves its own value and the subcategory's empty instead of dropping the
// rows.
QVariantList CalendarEventGroupViewController::infoViewRows(const CalendarEventMasterObject& master, int fileCount)
{
    const auto categories = CalendarEventCategories::categories();
    const CalendarEventCategoryPtr category = categories->categoryWithId(qint32(master.eventType()));
    const CalendarEventCategoryPtr subCategory = category ? category->subCategoryWithId(qint32(master.eventSubType())) : nullptr;
    CalendarEventSubObjectList periods = master.eventSubObjectArray();
    // The sort works on a local copy, so the event keeps its own order. Being stable, it leaves
    // periods with the same start date in the order they were stored.
    std::stable_sort(periods.begin(), periods.end(), [](const CalendarEventSubObjectPtr& a, const CalendarEventSubObjectPtr& b) {
        return a->startDate() < b->startDate();
    });
    QStringList spans;
    for (const CalendarEventSubObjectPtr& period : std::as_const(periods)) {
        // Start and end are compared as local days, not as points in time. A period from 9:00 to
        // 17:00 on one day shows a single date; one that ends on a later day shows both dates in
        // the localized range text.
        const QDate start = CalendarDays::localDay(period->startDate());
        const QDate end = CalendarDays::localDay(period->endDate());
        spans << (start == end ? CalendarDays::mediumDate(start)
                               : CalendarBundle::localizedString(QStringLiteral("Calendar_00141"))
                                     .arg(CalendarDays::mediumDate(start), CalendarDays::mediumDate(end)));
    }
    const auto row = [](const char* key, const QString& value) {
        return QVariantMap { { QStringLiteral("Title"), CalendarBundle::localizedString(QString::fromLatin1(key)) },
                             { QStringLiteral("Type"), QStringLiteral("String") },
                             { QStringLiteral("Value"), value } };
    };
    return { row("Calendar_00145", master.eventName()),
             row("Calendar_00146", category ? category->name() : QString()),
             row("Calendar_00139", subCategory ? subCategory->name() : QString()),
             row("Calendar_00140", spans.join(QLatin1Char(','))),
             row("Calendar_00011", QString::asprintf("%d", fileCount)) };
}

bool CalendarEventGroupViewController::isItemEnabled(qint32 tag, QAction* item)
{
    (void)item;
    // Counts events, not files; only Print goes by files.
    const int count = int(selectedMasterIds().size());
    switch (tag) {
    case Tag::kTagOpen:
    case Tag::kTagRename:
    case Tag::kTagRegistEvent:
        return count == 1;
    case Tag::kTagRemove:
        return count > 0;
    case Tag::kTagPrint:
        // An event may have no files, so a selection alone is not enough for printing. The files
        // are read from the catalog each time the state is asked for.
        return !selectedFilePathArray().isEmpty();
    case Tag::kTagSelectAll:
        return true;
    default:
        return false;
    }
}

void CalendarEventGroupViewController::remove()
{
    // The ids are taken once, before the question appears, so the events deleted are the ones the
    // question named.
    const QList<quint32> ids = selectedMasterIds();
    QStringList names;
    for (const quint32 id : ids) {
        const CalendarEventMasterObjectPtr master = m_controller ? m_controller->eventMasterObjectFromId(id) : nullptr;
        // An event that cannot be found adds an empty name, which keeps the number of names equal
        // to the number of ids.
        names.append(master ? master->eventName() : QString());
    }
    // The empty selection is tested first, so no question appears when there is nothing to delete.
    // Any answer other than 1 leaves the catalog untouched.
    if (ids.isEmpty() || CalendarViewAlert::askToDelete(CalendarViewAlert::deleteEventsQuestion(names)) != 1)
        return;
    if (CalendarDBManager::deleteMasterEventObjects(ids) != kStatusOK)
        CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kCatalogWriteFailed);
}

QString CalendarEventGroupViewController::filesName() const
{
    return CalendarBundle::localizedString(QStringLiteral("Calendar_EventListName"), QStringLiteral("Events"));
}
