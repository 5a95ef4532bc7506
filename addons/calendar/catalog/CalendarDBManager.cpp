/*
 * Translates between catalog objects and the calendar's records. A read fetches objects through
 * the event service or the facade, casts them to their concrete type and copies their fields into
 * records. A write on an existing event starts from a master id, fetches the master object afresh
 * and passes it on, with files resolved from their paths where files are involved.
 * updateEventPeriodWithMasterId builds on setEventProperties and deleteEventObjects, and the order
 * of its writes matters because deleting a master's only period deletes the master too. Some steps
 * test a result through errConv and others against kCatalogSuccess itself, so the two kinds react
 * differently to codes outside 3 to 5.
 */
#include "addons/calendar/catalog/CalendarDBManager.h"

#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/util/CalendarBundle.h"
#include "addons/calendar/util/CalendarViewAlert.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CatalogResult.h"
#include "catalog/db/CorvexEventMasterObjectExtension.h"
#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/EventInfo.h"
#include "catalog/db/FileInformation.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "common/ui/MessageUtility.h"
#include "common/util/FileUtility.h"
#include "shared/filedb/FileDBUtility.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// A value that does not convert becomes the fallback, so a missing id, type or rating reads as 0
// with the default.
qint64 intOf(const QVariant& value, qint64 fallback = 0)
{
    qint64 n = 0;
    return corvexkey::toInt64(value, &n) ? n : fallback;
}

// Null for an empty pointer as well as for an object of another type, so one test after the cast
// covers both. The result shares ownership with the catalog object.
template <class T>
std::shared_ptr<T> as(const CorvexObjectPtr& object)
{
    return std::dynamic_pointer_cast<T>(object);
}

CORVEXHelper* facade()
{
    return CORVEXHelper::instance();
}

// The events and the calendar's queries, most of what this manager asks.
EventService& eventService()
{
    return CORVEXHelper::instance()->events();
}

// Two invalid colors count as the same, an invalid and a valid one never do. Valid ones are
// compared by their 8-bit RGBA value, so the same color held in another color model is not taken
// for a change.
bool sameColor(const QColor& a, const QColor& b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return a.rgba() == b.rgba();
}

// Null and empty are kept apart here, whereas QString's own comparison treats them as equal. Going
// from no text to an empty text therefore counts as a change.
bool sameText(const QString& a, const QString& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

// Sort keys of one catalog file: the stored shooting date (its order is that of the local
// reading) and the name.
struct FileSortKey {
    // Milliseconds since the epoch; means something only when hasDate is set.
    qint64 taken = 0;
    bool hasDate = false;
    QString name;
    // Position in the unsorted list, by which the object is fetched again once the keys are in
    // order.
    qsizetype index = 0;
};

int compareKeys(const FileSortKey& a, const FileSortKey& b)
{
    if (!a.hasDate || !b.hasDate)
        return 0;
    // The name decides only between files taken in the same millisecond.
    if (a.taken != b.taken)
        return a.taken < b.taken ? -1 : 1;
    return FileUtility::comparePath(a.name, b.name);
}

// The files in shooting-date order, then by name; a file without a date compares equal to
// every other, and the order among equals is kept.
CorvexObjectList sortedFiles(const CorvexObjectList& files)
{
    std::vector<FileSortKey> keys;
    keys.reserve(files.size());
    for (qsizetype i = 0; i < qsizetype(files.size()); ++i) {
        FileSortKey key;
        // An object that is not a catalog file still gets a key, without date or name, so the
        // result holds as many entries as the input.
        key.index = i;
        if (const auto file = as<CorvexFileObject>(files[size_t(i)])) {
            const QVariant taken = file->takenDateTime();
            // A null value and one that gives no valid date-time both count as undated.
            key.hasDate = !taken.isNull() && taken.toDateTime().isValid();
            if (key.hasDate)
                key.taken = taken.toDateTime().toMSecsSinceEpoch();
            key.name = file->fileName().toString();
        }
        keys.push_back(std::move(key));
    }
    // The keys are sorted instead of the objects, so each date and name is read from its variant
    // once and not again in every comparison.
    std::stable_sort(keys.begin(), keys.end(), [](const FileSortKey& a, const FileSortKey& b) {
        return compareKeys(a, b) < 0;
    });
    CorvexObjectList sorted;
    sorted.reserve(files.size());
    for (const FileSortKey& key : keys)
        sorted.push_back(files[size_t(key.index)]);
    return sorted;
}

// Null when the object is not a catalog event; callers skip such entries.
CalendarEventSubObjectPtr subObjectOf(const CorvexObjectPtr& object, const CalendarEventMasterObjectPtr& master)
{
    const auto event = as<CorvexEventObject>(object);
    if (!event)
        return nullptr;
    auto period = std::make_shared<CalendarEventSubObject>();
    // The id is narrowed to 32 bits here and in the same way wherever a subId is looked up, so an
    // id taken from a record finds its event again.
    period->setEventSubId(qint32(intOf(event->eventId())));
    period->setStartDate(CorvexEventObjectExtension::startDateEx(*event));
    period->setEndDate(CorvexEventObjectExtension::endDateEx(*event));
    period->setEventMaster(master);
    return period;
}

// One period of a master while periods are merged: its days, its catalog event (none for a
// new one) and its id (-1 for a new one).
struct WorkingPeriod {
    qint32 id = CalendarEventSubObject::kInMemoryId;
    // Both days belong to the period: a one-day period has first equal to last, and two periods
    // touch when one starts the day after the other ends.
    QDate first;
    QDate last;
};

} // namespace

// Code 4 gives kStatusFailure, code 2 gives kStatusOK. An OK status therefore does not promise
// that an output was filled in, and callers test the returned pointer or list as well.
StatusCode CalendarDBManager::errConv(quint32 catalogCode)
{
    return catalogCode >= 3 && catalogCode <= 5 ? kStatusFailure : kStatusOK;
}

// The result can be shorter than the list of paths, so positions in the two do not correspond. A
// path given twice yields its file twice. The code and the pointer are both tested, so the list
// never holds a null object.
CorvexObjectList CalendarDBManager::resolvePaths(const QStringList& paths)
{
    CorvexObjectList files;
    for (const QString& path : paths) {
        CorvexObjectPtr file;
        if (!path.isEmpty() && facade()->getFileObjectFromPath(path, &file) == kCatalogSuccess && file)
            files.push_back(file);
    }
    return files;
}

// ---- Records ------------------------------------------------------------------------------

CalendarFileObjectPtr CalendarDBManager::calendarFileObject(const CorvexObjectPtr& object,
                                                            CalendarDays::WallClockDays* days)
{
    const auto file = as<CorvexFileObject>(object);
    if (!file)
        return nullptr;
    // Serves this one record when the caller brings no table. Code that converts many files can
    // pass its own table and have it used for all of them.
    CalendarDays::WallClockDays once;
    // Builds the same row that the bulk query delivers, so both ways of making a record run
    // through the overload below and agree on day and names.
    return calendarFileObject(CalendarFileRow { intOf(file->fileId()), file->takenDateTime().toDateTime(),
                                                file->fileName().toString(), file->folderPath().toString() },
                              days ? days : &once);
}

// Takes the strings out of the row, which must not be read for them afterwards. The table is used
// without a test, so `days` must not be null here.
CalendarFileObjectPtr CalendarDBManager::calendarFileObject(CalendarFileRow&& file, CalendarDays::WallClockDays* days)
{
    auto record = std::make_shared<CalendarFileObject>();
    record->setFileId(quint32(file.fileId));
    // dayOf reports through this flag whether the day is steady. It is stored along with the day
    // because fileObjSort takes its short way only for records that have it set.
    bool steady = false;
    const QDate day = days->dayOf(file.taken, &steady);
    record->setTaken(file.taken, day, steady);
    // Moved, not copied: a copy counts a reference in each string, far off in memory.
    record->setFileName(std::move(file.fileName));
    record->setFolderPath(std::move(file.folderPath));
    return record;
}

quint32 CalendarDBManager::masterIdOf(const CorvexObjectPtr& object)
{
    const auto master = as<CorvexEventMasterObject>(object);
    return master ? quint32(intOf(master->eventMasterId())) : 0;
}

CalendarEventMasterObjectPtr CalendarDBManager::calendarEventMasterObject(const CorvexObjectPtr& object)
{
    const auto master = as<CorvexEventMasterObject>(object);
    if (!master)
        return nullptr;
    auto record = std::make_shared<CalendarEventMasterObject>();
    std::unique_ptr<EventInfo> info;
    // The result code is not looked at; `info` itself tells whether there is anything to copy.
    // Without it the record keeps its default color and icon, and the master is still shown.
    eventService().getEventInfo(object, &info);
    record->setEventMasterId(quint32(intOf(master->eventMasterId())));
    record->setEventType(quint32(intOf(master->eventType())));
    record->setEventSubType(quint32(intOf(master->eventSubType())));
    if (info) {
        record->setEventColor(info->eventColor());
        record->setEventNodeIconPath(info->eventPrimaryImagePath());
    }
    record->setEventName(master->eventName().toString());
    OptionalCorvexObjectList members;
    // Success without a list sets the count to 0. A failure without a list leaves the record's
    // default count alone and does not discard the master.
    if (CorvexEventMasterObjectExtension::getFileObjectsEx(*master, &members) == kCatalogSuccess || members)
        record->setEventFileCount(members ? quint32(members->size()) : 0);
    CorvexObjectPtr primary;
    if (CorvexEventMasterObjectExtension::getPrimaryFileObjectEx(*master, &primary) == kCatalogSuccess && primary)
        record->setEventPrimaryFilePath(facade()->getFilePathWithObject(primary.get()));
    OptionalCorvexObjectList events;
    // Compared with success itself and not through errConv, so every other code gives null, even
    // one that errConv would pass. getEventMasterObjects and getEventMasterObjectsWithYear then
    // leave this master out of their lists.
    if (eventService().getEventObjects(object, &events) != kCatalogSuccess)
        return nullptr;
    CalendarEventSubObjectList periods;
    QDateTime earliest;
    for (const CorvexObjectPtr& event : events.value_or(CorvexObjectList())) {
        CalendarEventSubObjectPtr period = subObjectOf(event, record);
        if (!period)
            continue;
        // Keeps the smallest valid start, whatever order the catalog returns the periods in. With
        // no valid start at all, `earliest` stays invalid, and so does the master's start date.
        if (period->startDate().isValid() && (!earliest.isValid() || period->startDate() < earliest))
            earliest = period->startDate();
        periods.append(period);
    }
    record->setEventSubObjectArray(periods);
    record->setEventStartDate(earliest);
    return record;
}

// ---- Comparators --------------------------------------------------------------------------

int CalendarDBManager::eventObjSort(const CalendarEventMasterObject& a, const CalendarEventMasterObject& b)
{
    if (!a.eventStartDate().isValid() || !b.eventStartDate().isValid())
        return 0;
    if (a.eventStartDate() != b.eventStartDate())
        return a.eventStartDate() < b.eventStartDate() ? -1 : 1;
    // The id makes the order of masters with the same start definite: ids 7 and 12 starting at the
    // same moment give -1.
    if (a.eventMasterId() != b.eventMasterId())
        return a.eventMasterId() < b.eventMasterId() ? -1 : 1;
    return 0;
}

int CalendarDBManager::fileObjSort(const CalendarFileObject& a, const CalendarFileObject& b)
{
    // Two records on the same steady day are ordered by their wall-clock seconds, then by name,
    // without comparing the full date-times. If the days differ or one is not steady, the full
    // date-times decide below.
    if (a.steadyDay() && b.steadyDay() && a.takenDay() == b.takenDay()) {
        if (a.wallClockSeconds() != b.wallClockSeconds())
            return a.wallClockSeconds() < b.wallClockSeconds() ? -1 : 1;
        return FileUtility::comparePath(a.fileName(), b.fileName());
    }
    if (!a.takenDateTime().isValid() || !b.takenDateTime().isValid())
        return 0;
    if (a.takenDateTime() != b.takenDateTime())
        return a.takenDateTime() < b.takenDateTime() ? -1 : 1;
    return FileUtility::comparePath(a.fileName(), b.fileName());
}

// ---- Lists --------------------------------------------------------------------------------

std::optional<CalendarEventMasterObjectList> CalendarDBManager::getEventMasterObjects()
{
    OptionalCorvexObjectList masters;
    // Only codes 3 to 5 end as nullopt. Any other code without a list gives an empty list, so a
    // caller can tell "no events" from "catalog not readable".
    if (errConv(eventService().getEventMasterObjects(&masters)) != kStatusOK)
        return std::nullopt;
    CalendarEventMasterObjectList records;
    for (const CorvexObjectPtr& master : masters.value_or(CorvexObjectList())) {
        if (CalendarEventMasterObjectPtr record = calendarEventMasterObject(master))
            records.append(record);
    }
    // Stable, so masters that compare equal stay in catalog order. ymCacheEventObjects fills its
    // tables in the order made here.
    std::stable_sort(records.begin(), records.end(),
                     [](const CalendarEventMasterObjectPtr& a, const CalendarEventMasterObjectPtr& b) {
                         return eventObjSort(*a, *b) < 0;
                     });
    return records;
}

// An empty list can mean a day without events or a query that did not succeed; unlike
// getEventMasterObjects, this gives the caller no way to tell them apart. The records are not
// sorted either.
CalendarEventMasterObjectList CalendarDBManager::getEventMasterObjectsWithYear(int year, int month, int day)
{
    OptionalCorvexObjectList masters;
    CalendarEventMasterObjectList records;
    if (eventService().getEventMasterObjectsWithYear(year, month, day, &masters) != kCatalogSuccess)
        return records;
    for (const CorvexObjectPtr& master : masters.value_or(CorvexObjectList())) {
        if (CalendarEventMasterObjectPtr record = calendarEventMasterObject(master))
            records.append(record);
    }
    return records;
}

// Asks the query for several ids with a list of one. The functions that change an existing event
// by its id start here, so each works on the master as the catalog holds it at that moment.
CorvexObjectPtr CalendarDBManager::getEventMasterObjectFromId(quint32 masterId)
{
    OptionalCorvexObjectList masters;
    if (eventService().getEventMasterObjectsFromIds({ QVariant::fromValue(qint64(masterId)) }, &masters) != kCatalogSuccess
        || !masters || masters->empty())
        return nullptr;
    return masters->front();
}

// The order comes from the query itself; nothing is sorted here. Rows already delivered are
// dropped when the code is a failing one.
std::optional<std::vector<CalendarFileRow>> CalendarDBManager::getSortedCalendarFileRows()
{
    std::vector<CalendarFileRow> rows;
    if (errConv(eventService().getCalendarFileRows(&rows)) != kStatusOK)
        return std::nullopt;
    return rows;
}

std::optional<CorvexObjectList> CalendarDBManager::getCalendarObjectsFiltering(const CorvexObjectList& files)
{
    OptionalCorvexObjectList shown;
    if (errConv(eventService().getCalendarFilesObjectWithUnknownFileObjects(&files, &shown)) != kStatusOK)
        return std::nullopt;
    // An answer without a list becomes an empty list, so nullopt is left to mean codes 3 to 5
    // alone.
    return shown.value_or(CorvexObjectList());
}

CalendarFileObjectList CalendarDBManager::getEventFileObjects(quint32 masterId)
{
    CalendarFileObjectList records;
    const CorvexObjectPtr master = getEventMasterObjectFromId(masterId);
    OptionalCorvexObjectList files;
    if (!master || eventService().getEventFileObjects(master, &files) != kCatalogSuccess || !files)
        return records;
    // Sorting works on the catalog objects before they become records, so the order follows
    // sortedFiles and not fileObjSort.
    for (const CorvexObjectPtr& file : sortedFiles(*files)) {
        if (CalendarFileObjectPtr record = calendarFileObject(file))
            records.append(record);
    }
    return records;
}

// Shares lookup, order and failure behavior with getEventFileObjects: an unknown master gives an
// empty list, just as a master without files does.
QStringList CalendarDBManager::getEventFilePathArray(quint32 masterId)
{
    QStringList paths;
    for (const CalendarFileObjectPtr& file : getEventFileObjects(masterId))
        paths.append(file->filePath());
    return paths;
}

QString CalendarDBManager::getPrimaryImageFilePath(quint32 masterId)
{
    const CorvexObjectPtr master = getEventMasterObjectFromId(masterId);
    CorvexObjectPtr primary;
    if (!master || eventService().getPrimaryFileObject(master, &primary) != kCatalogSuccess || !primary)
        return QString();
    return facade()->getFilePathWithObject(primary.get());
}

// Only the day added last is compared, so dropping repeats relies on sortedFiles having put files
// of one day next to each other. Files taken on 3 May, 3 May and 5 May give two entries, the
// starts of 3 May and 5 May.
QList<QDateTime> CalendarDBManager::getFilesTakenDates(const QStringList& paths)
{
    QList<QDateTime> days;
    QDate last;
    for (const CorvexObjectPtr& object : sortedFiles(resolvePaths(paths))) {
        const auto file = as<CorvexFileObject>(object);
        if (!file)
            continue;
        const QDate day = CalendarDays::localDay(CorvexFileObjectExtension::takenDateTimeEx(*file));
        if (!day.isValid() || day == last)
            continue;
        days.append(CalendarDays::dayStart(day));
        last = day;
    }
    return days;
}

// Answers with the caller's own strings, not with paths rebuilt from the catalog, so they can be
// matched against the input. Repeated paths stay repeated.
QStringList CalendarDBManager::hitTestWithFilePathArray(const QStringList& paths)
{
    QStringList known;
    for (const QString& path : paths) {
        CorvexObjectPtr file;
        if (!path.isEmpty() && facade()->getFileObjectFromPath(path, &file) == kCatalogSuccess && file)
            known.append(path);
    }
    return known;
}

StatusCode CalendarDBManager::ymCacheEventObjects(CalendarMonthEventTable* months, CalendarDayEventTable* days,
                                                  CalendarIdEventTable* ids)
{
    // Tested before anything is cleared, so a call with a missing table leaves the other two as
    // they were.
    if (!months || !days || !ids)
        return kStatusInvalidArgument;
    // Emptied before the read: if the masters cannot be read, the caller is left with empty tables
    // and not with outdated ones.
    months->clear();
    days->clear();
    ids->clear();
    const std::optional<CalendarEventMasterObjectList> masters = getEventMasterObjects();
    if (!masters)
        return kStatusFailure;
    for (const CalendarEventMasterObjectPtr& master : *masters) {
        // Collected per master, so a master with two periods in May is listed once under May.
        QSet<QString> monthKeys;
        for (const CalendarEventSubObjectPtr& period : master->eventSubObjectArray()) {
            const QDate first = CalendarDays::localDay(period->startDate());
            const QDate last = CalendarDays::localDay(period->endDate());
            // A period with a missing day, or one that ends before it starts, enters neither the
            // month table nor the day table. Its master still goes into the id table.
            if (!first.isValid() || !last.isValid() || last < first)
                continue;
            // Number of month steps from the first to the last month. For 30 November 2023 to 2
            // January 2024 it is 1 * 12 + 1 - 11 = 2, and the loop, which includes both ends,
            // yields November, December and January.
            const int count = (last.year() - first.year()) * 12 + last.month() - first.month();
            for (int i = 0; i <= count; ++i) {
                const QDate month = QDate(first.year(), first.month(), 1).addMonths(i);
                monthKeys.insert(CalendarDays::monthKey(month.year(), month.month()));
            }
            // The last day is included, so a period from 3 to 5 May is listed under three days.
            // Periods are not merged here: two periods of one master that share a day both appear
            // under it.
            for (QDate day = first; day <= last; day = day.addDays(1))
                (*days)[day].append(period);
        }
        for (const QString& key : std::as_const(monthKeys))
            (*months)[key].append(master);
        ids->insert(qint64(master->eventMasterId()), master);
    }
    return kStatusOK;
}

// ---- Files --------------------------------------------------------------------------------

StatusCode CalendarDBManager::setRating(const QStringList& paths, qint32 rating)
{
    return errConv(facade()->setRating(resolvePaths(paths), QVariant::fromValue(qint64(rating))));
}

StatusCode CalendarDBManager::setFavoriteValue(qint32 rating, const QStringList& paths)
{
    return setRating(paths, rating);
}

// The mean is cut to a whole number and an unrated file counts as 0: ratings 5, 4 and 4 give 13 /
// 3 = 4, while 5 and an unrated file give 2. Paths the catalog does not know do not enter the
// divisor.
qint32 CalendarDBManager::favoriteValueOfPathArray(const QStringList& paths)
{
    if (paths.isEmpty())
        return -1;
    const CorvexObjectList files = resolvePaths(paths);
    if (files.empty())
        return 0;
    qint64 sum = 0;
    for (const CorvexObjectPtr& object : files) {
        if (const auto file = as<CorvexFileObject>(object))
            sum += intOf(file->rating());
    }
    return qint32(sum / qint64(files.size()));
}

StatusCode CalendarDBManager::setFileName(const QString& path, const QString& name)
{
    CorvexObjectPtr file;
    const quint32 lookup = facade()->getFileObjectFromPath(path, &file);
    // A failing lookup ends here, before any name is changed.
    if (errConv(lookup) != kStatusOK)
        return errConv(lookup);
    return errConv(facade()->setFileName(file, name));
}

quint32 CalendarDBManager::renameFile(const QString& folderPath, const QString& oldName, const QString& newName)
{
    return facade()->renameFile(folderPath, oldName, newName);
}

quint32 CalendarDBManager::getFileInformation(const QString& path, std::shared_ptr<FileInformation>* info)
{
    CorvexObjectPtr file;
    // The lookup's code is not looked at. An empty or unknown path leaves `file` null, and what
    // the facade answers for a null file is what the caller gets.
    if (!path.isEmpty())
        facade()->getFileObjectFromPath(path, &file);
    return facade()->getFileInformation(file, info);
}

// Declining the question also answers kStatusOK, so a caller that needs to know whether files were
// removed has to look at `msgCanceled` and not only at the status.
StatusCode CalendarDBManager::removeFileObjects(const QStringList& paths, bool* msgCanceled, QWidget* parentWindow)
{
    if (msgCanceled)
        *msgCanceled = false;
    if (paths.isEmpty())
        return kStatusOK;
    // Only the answer 1 goes on to the deletion; every other answer counts as declined.
    if (CalendarViewAlert::askToDelete(CalendarViewAlert::trashFilesQuestion(paths),
                                       CalendarBundle::localizedString(QStringLiteral("Calendar_TrashButton")))
        != 1) {
        if (msgCanceled)
            *msgCanceled = true;
        return kStatusOK;
    }
    int error = 0;
    quint32 catalogError = 0;
    if (FileDBUtility::filesRecycle(QString(), QString(), paths, &error, &catalogError))
        return kStatusOK;
    // Only a system error brings up a message. A failure that leaves `error` at 0 reaches the
    // caller through the status alone.
    if (error != 0)
        MessageUtility::showMessageWithSysErrno(error, parentWindow);
    return kStatusFailure;
}

// ---- Events -------------------------------------------------------------------------------

StatusCode CalendarDBManager::registerEvent(quint32 type, quint32 subType, const QString& name, const QColor& color,
                                            const QString& primaryImagePath, const QString& nodeIconPath,
                                            const QVariantList& ranges, const QStringList& filePathArray,
                                            quint32* eventMasterId)
{
    // All ranges are read before the first write, so one unreadable or reversed range refuses the
    // call while the catalog is still unchanged.
    QList<std::pair<QDate, QDate>> days;
    for (const QVariant& range : ranges) {
        QDate first, last;
        if (!CalendarDays::rangeDays(range, &first, &last) || last < first)
            return kStatusInvalidArgument;
        days.append({ first, last });
    }
    const EventInfo info(color, nodeIconPath);
    CorvexObjectPtr master;
    StatusCode status = errConv(eventService().registerEventMasterObject(qint32(type), qint32(subType), name, &info, &master));
    if (status != kStatusOK)
        return status;
    // A code that errConv passes can still come without a master, and every later step needs one.
    if (!master)
        return kStatusFailure;
    const auto made = as<CorvexEventMasterObject>(master);
    // Handed out before the periods and files are written. If a later step fails, the master
    // remains in the catalog and the caller has its id to work with.
    if (eventMasterId)
        *eventMasterId = quint32(intOf(made->eventMasterId()));
    for (const auto& [first, last] : days) {
        // The end is stored as the first moment of the last day, not of the day after. Readers
        // turn both ends back into days and count the last one in.
        status = errConv(eventService().registerEventObjectWithDate(master, CalendarDays::dayStart(first),
                                                               CalendarDays::dayStart(last)));
        if (status != kStatusOK)
            return status;
    }
    if (!primaryImagePath.isEmpty()) {
        const CorvexObjectList primary = resolvePaths({ primaryImagePath });
        // An unknown primary image fails the call, whereas unknown member files are merely
        // skipped. By this point the master and its periods already exist.
        if (primary.empty())
            return kStatusFailure;
        status = errConv(eventService().registerPrimaryFileObject(master, primary.front()));
        if (status != kStatusOK)
            return status;
    }
    const CorvexObjectList files = resolvePaths(filePathArray);
    if (files.empty())
        return kStatusOK;
    return errConv(eventService().registerEventFileObjects(master, files));
}

StatusCode CalendarDBManager::setEventMasterProperties(quint32 masterId, quint32 type, quint32 subType,
                                                       const QString& name, const QColor& color,
                                                       const QString& primaryImagePath, const QString& nodeIconPath)
{
    const CorvexObjectPtr master = getEventMasterObjectFromId(masterId);
    // The present values are read first, so that only what differs is written.
    const CalendarEventMasterObjectPtr record = master ? calendarEventMasterObject(master) : nullptr;
    if (!record)
        return kStatusFailure;
    StatusCode status = kStatusOK;
    // A null path means "leave the primary file alone", and a path equal to the present one needs
    // no write. The primary is written apart from the other properties, so it can already be
    // changed when the write below fails.
    if (!primaryImagePath.isNull() && primaryImagePath != record->eventPrimaryFilePath()) {
        const CorvexObjectList primary = resolvePaths({ primaryImagePath });
        if (primary.empty())
            return kStatusFailure;
        status = errConv(eventService().registerPrimaryFileObject(master, primary.front()));
        if (status != kStatusOK)
            return status;
    }
    // When nothing differs, the catalog is not written to at all; the status is then that of the
    // primary file step.
    if (type == record->eventType() && subType == record->eventSubType() && sameText(name, record->eventName())
        && sameColor(color, record->eventColor()) && sameText(nodeIconPath, record->eventNodeIconPath()))
        return status;
    // Color and icon travel together in one EventInfo, and type, subtype and name go in the same
    // write. A caller changing one of them passes the present values of the others, since none has
    // a "keep" value.
    const EventInfo info(color, nodeIconPath);
    return errConv(eventService().setEventMasterProperties(master, qint32(type), qint32(subType), name, &info));
}

// A subId that matches none of the master's events changes nothing and still answers kStatusOK.
// The two dates are passed on as given, without a check of their order.
StatusCode CalendarDBManager::setEventProperties(quint32 masterId, qint32 subId, const QDateTime& startDate,
                                                 const QDateTime& endDate)
{
    const CorvexObjectPtr master = getEventMasterObjectFromId(masterId);
    if (!master)
        return kStatusFailure;
    OptionalCorvexObjectList events;
    StatusCode status = errConv(eventService().getEventObjects(master, &events));
    if (status != kStatusOK)
        return status;
    for (const CorvexObjectPtr& object : events.value_or(CorvexObjectList())) {
        const auto event = as<CorvexEventObject>(object);
        if (!event || qint32(intOf(event->eventId())) != subId)
            continue;
        status = errConv(eventService().setEventProperties(object, startDate, endDate));
        if (status != kStatusOK)
            return status;
    }
    return kStatusOK;
}

StatusCode CalendarDBManager::updateEventPeriodWithMasterId(quint32 masterId, qint32 subId, const QVariantList& ranges)
{
    const CorvexObjectPtr master = getEventMasterObjectFromId(masterId);
    if (!master)
        return kStatusFailure;
    OptionalCorvexObjectList events;
    StatusCode status = errConv(eventService().getEventObjects(master, &events));
    if (status != kStatusOK)
        return status;
    // The in-memory id, -1, means that every range is a new period; any other id names the period
    // to be moved.
    const bool adding = subId == CalendarEventSubObject::kInMemoryId;
    QList<WorkingPeriod> working;
    for (const CorvexObjectPtr& object : events.value_or(CorvexObjectList())) {
        const auto event = as<CorvexEventObject>(object);
        if (!event)
            continue;
        WorkingPeriod period;
        period.id = qint32(intOf(event->eventId()));
        period.first = CalendarDays::localDay(CorvexEventObjectExtension::startDateEx(*event));
        period.last = CalendarDays::localDay(CorvexEventObjectExtension::endDateEx(*event));
        // The period being moved is left out, or it would merge with its own old place. Periods
        // without valid days are left out as well, so they are neither merged nor deleted.
        if (period.id == subId || !period.first.isValid() || !period.last.isValid())
            continue;
        working.append(period);
    }
    // Ids of catalog periods absorbed by a range. They are only noted here and deleted at the very
    // end.
    QList<qint32> deleted;
    for (const QVariant& range : ranges) {
        QDate s, e;
        // When adding, nothing has been written yet at this point, so a bad range leaves the
        // catalog unchanged. When moving, ranges before it have already been written.
        if (!CalendarDays::rangeDays(range, &s, &e) || e < s)
            return kStatusInvalidArgument;
        bool covered = false;
        // Latest start first, each period once; a period passed is not looked at again when a
        // later merge widens the range.
        for (qsizetype i = working.size() - 1; i >= 0; --i) {
            const WorkingPeriod p = working.at(i);
            bool merged = false;
            if (s >= p.first && e <= p.last) {
                // The range lies within an existing period, possibly with equal ends, so adding it
                // would store nothing new. A moved period is written all the same. This case comes
                // before the next one so that adding an identical range does not delete and
                // recreate the period.
                covered = covered || adding;
            } else if (s <= p.first && e >= p.last) {
                // The range swallows the period and keeps its own days: 1 to 20 May over 5 to 10
                // May stays 1 to 20 May.
                merged = true;
            } else if (s < p.first && e >= p.first.addDays(-1)) {
                // The range starts earlier and reaches at least the day before the period. For 5
                // to 9 May against 10 to 15 May, 9 >= 10 - 1 holds, and the range becomes 5 to 15
                // May.
                e = p.last;
                merged = true;
            } else if (s.addDays(-1) <= p.last && e >= p.last) {
                // The mirror case, where the range starts no later than the day after the period
                // ends. For 6 to 8 May against 1 to 5 May, 6 - 1 <= 5 holds, and the range becomes
                // 1 to 8 May.
                s = p.first;
                merged = true;
            }
            if (merged) {
                // Removing an entry while counting down shifts only entries already visited, so
                // none is skipped.
                working.removeAt(i);
                // A period added by an earlier range of this call has no catalog event yet, so
                // dropping it from the list is enough.
                if (p.id != CalendarEventSubObject::kInMemoryId)
                    deleted.append(p.id);
            }
        }
        if (adding && !covered) {
            // From here on the new period can merge with the ranges that follow. Adding 1 to 3 May
            // and then 4 to 6 May removes the first entry again and stores a single period, 1 to 6
            // May.
            working.append({ CalendarEventSubObject::kInMemoryId, s, e });
        } else if (!adding) {
            // A move is written at once, while added periods wait in `working` until all ranges
            // have been read.
            status = setEventProperties(masterId, subId, CalendarDays::dayStart(s), CalendarDays::dayStart(e));
            if (status != kStatusOK)
                return status;
        }
    }
    for (const WorkingPeriod& period : std::as_const(working)) {
        if (period.id != CalendarEventSubObject::kInMemoryId)
            continue;
        status = errConv(eventService().registerEventObjectWithDate(master, CalendarDays::dayStart(period.first),
                                                               CalendarDays::dayStart(period.last)));
        if (status != kStatusOK)
            return status;
    }
    // Deletions come after the new or moved periods have been written. Done earlier, they could
    // bring the master down to a single period, and deleting that one through deleteEventObjects
    // would take the master with it.
    for (const qint32 id : std::as_const(deleted)) {
        bool masterGone = false;
        status = deleteEventObjects(masterId, id, &masterGone);
        if (status != kStatusOK)
            return status;
    }
    return kStatusOK;
}

StatusCode CalendarDBManager::deleteEventObjects(quint32 masterId, qint32 subId, bool* isMasterUnregist)
{
    if (isMasterUnregist)
        *isMasterUnregist = false;
    const CorvexObjectPtr master = getEventMasterObjectFromId(masterId);
    if (!master)
        return kStatusFailure;
    OptionalCorvexObjectList events;
    StatusCode status = errConv(eventService().getEventObjects(master, &events));
    if (status != kStatusOK)
        return status;
    // The list as it was before any deletion; the test for the master's only period below counts
    // on this.
    const CorvexObjectList all = events.value_or(CorvexObjectList());
    // Stays false when no event has the subId. Nothing is deleted then, and a master with one
    // other period is kept, though the status is kStatusOK.
    bool removed = false;
    for (const CorvexObjectPtr& object : all) {
        const auto event = as<CorvexEventObject>(object);
        if (!event || qint32(intOf(event->eventId())) != subId)
            continue;
        // The event is first unlinked from its master and then removed itself; if unlinking fails,
        // the event object is left in place.
        status = errConv(eventService().unregisterEventObjects(master, { object }));
        if (status == kStatusOK)
            status = errConv(CorvexUtilWrapper::removeObjects({ object }, kCorvexEventObjectType, nullptr));
        if (status != kStatusOK)
            return status;
        removed = true;
    }
    // Only the master's last period takes the master with it.
    if (removed && all.size() == 1) {
        status = errConv(eventService().unregisterEventMasterObjects({ master }));
        if (status != kStatusOK)
            return status;
        if (isMasterUnregist)
            *isMasterUnregist = true;
    }
    return kStatusOK;
}

StatusCode CalendarDBManager::deleteMasterEventObject(quint32 masterId)
{
    return deleteMasterEventObjects({ masterId });
}

// Deletes all masters found in one call. Ids without a master are passed over, and when none is
// found the answer is kStatusOK, so deleting an event that is already gone is no error.
StatusCode CalendarDBManager::deleteMasterEventObjects(const QList<quint32>& masterIds)
{
    QVariantList ids;
    for (const quint32 id : masterIds)
        ids.append(QVariant::fromValue(qint64(id)));
    OptionalCorvexObjectList masters;
    const StatusCode status = errConv(eventService().getEventMasterObjectsFromIds(ids, &masters));
    if (status != kStatusOK)
        return status;
    if (!masters || masters->empty())
        return kStatusOK;
    return errConv(eventService().unregisterEventMasterObjects(*masters));
}

// A missing master is a failure, but paths of which the catalog knows none count as nothing to do
// and answer kStatusOK.
StatusCode CalendarDBManager::registerEventFileObjects(quint32 masterId, const QStringList& paths)
{
    const CorvexObjectPtr master = getEventMasterObjectFromId(masterId);
    if (!master)
        return kStatusFailure;
    const CorvexObjectList files = resolvePaths(paths);
    if (files.empty())
        return kStatusOK;
    return errConv(eventService().registerEventFileObjects(master, files));
}

// Counterpart of registerEventFileObjects with the same answers: it fails without a master and
// succeeds when no path resolves to a file.
StatusCode CalendarDBManager::unregisterEventFileObjects(quint32 masterId, const QStringList& paths)
{
    const CorvexObjectPtr master = getEventMasterObjectFromId(masterId);
    if (!master)
        return kStatusFailure;
    const CorvexObjectList files = resolvePaths(paths);
    if (files.empty())
        return kStatusOK;
    return errConv(eventService().unregisterEventFileObjects(master, files));
}
