/*
 * Passes calls on to the static object manager and turns its int results into catalog codes. Reads
 * copy or visit the manager's cached objects and filter out persons, event masters and events that
 * carry a removal marker; property queries run over that filtered list in memory, through a fixed
 * table of getters. Add and update calls write first and record in the change set only after
 * success, whereas removal marks and records before it writes. Small lookups from object kind to a
 * list and its identity map let the kinds share the recording code. Detail information is counted
 * in each object's own user value, under a mutex the caller passes in.
 */
#include "catalog/db/CorvexUtilWrapper.h"

#include "catalog/db/CorvexEventMasterObjectExtension.h"
#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexObjectExtensionUtil.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/DBHelperUtility.h"
#include "catalog/db/ExtensionValues.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/objects/CorvexUtilManager.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>

namespace {

using Getter = std::function<QVariant(const CorvexObject&)>;

// Wraps a member getter so that getters of different classes fit in one table. An object of
// another class gives a null QVariant instead of a bad cast, and matches() then treats it like a
// property without a value.
template <class T, QVariant (T::*Get)() const>
Getter getter()
{
    return [](const CorvexObject& o) {
        const T* t = dynamic_cast<const T*>(&o);
        return t ? (t->*Get)() : QVariant();
    };
}

// The properties a query may name, per kind. Anything else is refused, so a caller's text
// never becomes an expression of its own.
Getter propertyGetter(int type, const QString& name)
{
    struct Entry {
        int type;
        const char* name;
        Getter get;
    };
    // Built once, on the first call. An entry is found by kind and name together, because names
    // repeat across kinds: "fileId" belongs to 1 and 3, and "eventMasterId" to 4 and 5. Names are
    // compared case-sensitively.
    static const Entry kEntries[] = {
        {1, "fileId", getter<CorvexFileObject, &CorvexFileObject::fileId>()},
        {1, "takenDateTime", getter<CorvexFileObject, &CorvexFileObject::takenDateTime>()},
        {1, "rating", getter<CorvexFileObject, &CorvexFileObject::rating>()},
        {1, "fileName", getter<CorvexFileObject, &CorvexFileObject::fileName>()},
        {1, "folderPath", getter<CorvexFileObject, &CorvexFileObject::folderPath>()},
        {1, "fileType", getter<CorvexFileObject, &CorvexFileObject::fileType>()},
        {1, "fileSize", getter<CorvexFileObject, &CorvexFileObject::fileSize>()},
        {1, "createDateTime", getter<CorvexFileObject, &CorvexFileObject::createDateTime>()},
        {1, "updateDateTime", getter<CorvexFileObject, &CorvexFileObject::updateDateTime>()},
        {1, "fileState", getter<CorvexFileObject, &CorvexFileObject::fileState>()},
        {2, "personId", getter<CorvexPersonObject, &CorvexPersonObject::personId>()},
        {2, "personName", getter<CorvexPersonObject, &CorvexPersonObject::personName>()},
        {2, "relationshipType", getter<CorvexPersonObject, &CorvexPersonObject::relationshipType>()},
        {2, "birthday", getter<CorvexPersonObject, &CorvexPersonObject::birthday>()},
        {2, "personState", getter<CorvexPersonObject, &CorvexPersonObject::personState>()},
        {3, "faceId", getter<CorvexFaceObject, &CorvexFaceObject::faceId>()},
        {3, "fileId", getter<CorvexFaceObject, &CorvexFaceObject::fileId>()},
        {3, "personId", getter<CorvexFaceObject, &CorvexFaceObject::personId>()},
        {4, "eventMasterId", getter<CorvexEventMasterObject, &CorvexEventMasterObject::eventMasterId>()},
        {4, "eventType", getter<CorvexEventMasterObject, &CorvexEventMasterObject::eventType>()},
        {4, "eventSubType", getter<CorvexEventMasterObject, &CorvexEventMasterObject::eventSubType>()},
        {4, "eventName", getter<CorvexEventMasterObject, &CorvexEventMasterObject::eventName>()},
        {5, "eventId", getter<CorvexEventObject, &CorvexEventObject::eventId>()},
        {5, "eventMasterId", getter<CorvexEventObject, &CorvexEventObject::eventMasterId>()},
        {5, "startDate", getter<CorvexEventObject, &CorvexEventObject::startDate>()},
        {5, "endDate", getter<CorvexEventObject, &CorvexEventObject::endDate>()},
    };
    for (const Entry& e : kEntries) {
        if (e.type == type && name == QLatin1String(e.name))
            return e.get;
    }
    // Converts to an empty std::function, which the query tests with !get before it calls
    // anything.
    return nullptr;
}

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Invalid };

Op operatorOf(const QString& text)
{
    // Several spellings map to one operator, such as "=<" and "<=". The whole trimmed text has to
    // be equal to an entry, so the order of the table does not matter: " <= " gives Le and is
    // never taken for "<".
    static const struct {
        const char* text;
        Op op;
    } kOps[] = {{"==", Op::Eq}, {"=", Op::Eq}, {"!=", Op::Ne}, {"<>", Op::Ne}, {"<", Op::Lt},
                {"<=", Op::Le}, {"=<", Op::Le}, {">", Op::Gt},  {">=", Op::Ge}, {"=>", Op::Ge}};
    const QString t = text.trimmed();
    for (const auto& o : kOps) {
        if (t == QLatin1String(o.text))
            return o.op;
    }
    return Op::Invalid;
}

// Comparisons with a missing value are false, except "!=" against a value that is present.
bool matches(const QVariant& stored, Op op, const QVariant& value)
{
    // Equality and inequality are settled first, since they also have an answer when a value is
    // missing or the two types have no order. Only the four ordering operators go on to compare().
    switch (op) {
    case Op::Eq:
        return !stored.isNull() && extvalues::same(stored, value, extvalues::Text::Exact);
    case Op::Ne:
        // When exactly one side is null the first test is already true, so a record without the
        // property matches "!=" against a value that is present. Otherwise the two values decide.
        return stored.isNull() != value.isNull() || !extvalues::same(stored, value, extvalues::Text::Exact);
    default:
        break;
    }
    // compare() is reached only for two values that can be ordered; a pair that cannot be ordered
    // matches none of the four operators. With stored 4 and value 3, c is positive, so ">" and
    // ">=" hold while "<" and "<=" do not.
    if (!extvalues::comparable(stored, value))
        return false;
    const int c = extvalues::compare(stored, value);
    switch (op) {
    case Op::Lt:
        return c < 0;
    case Op::Le:
        return c <= 0;
    case Op::Gt:
        return c > 0;
    case Op::Ge:
        return c >= 0;
    default:
        return false;
    }
}

// The value of a query boxed by its property type: the C type the caller named.
QVariant boxed(const QVariant& value, int propType)
{
    // Qt's conversions give 0 for text that is not a number, so "abc" asked for as kPropInt is
    // compared as 0 and is not refused. A type outside the enum gives a null QVariant.
    switch (propType) {
    case CorvexUtilWrapper::kPropShort:
        return QVariant::fromValue(short(value.toInt()));
    case CorvexUtilWrapper::kPropUShort:
        return QVariant::fromValue(ushort(value.toUInt()));
    // Long is held in 32 bits, the same as int; 64-bit values need kPropLongLong or
    // kPropULongLong.
    case CorvexUtilWrapper::kPropInt:
    case CorvexUtilWrapper::kPropLong:
        return QVariant::fromValue(qint32(value.toInt()));
    case CorvexUtilWrapper::kPropUInt:
    case CorvexUtilWrapper::kPropULong:
        return QVariant::fromValue(quint32(value.toUInt()));
    case CorvexUtilWrapper::kPropLongLong:
        return QVariant::fromValue(value.toLongLong());
    case CorvexUtilWrapper::kPropULongLong:
        return QVariant::fromValue(value.toULongLong());
    case CorvexUtilWrapper::kPropFloat:
        return QVariant::fromValue(value.toFloat());
    case CorvexUtilWrapper::kPropDouble:
        return QVariant::fromValue(value.toDouble());
    case CorvexUtilWrapper::kPropBool:
        return QVariant::fromValue(value.toBool());
    case CorvexUtilWrapper::kPropObject12:
    case CorvexUtilWrapper::kPropObject13:
    case CorvexUtilWrapper::kPropObject14:
        return value;
    default:
        return QVariant();
    }
}

// Gives a pointer to member, because the list has to be chosen before edit() supplies the Fields
// it is applied to. Kinds outside 1 to 5 give null, which the recording functions take as nothing
// to record.
UpdateCorvexObjects::ObjectList UpdateCorvexObjects::Fields::*addListOf(int type)
{
    switch (type) {
    case 1:
        return &UpdateCorvexObjects::Fields::addFiles;
    case 2:
        return &UpdateCorvexObjects::Fields::addPersons;
    case 3:
        return &UpdateCorvexObjects::Fields::addFaces;
    case 4:
        return &UpdateCorvexObjects::Fields::addMasters;
    case 5:
        return &UpdateCorvexObjects::Fields::addEvents;
    default:
        return nullptr;
    }
}

// Has to be asked with the same kind as addListOf: the map decides whether an object is appended
// to that list, so a map of another kind would test against the wrong set of objects.
UpdateCorvexObjects::IdentityMap UpdateCorvexObjects::Fields::*addMapOf(int type)
{
    switch (type) {
    case 1:
        return &UpdateCorvexObjects::Fields::addFilesDictionary;
    case 2:
        return &UpdateCorvexObjects::Fields::addPersonsDictionary;
    case 3:
        return &UpdateCorvexObjects::Fields::addFacesDictionary;
    case 4:
        return &UpdateCorvexObjects::Fields::addMastersDictionary;
    case 5:
        return &UpdateCorvexObjects::Fields::addEventsDictionary;
    default:
        return nullptr;
    }
}

// Updates have lists of their own, so an object that is added and later updated stands in both the
// add list and the update list of its kind.
UpdateCorvexObjects::ObjectList UpdateCorvexObjects::Fields::*updateListOf(int type)
{
    switch (type) {
    case 1:
        return &UpdateCorvexObjects::Fields::updateFiles;
    case 2:
        return &UpdateCorvexObjects::Fields::updatePersons;
    case 3:
        return &UpdateCorvexObjects::Fields::updateFaces;
    case 4:
        return &UpdateCorvexObjects::Fields::updateMasters;
    case 5:
        return &UpdateCorvexObjects::Fields::updateEvents;
    default:
        return nullptr;
    }
}

// The partner of updateListOf, with the same kinds and the same null answer. A new kind needs an
// entry in all four lookups to have its adds and updates recorded.
UpdateCorvexObjects::IdentityMap UpdateCorvexObjects::Fields::*updateMapOf(int type)
{
    switch (type) {
    case 1:
        return &UpdateCorvexObjects::Fields::updateFilesDictionary;
    case 2:
        return &UpdateCorvexObjects::Fields::updatePersonsDictionary;
    case 3:
        return &UpdateCorvexObjects::Fields::updateFacesDictionary;
    case 4:
        return &UpdateCorvexObjects::Fields::updateMastersDictionary;
    case 5:
        return &UpdateCorvexObjects::Fields::updateEventsDictionary;
    default:
        return nullptr;
    }
}

// Records a batch within one edit() call and lets each object into the list once. Identity is the
// object's address, not its catalog key, so two separate objects for the same record are both
// listed. Without a change set, a list or a map it does nothing.
void recordChecked(UpdateCorvexObjects* updates, const CorvexObjectList& objects,
                   UpdateCorvexObjects::ObjectList UpdateCorvexObjects::Fields::*list,
                   UpdateCorvexObjects::IdentityMap UpdateCorvexObjects::Fields::*map)
{
    if (!updates || !list || !map)
        return;
    updates->edit([&](UpdateCorvexObjects::Fields& f) {
        for (const CorvexObjectPtr& o : objects)
            CorvexUtilWrapper::addObjectToArray(f.*list, o, f.*map);
    });
}

// Appends without consulting or filling an identity map, so an object that occurs twice in the
// batch is listed twice. Null entries are skipped. The overloads that take a cancel token record
// this way.
void recordAll(UpdateCorvexObjects* updates, const CorvexObjectList& objects,
               UpdateCorvexObjects::ObjectList UpdateCorvexObjects::Fields::*list)
{
    if (!updates || !list)
        return;
    updates->edit([&](UpdateCorvexObjects::Fields& f) {
        for (const CorvexObjectPtr& o : objects) {
            if (o)
                (f.*list).push_back(o);
        }
    });
}

// The count lives in the object's generic user value, and an invalid value means zero. Storing
// anything else in the user value of a file or face would disturb its load and release counting.
qint64 useCount(const CorvexObject& object)
{
    const QVariant v = object.userObject();
    return v.isValid() ? v.toLongLong() : 0;
}

} // namespace

quint32 CorvexUtilWrapper::convertCorvexError(int result)
{
    if (result == kCorvexUtilCancelled)
        return kCatalogCancelled;
    if (result == kCorvexUtilFailure)
        return kCatalogFailure;
    return kCatalogSuccess;
}

quint32 CorvexUtilWrapper::openDBWithImagePath(const QString& path)
{
    if (path.isEmpty())
        return kCatalogFailure;
    return convertCorvexError(CorvexUtilManager::openManagerWithPath(path));
}

void CorvexUtilWrapper::closeDB()
{
    CorvexUtilManager::closeManager();
}

quint32 CorvexUtilWrapper::visitAllRows(int objectType, const corvex::RowTap& tap)
{
    return convertCorvexError(CorvexUtilManager::visitAllRows(objectType, tap));
}

quint64 CorvexUtilWrapper::fileRowWrites()
{
    return CorvexUtilManager::fileRowWrites();
}

quint32 CorvexUtilWrapper::loadObjects()
{
    return convertCorvexError(CorvexUtilManager::loadAdvancedCorvexObjects());
}

void CorvexUtilWrapper::holdCaches()
{
    CorvexUtilManager::holdCaches();
}

void CorvexUtilWrapper::releaseCaches()
{
    CorvexUtilManager::releaseCaches();
}

quint32 CorvexUtilWrapper::executeVacuum(const QString& path)
{
    if (path.isEmpty())
        return kCatalogFailure;
    return convertCorvexError(CorvexUtilManager::executeVacuumWithPath(path));
}

// The manager is told only success or failure, while the body's own code is kept in answer. If the
// body returns 2, the manager gets the failure code and the caller still gets 2. If the body
// succeeds but the manager reports a failure, the caller gets 5. A missing body is refused before
// a transaction is asked for.
quint32 CorvexUtilWrapper::runInOneTransaction(const std::function<quint32()>& body, bool redoable)
{
    if (!body)
        return kCatalogFailure;
    // Starts as success so that the manager's own result decides whenever the body has reported no
    // failure.
    quint32 answer = kCatalogSuccess;
    const int rc = CorvexUtilManager::runInOneTransaction([&] {
        answer = body();
        return answer == kCatalogSuccess ? int(kCorvexUtilSuccess) : int(kCorvexUtilFailure);
    }, redoable);
    if (answer != kCatalogSuccess)
        return answer;
    return rc == kCorvexUtilSuccess ? kCatalogSuccess : kCatalogFailure;
}

QString CorvexUtilWrapper::lastErrorMessage()
{
    return CorvexUtilManager::lastEngineError().message;
}

quint32 CorvexUtilWrapper::checkIntegrity()
{
    return convertCorvexError(CorvexUtilManager::checkIntegrity());
}

void CorvexUtilWrapper::holdWritesUntilChecked()
{
    CorvexUtilManager::holdWritesUntilChecked();
}

quint32 CorvexUtilWrapper::checkHeldWrites()
{
    return convertCorvexError(CorvexUtilManager::checkHeldWrites());
}

QString CorvexUtilWrapper::openNotice()
{
    return CorvexUtilManager::openNotice();
}

std::shared_ptr<ICorvexCancel> CorvexUtilWrapper::createCanceler()
{
    return CorvexUtilManager::createICorvexCancel();
}

void CorvexUtilWrapper::releaseCanceler(std::shared_ptr<ICorvexCancel>& canceler)
{
    if (canceler)
        CorvexUtilManager::releaseICorvexCancel(canceler);
}

// The type argument chooses which marker is looked for, and an object that is not of that class
// counts as not removed. So do a null object and the kinds without a marker, files and faces among
// them.
bool CorvexUtilWrapper::isRemovedObject(const CorvexObject* object, int type)
{
    if (!object)
        return false;
    switch (type) {
    case kCorvexPersonObjectType: {
        const auto* p = dynamic_cast<const CorvexPersonObject*>(object);
        qint64 state = 0;
        // The state has to convert to a number first, so a person without a usable state is not
        // taken for a removed one.
        return p && corvexkey::toInt64(p->personState(), &state) && state == -2;
    }
    case kCorvexEventMasterObjectType: {
        const auto* m = dynamic_cast<const CorvexEventMasterObject*>(object);
        qint64 t = 0;
        return m && corvexkey::toInt64(m->eventType(), &t) && t == -2;
    }
    case kCorvexEventObjectType: {
        const auto* e = dynamic_cast<const CorvexEventObject*>(object);
        if (!e)
            return false;
        const QDateTime null = CorvexObjectExtensionUtil::storedNullDate();
        // Either date being the null date is enough, although removal sets both. An event with
        // only one of them set to it is therefore left out of reads as well.
        return e->startDate().toDateTime() == null || e->endDate().toDateTime() == null;
    }
    default:
        return false;
    }
}

quint32 CorvexUtilWrapper::getObjects(OptionalCorvexObjectList* objects, int type)
{
    if (!objects)
        return kCatalogSuccess;
    // Cleared before the read, so that after a failed or cancelled read the caller holds no list
    // instead of an old one.
    objects->reset();
    OptionalCorvexObjectList cached;
    const int result = CorvexUtilManager::getAdvancedCorvexObjects(&cached, type);
    if (result != kCorvexUtilSuccess)
        return convertCorvexError(result);
    // Only the three marked kinds need filtering; files, faces and other kinds are handed on as
    // they came. A missing list stays missing and an empty one stays empty. When filtering drops
    // every object, the caller gets an empty list, not a missing one.
    if (!cached || cached->empty()
        || (type != kCorvexPersonObjectType && type != kCorvexEventMasterObjectType && type != kCorvexEventObjectType)) {
        *objects = std::move(cached);
        return kCatalogSuccess;
    }
    CorvexObjectList kept;
    kept.reserve(cached->size());
    for (const CorvexObjectPtr& o : *cached) {
        if (!isRemovedObject(o.get(), type))
            kept.push_back(o);
    }
    *objects = std::move(kept);
    return kCatalogSuccess;
}

// Kinds without a removal marker pass the manager's vector straight through. For the others a
// vector of the kept pointers is built, which lives only during the visit call, so the visitor
// must not keep a reference to it.
quint32 CorvexUtilWrapper::visitObjects(int type, const std::function<void(const std::vector<CorvexObject*>&)>& visit)
{
    const int result = CorvexUtilManager::visitAdvancedCorvexObjects(type, [&](const std::vector<CorvexObject*>& all) {
        if (type != kCorvexPersonObjectType && type != kCorvexEventMasterObjectType && type != kCorvexEventObjectType) {
            visit(all);
            return;
        }
        std::vector<CorvexObject*> kept;
        kept.reserve(all.size());
        std::copy_if(all.begin(), all.end(), std::back_inserter(kept),
                     [type](const CorvexObject* o) { return !isRemovedObject(o, type); });
        visit(kept);
    });
    return result == kCorvexUtilSuccess ? kCatalogSuccess : convertCorvexError(result);
}

quint32 CorvexUtilWrapper::getObjectsWithQuery(int type, const QString& propName, const QString& propCond,
                                               const QVariant& propValue, int propType,
                                               OptionalCorvexObjectList* objects)
{
    // A null value is refused, so records cannot be searched for a missing property. This and the
    // checks below come before the caller's list is touched: a refused query leaves it as it was.
    if (propName.isEmpty() || propCond.isEmpty() || propValue.isNull() || !objects)
        return kCatalogFailure;
    const Getter get = propertyGetter(type, propName);
    const Op op = operatorOf(propCond);
    if (!get || op == Op::Invalid)
        return kCatalogFailure;
    OptionalCorvexObjectList all;
    // A failure of any sort while reading, a cancelled one included, is answered with 5.
    if (getObjects(&all, type) != kCatalogSuccess)
        return kCatalogFailure;
    objects->reset();
    // Boxed once before the loop, since the same value is compared with every object.
    const QVariant value = boxed(propValue, propType);
    CorvexObjectList found;
    if (all) {
        for (const CorvexObjectPtr& o : *all) {
            if (o && matches(get(*o), op, value))
                found.push_back(o);
        }
    }
    if (!found.empty())
        *objects = std::move(found);
    return kCatalogSuccess;
}

// Appends to details the objects whose count was zero, as only these need loading. An object
// listed twice goes from 0 to 1 and is collected, then from 1 to 2 and is not. Releasing the same
// list takes it from 2 to 1, then clears it and collects it once.
void CorvexUtilWrapper::detailInfosLoad(const CorvexObjectList& objects, CorvexObjectList* details)
{
    for (const CorvexObjectPtr& o : objects) {
        if (!o)
            continue;
        const qint64 n = useCount(*o);
        if (n > 0) {
            o->setUserObject(QVariant::fromValue(n + 1));
        } else {
            o->setUserObject(QVariant::fromValue(qint64(1)));
            details->push_back(o);
        }
    }
}

void CorvexUtilWrapper::detailInfosRelease(const CorvexObjectList& objects, CorvexObjectList* details)
{
    for (const CorvexObjectPtr& o : objects) {
        // Releasing an object that has no count does nothing, so its detail information is not
        // released a second time.
        if (!o || !o->userObject().isValid())
            continue;
        const qint64 n = useCount(*o);
        if (n <= 1) {
            // Goes back to an invalid value instead of a stored 0, because the check above takes
            // any valid value for a loaded object.
            o->setUserObject(QVariant());
            details->push_back(o);
        } else {
            o->setUserObject(QVariant::fromValue(n - 1));
        }
    }
}

quint32 CorvexUtilWrapper::loadDetailInfoObjects(const CorvexObjectList& objects, int type, std::recursive_mutex& lock)
{
    return loadDetailInfoObjects(objects, type, nullptr, lock);
}

quint32 CorvexUtilWrapper::loadDetailInfoObjects(const CorvexObjectList& objects, int type,
                                                 const ICorvexCancel* cancel, std::recursive_mutex& lock)
{
    // Held over both the counting and the load. Otherwise a second caller could find a count of 1
    // and use the detail information before the first caller's load has finished. This works only
    // if callers that share objects pass the same mutex; being recursive, it may already be held
    // by the calling thread.
    std::lock_guard guard(lock);
    CorvexObjectList collected;
    detailInfosLoad(objects, &collected);
    // Every object was null or already loaded, so only the counts have changed and the manager is
    // not called.
    if (collected.empty())
        return kCatalogSuccess;
    return convertCorvexError(CorvexUtilManager::loadDetailInfoOnAdvancedCorvexObjects(collected, type, cancel));
}

quint32 CorvexUtilWrapper::releaseDetailInfoObjects(const CorvexObjectList& objects, int type, std::recursive_mutex& lock)
{
    // The same mutex as for loading is needed here, so that no load can raise a count between its
    // drop to zero and the release of the detail information.
    std::lock_guard guard(lock);
    CorvexObjectList collected;
    detailInfosRelease(objects, &collected);
    if (collected.empty())
        return kCatalogSuccess;
    return convertCorvexError(CorvexUtilManager::releaseDetailInfoOnAdvancedCorvexObjects(collected, type));
}

// Map and list grow together: the map answers whether the object is known, and the list keeps the
// order in which objects were first recorded.
void CorvexUtilWrapper::addObjectToArray(CorvexObjectList& list, const CorvexObjectPtr& object,
                                         UpdateCorvexObjects::IdentityMap& dictionary)
{
    if (!object || dictionary.contains(object.get()))
        return;
    dictionary.insert(object.get(), object);
    list.push_back(object);
}

quint32 CorvexUtilWrapper::addObjects(const CorvexObjectList& objects, int type, UpdateCorvexObjects* updates)
{
    const quint32 result = convertCorvexError(CorvexUtilManager::addCorvexObjects(objects, type));
    if (result == kCatalogSuccess)
        recordChecked(updates, objects, addListOf(type), addMapOf(type));
    return result;
}

quint32 CorvexUtilWrapper::addObjectsInBatches(const std::function<bool(CorvexObjectList* batch)>& next, int type,
                                               UpdateCorvexObjects* updates)
{
    // Keeps the objects of all batches until the end, since they may be recorded only once the
    // whole write has succeeded.
    CorvexObjectList handed;
    const auto noted = [&](CorvexObjectList* batch) {
        if (!next(batch))
            return false;
        // Copied after next() has filled the batch and before the manager receives it. Whatever a
        // batch holds when next() answers false is not recorded.
        handed.insert(handed.end(), batch->begin(), batch->end());
        return true;
    };
    // Without a change set the caller's function is passed on directly, which saves holding on to
    // every object for a record nobody asked for.
    const quint32 result = convertCorvexError(
        CorvexUtilManager::addCorvexObjectsInBatches(updates ? std::function<bool(CorvexObjectList*)>(noted) : next, type));
    if (result == kCatalogSuccess)
        recordChecked(updates, handed, addListOf(type), addMapOf(type));
    return result;
}

quint32 CorvexUtilWrapper::addObjects(const CorvexObjectList& objects, int type, const ICorvexCancel* cancel,
                                      UpdateCorvexObjects* updates)
{
    const quint32 result = convertCorvexError(CorvexUtilManager::addCorvexObjects(objects, type, cancel));
    if (result == kCatalogSuccess)
        recordAll(updates, objects, addListOf(type));
    return result;
}

quint32 CorvexUtilWrapper::updateObjects(const CorvexObjectList& objects, int type, UpdateCorvexObjects* updates)
{
    const quint32 result = convertCorvexError(CorvexUtilManager::updateCorvexObjects(objects, type));
    if (result == kCatalogSuccess)
        recordChecked(updates, objects, updateListOf(type), updateMapOf(type));
    return result;
}

quint32 CorvexUtilWrapper::addOrUpdateDetailObjects(const CorvexObjectList& objects, int type,
                                                    UpdateCorvexObjects* updates)
{
    const quint32 result = convertCorvexError(CorvexUtilManager::addOrUpdateDetailInfoCorvexObjects(objects, type));
    // Both recordings use the kind's own lists, so each object appears once as added and once as
    // updated. For a type outside 1 to 5 the lookups give null and neither call records anything.
    if (result == kCatalogSuccess) {
        recordChecked(updates, objects, addListOf(type), addMapOf(type));
        recordChecked(updates, objects, updateListOf(type), updateMapOf(type));
    }
    return result;
}

quint32 CorvexUtilWrapper::updateObjects(const CorvexObjectList& objects, int type, const ICorvexCancel* cancel,
                                         UpdateCorvexObjects* updates)
{
    const quint32 result = convertCorvexError(CorvexUtilManager::updateCorvexObjects(objects, type, cancel));
    if (result == kCatalogSuccess)
        recordAll(updates, objects, updateListOf(type));
    return result;
}

quint32 CorvexUtilWrapper::removeObjects(const CorvexObjectList& objects, int type, UpdateCorvexObjects* updates)
{
    if (objects.empty())
        return kCatalogSuccess;
    // Persons, masters and events are marked in memory, recorded as removed and then written by
    // updateObjects, which on success records them as updated too. Files and faces leave the
    // switch and are deleted at the end. Types without a case are deleted as well, but not
    // recorded.
    switch (type) {
    case kCorvexPersonObjectType:
        for (const CorvexObjectPtr& o : objects) {
            // The cast gives null for a null entry or an object of another class, and such entries
            // get no marker.
            if (auto p = std::dynamic_pointer_cast<CorvexPersonObject>(o))
                CorvexPersonObjectExtension::setPersonStateEx(*p, QVariant::fromValue(qint64(-2)), updates);
        }
        recordChecked(updates, objects, &UpdateCorvexObjects::Fields::removePersons,
                      &UpdateCorvexObjects::Fields::removePersonsDictionary);
        // The marker set above is so far only in the cached object; this call writes it to the
        // catalog.
        return updateObjects(objects, type, updates);
    case kCorvexEventMasterObjectType:
        for (const CorvexObjectPtr& o : objects) {
            if (auto m = std::dynamic_pointer_cast<CorvexEventMasterObject>(o))
                CorvexEventMasterObjectExtension::setEventTypeEx(*m, QVariant::fromValue(qint64(-2)), updates);
        }
        recordChecked(updates, objects, &UpdateCorvexObjects::Fields::removeMasters,
                      &UpdateCorvexObjects::Fields::removeMastersDictionary);
        return updateObjects(objects, type, updates);
    case kCorvexEventObjectType: {
        const QDateTime null = DBHelperUtility::initDate();
        for (const CorvexObjectPtr& o : objects) {
            if (auto e = std::dynamic_pointer_cast<CorvexEventObject>(o)) {
                CorvexEventObjectExtension::setStartDateEx(*e, null, updates);
                CorvexEventObjectExtension::setEndDateEx(*e, null, updates);
            }
        }
        recordChecked(updates, objects, &UpdateCorvexObjects::Fields::removeEvents,
                      &UpdateCorvexObjects::Fields::removeEventsDictionary);
        return updateObjects(objects, type, updates);
    }
    case kCorvexFileObjectType:
        recordChecked(updates, objects, &UpdateCorvexObjects::Fields::removeFiles,
                      &UpdateCorvexObjects::Fields::removeFilesDictionary);
        break;
    case kCorvexFaceObjectType:
        recordChecked(updates, objects, &UpdateCorvexObjects::Fields::removeFaces,
                      &UpdateCorvexObjects::Fields::removeFacesDictionary);
        break;
    default:
        break;
    }
    return convertCorvexError(CorvexUtilManager::removeCorvexObjects(objects, type));
}

quint32 CorvexUtilWrapper::removeObjects(const CorvexObjectList& objects, int type, const ICorvexCancel* cancel,
                                         UpdateCorvexObjects*)
{
    // An empty list gives 0 without looking at the cancel token, so a cancelled token makes no
    // difference here.
    if (objects.empty())
        return kCatalogSuccess;
    return convertCorvexError(CorvexUtilManager::removeCorvexObjects(objects, type, cancel));
}
