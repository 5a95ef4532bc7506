// Keeping the catalog sound, or starting its analysis afresh: the removal of invalid records
// (faces without file or person, persons without faces, records without an id), of what an
// interrupted face sensing left when the catalog opens, the
// compaction of the database file, and the deletion of everything the catalog learned from
// the files (detail information, faces, persons, events, the face dictionary), after which
// the background registration works through the library again.
//
// Records removed here take their face information and their features in the face
// dictionary with them: information left behind would attach itself to a later face that
// reuses the id, and a feature left behind would keep drawing new faces to a dictionary
// person that no catalog person owns.
#include "catalog/db/MaintenanceService.h"

#include "catalog/db/CorvexEventMasterObjectExtension.h"
#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/db/PersonService.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/objects/DetailInfoCorvexObject.h"
#include "common/image/FaceImageUtility.h"
#include "wrappers/mnl/MNLHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using facade::as;
using facade::intOf;
using FaceExt = CorvexFaceObjectExtension;
using PersonExt = CorvexPersonObjectExtension;

namespace {

// The fallback of -1 keeps an id that gives no number from counting as zero; only a stored 0 makes
// a record one without an id.
bool idIsZero(const QVariant& id)
{
    return intOf(id, -1) == 0;
}

} // namespace

// Gathers first and removes afterwards: the scans of faces, persons, masters and events fill the
// removal lists, the face dictionary is cleared of what belonged to them, and then each list is
// removed by type. Files without an id come last, through their own unregistering. Every step
// records its changes in one shared object, so a single announcement can cover them.
quint32 MaintenanceService::deleteInvalidData()
{
    // The background registration is held off before the first read, so that it does not add faces
    // or persons between the scans and the removals that rest on them.
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    auto updates = std::make_shared<UpdateCorvexObjects>();
    UpdateCorvexObjects* changes = updates.get();
    CorvexObjectList faceRemovals, infoRemovals, personRemovals, personWrites, eventRemovals, masterRemovals;
    QList<int64_t> dictionaryPersons;
    QList<std::pair<int64_t, int32_t>> features;
    // A feature id of -1 means the face has no feature in the dictionary, so nothing is queued for
    // it. Otherwise the pair names the dictionary person first and the feature second, the order
    // dropFromDictionary is given.
    auto dropFeature = [&features](const CorvexFaceObject& face) {
        if (FaceExt::featureIdOf(face) != -1)
            features.append({FaceExt::externalPersonIdOf(face), FaceExt::featureIdOf(face)});
    };
    auto collectInfos = [&](const CorvexObjectPtr& person, const CorvexObjectList& faces) {
        // The thumbnails go (only inside our folder); every face information goes.
        CorvexObjectList withThumbnail;
        deleteFaceInfosWithPerson(person, faces, &withThumbnail);
        // The face information is a separate record that has to be loaded before faceObjectInfo
        // can hand it over. A face without one adds nothing to the list.
        loadDetailInfoObjects(&faces, kCorvexFaceObjectType);
        for (const CorvexObjectPtr& f : faces) {
            if (const auto info = as<CorvexFaceObject>(f)->faceObjectInfo())
                infoRemovals.push_back(info);
        }
        // The detail is loaded for the whole batch and given back here. infoRemovals holds its own
        // pointers, so the records can still be removed further down.
        releaseDetailInfoObjects(&faces, kCorvexFaceObjectType);
    };

    // Once a read has failed, the scans after it are skipped, since each judges records by their
    // links to the others. What was gathered before the failure is still removed.
    bool readsWorked = true;
    OptionalCorvexObjectList faces;
    if (CorvexUtilWrapper::getObjects(&faces, kCorvexFaceObjectType) != kCatalogSuccess) {
        readsWorked = false;
    } else if (faces && !faces->empty()) {
        CorvexObjectList invalid;
        for (const CorvexObjectPtr& f : *faces) {
            const auto face = as<CorvexFaceObject>(f);
            CorvexObjectPtr file, person;
            FaceExt::getFileObjectEx(*face, &file);
            FaceExt::getPersonObjectEx(*face, &person);
            // One missing part is enough: a face with file and person but id 0 goes, and so does a
            // face with id 12 whose person is gone.
            if (!file || !person || idIsZero(face->faceId())) {
                invalid.push_back(f);
                dropFeature(*face);
            }
        }
        if (!invalid.empty()) {
            // No single person is passed, because these faces may belong to different persons or
            // to none.
            collectInfos(nullptr, invalid);
            faceRemovals.insert(faceRemovals.end(), invalid.begin(), invalid.end());
        }
    }

    OptionalCorvexObjectList persons;
    if (readsWorked && CorvexUtilWrapper::getObjects(&persons, kCorvexPersonObjectType) != kCatalogSuccess)
        readsWorked = false;
    if (readsWorked && persons) {
        for (const CorvexObjectPtr& p : *persons) {
            const auto person = as<CorvexPersonObject>(p);
            OptionalCorvexObjectList own;
            CorvexObjectPtr primary;
            PersonExt::getFaceObjectsEx(*person, &own);
            PersonExt::getPrimaryFaceObjectEx(*person, &primary);
            const bool hasFaces = own && !own->empty();
            const bool hasId = !idIsZero(person->personId());
            // Both are needed to stay. A person with id 0 goes even with faces, and a person with
            // id 5 goes when no face is linked to it.
            if (hasFaces && hasId) {
                if (!primary) {
                    // The first face in the list becomes the primary one: a person holding faces
                    // 12 and 15 without a primary gets 12. The person is then queued for writing,
                    // as the new link belongs to its record.
                    PersonExt::registerPrimaryFaceObjectEx(*person, own->front(), changes);
                    personWrites.push_back(p);
                }
                continue;
            }
            // The links are undone before the person is removed, so that no face is left pointing
            // to it as its owner or its primary.
            if (primary)
                PersonExt::unregisterPrimaryFaceObjectEx(*person, changes);
            // Faces can be present here only when the person's id is 0, since a person with faces
            // and an id was kept above. They go with the person, together with their features and
            // face information.
            if (hasFaces) {
                PersonExt::unregisterFaceObjectsEx(*person, *own, changes);
                for (const CorvexObjectPtr& f : *own)
                    dropFeature(*as<CorvexFaceObject>(f));
                collectInfos(p, *own);
                faceRemovals.insert(faceRemovals.end(), own->begin(), own->end());
            }
            // One person may stand for several persons in the face dictionary, so each of the
            // library ids is queued, not just the first.
            for (const QVariant& id : person->libraryIds().toList())
                dictionaryPersons.append(intOf(id, -1));
            personRemovals.push_back(p);
            personWrites.push_back(p);
        }
    }

    OptionalCorvexObjectList masters;
    // Masters are judged by id alone, so the query picks those with eventMasterId 0 and the others
    // need not be read.
    if (readsWorked && CorvexUtilWrapper::getObjectsWithQuery(kCorvexEventMasterObjectType,
                                                              QStringLiteral("eventMasterId"), QStringLiteral("=="),
                                                              QVariant::fromValue(0), CorvexUtilWrapper::kPropInt,
                                                              &masters)
            != kCatalogSuccess)
        readsWorked = false;
    if (readsWorked && masters && !masters->empty()) {
        // The two null arguments are the lists of files and events that lose their master, which
        // are not needed here. The changes themselves still reach the shared record.
        unregisterRelationWithEventMasters(*masters, nullptr, nullptr, changes);
        masterRemovals = *masters;
    }

    OptionalCorvexObjectList events;
    // This scan follows the unlinking of the masters, so it tests each event's master link as that
    // step left it.
    if (readsWorked && CorvexUtilWrapper::getObjects(&events, kCorvexEventObjectType) == kCatalogSuccess && events) {
        for (const CorvexObjectPtr& e : *events) {
            const auto event = as<CorvexEventObject>(e);
            CorvexObjectPtr master;
            CorvexEventObjectExtension::getEventMasterObjectEx(*event, &master);
            if (!master || idIsZero(event->eventId()))
                eventRemovals.push_back(e);
        }
    }

    // Only then: the start's registration would wait for the dictionary's opening.
    if ((!dictionaryPersons.isEmpty() || !features.isEmpty()) && mnlHelper())
        PersonService::dropFromDictionary(dictionaryPersons, features);
    // Each list is checked first, so a type with nothing to remove causes no call to the database.
    if (!faceRemovals.empty())
        CorvexUtilWrapper::removeObjects(faceRemovals, kCorvexFaceObjectType, changes);
    if (!infoRemovals.empty())
        CorvexUtilWrapper::removeObjects(infoRemovals, kCorvexFaceInfoObjectType, changes);
    if (!personRemovals.empty())
        CorvexUtilWrapper::removeObjects(personRemovals, kCorvexPersonObjectType, changes);
    if (!personWrites.empty())
        CorvexUtilWrapper::updateObjects(personWrites, kCorvexPersonObjectType, changes);
    if (!eventRemovals.empty())
        CorvexUtilWrapper::removeObjects(eventRemovals, kCorvexEventObjectType, changes);
    if (!masterRemovals.empty())
        CorvexUtilWrapper::removeObjects(masterRemovals, kCorvexEventMasterObjectType, changes);

    quint32 result = kCatalogSuccess;
    OptionalCorvexObjectList files;
    // From here on the result is that of the file read and, when there are files with id 0, of
    // their unregistering.
    result = CorvexUtilWrapper::getObjects(&files, kCorvexFileObjectType);
    if (result == kCatalogSuccess && files && !files->empty()) {
        CorvexObjectList keyless;
        for (const CorvexObjectPtr& f : *files) {
            if (idIsZero(as<CorvexFileObject>(f)->fileId()))
                keyless.push_back(f);
        }
        // Files are not put through removeObjects like the other types: unregistering is the path
        // that also deals with what hangs on a file.
        if (!keyless.empty())
            result = unregisterFileObjects(keyless, changes);
        // The earlier removals wrote into the same updates object, so this announcement reports
        // them along with the files.
        if (result == kCatalogSuccess)
            announce(UpdateCorvexObjects::kUpdateAnyObjects, updates);
    }
    startRegistering();
    return result;
}

// Works in three stages: find the stray records and thumbnails, remove the records in one
// transaction, and only after that succeeded delete the thumbnail files and dictionary entries,
// which a rollback could not bring back. Both lists must be read before anything is judged, so a
// failed read ends the call with nothing changed.
quint32 MaintenanceService::removeLeftovers()
{
    OptionalCorvexObjectList faces, persons;
    if (CorvexUtilWrapper::getObjects(&faces, kCorvexFaceObjectType) != kCatalogSuccess
        || CorvexUtilWrapper::getObjects(&persons, kCorvexPersonObjectType) != kCatalogSuccess)
        return kCatalogFailure;
    CorvexObjectList strayFaces, strayPersons;
    // The ids of the faces that stay; the folder scan below uses them to tell a wanted thumbnail
    // from an orphaned one.
    QSet<qint64> keptFaceIds;
    QList<int64_t> dictionaryPersons;
    QList<std::pair<int64_t, int32_t>> features;
    for (const CorvexObjectPtr& f : faces ? *faces : CorvexObjectList()) {
        const auto face = as<CorvexFaceObject>(f);
        CorvexObjectPtr file, person;
        FaceExt::getFileObjectEx(*face, &file);
        FaceExt::getPersonObjectEx(*face, &person);
        // Unlike deleteInvalidData, the face id is not tested here: a file and a person are enough
        // to keep the face.
        if (file && person) {
            keptFaceIds.insert(intOf(face->faceId()));
            continue;
        }
        strayFaces.push_back(f);
        if (FaceExt::featureIdOf(*face) != -1)
            features.append({FaceExt::externalPersonIdOf(*face), FaceExt::featureIdOf(*face)});
    }
    for (const CorvexObjectPtr& p : persons ? *persons : CorvexObjectList()) {
        const auto person = as<CorvexPersonObject>(p);
        // Only a person the sensing made and never got to give a face: without a name; named
        // persons (and the ignore person) are the user's.
        if (intOf(person->personState(), -9) != 1 || !person->personName().toString().isEmpty())
            continue;
        OptionalCorvexObjectList own;
        PersonExt::getFaceObjectsEx(*person, &own);
        bool hasFace = false;
        // Faces that are about to go do not count. A person whose only face 7 is stray goes with
        // it; one that also holds the kept face 8 stays.
        for (const CorvexObjectPtr& f : own ? *own : CorvexObjectList())
            hasFace = hasFace || !facade::listHolds(strayFaces, f.get());
        if (hasFace)
            continue;
        strayPersons.push_back(p);
        // The ids are noted now but used only after the commit, so a failed write leaves the
        // dictionary as it was.
        for (const QVariant& id : person->libraryIds().toList())
            dictionaryPersons.append(intOf(id, -1));
    }

    CorvexObjectList infos;
    QStringList thumbnails;
    if (!strayFaces.empty()) {
        loadDetailInfoObjects(&strayFaces, kCorvexFaceObjectType);
        for (const CorvexObjectPtr& f : strayFaces) {
            const auto face = as<CorvexFaceObject>(f);
            // The path is built from the face id even when no information was stored, because the
            // thumbnail can exist without it. Where there is information, the path it holds is
            // added as well, as the two may differ.
            thumbnails.append(FaceImageUtility::faceThumbnailPath(faceThumFolderPath(), int(intOf(face->faceId()))));
            if (const auto info = face->faceObjectInfo()) {
                infos.push_back(info);
                thumbnails.append(info->faceThumbnailFilePath().toString());
            }
        }
        releaseDetailInfoObjects(&strayFaces, kCorvexFaceObjectType);
    }
    // Thumbnails named after no face that is kept (written before their face was stored).
    const QString folder = faceThumFolderPath();
    // An empty path has to be caught here, because QDir takes it for the current directory and the
    // scan would then list files that are none of the catalog's.
    if (!folder.isEmpty()) {
        for (const QFileInfo& entry : QDir(folder).entryInfoList({QStringLiteral("*.jpcache")}, QDir::Files)) {
            bool number = false;
            // The base name is the face id: "42.jpcache" gives 42 and is an orphan unless face 42
            // is kept. A name that is not a number, such as "cover.jpcache", is left alone.
            const qint64 id = entry.completeBaseName().toLongLong(&number);
            if (number && !keptFaceIds.contains(id))
                thumbnails.append(entry.absoluteFilePath());
        }
        // The temporary of a thumbnail write that was cut short ("<id>.jpcache_XXXXXX").
        for (const QFileInfo& entry : QDir(folder).entryInfoList({QStringLiteral("*.jpcache_*")}, QDir::Files))
            QFile::remove(entry.absoluteFilePath());
    }
    // Dictionary persons come only from stray persons and features only from stray faces, so these
    // three lists also tell whether the dictionary has work. The cut-short temporaries are already
    // deleted and need no transaction.
    if (strayFaces.empty() && strayPersons.empty() && thumbnails.isEmpty())
        return kCatalogSuccess;

    auto updates = std::make_shared<UpdateCorvexObjects>();
    // The first failing step skips the rest, and its code becomes the result of the transaction,
    // so faces, their information and the persons go together or stay together.
    const quint32 result = writeTogether([&]() -> quint32 {
        quint32 rc = kCatalogSuccess;
        if (!strayFaces.empty())
            rc = CorvexUtilWrapper::removeObjects(strayFaces, kCorvexFaceObjectType, updates.get());
        if (rc == kCatalogSuccess && !infos.empty())
            rc = CorvexUtilWrapper::removeObjects(infos, kCorvexFaceInfoObjectType, updates.get());
        if (rc == kCatalogSuccess && !strayPersons.empty())
            rc = CorvexUtilWrapper::removeObjects(strayPersons, kCorvexPersonObjectType, updates.get());
        return rc;
    });
    // The files must outlive a failed write: the records would still be in the catalog and name
    // them. The next start finds the same strays and tries again.
    if (result != kCatalogSuccess)
        return result;
    // A path can be in the list more than once, from the face id, the stored information and the
    // folder scan. The result of a deletion is not looked at, so a file already gone does not hold
    // up the others.
    for (const QString& path : thumbnails) {
        if (!path.isEmpty())
            deleteFaceThumbnailFile(path);
    }
    // Only then: the start's registration would wait for the dictionary's opening.
    if ((!dictionaryPersons.isEmpty() || !features.isEmpty()) && mnlHelper())
        PersonService::dropFromDictionary(dictionaryPersons, features);
    return kCatalogSuccess;
}

// The invalid records go first so that the compaction can give back the space they occupied. The
// code returned is the compaction's.
quint32 MaintenanceService::databaseOptimization()
{
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    deleteInvalidData();
    const quint32 result = CorvexUtilWrapper::executeVacuum(imageDBFullPath());
    startRegistering();
    return result;
}

quint32 MaintenanceService::deleteAnalyzedInfo()
{
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    // The files are sent back to the start of their registration as the removal is gathered,
    // so that the commit writes it; a removal that fails leaves them as the catalog holds them.
    std::vector<std::pair<std::shared_ptr<CorvexFileObject>, QVariant>> states;
    OptionalCorvexObjectList files;
    // The states are noted before the relation is built, since building it sets every file to 0 in
    // memory. Putting them back relies on both reads handing out the same file objects.
    if (CorvexUtilWrapper::getObjects(&files, kCorvexFileObjectType) == kCatalogSuccess && files) {
        for (const CorvexObjectPtr& object : *files) {
            if (const auto file = as<CorvexFileObject>(object))
                states.emplace_back(file, file->fileState());
        }
    }
    auto updates = std::make_shared<UpdateCorvexObjects>();
    std::shared_ptr<DeleteCorvexObjectsRelation> relation;
    // Gathering only reads the catalog and changes the file objects in memory; the database is
    // written by the commit that follows.
    quint32 result = getDeleteAnalyzedInfoRelation(&relation, updates.get());
    if (result == kCatalogSuccess && relation)
        result = commitDeleteCorvexObjectsRelation(*relation, true, updates.get());
    // This covers a failure in gathering as well as in the commit. A file that stood at state 3
    // was set to 0 and returns to 3; the null argument keeps this step back out of the recorded
    // changes.
    if (result != kCatalogSuccess) {
        for (const auto& [file, state] : states)
            CorvexFileObjectExtension::setFileStateEx(*file, state, nullptr);
    }
    if (result == kCatalogSuccess) {
        // An empty catalog gives no changes and so no announcement, but the background process is
        // still marked as unfinished.
        if (!updates->updateFiles().empty() || !updates->removePersons().empty() || !updates->removeFaces().empty()
            || !updates->removeMasters().empty() || !updates->removeEvents().empty())
            announce(UpdateCorvexObjects::kRemoveAnalyzeInfos, updates);
        setBackgroundProcessComplete(false);
    }
    // Reached after success and failure alike, so the registration held off at the top does not
    // stay stopped.
    startRegistering();
    return result;
}

// Collects every record and link to be deleted without writing to the database. The relation is
// handed over only when complete, so after any failure the caller finds it null. The file states
// may already be 0 by then, for instance when loading the face information fails, and the caller
// has to restore them.
quint32 MaintenanceService::getDeleteAnalyzedInfoRelation(std::shared_ptr<DeleteCorvexObjectsRelation>* relation,
                                                    UpdateCorvexObjects* updates)
{
    if (!relation)
        return kCatalogFailure;
    relation->reset();
    OptionalCorvexObjectList files, faces, persons, masters, events;
    const std::pair<OptionalCorvexObjectList*, int> reads[] = {{&files, kCorvexFileObjectType},
                                                               {&faces, kCorvexFaceObjectType},
                                                               {&persons, kCorvexPersonObjectType},
                                                               {&masters, kCorvexEventMasterObjectType},
                                                               {&events, kCorvexEventObjectType}};
    // The first read that fails ends the gathering with its own code; a relation built from only
    // some of the types would leave links to deleted records behind.
    for (const auto& [list, type] : reads) {
        const quint32 read = CorvexUtilWrapper::getObjects(list, type);
        if (read != kCatalogSuccess)
            return read;
    }
    // A list that was never filled counts as empty, which spares the loops below a test of their
    // own.
    auto all = [](const OptionalCorvexObjectList& l) { return l ? *l : CorvexObjectList(); };
    auto collected = std::make_shared<DeleteCorvexObjectsRelation>();
    DeleteCorvexObjectsRelation& r = *collected;
    // The files are the one type entered for saving instead of removal: they stay in the catalog
    // and are written with their new state.
    setObjects(&r.saveFileObjects(), kCorvexFileObjectType, all(files));
    setObjects(&r.removeFaceObjects(), kCorvexFaceObjectType, all(faces));
    setObjects(&r.removePersonObjects(), kCorvexPersonObjectType, all(persons));
    setObjects(&r.removeEventMasterObjects(), kCorvexEventMasterObjectType, all(masters));
    setObjects(&r.removeEventObjects(), kCorvexEventObjectType, all(events));

    const CorvexObjectList fileList = all(files);
    if (!fileList.empty()) {
        // Loaded for all files in one call, because the information and detail records can be
        // entered for removal only once they are attached to their files.
        const quint32 loaded = loadDetailInfoObjects(&fileList, kCorvexFileObjectType);
        if (loaded != kCatalogSuccess) {
            // A failed load may have attached the detail of some files already, so it is released
            // on this path too.
            releaseDetailInfoObjects(&fileList, kCorvexFileObjectType);
            return loaded;
        }
        for (const CorvexObjectPtr& object : fileList) {
            const auto file = as<CorvexFileObject>(object);
            if (const auto info = file->fileObjectInfo())
                DeleteCorvexObjectsRelation::setObject(r.removeFileObjectInfos(), info);
            if (const auto detail = file->fileDetailInfoObject()) {
                // The detail record's own type decides which dictionary it goes into, so that each
                // kind is removed as what it is. A type not listed here is not collected.
                switch (detail->detailInfoType()) {
                case kCorvexImageInfoObjectType:
                    DeleteCorvexObjectsRelation::setObject(r.removeImageObjectInfos(), detail);
                    break;
                case kCorvexMovieInfoObjectType:
                    DeleteCorvexObjectsRelation::setObject(r.removeMovieObjectInfos(), detail);
                    break;
                case kCorvexPdfInfoObjectType:
                    DeleteCorvexObjectsRelation::setObject(r.removePdfObjectInfos(), detail);
                    break;
                case kCorvexTemplateInfoObjectType:
                    DeleteCorvexObjectsRelation::setObject(r.removeTemplateObjectInfos(), detail);
                    break;
                default:
                    break;
                }
            }
            OptionalCorvexObjectList own;
            // The links between a file and its faces are gathered besides the faces themselves,
            // because the file stays and must not keep pointing to them.
            getFaceObjectsWithFile(object, &own);
            if (own && !own->empty())
                FileFaceRelation::addFaces(&r.removeFileFaces(), object, *own);
            // State 0 sends the file back to the start of its registration. The change goes into
            // updates, which is how the caller knows that there is something to announce.
            CorvexFileObjectExtension::setFileStateEx(*file, QVariant::fromValue(qint64(0)), updates);
        }
        releaseDetailInfoObjects(&fileList, kCorvexFileObjectType);
    }
    const CorvexObjectList faceList = all(faces);
    if (!faceList.empty()) {
        // The face information is not reached through the files, so it needs a load and release of
        // its own.
        const quint32 loaded = loadDetailInfoObjects(&faceList, kCorvexFaceObjectType);
        if (loaded != kCatalogSuccess) {
            releaseDetailInfoObjects(&faceList, kCorvexFaceObjectType);
            return loaded;
        }
        for (const CorvexObjectPtr& f : faceList) {
            if (const auto info = as<CorvexFaceObject>(f)->faceObjectInfo())
                DeleteCorvexObjectsRelation::setObject(r.removeFaceObjectInfos(), info);
        }
        releaseDetailInfoObjects(&faceList, kCorvexFaceObjectType);
    }
    // The primary face is recorded apart from the person's other faces, as it is a separate link
    // that has to be undone as well, even though the same face is usually in both.
    for (const CorvexObjectPtr& p : all(persons)) {
        const auto person = as<CorvexPersonObject>(p);
        OptionalCorvexObjectList own;
        PersonExt::getFaceObjectsEx(*person, &own);
        if (own && !own->empty())
            PersonFaceRelation::addFaces(&r.removePersonFaces(), p, *own);
        CorvexObjectPtr primary;
        PersonExt::getPrimaryFaceObjectEx(*person, &primary);
        if (primary)
            PersonFaceRelation::addFace(&r.removePrimaryFaces(), p, primary);
    }
    using MasterExt = CorvexEventMasterObjectExtension;
    // A master has three kinds of links: its files, its events and its primary file. Each goes
    // into a dictionary of its own, and a master without one of them gets no entry there.
    for (const CorvexObjectPtr& m : all(masters)) {
        const auto master = as<CorvexEventMasterObject>(m);
        OptionalCorvexObjectList memberFiles, memberEvents;
        MasterExt::getFileObjectsEx(*master, &memberFiles);
        if (memberFiles && !memberFiles->empty())
            MasterFileRelation::addFiles(&r.removeEventMasterFiles(), m, *memberFiles);
        MasterExt::getEventObjectsEx(*master, &memberEvents);
        if (memberEvents && !memberEvents->empty())
            MasterEventRelation::addEvents(&r.removeEventMasterEvents(), m, *memberEvents);
        CorvexObjectPtr primary;
        MasterExt::getPrimaryFileObjectEx(*master, &primary);
        if (primary)
            MasterFileRelation::addFile(&r.removeEventMasterPrimaryFiles(), m, primary);
    }
    *relation = std::move(collected);
    return kCatalogSuccess;
}
