// Detail information of files and faces: loaded on demand into the main objects' holders,
// released by emptying them, added, and removed with or apart from their main objects.
// A detail row is found by its main object's key; it never gets a key of its own.
#include "catalog/objects/CorvexUtilManager.h"

#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexUtilFactory.h"
#include "catalog/objects/CorvexUtilManagerState.h"

#include <map>

using namespace corvexmanager;

namespace {

// Both the load and the removal of file details walk this list, so it fixes the order of the
// engine calls, with the file information rows first. A detail kind absent from it would still get
// a group in groupFiles, but its rows would be neither fetched nor removed.
constexpr int kFileDetailOrder[] = {kCorvexFileInfoObjectType, kCorvexImageInfoObjectType, kCorvexMovieInfoObjectType,
                                    kCorvexPdfInfoObjectType, kCorvexTemplateInfoObjectType};

using Groups = std::map<int, corvex::EntityList>;

// Keeps the order and any repeats of the input. The cast gives null for a null entry or an object
// of another class, and such entries are dropped without an error, so the result can be shorter
// than the input.
std::vector<std::shared_ptr<CorvexFileObject>> filesOf(const CorvexObjectList& objects)
{
    std::vector<std::shared_ptr<CorvexFileObject>> files;
    files.reserve(objects.size());
    for (const CorvexObjectPtr& o : objects) {
        if (auto f = std::dynamic_pointer_cast<CorvexFileObject>(o))
            files.push_back(std::move(f));
    }
    return files;
}

// The same filter as filesOf, for faces: null entries and objects of other classes are left out
// silently.
std::vector<std::shared_ptr<CorvexFaceObject>> facesOf(const CorvexObjectList& objects)
{
    std::vector<std::shared_ptr<CorvexFaceObject>> faces;
    faces.reserve(objects.size());
    for (const CorvexObjectPtr& o : objects) {
        if (auto f = std::dynamic_pointer_cast<CorvexFaceObject>(o))
            faces.push_back(std::move(f));
    }
    return faces;
}

// A row holding only the file's key in the file information group and, when the file
// has a detail kind, in that kind's group. A file without a key has no detail rows.
Groups groupFiles(const std::vector<std::shared_ptr<CorvexFileObject>>& files)
{
    Groups groups;
    for (const auto& f : files) {
        const QVariant key = f->fileId();
        if (!f->isValid())
            continue;
        // The map creates a group on its first row. With three files, one of the image kind, one
        // without a kind and one without a valid key, the file information group gets two rows,
        // the image group one, and no other group exists.
        groups[kCorvexFileInfoObjectType].push_back(CorvexUtilFactory::createEntityWithType(kCorvexFileInfoObjectType, key));
        // Zero means the file has no detail kind. Any other value serves both as the group's key
        // and as the entity type of the row.
        if (const int kind = f->detailInfoType())
            groups[kind].push_back(CorvexUtilFactory::createEntityWithType(kind, key));
    }
    return groups;
}

using RowIndex = QHash<qint64, corvex::EntityPtr>;

// Reads the rows for all the keys in one call and indexes them by numeric key, so that each object
// later finds its row by a hash lookup. A key without a stored row simply has no entry. On a
// failed read the index is left untouched.
int fetchIndexed(int type, const corvex::EntityList& keys, const corvex::CorvexEventWaitHandle* wait, RowIndex* index)
{
    corvex::EntityList rows;
    if (int rc = getEntitiesByPrimaryKeys(&rows, type, keys, wait); rc != kCorvexUtilSuccess)
        return rc;
    for (const corvex::EntityPtr& row : rows) {
        qint64 key;
        // A row whose key does not convert to an integer is left out, since rowFor could not look
        // it up.
        if (corvexkey::toInt64(row->primaryKeyValue(), &key))
            index->insert(key, row);
    }
    return kCorvexUtilSuccess;
}

// Null stands for both a key that is no integer and a key without a row; callers treat the two
// alike, as no detail.
corvex::EntityPtr rowFor(const RowIndex& index, const QVariant& key)
{
    qint64 k;
    if (!corvexkey::toInt64(key, &k))
        return nullptr;
    return index.value(k);
}

} // namespace

// Tests the open flag and turns the cancel object into a wait handle, because the two inner
// loaders do neither. Only files and faces carry detail information, so any other type is a
// failure.
int CorvexUtilManager::loadDetailInfoOnAdvancedCorvexObjects(const CorvexObjectList& objects, int objectType,
                                                             const ICorvexCancel* cancel)
{
    if (!isOpen())
        return kCorvexUtilFailure;
    const corvex::CorvexEventWaitHandle* wait = waitHandleOf(cancel);
    if (objectType == kCorvexFileObjectType)
        return loadFileObjectInfosOnFileObjects(objects, wait);
    if (objectType == kCorvexFaceObjectType)
        return loadFaceObjectInfoOnFaceObjects(objects, wait);
    return kCorvexUtilFailure;
}

// Only empties holders in memory: the stored rows stay, and a later load can bring the details
// back.
int CorvexUtilManager::releaseDetailInfoOnAdvancedCorvexObjects(const CorvexObjectList& objects, int objectType)
{
    if (!isOpen())
        return kCorvexUtilFailure;
    if (objectType == kCorvexFileObjectType)
        return releaseFileObjectInfosOnFileObjects(objects);
    if (objectType == kCorvexFaceObjectType)
        return releaseFaceObjectInfoOnFaceObjects(objects);
    return kCorvexUtilFailure;
}

int CorvexUtilManager::loadFileObjectInfosOnFileObjects(const CorvexObjectList& objects,
                                                        const corvex::CorvexEventWaitHandle* wait)
{
    const auto files = filesOf(objects);
    const Groups groups = groupFiles(files);
    // Everything is fetched before any holder changes: a failing fetch leaves them all as they were.
    std::map<int, RowIndex> fetched;
    // One read per kind in use, however many files there are. Kinds without rows are skipped, so a
    // list without valid files never reaches the engine and still succeeds.
    for (int type : kFileDetailOrder) {
        const auto it = groups.find(type);
        if (it == groups.end() || it->second.empty())
            continue;
        if (int rc = fetchIndexed(type, it->second, wait, &fetched[type]); rc != kCorvexUtilSuccess)
            return rc;
    }
    for (const auto& f : files) {
        const QVariant key = f->fileId();
        std::shared_ptr<CorvexFileObjectInfo> info;
        // For a kind that was not fetched, the subscript creates an empty index, and the lookup
        // then gives null.
        if (corvex::EntityPtr row = rowFor(fetched[kCorvexFileInfoObjectType], key))
            info = std::dynamic_pointer_cast<CorvexFileObjectInfo>(CorvexUtilFactory::createDetailInfoCorvexObjectWithEntity(row, f));
        std::shared_ptr<DetailInfoCorvexObject> detail;
        if (const int kind = f->detailInfoType()) {
            if (corvex::EntityPtr row = rowFor(fetched[kind], key))
                detail = CorvexUtilFactory::createDetailInfoCorvexObjectWithEntity(row, f);
        }
        // Both holders are set even when nothing was found, so a reload clears details whose rows
        // have gone. A file with key 7 and the image kind that has a file information row but no
        // image row ends with the first holder filled and the second empty.
        f->setFileObjectInfo(std::move(info));
        f->setFileDetailInfoObject(std::move(detail));
    }
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::loadFaceObjectInfoOnFaceObjects(const CorvexObjectList& objects,
                                                       const corvex::CorvexEventWaitHandle* wait)
{
    const auto faces = facesOf(objects);
    corvex::EntityList keys;
    for (const auto& f : faces)
        keys.push_back(CorvexUtilFactory::createEntityWithType(kCorvexFaceInfoObjectType, f->faceId()));
    RowIndex fetched;
    // Without faces the engine is not asked, and the call succeeds.
    if (!keys.empty()) {
        if (int rc = fetchIndexed(kCorvexFaceInfoObjectType, keys, wait, &fetched); rc != kCorvexUtilSuccess)
            return rc;
    }
    for (const auto& f : faces) {
        std::shared_ptr<CorvexFaceObjectInfo> info;
        if (corvex::EntityPtr row = rowFor(fetched, f->faceId()))
            info = std::dynamic_pointer_cast<CorvexFaceObjectInfo>(CorvexUtilFactory::createDetailInfoCorvexObjectWithEntity(row, f));
        // As with files, a face without a row gets null, which replaces whatever it held before.
        f->setFaceObjectInfo(std::move(info));
    }
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::releaseFileObjectInfosOnFileObjects(const CorvexObjectList& objects)
{
    for (const auto& f : filesOf(objects)) {
        f->setFileObjectInfo(nullptr);
        f->setFileDetailInfoObject(nullptr);
    }
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::releaseFaceObjectInfoOnFaceObjects(const CorvexObjectList& objects)
{
    for (const auto& f : facesOf(objects))
        f->setFaceObjectInfo(nullptr);
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::addMissingDetailRows(const CorvexObjectList& objects, int entityType,
                                            const corvex::CorvexEventWaitHandle* wait, CorvexObjectList* added)
{
    OptionalCorvexObjectList fresh;
    // Passing false for the existence flag asks for the candidates that are not stored yet, so
    // rows already there are neither added twice nor changed.
    if (int rc = getCorvexObjectsWithEntityType(&fresh, entityType, objects, false, wait); rc != kCorvexUtilSuccess)
        return rc;
    // A successful call may still leave the list unset, when the engine answered no list. That is
    // a failure, unlike an empty list, which means every candidate is stored.
    if (!fresh)
        return kCorvexUtilFailure;
    // No new keys are assigned: a detail row must keep the key of its main object, or it could not
    // be found again. The output list is filled only once the rows are written.
    if (int rc = addCorvexObjectsWithEntityType(*fresh, entityType, wait, false); rc != kCorvexUtilSuccess)
        return rc;
    *added = std::move(*fresh);
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::addDetailInfoCorvexObjects(const CorvexObjectList& objects, int entityType,
                                                  const corvex::CorvexEventWaitHandle* wait)
{
    CorvexObjectList fresh;
    if (int rc = addMissingDetailRows(objects, entityType, wait, &fresh); rc != kCorvexUtilSuccess)
        return rc;
    // Collects the distinct keys asked for, so an object given twice does not count as two. Null
    // objects and keys that are no integers are not counted.
    QSet<qint64> given;
    for (const CorvexObjectPtr& o : objects) {
        qint64 key;
        if (o && corvexkey::toInt64(o->primaryKey(), &key))
            given.insert(key);
    }
    // With keys 4 and 9 given and 9 already stored, one row is added for two keys, and the result
    // is the skipped code. That code therefore does not mean that nothing was written: the missing
    // rows have been added by then.
    return qsizetype(fresh.size()) < given.size() ? kCorvexUtilSkipped : kCorvexUtilSuccess;
}

int CorvexUtilManager::removeDetailInfoCorvexObjects(const CorvexObjectList& objects, int entityType,
                                                     const corvex::CorvexEventWaitHandle* wait)
{
    // The rows go first. If the engine fails, the parents keep their details in memory.
    if (int rc = removeCorvexObjectsWithEntityType(objects, entityType, wait); rc != kCorvexUtilSuccess)
        return rc;
    for (const CorvexObjectPtr& o : objects) {
        // The parent still holds the removed detail, so each detail object empties that holder
        // itself. Objects that are not details are passed over.
        if (auto detail = std::dynamic_pointer_cast<DetailInfoCorvexObject>(o))
            detail->releaseDetailInfoOnParentCorvexObject();
    }
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::removeFileObjectInfosOnFileObjects(const CorvexObjectList& objects,
                                                          const corvex::CorvexEventWaitHandle* wait)
{
    const auto files = filesOf(objects);
    const Groups groups = groupFiles(files);
    for (int type : kFileDetailOrder) {
        const auto it = groups.find(type);
        if (it == groups.end() || it->second.empty())
            continue;
        // The groups removed before a failure stay removed.
        if (int rc = removeEntities(it->second, type, wait); rc != kCorvexUtilSuccess)
            return rc;
    }
    // Reached only when every group was removed. Files without a valid key had no rows to remove,
    // but their holders are emptied too.
    for (const auto& f : files) {
        f->setFileObjectInfo(nullptr);
        f->setFileDetailInfoObject(nullptr);
    }
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::removeFaceObjectInfoOnFaceObjects(const CorvexObjectList& objects,
                                                         const corvex::CorvexEventWaitHandle* wait)
{
    const auto faces = facesOf(objects);
    corvex::EntityList rows;
    for (const auto& f : faces) {
        // A face without a valid key contributes no row to the removal, though its holder is still
        // emptied below.
        if (f->isValid())
            rows.push_back(CorvexUtilFactory::createEntityWithType(kCorvexFaceInfoObjectType, f->faceId()));
    }
    if (!rows.empty()) {
        if (int rc = removeEntities(rows, kCorvexFaceInfoObjectType, wait); rc != kCorvexUtilSuccess)
            return rc;
    }
    for (const auto& f : faces)
        f->setFaceObjectInfo(nullptr);
    return kCorvexUtilSuccess;
}
