/*
 * Connects a scrolling stack of months, a title and a date jump control with the calendar hub.
 * initWithController must run first, since it makes the widgets that most methods then use without
 * a check. A new date in the jump control moves the stack, and the stack reports its first visible
 * month back for the title. Catalog changes collect the touched days in m_updateDates until
 * cacheObjectsDidUpdate hands them to the stack, while event changes make it show its events anew.
 * The selection lives in the stack, and the commands, menu rules and information panel read it
 * from there.
 */
#include "addons/calendar/controller/CalendarGroupViewController.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/dialogs/RegisterEventDialogController.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/views/CalendarGroupStackView.h"
#include "addons/calendar/views/CalendarMainViewController.h"
#include "addons/calendar/views/CalendarMonthView.h"
#include "addons/calendar/views/CalendarPrimaryImageQueue.h"
#include "addons/calendar/views/CalendarTitleView.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

LUMENO_REGISTER_CLASS(CalendarGroupViewController, platform::Object)

namespace {

using Tag = GXContextMenu::Tag;

} // namespace

CalendarGroupViewController::CalendarGroupViewController() = default;

// Cuts the links back to this object before the members go: the body runs first, and only then do
// the unique_ptrs destroy the menu and the main view. Otherwise the stack or the jump control
// could call a half-destroyed controller while they are torn down. The null checks cover an object
// that was destroyed without initWithController having run.
CalendarGroupViewController::~CalendarGroupViewController()
{
    if (m_stack) {
        m_stack->setGroupViewController(nullptr);
        m_stack->setController(nullptr);
    }
    if (m_contextMenu)
        m_contextMenu->setDelegate(nullptr);
    if (m_main)
        m_main->jumpViewController()->setDelegate(nullptr);
}

// Builds the widgets in dependency order: the main view first, then the stack inside it, and the
// months last, because createView needs both the stack and the jump control. A null controller
// still yields a view, but one without months and with no jump control delegate.
void CalendarGroupViewController::initWithController(CalendarViewController* controller)
{
    m_controller = controller;
    m_main = std::make_unique<CalendarMainViewController>();
    m_stack = new CalendarGroupStackView(m_main.get());
    m_stack->setController(controller);
    m_stack->setGroupViewController(this);
    m_main->setMainView(m_stack);
    m_main->titleView()->setFontSize(16);

    m_contextMenu = makeContextMenu({ Tag::kTagOpen, Tag::kTagRename, Tag::kTagRemove, Tag::kTagPrint,
                                      Tag::kTagSelectAll, Tag::kTagRegistEvent, Tag::kTagEvent, Tag::kTagEventShow,
                                      Tag::kTagEventHide, Tag::kTagFavorite });
    // Settings know more values than the menu does: 2 stays 2, and any other mode is shown in the
    // menu as 1. eventDisplayDidChange writes the menu's value back.
    if (controller && controller->settings())
        m_contextMenu->setEventValue(controller->settings()->showEventMode() == 2 ? 2 : 1);
    createView();
}

QWidget* CalendarGroupViewController::view()
{
    return m_main.get();
}

QWidget* CalendarGroupViewController::activeScrollView()
{
    return m_stack;
}

// Fills the stack with every month from the hub's start to its end, then gives the jump control
// the same range and puts it on the first month. The months are added before the delegate is set,
// so a date change reported by the jump control finds a filled stack.
void CalendarGroupViewController::createView()
{
    if (!m_controller)
        return;
    const int startYear = int(m_controller->calStartYear());
    const int startMonth = int(m_controller->calStartMonth());
    const int endYear = int(m_controller->calEndYear());
    const int endMonth = int(m_controller->calEndMonth());
    addStackViewObjects(startYear, startMonth, endYear, endMonth, false);
    CalendarJumpControlViewController* jump = m_main->jumpViewController();
    jump->setDelegate(this);
    jump->setStartYear(startYear, endYear);
    jump->setStartMonth(startMonth, endMonth);
    jump->setYear(startYear, startMonth, 0);
}

// Adds the months from the first date to the last, both included, in ascending order, at the top
// or the bottom of the stack. If the last date lies before the first, the loop doesn't run and an
// empty list is passed on.
void CalendarGroupViewController::addStackViewObjects(int fromYear, int fromMonth, int toYear, int toMonth, bool atTop)
{
    std::vector<CalendarMonthViewObjectPtr> months;
    // Counts months through from January of fromYear, so that a range across years is one plain
    // loop. From November 2022 to February 2023, last is 2 + 12 = 14 and k runs from 11 to 14.
    const int last = toMonth + 12 * (toYear - fromYear);
    for (int k = fromMonth; k <= last; ++k) {
        // December needs the correction because 12 / 12 is already 1. With fromYear 2022, k = 12
        // gives 2022 + 1 - 1 and month 12, while k = 13 gives 2023 and month 1.
        const int year = fromYear + k / 12 - (k % 12 == 0 ? 1 : 0);
        const int month = k % 12 == 0 ? 12 : k % 12;
        months.push_back(CalendarMonthViewObject::create(year, month, m_stack));
    }
    if (atTop)
        m_stack->insertObjectsToFirst(months);
    else
        m_stack->addObjects(months);
}

void CalendarGroupViewController::mainViewDidChange()
{
    // The host shows the view after this; focus it once it is on screen.
    m_stack->setFocus();
    // The zero timer runs once control is back in the event loop. With the stack as its context
    // object, Qt drops the call if the stack has been destroyed by then, and the visibility test
    // keeps a stack that is not on screen from taking the focus.
    QPointer<CalendarGroupStackView> stack(m_stack);
    QTimer::singleShot(0, m_stack, [stack] {
        if (stack && stack->isVisible())
            stack->setFocus();
    });
}

// Fits the stack and the jump control to a new start month without rebuilding the months that
// stay. An empty stack has no first month to compare with, so nothing happens then.
void CalendarGroupViewController::startTakendateDidChange()
{
    if (!m_controller || m_stack->count() == 0)
        return;
    const int year = int(m_controller->calStartYear());
    const int month = int(m_controller->calStartMonth());
    const CalendarMonthViewObjectPtr first = m_stack->objectAtIndex(0);
    // Year * 12 + month orders months across years: December 2023 is 24288 and January 2024 is
    // 24289. If the stack starts in January 2024 and the new start is November 2023, before is
    // December 2023, and November and December go in at the top without doubling January.
    if (year * 12 + month < first->year() * 12 + first->month()) {
        const QDate before = QDate(first->year(), first->month(), 1).addMonths(-1);
        addStackViewObjects(year, month, before.year(), before.month(), true);
    } else {
        // Reached when the start is later or unchanged; the index of the new start month tells the
        // stack how far to cut.
        m_stack->removeObjectsToFirst(m_stack->indexAtYear(year, month));
    }
    CalendarJumpControlViewController* jump = m_main->jumpViewController();
    jump->setStartYear(year, int(m_controller->calEndYear()));
    jump->setStartMonth(month, int(m_controller->calEndMonth()));
    // Year * 100 + month also orders correctly, as a month stays below 100. A jump control on May
    // 2023 (202305) moves up to a new start of November 2023 (202311); a later date is kept and
    // set again after the range has changed.
    if (jump->year() * 100 + jump->month() < year * 100 + month)
        jump->setYear(year, month, 0);
    else
        jump->setYear(jump->year(), jump->month(), 0);
}

// ---- Catalog changes -----------------------------------------------------------------------------

void CalendarGroupViewController::notifyDataBaseEventWillStart(const QString& state, const UpdateCorvexObjectsPtr& updates,
                                                               platform::Object* displayingView)
{
    (void)state;
    (void)updates;
    (void)displayingView;
}

// Decides whether a catalog change alters the events shown. Two states always do. An update of
// masters counts only while m_eventRedraw is set, and only if a master's event name or type
// changed or it was registered with or removed from an event. The result is kStatusOK either way.
StatusCode CalendarGroupViewController::notifyDataBaseEvent(const QString& state, const UpdateCorvexObjectsPtr& updates,
                                                            platform::Object* displayingView)
{
    (void)displayingView;
    bool redraw = state == QLatin1String(UpdateCorvexObjects::kRemoveAnalyzeInfos)
                  || state == QLatin1String(UpdateCorvexObjects::kUpdateEventObjects);
    if (!redraw && state == QLatin1String(UpdateCorvexObjects::kUpdateMasterObjects) && m_eventRedraw && updates) {
        const auto registered = updates->registeredMasterEvents();
        const auto unregistered = updates->unregisteredMasterEvents();
        for (const CorvexObjectPtr& master : updates->updateMasters()) {
            QStringList properties;
            updates->queryChangePropertiesWithMaster(master.get(), &properties);
            // The registration lists are searched by the master id as eight hexadecimal digits in
            // lower case, padded with zeros: id 255 becomes "000000ff". Another width or case
            // would find no match.
            const QString key = QStringLiteral("%1").arg(CalendarDBManager::masterIdOf(master), 8, 16, QLatin1Char('0'));
            if (properties.contains(QStringLiteral("eventName")) || properties.contains(QStringLiteral("eventType"))
                || registered.contains(key) || unregistered.contains(key)) {
                redraw = true;
                // One relevant master is enough, since showEvents takes no list of what changed.
                break;
            }
        }
    }
    if (redraw) {
        CalendarGroupStackView* stack = m_stack;
        // Goes through the main thread because Qt widgets may be touched only there.
        platform::MainThread::run([stack] { stack->showEvents(); }, true);
    }
    return kStatusOK;
}

// Added, removed and updated files all come here, since each of them only marks its day as
// changed. The set keeps one entry per day, so ten files of one day cost one update. Files without
// a valid day are skipped.
void CalendarGroupViewController::updateDateObjects(const CalendarFileObjectList& objects)
{
    for (const CalendarFileObjectPtr& file : objects) {
        const QDate day = file->takenDay();
        if (day.isValid())
            m_updateDates[CalendarDays::monthKey(day.year(), day.month())].insert(day.day());
    }
}

// Ends a round of catalog changes. The days are cleared only after the stack has received them, so
// the next round starts empty and doesn't refresh the same days again.
void CalendarGroupViewController::cacheObjectsDidUpdate()
{
    m_stack->updateCalendarItems(m_updateDates);
    m_updateDates.clear();
}

// ---- Information panel -----------------------------------------------------------------------------

int CalendarGroupViewController::imageCountForInfoView() const
{
    // A focused event takes precedence here, unlike in open and registerEvent, which try the
    // selected days first.
    return isEventItemSelected() ? m_stack->eventItemImageCountForInfoView() : m_stack->itemImageCountForInfoView();
}

// A negative count means there is nothing to describe and clears the panel, while 0 is a real
// count and is displayed. Without a host, or without its information view, the panel is left as it
// is.
void CalendarGroupViewController::updateInfoView()
{
    if (!m_controller)
        return;
    const int count = imageCountForInfoView();
    if (count < 0) {
        m_controller->clearInfoView();
        return;
    }
    IDiraVudeInterface* host = m_controller->diraVudeIF();
    auto* info = host ? host->queryInterface<IDiraVudeInfoView>(QStringLiteral("IDiraVudeInfoView")) : nullptr;
    if (!info)
        return;
    info->displayInfoView({ QVariantMap { { QStringLiteral("Title"), CalendarBundle::localizedString(QStringLiteral("Calendar_00011")) },
                                          { QStringLiteral("Type"), QStringLiteral("String") },
                                          { QStringLiteral("Value"), QString::asprintf("%d", count) } } });
}

// ---- Jump control and title --------------------------------------------------------------------------

void CalendarGroupViewController::setJumpYear(qint32 year, qint32 month, qint32 day)
{
    (void)day;
    // The day is dropped and 0 passed instead, as in the other calls to the jump control here,
    // because this view works by months.
    m_main->jumpViewController()->setYear(year, month, 0);
}

void CalendarGroupViewController::jumpToYear(qint32 year, qint32 month, qint32 day)
{
    (void)day;
    m_main->jumpViewController()->jumpToYear(year, month, 0);
}

void CalendarGroupViewController::setJumpStopWhenTextDidEndEditing(bool stop)
{
    m_main->jumpViewController()->setJumpStopWhenTextDidEndEditing(stop);
}

CalendarDateComponents CalendarGroupViewController::titleDate() const
{
    return CalendarDateComponents(qint32(m_main->titleView()->year()), qint32(m_main->titleView()->month()),
                                  qint32(m_main->titleView()->day()));
}

CalendarDateComponents CalendarGroupViewController::jumpControlDate() const
{
    return CalendarDateComponents(m_main->jumpViewController()->year(), m_main->jumpViewController()->month(), 0);
}

void CalendarGroupViewController::jumpControlDidDateChange(CalendarJumpControlViewController* control, int year,
                                                           int month, int day)
{
    (void)control;
    (void)day;
    m_stack->displayTo(year, month);
}

void CalendarGroupViewController::jumpControlDidViewChange(CalendarJumpControlViewController* control)
{
    (void)control;
    // The jump control's view change acts as the open command, so it leads to the focused selected
    // day or else to the focused event.
    open();
}

// Keeps the title on the month at the top while the stack scrolls. If the index yields no month,
// or a year of 0, the title keeps its last date.
void CalendarGroupViewController::stackViewDidVirtualizingSubviews(int firstVisibleIndex)
{
    int year = 0;
    int month = 0;
    if (m_stack->yearMonthAtIndex(firstVisibleIndex, &year, &month) && year != 0) {
        m_main->titleView()->setYear(quint32(year));
        m_main->titleView()->setMonth(quint32(month));
    }
}

void CalendarGroupViewController::setJumpControlWithfocusItem()
{
    const QDate focus = m_stack->focusDate();
    if (focus.isValid())
        m_main->jumpViewController()->setYear(focus.year(), focus.month(), 0);
}

void CalendarGroupViewController::pauseThumbnailLoading()
{
    m_stack->primaryImageQueue()->setSuspended(true);
}

void CalendarGroupViewController::resumeThumbnailLoading()
{
    m_stack->primaryImageQueue()->setSuspended(false);
}

void CalendarGroupViewController::selectAtYear(qint32 year, qint32 month, qint32 day)
{
    m_stack->selectAtYear(year, month, day);
}

void CalendarGroupViewController::clearEventItems()
{
    // Clears both the focused and the hovered event. With the focus gone, isEventItemSelected
    // turns false, and the menu rules and the panel's count follow.
    m_stack->setSelectAndFocusEventItem(std::nullopt);
    m_stack->setMouseOverEventItem(std::nullopt);
}

bool CalendarGroupViewController::isItemSelected()
{
    return m_stack->isItemSelected();
}

void CalendarGroupViewController::viewChangeButtonEnabled(bool enabled)
{
    m_main->jumpViewController()->viewChangeButton()->setEnabled(enabled);
}

// ---- Selection -------------------------------------------------------------------------------------

QStringList CalendarGroupViewController::selectedFilePathArray()
{
    if (!m_controller)
        return {};
    // Files are joined day by day in the order of selectedDates. focusedItemIndexOfSelectedItems
    // walks the same list, so a change of order has to be made in both.
    CalendarFileObjectList files;
    for (const QDate& date : m_stack->selectedDates())
        files += m_controller->fileObjectsAtDay(date);
    return m_controller->filePathArrayWithFileObjects(files);
}

// Finds the index of the focused day's first file by adding up the files of the selected days
// before it. With days of 3, 2 and 4 files and the focus on the third, the result is 5. It is 0 if
// the focus is on none of the selected days.
quint32 CalendarGroupViewController::focusedItemIndexOfSelectedItems(const QStringList& paths)
{
    (void)paths;
    if (!m_controller)
        return 0;
    const QDate focus = m_stack->focusSelectedDate();
    quint32 count = 0;
    for (const QDate& date : m_stack->selectedDates()) {
        if (date == focus)
            return count;
        count += quint32(m_controller->fileObjectsAtDay(date).size());
    }
    return 0;
}

bool CalendarGroupViewController::isEventItemSelected() const
{
    return m_stack->focusEventItemInfo().has_value();
}

// Every selected day must have room for an event: a day with 3 events still passes, but a single
// day with 4 turns the whole selection down. An empty selection is turned down too.
bool CalendarGroupViewController::isEnabledRegistEvent()
{
    const QList<QDate> dates = m_stack->selectedDates();
    if (dates.isEmpty() || !m_controller)
        return false;
    for (const QDate& date : dates) {
        if (m_controller->eventSubObjectsAtDay(date).size() > 3)
            return false;
    }
    return true;
}

bool CalendarGroupViewController::canEnableEventRegistButton()
{
    // A focused event enables the button by itself, whatever the limit per day says, because
    // registerEvent then edits that event instead of adding one.
    return (m_stack->isItemSelected() && isEnabledRegistEvent()) || isEventItemSelected();
}

// ---- Commands ----------------------------------------------------------------------------------------

void CalendarGroupViewController::open()
{
    // Selected days win over an event. If days are selected but none has a valid focus, nothing
    // opens; the event is not tried as a substitute.
    if (m_stack->isItemSelected()) {
        const QDate date = m_stack->focusSelectedDate();
        if (date.isValid())
            m_stack->openDayLater(date.year(), date.month(), date.day());
    } else if (const std::optional<CalendarEventItemInfo> item = m_stack->focusEventItemInfo()) {
        m_stack->openEventLater(item->eventMasterId());
    }
}

// Runs the event dialog in one of two modes: selected days register a new event, and otherwise a
// focused event is edited. With neither, or if the event's master can't be found, it returns
// before background registering is stopped, so no early exit leaves it stopped.
void CalendarGroupViewController::registerEvent()
{
    if (!m_controller)
        return;
    RegisterEventDialogController dialog(m_controller, m_main->window());
    const QList<QDate> dates = m_stack->selectedDates();
    if (!dates.isEmpty()) {
        QList<QDateTime> days;
        for (const QDate& date : dates)
            days.append(CalendarDays::dayStart(date));
        dialog.setMode(RegisterEventDialogController::kModeRegister);
        dialog.setSelectedDates(days);
    } else if (const std::optional<CalendarEventItemInfo> item = m_stack->focusEventItemInfo()) {
        const CalendarEventMasterObjectPtr master = m_controller->eventMasterObjectFromId(item->eventMasterId());
        if (!master)
            return;
        dialog.setMode(RegisterEventDialogController::kModeEdit);
        dialog.setEventMasterObj(master);
    } else {
        return;
    }
    dialog.setFilePathArray(selectedFilePathArray());
    dialog.awakeFromNib();
    // Background registering rests while the dialog runs. The helper is fetched once, so the stop
    // and the later start reach the same object, and both are skipped if no helper exists.
    CORVEXHelper* helper = CORVEXHelper::existingInstance();
    if (helper)
        helper->stopBackgroundRegistering();
    dialog.exec();
    if (helper)
        helper->startBackgroundRegistering();
}

void CalendarGroupViewController::selectAll()
{
    m_stack->selectAll();
}

void CalendarGroupViewController::remove()
{
    // Tests for files and not for selected days, so days without files fall through to the event
    // branch and do nothing there if no event is focused.
    if (const QStringList paths = selectedFilePathArray(); !paths.isEmpty()) {
        bool canceled = false;
        CalendarDBManager::removeFileObjects(paths, &canceled, m_main->window());
    } else if (isEventItemSelected()) {
        m_stack->removeEventItem();
    }
}

void CalendarGroupViewController::rename()
{
    m_stack->rename();
}

// ---- Menus ---------------------------------------------------------------------------------------------

bool CalendarGroupViewController::isMenuItemEnabled(qint32 tag, const MenuState& state)
{
    // Ratings need a favorite value from 0 to 5; the default of -1 in MenuState disables them all.
    if (isRatingTag(tag))
        return state.favoriteValue >= 0 && state.favoriteValue <= 5;
    switch (tag) {
    case Tag::kTagOpen:
        return state.daySelected || state.eventFocused;
    case Tag::kTagRename:
        return state.eventFocused;
    case Tag::kTagRemove:
        return state.selectedDaysHaveFiles || state.eventFocused;
    case Tag::kTagPrint:
        return state.selectedDaysHaveFiles;
    // These items act on the whole stack of days, so they are off while an event has the focus.
    case Tag::kTagSelectAll:
    case Tag::kTagEvent:
    case Tag::kTagEventShow:
    case Tag::kTagEventHide:
        return !state.eventFocused;
    case Tag::kTagRegistEvent:
        return state.registerEnabled;
    case Tag::kTagOcr:
        return false;
    default:
        return true;
    }
}

// Gathers a snapshot for isMenuItemEnabled, which works from its arguments alone. The paths are
// fetched once and serve both the file test and the favorite value.
CalendarGroupViewController::MenuState CalendarGroupViewController::menuState()
{
    MenuState state;
    state.daySelected = m_stack->isItemSelected();
    state.eventFocused = isEventItemSelected();
    const QStringList paths = selectedFilePathArray();
    state.selectedDaysHaveFiles = !paths.isEmpty();
    state.registerEnabled = isEnabledRegistEvent();
    state.favoriteValue = CalendarDBManager::favoriteValueOfPathArray(paths);
    return state;
}

QString CalendarGroupViewController::menuTitleKey(qint32 tag) const
{
    switch (tag) {
    case Tag::kTagRename:
        return QStringLiteral("Calendar_00074");
    case Tag::kTagRegistEvent:
        return QStringLiteral("Calendar_00079");
    default:
        return CalendarContextMenuMode::menuTitleKey(tag);
    }
}

bool CalendarGroupViewController::isItemEnabled(qint32 tag, QAction* item)
{
    (void)item;
    // The state is taken anew for each item asked about, so it matches the selection at that
    // moment, at the price of collecting the selected files each time.
    return isMenuItemEnabled(tag, menuState());
}

void CalendarGroupViewController::registerEventFromMenu()
{
    if (m_controller)
        m_controller->registerEvent();
}

// The new mode is stored before the stack is told to show its events, as showEvents is given no
// mode of its own. Without settings the choice isn't stored, but the stack is still asked.
void CalendarGroupViewController::eventDisplayDidChange()
{
    if (m_controller && m_controller->settings())
        m_controller->settings()->setShowEventMode(m_contextMenu->eventValue());
    m_stack->showEvents();
}
