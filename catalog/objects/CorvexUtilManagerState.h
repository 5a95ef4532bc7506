// The manager's process-wide state and the helpers its three source files share. Not part
// of the library's interface.
#pragma once

#include "catalog/objects/CorvexObject.h"
#include "catalog/objects/CorvexObjectCache.h"
#include "catalog/objects/CorvexObjectTypes.h"
#include "catalog/objects/ICorvexCancel.h"
#include "platform/corvex/DataBaseConnection.h"

#include <QHash>

#include <atomic>
#include <memory>
#include <mutex>

namespace corvexmanager {

using ObjectDictionary = CorvexObjectCache::Dictionary;

struct State {
    // sLockFileObject ... sLockEventRelationObject.
    std::recursive_mutex fileLock, personLock, faceLock, eventMasterLock, eventLock, eventRelationLock;
    // Keeps open, close and the swap of a load apart.
    std::mutex lifeLock;
    // Taken by every write before any kind's lock, and held by a group of writes from its
    // start to its end: a group holds the engine's connection throughout, so no other
    // thread may hold a kind's lock while it waits for the engine meanwhile.
    std::recursive_mutex writeLock;
    int groupDepth = 0;
    std::atomic<bool> isOpen{false};

    mutable std::mutex connectionLock;
    std::shared_ptr<corvex::DataBaseConnection> connection;
    corvex::CorvexError lastError;

    CorvexObjectCache files{kCorvexFileObjectType}, persons{kCorvexPersonObjectType}, faces{kCorvexFaceObjectType},
        eventMasters{kCorvexEventMasterObjectType}, events{kCorvexEventObjectType};
    corvex::EntityList eventRelations;
};

State& state();

// The cache of kinds 1-5, null otherwise.
CorvexObjectCache* masterDictionaryForObjectType(int type);
// The lock of kinds 1-5 and of the relation table 100, null otherwise.
std::recursive_mutex* masterSyncObjectForEntityType(int type);
// The relation list for 100, null otherwise.
corvex::EntityList* masterListForEntityType(int type);

std::shared_ptr<corvex::DataBaseConnection> connection();
bool isOpen();
const corvex::CorvexEventWaitHandle* waitHandleOf(const ICorvexCancel* cancel);

// -10007 gives -20002, any other nonzero engine result -20001, and the engine's message is kept.
int mapResult(int engineResult, const std::shared_ptr<corvex::DataBaseConnection>& conn);

// The six engine helpers.
int getMaxPrimaryKey(QVariant* out, int type);
int getEntities(corvex::EntityList* out, int type, const corvex::CorvexEventWaitHandle* wait);
int getEntitiesByPrimaryKeys(corvex::EntityList* out, int type, const corvex::EntityList& keys,
                             const corvex::CorvexEventWaitHandle* wait);
int addEntities(const corvex::EntityList& entities, int type, const corvex::CorvexEventWaitHandle* wait);
int removeEntities(const corvex::EntityList& entities, int type, const corvex::CorvexEventWaitHandle* wait);
int updateEntities(const corvex::EntityList& entities, int type, const corvex::ColumnIndexes* columns,
                   const corvex::CorvexEventWaitHandle* wait);

// The rows of the objects that are not null.
corvex::EntityList entitiesOf(const CorvexObjectList& objects);
// The rows of the objects that are not null and have a key.
corvex::EntityList keyedEntitiesOf(const CorvexObjectList& objects);

} // namespace corvexmanager
