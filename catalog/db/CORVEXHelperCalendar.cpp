// The calendar's queries: the files that can appear in a calendar (sorted by taken date), and
// the event masters with an event on a day or in a month. Days are calendar days of the
// user's time zone: an event counts for a day when the day lies between the calendar day of
// its local start and that of its local end, both included. The comparison is made between
// calendar dates, never by adding fixed 24-hour spans, so days that daylight-saving time
// makes 23 or 25 hours long and month ends come out right.
#include "catalog/db/CORVEXHelper.h"

#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "common/util/MovieUtility.h"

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
quint32 mastersWithEvent(CORVEXHelper& helper, const CorvexObjectList& all, OptionalCorvexObjectList* masters,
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

int CORVEXHelper::sortTakenDateTimeFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    return compareTakenKeys(takenKeyOf(a), takenKeyOf(b));
}

quint32 CORVEXHelper::getCalendarFilesWithUnknownFiles(const CorvexObjectList* candidates,
                                                       OptionalCorvexObjectList* files)
{
    if (!candidates || !files)
        return kCatalogFailure;
    if (candidates->empty())
        return kCatalogSuccess;
    files->reset();
    struct Keyed {
        TakenKey key;
        const CorvexObjectPtr* object;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(candidates->size());
    // The files that reach the access check, in order; their status is read in one go, and
    // their hash strings while their records are at hand.
    struct Checked {
        const CorvexObjectPtr* object;
        CorvexFileObject* file; // owned by the candidates
        QString hash;
    };
    std::vector<Checked> checked;
    checked.reserve(candidates->size());
    QStringList paths;
    paths.reserve(qsizetype(candidates->size()));
    for (const CorvexObjectPtr& object : *candidates) {
        auto* file = dynamic_cast<CorvexFileObject*>(object.get());
        if (!file)
            continue;
        QString path = getFilePathWithObject(file);
        if (path.isEmpty() || intOf(file->fileState()) == 0)
            continue;
        const qint64 type = intOf(file->fileType());
        if (type != 1 && type != 2 && type != 4)
            continue;
        if (type != 2 || MovieUtility::isSupportedMovie(path))
            keyed.push_back({takenKeyOf(*file), &object});
        QString hash = DBHelperUtility::createFileHashString(path, file->updateDateTime(), file->fileSize());
        checked.push_back({&object, file, std::move(hash)});
        paths.push_back(std::move(path));
    }
    const std::vector<std::optional<FileStat>> stats = DBHelperUtility::getFileStats(paths);
    CorvexObjectList unreadable;
    for (size_t i = 0; i < checked.size(); ++i)
        excludesAccessAuthorityNoneFile(*checked[i].object, *checked[i].file, paths.at(qsizetype(i)),
                                        checked[i].hash, stats[i], &unreadable);
    // Files without a taken date sort among the others; the order among equals is kept.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return compareTakenKeys(a.key, b.key) < 0; });
    if (!keyed.empty()) {
        CorvexObjectList taken;
        taken.reserve(keyed.size());
        for (const Keyed& k : keyed)
            taken.push_back(*k.object);
        *files = std::move(taken);
    }
    if (!unreadable.empty())
        CorvexUtilWrapper::updateObjects(unreadable, kCorvexFileObjectType, nullptr);
    return kCatalogSuccess;
}

quint32 CORVEXHelper::getCalendarFilesObjectWithUnknownFileObjects(const CorvexObjectList* candidates,
                                                                   OptionalCorvexObjectList* files)
{
    return getCalendarFilesWithUnknownFiles(candidates, files);
}

quint32 CORVEXHelper::getCalendarFileObjects(OptionalCorvexObjectList* files)
{
    if (!files)
        return kCatalogFailure;
    OptionalCorvexObjectList all;
    const quint32 result = CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType);
    if (result != kCatalogSuccess)
        return result;
    if (!all || all->empty())
        return kCatalogSuccess;
    return getCalendarFilesWithUnknownFiles(&*all, files);
}

quint32 CORVEXHelper::getEventMasterObjectsWithYear(int year, int month, int day, OptionalCorvexObjectList* masters)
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

quint32 CORVEXHelper::getEventMasterObjectsWithYear(int year, int month, OptionalCorvexObjectList* masters)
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

CORVEXHelper::DateComponents CORVEXHelper::createDateComponentsWithDate(const QDateTime& date,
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

int CORVEXHelper::daysInMonthWithCalendar(const QTimeZone* calendar, int year, int month)
{
    if (!calendar || year == 0 || month == 0)
        return 0;
    return QCalendar(QCalendar::System::Gregorian).daysInMonth(month, year);
}
