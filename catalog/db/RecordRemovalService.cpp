// Removing file records with what they take along: their detail information, their faces
// with the faces' information, thumbnails and features, the persons left without faces
// (hidden) or without their primary face (given another), and their event-master
// memberships and primary-file links. Everything is collected first, then committed in one
// pass, so that each link is only detached when its other side survives.
#include "catalog/db/RecordRemovalService.h"

#include "catalog/db/CorvexEventMasterObjectExtension.h"
#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/objects/DetailInfoCorvexObject.h"

#include <QDir>
#include <QSet>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Copies the shared pointers out of the dictionary, so a caller can loop over the records while
// the dictionary changes, and the records stay alive as long as the list does. An empty dictionary
// gives an empty list.
CorvexObjectList valuesOf(const CorvexObjectDictionary& map)
{
    CorvexObjectList list;
    list.reserve(std::size_t(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        list.push_back(it.value());
    return list;
}

} // namespace

RecordRemovalService::RecordRemovalService(CatalogContext& context, Domains domains)
    : CatalogService(context)
    , m_domains(std::move(domains))
{
}

// Runs collection and commit as one operation between stopping and restarting registration. With a
// caller's `updates` the changes are only gathered there and no notification is sent from here;
// with null a set of its own is used and announced once the commit has succeeded. An empty list
// returns success without disturbing registration.
quint32 RecordRemovalService::unregisterFileObjects(const CorvexObjectList& files, UpdateCorvexObjects* updates)
{
    if (files.empty())
        return kCatalogSuccess;
    // Paired with startRegistering() at the end. The code between them has no early return, so a
    // failed collection or commit still restarts registration; a new step here has to keep to
    // that.
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    // Shared rather than a plain local, because the same pointer is handed on to
    // dbUpdateNotification after the commit.
    UpdateCorvexObjectsPtr own = updates ? nullptr : std::make_shared<UpdateCorvexObjects>();
    UpdateCorvexObjects* set = updates ? updates : own.get();
    std::shared_ptr<DeleteCorvexObjectsRelation> relation;
    quint32 result = getDeleteFileObjectsRelation(files, &relation, set);
    if (result == kCatalogSuccess && relation) {
        // `false` keeps the face dictionary and takes out only the features of the faces that go,
        // instead of emptying it for a removal of a few files.
        result = commitDeleteCorvexObjectsRelation(*relation, false, set);
        if (result == kCatalogSuccess && own)
            UpdateCorvexObjects::dbUpdateNotification(QString::fromLatin1(UpdateCorvexObjects::kUpdateObjects),
                                                      QString::fromLatin1(UpdateCorvexObjects::kUpdateObjectsState),
                                                      QString::fromLatin1(UpdateCorvexObjects::kUpdateFileObjects),
                                                      own);
    }
    startRegistering();
    return result;
}

// Builds the whole removal plan without detaching or removing anything itself. The caller's
// pointer is reset first and set only after the last step, so after a failure it is null and no
// half-filled plan can be committed. The files go in first because each of the three steps below
// starts from removeFileObjects().
quint32 RecordRemovalService::getDeleteFileObjectsRelation(const CorvexObjectList& files,
                                                   std::shared_ptr<DeleteCorvexObjectsRelation>* relation,
                                                   UpdateCorvexObjects* updates)
{
    if (!relation)
        return kCatalogFailure;
    relation->reset();
    auto collected = std::make_shared<DeleteCorvexObjectsRelation>();
    for (const CorvexObjectPtr& f : files)
        DeleteCorvexObjectsRelation::setObject(collected->removeFileObjects(), f);
    quint32 result = setRemoveDataFileObject(*collected, updates);
    if (result != kCatalogSuccess)
        return result;
    // The status is not looked at because this step returns kCatalogSuccess on all its paths; only
    // the file step and the event step can end the collection early.
    setRemoveDataFacePerson(*collected, updates);
    result = setRemoveDataEvent(*collected, updates);
    if (result != kCatalogSuccess)
        return result;
    *relation = std::move(collected);
    return kCatalogSuccess;
}

// Collects up to two more records for each file: its file information and its detail information.
// An image file, for example, adds one entry to removeFileObjectInfos() and one to
// removeImageObjectInfos(). Objects that are not a CorvexFileObject are passed over.
quint32 RecordRemovalService::setRemoveDataFileObject(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects*)
{
    const CorvexObjectList files = valuesOf(relation.removeFileObjects());
    if (files.empty())
        return kCatalogSuccess;
    const quint32 loaded = loadDetailInfoObjects(&files, kCorvexFileObjectType);
    if (loaded != kCatalogSuccess) {
        // Released after a failed load as well, so that each load call is matched by one release
        // on both ways out.
        releaseDetailInfoObjects(&files, kCorvexFileObjectType);
        return loaded;
    }
    for (const CorvexObjectPtr& object : files) {
        const auto* file = dynamic_cast<const CorvexFileObject*>(object.get());
        if (!file)
            continue;
        if (const auto info = file->fileObjectInfo())
            DeleteCorvexObjectsRelation::setObject(relation.removeFileObjectInfos(), info);
        const auto detail = file->fileDetailInfoObject();
        if (!detail)
            continue;
        // The dictionary chosen here decides the type the commit passes to removeObjects: what
        // lands in removeMovieObjectInfos() is removed as kCorvexMovieInfoObjectType. A new detail
        // type therefore needs a case here, a dictionary in the relation and a `remove` line in
        // the commit. Other types are not collected.
        switch (detail->detailInfoType()) {
        case kCorvexImageInfoObjectType:
            DeleteCorvexObjectsRelation::setObject(relation.removeImageObjectInfos(), detail);
            break;
        case kCorvexMovieInfoObjectType:
            DeleteCorvexObjectsRelation::setObject(relation.removeMovieObjectInfos(), detail);
            break;
        case kCorvexPdfInfoObjectType:
            DeleteCorvexObjectsRelation::setObject(relation.removePdfObjectInfos(), detail);
            break;
        case kCorvexTemplateInfoObjectType:
            DeleteCorvexObjectsRelation::setObject(relation.removeTemplateObjectInfos(), detail);
            break;
        default:
            break;
        }
    }
    releaseDetailInfoObjects(&files, kCorvexFileObjectType);
    return kCatalogSuccess;
}

// Works in three passes: from files to their faces and those faces' persons, from faces to their
// information, and from persons to what becomes of them. The person pass has to come last, because
// it compares a person's faces with the number that go, and those may be spread over several of
// the files.
quint32 RecordRemovalService::setRemoveDataFacePerson(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects*)
{
    CorvexObjectList faces;
    for (const CorvexObjectPtr& object : valuesOf(relation.removeFileObjects())) {
        const auto* file = dynamic_cast<const CorvexFileObject*>(object.get());
        OptionalCorvexObjectList fileFaces;
        if (!file || CorvexFileObjectExtension::getFaceObjectsEx(*file, &fileFaces) != kCatalogSuccess || !fileFaces
            || fileFaces->empty())
            continue;
        for (const CorvexObjectPtr& face : *fileFaces) {
            // Being in removeFaceObjects() is what later tells the commit that links to this face
            // need only be recorded, so each face added to removeFileFaces() below has to be
            // entered here too.
            DeleteCorvexObjectsRelation::setObject(relation.removeFaceObjects(), face);
            faces.push_back(face);
        }
        FileFaceRelation::addFaces(&relation.removeFileFaces(), object, *fileFaces);
        for (const CorvexObjectPtr& face : *fileFaces) {
            // Starts out null for each face and stays so when no person is found; such a face is
            // still removed, but adds nothing to removePersonFaces().
            CorvexObjectPtr person;
            if (const auto f = std::dynamic_pointer_cast<CorvexFaceObject>(face))
                CorvexFaceObjectExtension::getPersonObjectEx(*f, &person);
            if (person)
                PersonFaceRelation::addFace(&relation.removePersonFaces(), person, face);
        }
    }
    if (!faces.empty()) {
        // The detail information is loaded for the whole list at once, before faceObjectInfo() is
        // read, and released after the loop. The relation keeps its own shared pointers to the
        // infos, from which the commit reads the thumbnail paths.
        loadDetailInfoObjects(&faces, kCorvexFaceObjectType);
        for (const CorvexObjectPtr& object : faces) {
            const auto* face = dynamic_cast<const CorvexFaceObject*>(object.get());
            if (const auto info = face ? face->faceObjectInfo() : nullptr)
                DeleteCorvexObjectsRelation::setObject(relation.removeFaceObjectInfos(), info);
        }
        releaseDetailInfoObjects(&faces, kCorvexFaceObjectType);
    }
    // Persons: one that keeps other faces hands its primary face over when it goes; one left
    // without faces goes itself.
    for (const auto& entry : relation.removePersonFaces()) {
        const auto person = std::dynamic_pointer_cast<CorvexPersonObject>(entry->person());
        if (!person)
            continue;
        OptionalCorvexObjectList own;
        CorvexObjectPtr primary;
        CorvexPersonObjectExtension::getFaceObjectsEx(*person, &own);
        CorvexPersonObjectExtension::getPrimaryFaceObjectEx(*person, &primary);
        if (!primary)
            continue;
        const CorvexObjectList going = entry->faces();
        const std::size_t count = own ? own->size() : 0;
        // Compares how many faces the person has with how many of them go. With 5 faces of which 2
        // go, 5 > 2 holds and the person stays; with 2 of 2 going, 2 > 2 fails and the person is
        // collected for removal.
        if (count > going.size()) {
            // A person who stays and whose primary face also stays needs no change to it, so
            // nothing is recorded. Otherwise the old primary face is noted for dropping and all
            // surviving faces are noted as candidates. With faces A, B and C, primary face A, and
            // A and B going, only C becomes a candidate.
            if (facade::listHolds(going, primary.get())) {
                PersonFaceRelation::addFace(&relation.removePrimaryFaces(), person, primary);
                for (const CorvexObjectPtr& f : *own) {
                    if (!facade::listHolds(going, f.get()))
                        PersonFaceRelation::addFace(&relation.registPrimaryFaces(), person, f);
                }
            }
        } else {
            // The person and the primary face are recorded together: the commit finds the person
            // in removePersonObjects() and then only reports the loss of the primary face, without
            // detaching it from a record that is about to go.
            DeleteCorvexObjectsRelation::setObject(relation.removePersonObjects(), person);
            PersonFaceRelation::addFace(&relation.removePrimaryFaces(), person, primary);
        }
    }
    return kCatalogSuccess;
}

// Finds the event masters' ties to the files from two sides: memberships are asked of each file,
// while primary-file links are found by going through the masters. Without files or without any
// masters there is nothing to collect, which counts as success.
quint32 RecordRemovalService::setRemoveDataEvent(DeleteCorvexObjectsRelation& relation, UpdateCorvexObjects*)
{
    const CorvexObjectList files = valuesOf(relation.removeFileObjects());
    if (files.empty())
        return kCatalogSuccess;
    OptionalCorvexObjectList masters;
    const quint32 read = CorvexUtilWrapper::getObjects(&masters, kCorvexEventMasterObjectType);
    if (read != kCatalogSuccess)
        return read;
    if (!masters || masters->empty())
        return kCatalogSuccess;
    // A copy of its own, because masters are erased from it as they are matched. A master names
    // one primary file, so once that file is found the master need not be compared with the
    // remaining files.
    CorvexObjectList working = *masters;
    quint32 result = kCatalogSuccess;
    for (const CorvexObjectPtr& object : files) {
        const auto* file = dynamic_cast<const CorvexFileObject*>(object.get());
        if (!file)
            continue;
        OptionalCorvexObjectList fileMasters;
        result = CorvexFileObjectExtension::getEventMasterObjectsEx(*file, &fileMasters);
        if (fileMasters) {
            for (const CorvexObjectPtr& m : *fileMasters)
                MasterFileRelation::addFile(&relation.removeEventMasterFiles(), m, object);
        }
        for (auto it = working.begin(); it != working.end(); ++it) {
            const auto* master = dynamic_cast<const CorvexEventMasterObject*>(it->get());
            CorvexObjectPtr primary;
            // The primary file is compared by address, so it matches only when the lookup returns
            // the very object that is in the list, not another one with equal contents.
            if (master && CorvexEventMasterObjectExtension::getPrimaryFileObjectEx(*master, &primary) == kCatalogSuccess
                && primary.get() == object.get()) {
                MasterFileRelation::addFile(&relation.removeEventMasterPrimaryFiles(), *it, object);
                // The master is recorded before this line because erase() destroys the element,
                // and it invalidates `it` as well, so the loop has to be left at once.
                working.erase(it);
                break;
            }
        }
    }
    return result;
}

bool RecordRemovalService::deleteFaceThumbnailFile(const QString& path) const
{
    // A path read from the catalog decides nothing on its own: only a thumbnail file directly
    // inside our face-thumbnail folder may go.
    const QString folder = faceThumFolderPath();
    // The ending is compared with regard to case, so a name in capitals is refused. An empty
    // folder path is refused too, since there would be nothing to compare the file's place with.
    if (path.isEmpty() || folder.isEmpty() || !path.endsWith(QLatin1String(".jpcache")))
        return false;
    // Resolves symbolic links and dot segments, and is empty when the folder does not exist, which
    // the check below turns into a refusal.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QFileInfo target(path);
    // isFile() follows symbolic links and would accept a link to a regular file, so links are
    // ruled out by a separate test. Directories and missing files fail isFile().
    if (realFolder.isEmpty() || target.isSymLink() || !target.isFile())
        return false;
    // Compares the resolved parent, not the text of the path. With the folder /data/faces,
    // /data/faces/a.jpcache passes, while /data/faces/sub/a.jpcache has the parent /data/faces/sub
    // and /data/faces/../a.jpcache resolves to /data, so both are refused.
    if (QFileInfo(target.absolutePath()).canonicalFilePath() != realFolder)
        return false;
    // True only when the file was really unlinked. The callers in this class do not use the
    // result, so a thumbnail that stays behind does not stop the removal of its records.
    return ::unlink(QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
}

// Detaches links in memory first and writes the touched owners afterwards, one update call for
// each type. A null dictionary means there is nothing of that kind to detach. The first detach
// that fails returns its code at once, before any of the update calls at the end.
quint32 RecordRemovalService::unregistRelations(const FileFaceRelationDictionary* fileFaces,
                                        const PersonFaceRelationDictionary* personFaces,
                                        const MasterFileRelationDictionary* masterFiles,
                                        const MasterEventRelationDictionary* masterEvents,
                                        UpdateCorvexObjects* updates)
{
    CorvexObjectList touchedFiles, touchedMasters;
    if (fileFaces) {
        for (const auto& entry : *fileFaces) {
            auto file = std::dynamic_pointer_cast<CorvexFileObject>(entry->file());
            if (!file)
                continue;
            const quint32 r = CorvexFileObjectExtension::unregisterFaceObjectsEx(*file, entry->faces(), updates);
            if (r != kCatalogSuccess)
                return r;
            touchedFiles.push_back(file);
        }
    }
    CorvexObjectList touchedPersons;
    if (personFaces) {
        for (const auto& entry : *personFaces) {
            auto person = std::dynamic_pointer_cast<CorvexPersonObject>(entry->person());
            if (!person)
                continue;
            const quint32 r = CorvexPersonObjectExtension::unregisterFaceObjectsEx(*person, entry->faces(), updates);
            if (r != kCatalogSuccess)
                return r;
            touchedPersons.push_back(person);
        }
    }
    // Keeps a master with both files and events to detach from being listed twice: the first loop
    // enters it here, and the second then skips adding it to touchedMasters. The raw pointers stay
    // valid because touchedMasters holds the masters.
    QSet<const CorvexObject*> seen;
    if (masterFiles) {
        for (const auto& entry : *masterFiles) {
            auto master = std::dynamic_pointer_cast<CorvexEventMasterObject>(entry->master());
            if (!master)
                continue;
            const quint32 r =
                CorvexEventMasterObjectExtension::unregisterFileObjectsEx(*master, entry->files(), nullptr, updates);
            if (r != kCatalogSuccess)
                return r;
            touchedMasters.push_back(master);
            seen.insert(master.get());
        }
    }
    if (masterEvents) {
        for (const auto& entry : *masterEvents) {
            auto master = std::dynamic_pointer_cast<CorvexEventMasterObject>(entry->master());
            if (!master)
                continue;
            const quint32 r =
                CorvexEventMasterObjectExtension::unregisterEventObjectsEx(*master, entry->events(), nullptr, updates);
            if (r != kCatalogSuccess)
                return r;
            if (!seen.contains(master.get()))
                touchedMasters.push_back(master);
            seen.insert(master.get());
        }
    }
    if (!touchedFiles.empty())
        CorvexUtilWrapper::updateObjects(touchedFiles, kCorvexFileObjectType, updates);
    if (!touchedPersons.empty())
        CorvexUtilWrapper::updateObjects(touchedPersons, kCorvexPersonObjectType, updates);
    if (!touchedMasters.empty())
        CorvexUtilWrapper::updateObjects(touchedMasters, kCorvexEventMasterObjectType, updates);
    return kCatalogSuccess;
}

// Carries out a collected plan, and changes it on the way: the feature step and the choice of new
// primary faces can add to the save dictionaries that step 9 writes. The order matters: links and
// primary faces are settled while the records still exist, changed records are written next, and
// removal comes last. A failure in the feature step or in detaching ends the commit there.
quint32 RecordRemovalService::commitDeleteCorvexObjectsRelation(DeleteCorvexObjectsRelation& relation, bool clearMnl,
                                                        UpdateCorvexObjects* updates)
{
    // 1. Thumbnails of the faces that go.
    for (const CorvexObjectPtr& object : valuesOf(relation.removeFaceObjectInfos())) {
        // The path is known only through the face information, so the file has to be dealt with
        // before the information record is removed below.
        const auto* info = dynamic_cast<const CorvexFaceObjectInfo*>(object.get());
        const QString path = info ? info->faceThumbnailFilePath().toString() : QString();
        if (!path.isEmpty())
            deleteFaceThumbnailFile(path);
    }
    // 2. The face dictionary: emptied whole, or rid of the features that go.
    if (clearMnl) {
        m_domains.clearFaceDictionary();
    } else if (!relation.removePersonFaces().isEmpty()) {
        // Runs only when at least one of the faces that go belongs to a person. Faces and persons
        // that the call changes come back in the two save dictionaries, which is why the faces
        // that go are taken out again right after it.
        const quint32 removed = removeFeature(&relation.removePersonObjects(), &relation.removePersonFaces(),
                                              &relation.saveFaceObjects(), &relation.savePersonObjects(), updates);
        if (removed != kCatalogSuccess)
            return removed;
        // Faces that go are deleted, not written.
        for (const QString& key : relation.removeFaceObjects().keys())
            relation.saveFaceObjects().remove(key);
    }
    // 3-5. Links to faces that are removed anyway are only recorded; the others detached.
    FileFaceRelationDictionary drop, detach;
    for (const auto& entry : relation.removeFileFaces()) {
        for (const CorvexObjectPtr& face : entry->faces()) {
            // Sorts each link by whether its face is itself removed. A plan from
            // getDeleteFileObjectsRelation enters the same faces in removeFileFaces() and
            // removeFaceObjects(), so there all links land in `drop`; `detach` is for plans that
            // take faces from a file but keep them.
            const bool removed = facade::holds(relation.removeFaceObjects(), face.get());
            FileFaceRelation::addFace(removed ? &drop : &detach, entry->file(), face);
        }
    }
    PersonFaceRelationDictionary dropPersons, detachPersons;
    for (const auto& entry : relation.removePersonFaces()) {
        for (const CorvexObjectPtr& face : entry->faces()) {
            // The same sorting for persons. A link in `dropPersons` is only reported, whether its
            // person stays or goes.
            const bool removed = facade::holds(relation.removeFaceObjects(), face.get());
            PersonFaceRelation::addFace(removed ? &dropPersons : &detachPersons, entry->person(), face);
        }
    }
    // Event-master links are passed on whole, without sorting, so a master is detached from a file
    // even when that file is about to be removed.
    const quint32 detached = unregistRelations(&detach, &detachPersons, &relation.removeEventMasterFiles(),
                                               &relation.removeEventMasterEvents(), updates);
    if (detached != kCatalogSuccess)
        return detached;
    // The dropped links are not detached, so they are reported here by hand, and their files and
    // persons are entered among the updated ones. Without a set to report to, there is nothing to
    // do for them.
    if (updates) {
        for (const auto& entry : drop) {
            updates->setUnregisteredFileFaces(entry->file(), entry->faces());
            updates->edit([&](UpdateCorvexObjects::Fields& f) {
                CorvexUtilWrapper::addObjectToArray(f.updateFiles, entry->file(), f.updateFilesDictionary);
            });
        }
        for (const auto& entry : dropPersons) {
            updates->setUnregisteredPersonFaces(entry->person(), entry->faces());
            updates->edit([&](UpdateCorvexObjects::Fields& f) {
                CorvexUtilWrapper::addObjectToArray(f.updatePersons, entry->person(), f.updatePersonsDictionary);
            });
        }
    }
    // 6. Event masters lose a primary file that goes.
    for (const auto& entry : relation.removeEventMasterPrimaryFiles()) {
        if (auto master = std::dynamic_pointer_cast<CorvexEventMasterObject>(entry->master()))
            CorvexEventMasterObjectExtension::unregisterPrimaryFileObjectEx(*master, updates);
    }
    // 7-8. Primary faces: a person that goes only has it recorded; the others drop it, and
    // those that keep faces take the first of them.
    for (const auto& entry : relation.removePrimaryFaces()) {
        auto person = std::dynamic_pointer_cast<CorvexPersonObject>(entry->person());
        if (!person)
            continue;
        // Depends on the collection having entered the person in removePersonObjects(). The
        // collection notes just the one primary face for a person, so the front of the list is
        // that face.
        if (facade::holds(relation.removePersonObjects(), person.get())) {
            const CorvexObjectList faces = entry->faces();
            if (updates && !faces.empty())
                updates->setUnregisteredPersonPrimFace(person.get(), faces.front());
        } else {
            CorvexPersonObjectExtension::unregisterPrimaryFaceObjectEx(*person, updates);
        }
    }
    // Has to follow the loop above, which drops the old primary face before a new one is set. If
    // the candidates are B and C, B becomes the primary face. The person is then put in
    // savePersonObjects(), so this also has to come before step 9, which writes those records.
    for (const auto& entry : relation.registPrimaryFaces()) {
        auto person = std::dynamic_pointer_cast<CorvexPersonObject>(entry->person());
        const CorvexObjectList faces = entry->faces();
        if (person && !faces.empty()) {
            CorvexPersonObjectExtension::registerPrimaryFaceObjectEx(*person, faces.front(), updates);
            DeleteCorvexObjectsRelation::setObject(relation.savePersonObjects(), person);
        }
    }
    // 9. Records that stay but changed.
    CorvexUtilWrapper::updateObjects(valuesOf(relation.saveFileObjects()), kCorvexFileObjectType, updates);
    CorvexUtilWrapper::updateObjects(valuesOf(relation.saveFaceObjects()), kCorvexFaceObjectType, updates);
    CorvexUtilWrapper::updateObjects(valuesOf(relation.savePersonObjects()), kCorvexPersonObjectType, updates);
    // 10. The files leave the path table.
    for (const CorvexObjectPtr& file : valuesOf(relation.removeFileObjects()))
        removeHashEntry(DBHelperUtility::createUppercaseFileHashString(getFilePathWithObject(file.get())));
    // 11. Remove the records; the first failure is reported (after the rest was tried), so a
    // record that could not be removed is not claimed gone.
    quint32 result = kCatalogSuccess;
    // Shares `result` by reference across all the calls below. If the files succeed, the image
    // infos fail and the movie infos succeed, the code of the image infos is kept, and the
    // remaining types are still tried.
    auto remove = [&](const CorvexObjectDictionary& map, int type) {
        const quint32 r = CorvexUtilWrapper::removeObjects(valuesOf(map), type, updates);
        if (result == kCatalogSuccess)
            result = r;
    };
    // Each dictionary has to be paired with the type its objects were sorted by during collection.
    remove(relation.removeFileObjects(), kCorvexFileObjectType);
    remove(relation.removeFileObjectInfos(), kCorvexFileInfoObjectType);
    remove(relation.removeImageObjectInfos(), kCorvexImageInfoObjectType);
    remove(relation.removeMovieObjectInfos(), kCorvexMovieInfoObjectType);
    remove(relation.removePdfObjectInfos(), kCorvexPdfInfoObjectType);
    remove(relation.removeTemplateObjectInfos(), kCorvexTemplateInfoObjectType);
    remove(relation.removeFaceObjects(), kCorvexFaceObjectType);
    remove(relation.removeFaceObjectInfos(), kCorvexFaceInfoObjectType);
    remove(relation.removePersonObjects(), kCorvexPersonObjectType);
    // The collecting steps of this class put nothing in the event-master and event dictionaries,
    // so these two calls get empty lists when files are removed; they count for plans filled by
    // other means.
    remove(relation.removeEventMasterObjects(), kCorvexEventMasterObjectType);
    remove(relation.removeEventObjects(), kCorvexEventObjectType);
    // Entered when any of the types failed, so the files themselves may all be gone. The catalog
    // is therefore read again to find out which remain: if F1 was removed and F2 was not, only F2
    // gets its path entry back.
    if (result != kCatalogSuccess) {
        // Files still in the catalog get their path entries back.
        OptionalCorvexObjectList remaining;
        if (CorvexUtilWrapper::getObjects(&remaining, kCorvexFileObjectType) == kCatalogSuccess && remaining) {
            // Holds bare addresses for quick lookup; they stay valid because `remaining` keeps the
            // records alive through the loop.
            QSet<const CorvexObject*> still;
            for (const CorvexObjectPtr& f : *remaining)
                still.insert(f.get());
            for (const CorvexObjectPtr& file : valuesOf(relation.removeFileObjects())) {
                if (still.contains(file.get()))
                    setHashEntry(DBHelperUtility::createUppercaseFileHashString(getFilePathWithObject(file.get())),
                                 file);
            }
        }
    }
    return result;
}

// ---- Helpers of the maintenance ----------------------------------------------------------

quint32 RecordRemovalService::deleteFaceInfoWithPerson(const CorvexObjectPtr&, const CorvexObjectPtr& faceObject,
                                               CorvexObjectList* infos)
{
    // A failure here means that the object is no face or that there is no list to fill. A face
    // without information or without a thumbnail path still counts as success.
    const auto face = std::dynamic_pointer_cast<CorvexFaceObject>(faceObject);
    if (!face || !infos)
        return kCatalogFailure;
    const auto info = face->faceObjectInfo();
    const QString path = info ? info->faceThumbnailFilePath().toString() : QString();
    // The information is added to `infos` whether or not the file could be deleted. Its record is
    // not removed here; the list tells the caller which ones were handled.
    if (!path.isEmpty()) {
        deleteFaceThumbnailFile(path);
        infos->push_back(info);
    }
    return kCatalogSuccess;
}

// Loads the detail information for all the faces once, around the loop, because
// deleteFaceInfoWithPerson reads it without loading it. Results for single faces are not passed
// on: apart from a missing `infos`, the return is success.
quint32 RecordRemovalService::deleteFaceInfosWithPerson(const CorvexObjectPtr& person, const CorvexObjectList& faces,
                                                CorvexObjectList* infos)
{
    if (!infos)
        return kCatalogFailure;
    loadDetailInfoObjects(&faces, kCorvexFaceObjectType);
    for (const CorvexObjectPtr& face : faces)
        deleteFaceInfoWithPerson(person, face, infos);
    releaseDetailInfoObjects(&faces, kCorvexFaceObjectType);
    return kCatalogSuccess;
}

// Strips a person of the primary face and of all other faces, and deletes the thumbnails. Results
// are appended to `faces` and `infos`, so one pair of lists can gather several persons. `faces`
// may be null, but with a null `infos` nothing is detached. No record is written or removed with
// updateObjects or removeObjects here.
quint32 RecordRemovalService::saveUnregisterFacesWithPerson(const CorvexObjectPtr& personObject, CorvexObjectList* faces,
                                                    CorvexObjectList* infos, UpdateCorvexObjects* updates)
{
    const auto person = std::dynamic_pointer_cast<CorvexPersonObject>(personObject);
    if (!person || !infos)
        return kCatalogSuccess;
    CorvexPersonObjectExtension::unregisterPrimaryFaceObjectEx(*person, updates);
    OptionalCorvexObjectList own;
    // Read before the detaching, because this list names the faces to detach, those whose
    // thumbnails are deleted, and those handed back to the caller.
    CorvexPersonObjectExtension::getFaceObjectsEx(*person, &own);
    if (own && !own->empty()) {
        CorvexPersonObjectExtension::unregisterFaceObjectsEx(*person, *own, updates);
        deleteFaceInfosWithPerson(personObject, *own, infos);
        if (faces)
            faces->insert(faces->end(), own->begin(), own->end());
    }
    return kCatalogSuccess;
}

quint32 RecordRemovalService::unregisterRelationWithEventMaster(const CorvexObjectPtr& masterObject,
                                                        CorvexObjectList* unregFiles, CorvexObjectList* unregEvents,
                                                        UpdateCorvexObjects* updates)
{
    // The master's ties are undone in the order primary file, files, events. What was detached is
    // appended to the caller's lists, either of which may be null. An object that is not an event
    // master is skipped and counts as success.
    const auto master = std::dynamic_pointer_cast<CorvexEventMasterObject>(masterObject);
    if (!master)
        return kCatalogSuccess;
    using Ext = CorvexEventMasterObjectExtension;
    CorvexObjectPtr primary;
    Ext::getPrimaryFileObjectEx(*master, &primary);
    if (primary)
        Ext::unregisterPrimaryFileObjectEx(*master, updates);
    OptionalCorvexObjectList files;
    if (Ext::getFileObjectsEx(*master, &files) == kCatalogSuccess && files && !files->empty()) {
        Ext::unregisterFileObjectsEx(*master, *files, nullptr, updates);
        if (unregFiles)
            unregFiles->insert(unregFiles->end(), files->begin(), files->end());
    }
    OptionalCorvexObjectList events;
    // Only the status of this read is returned. By then the primary file and the files have
    // already been detached and listed, so a failure code does not mean that the master was left
    // unchanged.
    const quint32 read = Ext::getEventObjectsEx(*master, &events);
    if (read != kCatalogSuccess)
        return read;
    if (events && !events->empty()) {
        Ext::unregisterEventObjectsEx(*master, *events, nullptr, updates);
        if (unregEvents)
            unregEvents->insert(unregEvents->end(), events->begin(), events->end());
    }
    return kCatalogSuccess;
}

// Goes through all the masters even if the events of one cannot be read, and returns success in
// any case. The lists grow without a check for duplicates, so a file that belongs to two of the
// masters can appear in `unregFiles` twice.
quint32 RecordRemovalService::unregisterRelationWithEventMasters(const CorvexObjectList& masters, CorvexObjectList* unregFiles,
                                                         CorvexObjectList* unregEvents, UpdateCorvexObjects* updates)
{
    for (const CorvexObjectPtr& m : masters)
        unregisterRelationWithEventMaster(m, unregFiles, unregEvents, updates);
    return kCatalogSuccess;
}
