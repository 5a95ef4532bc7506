// The facade's calls that a domain service answers, grouped as the header groups them.
#include "catalog/db/CORVEXHelper.h"

#include "catalog/db/EventInfo.h"

// ---- Events and calendar --------------------------------------------------------------------

quint32 CORVEXHelper::registerEventMasterObject(qint32 type, qint32 subType, const QString& name, const EventInfo* info,
                                                CorvexObjectPtr* master)
{
    return m_events->registerEventMasterObject(type, subType, name, info, master);
}

quint32 CORVEXHelper::setEventMasterProperties(const CorvexObjectPtr& master, qint32 eventType, qint32 eventSubType,
                                               const QString& eventName, const EventInfo* eventInfo)
{
    return m_events->setEventMasterProperties(master, eventType, eventSubType, eventName, eventInfo);
}

quint32 CORVEXHelper::getEventInfo(const CorvexObjectPtr& master, std::unique_ptr<EventInfo>* eventInfo)
{
    return m_events->getEventInfo(master, eventInfo);
}

quint32 CORVEXHelper::unregisterEventMasterObjects(const CorvexObjectList& masters)
{
    return m_events->unregisterEventMasterObjects(masters);
}

quint32 CORVEXHelper::getEventMasterObjects(OptionalCorvexObjectList* masters)
{
    return m_events->getEventMasterObjects(masters);
}

quint32 CORVEXHelper::getEventMasterObject(const CorvexObjectPtr& event, CorvexObjectPtr* master)
{
    return m_events->getEventMasterObject(event, master);
}

quint32 CORVEXHelper::getEventMasterObjectsFromIds(const QVariantList& ids, OptionalCorvexObjectList* masters)
{
    return m_events->getEventMasterObjectsFromIds(ids, masters);
}

quint32 CORVEXHelper::getEventObjects(const CorvexObjectPtr& master, OptionalCorvexObjectList* events)
{
    return m_events->getEventObjects(master, events);
}

quint32 CORVEXHelper::registerEventObjects(const CorvexObjectPtr& master, const CorvexObjectList& events,
                                           UpdateCorvexObjects* updates)
{
    return m_events->registerEventObjects(master, events, updates);
}

quint32 CORVEXHelper::registerEventObjects(const CorvexObjectPtr& master, const CorvexObjectList& events)
{
    return m_events->registerEventObjects(master, events);
}

quint32 CORVEXHelper::unregisterEventObjects(const CorvexObjectPtr& master, const CorvexObjectList& events,
                                             UpdateCorvexObjects* updates)
{
    return m_events->unregisterEventObjects(master, events, updates);
}

quint32 CORVEXHelper::unregisterEventObjects(const CorvexObjectPtr& master, const CorvexObjectList& events)
{
    return m_events->unregisterEventObjects(master, events);
}

quint32 CORVEXHelper::registerEventObjectWithDate(const CorvexObjectPtr& master, const QDateTime& startDate,
                                                  const QDateTime& endDate, UpdateCorvexObjects* updates)
{
    return m_events->registerEventObjectWithDate(master, startDate, endDate, updates);
}

quint32 CORVEXHelper::registerEventObjectWithDate(const CorvexObjectPtr& master, const QDateTime& startDate,
                                                  const QDateTime& endDate)
{
    return m_events->registerEventObjectWithDate(master, startDate, endDate);
}

quint32 CORVEXHelper::setEventProperties(const CorvexObjectPtr& event, const QDateTime& startDate,
                                         const QDateTime& endDate)
{
    return m_events->setEventProperties(event, startDate, endDate);
}

quint32 CORVEXHelper::getEventFileObjects(const CorvexObjectPtr& master, OptionalCorvexObjectList* files)
{
    return m_events->getEventFileObjects(master, files);
}

quint32 CORVEXHelper::registerEventFileObjects(const CorvexObjectPtr& master, const CorvexObjectList& files,
                                               UpdateCorvexObjects* updates)
{
    return m_events->registerEventFileObjects(master, files, updates);
}

quint32 CORVEXHelper::registerEventFileObjects(const CorvexObjectPtr& master, const CorvexObjectList& files)
{
    return m_events->registerEventFileObjects(master, files);
}

quint32 CORVEXHelper::unregisterEventFileObjects(const CorvexObjectPtr& master, const CorvexObjectList& files,
                                                 UpdateCorvexObjects* updates)
{
    return m_events->unregisterEventFileObjects(master, files, updates);
}

quint32 CORVEXHelper::unregisterEventFileObjects(const CorvexObjectPtr& master, const CorvexObjectList& files)
{
    return m_events->unregisterEventFileObjects(master, files);
}

quint32 CORVEXHelper::getPrimaryFileObject(const CorvexObjectPtr& master, CorvexObjectPtr* file)
{
    return m_events->getPrimaryFileObject(master, file);
}

quint32 CORVEXHelper::registerPrimaryFileObject(const CorvexObjectPtr& master, const CorvexObjectPtr& file,
                                                UpdateCorvexObjects* updates)
{
    return m_events->registerPrimaryFileObject(master, file, updates);
}

quint32 CORVEXHelper::registerPrimaryFileObject(const CorvexObjectPtr& master, const CorvexObjectPtr& file)
{
    return m_events->registerPrimaryFileObject(master, file);
}

quint32 CORVEXHelper::unregisterPrimaryFileObject(const CorvexObjectPtr& master, UpdateCorvexObjects* updates)
{
    return m_events->unregisterPrimaryFileObject(master, updates);
}

quint32 CORVEXHelper::unregisterPrimaryFileObject(const CorvexObjectPtr& master)
{
    return m_events->unregisterPrimaryFileObject(master);
}

bool CORVEXHelper::excludesAccessAuthorityNoneFile(const CorvexObjectPtr& file, CorvexObjectList* removeFiles)
{
    return m_events->excludesAccessAuthorityNoneFile(file, removeFiles);
}

int CORVEXHelper::sortEventStartDateFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    return EventService::sortEventStartDateFunction(a, b);
}

quint32 CORVEXHelper::getCalendarFileRows(std::vector<CalendarFileRow>* rows)
{
    return m_events->getCalendarFileRows(rows);
}

quint32 CORVEXHelper::getCalendarFilesWithUnknownFiles(const CorvexObjectList* candidates,
                                                       OptionalCorvexObjectList* files)
{
    return m_events->getCalendarFilesWithUnknownFiles(candidates, files);
}

quint32 CORVEXHelper::getCalendarFilesObjectWithUnknownFileObjects(const CorvexObjectList* candidates,
                                                                   OptionalCorvexObjectList* files)
{
    return m_events->getCalendarFilesObjectWithUnknownFileObjects(candidates, files);
}

quint32 CORVEXHelper::getEventMasterObjectsWithYear(int year, int month, int day, OptionalCorvexObjectList* masters)
{
    return m_events->getEventMasterObjectsWithYear(year, month, day, masters);
}

quint32 CORVEXHelper::getEventMasterObjectsWithYear(int year, int month, OptionalCorvexObjectList* masters)
{
    return m_events->getEventMasterObjectsWithYear(year, month, masters);
}

CORVEXHelper::DateComponents CORVEXHelper::createDateComponentsWithDate(const QDateTime& date,
                                                                        const QTimeZone& calendar)
{
    return EventService::createDateComponentsWithDate(date, calendar);
}

int CORVEXHelper::daysInMonthWithCalendar(const QTimeZone* calendar, int year, int month)
{
    return EventService::daysInMonthWithCalendar(calendar, year, month);
}

int CORVEXHelper::sortTakenDateTimeFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    return EventService::sortTakenDateTimeFunction(a, b);
}

// ---- Maintenance ------------------------------------------------------------------------------

MaintenanceService::Domains CORVEXHelper::maintenanceDomains()
{
    MaintenanceService::Domains d;
    d.loadDetailInfoObjects = [this](const CorvexObjectList* objects, int type) {
        return loadDetailInfoObjects(objects, type);
    };
    d.releaseDetailInfoObjects = [this](const CorvexObjectList* objects, int type) {
        return releaseDetailInfoObjects(objects, type);
    };
    d.deleteFaceInfosWithPerson = [this](const CorvexObjectPtr& person, const CorvexObjectList& faces,
                                         CorvexObjectList* infos) {
        return deleteFaceInfosWithPerson(person, faces, infos);
    };
    d.unregisterRelationWithEventMasters = [this](const CorvexObjectList& masters, CorvexObjectList* unregFiles,
                                                  CorvexObjectList* unregEvents, UpdateCorvexObjects* updates) {
        return unregisterRelationWithEventMasters(masters, unregFiles, unregEvents, updates);
    };
    d.unregisterFileObjects = [this](const CorvexObjectList& files, UpdateCorvexObjects* updates) {
        return unregisterFileObjects(files, updates);
    };
    d.commitDeleteCorvexObjectsRelation = [this](DeleteCorvexObjectsRelation& relation, bool clearMnl,
                                                 UpdateCorvexObjects* updates) {
        return commitDeleteCorvexObjectsRelation(relation, clearMnl, updates);
    };
    d.getFaceObjectsWithFile = [this](const CorvexObjectPtr& file, OptionalCorvexObjectList* faces) {
        return getFaceObjectsWithFile(file, faces);
    };
    d.writeTogether = [this](const std::function<quint32()>& body) { return writeTogether(body); };
    d.mnlHelper = [this] { return mnlHelper(); };
    d.faceThumFolderPath = [this] { return faceThumFolderPath(); };
    d.deleteFaceThumbnailFile = [this](const QString& path) { return deleteFaceThumbnailFile(path); };
    d.imageDBFullPath = [this] { return imageDBFullPath(); };
    d.setBackgroundProcessComplete = [this](bool complete) { setBackgroundProcessComplete(complete); };
    return d;
}

quint32 CORVEXHelper::deleteInvalidData()
{
    return m_maintenance->deleteInvalidData();
}

quint32 CORVEXHelper::databaseOptimization()
{
    return m_maintenance->databaseOptimization();
}

quint32 CORVEXHelper::removeLeftovers()
{
    return m_maintenance->removeLeftovers();
}

quint32 CORVEXHelper::deleteAnalyzedInfo()
{
    return m_maintenance->deleteAnalyzedInfo();
}

quint32 CORVEXHelper::getDeleteAnalyzedInfoRelation(std::shared_ptr<DeleteCorvexObjectsRelation>* relation,
                                                    UpdateCorvexObjects* updates)
{
    return m_maintenance->getDeleteAnalyzedInfoRelation(relation, updates);
}

// ---- Persons and faces --------------------------------------------------------------------------

void CORVEXHelper::setObjects(CorvexObjectDictionary* dictionary, int objectType, const CorvexObjectList& objects)
{
    CatalogContext::setObjects(dictionary, objectType, objects);
}
