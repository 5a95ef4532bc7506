// The catalog facade: the one door through which the application, every add-on and the
// shared frameworks read and change the library. It opens and closes the catalog, loads
// detail information on demand, keeps the path table of file records, scans the managed
// folders, registers detail information, and runs the background registration: a
// one-second timer on the main thread starts passes on a registration thread, user activity
// and dialogs pause it (nestably), and every writing operation stops a running pass and
// waits for it before it touches the catalog.
//
// Writing operations come in two forms: the long one takes a change set that may be null
// (it then makes and announces its own), the short one makes a change set, calls the long
// one and announces it with "update objects".
//
// Results are catalog codes (CatalogResult): 0, 2 (cancelled), 3 (face dictionary), 5.
//
// What every domain shares (the connection, the path and attribute tables, the write gate)
// is the CatalogContext the facade owns; a domain moved into a service of its own is
// answered there and the facade only delegates: events and calendar (EventService),
// maintenance (MaintenanceService), files and folders (FileService), persons and faces
// (PersonService), face sensing and person matching (SensingService), the registration
// pipeline: scan, first values of file records, detail information (RegistrationService),
// the removal of records across domains (RecordRemovalService).
// The background registration, its control words and the start-up scan's mark are the
// RegistrationThread the facade makes, which is the context's write gate.
//
// Threads: the timer ticks on the thread that made the facade (the main thread). The path
// and attribute tables are guarded for readers on any thread. The registration thread's
// header says who may call its control.
#pragma once

#include "catalog/db/CalendarFileRow.h"
#include "catalog/db/CatalogContext.h"
#include "catalog/db/CatalogResult.h"
#include "catalog/db/DBHelperUtility.h"
#include "catalog/db/DeleteCorvexObjectsRelation.h"
#include "catalog/db/EventService.h"
#include "catalog/db/FileService.h"
#include "catalog/db/MaintenanceService.h"
#include "catalog/db/PersonService.h"
#include "catalog/db/PersonFaceTable.h"
#include "catalog/db/PersonFacesInfo.h"
#include "catalog/db/SensingService.h"
#include "catalog/db/RecordRemovalService.h"
#include "catalog/db/RegistrationService.h"
#include "catalog/db/RegistrationThread.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexObjectTypes.h"
#include "catalog/objects/ICorvexCancel.h"
#include "platform/core/Guarded.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantMap>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <thread>
#include <vector>

class CorvexEventMasterObject;
class CorvexEventObject;
class CorvexFileObject;
class CorvexFileObjectInfo;
class CorvexFaceObject;
class CorvexPersonObject;
class DetailInfoCorvexObject;
class EventInfo;
class FaceInfo;
class FacePosition;
class FileInformation;
class FileOperationInfo;
class FilePersonInfo;
class MNLHelper;
class PreferenceSettings;
class PrintOperationInfo;


class CORVEXHelper {
public:
    using CancelWord = CatalogContext::CancelWord;
    using FileHashTable = QHash<QString, CorvexObjectPtr>;

    // Registration thread states (`backgroundThreadState`).
    using ThreadState = CatalogContext::ThreadState;
    static constexpr ThreadState kThreadIdle = CatalogContext::kThreadIdle;
    static constexpr ThreadState kThreadRunning = CatalogContext::kThreadRunning;
    static constexpr ThreadState kThreadStopRequested = CatalogContext::kThreadStopRequested;
    // Unit size of detail registration, batch size of sensing, size of the first-start sample.
    static constexpr int kDetailUnitCount = RegistrationService::kDetailUnitCount;
    static constexpr int kSensingBatchCount = SensingService::kSensingBatchCount;
    static constexpr int kFirstStartDataCount = RegistrationService::kFirstStartDataCount;
    // Start delay of writing operations, in ticks.
    static constexpr qint32 kWriteDelayTicks = CatalogContext::kWriteDelayTicks;
    // After a pass that the face dictionary stopped, the next one waits this many ticks.
    static constexpr qint32 kFaceDictionaryRetryTicks = SensingService::kFaceDictionaryRetryTicks;
    // Side of a face thumbnail, in pixels.
    static constexpr int kFaceThumbnailSize = SensingService::kFaceThumbnailSize;
    // Pictures above this many pixels are not opened for face analysis.
    static constexpr qint64 kMaxSensingPixels = SensingService::kMaxSensingPixels;
    // The name of the ignore person (stored as it stands, never translated).
    static constexpr const char* kIgnorePersonName = CatalogContext::kIgnorePersonName;
    static constexpr int kMaxDictionaryPersons = PersonService::kMaxDictionaryPersons;

    // A replacement of the built-in face-sensing step of a pass (images in state 20 and 30);
    // tests install one to stand for a long pass.
    using SensingStep = std::function<quint32(CORVEXHelper& helper, const CorvexObjectList& files,
                                              const CancelWord* cancel, bool sort)>;

    using DateComponents = EventService::DateComponents;

    // The shared facade, made on the first call (which must come from the main thread: the
    // timer ticks on the thread that makes it).
    static CORVEXHelper* instance();
    // Releases the shared facade.
    static void terminate();
    // The shared facade if it exists, without making it.
    static CORVEXHelper* existingInstance();

    // The domain services behind the facade, for code that needs one domain only.
    EventService& events() { return *m_events; }
    MaintenanceService& maintenance() { return *m_maintenance; }
    FileService& files() { return *m_files; }
    PersonService& persons() { return *m_persons; }
    SensingService& sensing() { return *m_sensing; }
    RegistrationService& registration() { return *m_registration; }
    RecordRemovalService& removal() { return *m_removal; }
    RegistrationThread& registrationThread() { return *m_registrationThread; }

    CORVEXHelper(const CORVEXHelper&) = delete;
    CORVEXHelper& operator=(const CORVEXHelper&) = delete;

    // ---- Life cycle and catalog ---------------------------------------------------------
    // Opens and loads the catalog at `path` (the path is kept; none keeps the one set). The
    // records are read into the caches on a thread of its own, which holds the object layer's
    // locks until they are whole: a call that comes meanwhile waits for them.
    void initializeDBWithPath(const QString& path);
    // Stops the timer and a running pass, closes the catalog.
    void terminateDB();
    // The face dictionary in `folder`; `mnlHelper` stays none while its store cannot be opened.
    // `startOpeningMnl` opens it on a worker (the face engine's libraries and network take a
    // while to load: the start leaves that until its window is shown); the first caller of
    // `mnlHelper` waits for it, or opens it itself when no opening was started.
    void initializeMNLWithPath(const QString& folder);
    void startOpeningMnl();
    // The whole check of the catalog file on a worker (CatalogContext::checkAside): the start
    // asks for it once its window is up; writes wait for it until then.
    void startCheckingCatalog();
    void terminateMNL();
    std::shared_ptr<MNLHelper> mnlHelper() const;
    void setThumbnailFolderPath(const QString& folder) { m_faceThumFolderPath.set(folder); }
    // True while a catalog is open; when opening failed, why (for the user). Both wait for a
    // load still under way.
    bool isCatalogOpen() const;
    QString catalogOpenError() const;
    // What the opening had to give up (the last changes of a damaged journal), for the user;
    // empty when nothing was lost.
    QString catalogOpenNotice() const;
    QString imageDBFullPath() const { return m_imageDBFullPath.get(); }
    QString faceDicFolderPath() const { return m_faceDicFolderPath.get(); }
    QString faceThumFolderPath() const { return m_faceThumFolderPath.get(); }
    QStringList movieFileExtensions() const { return m_movieFileExtensions.get(); }
    QStringList managedFolders() const { return m_managedFolders.get(); }
    bool registerAnalysisInformationToDB() const { return m_registerAnalysisInformationToDB.load(); }
    bool useFaceDetection() const { return m_useFaceDetection.load(); }
    double personGroupingPrecision() const { return m_personGroupingPrecision.get(); }

    // ---- Detail information (use-counted, under the detail-information lock) ------------
    // 0 for no list; objects of type 1 (files) or 3 (faces).
    quint32 loadDetailInfoObjects(const CorvexObjectList* objects, int type);
    quint32 loadDetailInfoObjects(const CorvexObjectList* objects, int type, const ICorvexCancel* cancel);
    quint32 releaseDetailInfoObjects(const CorvexObjectList* objects, int type);
    std::recursive_mutex& detailInfoLock() { return m_detailInfoLock; }

    // ---- Registration control -----------------------------------------------------------
    // Enters one pause level; the first stops a running pass and waits for it.
    void stopBackgroundRegistering();
    // Leaves one pause level; the outermost lifts the pause with a start delay of `ticks`
    // once the base information is registered.
    void startBackgroundRegistering(qint32 ticks);
    void startBackgroundRegistering() { startBackgroundRegistering(kWriteDelayTicks); }
    // Sets the start delay (unless paused) and stops a running pass synchronously: how every
    // writing operation begins, so it first waits for a start-up scan under way on another
    // thread.
    bool stopRegisteringSyncWithTime(qint32 ticks);
    // The same for the user interface, which writes nothing itself: it does not wait for the
    // start-up scan (no pass runs beside it).
    bool stopRunningPassWithTime(qint32 ticks);
    void setBackGroundProcessStartDelayTime(qint32 ticks) { stopRegisteringSyncWithTime(ticks); }
    void stopRegisteringSync();
    // A stop on a thread of its own; returns at once.
    void stopRegisteringSyncThread();
    void stopRegisteringEntrustIntervalTimer(qint32 ticks);
    void stopRegisteringUserInUseWithTime(qint32 ticks) { stopRegisteringEntrustIntervalTimer(ticks); }
    void forceStopRegisteringEntrustIntervalTimer(qint32 ticks);
    void forceStopRegisteringInfinityEntrustIntervalTimer();
    void startRegistering();
    // One timer tick.
    void checkBackGroundRegisteringStart();
    void cancelBackgroundThread(quint32 state) { m_registrationThread->cancelBackgroundThread(state); }
    bool isAliveBackgroundThread() const;
    void waitAndReleaseBackgroundThread();

    qint32 backgroundProcStartDelayTime() const { return m_registrationThread->backgroundProcStartDelayTime(); }
    void setBackgroundProcStartDelayTime(qint32 ticks) { m_registrationThread->setBackgroundProcStartDelayTime(ticks); }
    bool backgroundProcessStartRequest() const { return m_registrationThread->backgroundProcessStartRequest(); }
    void setBackgroundProcessStartRequest(bool request)
    {
        m_registrationThread->setBackgroundProcessStartRequest(request);
    }
    bool backgroundProcessComplete() const { return m_registrationThread->backgroundProcessComplete(); }
    void setBackgroundProcessComplete(bool complete) { m_registrationThread->setBackgroundProcessComplete(complete); }
    quint32 backgroundThreadState() const { return m_registrationThread->backgroundThreadState(); }
    qint32 stopNestCount() const { return m_registrationThread->stopNestCount(); }
    bool stopBackgroundRegisteringInfinity() const { return m_registrationThread->stopBackgroundRegisteringInfinity(); }
    bool baseInfoRegisteredComplete() const { return m_baseInfoRegisteredComplete.load(); }
    void addHighPrioritySensingFileObject(const CorvexObjectPtr& file);
    void addHighPrioritySensingFileObjects(const CorvexObjectList& files);
    CorvexObjectList highPrioritySensingFileObjects() const;
    // Real seconds per tick (1 s); tests may shorten it.
    void setTickInterval(int milliseconds);

    // ---- Folder scan ---------------------------------------------------------------------
    // Takes the managed folders, the analysis and face-detection switches and the grouping
    // precision; the settings object is not owned.
    void setPreferenceSettings(const PreferenceSettings* settings);
    // The full scan, then the first-start sample of 300 files.
    void registerBaseInfo();
    void baseInfoRegisterEx(const QVariantMap* options);
    void baseInfoRegister();
    void createHashTableWithFolderPath(const QStringList& folders, const QStringList* extensions,
                                       AttributeTable* margeTable, AttributeTable* attrTable);
    void createHashTableWithFileNames(const QStringList& fileNames, const QStringList* extensions,
                                      const FileStatTable& tempAttrs, AttributeTable* margeTable,
                                      AttributeTable* attrTable);
    // Brings the file records in step with the scan table `scan` or the given files `added`.
    // With `unchangedTable`, a full scan that changes no record leaves `hashTable` empty and
    // sets it: the table of the records the caller holds is still the one.
    void baseInfoUpdate(AttributeTable* scan, AttributeTable* added, FileHashTable* hashTable,
                        const AttributeTable& attrTable, UpdateCorvexObjects* updates,
                        bool* unchangedTable = nullptr);
    bool checkCannotAccessFile(const CorvexObjectPtr& file, const QString& hash, AttributeTable* table);
    std::shared_ptr<CorvexFileObject> setFileObjectWithPath(const QString& hash, const AttributeTable& attrTable);
    void setFileObjectHashTable(const CorvexObjectList& files, FileHashTable* hashTable);
    // Registers files the system has just written: base records, detail information at once,
    // one entry per path (null where a path got no record).
    quint32 registerFileObjectsFromPathArray(const QStringList& paths, CorvexObjectList* files);
    // The same for the managed ones of `paths`, behind the write gate.
    quint32 registerFileObjectsFromPaths(const QStringList& paths, OptionalCorvexObjectList* files);
    quint32 getImageFileObjects(OptionalCorvexObjectList* files);

    // ---- The start-up scan beside the window ---------------------------------------------
    // The application scans on a worker while its window answers. `beginBaseInfoRegistration`
    // (on the starting thread, before the worker runs) marks the scan and what follows it (the
    // version check, the first-start sample) as under way; `runBaseInfoRegistration` runs that
    // work on the worker and ends the mark. Meanwhile a writing operation on another thread
    // (stopRegisteringSyncWithTime) waits for it, serving its thread's events but not the
    // user's input; pauses and reads go on, path lookups answering from the records as they
    // were loaded.
    void beginBaseInfoRegistration();
    void runBaseInfoRegistration(const std::function<void()>& work);
    bool isBaseInfoRegistrationRunning() const;
    void waitForBaseInfoRegistration();
    // Asks a scan under way to end before it changes anything (the program quits): the records
    // stay as they were.
    void cancelBaseInfoRegistration() { m_baseScanCancel.store(true); }
    bool isBaseInfoRegistrationCancelled() const { return m_baseScanCancel.load(); }
    // Whether the last full scan removed or added records.
    bool lastScanChangedFiles() const { return m_lastScanChanged.load(); }

    // ---- Detail information registration ------------------------------------------------
    quint32 registDetailInfos(const CorvexObjectList& files, int unitCount, const CancelWord* cancel,
                              UpdateCorvexObjects* updates);
    quint32 registDetailInfoUnits(const CorvexObjectList& files, const CancelWord* cancel,
                                  UpdateCorvexObjects* updates);
    void addDetailInfo(const std::shared_ptr<CorvexFileObject>& file, CorvexObjectList* fileInfos,
                       CorvexObjectList* imageInfos, CorvexObjectList* movieInfos, CorvexObjectList* pdfInfos,
                       CorvexObjectList* tempInfos, UpdateCorvexObjects* updates);
    quint32 setImageInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detailInfo,
                                 const QByteArray& sensingData, UpdateCorvexObjects* updates);
    quint32 setMovieInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detailInfo,
                                 UpdateCorvexObjects* updates);
    quint32 setPdfInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detailInfo,
                               UpdateCorvexObjects* updates);
    quint32 setTemplateInfoWithPath(const QString& path, const std::shared_ptr<DetailInfoCorvexObject>& detailInfo,
                                    UpdateCorvexObjects* updates);

    // ---- Registration thread -------------------------------------------------------------
    void startBackgroundRegisterInfo();
    void stopBackgroundRegisterInfo() { stopBackgroundRegistering(); }
    void backgroundProcess();
    // One step pair (detail information, then sensing) over a list of files.
    quint32 registerDatabase(const CorvexObjectList& files, bool notify, bool sort);
    // The sensing step of a pass: images in batches of ten (the installed replacement when
    // there is one).
    quint32 registSensingInfos(const CorvexObjectList& files, const CancelWord* cancel, bool sort);
    void setSensingStep(SensingStep step);

    // ---- Face sensing and person matching -------------------------------------------------
    // One batch: senses the images, brings their faces in step, matches new faces to persons
    // and writes everything with `updates`. 3 when the face dictionary failed (the batch's new
    // faces of the failing picture are taken back; the picture is sensed again later).
    quint32 detectFaceAndRegistPersonInfo(const CorvexObjectList& files, const CancelWord* cancel,
                                          UpdateCorvexObjects* updates);
    // Matches the detected positions with the file's faces: a face found again takes the new
    // position (and keeps its id); hands out the positions of new faces and the faces that
    // were not found again and may go (not drawn by hand, person not named). Positions are in
    // the stored picture's pixels, `image` at `imageScale` of them.
    void checkFacePositionList(const QImage* image, int orientation, const CorvexObjectPtr& file,
                               const QList<std::shared_ptr<FacePosition>>& positions, CorvexObjectList* updateFaces,
                               CorvexObjectList* updateFaceDetails,
                               QList<std::shared_ptr<FacePosition>>* newPositions, CorvexObjectList* notDetectFaces,
                               UpdateCorvexObjects* updates, double imageScale = 1);
    // True when the face's person is named; records a person whose primary face it is.
    bool checkNamedPersonWithFace(const CorvexObjectPtr& face, UpdateCorvexObjects* updates);
    // Stores the face's information (position, feature, manual mark) and, with an image, its
    // thumbnail; 5 when the thumbnail cannot be written.
    quint32 setFaceDetailInfoWithImage(const QImage* image, int orientation, const CorvexObjectPtr& face,
                                       const FacePosition* position, const QByteArray& feature, bool isManual,
                                       CorvexObjectList* updateFaces, CorvexObjectList* updateFaceDetails,
                                       UpdateCorvexObjects* updates);
    // Orders two files by full path (plain string comparison): -1, 0 or 1.
    static int sortFullPathOrderFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b);
    // Why the last pass stopped its face work, for the user; empty when it did not.
    QString lastSensingError() const;
    // Why the last registration could not store what it found (the catalog refused a
    // write), for the user: the last folder scan's failure until the next scan, else the
    // last pass's until a pass completes; empty when neither failed.
    QString lastRegistrationError() const;

    // ---- Face features after a change of the face model ---------------------------------
    // When the face dictionary asks for it (another face model, or a damaged store set
    // aside), builds the features again from the stored faces; 0 when nothing was needed.
    quint32 rebuildFaceFeaturesIfNeeded();

    // ---- File and record initialisation --------------------------------------------------
    QString getFilePathWithObject(const CorvexObject* file) const;
    void setFileObject(CorvexFileObject& file, const QString& folderPath, const QString& fileName, qint32 fileType,
                       const FileStat* fileStat, const QDateTime& takenDateTime, const QDateTime& createDateTime,
                       const QDateTime& updateDateTime, UpdateCorvexObjects* updates);
    static QDateTime dateWithDateString(const QString& text);
    static int fileCharacteristic1(const QString& fileName);
    static int fileCharacteristic2(const QString& fileName);
    quint32 setFileInfo(CorvexFileObject& file, CorvexFileObjectInfo* fileInfo, DetailInfoCorvexObject* detailInfo,
                        bool initFlag, UpdateCorvexObjects* updates);
    CorvexObjectPtr createEventObject(UpdateCorvexObjects* updates);
    CorvexObjectPtr createEventMasterObject(UpdateCorvexObjects* updates);
    CorvexObjectPtr createFaceObject(UpdateCorvexObjects* updates);
    CorvexObjectPtr createFaceObjectInfo(CorvexFaceObject* face, UpdateCorvexObjects* updates);
    CorvexObjectPtr createPersonObject(UpdateCorvexObjects* updates);

    // ---- File lookup by path -------------------------------------------------------------
    quint32 getFileObjects(OptionalCorvexObjectList* files);
    quint32 getFileObjectFromPath(const QString& path, CorvexObjectPtr* file) const;
    // One entry per path with `keepSize` and `ignoreError` (null where a path has no record);
    // without `ignoreError` the walk ends at the first path without a record.
    quint32 getFileObjectsFromPathsKeepArraySize(const QStringList& paths, bool ignoreError, bool keepSize,
                                                 OptionalCorvexObjectList* files) const;
    quint32 getFileObjectsFromPaths(const QStringList& paths, bool ignoreError, OptionalCorvexObjectList* files) const;
    // The records of the files directly in `folder` by file name, in one look-up by the folder.
    quint32 getFileObjectsInFolder(const QString& folder, QHash<QString, CorvexObjectPtr>* byName) const;
    bool isManagedPath(const QString& path) const;
    quint32 unregisterFileObjectsFromPaths(const QStringList& paths, UpdateCorvexObjects* updates);
    quint32 unregisterFileObjectsFromPaths(const QStringList& paths);
    // A copy of the path table (path key -> record) and of the attribute table.
    FileHashTable fileHashTable() const;
    AttributeTable attrHashTable() const;

    // ---- Removing file records -----------------------------------------------------------
    quint32 unregisterFileObjects(const CorvexObjectList& files, UpdateCorvexObjects* updates);
    quint32 getDeleteFileObjectsRelation(const CorvexObjectList& files,
                                         std::shared_ptr<DeleteCorvexObjectsRelation>* relation,
                                         UpdateCorvexObjects* updates);
    quint32 setRemoveDataFileObject(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects* updates);
    quint32 setRemoveDataFacePerson(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects* updates);
    quint32 setRemoveDataEvent(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects* updates);
    quint32 commitDeleteCorvexObjectsRelation(DeleteCorvexObjectsRelation& relation, bool clearMnl,
                                              UpdateCorvexObjects* updates);
    quint32 unregistRelations(const FileFaceRelationDictionary* fileFaces,
                              const PersonFaceRelationDictionary* personFaces,
                              const MasterFileRelationDictionary* masterFiles,
                              const MasterEventRelationDictionary* masterEvents, UpdateCorvexObjects* updates);
    // Deletes a face thumbnail, but only a file of our own face-thumbnail folder.
    bool deleteFaceThumbnailFile(const QString& path) const;
    quint32 deleteFaceInfoWithPerson(const CorvexObjectPtr& person, const CorvexObjectPtr& face,
                                     CorvexObjectList* infos);
    quint32 deleteFaceInfosWithPerson(const CorvexObjectPtr& person, const CorvexObjectList& faces,
                                      CorvexObjectList* infos);
    quint32 saveUnregisterFacesWithPerson(const CorvexObjectPtr& person, CorvexObjectList* faces,
                                          CorvexObjectList* infos, UpdateCorvexObjects* updates);
    quint32 unregisterRelationWithEventMaster(const CorvexObjectPtr& master, CorvexObjectList* unregFiles,
                                              CorvexObjectList* unregEvents, UpdateCorvexObjects* updates);
    quint32 unregisterRelationWithEventMasters(const CorvexObjectList& masters, CorvexObjectList* unregFiles,
                                               CorvexObjectList* unregEvents, UpdateCorvexObjects* updates);

    // ---- Maintenance ------------------------------------------------------------------------
    quint32 deleteInvalidData();
    quint32 databaseOptimization();
    // What a program that ended in the middle of face sensing may have left: faces without
    // a file or a person, unnamed persons without faces, thumbnails of no face, and their
    // features in the face dictionary. Run when the catalog opens.
    quint32 removeLeftovers();
    quint32 deleteAnalyzedInfo();
    quint32 getDeleteAnalyzedInfoRelation(std::shared_ptr<DeleteCorvexObjectsRelation>* relation,
                                          UpdateCorvexObjects* updates);

    // ---- File name, rating, counts and properties ------------------------------------------
    quint32 registerDetailInfos(const CorvexObjectList& files);
    // The name is a file-system name: "/" , NUL, "." and ".." are refused (5).
    quint32 setFileName(const CorvexObjectPtr& file, const QString& name, UpdateCorvexObjects* updates);
    quint32 setFileName(const CorvexObjectPtr& file, const QString& name);
    // Ratings 0 to 5 and -1; others change nothing. A null rating gives 5.
    quint32 setRating(const CorvexObjectList& files, const QVariant& rate);
    quint32 addPrintCountWithInfo(const PrintOperationInfoList& infos);
    quint32 incrementBrowseCount(const CorvexObjectList& files);
    // Null texts and a null attribute list are left as they are; the copyright type is written.
    quint32 setFileProperties(const QString& path, const QString& keyword, const QString& comment,
                              const QString& author, const QString& workName, qint32 copyrightType,
                              const QVariant& attributeTypes);

    // ---- File information and person summaries --------------------------------------------
    quint32 getFileInformation(const CorvexObjectPtr& file, std::shared_ptr<FileInformation>* info);
    quint32 getFileInformationFromFace(const CorvexObjectPtr& face, std::shared_ptr<FileInformation>* info);
    quint32 setFileInformationFromFileObjectInfo(const CorvexObjectPtr& file, FileInformation* info);
    quint32 setInformationFromEventMasterObject(const CorvexObjectPtr& file, FileInformation* info);
    quint32 setInformationFromPersonObject(const CorvexObjectPtr& file, FileInformation* info);
    quint32 setInformationFromFaceObjects(const CorvexObjectList& faces, FileInformation* info);
    quint32 getFilePersons(const CorvexObjectList& files, std::optional<FilePersonInfoList>* infos);
    quint32 getPersonFacesInfo(const CorvexObjectList& files, qint64* faceCount,
                               std::optional<PersonFacesInfoList>* infos);
    static int sortEventMasterIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b);
    static int sortPersonIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b);

    // ---- Keeping the catalog in step with file operations -----------------------------------
    // The operations run after the file system changed; none touches a file.
    quint32 getChildFiles(const QString& folder, OptionalCorvexObjectList* files);
    quint32 getChildFileInfos(const FileOperationInfo& folders, std::optional<FileOperationInfoList>* infos);
    quint32 deleteFiles(const QStringList& paths, UpdateCorvexObjects* updates);
    quint32 deleteFiles(const QStringList& paths);
    quint32 deleteDirectories(const QStringList& paths, UpdateCorvexObjects* updates);
    quint32 deleteDirectories(const QStringList& paths);
    quint32 copyFiles(const FileOperationInfoList& infos, UpdateCorvexObjects* updates);
    quint32 copyFiles(const FileOperationInfoList& infos);
    quint32 copyFile(const QString& sourcePath, const QString& destPath, UpdateCorvexObjects* updates);
    quint32 copyFile(const QString& sourcePath, const QString& destPath);
    quint32 copyDirectories(const FileOperationInfoList& infos, UpdateCorvexObjects* updates);
    quint32 copyDirectories(const FileOperationInfoList& infos);
    quint32 copyDirectory(const QString& sourceFolder, const QString& destFolder);
    quint32 moveFiles(const FileOperationInfoList& infos, UpdateCorvexObjects* updates);
    quint32 moveFiles(const FileOperationInfoList& infos);
    quint32 moveFile(const QString& sourcePath, const QString& destPath, UpdateCorvexObjects* updates);
    quint32 moveFile(const QString& sourcePath, const QString& destPath);
    quint32 moveDirectories(const FileOperationInfoList& infos, UpdateCorvexObjects* updates);
    quint32 moveDirectories(const FileOperationInfoList& infos);
    quint32 moveDirectory(const QString& sourceFolder, const QString& destFolder, UpdateCorvexObjects* updates);
    quint32 moveDirectory(const QString& sourceFolder, const QString& destFolder);
    // Names are file-system names; one holding "/" or NUL, or "." or "..", gives 5.
    quint32 renameFile(const QString& folder, const QString& oldName, const QString& newName,
                       UpdateCorvexObjects* updates);
    quint32 renameFile(const QString& folder, const QString& oldName, const QString& newName);
    quint32 renameDirectory(const QString& parent, const QString& oldName, const QString& newName,
                            UpdateCorvexObjects* updates);
    quint32 renameDirectory(const QString& parent, const QString& oldName, const QString& newName);

    // ---- Persons and faces: helpers -------------------------------------------------------
    static QString dictionaryKey(const QVariant& id);
    // Stores each object under the key of its id (types 1 to 5); later ones replace earlier.
    static void setObjects(CorvexObjectDictionary* dictionary, int objectType, const CorvexObjectList& objects);
    static void setFaceLibraryIds(CorvexFaceObject& face, qint32 faceLibraryId, qint64 personLibraryId,
                                  UpdateCorvexObjects* updates);
    // Orders two faces by id: -1, 0 or 1 (0 when either has none).
    static int sortFaceIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b);

    // ---- Person and face queries ----------------------------------------------------------
    quint32 getFaceObjectsWithFile(const CorvexObjectPtr& file, OptionalCorvexObjectList* faces);
    quint32 getPersonObject(const CorvexObjectPtr& face, CorvexObjectPtr* person);
    // Persons that are not hidden, without the ones a running sensing batch is making.
    quint32 getPersonObjects(OptionalCorvexObjectList* persons);
    quint32 getPersonObjectsWithName(const QString& name, OptionalCorvexObjectList* persons);
    quint32 getPersonObjectsFromIds(const QVariantList& ids, OptionalCorvexObjectList* persons);
    quint32 getFaceObjectsWithPerson(const CorvexObjectPtr& person, OptionalCorvexObjectList* faces);
    quint32 getFaceObjectsFromIds(const QVariantList& ids, OptionalCorvexObjectList* faces);
    CorvexObjectPtr getPrimaryFaceObject(const CorvexObjectPtr& person);
    CorvexObjectPtr getFaceFileObject(const CorvexObjectPtr& face);
    QString getFaceThumbnailFilePath(const CorvexObjectPtr& face);
    // The same for many faces in one read of their detail rows, in the faces' order.
    QStringList getFaceThumbnailFilePaths(const CorvexObjectList& faces);
    static bool isIgnorePerson(const CorvexObjectPtr& person);
    quint32 getIgnorePersons(OptionalCorvexObjectList* persons);
    quint32 getIgnoreFaces(OptionalCorvexObjectList* faces);

    // ---- Person profile edits (a null name is none) ----------------------------------------
    quint32 setPersonName(const CorvexObjectPtr& person, const QString& name, UpdateCorvexObjects* updates);
    quint32 setPersonName(const CorvexObjectPtr& person, const QString& name);
    quint32 unregisterPersons(const CorvexObjectList& persons);
    quint32 setPersonProperties(const CorvexObjectPtr& person, const QString& name, qint32 relationShip,
                                const QDateTime& birthday, UpdateCorvexObjects* updates);
    quint32 setPersonProperties(const CorvexObjectPtr& person, qint32 relationShip, const QDateTime& birthday);
    quint32 setPersonNameAndProperties(const CorvexObjectPtr& person, const QString& name, qint32 relationShip,
                                       const QDateTime& birthday);
    quint32 registerPrimaryFaceObject(const CorvexObjectPtr& person, const CorvexObjectPtr& face,
                                      UpdateCorvexObjects* updates);
    quint32 registerPrimaryFaceObject(const CorvexObjectPtr& person, const CorvexObjectPtr& face);

    // ---- Face features in the face dictionary ----------------------------------------------
    quint32 registerFeature(const CorvexObjectPtr& face, const QByteArray& feature, UpdateCorvexObjects* updates);
    quint32 registerFeature(const CorvexObjectPtr& person, const CorvexObjectPtr& face, const QByteArray& feature,
                            UpdateCorvexObjects* updates);
    quint32 registerFeatureToAnyPersonId(const CorvexObjectPtr& person, const CorvexObjectPtr& face,
                                         const QByteArray& feature, UpdateCorvexObjects* updates);
    quint32 removeFeature(const CorvexObjectPtr& face, UpdateCorvexObjects* updates);
    quint32 removeFeature(const CorvexObjectDictionary* removePersons, const PersonFaceRelationDictionary* relations,
                          CorvexObjectDictionary* updateFaces, CorvexObjectDictionary* updatePersons,
                          UpdateCorvexObjects* updates);
    quint32 deleteNoNamedPersonId(bool* room, CorvexObjectList* deletedPersons, CorvexObjectList* deletedFaces,
                                  UpdateCorvexObjects* updates);

    // ---- Face relations and face removal ---------------------------------------------------
    quint32 registFaceRelation(const FileFaceRelationDictionary* fileFaces,
                               const PersonFaceRelationDictionary* personFaces, UpdateCorvexObjects* updates);
    quint32 unregistFaceRelation(const FileFaceRelationDictionary* fileFaces,
                                 const PersonFaceRelationDictionary* personFaces, UpdateCorvexObjects* updates);
    quint32 registFaceRelationSync(const FileFaceRelationDictionary* fileFaces,
                                   const PersonFaceRelationDictionary* personFaces, UpdateCorvexObjects* updates);
    // The first failing write's code (0 when everything went).
    quint32 removeFaces(const CorvexObjectList& faces, UpdateCorvexObjects* updates);
    void unregisterFaceRelations(const CorvexObjectList& files, UpdateCorvexObjects* updates);

    // ---- Moving faces, naming clusters, ignoring ---------------------------------------------
    quint32 registerFaceObjects(const CorvexObjectPtr& person, const CorvexObjectList& faces, OptionalIdList* personIds,
                                UpdateCorvexObjects* updates);
    quint32 registerFaceObjects(const CorvexObjectPtr& person, const CorvexObjectList& faces, OptionalIdList* personIds);
    quint32 registerFaceObjectsWithName(const QString& name, const CorvexObjectList& faces, quint32 primaryFaceIndex,
                                        CorvexObjectPtr* person, OptionalIdList* personIds,
                                        UpdateCorvexObjects* updates);
    quint32 registerFaceObjectsWithName(const QString& name, const CorvexObjectList& faces, quint32 primaryFaceIndex,
                                        CorvexObjectPtr* person, OptionalIdList* personIds);
    quint32 registerIgnoreFaces(const CorvexObjectList& faces, OptionalIdList* removePersonIds);
    quint32 registerIgnorePersons(const CorvexObjectList& persons);

    // ---- Hand-drawn faces, merging persons ----------------------------------------------------
    // 4 when the picture cannot be opened.
    quint32 registerManualFaceObject(const CorvexObjectPtr& file, const FacePosition* position, CorvexObjectPtr* face,
                                     UpdateCorvexObjects* updates);
    quint32 registerManualFaceObject(const CorvexObjectPtr& person, const CorvexObjectPtr& imageFile,
                                     const FacePosition* position, CorvexObjectPtr* face);
    quint32 registerManualFaceObjectWithName(const QString& name, const CorvexObjectPtr& imageFile,
                                             const FacePosition* position, CorvexObjectPtr* person,
                                             CorvexObjectPtr* face, UpdateCorvexObjects* updates);
    quint32 registerManualFaceObjectWithName(const QString& name, const CorvexObjectPtr& imageFile,
                                             const FacePosition* position, CorvexObjectPtr* person,
                                             CorvexObjectPtr* face);
    quint32 integratePersons(const CorvexObjectPtr& person, const CorvexObjectList& persons,
                             UpdateCorvexObjects* updates);
    quint32 integratePersons(const CorvexObjectPtr& person, const CorvexObjectList& persons);

    // ---- Event masters, events and event files ----------------------------------------------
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
    // False for a file the user may not read (marked -10 and collected); true otherwise.
    bool excludesAccessAuthorityNoneFile(const CorvexObjectPtr& file, CorvexObjectList* removeFiles);
    static int sortEventStartDateFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b);

    // ---- Downloaded design materials ----------------------------------------------------
    // The folders of downloaded materials, each recorded as a file record of type 5 whose
    // taken, create and update times are its download time; kept across runs like any record,
    // left alone by the library scan, keyed by the exact path.
    static constexpr qint32 kPremiumFileType = RegistrationService::kPremiumFileType;
    // Registers the folder unless a record for it exists; 5 for an empty path or invalid date.
    quint32 registerPremiumObject(const QString& path, const QDateTime& downloadDateTime);
    // The registered folders in record order; `paths` is left as it is when there are none.
    quint32 getPremiumObjectPaths(QStringList* paths);
    // The record of a registered folder; `file` is left as it is when there is none.
    quint32 getPremiumObject(const QString& path, CorvexObjectPtr* file);

    // ---- Calendar queries (days are calendar days of the local time zone) --------------------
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

    // ---- Database version ----------------------------------------------------------------
    // Sends every sensed image back to "waiting for sensing"; false when nothing can be read
    // or written.
    bool setResensingState();

private:
    CORVEXHelper();
    ~CORVEXHelper();

    // Waits for an opening of the face dictionary still under way and keeps its helper.
    void adoptOpenedMnlHelper() const;
    // Closes the face dictionary, removes its data and opens an empty one in its place; the
    // new helper, or none when it cannot open.
    std::shared_ptr<MNLHelper> renewFaceDictionary();
    // The catalog's load on the context's thread of its own (initializeDBWithPath): its
    // start, the wait for it.
    void loadCatalogAside(const QString& dbPath);
    void waitForCatalogLoad() const;
    // What maintenance uses of the domains the facade still answers itself.
    MaintenanceService::Domains maintenanceDomains();
    FileService::Domains fileDomains();
    // What the person service uses of the domains the facade still answers itself.
    PersonService::Domains personDomains();
    // What the sensing service uses of the domains the facade still answers itself.
    SensingService::Domains sensingDomains();
    // What the registration pipeline uses of the domains the facade still answers itself.
    RegistrationService::Domains registrationDomains();
    RecordRemovalService::Domains removalDomains();
    // What a registration pass uses of the domains.
    RegistrationThread::Domains registrationThreadDomains();

    void rebuildMovieFileExtensions();
    void setHashEntry(const QString& key, const CorvexObjectPtr& file);
    void removeHashEntry(const QString& key);
    // Notes that a write of `what` failed, with the catalog's own message; the scan's own
    // failures are kept apart, since no pass mends them.
    void setLastRegistrationError(const QString& what, bool ofScan = false);
    // `body`'s writes as one transaction (CorvexUtilWrapper::runInOneTransaction), with the
    // detail-information lock held throughout: loads on other threads hold it while they
    // wait for the catalog, which the transaction holds. `redoable`: work done again when
    // lost (CorvexUtilWrapper::runInOneTransaction).
    quint32 writeTogether(const std::function<quint32()>& body, bool redoable = false);
    void markUnreadableFiles(const CorvexObjectList& files) { m_events->markUnreadableFiles(files); }
    // Posts "update objects" with the state value and the change set.
    static void announce(const char* state, const UpdateCorvexObjectsPtr& updates)
    {
        CatalogContext::announce(state, updates);
    }
    // The short form of a writing operation: a change set of its own for `call` (the long
    // form), announced with the state value when the call succeeds.
    template <typename Call>
    static quint32 withOwnChangeSet(const char* state, Call&& call)
    {
        return CatalogContext::withOwnChangeSet(state, std::forward<Call>(call));
    }

    // The shared context and the services over it (made before everything below).
    std::unique_ptr<CatalogContext> m_context;
    std::unique_ptr<EventService> m_events;
    std::unique_ptr<MaintenanceService> m_maintenance;
    std::unique_ptr<FileService> m_files;
    std::unique_ptr<PersonService> m_persons;
    std::unique_ptr<SensingService> m_sensing;
    std::unique_ptr<RegistrationService> m_registration;
    std::unique_ptr<RecordRemovalService> m_removal;
    // Made after the services its passes use, ended before them.
    std::unique_ptr<RegistrationThread> m_registrationThread;

    // Paths, folders and switches; the catalog's data folders are held here alone.
    platform::Guarded<QString> m_imageDBFullPath;
    platform::Guarded<QString> m_faceDicFolderPath;
    platform::Guarded<QString> m_faceThumFolderPath;
    platform::Guarded<QStringList> m_movieFileExtensions;
    platform::Guarded<QStringList> m_managedFolders;
    platform::Guarded<double> m_personGroupingPrecision{-1.0};
    // Guards the dictionary's helper and the registration's two last errors (read together).
    mutable std::mutex m_fieldLock;
    std::atomic<bool> m_registerAnalysisInformationToDB{false};
    std::atomic<bool> m_useFaceDetection{false};
    std::atomic<bool> m_initializeComplete{false};
    // Both filled in by the first `mnlHelper` after an opening; `m_mnlOpenLock` is taken
    // before `m_fieldLock`, never while holding it.
    mutable std::shared_ptr<MNLHelper> m_mnlHelper;
    mutable std::future<std::shared_ptr<MNLHelper>> m_mnlOpening;
    // A folder is set and its opening not yet started.
    mutable bool m_mnlPending = false;
    mutable std::mutex m_mnlOpenLock;
    QString m_lastRegistrationError;
    QString m_lastScanError;

    // The path table and the attribute table.
    std::shared_mutex& m_tableLock;
    FileHashTable& m_fileHashTable;
    AttributeTable& m_attrHashTable;

    std::recursive_mutex& m_detailInfoLock;

    // The pipeline's: set once a full scan has reconciled the records.
    std::atomic<bool>& m_baseInfoRegisteredComplete;
    // The pipeline's scan words.
    std::atomic<bool>& m_baseScanCancel;
    std::atomic<bool>& m_lastScanChanged;
    // Lookups wait while the scan makes the path table of the loaded records; under
    // m_tableLock. The table is the load's until a scan begins.
    bool& m_pathTablePending;
    bool& m_pathTableFromLoad;
    std::condition_variable_any& m_pathTableReady;
};
