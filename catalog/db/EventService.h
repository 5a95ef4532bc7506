// The user's events and the calendar's queries. Event masters (a name, a colour, a
// category, a cover image and member files) are each spread over events (date ranges kept in
// the catalog's GMT form, handed in and out in local time); the calendar asks for the files
// that can appear in it and for the masters with an event on a day or in a month, days being
// calendar days of the local time zone. Member files the user may no longer read are marked
// unreadable (state -10) when they are handed out, never dropped from the answer.
//
// Writing operations come in two forms: the long one takes a change set that may be null
// (it then makes and announces its own), the short one makes a change set, calls the long one
// and announces it with "update master objects".
//
// Threads: any thread. Every write passes the context's write gate first, so it waits for a
// running registration pass; call none while holding the context's table or detail lock.
// Reads take the records' own locks one record at a time.
#pragma once

#include "catalog/db/CalendarFileRow.h"
#include "catalog/db/CatalogService.h"

#include <QDateTime>
#include <QTimeZone>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class CorvexFileObject;
class EventInfo;

class EventService : public CatalogService {
public:
    // Year, month, day and weekday (1 Monday .. 7 Sunday) of a date; zeros for none.
    struct DateComponents {
        int year = 0;
        int month = 0;
        int day = 0;
        int weekday = 0;
    };

    explicit EventService(CatalogContext& context)
        : CatalogService(context)
    {
    }

    // ---- Event masters, events and event files --------------------------------------------
    // 0 and the new master, or the failing write's code and no master.
    quint32 registerEventMasterObject(qint32 type, qint32 subType, const QString& name, const EventInfo* info,
                                      CorvexObjectPtr* master);
    // Types above 0 are written; a null name and a null info leave those as they are.
    quint32 setEventMasterProperties(const CorvexObjectPtr& master, qint32 eventType, qint32 eventSubType,
                                     const QString& eventName, const EventInfo* eventInfo);
    quint32 getEventInfo(const CorvexObjectPtr& master, std::unique_ptr<EventInfo>* eventInfo);
    quint32 unregisterEventMasterObjects(const CorvexObjectList& masters);
    quint32 getEventMasterObjects(OptionalCorvexObjectList* masters);
    quint32 getEventMasterObject(const CorvexObjectPtr& event, CorvexObjectPtr* master);
    quint32 getEventMasterObjectsFromIds(const QVariantList& ids, OptionalCorvexObjectList* masters);
    quint32 getEventObjects(const CorvexObjectPtr& master, OptionalCorvexObjectList* events);
    quint32 registerEventObjects(const CorvexObjectPtr& master, const CorvexObjectList& events,
                                 UpdateCorvexObjects* updates);
    quint32 registerEventObjects(const CorvexObjectPtr& master, const CorvexObjectList& events);
    quint32 unregisterEventObjects(const CorvexObjectPtr& master, const CorvexObjectList& events,
                                   UpdateCorvexObjects* updates);
    quint32 unregisterEventObjects(const CorvexObjectPtr& master, const CorvexObjectList& events);
    // Local dates.
    quint32 registerEventObjectWithDate(const CorvexObjectPtr& master, const QDateTime& startDate,
                                        const QDateTime& endDate, UpdateCorvexObjects* updates);
    quint32 registerEventObjectWithDate(const CorvexObjectPtr& master, const QDateTime& startDate,
                                        const QDateTime& endDate);
    quint32 setEventProperties(const CorvexObjectPtr& event, const QDateTime& startDate, const QDateTime& endDate);
    quint32 getEventFileObjects(const CorvexObjectPtr& master, OptionalCorvexObjectList* files);
    quint32 registerEventFileObjects(const CorvexObjectPtr& master, const CorvexObjectList& files,
                                     UpdateCorvexObjects* updates);
    quint32 registerEventFileObjects(const CorvexObjectPtr& master, const CorvexObjectList& files);
    quint32 unregisterEventFileObjects(const CorvexObjectPtr& master, const CorvexObjectList& files,
                                       UpdateCorvexObjects* updates);
    quint32 unregisterEventFileObjects(const CorvexObjectPtr& master, const CorvexObjectList& files);
    quint32 getPrimaryFileObject(const CorvexObjectPtr& master, CorvexObjectPtr* file);
    quint32 registerPrimaryFileObject(const CorvexObjectPtr& master, const CorvexObjectPtr& file,
                                      UpdateCorvexObjects* updates);
    quint32 registerPrimaryFileObject(const CorvexObjectPtr& master, const CorvexObjectPtr& file);
    quint32 unregisterPrimaryFileObject(const CorvexObjectPtr& master, UpdateCorvexObjects* updates);
    quint32 unregisterPrimaryFileObject(const CorvexObjectPtr& master);
    static int sortEventStartDateFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b);

    // ---- Files the user may no longer read ------------------------------------------------
    // False for a file the user may not read (marked -10 and collected); true otherwise.
    bool excludesAccessAuthorityNoneFile(const CorvexObjectPtr& file, CorvexObjectList* removeFiles);
    // Marks the files the user may no longer read, as above, and writes the marks.
    void markUnreadableFiles(const CorvexObjectList& files);

    // ---- Calendar queries -----------------------------------------------------------------
    // The dated files of the catalog that can appear in a calendar (as
    // getCalendarFilesWithUnknownFiles chooses them), by taken date, then by name without
    // regard to case, ties in the catalog's order. Each record is read in one hold of its lock.
    quint32 getCalendarFileRows(std::vector<CalendarFileRow>* rows);
    quint32 getCalendarFilesWithUnknownFiles(const CorvexObjectList* candidates, OptionalCorvexObjectList* files);
    quint32 getCalendarFilesObjectWithUnknownFileObjects(const CorvexObjectList* candidates,
                                                         OptionalCorvexObjectList* files);
    quint32 getEventMasterObjectsWithYear(int year, int month, int day, OptionalCorvexObjectList* masters);
    quint32 getEventMasterObjectsWithYear(int year, int month, OptionalCorvexObjectList* masters);
    static DateComponents createDateComponentsWithDate(const QDateTime& date, const QTimeZone& calendar);
    static int daysInMonthWithCalendar(const QTimeZone* calendar, int year, int month);
    static int sortTakenDateTimeFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b);

private:
    static CorvexObjectPtr createEventObject(UpdateCorvexObjects* updates)
    {
        return CatalogContext::createEventObject(updates);
    }
    static CorvexObjectPtr createEventMasterObject(UpdateCorvexObjects* updates)
    {
        return CatalogContext::createEventMasterObject(updates);
    }
    // The check above for a file whose path the caller already has.
    bool excludesAccessAuthorityNoneFile(const CorvexObjectPtr& object, CorvexFileObject& file, const QString& path,
                                         CorvexObjectList* removeFiles);
    // The same with the file's hash string and status already read (none for a missing file).
    bool excludesAccessAuthorityNoneFile(const CorvexObjectPtr& object, CorvexFileObject& file, const QString& path,
                                         const QString& hash, const std::optional<FileStat>& stat,
                                         CorvexObjectList* removeFiles);
    // A calendar candidate's fields, read in one hold of its record's lock.
    struct CalendarCandidate;
    // One slot for each object, filled (its object set) for those that can appear in a
    // calendar; their files' status is read in one go, and the unreadable ones are marked as
    // such and put into `unreadable` for the caller to write.
    std::vector<CalendarCandidate> calendarCandidates(const std::vector<CorvexObject*>& objects,
                                                      CorvexObjectList* unreadable);
};
