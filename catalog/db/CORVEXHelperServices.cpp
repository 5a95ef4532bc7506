// The facade's calls that a domain service answers, grouped as the header groups them.
#include "catalog/db/CORVEXHelper.h"

#include "catalog/db/EventInfo.h"
#include "wrappers/mnl/MNLHelper.h"

// ---- Events and calendar --------------------------------------------------------------------

quint32 CORVEXHelper::registerEventMasterObject(qint32 type, qint32 subType, const QString& name, const EventInfo* info,
                                                CorvexObjectPtr* master)
{
    // The event calls hand their arguments on unchanged, null output pointers included, and return
    // the service's own result. The facade adds no check, lock or default here, so a rule about
    // valid input belongs in EventService, where calls that do not come through the facade meet it
    // too.
    return m_events->registerEventMasterObject(type, subType, name, info, master);
}

// Takes an existing master, where registerEventMasterObject hands one back through its last
// parameter. The type and subtype are both qint32 and stand side by side, so a swapped pair
// compiles without a warning.
quint32 CORVEXHelper::setEventMasterProperties(const CorvexObjectPtr& master, qint32 eventType, qint32 eventSubType,
                                               const QString& eventName, const EventInfo* eventInfo)
{
    return m_events->setEventMasterProperties(master, eventType, eventSubType, eventName, eventInfo);
}

// The output is a unique_ptr, so whatever the service puts there belongs to the caller alone, and
// anything the caller's pointer held before is destroyed when it is replaced.
quint32 CORVEXHelper::getEventInfo(const CorvexObjectPtr& master, std::unique_ptr<EventInfo>* eventInfo)
{
    return m_events->getEventInfo(master, eventInfo);
}

quint32 CORVEXHelper::unregisterEventMasterObjects(const CorvexObjectList& masters)
{
    return m_events->unregisterEventMasterObjects(masters);
}

// The optional list lets a call succeed without any list. Test the optional before dereferencing
// it, besides checking the status; the registration thread does so with the file list it reads
// from the catalog.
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

// The calendar's mastersWithEvent calls this once for each master until one fails. A status other
// than kCatalogSuccess ends its whole search and leaves the caller without masters, while success
// with an unset list merely skips that master. With three masters, a failure on the second means
// that the third is never looked at and a match on the first is not reported.
quint32 CORVEXHelper::getEventObjects(const CorvexObjectPtr& master, OptionalCorvexObjectList* events)
{
    return m_events->getEventObjects(master, events);
}

// The forms with and without updates go to two separate overloads of the service. The shorter one
// is not turned into a call with a null updates pointer here, so do not merge the pair without
// comparing what the two service overloads do.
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

// The start comes before the end, and both are QDateTime, so a swap compiles. It matters to the
// calendar: a day matches only when first <= day and day <= last, so an event whose local start is
// 12 May and whose end is 10 May matches no day at all.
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

// Acts on one event, not on its master, and has no form that takes an updates object.
quint32 CORVEXHelper::setEventProperties(const CorvexObjectPtr& event, const QDateTime& startDate,
                                         const QDateTime& endDate)
{
    return m_events->setEventProperties(event, startDate, endDate);
}

// Files are asked for by master, not by event: an event contributes dates, and the master is the
// object that the file calls below take as their key.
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

// Only the master is passed, since getPrimaryFileObject yields a single file for a master and
// there is no choice to make between several.
quint32 CORVEXHelper::unregisterPrimaryFileObject(const CorvexObjectPtr& master, UpdateCorvexObjects* updates)
{
    return m_events->unregisterPrimaryFileObject(master, updates);
}

quint32 CORVEXHelper::unregisterPrimaryFileObject(const CorvexObjectPtr& master)
{
    return m_events->unregisterPrimaryFileObject(master);
}

// The result is a bool, not a catalog status, so it must not be compared with kCatalogSuccess. The
// second parameter is a list the service can add to, and it stays the caller's to act on.
bool CORVEXHelper::excludesAccessAuthorityNoneFile(const CorvexObjectPtr& file, CorvexObjectList* removeFiles)
{
    return m_events->excludesAccessAuthorityNoneFile(file, removeFiles);
}

// Calls a static function of the service, so the comparison does not touch m_events. The result is
// an int: handed directly to std::sort as a predicate, any nonzero value, negative ones included,
// would count as "less". Wrap it in a test of its sign instead.
int CORVEXHelper::sortEventStartDateFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    return EventService::sortEventStartDateFunction(a, b);
}

// Fills a plain vector of rows, not an optional list of catalog objects, so an empty result cannot
// be told from an untouched vector without the status.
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

// The number of ints picks the overload. Leaving out the day still compiles and asks for the whole
// month instead, so check the argument count when editing a call.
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

// The year comes before the month here, the reverse of QCalendar::daysInMonth, which takes the
// month first. Both are ints, so copying the argument order from one to the other goes unnoticed
// by the compiler.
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
    // Each entry is a callback through which the maintenance service reaches another domain
    // without knowing that domain's class. The lambdas hold a bare pointer to this helper, so the
    // helper must outlive whatever keeps the table. They look up the target service only when
    // called, so the services can be built in any order, provided that no callback runs before its
    // target exists.
    MaintenanceService::Domains d;
    // The route is maintenance, this callback, the facade method and then m_removal. Going through
    // the facade means that a change made in the facade method holds for this caller too.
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
    // The relation is passed by mutable reference all the way down, so the service and the commit
    // work on the same object and not on a copy.
    d.commitDeleteCorvexObjectsRelation = [this](DeleteCorvexObjectsRelation& relation, bool clearMnl,
                                                 UpdateCorvexObjects* updates) {
        return commitDeleteCorvexObjectsRelation(relation, clearMnl, updates);
    };
    d.getFaceObjectsWithFile = [this](const CorvexObjectPtr& file, OptionalCorvexObjectList* faces) {
        return getFaceObjectsWithFile(file, faces);
    };
    // Only the body is passed on. The registration table binds writeTogether with a second
    // argument, redoable; here the call is left to what writeTogether does without it.
    d.writeTogether = [this](const std::function<quint32()>& body) { return writeTogether(body); };
    // The helper is asked for at each call and not handed over once, so the service gets what
    // mnlHelper() returns at that moment. Keeping the result for long would lose that.
    d.mnlHelper = [this] { return mnlHelper(); };
    d.faceThumFolderPath = [this] { return faceThumFolderPath(); };
    d.deleteFaceThumbnailFile = [this](const QString& path) { return deleteFaceThumbnailFile(path); };
    d.imageDBFullPath = [this] { return imageDBFullPath(); };
    // Lets maintenance change the completion state, which a successful registration pass sets to
    // true and a changed preference sets back to false.
    d.setBackgroundProcessComplete = [this](bool complete) { setBackgroundProcessComplete(complete); };
    // The table is returned by value, and copies of it still point to this same helper. If a
    // CORVEXHelper were copied or moved, tables made earlier would keep calling the old object.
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

// Hands out the relation without committing it. It is of the type that
// commitDeleteCorvexObjectsRelation takes, and that call belongs to the removal service, which
// maintenance reaches through its callback table.
quint32 CORVEXHelper::getDeleteAnalyzedInfoRelation(std::shared_ptr<DeleteCorvexObjectsRelation>* relation,
                                                    UpdateCorvexObjects* updates)
{
    return m_maintenance->getDeleteAnalyzedInfoRelation(relation, updates);
}

// ---- Files and folders ---------------------------------------------------------------------------

FileService::Domains CORVEXHelper::fileDomains()
{
    // The file and registration services need each other: this table gives files the calls that
    // register paths and details, and registrationDomains gives registration the path lookups of
    // files. Routing both through the helper avoids a cycle at construction. It also means that a
    // callback can come back into the service that made it, so a lock held across one has to allow
    // for re-entry.
    FileService::Domains d;
    d.managedFolders = [this] { return managedFolders(); };
    d.movieFileExtensions = [this] { return movieFileExtensions(); };
    d.unregisterFileObjects = [this](const CorvexObjectList& files, UpdateCorvexObjects* updates) {
        return unregisterFileObjects(files, updates);
    };
    d.registerFileObjectsFromPaths = [this](const QStringList& paths, OptionalCorvexObjectList* files) {
        return registerFileObjectsFromPaths(paths, files);
    };
    // Stopping and starting are two separate callbacks and not a scope guard. A service that stops
    // the registration must therefore start it again itself on each path out, early returns on
    // failure included.
    d.stopBackgroundRegistering = [this] { stopBackgroundRegistering(); };
    d.startBackgroundRegistering = [this] { startBackgroundRegistering(); };
    // The cancel word travels as a pointer so that the step can read its current value while it
    // runs. Passing a copy of the value would freeze it at the start, and a later stop request
    // would go unseen.
    d.registDetailInfos = [this](const CorvexObjectList& files, int unitCount, const CancelWord* cancel,
                                 UpdateCorvexObjects* updates) {
        return registDetailInfos(files, unitCount, cancel, updates);
    };
    // The file is a reference and must exist, while the two info objects are raw pointers: the
    // callback takes no ownership, so they have to stay alive for the length of the call.
    d.setFileInfo = [this](CorvexFileObject& file, CorvexFileObjectInfo* fileInfo, DetailInfoCorvexObject* detailInfo,
                           bool initFlag, UpdateCorvexObjects* updates) {
        return setFileInfo(file, fileInfo, detailInfo, initFlag, updates);
    };
    d.getFaceObjectsWithFile = [this](const CorvexObjectPtr& file, OptionalCorvexObjectList* faces) {
        return getFaceObjectsWithFile(file, faces);
    };
    d.waitForBaseInfoRegistration = [this] { waitForBaseInfoRegistration(); };
    return d;
}

quint32 CORVEXHelper::getFileObjects(OptionalCorvexObjectList* files)
{
    return m_files->getFileObjects(files);
}

// Const on the facade, as are the other path lookups next to it, so code that holds only a const
// helper can find records but cannot use the calls that change them. The registration service uses
// this lookup through its callback table.
quint32 CORVEXHelper::getFileObjectFromPath(const QString& path, CorvexObjectPtr* file) const
{
    return m_files->getFileObjectFromPath(path, file);
}

quint32 CORVEXHelper::getFileObjectsInFolder(const QString& folder, QHash<QString, CorvexObjectPtr>* byName) const
{
    return m_files->getFileObjectsInFolder(folder, byName);
}

// Two bools stand side by side, first ignoreError and then keepSize, so a call written as "true,
// false" is easy to get the wrong way round. getFileObjectsFromPaths below takes only the first of
// them and goes to a service method of its own.
quint32 CORVEXHelper::getFileObjectsFromPathsKeepArraySize(const QStringList& paths, bool ignoreError, bool keepSize,
                                                           OptionalCorvexObjectList* files) const
{
    return m_files->getFileObjectsFromPathsKeepArraySize(paths, ignoreError, keepSize, files);
}

quint32 CORVEXHelper::getFileObjectsFromPaths(const QStringList& paths, bool ignoreError,
                                              OptionalCorvexObjectList* files) const
{
    return m_files->getFileObjectsFromPaths(paths, ignoreError, files);
}

// The registration service asks this same question through its callback table, so a change to what
// counts as managed reaches registration as well as direct callers.
bool CORVEXHelper::isManagedPath(const QString& path) const
{
    return m_files->isManagedPath(path);
}

quint32 CORVEXHelper::unregisterFileObjectsFromPaths(const QStringList& paths, UpdateCorvexObjects* updates)
{
    return m_files->unregisterFileObjectsFromPaths(paths, updates);
}

quint32 CORVEXHelper::unregisterFileObjectsFromPaths(const QStringList& paths)
{
    return m_files->unregisterFileObjectsFromPaths(paths);
}

// The table is returned by value. To change single entries of the table that the file service
// keeps, use setHashEntry and removeHashEntry below.
CORVEXHelper::FileHashTable CORVEXHelper::fileHashTable() const
{
    return m_files->fileHashTable();
}

AttributeTable CORVEXHelper::attrHashTable() const
{
    return m_files->attrHashTable();
}

// The removal service calls this and removeHashEntry through its own callback table. The entries
// therefore stay with the file service, and removing records does not need a second table that
// could drift apart from the first.
void CORVEXHelper::setHashEntry(const QString& key, const CorvexObjectPtr& file)
{
    m_files->setHashEntry(key, file);
}

void CORVEXHelper::removeHashEntry(const QString& key)
{
    m_files->removeHashEntry(key);
}

// This comparison and the person one below live in FileService and not in the event or person
// service; look there when changing how they order objects. Both are static and need no m_files.
int CORVEXHelper::sortEventMasterIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    return FileService::sortEventMasterIdFunction(a, b);
}

int CORVEXHelper::sortPersonIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    return FileService::sortPersonIdFunction(a, b);
}

// The output is a pointer to a shared_ptr, so the service can put a new object there. The set...
// calls further down take a plain FileInformation pointer instead: they fill an object that the
// caller already owns and cannot replace it.
quint32 CORVEXHelper::getFileInformation(const CorvexObjectPtr& object, std::shared_ptr<FileInformation>* out)
{
    return m_files->getFileInformation(object, out);
}

quint32 CORVEXHelper::getFileInformationFromFace(const CorvexObjectPtr& object, std::shared_ptr<FileInformation>* out)
{
    return m_files->getFileInformationFromFace(object, out);
}

quint32 CORVEXHelper::setFileInformationFromFileObjectInfo(const CorvexObjectPtr& object, FileInformation* info)
{
    return m_files->setFileInformationFromFileObjectInfo(object, info);
}

quint32 CORVEXHelper::setInformationFromEventMasterObject(const CorvexObjectPtr& object, FileInformation* info)
{
    return m_files->setInformationFromEventMasterObject(object, info);
}

quint32 CORVEXHelper::setInformationFromPersonObject(const CorvexObjectPtr& file, FileInformation* info)
{
    return m_files->setInformationFromPersonObject(file, info);
}

// Takes the faces as a list, where the neighbouring calls that fill a FileInformation take a
// single object.
quint32 CORVEXHelper::setInformationFromFaceObjects(const CorvexObjectList& faces, FileInformation* info)
{
    return m_files->setInformationFromFaceObjects(faces, info);
}

quint32 CORVEXHelper::getFilePersons(const CorvexObjectList& files, std::optional<FilePersonInfoList>* infos)
{
    return m_files->getFilePersons(files, infos);
}

// Two results come back, the count and the list, through separate pointers. Read neither before
// the status has been checked.
quint32 CORVEXHelper::getPersonFacesInfo(const CorvexObjectList& files, qint64* faceCount,
                                         std::optional<PersonFacesInfoList>* infos)
{
    return m_files->getPersonFacesInfo(files, faceCount, infos);
}

// Not to be confused with registDetailInfos, which goes to the registration service and takes a
// unit count and a cancel word. This one goes to the file service, which can reach the other
// through its callback table.
quint32 CORVEXHelper::registerDetailInfos(const CorvexObjectList& files)
{
    return m_files->registerDetailInfos(files);
}

quint32 CORVEXHelper::setFileName(const CorvexObjectPtr& object, const QString& name, UpdateCorvexObjects* updates)
{
    return m_files->setFileName(object, name, updates);
}

quint32 CORVEXHelper::setFileName(const CorvexObjectPtr& file, const QString& name)
{
    return m_files->setFileName(file, name);
}

// The rating is a QVariant, so a caller can pass a null value as something distinct from a rating
// of 0. Converting it to an int on the way would lose that difference, since a null QVariant
// converts to 0.
quint32 CORVEXHelper::setRating(const CorvexObjectList& files, const QVariant& rate)
{
    return m_files->setRating(files, rate);
}

quint32 CORVEXHelper::addPrintCountWithInfo(const PrintOperationInfoList& infos)
{
    return m_files->addPrintCountWithInfo(infos);
}

quint32 CORVEXHelper::incrementBrowseCount(const CorvexObjectList& files)
{
    return m_files->incrementBrowseCount(files);
}

// Addresses the file by path, where setRating takes records. The first five arguments are all
// QString, in the order path, keyword, comment, author, work name; a swapped pair compiles and
// would put one text in the place of another.
quint32 CORVEXHelper::setFileProperties(const QString& path, const QString& keyword, const QString& comment,
                                        const QString& author, const QString& workName, qint32 copyrightType,
                                        const QVariant& attributeTypes)
{
    return m_files->setFileProperties(path, keyword, comment, author, workName, copyrightType, attributeTypes);
}

quint32 CORVEXHelper::getChildFiles(const QString& folderPath, OptionalCorvexObjectList* files)
{
    return m_files->getChildFiles(folderPath, files);
}

// Takes one FileOperationInfo for the folders and gives back a list of them, the same list type
// that the copy and move calls below accept.
quint32 CORVEXHelper::getChildFileInfos(const FileOperationInfo& folders, std::optional<FileOperationInfoList>* infos)
{
    return m_files->getChildFileInfos(folders, infos);
}

// The file and folder operations come in pairs, with and without updates, and each form goes to
// the service overload with the same parameters. Pass an updates object when several operations
// belong to one set of changes that the caller keeps together.
quint32 CORVEXHelper::deleteFiles(const QStringList& paths, UpdateCorvexObjects* updates)
{
    return m_files->deleteFiles(paths, updates);
}

quint32 CORVEXHelper::deleteFiles(const QStringList& paths)
{
    return m_files->deleteFiles(paths);
}

quint32 CORVEXHelper::deleteDirectories(const QStringList& paths, UpdateCorvexObjects* updates)
{
    return m_files->deleteDirectories(paths, updates);
}

quint32 CORVEXHelper::deleteDirectories(const QStringList& paths)
{
    return m_files->deleteDirectories(paths);
}

quint32 CORVEXHelper::copyFiles(const FileOperationInfoList& infos, UpdateCorvexObjects* updates)
{
    return m_files->copyFiles(infos, updates);
}

quint32 CORVEXHelper::copyFiles(const FileOperationInfoList& infos)
{
    return m_files->copyFiles(infos);
}

// The source comes first and the destination second, both as plain strings. The compiler cannot
// catch a reversed call, which would name the intended target as the file to read.
quint32 CORVEXHelper::copyFile(const QString& sourcePath, const QString& destPath, UpdateCorvexObjects* updates)
{
    return m_files->copyFile(sourcePath, destPath, updates);
}

quint32 CORVEXHelper::copyFile(const QString& sourcePath, const QString& destPath)
{
    return m_files->copyFile(sourcePath, destPath);
}

quint32 CORVEXHelper::copyDirectories(const FileOperationInfoList& infos, UpdateCorvexObjects* updates)
{
    return m_files->copyDirectories(infos, updates);
}

quint32 CORVEXHelper::copyDirectories(const FileOperationInfoList& infos)
{
    return m_files->copyDirectories(infos);
}

// Unlike copyFile and moveDirectory, this has no form with an updates object, so a caller that
// collects changes has to use copyDirectories, which does take one.
quint32 CORVEXHelper::copyDirectory(const QString& sourceFolder, const QString& destFolder)
{
    return m_files->copyDirectory(sourceFolder, destFolder);
}

quint32 CORVEXHelper::moveFiles(const FileOperationInfoList& infos, UpdateCorvexObjects* updates)
{
    return m_files->moveFiles(infos, updates);
}

quint32 CORVEXHelper::moveFiles(const FileOperationInfoList& infos)
{
    return m_files->moveFiles(infos);
}

quint32 CORVEXHelper::moveFile(const QString& sourcePath, const QString& destPath, UpdateCorvexObjects* updates)
{
    return m_files->moveFile(sourcePath, destPath, updates);
}

quint32 CORVEXHelper::moveFile(const QString& sourcePath, const QString& destPath)
{
    return m_files->moveFile(sourcePath, destPath);
}

quint32 CORVEXHelper::moveDirectories(const FileOperationInfoList& infos, UpdateCorvexObjects* updates)
{
    return m_files->moveDirectories(infos, updates);
}

quint32 CORVEXHelper::moveDirectories(const FileOperationInfoList& infos)
{
    return m_files->moveDirectories(infos);
}

quint32 CORVEXHelper::moveDirectory(const QString& sourceFolder, const QString& destFolder,
                                    UpdateCorvexObjects* updates)
{
    return m_files->moveDirectory(sourceFolder, destFolder, updates);
}

quint32 CORVEXHelper::moveDirectory(const QString& sourceFolder, const QString& destFolder)
{
    return m_files->moveDirectory(sourceFolder, destFolder);
}

// The folder and the two names are passed apart: to rename "/a/x.jpg" to "/a/y.jpg" the arguments
// are "/a", "x.jpg" and "y.jpg". Full paths belong to moveFile, which takes a source and a
// destination.
quint32 CORVEXHelper::renameFile(const QString& folder, const QString& oldName, const QString& newName,
                                 UpdateCorvexObjects* updates)
{
    return m_files->renameFile(folder, oldName, newName, updates);
}

quint32 CORVEXHelper::renameFile(const QString& folder, const QString& oldName, const QString& newName)
{
    return m_files->renameFile(folder, oldName, newName);
}

quint32 CORVEXHelper::renameDirectory(const QString& parent, const QString& oldName, const QString& newName,
                                      UpdateCorvexObjects* updates)
{
    return m_files->renameDirectory(parent, oldName, newName, updates);
}

quint32 CORVEXHelper::renameDirectory(const QString& parent, const QString& oldName, const QString& newName)
{
    return m_files->renameDirectory(parent, oldName, newName);
}

// ---- Persons and faces --------------------------------------------------------------------------

PersonService::Domains CORVEXHelper::personDomains()
{
    // The person service gets callbacks into removal, sensing and the registration control. Since
    // they are resolved at call time, the person service may be built before the services it
    // calls, but it must not use them from its constructor unless those already exist.
    PersonService::Domains d;
    d.deleteFaceThumbnailFile = [this](const QString& path) { return deleteFaceThumbnailFile(path); };
    d.mnlHelper = [this] { return mnlHelper(); };
    // Bound to renewFaceDictionary and passes its result back. The removal table binds the same
    // function as clearFaceDictionary and drops the result, so a change to renewFaceDictionary
    // affects both services.
    d.renewMnlHelper = [this] { return renewFaceDictionary(); };
    // Goes directly to m_sensing, not through a facade method. The nearest facade call,
    // setFaceDetailInfoWithImage, has no fresh flag. Here isManual and fresh are neighbouring
    // bools, so keep their order the same in this lambda, in the table's type and in the service.
    d.storeFaceDetailInfo = [this](const QImage* image, int orientation, const CorvexObjectPtr& face,
                                   const FacePosition* position, const QByteArray& feature, bool isManual, bool fresh,
                                   CorvexObjectList* updateFaces, CorvexObjectList* updateFaceDetails,
                                   UpdateCorvexObjects* updates) {
        return m_sensing->storeFaceDetailInfo(image, orientation, face, position, feature, isManual, fresh,
                                              updateFaces, updateFaceDetails, updates);
    };
    d.markUnreadableFiles = [this](const CorvexObjectList& files) { markUnreadableFiles(files); };
    d.isCatalogOpen = [this] { return isCatalogOpen(); };
    d.stopBackgroundRegistering = [this] { stopBackgroundRegistering(); };
    d.startBackgroundRegistering = [this] { startBackgroundRegistering(); };
    return d;
}

// Turns an id into the key text by the person service's own static function. Use it wherever a key
// must match one made there; a key formatted in another way may not be found.
QString CORVEXHelper::dictionaryKey(const QVariant& id)
{
    return PersonService::dictionaryKey(id);
}

// The face id is a qint32 and the person id a qint64. Swapped arguments would still compile
// through implicit conversion, and a person id above 2147483647 would no longer keep its value.
void CORVEXHelper::setFaceLibraryIds(CorvexFaceObject& face, qint32 faceLibraryId, qint64 personLibraryId,
                                     UpdateCorvexObjects* updates)
{
    PersonService::setFaceLibraryIds(face, faceLibraryId, personLibraryId, updates);
}

int CORVEXHelper::sortFaceIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    return PersonService::sortFaceIdFunction(a, b);
}

// Besides direct callers, the maintenance and file services use this through their callback
// tables, so a change to its result, or to when the list is left unset, reaches three places.
quint32 CORVEXHelper::getFaceObjectsWithFile(const CorvexObjectPtr& file, OptionalCorvexObjectList* faces)
{
    return m_persons->getFaceObjectsWithFile(file, faces);
}

quint32 CORVEXHelper::getPersonObject(const CorvexObjectPtr& face, CorvexObjectPtr* person)
{
    return m_persons->getPersonObject(face, person);
}

quint32 CORVEXHelper::getPersonObjects(OptionalCorvexObjectList* persons)
{
    return m_persons->getPersonObjects(persons);
}

quint32 CORVEXHelper::getPersonObjectsWithName(const QString& name, OptionalCorvexObjectList* persons)
{
    return m_persons->getPersonObjectsWithName(name, persons);
}

quint32 CORVEXHelper::getPersonObjectsFromIds(const QVariantList& ids, OptionalCorvexObjectList* persons)
{
    return m_persons->getPersonObjectsFromIds(ids, persons);
}

quint32 CORVEXHelper::getFaceObjectsWithPerson(const CorvexObjectPtr& person, OptionalCorvexObjectList* faces)
{
    return m_persons->getFaceObjectsWithPerson(person, faces);
}

quint32 CORVEXHelper::getFaceObjectsFromIds(const QVariantList& ids, OptionalCorvexObjectList* faces)
{
    return m_persons->getFaceObjectsFromIds(ids, faces);
}

// Returns the object itself with no status beside it. The pointer is all a caller learns, so test
// it before use; an error cannot be told from a missing face by a result code.
CorvexObjectPtr CORVEXHelper::getPrimaryFaceObject(const CorvexObjectPtr& person)
{
    return m_persons->getPrimaryFaceObject(person);
}

CorvexObjectPtr CORVEXHelper::getFaceFileObject(const CorvexObjectPtr& face)
{
    return m_persons->getFaceFileObject(face);
}

QString CORVEXHelper::getFaceThumbnailFilePath(const CorvexObjectPtr& face)
{
    return m_persons->getFaceThumbnailFilePath(face);
}

QStringList CORVEXHelper::getFaceThumbnailFilePaths(const CorvexObjectList& faces)
{
    return m_persons->getFaceThumbnailFilePaths(faces);
}

// Static in the service, so it needs no m_persons. The two list calls below do go through the
// service object.
bool CORVEXHelper::isIgnorePerson(const CorvexObjectPtr& person)
{
    return PersonService::isIgnorePerson(person);
}

quint32 CORVEXHelper::getIgnorePersons(OptionalCorvexObjectList* persons)
{
    return m_persons->getIgnorePersons(persons);
}

quint32 CORVEXHelper::getIgnoreFaces(OptionalCorvexObjectList* faces)
{
    return m_persons->getIgnoreFaces(faces);
}

quint32 CORVEXHelper::setPersonName(const CorvexObjectPtr& person, const QString& name, UpdateCorvexObjects* updates)
{
    return m_persons->setPersonName(person, name, updates);
}

quint32 CORVEXHelper::setPersonName(const CorvexObjectPtr& person, const QString& name)
{
    return m_persons->setPersonName(person, name);
}

quint32 CORVEXHelper::unregisterPersons(const CorvexObjectList& persons)
{
    return m_persons->unregisterPersons(persons);
}

// Of the three calls that set properties, this one takes the name and an updates object, the next
// one neither, and setPersonNameAndProperties the name without updates. The last has a different
// name, so it is not found when looking only at the overloads of this one.
quint32 CORVEXHelper::setPersonProperties(const CorvexObjectPtr& person, const QString& name, qint32 relationShip,
                                          const QDateTime& birthday, UpdateCorvexObjects* updates)
{
    return m_persons->setPersonProperties(person, name, relationShip, birthday, updates);
}

quint32 CORVEXHelper::setPersonProperties(const CorvexObjectPtr& person, qint32 relationShip, const QDateTime& birthday)
{
    return m_persons->setPersonProperties(person, relationShip, birthday);
}

quint32 CORVEXHelper::setPersonNameAndProperties(const CorvexObjectPtr& person, const QString& name,
                                                 qint32 relationShip, const QDateTime& birthday)
{
    return m_persons->setPersonNameAndProperties(person, name, relationShip, birthday);
}

quint32 CORVEXHelper::registerPrimaryFaceObject(const CorvexObjectPtr& person, const CorvexObjectPtr& face,
                                                UpdateCorvexObjects* updates)
{
    return m_persons->registerPrimaryFaceObject(person, face, updates);
}

quint32 CORVEXHelper::registerPrimaryFaceObject(const CorvexObjectPtr& person, const CorvexObjectPtr& face)
{
    return m_persons->registerPrimaryFaceObject(person, face);
}

// This overload names only the face, while the next one names the person and then the face. Those
// two have the same pointer type, so the order person, face is up to the caller to keep.
quint32 CORVEXHelper::registerFeature(const CorvexObjectPtr& face, const QByteArray& feature,
                                      UpdateCorvexObjects* updates)
{
    return m_persons->registerFeature(face, feature, updates);
}

quint32 CORVEXHelper::registerFeature(const CorvexObjectPtr& person, const CorvexObjectPtr& face,
                                      const QByteArray& feature, UpdateCorvexObjects* updates)
{
    return m_persons->registerFeature(person, face, feature, updates);
}

quint32 CORVEXHelper::registerFeatureToAnyPersonId(const CorvexObjectPtr& person, const CorvexObjectPtr& face,
                                                   const QByteArray& feature, UpdateCorvexObjects* updates)
{
    return m_persons->registerFeatureToAnyPersonId(person, face, feature, updates);
}

quint32 CORVEXHelper::removeFeature(const CorvexObjectPtr& face, UpdateCorvexObjects* updates)
{
    return m_persons->removeFeature(face, updates);
}

// The batch form: it works from dictionaries of persons and relations and has separate
// dictionaries for the faces and persons to update. The removal service calls this form through
// its callback table, not the single-face form above.
quint32 CORVEXHelper::removeFeature(const CorvexObjectDictionary* removePersons,
                                    const PersonFaceRelationDictionary* relations, CorvexObjectDictionary* updateFaces,
                                    CorvexObjectDictionary* updatePersons, UpdateCorvexObjects* updates)
{
    return m_persons->removeFeature(removePersons, relations, updateFaces, updatePersons, updates);
}

// Three results come back beside the status: the bool and the two lists of deleted objects. The
// lists are the caller's, so the caller decides what to do with the objects in them.
quint32 CORVEXHelper::deleteNoNamedPersonId(bool* room, CorvexObjectList* deletedPersons,
                                            CorvexObjectList* deletedFaces, UpdateCorvexObjects* updates)
{
    return m_persons->deleteNoNamedPersonId(room, deletedPersons, deletedFaces, updates);
}

// The file-to-face and person-to-face relations are two arguments of different types, so these
// cannot be swapped by mistake. The calls can, though: unregistFaceRelation and
// registFaceRelationSync have the same parameter list, and picking the wrong name compiles.
quint32 CORVEXHelper::registFaceRelation(const FileFaceRelationDictionary* fileFaces,
                                         const PersonFaceRelationDictionary* personFaces, UpdateCorvexObjects* updates)
{
    return m_persons->registFaceRelation(fileFaces, personFaces, updates);
}

quint32 CORVEXHelper::unregistFaceRelation(const FileFaceRelationDictionary* fileFaces,
                                           const PersonFaceRelationDictionary* personFaces,
                                           UpdateCorvexObjects* updates)
{
    return m_persons->unregistFaceRelation(fileFaces, personFaces, updates);
}

quint32 CORVEXHelper::registFaceRelationSync(const FileFaceRelationDictionary* fileFaces,
                                             const PersonFaceRelationDictionary* personFaces,
                                             UpdateCorvexObjects* updates)
{
    return m_persons->registFaceRelationSync(fileFaces, personFaces, updates);
}

quint32 CORVEXHelper::removeFaces(const CorvexObjectList& faces, UpdateCorvexObjects* updates)
{
    return m_persons->removeFaces(faces, updates);
}

// Returns nothing, unlike removeFaces above, so a caller cannot learn from the call itself whether
// the relations were taken away.
void CORVEXHelper::unregisterFaceRelations(const CorvexObjectList& files, UpdateCorvexObjects* updates)
{
    m_persons->unregisterFaceRelations(files, updates);
}

quint32 CORVEXHelper::registerFaceObjects(const CorvexObjectPtr& person, const CorvexObjectList& faces,
                                          OptionalIdList* personIds, UpdateCorvexObjects* updates)
{
    return m_persons->registerFaceObjects(person, faces, personIds, updates);
}

quint32 CORVEXHelper::registerFaceObjects(const CorvexObjectPtr& person, const CorvexObjectList& faces,
                                          OptionalIdList* personIds)
{
    return m_persons->registerFaceObjects(person, faces, personIds);
}

// The primary face is named by its index in the list of faces. The index is unsigned, so a -1
// meant as "none" arrives as 4294967295. Filtering or sorting the list before the call shifts
// which face the index means.
quint32 CORVEXHelper::registerFaceObjectsWithName(const QString& name, const CorvexObjectList& faces,
                                                  quint32 primaryFaceIndex, CorvexObjectPtr* person,
                                                  OptionalIdList* personIds, UpdateCorvexObjects* updates)
{
    return m_persons->registerFaceObjectsWithName(name, faces, primaryFaceIndex, person, personIds, updates);
}

quint32 CORVEXHelper::registerFaceObjectsWithName(const QString& name, const CorvexObjectList& faces,
                                                  quint32 primaryFaceIndex, CorvexObjectPtr* person,
                                                  OptionalIdList* personIds)
{
    return m_persons->registerFaceObjectsWithName(name, faces, primaryFaceIndex, person, personIds);
}

quint32 CORVEXHelper::registerIgnoreFaces(const CorvexObjectList& faces, OptionalIdList* removePersonIds)
{
    return m_persons->registerIgnoreFaces(faces, removePersonIds);
}

quint32 CORVEXHelper::registerIgnorePersons(const CorvexObjectList& persons)
{
    return m_persons->registerIgnorePersons(persons);
}

// The two overloads are told apart by their second argument. Here it is the position and the first
// argument is the file; in the next one the person comes first, then the file, then the position.
quint32 CORVEXHelper::registerManualFaceObject(const CorvexObjectPtr& file, const FacePosition* position,
                                               CorvexObjectPtr* face, UpdateCorvexObjects* updates)
{
    return m_persons->registerManualFaceObject(file, position, face, updates);
}

quint32 CORVEXHelper::registerManualFaceObject(const CorvexObjectPtr& person, const CorvexObjectPtr& imageFile,
                                               const FacePosition* position, CorvexObjectPtr* face)
{
    return m_persons->registerManualFaceObject(person, imageFile, position, face);
}

// Gives back two objects, first the person and then the face, through pointers of the same type. A
// swapped pair compiles and would leave the face in the person's variable.
quint32 CORVEXHelper::registerManualFaceObjectWithName(const QString& name, const CorvexObjectPtr& imageFile,
                                                       const FacePosition* position, CorvexObjectPtr* person,
                                                       CorvexObjectPtr* face, UpdateCorvexObjects* updates)
{
    return m_persons->registerManualFaceObjectWithName(name, imageFile, position, person, face, updates);
}

quint32 CORVEXHelper::registerManualFaceObjectWithName(const QString& name, const CorvexObjectPtr& imageFile,
                                                       const FacePosition* position, CorvexObjectPtr* person,
                                                       CorvexObjectPtr* face)
{
    return m_persons->registerManualFaceObjectWithName(name, imageFile, position, person, face);
}

// The single person and the list play different parts: the first argument is one object and the
// second the persons to bring together with it. Do not fold them into one list, because the
// service would then have lost which one was singled out.
quint32 CORVEXHelper::integratePersons(const CorvexObjectPtr& person, const CorvexObjectList& persons,
                                       UpdateCorvexObjects* updates)
{
    return m_persons->integratePersons(person, persons, updates);
}

quint32 CORVEXHelper::integratePersons(const CorvexObjectPtr& person, const CorvexObjectList& persons)
{
    return m_persons->integratePersons(person, persons);
}

quint32 CORVEXHelper::rebuildFaceFeaturesIfNeeded()
{
    return m_persons->rebuildFaceFeaturesIfNeeded();
}

// Answered by CatalogContext and not by the person service, although it stands in this group. It
// changes the caller's dictionary in place and returns no status.
void CORVEXHelper::setObjects(CorvexObjectDictionary* dictionary, int objectType, const CorvexObjectList& objects)
{
    CatalogContext::setObjects(dictionary, objectType, objects);
}

// ---- Face sensing and person matching ---------------------------------------------------------

SensingService::Domains CORVEXHelper::sensingDomains()
{
    // The switches and the grouping precision are handed over as callbacks and not as values.
    // Values copied while the service is built would keep the settings of that moment, and a later
    // setPreferenceSettings would not reach the sensing step.
    SensingService::Domains d;
    d.registerAnalysisInformationToDB = [this] { return registerAnalysisInformationToDB(); };
    d.useFaceDetection = [this] { return useFaceDetection(); };
    d.personGroupingPrecision = [this] { return personGroupingPrecision(); };
    d.mnlHelper = [this] { return mnlHelper(); };
    d.faceDicFolderPath = [this] { return faceDicFolderPath(); };
    d.faceThumFolderPath = [this] { return faceThumFolderPath(); };
    d.deleteFaceThumbnailFile = [this](const QString& path) { return deleteFaceThumbnailFile(path); };
    // Ends in the registration service, which owns the reading of image details, so sensing and
    // the detail step share one implementation. The sensing data is passed along as bytes by
    // reference and has to live until the call returns.
    d.setImageInfoWithPath = [this](const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detailInfo,
                                    const QByteArray& sensingData, UpdateCorvexObjects* updates) {
        return setImageInfoWithPath(path, detailInfo, sensingData, updates);
    };
    d.writeTogether = [this](const std::function<quint32()>& body) { return writeTogether(body); };
    // Passes only the text. The registration table has a second argument that says whether the
    // error comes from the scan; a sensing error is reported without one.
    d.setLastRegistrationError = [this](const QString& what) { setLastRegistrationError(what); };
    // Calls m_registrationThread directly, with no facade method between. That object must exist
    // before the first sensing pass asks for a delay.
    d.delayNextPass = [this](qint32 ticks) { m_registrationThread->delayNextPass(ticks); };
    return d;
}

// ---- The registration pipeline --------------------------------------------------------------------

RegistrationService::Domains CORVEXHelper::registrationDomains()
{
    // The counterpart of fileDomains: the path lookups below end in the file service, which in
    // turn calls registration through its own table. The managed folders and the extensions are
    // fetched at each call, so a scan sees the folders that hold when it asks.
    RegistrationService::Domains d;
    d.managedFolders = [this] { return managedFolders(); };
    d.movieFileExtensions = [this] { return movieFileExtensions(); };
    d.registerAnalysisInformationToDB = [this] { return registerAnalysisInformationToDB(); };
    d.getFileObjectFromPath = [this](const QString& path, CorvexObjectPtr* file) {
        return getFileObjectFromPath(path, file);
    };
    d.getFileObjectsFromPathsKeepArraySize = [this](const QStringList& paths, bool ignoreError, bool keepSize,
                                                    OptionalCorvexObjectList* files) {
        return getFileObjectsFromPathsKeepArraySize(paths, ignoreError, keepSize, files);
    };
    d.isManagedPath = [this](const QString& path) { return isManagedPath(path); };
    d.unregisterFileObjects = [this](const CorvexObjectList& files, UpdateCorvexObjects* updates) {
        return unregisterFileObjects(files, updates);
    };
    // This table alone passes redoable on, so the registration service has to say for each body
    // whether it may be run again. A body that is marked so must not depend on having run exactly
    // once, for example by appending to a list outside it.
    d.writeTogether = [this](const std::function<quint32()>& body, bool redoable) {
        return writeTogether(body, redoable);
    };
    d.setLastRegistrationError = [this](const QString& what, bool ofScan) { setLastRegistrationError(what, ofScan); };
    // Written out here because it touches a field of the helper and no service. The lock is the
    // one that guards m_lastRegistrationError too; a QString cannot be cleared by one thread while
    // another reads it.
    d.clearLastScanError = [this] {
        std::lock_guard guard(m_fieldLock);
        m_lastScanError.clear();
    };
    return d;
}

// registerDatabase returns this result as its own. Anything but kCatalogSuccess keeps the
// registration thread from clearing the high-priority queue and from marking the pass complete.
quint32 CORVEXHelper::registSensingInfos(const CorvexObjectList& files, const CancelWord* cancel, bool sort)
{
    return m_sensing->registSensingInfos(files, cancel, sort);
}

void CORVEXHelper::setSensingStep(SensingStep step)
{
    // An empty step must reach the service as empty. Wrapped in the lambda below it would look
    // like a real step, and the service would find out only when it called it.
    if (!step) {
        m_sensing->setSensingStep({});
        return;
    }
    // The service's step has no helper parameter, so the lambda adds this helper as the first
    // argument. The step is moved into the lambda, which keeps it alive for as long as the service
    // holds it; the helper is only pointed to and must live that long too.
    m_sensing->setSensingStep([this, step = std::move(step)](const CorvexObjectList& files, const CancelWord* cancel,
                                                             bool sort) { return step(*this, files, cancel, sort); });
}

quint32 CORVEXHelper::detectFaceAndRegistPersonInfo(const CorvexObjectList& files, const CancelWord* cancel,
                                                    UpdateCorvexObjects* updates)
{
    return m_sensing->detectFaceAndRegistPersonInfo(files, cancel, updates);
}

// Several results are collected in lists of the same type: updateFaces, updateFaceDetails and
// notDetectFaces are all CorvexObjectList pointers. Keep their order when changing a call, since a
// mix-up compiles. The image is a raw pointer and stays the caller's.
void CORVEXHelper::checkFacePositionList(const QImage* image, int orientation, const CorvexObjectPtr& file,
                                         const QList<std::shared_ptr<FacePosition>>& positions,
                                         CorvexObjectList* updateFaces, CorvexObjectList* updateFaceDetails,
                                         QList<std::shared_ptr<FacePosition>>* newPositions,
                                         CorvexObjectList* notDetectFaces, UpdateCorvexObjects* updates,
                                         double imageScale)
{
    m_sensing->checkFacePositionList(image, orientation, file, positions, updateFaces, updateFaceDetails, newPositions,
                                     notDetectFaces, updates, imageScale);
}

bool CORVEXHelper::checkNamedPersonWithFace(const CorvexObjectPtr& face, UpdateCorvexObjects* updates)
{
    return m_sensing->checkNamedPersonWithFace(face, updates);
}

// Has no fresh flag, unlike storeFaceDetailInfo, which the person service reaches through its
// table. The two are separate entries into the sensing service.
quint32 CORVEXHelper::setFaceDetailInfoWithImage(const QImage* image, int orientation, const CorvexObjectPtr& face,
                                                 const FacePosition* position, const QByteArray& feature,
                                                 bool isManual, CorvexObjectList* updateFaces,
                                                 CorvexObjectList* updateFaceDetails, UpdateCorvexObjects* updates)
{
    return m_sensing->setFaceDetailInfoWithImage(image, orientation, face, position, feature, isManual, updateFaces,
                                                 updateFaceDetails, updates);
}

int CORVEXHelper::sortFullPathOrderFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    return SensingService::sortFullPathOrderFunction(a, b);
}

// The sensing service keeps this text itself; it is not the m_lastRegistrationError that the
// helper holds. When looking into a failed pass, read both.
QString CORVEXHelper::lastSensingError() const
{
    return m_sensing->lastSensingError();
}

// Queue the very object that the catalog holds. The registration thread matches queued files by
// address, so an equal copy is passed over and gets no priority. After a successful pass the
// thread clears the queue, entries that it skipped included.
void CORVEXHelper::addHighPrioritySensingFileObject(const CorvexObjectPtr& file)
{
    m_sensing->addHighPrioritySensingFileObject(file);
}

void CORVEXHelper::addHighPrioritySensingFileObjects(const CorvexObjectList& files)
{
    m_sensing->addHighPrioritySensingFileObjects(files);
}

// Returned by value, so the registration thread works on the queue as it was when it asked. A file
// added while a pass is running does not change the list that the pass loops over.
CorvexObjectList CORVEXHelper::highPrioritySensingFileObjects() const
{
    return m_sensing->highPrioritySensingFileObjects();
}

void CORVEXHelper::registerBaseInfo()
{
    m_registration->registerBaseInfo();
}

// The options come as a pointer, so a caller can pass none at all, which a reference would not
// allow. registerBaseInfo and baseInfoRegister are entries of their own in the service and not
// shorthands made here.
void CORVEXHelper::baseInfoRegisterEx(const QVariantMap* options)
{
    m_registration->baseInfoRegisterEx(options);
}

void CORVEXHelper::baseInfoRegister()
{
    m_registration->baseInfoRegister();
}

// The last two arguments are both tables for output and have the same type: margeTable first, then
// attrTable. The next call has the same pair at its end, so the two can be kept in step.
void CORVEXHelper::createHashTableWithFolderPath(const QStringList& folders, const QStringList* extensions,
                                                 AttributeTable* margeTable, AttributeTable* attrTable)
{
    m_registration->createHashTableWithFolderPath(folders, extensions, margeTable, attrTable);
}

void CORVEXHelper::createHashTableWithFileNames(const QStringList& fileNames, const QStringList* extensions,
                                                const FileStatTable& tempAttrs, AttributeTable* margeTable,
                                                AttributeTable* attrTable)
{
    m_registration->createHashTableWithFileNames(fileNames, extensions, tempAttrs, margeTable, attrTable);
}

// Here scan, added and the hash table are pointers that the service may change, while attrTable is
// const and only read. Pass copies of the first three if their earlier content is still needed
// afterwards.
void CORVEXHelper::baseInfoUpdate(AttributeTable* scan, AttributeTable* added, FileHashTable* hashTable,
                                  const AttributeTable& attrTable, UpdateCorvexObjects* updates,
                                  bool* unchangedTable)
{
    m_registration->baseInfoUpdate(scan, added, hashTable, attrTable, updates, unchangedTable);
}

bool CORVEXHelper::checkCannotAccessFile(const CorvexObjectPtr& file, const QString& hash, AttributeTable* table)
{
    return m_registration->checkCannotAccessFile(file, hash, table);
}

std::shared_ptr<CorvexFileObject> CORVEXHelper::setFileObjectWithPath(const QString& hash,
                                                                      const AttributeTable& attrTable)
{
    return m_registration->setFileObjectWithPath(hash, attrTable);
}

void CORVEXHelper::setFileObjectHashTable(const CorvexObjectList& files, FileHashTable* hashTable)
{
    m_registration->setFileObjectHashTable(files, hashTable);
}

// Gives a plain list, while registerFileObjectsFromPaths below gives an optional one. The file
// service uses the optional form through its callback table.
quint32 CORVEXHelper::registerFileObjectsFromPathArray(const QStringList& paths, CorvexObjectList* files)
{
    return m_registration->registerFileObjectsFromPathArray(paths, files);
}

quint32 CORVEXHelper::registerFileObjectsFromPaths(const QStringList& paths, OptionalCorvexObjectList* files)
{
    return m_registration->registerFileObjectsFromPaths(paths, files);
}

quint32 CORVEXHelper::getImageFileObjects(OptionalCorvexObjectList* files)
{
    return m_registration->getImageFileObjects(files);
}

// Takes a unit count that registDetailInfoUnits below does not have. The registration thread calls
// it with kDetailUnitCount and the thread state as cancel word, and the file service reaches it
// through its table, so it can be entered from more than one thread.
quint32 CORVEXHelper::registDetailInfos(const CorvexObjectList& files, int unitCount, const CancelWord* cancel,
                                        UpdateCorvexObjects* updates)
{
    return m_registration->registDetailInfos(files, unitCount, cancel, updates);
}

quint32 CORVEXHelper::registDetailInfoUnits(const CorvexObjectList& files, const CancelWord* cancel,
                                            UpdateCorvexObjects* updates)
{
    return m_registration->registDetailInfoUnits(files, cancel, updates);
}

// Five output lists of one type follow each other: file, image, movie, PDF and temp. The compiler
// accepts them in any order, so check a call against this line.
void CORVEXHelper::addDetailInfo(const std::shared_ptr<CorvexFileObject>& file, CorvexObjectList* fileInfos,
                                 CorvexObjectList* imageInfos, CorvexObjectList* movieInfos,
                                 CorvexObjectList* pdfInfos, CorvexObjectList* tempInfos, UpdateCorvexObjects* updates)
{
    m_registration->addDetailInfo(file, fileInfos, imageInfos, movieInfos, pdfInfos, tempInfos, updates);
}

// Only the image form has an argument for sensing data; the movie, PDF and template forms below go
// without. The sensing service calls this one through its callback table.
quint32 CORVEXHelper::setImageInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                           const QByteArray& sensingData, UpdateCorvexObjects* updates)
{
    return m_registration->setImageInfoWithPath(path, detail, sensingData, updates);
}

quint32 CORVEXHelper::setMovieInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                           UpdateCorvexObjects* updates)
{
    return m_registration->setMovieInfoWithPath(path, detail, updates);
}

quint32 CORVEXHelper::setPdfInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                         UpdateCorvexObjects* updates)
{
    return m_registration->setPdfInfoWithPath(path, detail, updates);
}

quint32 CORVEXHelper::setTemplateInfoWithPath(const QString& path,
                                              const std::shared_ptr<DetailInfoCorvexObject>& detail,
                                              UpdateCorvexObjects* updates)
{
    return m_registration->setTemplateInfoWithPath(path, detail, updates);
}

// Static in CatalogContext, so it works without any of the services. It takes a plain pointer and
// no ownership. The register of design materials finds a record by comparing this text with the
// path asked for, so a change in the form of the path would make such lookups miss.
QString CORVEXHelper::getFilePathWithObject(const CorvexObject* object) const
{
    return CatalogContext::filePathOf(object);
}

// The folder and the name are passed apart, so a caller with a full path splits it first:
// registerPremiumObject turns "/a/b/" into "/a" and "b". The three dates are taken, created and
// updated, in that order and of one type; that caller uses the download date for all three and
// passes null for the file's status and the updates.
void CORVEXHelper::setFileObject(CorvexFileObject& file, const QString& folderPath, const QString& fileName,
                                 qint32 fileType, const FileStat* fileStat, const QDateTime& takenDateTime,
                                 const QDateTime& createDateTime, const QDateTime& updateDateTime,
                                 UpdateCorvexObjects* updates)
{
    m_registration->setFileObject(file, folderPath, fileName, fileType, fileStat, takenDateTime, createDateTime,
                                  updateDateTime, updates);
}

QDateTime CORVEXHelper::dateWithDateString(const QString& text)
{
    return RegistrationService::dateWithDateString(text);
}

int CORVEXHelper::fileCharacteristic1(const QString& fileName)
{
    return RegistrationService::fileCharacteristic1(fileName);
}

int CORVEXHelper::fileCharacteristic2(const QString& fileName)
{
    return RegistrationService::fileCharacteristic2(fileName);
}

// The file service also reaches this through its callback table, with both info pointers and the
// flag handed on as they are. A new parameter has to be added there as well.
quint32 CORVEXHelper::setFileInfo(CorvexFileObject& file, CorvexFileObjectInfo* fileInfo,
                                  DetailInfoCorvexObject* detailInfo, bool initFlag, UpdateCorvexObjects* updates)
{
    return m_registration->setFileInfo(file, fileInfo, detailInfo, initFlag, updates);
}

// Creating catalog objects goes to static functions of CatalogContext, as do the four calls below,
// so an object can be made without any service. Only createFaceObjectInfo needs something else
// first: the face it is made for.
CorvexObjectPtr CORVEXHelper::createEventObject(UpdateCorvexObjects* updates)
{
    return CatalogContext::createEventObject(updates);
}

CorvexObjectPtr CORVEXHelper::createEventMasterObject(UpdateCorvexObjects* updates)
{
    return CatalogContext::createEventMasterObject(updates);
}

CorvexObjectPtr CORVEXHelper::createFaceObject(UpdateCorvexObjects* updates)
{
    return CatalogContext::createFaceObject(updates);
}

CorvexObjectPtr CORVEXHelper::createFaceObjectInfo(CorvexFaceObject* face, UpdateCorvexObjects* updates)
{
    return CatalogContext::createFaceObjectInfo(face, updates);
}

CorvexObjectPtr CORVEXHelper::createPersonObject(UpdateCorvexObjects* updates)
{
    return CatalogContext::createPersonObject(updates);
}

// Returns a bool and no catalog status, so test it directly.
bool CORVEXHelper::setResensingState()
{
    return m_registration->setResensingState();
}

// ---- Removing records ------------------------------------------------------------------------------

RecordRemovalService::Domains CORVEXHelper::removalDomains()
{
    // The smallest way back out of the removal service: the thumbnail folder, the face dictionary,
    // the features and the file hash table. The service's other work needs nothing from the
    // helper, so look here first when removal has effects in another domain.
    RecordRemovalService::Domains d;
    d.faceThumFolderPath = [this] { return faceThumFolderPath(); };
    d.clearFaceDictionary = [this] { renewFaceDictionary(); };
    d.removeFeature = [this](const CorvexObjectDictionary* removePersons, const PersonFaceRelationDictionary* relations,
                             CorvexObjectDictionary* updateFaces, CorvexObjectDictionary* updatePersons,
                             UpdateCorvexObjects* updates) {
        return removeFeature(removePersons, relations, updateFaces, updatePersons, updates);
    };
    // Lets removal drop an entry from the file service's table, or put one back, without holding a
    // pointer to that service.
    d.setHashEntry = [this](const QString& key, const CorvexObjectPtr& file) { setHashEntry(key, file); };
    d.removeHashEntry = [this](const QString& key) { removeHashEntry(key); };
    return d;
}

// The maintenance, file and registration services all receive this as a callback, so removing file
// records runs through the one method of the removal service whichever of them asks. A change here
// is a change for all three.
quint32 CORVEXHelper::unregisterFileObjects(const CorvexObjectList& files, UpdateCorvexObjects* updates)
{
    return m_removal->unregisterFileObjects(files, updates);
}

// Hands the relation out through a shared_ptr. The calls below take the object by mutable
// reference, so what one of them writes there is seen by the next and by the commit; pass the same
// object through the whole sequence.
quint32 CORVEXHelper::getDeleteFileObjectsRelation(const CorvexObjectList& files,
                                                   std::shared_ptr<DeleteCorvexObjectsRelation>* relation,
                                                   UpdateCorvexObjects* updates)
{
    return m_removal->getDeleteFileObjectsRelation(files, relation, updates);
}

quint32 CORVEXHelper::setRemoveDataFileObject(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects* updates)
{
    return m_removal->setRemoveDataFileObject(relation, updates);
}

quint32 CORVEXHelper::setRemoveDataFacePerson(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects* updates)
{
    return m_removal->setRemoveDataFacePerson(relation, updates);
}

quint32 CORVEXHelper::setRemoveDataEvent(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects* updates)
{
    return m_removal->setRemoveDataEvent(relation, updates);
}

quint32 CORVEXHelper::commitDeleteCorvexObjectsRelation(DeleteCorvexObjectsRelation& relation, bool clearMnl,
                                                        UpdateCorvexObjects* updates)
{
    return m_removal->commitDeleteCorvexObjectsRelation(relation, clearMnl, updates);
}

// Four relation dictionaries, each of its own type, so a mixed-up order does not compile. They are
// const: the service reads them, and the caller's dictionaries stay as they were.
quint32 CORVEXHelper::unregistRelations(const FileFaceRelationDictionary* fileFaces,
                                        const PersonFaceRelationDictionary* personFaces,
                                        const MasterFileRelationDictionary* masterFiles,
                                        const MasterEventRelationDictionary* masterEvents, UpdateCorvexObjects* updates)
{
    return m_removal->unregistRelations(fileFaces, personFaces, masterFiles, masterEvents, updates);
}

// The maintenance, person and sensing services get this as a callback, so the removal service
// stays the one place that deletes thumbnail files for them. The bool is handed back to each of
// them, and it is up to them to look at it.
bool CORVEXHelper::deleteFaceThumbnailFile(const QString& path) const
{
    return m_removal->deleteFaceThumbnailFile(path);
}

quint32 CORVEXHelper::deleteFaceInfoWithPerson(const CorvexObjectPtr& person, const CorvexObjectPtr& face,
                                               CorvexObjectList* infos)
{
    return m_removal->deleteFaceInfoWithPerson(person, face, infos);
}

quint32 CORVEXHelper::deleteFaceInfosWithPerson(const CorvexObjectPtr& person, const CorvexObjectList& faces,
                                                CorvexObjectList* infos)
{
    return m_removal->deleteFaceInfosWithPerson(person, faces, infos);
}

// The faces are a pointer here, where the two calls above take them as const input, so the service
// can change the caller's list.
quint32 CORVEXHelper::saveUnregisterFacesWithPerson(const CorvexObjectPtr& person, CorvexObjectList* faces,
                                                    CorvexObjectList* infos, UpdateCorvexObjects* updates)
{
    return m_removal->saveUnregisterFacesWithPerson(person, faces, infos, updates);
}

quint32 CORVEXHelper::unregisterRelationWithEventMaster(const CorvexObjectPtr& master, CorvexObjectList* unregFiles,
                                                        CorvexObjectList* unregEvents, UpdateCorvexObjects* updates)
{
    return m_removal->unregisterRelationWithEventMaster(master, unregFiles, unregEvents, updates);
}

// The form for several masters, which maintenance calls through its table. Files and events are
// collected in two lists of the same type, files first; swapping them compiles and would hand
// events on as files.
quint32 CORVEXHelper::unregisterRelationWithEventMasters(const CorvexObjectList& masters, CorvexObjectList* unregFiles,
                                                         CorvexObjectList* unregEvents, UpdateCorvexObjects* updates)
{
    return m_removal->unregisterRelationWithEventMasters(masters, unregFiles, unregEvents, updates);
}
