// The catalog database's one way into the catalog object manager. It opens, closes and
// compacts the catalog, hands out the cached objects of one kind with removed records left
// out, selects objects by one property, loads and releases detail information with use
// counts under a lock the caller owns, and adds, removes and writes objects while recording
// each of them in a change set.
//
// Results are the catalog database's codes: 0 success, 2 a cancelled engine call, 5 any
// other failure of the object layer or a missing argument.
//
// Persons, event masters and events are never deleted: removal marks them (personState -2,
// eventType -2, both event dates the null date) and every read leaves them out. Files and
// faces are deleted.
#pragma once

#include "catalog/db/CatalogResult.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexObjectTypes.h"
#include "catalog/objects/ICorvexCancel.h"
#include "platform/corvex/DataBaseConnection.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CorvexUtilWrapper {
public:
    CorvexUtilWrapper() = delete;

    // Value types of a property query.
    enum PropType {
        kPropShort = 1,
        kPropUShort = 2,
        kPropInt = 3,
        kPropUInt = 4,
        kPropLong = 5,
        kPropULong = 6,
        kPropLongLong = 7,
        kPropULongLong = 8,
        kPropFloat = 9,
        kPropDouble = 10,
        kPropBool = 11,
        kPropObject12 = 12, // a string
        kPropObject13 = 13,
        kPropObject14 = 14, // a number object
    };

    // -20002 gives 2, -20001 gives 5, anything else 0.
    static quint32 convertCorvexError(int result);

    static quint32 openDBWithImagePath(const QString& path);
    static void closeDB();
    static quint32 loadObjects();
    // CorvexUtilManager::visitAllRows.
    static quint32 visitAllRows(int objectType, const corvex::RowTap& tap);
    static quint64 fileRowWrites();
    // Every cache of the object layer held by the calling thread, and let go
    // (CorvexUtilManager::holdCaches).
    static void holdCaches();
    static void releaseCaches();
    static quint32 executeVacuum(const QString& path);
    // Runs `body`, whose writes then go to the catalog as one transaction: all stored, or
    // none when the body answers non-zero or a write of it fails, the cached objects taking
    // their stored values again. The body's code, or the failing write's.
    // `redoable`: work done again when lost, committed without waiting for the disk.
    static quint32 runInOneTransaction(const std::function<quint32()>& body, bool redoable = false);
    // What the engine reported when something last failed, for the user; empty otherwise.
    static QString lastErrorMessage();
    // What opening the catalog had to give up (a damaged journal's last changes), for the
    // user; empty when nothing was lost.
    static QString openNotice();
    // Reads the whole open catalog: damage found stops its writes and is told (kCatalogSuccess when whole).
    static quint32 checkIntegrity();
    // Writes wait for a check's verdict from now on (the first one runs it if none ran);
    // checkHeldWrites runs that check unless it ran, and gives its verdict.
    static void holdWritesUntilChecked();
    static quint32 checkHeldWrites();

    static std::shared_ptr<ICorvexCancel> createCanceler();
    static void releaseCanceler(std::shared_ptr<ICorvexCancel>& canceler);

    // The cached objects of one kind; persons, masters and events without the removed ones.
    // A null out-reference gives 0 at once.
    static quint32 getObjects(OptionalCorvexObjectList* objects, int type);
    // Calls `visit` with the same objects while the cache holds them (see
    // CorvexUtilManager::visitAdvancedCorvexObjects): for a pass over many objects that need
    // not be kept. `visit` must not write through the catalog.
    static quint32 visitObjects(int type, const std::function<void(const std::vector<CorvexObject*>&)>& visit);
    // The objects of `type` whose property `propName` compares with `propValue` (boxed by
    // `propType`) by `propCond` ("==", "!=", "<", "<=", ">", ">="). The list is handed out only
    // when not empty. An unknown property or operator gives 5.
    static quint32 getObjectsWithQuery(int type, const QString& propName, const QString& propCond,
                                       const QVariant& propValue, int propType, OptionalCorvexObjectList* objects);

    // Use-counted detail information of files (type 1) or faces (3): the first load fills the
    // holders, the last release empties them. Null entries are skipped. `lock` is held across.
    static quint32 loadDetailInfoObjects(const CorvexObjectList& objects, int type, std::recursive_mutex& lock);
    static quint32 loadDetailInfoObjects(const CorvexObjectList& objects, int type, const ICorvexCancel* cancel,
                                         std::recursive_mutex& lock);
    static quint32 releaseDetailInfoObjects(const CorvexObjectList& objects, int type, std::recursive_mutex& lock);
    // The steps of the two above: count up (collecting what is loaded now) or down
    // (collecting what is released now).
    static void detailInfosLoad(const CorvexObjectList& objects, CorvexObjectList* details);
    static void detailInfosRelease(const CorvexObjectList& objects, CorvexObjectList* details);

    // Appends `object` to `list` unless `dictionary` holds it already; nothing for null.
    static void addObjectToArray(CorvexObjectList& list, const CorvexObjectPtr& object,
                                 UpdateCorvexObjects::IdentityMap& dictionary);

    static quint32 addObjects(const CorvexObjectList& objects, int type, UpdateCorvexObjects* updates);
    // As addObjects of the objects `next(batch)` hands out until it answers false, written one
    // batch while the caller makes the next (a main kind only).
    static quint32 addObjectsInBatches(const std::function<bool(CorvexObjectList* batch)>& next, int type,
                                       UpdateCorvexObjects* updates);
    static quint32 addObjects(const CorvexObjectList& objects, int type, const ICorvexCancel* cancel,
                              UpdateCorvexObjects* updates);
    static quint32 updateObjects(const CorvexObjectList& objects, int type, UpdateCorvexObjects* updates);
    // As addObjects then updateObjects of the same detail records, recorded as both, with
    // the rows just added not written again.
    static quint32 addOrUpdateDetailObjects(const CorvexObjectList& objects, int type, UpdateCorvexObjects* updates);
    static quint32 updateObjects(const CorvexObjectList& objects, int type, const ICorvexCancel* cancel,
                                 UpdateCorvexObjects* updates);
    // Marks persons, masters and events (and writes them); deletes files, faces and detail rows.
    static quint32 removeObjects(const CorvexObjectList& objects, int type, UpdateCorvexObjects* updates);
    // Deletes through the object layer without marking or recording (no caller relies on more).
    static quint32 removeObjects(const CorvexObjectList& objects, int type, const ICorvexCancel* cancel,
                                 UpdateCorvexObjects* updates);

    // True when a person, master or event carries its removal marker.
    static bool isRemovedObject(const CorvexObject* object, int type);
};
