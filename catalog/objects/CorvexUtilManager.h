// The catalog object layer's only entry: class operations over one process-wide state.
// It opens the catalog engine's connection, keeps one cache per main object kind (files,
// persons, faces, event masters, events) and the list of event relation rows, adds,
// removes and updates objects with keys assigned here (the next key follows the largest
// one stored), reads and writes relations from the caches, and loads detail information.
//
// Results are CorvexUtilResult codes: 0, -20001, -20002 (a cancelled engine call), 20001.
// Out-parameters are set to none on entry. A cancel argument may be null.
//
// Locks: one recursive lock per kind and one for the relation list. A kind's lock guards
// its cache; the relation lock is always taken before a kind's lock, never after. Every
// write first takes the write lock, before them. The engine serialises its own calls.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"
#include "catalog/objects/ICorvexCancel.h"
#include "platform/corvex/DataBaseConnection.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class AdvancedCorvexObject;

class CorvexUtilManager {
public:
    CorvexUtilManager() = delete;

    // Life cycle.
    static int openManagerWithPath(const QString& imageDatabasePath);
    static void closeManager();
    static int executeVacuumWithPath(const QString& databasePath);
    // Only `tap`'s look at every row of the table of the main kind `objectType`, in one read
    // (no entities or objects are made).
    static int visitAllRows(int objectType, const corvex::RowTap& tap);
    // How many writes of the file table were asked for so far in this process: the same count
    // twice, and nothing wrote a file record in between.
    static quint64 fileRowWrites();
    static int loadAdvancedCorvexObjects(const ICorvexCancel* cancel = nullptr);
    // The calling thread takes the write lock, the relation lock and every kind's lock, and
    // later lets them go: any other thread that reads or writes the caches meanwhile waits
    // (a load made on a thread of its own while the opener goes on).
    static void holdCaches();
    static void releaseCaches();
    // What the engine last reported, with a message for the user (empty when nothing failed).
    static corvex::CorvexError lastEngineError();
    // What the opening had to give up, for the user (DataBaseConnection::openNotice).
    static QString openNotice();
    // DataBaseConnection::checkIntegrity of the open catalog, as a result of this layer.
    static int checkIntegrity();
    // DataBaseConnection::holdWritesUntilChecked and checkHeldWrites of the open catalog.
    static void holdWritesUntilChecked();
    static int checkHeldWrites();

    // The cached objects of kind 1-5, in no particular order; an empty list for another type.
    static int getAdvancedCorvexObjects(OptionalCorvexObjectList* objects, int objectType);
    // Calls `visit` with the same objects while the kind's lock is held: none can leave the
    // cache meanwhile, and no reference is counted in each. `visit` may read the objects on
    // other threads but must not write through this manager.
    static int visitAdvancedCorvexObjects(int objectType,
                                          const std::function<void(const std::vector<CorvexObject*>&)>& visit);

    static int addCorvexObjects(const CorvexObjectList& objects, int objectType, const ICorvexCancel* cancel = nullptr);
    // As addCorvexObjects of a main kind, of the objects `next(batch)` hands out batch by batch
    // until it answers false: the engine writes one batch while the caller makes the next. The
    // keys follow the batches' order; the cache takes the objects once every batch is written.
    static int addCorvexObjectsInBatches(const std::function<bool(CorvexObjectList* batch)>& next, int objectType);
    static int removeCorvexObjects(const CorvexObjectList& objects, int objectType, const ICorvexCancel* cancel = nullptr);
    // With `detailScope`, files and faces lose their detail rows first.
    static int removeCorvexObjects(const CorvexObjectList& objects, int objectType, bool detailScope,
                                   const ICorvexCancel* cancel = nullptr);
    static int updateCorvexObjects(const CorvexObjectList& objects, int objectType, const ICorvexCancel* cancel = nullptr);
    // Detail records stored as an add followed by an update of the same list would leave them:
    // added where they have no row, rewritten where they have one. A row just added is not
    // written a second time.
    static int addOrUpdateDetailInfoCorvexObjects(const CorvexObjectList& objects, int objectType,
                                                  const ICorvexCancel* cancel = nullptr);

    // Runs `body`, whose writes through this manager then reach the engine as one
    // transaction: all of them are stored, or none. When the body answers non-zero or one
    // of its writes fails, the engine takes them all back and the caches are brought back
    // to what the engine holds (objects added meanwhile leave them, removed ones come back
    // as new objects, changed ones take their stored values again). Other threads' writes
    // wait until it ends. The body's code, or the failing write's.
    // `redoable`: see corvex::DataBaseConnection::runInOneTransaction.
    static int runInOneTransaction(const std::function<int()>& body, bool redoable = false);

    static std::shared_ptr<ICorvexCancel> createICorvexCancel();
    static void releaseICorvexCancel(std::shared_ptr<ICorvexCancel>& cancel);

    // Single rows, straight to and from the engine: no keys assigned, no cache touched.
    static int getCorvexObject(CorvexObjectPtr* object, int entityType, const QVariant& key);
    static int addCorvexObject(const CorvexObjectPtr& object, int entityType);
    static int removeCorvexObject(const CorvexObjectPtr& object, int entityType);
    static int updateCorvexObject(const CorvexObjectPtr& object, int entityType);

    // Inner steps: they take the wait handle itself and do not test the open flag.
    static int addAdvancedCorvexObjects(const CorvexObjectList& objects, int entityType,
                                        const corvex::CorvexEventWaitHandle* wait);
    static int addAdvancedCorvexObjectsInBatches(const std::function<bool(CorvexObjectList* batch)>& next,
                                                 int entityType, const corvex::CorvexEventWaitHandle* wait);
    static int removeAdvancedCorvexObjects(const CorvexObjectList& objects, int entityType,
                                           const corvex::CorvexEventWaitHandle* wait);
    static int addCorvexObjectsWithEntityType(const CorvexObjectList& objects, int entityType,
                                              const corvex::CorvexEventWaitHandle* wait, bool autoIncrement);
    // Gives `objects` (none null), whose rows are `rows`, the keys from the largest stored one
    // on (the first in `first`) and adds the rows.
    static int addWithNewKeys(const CorvexObjectList& objects, const corvex::EntityList& rows, int entityType,
                              const corvex::CorvexEventWaitHandle* wait, qint64* first);
    static int removeCorvexObjectsWithEntityType(const CorvexObjectList& objects, int entityType,
                                                 const corvex::CorvexEventWaitHandle* wait);
    static int updateCorvexObjectsWithEntityType(const CorvexObjectList& objects, int entityType,
                                                 const corvex::CorvexEventWaitHandle* wait);
    static int createCorvexObjectDictionary(QHash<qint64, CorvexObjectPtr>* dictionary, int entityType,
                                            const corvex::CorvexEventWaitHandle* wait);
    // Existence test: with `exist` the candidates stored (engine order), else those not
    // stored. Out stays none when the engine answered no list.
    static int getCorvexObjectsWithEntityType(OptionalCorvexObjectList* out, int entityType,
                                              const CorvexObjectList& candidates, bool exist,
                                              const corvex::CorvexEventWaitHandle* wait);

    // Relations (read from the caches; writes go to the engine first, then into the rows).
    static int getOneToOneRelationshipToCorvexObject(CorvexObjectPtr* object, int objectType, const QVariant& key);
    static int connectOneToOneRelationshipToCorvexObject(const CorvexObject* object, int entityType,
                                                         const corvex::ColumnIndexes& columns, const CorvexObject* origin);
    static int disconnectOneToOneRelationshipToCorvexObject(const CorvexObject* object, int entityType,
                                                            const corvex::ColumnIndexes& columns, const CorvexObject* origin);
    // The cached objects of `objectType` related to the origin, in the cache's order, from the
    // kind's index by the relation column (built again on the read after a change).
    static int getOneToManyRelationshipToCorvexObjects(OptionalCorvexObjectList* objects, int objectType,
                                                       const CorvexObject* origin);
    // `objects` null: -20001.
    static int connectOneToManyRelationshipToCorvexObjects(const CorvexObjectList* objects, int entityType,
                                                           const corvex::ColumnIndexes& columns,
                                                           const CorvexObject* origin, const ICorvexCancel* cancel);
    static int disconnectOneToManyRelationshipToCorvexObjects(const CorvexObjectList* objects, int entityType,
                                                              const corvex::ColumnIndexes& columns,
                                                              const CorvexObject* origin, const ICorvexCancel* cancel);
    // Candidate filter: the valid candidates, in order, whose relation to the origin is `hasRelationship`.
    static int getCorvexObjectsWithObjectType(OptionalCorvexObjectList* objects, int objectType,
                                              const CorvexObjectList& candidates, const CorvexObject* origin,
                                              bool hasRelationship);
    // Relation index: the rows naming the origin, under the key of their other side.
    static int getManyToManyRelationalEntities(QHash<qint64, corvex::EntityPtr>* index, const corvex::EntityList& entities,
                                               const CorvexObject* origin);
    static int getManyToManyRelationshipToCorvexObjects(OptionalCorvexObjectList* objects, int objectType,
                                                        int relationType, const CorvexObject* origin);
    static int connectManyToManyRelationshipToCorvexObjects(const CorvexObjectList* objects, int objectType,
                                                            int relationType, const CorvexObject* origin,
                                                            const ICorvexCancel* cancel);
    static int disconnectManyToManyRelationshipToCorvexObjects(const CorvexObjectList* objects, int objectType,
                                                               int relationType, const CorvexObject* origin,
                                                               const ICorvexCancel* cancel);

    // Detail information of files (object type 1) and faces (3).
    static int loadDetailInfoOnAdvancedCorvexObjects(const CorvexObjectList& objects, int objectType,
                                                     const ICorvexCancel* cancel = nullptr);
    static int releaseDetailInfoOnAdvancedCorvexObjects(const CorvexObjectList& objects, int objectType);
    static int loadFileObjectInfosOnFileObjects(const CorvexObjectList& files, const corvex::CorvexEventWaitHandle* wait);
    static int loadFaceObjectInfoOnFaceObjects(const CorvexObjectList& faces, const corvex::CorvexEventWaitHandle* wait);
    static int releaseFileObjectInfosOnFileObjects(const CorvexObjectList& files);
    static int releaseFaceObjectInfoOnFaceObjects(const CorvexObjectList& faces);
    // Adds the detail records of `objects` that have no row yet; `added` takes those.
    static int addMissingDetailRows(const CorvexObjectList& objects, int entityType,
                                    const corvex::CorvexEventWaitHandle* wait, CorvexObjectList* added);
    static int addDetailInfoCorvexObjects(const CorvexObjectList& objects, int entityType,
                                          const corvex::CorvexEventWaitHandle* wait);
    static int removeDetailInfoCorvexObjects(const CorvexObjectList& objects, int entityType,
                                             const corvex::CorvexEventWaitHandle* wait);
    static int removeFileObjectInfosOnFileObjects(const CorvexObjectList& files, const corvex::CorvexEventWaitHandle* wait);
    static int removeFaceObjectInfoOnFaceObjects(const CorvexObjectList& faces, const corvex::CorvexEventWaitHandle* wait);
};
