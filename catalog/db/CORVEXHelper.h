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
// Threads: the timer ticks on the thread that made the facade (the main thread). The path
// and attribute tables are guarded for readers on any thread. The registration control
// words are atomics shared by the main thread, stop threads and the registration thread.
// A synchronous stop called on the registration thread itself (an observer of its own
// notifications) marks the pass stopped and returns without waiting for itself.
#pragma once

#include "catalog/db/CatalogResult.h"
#include "catalog/db/DBHelperUtility.h"
#include "catalog/db/DeleteCorvexObjectsRelation.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexObjectTypes.h"
#include "catalog/objects/ICorvexCancel.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>

class CorvexFileObject;
class CorvexFileObjectInfo;
class CorvexFaceObject;
class MNLHelper;
class DetailInfoCorvexObject;
class PreferenceSettings;
class QTimer;

class CORVEXHelper {
public:
    using CancelWord = std::atomic<quint32>;
    using FileHashTable = QHash<QString, CorvexObjectPtr>;

    // Registration thread states (`backgroundThreadState`).
    enum ThreadState : quint32 { kThreadIdle = 0, kThreadRunning = 1, kThreadStopRequested = 2 };
    // Unit size of detail registration, batch size of sensing, size of the first-start sample.
    static constexpr int kDetailUnitCount = 100;
    static constexpr int kSensingBatchCount = 10;
    static constexpr int kFirstStartDataCount = 300;
    // Start delay of writing operations, in ticks.
    static constexpr qint32 kWriteDelayTicks = 5;

    // The face-sensing step of a pass (images in state 20 and 30). Until the sensing part of
    // the catalog installs one, a pass senses nothing and images wait in state 20.
    using SensingStep = std::function<quint32(CORVEXHelper& helper, const CorvexObjectList& files,
                                              const CancelWord* cancel, bool sort)>;

    // The shared facade, made on the first call (which must come from the main thread: the
    // timer ticks on the thread that makes it).
    static CORVEXHelper* instance();
    // Releases the shared facade.
    static void terminate();
    // The shared facade if it exists, without making it.
    static CORVEXHelper* existingInstance();

    CORVEXHelper(const CORVEXHelper&) = delete;
    CORVEXHelper& operator=(const CORVEXHelper&) = delete;

    // ---- Life cycle and catalog ---------------------------------------------------------
    // Opens and loads the catalog at `path` (the path is kept; none keeps the one set).
    void initializeDBWithPath(const QString& path);
    // Stops the timer and a running pass, closes the catalog.
    void terminateDB();
    // The face dictionary in `folder`; `mnlHelper` stays none while its store cannot be opened.
    void initializeMNLWithPath(const QString& folder);
    void terminateMNL();
    std::shared_ptr<MNLHelper> mnlHelper() const;
    void setThumbnailFolderPath(const QString& folder);
    // True while a catalog is open; when opening failed, why (for the user).
    bool isCatalogOpen() const;
    QString catalogOpenError() const;
    QString imageDBFullPath() const;
    QString faceDicFolderPath() const;
    QString faceThumFolderPath() const;
    QStringList movieFileExtensions() const;
    QStringList managedFolders() const;
    bool registerAnalysisInformationToDB() const { return m_registerAnalysisInformationToDB.load(); }
    bool useFaceDetection() const { return m_useFaceDetection.load(); }
    double personGroupingPrecision() const;

    // ---- Detail information (use-counted, under the detail-information lock) ------------
    // 0 for no list; objects of type 1 (files) or 3 (faces).
    quint32 loadDetailInfoObjects(const CorvexObjectList* objects, int type);
    quint32 loadDetailInfoObjects(const CorvexObjectList* objects, int type, const ICorvexCancel* cancel);
    quint32 releaseDetailInfoObjects(const CorvexObjectList* objects, int type);
    std::mutex& detailInfoLock() { return m_detailInfoLock; }

    // ---- Registration control -----------------------------------------------------------
    // Enters one pause level; the first stops a running pass and waits for it.
    void stopBackgroundRegistering();
    // Leaves one pause level; the outermost lifts the pause with a start delay of `ticks`
    // once the base information is registered.
    void startBackgroundRegistering(qint32 ticks);
    void startBackgroundRegistering() { startBackgroundRegistering(kWriteDelayTicks); }
    // Sets the start delay (unless paused) and stops a running pass synchronously.
    bool stopRegisteringSyncWithTime(qint32 ticks);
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
    void cancelBackgroundThread(quint32 state) { m_backgroundThreadState.store(state); }
    bool isAliveBackgroundThread() const;
    void waitAndReleaseBackgroundThread();

    qint32 backgroundProcStartDelayTime() const { return m_backgroundProcStartDelayTime.load(); }
    void setBackgroundProcStartDelayTime(qint32 ticks) { m_backgroundProcStartDelayTime.store(ticks); }
    bool backgroundProcessStartRequest() const { return m_backgroundProcessStartRequest.load(); }
    void setBackgroundProcessStartRequest(bool request) { m_backgroundProcessStartRequest.store(request); }
    bool backgroundProcessComplete() const { return m_backgroundProcessComplete.load(); }
    void setBackgroundProcessComplete(bool complete) { m_backgroundProcessComplete.store(complete); }
    quint32 backgroundThreadState() const { return m_backgroundThreadState.load(); }
    qint32 stopNestCount() const { return m_stopNestCount.load(); }
    bool stopBackgroundRegisteringInfinity() const { return m_stopBackgroundRegisteringInfinity.load(); }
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
    void baseInfoUpdate(AttributeTable* scan, AttributeTable* added, FileHashTable* hashTable,
                        const AttributeTable& attrTable, UpdateCorvexObjects* updates);
    bool checkCannotAccessFile(const CorvexObjectPtr& file, const QString& hash, AttributeTable* table);
    std::shared_ptr<CorvexFileObject> setFileObjectWithPath(const QString& hash, const AttributeTable& attrTable);
    void setFileObjectHashTable(const CorvexObjectList& files, FileHashTable* hashTable);
    // Registers files the system has just written: base records, detail information at once,
    // one entry per path (null where a path got no record).
    quint32 registerFileObjectsFromPathArray(const QStringList& paths, CorvexObjectList* files);
    quint32 getImageFileObjects(OptionalCorvexObjectList* files);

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
    // The sensing step of a pass; 0 without a sensing step installed.
    quint32 registSensingInfos(const CorvexObjectList& files, const CancelWord* cancel, bool sort);
    void setSensingStep(SensingStep step);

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

    // ---- Database version ----------------------------------------------------------------
    // Sends every sensed image back to "waiting for sensing"; false when nothing can be read
    // or written.
    bool setResensingState();

private:
    CORVEXHelper();
    ~CORVEXHelper();

    struct RegistrationThread {
        std::thread thread;
        std::thread::id id;
    };

    void registerDatabaseThread();
    void startTimer();
    void stopTimer();
    void serveEventsWhileWaiting();
    void discardQueuedInputEvents();
    void firstStartSample(int dataCount);
    void rebuildMovieFileExtensions();
    bool onRegistrationThread() const;
    void setHashEntry(const QString& key, const CorvexObjectPtr& file);
    void removeHashEntry(const QString& key);

    // Paths, folders and switches.
    mutable std::mutex m_fieldLock;
    QString m_imageDBFullPath;
    QString m_faceDicFolderPath;
    QString m_faceThumFolderPath;
    QStringList m_movieFileExtensions;
    QStringList m_managedFolders;
    double m_personGroupingPrecision = -1.0;
    const PreferenceSettings* m_preferenceSettings = nullptr;
    QString m_openError;
    std::atomic<bool> m_catalogOpen{false};
    std::atomic<bool> m_registerAnalysisInformationToDB{false};
    std::atomic<bool> m_useFaceDetection{false};
    std::atomic<bool> m_initializeComplete{false};
    SensingStep m_sensingStep;
    std::shared_ptr<MNLHelper> m_mnlHelper;

    // The path table and the attribute table.
    mutable std::shared_mutex m_tableLock;
    FileHashTable m_fileHashTable;
    AttributeTable m_attrHashTable;

    std::mutex m_detailInfoLock;

    // Registration control words.
    std::mutex m_pauseLock;
    std::atomic<qint32> m_stopNestCount{0};
    std::atomic<quint32> m_backgroundThreadState{kThreadIdle};
    std::atomic<bool> m_backgroundProcessStartRequest{false};
    std::atomic<bool> m_stopBackgroundRegisteringInfinity{false};
    std::atomic<qint32> m_backgroundProcStartDelayTime{0};
    std::atomic<bool> m_backgroundProcessComplete{false};
    std::atomic<bool> m_baseInfoRegisteredComplete{false};

    mutable std::mutex m_highPriorityLock;
    CorvexObjectList m_highPrioritySensingFileObjects;

    // The registration thread: set from its start until the last step of its body.
    mutable std::mutex m_backgroundThreadLock;
    std::condition_variable m_threadEnded;
    std::unique_ptr<RegistrationThread> m_backgroundThread;
    std::unique_ptr<RegistrationThread> m_finishedThread;
    std::atomic<int> m_stopThreads{0};
    std::condition_variable m_stopThreadsEnded;

    std::mutex m_tickLock;
    QTimer* m_eventCheckTimer = nullptr;
};
