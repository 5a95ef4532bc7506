// Faces tied to their pictures and persons: attaching gathered faces, detaching them, and
// removing faces with everything that hangs on them (a person that loses its primary face
// gets another one, a person left without faces is hidden, features leave the dictionary,
// face information and thumbnails go). These are steps: their callers pause the
// registration and announce the change.
#include "catalog/db/PersonService.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"

#include <QSet>

using facade::as;
using FaceExt = CorvexFaceObjectExtension;
using PersonExt = CorvexPersonObjectExtension;

namespace {

// Lets one pair of helpers serve both ways: attaching and detaching walk the same dictionaries and
// differ only in the extension call that changeOwners picks.
enum class Direction { Attach, Detach };

// Attaches or detaches each entry's faces on its owner (a file or a person) and gathers the
// owners; `result` takes the answer of the last change.
template <class Ext, class Owner, class Dictionary, class OwnerOf>
void changeOwners(const Dictionary* dictionary, OwnerOf ownerOf, Direction direction, UpdateCorvexObjects* updates,
                  CorvexObjectList* owners, quint32* result)
{
    // A null dictionary means that side is left alone: joinPersons, for one, moves faces between
    // persons and passes null for the files.
    if (!dictionary)
        return;
    for (const auto& entry : *dictionary) {
        const auto owner = as<Owner>(ownerOf(*entry));
        if (!owner)
            continue;
        const CorvexObjectList faces = entry->faces();
        if (!faces.empty())
            *result = direction == Direction::Attach ? Ext::registerFaceObjectsEx(*owner, faces, updates)
                                                     : Ext::unregisterFaceObjectsEx(*owner, faces, updates);
        owners->push_back(owner);
    }
}

// Files are handled before persons, and the owners are written only after both dictionaries have
// been walked, one write per type. If both are null or empty, nothing is written and the answer is
// success.
quint32 changeRelations(PersonService&, const FileFaceRelationDictionary* fileFaces,
                        const PersonFaceRelationDictionary* personFaces, Direction direction,
                        UpdateCorvexObjects* updates)
{
    quint32 result = kCatalogSuccess;
    CorvexObjectList files, persons;
    changeOwners<CorvexFileObjectExtension, CorvexFileObject>(
        fileFaces, [](const auto& entry) { return entry.file(); }, direction, updates, &files, &result);
    changeOwners<PersonExt, CorvexPersonObject>(
        personFaces, [](const auto& entry) { return entry.person(); }, direction, updates, &persons, &result);
    if (!files.empty())
        CorvexUtilWrapper::updateObjects(files, kCorvexFileObjectType, updates);
    if (!persons.empty())
        CorvexUtilWrapper::updateObjects(persons, kCorvexPersonObjectType, updates);
    return result;
}

} // namespace

quint32 PersonService::registFaceRelation(const FileFaceRelationDictionary* fileFaces,
                                          const PersonFaceRelationDictionary* personFaces, UpdateCorvexObjects* updates)
{
    return changeRelations(*this, fileFaces, personFaces, Direction::Attach, updates);
}

quint32 PersonService::unregistFaceRelation(const FileFaceRelationDictionary* fileFaces,
                                            const PersonFaceRelationDictionary* personFaces,
                                            UpdateCorvexObjects* updates)
{
    return changeRelations(*this, fileFaces, personFaces, Direction::Detach, updates);
}

// Attaches like registFaceRelation, but face by face: both dictionaries are first turned into one
// list of placements, so a face is given to its picture and then to its person before the next
// face is touched. With file A holding f1, f2 and person P holding f2, f3, the placements are f1
// (A, none), f2 (A, P), f3 (none, P), and the calls run A+f1, A+f2, P+f2, P+f3.
quint32 PersonService::registFaceRelationSync(const FileFaceRelationDictionary* fileFaces,
                                              const PersonFaceRelationDictionary* personFaces,
                                              UpdateCorvexObjects* updates)
{
    // One face with its owners. Either owner may be null, but not both, since a placement is made
    // only when an owner lists the face.
    struct Placement {
        CorvexObjectPtr face;
        std::shared_ptr<CorvexFileObject> file;
        std::shared_ptr<CorvexPersonObject> person;
    };
    std::vector<Placement> placements;
    // Maps a face to its position in `placements`. A position stays right when the vector grows
    // and moves its elements, which a pointer into it would not; the raw key stays valid because
    // the placement holds the face.
    QHash<const CorvexObject*, std::size_t> index;
    CorvexObjectList files, persons;
    if (fileFaces) {
        for (const auto& entry : *fileFaces) {
            const auto file = as<CorvexFileObject>(entry->file());
            if (!file)
                continue;
            files.push_back(file);
            for (const CorvexObjectPtr& face : entry->faces()) {
                // A face listed a second time keeps the file that named it first.
                if (!face || index.contains(face.get()))
                    continue;
                index.insert(face.get(), placements.size());
                placements.push_back({face, file, nullptr});
            }
        }
    }
    if (personFaces) {
        for (const auto& entry : *personFaces) {
            const auto person = as<CorvexPersonObject>(entry->person());
            if (!person)
                continue;
            persons.push_back(person);
            for (const CorvexObjectPtr& face : entry->faces()) {
                if (!face)
                    continue;
                // A face already placed by its file gets the person added to that placement; one
                // without a file gets a placement of its own. If two persons list the same face,
                // the first one keeps it.
                auto it = index.find(face.get());
                if (it == index.end()) {
                    index.insert(face.get(), placements.size());
                    placements.push_back({face, nullptr, person});
                } else if (!placements[*it].person) {
                    placements[*it].person = person;
                }
            }
        }
    }
    quint32 result = kCatalogSuccess;
    for (const Placement& p : placements) {
        if (p.file)
            result = CorvexFileObjectExtension::registerFaceObjectsEx(*p.file, {p.face}, updates);
        if (p.person)
            result = PersonExt::registerFaceObjectsEx(*p.person, {p.face}, updates);
    }
    if (!files.empty())
        CorvexUtilWrapper::updateObjects(files, kCorvexFileObjectType, updates);
    if (!persons.empty())
        CorvexUtilWrapper::updateObjects(persons, kCorvexPersonObjectType, updates);
    return result;
}

// Works in stages: gather what the faces are tied to, decide what becomes of each person, undo the
// links in the dictionary and the catalog, then delete the records. The links must be read first,
// since the later stages take away what the earlier ones look up. A failed step does not stop the
// ones after it.
quint32 PersonService::removeFaces(const CorvexObjectList& faces, UpdateCorvexObjects* updates)
{
    if (faces.empty())
        return kCatalogSuccess;
    const facade::ChangeSet set(updates);
    UpdateCorvexObjects* changes = set.get();
    quint32 result = kCatalogSuccess;
    // Holds on to the first failure: if the file write fails and the person write after it
    // succeeds, the file's error is still what the caller gets.
    auto keep = [&result](quint32 r) {
        if (result == kCatalogSuccess)
            result = r;
    };
    // The loop below reads faceObjectInfo(), so the detail information has to be loaded before it.
    // The matching release is at the end, and no path returns in between.
    loadDetailInfoObjects(&faces, kCorvexFaceObjectType);

    FileFaceRelationDictionary byFile;
    PersonFaceRelationDictionary byPerson;
    CorvexObjectList infos;
    for (const CorvexObjectPtr& object : faces) {
        const auto face = as<CorvexFaceObject>(object);
        if (!face)
            continue;
        CorvexObjectPtr file, person;
        FaceExt::getFileObjectEx(*face, &file);
        FaceExt::getPersonObjectEx(*face, &person);
        // Its information goes with the face whatever else it is tied to: a row left behind
        // would attach itself to the next face that takes this id.
        if (const auto info = face->faceObjectInfo())
            infos.push_back(info);
        if (file)
            FileFaceRelation::addFace(&byFile, file, face);
        if (file && person)
            PersonFaceRelation::addFace(&byPerson, person, face);
    }

    // Persons that go, primary faces that go, and the faces that take their place.
    CorvexObjectDictionary removedPersons;
    // Holds persons, not faces: those whose primary link has to be dropped, whether the person
    // goes or gets a new primary face.
    CorvexObjectList oldPrimary;
    std::vector<std::pair<std::shared_ptr<CorvexPersonObject>, CorvexObjectPtr>> newPrimary;
    for (const auto& entry : byPerson) {
        const auto person = as<CorvexPersonObject>(entry->person());
        CorvexObjectPtr primary;
        if (!person || PersonExt::getPrimaryFaceObjectEx(*person, &primary) != kCatalogSuccess || !primary)
            continue;
        OptionalCorvexObjectList own;
        PersonExt::getFaceObjectsEx(*person, &own);
        const CorvexObjectList going = entry->faces();
        const std::size_t count = own ? own->size() : 0;
        // Compares the faces the person has with those that go. With 3 faces and 3 going, the
        // person goes too; with 3 faces and 1 going it stays, and needs a new primary face only if
        // that one was the primary. A missing face list counts as 0, which also sends the person
        // away.
        if (count <= going.size()) {
            setObjects(&removedPersons, kCorvexPersonObjectType, {person});
            oldPrimary.push_back(person);
        } else if (facade::listHolds(going, primary.get())) {
            oldPrimary.push_back(person);
            // `own` is set here, as a count above going.size() is at least 1. The first face in
            // the person's order that stays becomes the primary: with a, b, c and a going, that is
            // b.
            for (const CorvexObjectPtr& f : *own) {
                if (!facade::listHolds(going, f.get())) {
                    newPrimary.emplace_back(person, f);
                    break;
                }
            }
        }
    }

    CorvexObjectDictionary updatedFaces, updatedPersons;
    if (!byPerson.isEmpty()) {
        // The faces go whether or not the dictionary answers; a feature left behind is
        // harmless (no face links to it) and is dropped with its person later.
        removeFeature(&removedPersons, &byPerson, &updatedFaces, &updatedPersons, changes);
        // Faces changed by the dictionary step that are not being removed need a write of their
        // own; those in `faces` are left out, as their records are deleted below.
        CorvexObjectList stay;
        for (const CorvexObjectPtr& f : facade::valuesOf(updatedFaces)) {
            if (!facade::listHolds(faces, f.get()))
                stay.push_back(f);
        }
        if (!stay.empty())
            keep(CorvexUtilWrapper::updateObjects(stay, kCorvexFaceObjectType, changes));
        if (!updatedPersons.isEmpty())
            keep(CorvexUtilWrapper::updateObjects(facade::valuesOf(updatedPersons), kCorvexPersonObjectType, changes));
    }
    // Each record of `entries` takes its change, then those records are written in one go.
    auto changeAndWrite = [&](const auto& entries, int type, auto change) {
        CorvexObjectList written;
        for (const auto& entry : entries)
            written.push_back(change(entry));
        if (!written.empty())
            keep(CorvexUtilWrapper::updateObjects(written, type, changes));
    };
    // From here the links are undone in order: pictures let go of the faces, persons drop the
    // primary link, persons let go of the faces, and only then is a replacement primary face set.
    changeAndWrite(byFile, kCorvexFileObjectType, [&](const auto& entry) -> CorvexObjectPtr {
        const auto file = as<CorvexFileObject>(entry->file());
        keep(CorvexFileObjectExtension::unregisterFaceObjectsEx(*file, entry->faces(), changes));
        return file;
    });
    changeAndWrite(oldPrimary, kCorvexPersonObjectType, [&](const CorvexObjectPtr& p) {
        keep(PersonExt::unregisterPrimaryFaceObjectEx(*as<CorvexPersonObject>(p), changes));
        return p;
    });
    changeAndWrite(byPerson, kCorvexPersonObjectType, [&](const auto& entry) -> CorvexObjectPtr {
        const auto person = as<CorvexPersonObject>(entry->person());
        keep(PersonExt::unregisterFaceObjectsEx(*person, entry->faces(), changes));
        return person;
    });
    // Each person here is also in `oldPrimary`, so the old link has been dropped before the new
    // one is set. Persons about to be removed are not in this list and stay without a primary
    // face.
    changeAndWrite(newPrimary, kCorvexPersonObjectType, [&](const auto& entry) -> CorvexObjectPtr {
        const auto& [person, face] = entry;
        keep(PersonExt::registerPrimaryFaceObjectEx(*person, face, changes));
        return person;
    });
    // The path is kept in the information record, so the thumbnail file is deleted before that
    // record is. A record without a path is passed over.
    for (const CorvexObjectPtr& object : infos) {
        const auto info = as<CorvexFaceObjectInfo>(object);
        const QString path = info ? info->faceThumbnailFilePath().toString() : QString();
        if (!path.isEmpty())
            deleteFaceThumbnailFile(path);
    }
    if (!infos.empty())
        keep(CorvexUtilWrapper::removeObjects(infos, kCorvexFaceInfoObjectType, changes));
    keep(CorvexUtilWrapper::removeObjects(faces, kCorvexFaceObjectType, changes));
    if (!removedPersons.isEmpty())
        keep(CorvexUtilWrapper::removeObjects(facade::valuesOf(removedPersons), kCorvexPersonObjectType, changes));
    releaseDetailInfoObjects(&faces, kCorvexFaceObjectType);
    return result;
}

// Takes the faces off the given pictures and deletes their records, along with the persons left
// without a face. It goes the way of removeFaces but starts from files, and it judges a person by
// the faces that stay, not by comparing counts.
void PersonService::unregisterFaceRelations(const CorvexObjectList& files, UpdateCorvexObjects* updates)
{
    if (files.empty())
        return;
    FileFaceRelationDictionary byFile;
    PersonFaceRelationDictionary byPerson;
    CorvexObjectList gathered;
    CorvexObjectDictionary updatedFaces, updatedPersons;
    // Stays empty: removeFeature runs before it is known which persons go, so none is named to it
    // as going.
    const CorvexObjectDictionary noneRemoved;
    for (const CorvexObjectPtr& object : files) {
        const auto file = as<CorvexFileObject>(object);
        OptionalCorvexObjectList faces;
        if (!file || CorvexFileObjectExtension::getFaceObjectsEx(*file, &faces) != kCatalogSuccess || !faces)
            continue;
        FileFaceRelation::addFaces(&byFile, file, *faces);
        for (const CorvexObjectPtr& f : *faces) {
            const auto face = as<CorvexFaceObject>(f);
            gathered.push_back(f);
            CorvexObjectPtr person;
            FaceExt::getPersonObjectEx(*face, &person);
            if (person)
                PersonFaceRelation::addFace(&byPerson, person, f);
        }
    }
    // An id of -1 marks a face without a feature, so one other id among the gathered faces is
    // enough: -1, -1, 7 gives true, while -1, -1 leaves the dictionary alone.
    bool featured = false;
    for (const CorvexObjectPtr& f : gathered)
        featured = featured || FaceExt::featureIdOf(*as<CorvexFaceObject>(f)) != -1;
    if (featured && !byPerson.isEmpty())
        removeFeature(&noneRemoved, &byPerson, &updatedFaces, &updatedPersons, updates);

    CorvexObjectList removedPersons, oldPrimary;
    std::vector<std::pair<std::shared_ptr<CorvexPersonObject>, CorvexObjectPtr>> newPrimary;
    for (const auto& entry : byPerson) {
        const auto person = as<CorvexPersonObject>(entry->person());
        OptionalCorvexObjectList own;
        CorvexObjectPtr primary;
        PersonExt::getFaceObjectsEx(*person, &own);
        PersonExt::getPrimaryFaceObjectEx(*person, &primary);
        const CorvexObjectList going = entry->faces();
        // Ends as the last face in the person's order that stays, since the loop runs on without a
        // break: with a, b, c, d and b, d going, it is c. It remains null when no face is left,
        // and that sends the person to `removedPersons`.
        CorvexObjectPtr last;
        if (own) {
            for (const CorvexObjectPtr& f : *own) {
                if (!facade::listHolds(going, f.get()))
                    last = f;
            }
        }
        if (last) {
            if (primary && facade::listHolds(going, primary.get()))
                oldPrimary.push_back(person);
            newPrimary.emplace_back(person, last);
        } else {
            removedPersons.push_back(person);
        }
    }
    // Old links go first; the other way round, the drop would hit the primary face just set.
    for (const CorvexObjectPtr& p : oldPrimary)
        PersonExt::unregisterPrimaryFaceObjectEx(*as<CorvexPersonObject>(p), updates);
    for (const auto& [person, face] : newPrimary) {
        PersonExt::registerPrimaryFaceObjectEx(*person, face, updates);
        // Marks the person so that the write of `updatedPersons` below takes in the new primary
        // face.
        setObjects(&updatedPersons, kCorvexPersonObjectType, {person});
    }
    // Has to come after the loop over `byPerson`, which reads each person's faces through the
    // links that are undone here.
    unregistFaceRelation(&byFile, &byPerson, updates);
    CorvexObjectList changedFaces;
    for (const CorvexObjectPtr& f : facade::valuesOf(updatedFaces)) {
        if (!facade::listHolds(gathered, f.get()))
            changedFaces.push_back(f);
    }
    if (!changedFaces.empty())
        CorvexUtilWrapper::updateObjects(changedFaces, kCorvexFaceObjectType, updates);
    if (!updatedPersons.isEmpty())
        CorvexUtilWrapper::updateObjects(facade::valuesOf(updatedPersons), kCorvexPersonObjectType, updates);
    if (!gathered.empty()) {
        // Their information goes too, so that no later face with a reused id picks it up;
        // the thumbnails stay, as a later face of that id overwrites its own.
        loadDetailInfoObjects(&gathered, kCorvexFaceObjectType);
        CorvexObjectList infos;
        for (const CorvexObjectPtr& f : gathered) {
            if (const auto info = as<CorvexFaceObject>(f)->faceObjectInfo())
                infos.push_back(info);
        }
        if (!infos.empty())
            CorvexUtilWrapper::removeObjects(infos, kCorvexFaceInfoObjectType, updates);
        releaseDetailInfoObjects(&gathered, kCorvexFaceObjectType);
        CorvexUtilWrapper::removeObjects(gathered, kCorvexFaceObjectType, updates);
    }
    if (!removedPersons.empty())
        CorvexUtilWrapper::removeObjects(removedPersons, kCorvexPersonObjectType, updates);
}
