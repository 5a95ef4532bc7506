// The calendar's queries: the files that can appear in a calendar (sorted by taken date), and
// the event masters with an event on a day or in a month. Days are calendar days of the
// user's time zone: an event counts for a day when the day lies between the calendar day of
// its local start and that of its local end, both included. The comparison is made between
// calendar dates, never by adding fixed 24-hour spans, so days that daylight-saving time
// makes 23 or 25 hours long and month ends come out right.
#include "catalog/db/EventService.h"

#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "common/util/FileUtility.h"
#include "common/util/MovieUtility.h"
#include "platform/corvex/CommonBaseTableEntity.h"

#include <QCalendar>

#include <algorithm>
#include <vector>

using facade::as;
using facade::intOf;

namespace {

// The local calendar days an event spans; invalid dates when it has none.
std::pair<QDate, QDate> localDaysOf(const CorvexEventObject& event)
{
    return {CorvexEventObjectExtension::startDateEx(event).date(), CorvexEventObjectExtension::endDateEx(event).date()};
}

int monthIndex(const QDate& date)
{
    return date.year() * 12 + (date.month() - 1);
}

// The masters with an event whose local days `matches` accepts, in their order; a master
// whose events cannot be read ends the search with that result.
template <typename Matches>
quint32 mastersWithEvent(EventService& helper, const CorvexObjectList& all, OptionalCorvexObjectList* masters,
                         Matches matches)
{
    CorvexObjectList found;
    for (const CorvexObjectPtr& m : all) {
        OptionalCorvexObjectList events;
        const quint32 read = helper.getEventObjects(m, &events);
        if (read != kCatalogSuccess)
            return read;
        if (!events)
            continue;
        for (const CorvexObjectPtr& e : *events) {
            const auto [first, last] = localDaysOf(*as<CorvexEventObject>(e));
            if (matches(first, last)) {
                found.push_back(m);
                break;
            }
        }
    }
    if (!found.empty())
        *masters = std::move(found);
    return kCatalogSuccess;
}

// A file's taken date, read once: reading it goes through the record's lock and a
// variant, far too dear for every comparison of a sort. Not dated for anything that is not
// a file or has no date; such keys compare equal to every other.
struct TakenKey {
    QDateTime date;
    bool dated = false;
};

TakenKey takenKeyOf(const CorvexFileObject& file)
{
    const QVariant taken = file.takenDateTime();
    if (taken.isNull())
        return {};
    return {taken.toDateTime(), true};
}

TakenKey takenKeyOf(const CorvexObjectPtr& object)
{
    const auto* file = dynamic_cast<const CorvexFileObject*>(object.get());
    return file ? takenKeyOf(*file) : TakenKey{};
}

int compareTakenKeys(const TakenKey& a, const TakenKey& b)
{
    if (!a.dated || !b.dated)
        return 0;
    return a.date < b.date ? -1 : (b.date < a.date ? 1 : 0);
}

} // namespace

int EventService::sortTakenDateTimeFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    return compareTakenKeys(takenKeyOf(a), takenKeyOf(b));
}

struct EventService::CalendarCandidate {
    CorvexObject* object = nullptr; // none: not a candidate
    CalendarFileRow row;
    bool dated = false; // a taken date is stored (it may still not be a valid one)
    bool shown = true; // false for a movie of a kind that cannot be played
    qint64 type = 0;
    QString path;
    std::optional<FileStat> stat;
    QString hash; // of a present file
};

std::vector<EventService::CalendarCandidate>
EventService::calendarCandidates(const std::vector<CorvexObject*>& objects, CorvexObjectList* unreadable)
{
    using Row = corvex::CommonBaseTableEntity;
    std::vector<CalendarCandidate> candidates(objects.size());
    // The records and their files' status are read on several threads: records spread over
    // the heap and a status's path walk both mostly wait.
    DBHelperUtility::runInParts(qsizetype(objects.size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            CorvexObject* object = objects[size_t(i)];
            const corvex::EntityPtr entity = object ? object->dbEntity() : nullptr;
            if (!entity || entity->entityType() != Row::kType)
                continue;
            // One hold of the record's lock for every field: read property by property, each
            // takes the lock and copies a variant, which over a large catalog was most of the
            // calendar's load.
            CalendarCandidate& c = candidates[size_t(i)];
            qint64 state = 0;
            QVariant updated;
            QVariant size;
            entity->withValues([&](const QVariant* values) {
                c.row.fileId = intOf(values[Row::kFileId]);
                const QVariant& taken = values[Row::kTakenDateTime];
                c.dated = !taken.isNull();
                c.row.taken = taken.toDateTime();
                c.row.fileName = values[Row::kFileName].toString();
                c.row.folderPath = values[Row::kFolderPath].toString();
                c.type = intOf(values[Row::kFiletype]);
                state = intOf(values[Row::kFileState]);
                updated = values[Row::kUpdateDateTime];
                size = values[Row::kFilesize];
            });
            if (state == 0 || (c.type != 1 && c.type != 2 && c.type != 4) || c.row.folderPath.isEmpty()
                || c.row.fileName.isEmpty()) {
                c = CalendarCandidate();
                continue;
            }
            c.path = c.row.folderPath.endsWith(QLatin1Char('/'))
                ? c.row.folderPath + c.row.fileName
                : c.row.folderPath + QLatin1Char('/') + c.row.fileName;
            c.stat = DBHelperUtility::getFileStat(c.path);
            c.object = object;
            if (c.stat)
                c.hash = DBHelperUtility::createFileHashString(c.path, updated, size);
            else if (c.type != 2)
                c.path.clear(); // let go on this thread, not freed one by one by the caller
        }
    });
    for (CalendarCandidate& c : candidates) {
        if (!c.object)
            continue;
        if (c.type == 2)
            c.shown = MovieUtility::isSupportedMovie(c.path);
        // A missing file has nothing to mark.
        auto* file = c.stat ? dynamic_cast<CorvexFileObject*>(c.object) : nullptr;
        if (file)
            excludesAccessAuthorityNoneFile(file->shared_from_this(), *file, c.path, c.hash, c.stat, unreadable);
    }
    return candidates;
}

quint32 EventService::getCalendarFilesWithUnknownFiles(const CorvexObjectList* candidates,
                                                       OptionalCorvexObjectList* files)
{
    if (!candidates || !files)
        return kCatalogFailure;
    if (candidates->empty())
        return kCatalogSuccess;
    files->reset();
    std::vector<CorvexObject*> objects;
    objects.reserve(candidates->size());
    for (const CorvexObjectPtr& object : *candidates)
        objects.push_back(object.get());
    CorvexObjectList unreadable;
    const std::vector<CalendarCandidate> checked = calendarCandidates(objects, &unreadable);
    if (!unreadable.empty())
        CorvexUtilWrapper::updateObjects(unreadable, kCorvexFileObjectType, nullptr);
    std::vector<size_t> shown;
    shown.reserve(checked.size());
    for (size_t i = 0; i < checked.size(); ++i) {
        if (checked[i].object && checked[i].shown)
            shown.push_back(i);
    }
    // Files without a taken date sort among the others; the order among equals is kept.
    std::stable_sort(shown.begin(), shown.end(), [&](size_t a, size_t b) {
        return compareTakenKeys({checked[a].row.taken, checked[a].dated}, {checked[b].row.taken, checked[b].dated})
            < 0;
    });
    if (!shown.empty()) {
        CorvexObjectList taken;
        taken.reserve(shown.size());
        for (size_t i : shown)
            taken.push_back((*candidates)[i]);
        *files = std::move(taken);
    }
    return kCatalogSuccess;
}

quint32 EventService::getCalendarFilesObjectWithUnknownFileObjects(const CorvexObjectList* candidates,
                                                                   OptionalCorvexObjectList* files)
{
    return getCalendarFilesWithUnknownFiles(candidates, files);
}

quint32 EventService::getCalendarFileRows(std::vector<CalendarFileRow>* rows)
{
    if (!rows)
        return kCatalogFailure;
    rows->clear();
    std::vector<CalendarCandidate> checked;
    CorvexObjectList unreadable;
    // Read while the cache holds the files: no reference counted in each of them.
    const quint32 result = CorvexUtilWrapper::visitObjects(
        kCorvexFileObjectType,
        [&](const std::vector<CorvexObject*>& files) { checked = calendarCandidates(files, &unreadable); });
    if (!unreadable.empty())
        CorvexUtilWrapper::updateObjects(unreadable, kCorvexFileObjectType, nullptr);
    if (result != kCatalogSuccess)
        return result;
    struct Keyed {
        qint64 taken;
        CalendarCandidate* candidate;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(checked.size());
    for (CalendarCandidate& c : checked) {
        if (c.object && c.shown && c.row.taken.isValid())
            keyed.push_back({c.row.taken.toMSecsSinceEpoch(), &c});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.taken != b.taken)
            return a.taken < b.taken;
        return FileUtility::comparePath(a.candidate->row.fileName, b.candidate->row.fileName) < 0;
    });
    rows->reserve(keyed.size());
    for (const Keyed& k : keyed)
        rows->push_back(std::move(k.candidate->row));
    return kCatalogSuccess;
}

quint32 EventService::getEventMasterObjectsWithYear(int year, int month, int day, OptionalCorvexObjectList* masters)
{
    if (year == 0 || month == 0 || day == 0 || !masters)
        return kCatalogFailure;
    masters->reset();
    const QDate target(year, month, day);
    OptionalCorvexObjectList all;
    const quint32 result = CorvexUtilWrapper::getObjects(&all, kCorvexEventMasterObjectType);
    if (result != kCatalogSuccess || !all || !target.isValid())
        return result;
    return mastersWithEvent(*this, *all, masters, [&](const QDate& first, const QDate& last) {
        return first.isValid() && last.isValid() && first <= target && target <= last;
    });
}

quint32 EventService::getEventMasterObjectsWithYear(int year, int month, OptionalCorvexObjectList* masters)
{
    if (year == 0 || month == 0 || !masters)
        return kCatalogFailure;
    masters->reset();
    const QDate first(year, month, 1);
    OptionalCorvexObjectList all;
    const quint32 result = CorvexUtilWrapper::getObjects(&all, kCorvexEventMasterObjectType);
    if (result != kCatalogSuccess || !all || !first.isValid())
        return result;
    const int target = monthIndex(first);
    return mastersWithEvent(*this, *all, masters, [&](const QDate& start, const QDate& end) {
        return start.isValid() && end.isValid() && start <= end && monthIndex(start) <= target
            && target <= monthIndex(end);
    });
}

EventService::DateComponents EventService::createDateComponentsWithDate(const QDateTime& date,
                                                                        const QTimeZone& calendar)
{
    DateComponents c;
    if (!date.isValid())
        return c;
    const QDate day = calendar.isValid() ? date.toTimeZone(calendar).date() : date.toLocalTime().date();
    c.year = day.year();
    c.month = day.month();
    c.day = day.day();
    c.weekday = day.dayOfWeek();
    return c;
}

int EventService::daysInMonthWithCalendar(const QTimeZone* calendar, int year, int month)
{
    if (!calendar || year == 0 || month == 0)
        return 0;
    return QCalendar(QCalendar::System::Gregorian).daysInMonth(month, year);
}
