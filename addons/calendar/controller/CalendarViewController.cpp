/*
 * Switches the calendar between its display modes, keeps the caches of files and event periods
 * that the modes read, and forwards user actions to services queried from the host. A mode change
 * runs through changeCurrentView, updateView and updateMainView, which replaces the one active
 * mode controller. Catalog changes enter at notifyDataBaseEvent, are applied to the caches on the
 * main thread and then go to the active controller as removed, added and updated lists. The
 * constructor has to compute the end of the calendar range before it fills the file cache, because
 * files after that end are left out.
 */
#include "addons/calendar/controller/CalendarViewController.h"

#include "addons/calendar/controller/CalendarView.h"
#include "addons/calendar/controller/ICalendarFileSelectable.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarDays.h"

#include "catalog/db/FileInformation.h"
#include "catalog/objects/CorvexFileObject.h"
#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudePrint.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/contract/PlaceHolderView.h"
#include "common/counters/SurveyWrapper.h"
#include "common/util/FileUtility.h"
#include "shared/viewsupport/GXContextMenu.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"

#include <QFileInfo>
#include <QMenu>

#include <algorithm>

namespace {

constexpr const char* kLiaisonNotification = "responseLiaisonResultNotification";

// Shooting time, then name without regard to case; a record without a date is equal.
bool fileBefore(const CalendarFileObjectPtr& a, const CalendarFileObjectPtr& b)
{
    return CalendarDBManager::fileObjSort(*a, *b) < 0;
}

// Guards against settings that hold a value the menus do not know: a stored sort order of 3
// checked against { 1, 2 } yields the fallback, while 2 is returned as it is.
qint32 validOr(qint32 value, std::initializer_list<qint32> valid, qint32 fallback)
{
    return std::find(valid.begin(), valid.end(), value) != valid.end() ? value : fallback;
}

// Finds the tree node by the add-on id together with the unique key. With execute the menu is
// asked to run the node as well as select it; without a host or a global menu nothing happens, so
// callers must not count on the view having changed.
void selectCalendarNode(IDiraVudeInterface* host, const QString& uniqueKey, bool execute)
{
    auto* menu = host ? host->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu")) : nullptr;
    if (!menu)
        return;
    DiraVudeGlobalMenuNodeInfo node;
    const QVariantMap attributes { { QStringLiteral("AddOnId"), QString::fromLatin1(CalendarBundle::kAddOnId) },
                                   { QStringLiteral("Uniquekey"), uniqueKey } };
    node.setAttribute(&attributes);
    if (execute)
        menu->selectExecuteNode(&node);
    else
        menu->selectNode(&node);
}

} // namespace

// An invalid date is stored as 0/0/0, which the range code treats as "no date".
void CalendarViewController::Ymd::set(const QDate& d)
{
    year = d.isValid() ? quint32(d.year()) : 0;
    month = d.isValid() ? quint32(d.month()) : 0;
    day = d.isValid() ? quint32(d.day()) : 0;
}

// Creates a registered class by name and checks its type before handing it over. The holder
// becomes the owner and the returned pointer is only borrowed from it. If the name is unknown or
// the object is not a T, the result is null and the holder keeps what it had.
template <class T>
T* CalendarViewController::makeByName(const char* className, std::unique_ptr<platform::Object>* holder)
{
    std::unique_ptr<platform::Object> object = platform::ClassRegistry::create(QString::fromLatin1(className));
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        return nullptr;
    *holder = std::move(object);
    // Ownership has already moved to the holder here, so the object is owned while its own
    // initialisation calls back into this controller.
    typed->initWithController(this);
    return typed;
}

CalendarViewController::CalendarViewController(IDiraVudeInterface* diraVudeIF)
    : m_view(std::make_unique<CalendarView>())
    , m_controlPlaceHolderView(std::make_unique<PlaceHolderView>())
    , m_diraVudeIF(diraVudeIF)
    , m_settings(std::make_unique<CalendarViewSettings>())
    , m_counterFileName(QStringLiteral("calendar.srv"))
{
    m_controlPlaceHolderView->setObjectName(QStringLiteral("controlPlaceHolderView"));
    m_settings->load();
    // The panels belong to the calendar's own view classes; without them the calendar still
    // runs, with empty place holders.
    m_functionPanel = makeByName<CalendarFunctionPanel>("CalendarFuncViewController", &m_functionPanelObject);
    // makeByName initialises a panel at once, while the resources and the survey do not exist yet
    // and the caches are empty. Of the state set up in this body, a panel's initWithController can
    // rely on the loaded settings but not on those.
    m_controlBar = makeByName<CalendarControlBar>("CalendarControlViewController", &m_controlBarObject);
    m_menuController = makeByName<CalendarMenuController>("CalendarMenuController", &m_menuControllerObject);
    if (m_functionPanel)
        m_view->bottomPlaceHolderView()->setDisplayView(m_functionPanel->view());
    if (m_controlBar)
        m_controlPlaceHolderView->setDisplayView(m_controlBar->view());
    // The plain menu is built just for the case without a menu controller; addOnMenu picks between
    // the two in the same way.
    if (!m_menuController)
        m_fallbackMenu = std::make_unique<QMenu>(CalendarBundle::localizedString(QStringLiteral("Calendar_00020")));

    m_survey = std::make_unique<SurveyWrapper>();
    m_survey->initialize();
    const QByteArray counterFile = m_counterFileName.toUtf8();
    m_survey->initializeCounterInfo(counterFile.constData(), nullptr, 0);
    m_resources = std::make_unique<CalendarViewResource>();
    // Sets the empty state first: no earliest file, and a calendar that starts on the first day of
    // the current month. If the file cache stays empty, this is the range that remains.
    setStartTakenDate(QDateTime());
    // Has to come before createCacheFileObjects, which drops records dated after m_calEnd.
    computeCalendarRangeEnd();
    createCacheFileObjects();
    createCacheEventObjects();
    m_liaisonObserver = platform::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(kLiaisonNotification), this, [this](const platform::Notification& notification) {
            // A result that arrives once the controller is marked as destroyed is dropped, since
            // the handler works on the active view.
            if (m_destroyed)
                return;
            responseLiaisonResult(notification.userInfo.value(QStringLiteral("resultParam")));
        });
}

CalendarViewController::~CalendarViewController()
{
    // The observer goes first, so that no liaison result can reach the controller while its parts
    // are being taken down.
    platform::NotificationCenter::defaultCenter().removeObserver(m_liaisonObserver);
    releaseActiveViewController();
    if (m_survey)
        m_survey->terminate();
    // The panels' views live in the calendar's place holders: take them out before both go.
    m_view->bottomPlaceHolderView()->setDisplayView(nullptr);
    m_controlPlaceHolderView->setDisplayView(nullptr);
    // The owners are released here explicitly, while m_view and the control place holder still
    // exist; left to member destruction, the order would depend on how the members are declared.
    m_menuControllerObject.reset();
    m_controlBarObject.reset();
    m_functionPanelObject.reset();
}

// Detaches the view from the place holder before its controller is destroyed, and clears the
// borrowed pointer before the owner. Code that runs during the controller's destruction therefore
// finds m_activeController null and not a half-destroyed object.
void CalendarViewController::releaseActiveViewController()
{
    if (!m_activeController)
        return;
    m_view->calendarPlaceHolderView()->setDisplayView(nullptr);
    m_activeController = nullptr;
    m_activeControllerObject.reset();
}

// Settings are written here because the destructor does not save them. The view never refuses to
// be closed.
bool CalendarViewController::canDestroyView()
{
    saveSettings();
    return true;
}

// ---- Caches -------------------------------------------------------------------------------

CalendarFileObjectList CalendarViewController::fileObjectsAtYear(int year, int month, int day) const
{
    // An impossible date such as 30 February becomes an invalid QDate, and since undated records
    // are not cached, the result is an empty list.
    return fileObjectsAtDay(QDate(year, month, day));
}

CalendarFileObjectList CalendarViewController::fileObjectsAtDay(const QDate& day) const
{
    // The caller gets its own list, but the records in it are shared with the cache: changing a
    // record changes it for everyone who holds it.
    return m_cacheFileObjects.value(day);
}

CalendarFileObjectPtr CalendarViewController::fileObjectAtFileId(quint32 fileId) const
{
    return m_fileIndex.value(fileId);
}

CalendarEventMasterObjectList CalendarViewController::eventMasterObjectsWithYear(int year, int month) const
{
    return m_ymCacheEventObjects.value(CalendarDays::monthKey(year, month));
}

CalendarEventMasterObjectPtr CalendarViewController::eventMasterObjectFromId(quint32 masterId) const
{
    // The id is looked up as a signed 32-bit number widened to 64 bits, so 4294967295 is searched
    // for as -1.
    return m_idCacheEventObjects.value(qint64(qint32(masterId)));
}

CalendarEventSubObjectList CalendarViewController::eventSubObjectsAtDate(const QDateTime& day) const
{
    return eventSubObjectsAtDay(CalendarDays::localDay(day));
}

CalendarEventSubObjectList CalendarViewController::eventSubObjectsAtDay(const QDate& day) const
{
    return m_ymdCacheSubEventObjects.value(day);
}

// Returns the row given by createEventOrderTable, or 0 for a period that has none yet. Rows start
// at 1, so 0 cannot be mistaken for a real one, and the table's construction depends on that.
qint32 CalendarViewController::eventOrderWithMasterId(quint32 masterId, qint32 subId) const
{
    return m_eventOrderTable.value(RowKey { masterId, subId }, 0);
}

CalendarEventSubObjectList CalendarViewController::subEventObjects() const
{
    CalendarEventSubObjectList all;
    for (const CalendarEventMasterObjectPtr& master : m_idCacheEventObjects)
        all += master->eventSubObjectArray();
    // Start date, then master id; a period without a start is equal to every other.
    std::stable_sort(all.begin(), all.end(), [](const CalendarEventSubObjectPtr& a, const CalendarEventSubObjectPtr& b) {
        if (!a->startDate().isValid() || !b->startDate().isValid())
            return false;
        // Days are compared and not times: two periods that start at 09:00 and 17:00 on the same
        // day are ordered by master id alone.
        const QDate da = CalendarDays::localDay(a->startDate());
        const QDate db = CalendarDays::localDay(b->startDate());
        if (da != db)
            return da < db;
        return a->eventMasterId() < b->eventMasterId();
    });
    return all;
}

QStringList CalendarViewController::filePathArrayWithFileObjects(const CalendarFileObjectList& files) const
{
    QStringList paths;
    paths.reserve(files.size());
    for (const CalendarFileObjectPtr& file : files)
        paths << file->filePath();
    return paths;
}

// The cache is ordered by day, so its last key is the newest day that has files; with no files at
// all the calendar opens on today.
QDateTime CalendarViewController::defaultDisplayDate() const
{
    if (m_cacheFileObjects.isEmpty())
        return CalendarDays::dayStart(CalendarDays::today());
    return CalendarDays::dayStart(m_cacheFileObjects.lastKey());
}

// Clamps a date to the displayable range. With files, the lower bound is the day of the earliest
// one: if that is 14 May 2020, a request for 1 May 2020 gives the start of 14 May. Without files
// the bound is the calendar's first day. A date inside the range comes back unchanged, including
// its time.
QDateTime CalendarViewController::dateCorrectByCalendarRange(const QDateTime& date) const
{
    const QDate lower = m_cacheFileObjects.isEmpty() ? m_calStart.date() : m_startTaken.date();
    const QDate upper = m_calEnd.date();
    const QDate day = CalendarDays::localDay(date);
    if (lower.isValid() && day < lower)
        return CalendarDays::dayStart(lower);
    if (upper.isValid() && day > upper)
        return CalendarDays::dayStart(upper);
    return date;
}

// Keeps objects that convert to a calendar record with a valid shooting day up to the range end.
// There is no lower limit, because an older file simply moves the start of the calendar back. The
// original objects are returned in their order, not the converted records.
CorvexObjectList CalendarViewController::dateWithinLimitsObjects(const CorvexObjectList& files) const
{
    const QDate end = m_calEnd.date();
    CorvexObjectList within;
    for (const CorvexObjectPtr& object : files) {
        const CalendarFileObjectPtr record = CalendarDBManager::calendarFileObject(object);
        if (!record)
            continue;
        const QDate day = record->takenDay();
        if (day.isValid() && day <= end)
            within.push_back(object);
    }
    return within;
}

void CalendarViewController::computeCalendarRangeEnd()
{
    const QDate today = CalendarDays::today();
    // Going through the first of the month avoids invalid dates: on 29 February 2024 this is 1
    // February 2025, and the range ends on 28 February 2025. Adding a year to the day itself would
    // give a date that does not exist.
    const QDate month(today.year() + 1, today.month(), 1);
    m_calEnd.set(QDate(month.year(), month.month(), month.daysInMonth()));
}

// Rebuilds the day cache and the id index from the database. Both are cleared first, so a failed
// read leaves them empty. The method relies on the rows coming sorted by shooting time, both for
// the two bounds and for the order inside a day.
void CalendarViewController::createCacheFileObjects()
{
    m_cacheFileObjects.clear();
    m_fileIndex.clear();
    std::optional<std::vector<CalendarFileRow>> sorted = CalendarDBManager::getSortedCalendarFileRows();
    if (!sorted)
        return;
    // The range-end filter of dateWithinLimitsObjects, on the records made once.
    const QDate end = m_calEnd.date();
    CalendarFileObjectList records;
    records.reserve(qsizetype(sorted->size()));
    CalendarDays::WallClockDays days;
    for (CalendarFileRow& row : *sorted) {
        // The row is moved into the record, so it must not be read after this line.
        CalendarFileObjectPtr record = CalendarDBManager::calendarFileObject(std::move(row), &days);
        const QDate day = record->takenDay();
        if (day.isValid() && day <= end)
            records << std::move(record);
    }
    if (records.isEmpty())
        return;
    // Because the records are in order, the first and the last one give the earliest and the
    // latest shooting date.
    setStartTakenDate(records.first()->takenDateTime());
    setEndTakenDate(records.last()->takenDateTime());
    m_fileIndex.reserve(records.size());
    for (const CalendarFileObjectPtr& record : std::as_const(records)) {
        // Appending in sorted order leaves the day's list sorted, so sortDay is not needed here.
        // The day list and the index hold the same record, and an in-place change is seen through
        // both.
        m_cacheFileObjects[record->takenDay()].append(record);
        m_fileIndex.insert(record->fileId(), record);
    }
}

void CalendarViewController::createCacheEventObjects()
{
    m_ymCacheEventObjects.clear();
    m_ymdCacheSubEventObjects.clear();
    m_idCacheEventObjects.clear();
    CalendarDBManager::ymCacheEventObjects(&m_ymCacheEventObjects, &m_ymdCacheSubEventObjects, &m_idCacheEventObjects);
    // The row table is derived from the caches just filled and has to be rebuilt after them, or
    // rows would belong to periods that may no longer exist.
    createEventOrderTable();
    // The month view is told to drop its event items, as they refer to the previous caches; the
    // other modes get no such call here.
    if (m_displayMode == kModeMonth && m_activeController)
        m_activeController->clearEventItems();
}

// Gives each period the lowest display row that is free on its start day. Periods are handled by
// start date, so those that began earlier already have their row. Example: a period from 1 to 5
// March gets row 1; one starting on 3 March finds it listed on that day and gets row 2; one
// starting on 6 March with nothing else listed gets row 1 again.
void CalendarViewController::createEventOrderTable()
{
    m_eventOrderTable.clear();
    for (const CalendarEventSubObjectPtr& period : subEventObjects()) {
        // Indexed by row number from 1 to kEventRows, with slot 0 left unused.
        bool used[kEventRows + 1] = {};
        const quint32 masterId = period->eventMasterId();
        for (const CalendarEventSubObjectPtr& other : eventSubObjectsAtDate(period->startDate())) {
            // The day's list contains the period itself as well, which must not compete with
            // itself for a row.
            if (other->eventMasterId() == masterId && other->eventSubId() == period->eventSubId())
                continue;
            const qint32 row = eventOrderWithMasterId(other->eventMasterId(), other->eventSubId());
            // Row 0 (not placed yet) falls outside the test and blocks nothing. The test also
            // keeps the index inside the array.
            if (row >= 1 && row <= kEventRows)
                used[row] = true;
        }
        // Stays at kNoEventRow when the other periods of that day occupy all the rows.
        qint32 row = kNoEventRow;
        for (int candidate = 1; candidate <= kEventRows; ++candidate) {
            if (!used[candidate]) {
                row = candidate;
                break;
            }
        }
        m_eventOrderTable.insert(RowKey { masterId, period->eventSubId() }, row);
    }
}

// Appends the record to its day and collects that day in keys, once per day. The day's list is
// unsorted afterwards, so the caller has to run sortDay for the collected days. A record without a
// valid date is neither cached nor indexed.
void CalendarViewController::insertCacheFileObject(const CalendarFileObjectPtr& file, QList<QDate>* keys)
{
    const QDate day = file->takenDay();
    if (!day.isValid())
        return;
    m_cacheFileObjects[day].append(file);
    m_fileIndex.insert(file->fileId(), file);
    if (keys && !keys->contains(day))
        keys->append(day);
}

// Finds the entry through the day and the file id of the given record, so that record must carry
// the day under which the file is cached. Passing the cached record itself is the sure way when
// the shooting date may have changed.
void CalendarViewController::removeCacheFileObject(const CalendarFileObjectPtr& file)
{
    const QDate day = file->takenDay();
    auto it = m_cacheFileObjects.find(day);
    if (it == m_cacheFileObjects.end())
        return;
    CalendarFileObjectList& list = it.value();
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list.at(i)->fileId() == file->fileId()) {
            // The index entry is dropped only if it points to the record being removed. If a newer
            // record with the same id has taken its place in the index, that one stays.
            if (m_fileIndex.value(file->fileId()) == list.at(i))
                m_fileIndex.remove(file->fileId());
            list.removeAt(i);
            break;
        }
    }
    // Empty days are not kept: recomputeTakenBounds and defaultDisplayDate take the first and last
    // keys as days that really have files.
    if (list.isEmpty())
        m_cacheFileObjects.erase(it);
}

// Stores the earliest shooting day and derives the first day of the calendar from it: the first of
// the current month, or of the earliest file's month if that is before it. With today 20 June
// 2024, a first file of 9 March 2021 gives 1 March 2021, and a first file of 5 June 2024 gives 1
// June 2024. An invalid date clears the earliest day.
void CalendarViewController::setStartTakenDate(const QDateTime& date)
{
    const quint32 oldYear = m_startTaken.year;
    const quint32 oldMonth = m_startTaken.month;
    const QDate day = CalendarDays::localDay(date);
    m_startTaken.set(day);
    const QDate today = CalendarDays::today();
    QDate start(today.year(), today.month(), 1);
    if (day.isValid() && day < start)
        start = QDate(day.year(), day.month(), 1);
    m_calStart.set(start);
    // A move within the same month leaves the calendar's first month as it was, so the active view
    // is told only when the year or the month differs. m_calStart is already up to date when the
    // call is made.
    if ((m_startTaken.year != oldYear || m_startTaken.month != oldMonth) && m_activeController) {
        CalendarModeViewController* active = m_activeController;
        platform::MainThread::run([active] { active->startTakendateDidChange(); }, true);
    }
}

void CalendarViewController::setEndTakenDate(const QDateTime& date)
{
    m_endTaken.set(CalendarDays::localDay(date));
}

// Brings both bounds back in line with the day cache after changes. The setters are called only
// for a bound that really differs, which spares the start date's range calculation and
// notification. With an empty cache both bounds become zero.
void CalendarViewController::recomputeTakenBounds()
{
    if (m_cacheFileObjects.isEmpty()) {
        if (!m_startTaken.isZero())
            setStartTakenDate(QDateTime());
        m_endTaken = Ymd();
        return;
    }
    const QDate first = m_cacheFileObjects.firstKey();
    const QDate last = m_cacheFileObjects.lastKey();
    if (first != m_startTaken.date())
        setStartTakenDate(CalendarDays::dayStart(first));
    if (last != m_endTaken.date())
        setEndTakenDate(CalendarDays::dayStart(last));
}

void CalendarViewController::sortDay(const QDate& day)
{
    // The lookup uses find, since operator[] would create an empty day for a key whose files are
    // gone, and that day would then count as a bound.
    auto it = m_cacheFileObjects.find(day);
    if (it != m_cacheFileObjects.end())
        std::stable_sort(it->begin(), it->end(), fileBefore);
}

// ---- Display and navigation -----------------------------------------------------------------

QWidget* CalendarViewController::view() const
{
    return m_view.get();
}

PlaceHolderView* CalendarViewController::calendarPlaceHolderView() const
{
    return m_view->calendarPlaceHolderView();
}

PlaceHolderView* CalendarViewController::bottomPlaceHolderView() const
{
    return m_view->bottomPlaceHolderView();
}

PlaceHolderView* CalendarViewController::controlPlaceHolderView() const
{
    return m_controlPlaceHolderView.get();
}

QWidget* CalendarViewController::createView()
{
    // The slider has to be set before updateView, which reads the position back from the control
    // bar.
    if (m_controlBar) {
        m_controlBar->setSliderRange(m_resources->sliderMinValue(), m_resources->sliderMaxValue());
        // A stored value of -1 means that no position has been saved, so the default is taken. The
        // control works in its own unit: with a conversion factor of 100, a logical 0.5 puts the
        // slider at 50.
        const double logical = m_settings->sliderValue() == -1.0 ? m_resources->thumbnailDefaultSliderPos()
                                                                  : m_settings->sliderValue();
        m_controlBar->setSliderValue(logical * m_resources->sliderLogicConvertValue());
    }
    int mode = displayModeFromGroupType(m_groupType, m_groupId);
    // When the group asks for one of the two calendar modes, the last saved one wins, with the
    // month view as the default. Event modes keep what the group says.
    if (mode == kModeMonth || mode == kModeDay) {
        const int saved = m_settings->displayMode();
        mode = (saved == kModeMonth || saved == kModeDay) ? saved : kModeMonth;
    }
    updateView(mode);
    return m_view.get();
}

// Maps the selected tree group to a mode. In the event group, an empty id or the group's own name
// means the list, and another id such as "42" means that event's detail view. An unknown group
// type gives kModeNone.
int CalendarViewController::displayModeFromGroupType(const QString& groupType, const QString& groupId)
{
    if (groupType == QLatin1String(kCalendarGroup))
        return groupId == QLatin1String(kCalendarDetail) ? kModeDay : kModeMonth;
    if (groupType == QLatin1String(kEventGroup))
        return (groupId.isEmpty() || groupId == QLatin1String(kEventGroup)) ? kModeEventList : kModeEventDetail;
    return kModeNone;
}

// Loads the saved menu choices into the new mode's context menu and replaces values outside the
// allowed sets by the resource defaults. Runs after updateMainView, because it works on the
// controller that has just become active.
void CalendarViewController::applyModeSettings(int mode)
{
    if (!m_activeController)
        return;
    GXContextMenu* menu = m_activeController->contextMenu();
    if (mode == kModeEventDetail || mode == kModeDay) {
        const bool event = mode == kModeEventDetail;
        const qint32 target = validOr(event ? m_settings->eventDetailSortTarget() : m_settings->calendarDetailSortTarget(),
                                      { 1, 2, 3 }, m_resources->sortTypeDefault());
        const qint32 order = validOr(event ? m_settings->eventDetailSortOrder() : m_settings->calendarDetailSortOrder(),
                                     { 1, 2 }, m_resources->sortOrderDefault());
        if (menu) {
            menu->setSortTarget(target);
            menu->setSortOrder(order);
        }
        // sortBy takes no arguments, so the target and the order must already be in the menu when
        // it is called.
        m_activeController->sortBy();
    } else if (mode == kModeMonth && menu) {
        menu->setEventValue(validOr(m_settings->showEventMode(), { 1, 2 }, m_resources->showEventDefault()));
    }
}

// Carries out a mode change from saving the old mode to refreshing the panels around the new one.
// The host's view manager is locked for the duration if it allows it. Asking for the current mode
// does nothing.
void CalendarViewController::updateView(int mode)
{
    if (mode == m_displayMode)
        return;
    auto* viewManager = m_diraVudeIF
        ? m_diraVudeIF->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController"))
        : nullptr;
    const bool locked = viewManager && viewManager->lockViewManagerIfNeeded();
    // Must run before updateMainView: saveSettings reads the menu and the dates of the old
    // controller, which is destroyed there.
    if (m_displayMode != kModeNone)
        saveSettings();
    updateMainView(mode);
    applyModeSettings(mode);
    // The controller is told only after its saved menu values have been applied.
    if (m_activeController)
        m_activeController->mainViewDidChange();
    if (m_functionPanel)
        m_functionPanel->updateButtonDisplayMode(mode);
    if (m_controlBar)
        m_controlBar->updateDisplayMode(mode);
    const double slider = m_controlBar ? m_controlBar->sliderValue() : 0.0;
    const double convert = m_resources->sliderLogicConvertValue();
    // Turns the control's position into the logical value, for example 50 with a factor of 100
    // into 0.5, and hands it to the new controller. A factor of 0 would make the division
    // impossible, so the last logical value is kept then.
    sliderValueChanged(convert != 0 ? slider / convert : m_sliderLogicalValue);
    clearInfoView();
    // Runs last, so that the button states are computed from the new controller's selection.
    itemDidSelectionChange();
    // Unlocks only if this call obtained the lock.
    if (locked)
        viewManager->unlockViewManager();
}

void CalendarViewController::updateMainView(int mode)
{
    if (mode == m_displayMode)
        return;
    // Indexed by the mode number, so the order of the names has to follow the kMode constants. A
    // new mode needs its entry here and a place inside the range test below.
    static const char* const names[] = { nullptr, "CalendarGroupViewController", "CalendarDetailViewController",
                                         "CalendarEventDetailViewController", "CalendarEventGroupViewController" };
    std::unique_ptr<platform::Object> holder;
    CalendarModeViewController* next = nullptr;
    if (mode >= kModeMonth && mode <= kModeEventList)
        next = makeByName<CalendarModeViewController>(names[mode], &holder);
    // The new controller has been created before the old one goes, so its initWithController still
    // sees the previous mode and active controller.
    releaseActiveViewController();
    // The mode is recorded even when no class could be created for it; the place holder is then
    // empty and m_activeController is null, which is why the other methods test both.
    m_displayMode = mode;
    m_activeControllerObject = std::move(holder);
    m_activeController = next;
    m_view->calendarPlaceHolderView()->setDisplayView(next ? next->view() : nullptr);
}

// Entry point for a group change. Both strings must be non-empty, and a call that comes in while a
// change is under way is ignored, since switching views can lead back here through the host. Each
// exit after the flag is set has to clear it again.
void CalendarViewController::changeCurrentView(const QString& groupType, const QString& groupId)
{
    if (groupType.isEmpty() || groupId.isEmpty() || m_viewChanging)
        return;
    m_viewChanging = true;
    const QString oldType = m_groupType;
    // The type is stored before the id because setThumbnailGroupId decides by m_groupType whether
    // the id must be a known event. If the id is refused, the old type is put back, so type and id
    // stay a matching pair.
    m_groupType = groupType;
    if (groupType == QLatin1String(kEventGroup)) {
        if (setThumbnailGroupId(groupId) != kStatusOK) {
            m_groupType = oldType;
            m_viewChanging = false;
            return;
        }
    } else {
        m_groupId = groupId;
    }
    updateView(displayModeFromGroupType(m_groupType, m_groupId));
    m_viewChanging = false;
}

// Within the event group, an id other than the group's own name must be a number found in the
// event cache: "12" passes if master 12 is cached, "abc" is refused. On failure m_groupId keeps
// its value. For other group types the id is taken unchecked.
StatusCode CalendarViewController::setThumbnailGroupId(const QString& groupId)
{
    if (m_groupType == QLatin1String(kEventGroup) && groupId != QLatin1String(kEventGroup)) {
        bool ok = false;
        const qint64 id = groupId.toLongLong(&ok);
        if (!ok || !m_idCacheEventObjects.contains(id))
            return 0x80090001;
    }
    m_groupId = groupId;
    return kStatusOK;
}

void CalendarViewController::showGroupView()
{
    changeCurrentView(QLatin1String(kCalendarGroup), QLatin1String(kCalendarGroup));
}

void CalendarViewController::showGroupViewAt(int year, int month)
{
    showGroupViewAt(year, month, true);
}

// Selects the tree node without executing it and switches the view itself. The mode is then
// checked, as the change may have been ignored or the mode's class may be unavailable. Day 0 in
// the jump stands for the month as a whole; with select, its first day gets selected.
void CalendarViewController::showGroupViewAt(int year, int month, bool select)
{
    selectCalendarNode(m_diraVudeIF, QLatin1String(kCalendarGroup), false);
    showGroupView();
    if (m_displayMode != kModeMonth || !m_activeController)
        return;
    m_activeController->jumpToYear(year, month, 0);
    if (select)
        m_activeController->selectAtYear(year, month, 1);
}

// Passes false for select, so the first of the month is not selected briefly before the requested
// day.
void CalendarViewController::showGroupViewAt(int year, int month, int day)
{
    showGroupViewAt(year, month, false);
    if (m_displayMode == kModeMonth && m_activeController)
        m_activeController->selectAtYear(year, month, day);
}

// Jumps to the day before focusing on it. The tree node is left as it is, unlike in
// showGroupViewAt.
void CalendarViewController::showDetailViewAt(int year, int month, int day)
{
    changeCurrentView(QLatin1String(kCalendarGroup), QLatin1String(kCalendarDetail));
    if (m_displayMode != kModeDay || !m_activeController)
        return;
    m_activeController->jumpToYear(year, month, day);
    m_activeController->focusTo(year, month, day);
}

// Leaves the view change to the tree node's execution first. The id is compared as decimal text,
// in the form in which m_groupId holds it.
void CalendarViewController::showEventViewAt(quint32 masterId)
{
    const QString id = QString::number(masterId);
    selectCalendarNode(m_diraVudeIF, id, true);
    // When the tree could not select the event's node, the view still shows the event.
    if (m_displayMode != kModeEventDetail || m_groupId != id)
        changeCurrentView(QLatin1String(kEventGroup), id);
}

void CalendarViewController::setJumpYear(int year, int month, int day)
{
    if ((m_displayMode == kModeDay || m_displayMode == kModeMonth) && m_activeController)
        m_activeController->setJumpYear(year, month, day);
}

void CalendarViewController::jumpStopWhenTextDidEndEditing(bool stop)
{
    if ((m_displayMode == kModeDay || m_displayMode == kModeMonth) && m_activeController)
        m_activeController->setJumpStopWhenTextDidEndEditing(stop);
}

void CalendarViewController::showThumbnailMode()
{
    if ((m_displayMode == kModeEventDetail || m_displayMode == kModeDay) && m_activeController) {
        m_thumbnailMode = 0;
        if (m_functionPanel)
            m_functionPanel->updateButtonDisplayMode(m_displayMode);
        m_activeController->showThumbnailView();
        // setControlView may have put another view into the place holder; this brings the control
        // bar back.
        if (m_controlBar)
            m_controlPlaceHolderView->setDisplayView(m_controlBar->view());
    } else {
        m_thumbnailMode = 1;
    }
}

void CalendarViewController::showDetailMode()
{
    if ((m_displayMode == kModeEventDetail || m_displayMode == kModeDay) && m_activeController)
        m_activeController->showDetailView();
    else
        m_thumbnailMode = 0;
}

void CalendarViewController::setControlView(QWidget* view)
{
    m_controlPlaceHolderView->setDisplayView(view);
}

void CalendarViewController::showActionButton(bool show)
{
    m_actionButtonShown = show;
    m_view->showActionButton(show);
}

// Takes the logical value, not the control's position. The month view does not receive it, but it
// is stored all the same. It reaches the disk with the next saveSettings.
void CalendarViewController::sliderValueChanged(double value)
{
    if ((m_displayMode == kModeDay || m_displayMode == kModeEventDetail || m_displayMode == kModeEventList)
        && m_activeController) {
        m_activeController->sliderValueChanged(value);
        if (m_controlBar)
            m_controlBar->updateZoomButtonStatus();
    }
    m_sliderLogicalValue = value;
    m_settings->setSliderValue(value);
}

// Collects the state of the active mode and writes the settings. It has to run while m_displayMode
// and m_activeController still belong together, that is, before a mode change.
void CalendarViewController::saveSettings()
{
    // Only the month and day modes are remembered, which matches createView: it accepts just these
    // two when it restores a mode.
    if (m_displayMode == kModeMonth || m_displayMode == kModeDay)
        m_settings->setDisplayMode(m_displayMode);
    if (m_activeController) {
        GXContextMenu* menu = m_activeController->contextMenu();
        CalendarDateComponents shown = m_activeController->titleDate();
        CalendarDateComponents jump = m_activeController->jumpControlDate();
        if (m_displayMode == kModeMonth) {
            if (menu)
                m_settings->setShowEventMode(menu->eventValue());
            // The month view stands for a month as a whole, so the day is marked as undefined in
            // both dates; the day view saves them complete.
            shown.setDay(CalendarDateComponents::kUndefined);
            jump.setDay(CalendarDateComponents::kUndefined);
            m_settings->setDisplayDate(shown);
            m_settings->setJumpDate(jump);
        } else if (m_displayMode == kModeDay) {
            if (menu) {
                m_settings->setCalendarDetailSortTarget(menu->sortTarget());
                m_settings->setCalendarDetailSortOrder(menu->sortOrder());
            }
            m_settings->setDisplayDate(shown);
            m_settings->setJumpDate(jump);
        } else if (m_displayMode == kModeEventDetail && menu) {
            m_settings->setEventDetailSortTarget(menu->sortTarget());
            m_settings->setEventDetailSortOrder(menu->sortOrder());
        }
    }
    m_settings->save();
}

QWidget* CalendarViewController::activeView() const
{
    return m_activeController ? m_activeController->activeScrollView() : nullptr;
}

void CalendarViewController::writeSurveyItem()
{
    if (!m_survey)
        return;
    // The byte array is kept in a local variable because constData points into it and must stay
    // valid during the call.
    const QByteArray counterFile = m_counterFileName.toUtf8();
    m_survey->writeCounterInfo(counterFile.constData());
}

QStringList CalendarViewController::supportedGroupTypes()
{
    return { QLatin1String(kCalendarGroup), QLatin1String(kEventGroup) };
}

// The choice is remembered in all modes, but only the day and event detail views are told to show
// or hide their labels.
void CalendarViewController::setFileNameDisplay(bool display)
{
    if (display == m_fileNameDisplay)
        return;
    m_fileNameDisplay = display;
    if ((m_displayMode == kModeDay || m_displayMode == kModeEventDetail) && m_activeController)
        m_activeController->showThumbnailLabel(display);
}

// Null is ignored, because createView, updateView and applyModeSettings use m_resources without
// testing it.
void CalendarViewController::setResources(std::unique_ptr<CalendarViewResource> resources)
{
    if (resources)
        m_resources = std::move(resources);
}

// ---- Catalog changes ----------------------------------------------------------------------

StatusCode CalendarViewController::notifyDataBaseEvent(const QString& state, const UpdateCorvexObjectsPtr& updates,
                                                       platform::Object* displayingView)
{
    // The active controller changes on the main thread, so it is read there.
    CalendarModeViewController* active = platform::MainThread::call([this] { return m_activeController; });
    // This announcement has to precede the cache update, as it is the controller's last chance to
    // look at the old contents.
    if (active && active->respondsToNotifyDataBaseEventWillStart())
        active->notifyDataBaseEventWillStart(state, updates, displayingView);
    platform::MainThread::run([this, state, updates] { updateCacheObjectsAndNotify(state, updates); }, true);
    // Read again, because the active controller may have been replaced since the first read, and
    // the old pointer would then refer to a destroyed object.
    active = platform::MainThread::call([this] { return m_activeController; });
    return active ? active->notifyDataBaseEvent(state, updates, displayingView) : kStatusOK;
}

// Narrows catalog objects down to those the calendar shows: first by date, then by a database
// query. The query is skipped for an empty list, and also for kRemoveAnalyzeInfos. If it fails,
// the result is empty and nothing is added to the cache.
CorvexObjectList CalendarViewController::corvexFileObjects(const QString& state, const CorvexObjectList& files) const
{
    CorvexObjectList within = dateWithinLimitsObjects(files);
    if (within.empty() || state == QLatin1String(UpdateCorvexObjects::kRemoveAnalyzeInfos))
        return within;
    return CalendarDBManager::getCalendarObjectsFiltering(within).value_or(CorvexObjectList());
}

// Looks only at masters, faces and persons. An update that contains nothing but added, changed or
// removed files gives false.
bool CalendarViewController::isFileInformationModifiedByDatabaseNotification(const QString& state,
                                                                             const QString& subState,
                                                                             const UpdateCorvexObjectsPtr& updates)
{
    (void)state;
    (void)subState;
    if (!updates)
        return false;
    return !updates->removeMasters().empty() || !updates->updateMasters().empty() || !updates->updateFaces().empty()
        || !updates->updatePersons().empty() || !updates->removePersons().empty();
}

// Applies a catalog update to the caches and collects what the active view has to remove, add and
// update. Master updates take a separate path: they leave the file cache alone and matter only to
// the event detail view. In the end the bounds are recomputed and the lists are sent on.
void CalendarViewController::updateCacheObjectsAndNotify(const QString& state, const UpdateCorvexObjectsPtr& updates)
{
    const bool masters = state == QLatin1String(UpdateCorvexObjects::kUpdateMasterObjects);
    // The event caches are rebuilt in full for these states, even when no update object comes with
    // the notification.
    if (masters || state == QLatin1String(UpdateCorvexObjects::kRemoveAnalyzeInfos)
        || state == QLatin1String(UpdateCorvexObjects::kUpdateEventObjects))
        createCacheEventObjects();
    if (!updates)
        return;

    CalendarFileObjectList added;
    CalendarFileObjectList updated;
    CalendarFileObjectList removed;
    if (!masters) {
        QList<QDate> touched;
        for (const CorvexObjectPtr& object : corvexFileObjects(state, updates->addFiles())) {
            const CalendarFileObjectPtr record = CalendarDBManager::calendarFileObject(object);
            added << record;
            insertCacheFileObject(record, &touched);
        }
        // A file whose details the catalog has dropped again (state 0) is not a calendar file any
        // more, yet it must still reach the state check below to leave the cache.
        CorvexObjectList updatedFiles;
        CorvexObjectList described;
        for (const CorvexObjectPtr& object : dateWithinLimitsObjects(updates->updateFiles())) {
            const auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
            // Files in state 0 bypass the database filter. An object that is not a
            // CorvexFileObject has no state to read and goes through the filter.
            if (file && file->fileState().toLongLong() == 0)
                updatedFiles.push_back(object);
            else
                described.push_back(object);
        }
        const CorvexObjectList shown = state == QLatin1String(UpdateCorvexObjects::kRemoveAnalyzeInfos) || described.empty()
            ? described
            : CalendarDBManager::getCalendarObjectsFiltering(described).value_or(CorvexObjectList());
        updatedFiles.insert(updatedFiles.end(), shown.begin(), shown.end());
        for (const CorvexObjectPtr& object : updatedFiles) {
            const CalendarFileObjectPtr record = CalendarDBManager::calendarFileObject(object);
            // What happens next depends on whether the file is cached and on its state: cached
            // with state 0 is removed, cached with another state is changed, and uncached with a
            // state other than 0 is added. An uncached file in state 0 is skipped.
            const CalendarFileObjectPtr cached = fileObjectAtFileId(record->fileId());
            const auto file = std::dynamic_pointer_cast<CorvexFileObject>(object);
            const qint64 fileState = file ? file->fileState().toLongLong() : 0;
            if (cached && fileState == 0) {
                removed << cached;
                // The cached record is passed, not the new one, because its day is the one under
                // which the file is stored.
                removeCacheFileObject(cached);
            } else if (cached) {
                QStringList properties;
                updates->queryChangePropertiesWithFile(object.get(), &properties, nullptr, nullptr);
                for (const QString& property : std::as_const(properties)) {
                    if (property == QLatin1String("takenDateTime")) {
                        removed << cached;
                        // The old record must go before the new one comes in. Both have the same
                        // file id, and if the day is unchanged, a removal afterwards would search
                        // from the end of the list and take out the new record.
                        removeCacheFileObject(cached);
                        added << record;
                        insertCacheFileObject(record, &touched);
                    } else if (property == QLatin1String("fileName")) {
                        // Name and folder are changed in the cached record itself, so the day list
                        // and the index need no update. Properties other than the three tested
                        // here leave the cache as it is.
                        cached->setFileName(record->fileName());
                        updated << cached;
                    } else if (property == QLatin1String("folderPath")) {
                        cached->setFolderPath(record->folderPath());
                        updated << cached;
                    }
                }
            } else if (fileState != 0) {
                added << record;
                insertCacheFileObject(record, &touched);
            }
        }
        // Each touched day is sorted once, after all insertions. A day that has been emptied again
        // in the meantime is skipped by sortDay.
        for (const QDate& day : std::as_const(touched))
            sortDay(day);
        for (const CorvexObjectPtr& object : dateWithinLimitsObjects(updates->removeFiles())) {
            const CalendarFileObjectPtr record = CalendarDBManager::calendarFileObject(object);
            removed << record;
            removeCacheFileObject(record);
        }
    } else if (m_displayMode == kModeEventDetail) {
        // Only the event on display counts: with m_groupId "42", changes of master 42 are taken
        // and those of other masters are passed over. Files newly registered with the event become
        // additions to the view, unregistered ones become removals.
        bool ok = false;
        const quint32 shown = m_groupId.toUInt(&ok);
        for (const CorvexObjectPtr& master : updates->updateMasters()) {
            if (!ok || CalendarDBManager::masterIdOf(master) != shown)
                continue;
            CorvexObjectList registered;
            CorvexObjectList unregistered;
            updates->queryChangeRelativeObjectsWithMaster(master.get(), &registered, &unregistered, nullptr, nullptr,
                                                          nullptr, nullptr);
            for (const CorvexObjectPtr& file : std::as_const(unregistered))
                if (const CalendarFileObjectPtr record = CalendarDBManager::calendarFileObject(file))
                    removed << record;
            for (const CorvexObjectPtr& file : std::as_const(registered))
                if (const CalendarFileObjectPtr record = CalendarDBManager::calendarFileObject(file))
                    added << record;
        }
    }
    // Has to follow all insertions and removals, since it reads the first and last day of the
    // finished cache.
    recomputeTakenBounds();
    sendToActiveController(removed, added, updated);
}

// Hands the changes over in a fixed order. A file whose shooting date has changed is in both
// removed and added, so removing must come first, or the view would lose the file it has just
// received. cacheObjectsDidUpdate closes the batch once. Without changes the view and the buttons
// are left alone.
void CalendarViewController::sendToActiveController(const CalendarFileObjectList& removed,
                                                    const CalendarFileObjectList& added,
                                                    const CalendarFileObjectList& updated)
{
    if (removed.isEmpty() && added.isEmpty() && updated.isEmpty())
        return;
    if (m_activeController) {
        if (!removed.isEmpty())
            m_activeController->removeObjects(removed);
        if (!added.isEmpty())
            m_activeController->addObjects(added);
        if (!updated.isEmpty())
            m_activeController->updateObjects(updated);
        m_activeController->cacheObjectsDidUpdate();
    }
    itemDidSelectionChange();
}

// ---- Actions ------------------------------------------------------------------------------

ICalendarFileSelectable* CalendarViewController::activeSelectable() const
{
    // Null when there is no active controller or when its class offers no file selection. A
    // non-null result therefore also proves that m_activeController is set, and
    // itemDidSelectionChange uses it on that basis.
    return dynamic_cast<ICalendarFileSelectable*>(m_activeController);
}

QStringList CalendarViewController::activeSelection(bool redundant) const
{
    ICalendarFileSelectable* selectable = activeSelectable();
    if (!selectable)
        return {};
    return redundant ? selectable->selectedFilePathRedundantArray() : selectable->selectedFilePathArray();
}

// Common path of all liaison requests. Without a host or its liaison service the result is
// kStatusFailure.
StatusCode CalendarViewController::requestLiaison(const QString& actionName, const QString& flowType,
                                                  bool withDelegate, const QVariantList& parameters)
{
    // Noted before the request goes out, because responseLiaisonResult decides by this name what
    // to do when the answer comes.
    m_performingLiaisonType = actionName;
    auto* liaison = m_diraVudeIF
        ? m_diraVudeIF->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction"))
        : nullptr;
    if (!liaison)
        return kStatusFailure;
    return liaison->requestLiaison(actionName, flowType, withDelegate ? this : nullptr, parameters, nullptr,
                                   activeView());
}

// The three wrappers differ in the flow type and in the delegate: only the asynchronous one names
// this controller as the receiver.
StatusCode CalendarViewController::performAsyncLiaison(const QString& actionName, const QVariantList& parameters)
{
    return requestLiaison(actionName, QStringLiteral("Liaison"), true, parameters);
}

StatusCode CalendarViewController::performSyncLiaison(const QString& actionName, const QVariantList& parameters)
{
    return requestLiaison(actionName, QStringLiteral("Modal"), false, parameters);
}

StatusCode CalendarViewController::performMoveLiaison(const QString& actionName, const QVariantList& parameters)
{
    return requestLiaison(actionName, QStringLiteral("Move"), false, parameters);
}

StatusCode CalendarViewController::performMendra()
{
    const QStringList paths = activeSelection(true);
    // The whole selection travels as one map with a path list under "TargetPath", whereas
    // performOCR and moveToPdfEdit pass each path as a parameter of its own.
    const StatusCode status = performAsyncLiaison(QStringLiteral("Mendra"),
                                                  { QVariantMap { { QStringLiteral("TargetPath"), paths } } });
    m_liaisonFilePathArray = paths;
    return status;
}

StatusCode CalendarViewController::performFilter()
{
    const QStringList paths = activeSelection(true);
    const StatusCode status = performAsyncLiaison(QStringLiteral("Effect"),
                                                  { QVariantMap { { QStringLiteral("TargetPath"), paths } } });
    m_liaisonFilePathArray = paths;
    return status;
}

StatusCode CalendarViewController::performOCR()
{
    QVariantList parameters;
    // Uses the plain selection, not the redundant one that the asynchronous actions take, and
    // keeps no paths, since the request is made without a delegate.
    for (const QString& path : activeSelection(false))
        parameters << path;
    return performSyncLiaison(QStringLiteral("OCRLink"), parameters);
}

StatusCode CalendarViewController::moveToPdfEdit()
{
    const QStringList paths = activeSelection(true);
    QVariantList parameters;
    for (const QString& path : paths)
        parameters << path;
    const StatusCode status = performAsyncLiaison(QStringLiteral("PDFEdit"), parameters);
    m_liaisonFilePathArray = paths;
    // The detail view is closed only after a successful request, and it is given the first path
    // that was sent. The paths were read before the request, so a selection that changes meanwhile
    // does not matter.
    if (status == kStatusOK && m_thumbnailMode == 1 && !paths.isEmpty()
        && (m_displayMode == kModeDay || m_displayMode == kModeEventDetail) && m_activeController)
        m_activeController->closeDetailView({ { QStringLiteral("FilePath"), paths.first() } });
    return status;
}

StatusCode CalendarViewController::moveToMovieCapture()
{
    ICalendarFileSelectable* selectable = activeSelectable();
    const QString path = selectable ? selectable->activeFilePath() : QString();
    // Having no active file is not treated as an error: no request is made and the status is OK.
    if (path.isEmpty())
        return kStatusOK;
    m_liaisonFilePathArray = { path };
    const StatusCode status = performMoveLiaison(QStringLiteral("MovieCapture"), { path });
    if (status == kStatusOK)
        requestDestroySelf();
    return status;
}

// Returns OK without a request when the mode has no selection or the action has no name. An empty
// selection is still sent, as an empty "images" list.
StatusCode CalendarViewController::performWorkshop(const QString& actionName)
{
    if (!activeSelectable() || actionName.isEmpty())
        return kStatusOK;
    const StatusCode status = liaisonWorkshop(actionName, activeSelection(false));
    if (status == kStatusOK)
        requestDestroySelf();
    return status;
}

StatusCode CalendarViewController::liaisonWorkshop(const QString& actionName, const QStringList& paths)
{
    return performMoveLiaison(actionName, { QVariantMap { { QStringLiteral("images"), paths } } });
}

// Only asks the host to close the add-on view; without the view manager or a known m_addOnView the
// calendar stays open.
void CalendarViewController::requestDestroySelf()
{
    auto* viewManager = m_diraVudeIF
        ? m_diraVudeIF->queryInterface<IDiraVudeViewController>(QStringLiteral("IDiraVudeViewController"))
        : nullptr;
    if (viewManager && m_addOnView)
        viewManager->requestDestroyAddOnView(m_addOnView);
}

// Finishes a liaison, whatever its result value says. The action name is tested before it is
// cleared, and for PDFEdit the selection is dropped before the information panel is refreshed.
StatusCode CalendarViewController::responseLiaisonResult(const QVariant& result)
{
    (void)result;
    if (m_performingLiaisonType == QLatin1String("PDFEdit") && m_activeController
        && (m_displayMode == kModeEventDetail || m_displayMode == kModeDay))
        m_activeController->clearSelection();
    if (m_activeController)
        m_activeController->updateInfoView();
    m_liaisonFilePathArray.clear();
    m_performingLiaisonType.clear();
    return kStatusOK;
}

void CalendarViewController::print()
{
    if (ICalendarFileSelectable* selectable = activeSelectable())
        showPrintDialog(selectable->selectedFilePathRedundantArray());
}

void CalendarViewController::showPrintDialog(const QStringList& paths)
{
    auto* print = m_diraVudeIF ? m_diraVudeIF->queryInterface<IDiraVudePrint>(QStringLiteral("IDiraVudePrint")) : nullptr;
    if (!print)
        return;
    ICalendarFileSelectable* selectable = activeSelectable();
    // Thumbnail loading rests while the print dialog is called. The controller is tested again
    // before resuming, as it may have changed by then.
    if (m_activeController)
        m_activeController->pauseThumbnailLoading();
    print->filePrintDialog(paths, selectable ? selectable->focusedItemIndexOfSelectedItems(paths) : 0);
    if (m_activeController)
        m_activeController->resumeThumbnailLoading();
}

void CalendarViewController::registerEvent()
{
    if ((m_displayMode != kModeEventList && m_displayMode != kModeMonth) || !m_activeController)
        return;
    // The button is disabled for the duration of the registration, so it cannot be started twice.
    // Afterwards the controller decides about its state, provided there still is one.
    if (m_functionPanel)
        m_functionPanel->setButtonEnabled(CalendarFunctionPanel::kEventRegistButton, false);
    m_activeController->registerEvent();
    if (m_functionPanel && m_activeController)
        m_functionPanel->setButtonEnabled(CalendarFunctionPanel::kEventRegistButton,
                                          m_activeController->canEnableEventRegistButton());
}

void CalendarViewController::personSettings()
{
    if ((m_displayMode == kModeDay || m_displayMode == kModeEventDetail) && m_activeController)
        m_activeController->personSettings();
}

void CalendarViewController::selectFolderNodeAtPath(const QString& path)
{
    auto* menu = m_diraVudeIF
        ? m_diraVudeIF->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu"))
        : nullptr;
    if (menu)
        menu->selectFolderNode(path);
}

// ---- Information panel and menus ------------------------------------------------------------

void CalendarViewController::clearInfoView()
{
    auto* info = m_diraVudeIF ? m_diraVudeIF->queryInterface<IDiraVudeInfoView>(QStringLiteral("IDiraVudeInfoView"))
                              : nullptr;
    // An empty row list clears the panel.
    if (info)
        info->displayInfoView({});
}

// Builds the panel's rows, each with a localized title, a display type and a value. A missing
// value has to arrive as a null QVariant so that the row's fallback is used, which is why null
// strings are converted first.
QVariantList CalendarViewController::infoViewRows(const FileInformation& info)
{
    // Taken once, so that the date row and the time row of a file without a shooting date show the
    // same moment.
    const QDateTime now = QDateTime::currentDateTime();
    auto row = [](const char* key, const char* type, const QVariant& value, const QVariant& fallback) {
        return QVariantMap { { QStringLiteral("Title"), CalendarBundle::localizedString(QLatin1String(key)) },
                             { QStringLiteral("Type"), QLatin1String(type) },
                             { QStringLiteral("Value"), value.isValid() && !value.isNull() ? value : fallback } };
    };
    const QString name = info.fileName();
    const QVariant taken = info.takenDateTime().isValid() ? QVariant(info.takenDateTime()) : QVariant();
    // The stored number is printed as it is, without conversion: 512 becomes "512 KB".
    const QVariant size = info.fileSize().isValid()
        ? QVariant(QStringLiteral("%1 %2").arg(info.fileSize().toLongLong()).arg(QStringLiteral("KB")))
        : QVariant();
    QVariantList rows {
        row("Calendar_00001", "String", name.isNull() ? QVariant() : QVariant(name), QString()),
        row("Calendar_00002", "Date", taken, now),
        row("Calendar_00003", "Time", taken, now),
        row("Calendar_00004", "String", size, QString()),
        row("Calendar_00005", "Rate", info.rating(), 0),
        row("Calendar_00006", "String", info.eventName().isNull() ? QVariant() : QVariant(info.eventName()), QString()),
        row("Calendar_00007", "String", info.personName().isNull() ? QVariant() : QVariant(info.personName()),
            QString()),
    };
    // The suffix is compared without regard to case, so "Report.PDF" gets the extra row too. A
    // security value other than 0 selects the first of the two texts.
    if (QFileInfo(name).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        const bool secure = info.isSecurityPdf().toLongLong() != 0;
        rows << row("Calendar_00008", "String",
                    CalendarBundle::localizedString(QLatin1String(secure ? "Calendar_00009" : "Calendar_00010")),
                    QString());
    }
    return rows;
}

void CalendarViewController::updateInfoViewForExpandView(const QString& path)
{
    std::shared_ptr<FileInformation> info;
    // An empty path, a failed lookup and a lookup without a result all clear the panel, so it does
    // not go on showing the previous file.
    if (path.isEmpty() || CalendarDBManager::getFileInformation(path, &info) != 0 || !info) {
        clearInfoView();
        return;
    }
    auto* panel = m_diraVudeIF ? m_diraVudeIF->queryInterface<IDiraVudeInfoView>(QStringLiteral("IDiraVudeInfoView"))
                               : nullptr;
    if (panel)
        panel->displayInfoView(infoViewRows(*info));
}

QMenu* CalendarViewController::addOnMenu() const
{
    if (m_menuController)
        return m_menuController->menu();
    return m_fallbackMenu.get();
}

void CalendarViewController::performMenuEventForMenu(QAction* item)
{
    GXContextMenu* menu = m_activeController ? m_activeController->currentContextMenu() : nullptr;
    if (menu)
        menu->menuItemAction(item);
}

// Without an active controller or a menu to ask, the item is reported as not available. Item 310
// goes to the controller if it has a validation of its own; the rest, including items without
// data, is left to the current context menu.
bool CalendarViewController::validateMenuItem(QAction* item)
{
    if (!m_activeController || !item)
        return false;
    if (item->data().toInt() == 310 && m_activeController->respondsToValidateMenuItem())
        return m_activeController->validateMenuItem(item);
    GXContextMenu* menu = m_activeController->currentContextMenu();
    return menu ? menu->validateMenuItem(item) : false;
}

// Brings the function panel, the control bar and the information panel in line with the current
// selection. A mode without file selection leaves them as they are.
void CalendarViewController::itemDidSelectionChange()
{
    ICalendarFileSelectable* selectable = activeSelectable();
    if (!selectable)
        return;
    const QStringList paths = selectable->selectedFilePathArray();
    if (m_functionPanel) {
        if (m_displayMode == kModeDay || m_displayMode == kModeEventDetail) {
            for (auto button : { CalendarFunctionPanel::kMendraButton, CalendarFunctionPanel::kFilterButton,
                                 CalendarFunctionPanel::kPdfEditButton, CalendarFunctionPanel::kMovieCaptureButton })
                m_functionPanel->setSelectedObjects(button, paths);
            const bool canRegist = m_activeController->canChangeModePersonRegist();
            m_functionPanel->setButtonEnabled(CalendarFunctionPanel::kPersonSettingButton, canRegist);
            // The button's pressed state is set only while it is enabled; 1 means that the person
            // registration mode is on.
            if (canRegist)
                m_functionPanel->setButtonState(CalendarFunctionPanel::kPersonSettingButton,
                                                m_activeController->isPersonRegistMode() ? 1 : 0);
        } else if (m_displayMode == kModeMonth) {
            m_functionPanel->setButtonEnabled(CalendarFunctionPanel::kEventRegistButton,
                                              m_activeController->canEnableEventRegistButton());
        } else if (m_displayMode == kModeEventList) {
            // In the list a single selected event is enough, while the month view leaves the
            // decision to its controller.
            m_functionPanel->setButtonEnabled(CalendarFunctionPanel::kEventRegistButton,
                                              m_activeController->selectedItemCount() > 0);
        }
        // Set in whatever mode is active, unlike the buttons above.
        m_functionPanel->setSelectedObjects(CalendarFunctionPanel::kWorkshopButton, paths);
    }
    if ((m_displayMode == kModeDay || m_displayMode == kModeEventDetail) && m_controlBar)
        m_controlBar->updateDisplayMode(m_displayMode);
    if (m_displayMode == kModeMonth) {
        m_activeController->viewChangeButtonEnabled(m_activeController->isItemSelected());
        m_activeController->updateInfoView();
    }
}
