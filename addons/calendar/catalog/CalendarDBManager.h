// The calendar's one door to the catalog. It asks the shared catalog facade for files, event
// masters and events, turns them into the calendar's records, builds the three lookup tables
// through which the views find events by month, by day and by id, and turns the catalog's
// small result codes into status codes (3, 4 and 5 fail; every other code, "not found" among
// them, is success). Class functions only; nothing is kept.
//
// Paths are resolved one by one: a path the catalog does not know is skipped and the ones after
// it are still taken. Every write answers the first failing step's status; steps already done
// stay done.
//
// Threads: the main thread, except the four operations of a drop (hitTestWithFilePathArray,
// registerEventFileObjects, getFilesTakenDates, updateEventPeriodWithMasterId), which run on a
// progress window's worker. The facade posts its change notifications on the calling thread.
#pragma once

#include "addons/calendar/records/CalendarEventMasterObject.h"
#include "addons/calendar/records/CalendarFileObject.h"
#include "addons/calendar/util/CalendarDays.h"

#include "catalog/db/CalendarFileRow.h"
#include "catalog/objects/CorvexObjectTypes.h"
#include "common/contract/StatusCode.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class FileInformation;
class QWidget;

// The three event tables of the hub: month key "%04d%02d" to the masters with a period
// touching that month (each master once), local day to the periods covering it, master id to
// master.
using CalendarMonthEventTable = QHash<QString, CalendarEventMasterObjectList>;
using CalendarDayEventTable = QHash<QDate, CalendarEventSubObjectList>;
using CalendarIdEventTable = QHash<qint64, CalendarEventMasterObjectPtr>;

class CalendarDBManager {
public:
    CalendarDBManager() = delete;

    static StatusCode errConv(quint32 catalogCode);

    // ---- Records --------------------------------------------------------------------------
    // With `days`, the record's day comes from that load's table of dates.
    static CalendarFileObjectPtr calendarFileObject(const CorvexObjectPtr& file,
                                                    CalendarDays::WallClockDays* days = nullptr);
    static CalendarFileObjectPtr calendarFileObject(CalendarFileRow&& file, CalendarDays::WallClockDays* days);
    // The id of a catalog event master; 0 for anything else.
    static quint32 masterIdOf(const CorvexObjectPtr& master);
    // Null when the master's periods cannot be read.
    static CalendarEventMasterObjectPtr calendarEventMasterObject(const CorvexObjectPtr& master);

    // ---- Lists ---------------------------------------------------------------------------
    // Every event master, by start date, ties by id (a master without periods compares equal
    // to every other); none when the catalog cannot be read.
    static std::optional<CalendarEventMasterObjectList> getEventMasterObjects();
    // Masters with a period covering that local day, in catalog order; empty on failure.
    static CalendarEventMasterObjectList getEventMasterObjectsWithYear(int year, int month, int day);
    // The catalog's master of that id, or null.
    static CorvexObjectPtr getEventMasterObjectFromId(quint32 masterId);
    // The dated files the calendar shows, by shooting date, then by name without regard to
    // case; none on a catalog error.
    static std::optional<std::vector<CalendarFileRow>> getSortedCalendarFileRows();
    // Those of the files that the calendar shows; none on failure.
    static std::optional<CorvexObjectList> getCalendarObjectsFiltering(const CorvexObjectList& files);
    // The master's member files, in the order above; empty on failure.
    static CalendarFileObjectList getEventFileObjects(quint32 masterId);
    static QStringList getEventFilePathArray(quint32 masterId);
    // Null without a primary file.
    static QString getPrimaryImageFilePath(quint32 masterId);
    // The distinct local days of the files' shooting dates, ascending, as first moments of
    // the day; uncatalogued paths are skipped.
    static QList<QDateTime> getFilesTakenDates(const QStringList& paths);
    // The paths the catalog knows, in their order.
    static QStringList hitTestWithFilePathArray(const QStringList& paths);
    // Fills the three tables (emptied first) from every master; 0x80000001 for a missing
    // table, 0x8000ffff when the masters cannot be read.
    static StatusCode ymCacheEventObjects(CalendarMonthEventTable* months, CalendarDayEventTable* days,
                                          CalendarIdEventTable* ids);

    // ---- Files ---------------------------------------------------------------------------
    // Ratings of catalogued files; unknown paths are skipped.
    static StatusCode setRating(const QStringList& paths, qint32 rating);
    static StatusCode setFavoriteValue(qint32 rating, const QStringList& paths);
    // -1 for no path; else the mean rating of the catalogued files (0 when none is).
    static qint32 favoriteValueOfPathArray(const QStringList& paths);
    static StatusCode setFileName(const QString& path, const QString& name);
    // The facade's code as it is (the file on disk has already been renamed).
    static quint32 renameFile(const QString& folderPath, const QString& oldName, const QString& newName);
    // The facade's code as it is; 5 for a path the catalog does not know.
    static quint32 getFileInformation(const QString& path, std::shared_ptr<FileInformation>* info);
    // Asks with alert 107, then moves the files to the Trash and out of the catalog.
    // `msgCanceled` (optional) is set when the user declined.
    static StatusCode removeFileObjects(const QStringList& paths, bool* msgCanceled, QWidget* parentWindow);

    // ---- Events --------------------------------------------------------------------------
    // A new master with an event per range and the files linked; the new id goes to
    // `eventMasterId` as soon as the master exists.
    static StatusCode registerEvent(quint32 type, quint32 subType, const QString& name, const QColor& color,
                                    const QString& primaryImagePath, const QString& nodeIconPath,
                                    const QVariantList& ranges, const QStringList& filePathArray,
                                    quint32* eventMasterId);
    static StatusCode setEventMasterProperties(quint32 masterId, quint32 type, quint32 subType, const QString& name,
                                               const QColor& color, const QString& primaryImagePath,
                                               const QString& nodeIconPath);
    static StatusCode setEventProperties(quint32 masterId, qint32 subId, const QDateTime& startDate,
                                         const QDateTime& endDate);
    // Adds periods (subId -1) or moves one (subId given), merging with the master's periods
    // that overlap or touch.
    static StatusCode updateEventPeriodWithMasterId(quint32 masterId, qint32 subId, const QVariantList& ranges);
    // Deletes the period; the master too when it was its only one (`isMasterUnregist` set).
    static StatusCode deleteEventObjects(quint32 masterId, qint32 subId, bool* isMasterUnregist);
    static StatusCode deleteMasterEventObject(quint32 masterId);
    static StatusCode deleteMasterEventObjects(const QList<quint32>& masterIds);
    static StatusCode registerEventFileObjects(quint32 masterId, const QStringList& paths);
    static StatusCode unregisterEventFileObjects(quint32 masterId, const QStringList& paths);

    // ---- Comparators: -1, 0 or 1 ---------------------------------------------------------
    static int eventObjSort(const CalendarEventMasterObject& a, const CalendarEventMasterObject& b);
    static int fileObjSort(const CalendarFileObject& a, const CalendarFileObject& b);

private:
    // The catalog's files for the paths, unknown ones skipped.
    static CorvexObjectList resolvePaths(const QStringList& paths);
};
