// Faces the user draws by hand (a face info marked manual and a thumbnail, never a feature in
// the face dictionary), and merging persons into one.
#include "catalog/db/PersonService.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/image/FaceImageUtility.h"

using facade::as;
using PersonExt = CorvexPersonObjectExtension;

namespace {

// Answer of registerManualFaceObject when the file has no path or its picture does not open.
constexpr quint32 kPictureNotOpened = 4;

} // namespace

// Makes the face record with its information and thumbnail, but calls no relation step: tying the
// face to its picture and a person is left to the callers below.
quint32 PersonService::registerManualFaceObject(const CorvexObjectPtr& fileObject, const FacePosition* position,
                                                CorvexObjectPtr* face, UpdateCorvexObjects* updates)
{
    const auto file = as<CorvexFileObject>(fileObject);
    if (!file || !position || !face)
        return kCatalogFailure;
    // The arguments are checked before this pause, so the early return has nothing to restart;
    // from here the code runs on to startRegistering.
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const facade::ChangeSet set(updates);
    const QString path = getFilePathWithObject(file.get());
    // From here the caller's face is null until the record has been added. It is then handed over
    // even if the write after it fails, so a face that is not null does not by itself mean
    // success.
    face->reset();
    int orientation = 1;
    const QImage image = path.isEmpty() ? QImage()
                                        : FaceImageUtility::openImageWithPath(path, QSizeF(32, 32),
                                                                              QSizeF(50000, 50000), true, &orientation);
    quint32 result = kPictureNotOpened;
    if (!image.isNull()) {
        const CorvexObjectPtr made = createFaceObject(set.get());
        result = CorvexUtilWrapper::addObjects({made}, kCorvexFaceObjectType, set.get());
        if (result == kCatalogSuccess) {
            CorvexObjectList faces, infos;
            // A thumbnail that cannot be made does not fail the face.
            storeFaceDetailInfo(&image, orientation, made, position, QByteArray(), true, true, &faces, &infos,
                                set.get());
            result = CorvexUtilWrapper::updateObjects(faces, kCorvexFaceObjectType, set.get());
            if (result == kCatalogSuccess && !infos.empty())
                CorvexUtilWrapper::updateObjects(infos, kCorvexFaceInfoObjectType, set.get());
            *face = made;
        }
    }
    // Announces only a change set made here. When the caller passed its own, the announcement is
    // left to the caller, so nested steps can share one.
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateFaceObjects, set.own());
    startRegistering();
    return result;
}

// Gives an existing person a hand-drawn face as its primary face. The steps (make the face, set it
// as primary, tie it to picture and person) share one change set, and each runs only if the one
// before succeeded.
quint32 PersonService::registerManualFaceObject(const CorvexObjectPtr& personObject, const CorvexObjectPtr& imageFile,
                                                const FacePosition* position, CorvexObjectPtr* face)
{
    const auto person = as<CorvexPersonObject>(personObject);
    if (!person || !imageFile || !position || !face)
        return kCatalogFailure;
    auto updates = std::make_shared<UpdateCorvexObjects>();
    quint32 result = registerManualFaceObject(imageFile, position, face, updates.get());
    if (result == kCatalogSuccess)
        result = PersonExt::registerPrimaryFaceObjectEx(*person, *face, updates.get());
    if (result == kCatalogSuccess) {
        FileFaceRelationDictionary files;
        PersonFaceRelationDictionary persons;
        FileFaceRelation::addFace(&files, imageFile, *face);
        PersonFaceRelation::addFace(&persons, personObject, *face);
        result = registFaceRelation(&files, &persons, updates.get());
    }
    if (result == kCatalogSuccess)
        announce(UpdateCorvexObjects::kUpdatePersonObjects, updates);
    return result;
}

// Makes a face and a new named person for it, as a chain in which the first failure skips the
// rest. A null name is refused, but an empty one that is not null passes the check.
quint32 PersonService::registerManualFaceObjectWithName(const QString& name, const CorvexObjectPtr& imageFile,
                                                        const FacePosition* position, CorvexObjectPtr* person,
                                                        CorvexObjectPtr* face, UpdateCorvexObjects* updates)
{
    if (name.isNull() || !imageFile || !position || !person || !face)
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const facade::ChangeSet set(updates);
    CorvexObjectPtr madeFace, madePerson;
    quint32 result = registerManualFaceObject(imageFile, position, &madeFace, set.get());
    if (result == kCatalogSuccess) {
        madePerson = createPersonObject(set.get());
        result = CorvexUtilWrapper::addObjects({madePerson}, kCorvexPersonObjectType, set.get());
    }
    if (result == kCatalogSuccess)
        result = setPersonName(madePerson, name, set.get());
    if (result == kCatalogSuccess)
        result = PersonExt::registerPrimaryFaceObjectEx(*as<CorvexPersonObject>(madePerson), madeFace, set.get());
    // Unlike the single-face form above, the outputs are filled only when the whole chain has
    // succeeded; until then the new face and person are kept in locals.
    person->reset();
    face->reset();
    if (result == kCatalogSuccess) {
        FileFaceRelationDictionary files;
        PersonFaceRelationDictionary persons;
        FileFaceRelation::addFace(&files, imageFile, madeFace);
        PersonFaceRelation::addFace(&persons, madePerson, madeFace);
        result = registFaceRelation(&files, &persons, set.get());
        if (result == kCatalogSuccess) {
            *person = madePerson;
            *face = madeFace;
        }
    }
    // Done whatever the result, since a face may already have been added when a later step fails.
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateFaceObjects, set.own());
    startRegistering();
    return result;
}

quint32 PersonService::registerManualFaceObjectWithName(const QString& name, const CorvexObjectPtr& imageFile,
                                                        const FacePosition* position, CorvexObjectPtr* person,
                                                        CorvexObjectPtr* face)
{
    if (name.isNull() || !imageFile || !position || !person || !face)
        return kCatalogFailure;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdatePersonObjects, [&](UpdateCorvexObjects* updates) {
        return registerManualFaceObjectWithName(name, imageFile, position, person, face, updates);
    });
}

quint32 PersonService::integratePersons(const CorvexObjectPtr& targetObject, const CorvexObjectList& persons,
                                        UpdateCorvexObjects* updates)
{
    const auto target = as<CorvexPersonObject>(targetObject);
    // A target that is also among `persons` is refused, because the join ends by removing the
    // records of those persons.
    if (!target || facade::listHolds(persons, target.get()))
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const facade::ChangeSet set(updates);
    quint32 result = kCatalogSuccess;
    // Registering must start again even when the join throws, so the exception is passed on only
    // after the restart.
    try {
        result = joinPersons(targetObject, persons, set.get());
    } catch (...) {
        startRegistering();
        throw;
    }
    if (set.isOwn() && result == kCatalogSuccess)
        announce(UpdateCorvexObjects::kUpdatePersonObjects, set.own());
    startRegistering();
    return result;
}

quint32 PersonService::joinPersons(const CorvexObjectPtr& targetObject, const CorvexObjectList& persons,
                                   UpdateCorvexObjects* updates)
{
    const auto target = as<CorvexPersonObject>(targetObject);
    if (!target || facade::listHolds(persons, target.get()))
        return kCatalogFailure;
    // Becomes one flat list of the target's ids followed by those of the merged persons: a target
    // with 3 and persons with 5 and with 8, 9 give 3, 5, 8, 9.
    QVariantList ids = target->libraryIds().toList();
    PersonFaceRelationDictionary newGroup, oldGroups;
    for (const CorvexObjectPtr& p : persons) {
        const auto person = as<CorvexPersonObject>(p);
        if (!person)
            continue;
        OptionalCorvexObjectList faces;
        PersonExt::getFaceObjectsEx(*person, &faces);
        // The same faces are listed twice, under the target for attaching and under their old
        // person for detaching. With P holding a, b and Q holding c, `newGroup` has the target
        // with a, b, c, and `oldGroups` has P with a, b and Q with c. A person without faces adds
        // only its ids.
        if (faces && !faces->empty()) {
            PersonFaceRelation::addFaces(&newGroup, targetObject, *faces);
            PersonFaceRelation::addFaces(&oldGroups, p, *faces);
        }
        ids.append(person->libraryIds().toList());
    }
    // The merged persons' features stay in the dictionary under their dictionary persons,
    // which now all belong to the target.
    PersonExt::setLibraryIdsEx(*target, ids, updates);
    for (const CorvexObjectPtr& p : persons) {
        if (const auto person = as<CorvexPersonObject>(p))
            PersonExt::unregisterPrimaryFaceObjectEx(*person, updates);
    }
    // The faces leave their old persons before the target takes them, so the detaching does not
    // meet faces already given to the target. Null for the files leaves the picture links as they
    // are.
    quint32 result = unregistFaceRelation(nullptr, &oldGroups, updates);
    if (result == kCatalogSuccess)
        result = registFaceRelation(nullptr, &newGroup, updates);
    // Needed for the ids as well: when the merged persons had no faces, `newGroup` is empty and
    // registFaceRelation does not write the target.
    if (result == kCatalogSuccess)
        result = CorvexUtilWrapper::updateObjects({targetObject}, kCorvexPersonObjectType, updates);
    // Comes last and only after success, so a failed move does not delete persons whose faces have
    // not reached the target.
    if (result == kCatalogSuccess && !persons.empty())
        result = CorvexUtilWrapper::removeObjects(persons, kCorvexPersonObjectType, updates);
    return result;
}

quint32 PersonService::integratePersons(const CorvexObjectPtr& person, const CorvexObjectList& persons)
{
    if (!person)
        return kCatalogFailure;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdatePersonObjects, [&](UpdateCorvexObjects* updates) {
        return integratePersons(person, persons, updates);
    });
}
