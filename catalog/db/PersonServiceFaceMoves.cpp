// The user's corrections of the person sorting: moving faces to another person, naming a
// cluster (a new named person of its faces), and ignoring faces or whole persons (their
// faces go to the ignore person "Unregistered", whose faces keep no feature in the face
// dictionary). A move carries the faces' features along, hides the persons it empties and
// gives the persons it robbed of their primary face a new one.
#include "catalog/db/PersonService.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"

#include <algorithm>

using facade::as;
using FaceExt = CorvexFaceObjectExtension;
using PersonExt = CorvexPersonObjectExtension;

namespace {

bool ownsDictionaryPerson(const CorvexPersonObject& person)
{
    return !person.libraryIds().toList().isEmpty();
}

} // namespace

quint32 PersonService::registerFaceObjects(const CorvexObjectPtr& target, const CorvexObjectList& faces,
                                           OptionalIdList* personIds, UpdateCorvexObjects* updates)
{
    const auto person = as<CorvexPersonObject>(target);
    if (!person || !personIds)
        return kCatalogFailure;
    if (faces.empty())
        return kCatalogSuccess;
    personIds->reset();
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const facade::ChangeSet set(updates);
    UpdateCorvexObjects* changes = set.get();
    quint32 result = kCatalogSuccess;

    PersonFaceRelationDictionary oldGroups, newGroup;
    CorvexObjectList personless;
    for (const CorvexObjectPtr& f : faces) {
        const auto face = as<CorvexFaceObject>(f);
        if (!face)
            continue;
        CorvexObjectPtr owner;
        FaceExt::getPersonObjectEx(*face, &owner);
        if (owner)
            PersonFaceRelation::addFace(&oldGroups, owner, f);
        else
            personless.push_back(f);
    }
    PersonFaceRelation::addFaces(&newGroup, target, faces);

    CorvexObjectList emptied, refaced;
    std::size_t seen = 0;
    for (const auto& entry : oldGroups) {
        ++seen;
        const auto old = as<CorvexPersonObject>(entry->person());
        OptionalCorvexObjectList own;
        result = PersonExt::getFaceObjectsEx(*old, &own);
        if (result != kCatalogSuccess)
            break;
        const CorvexObjectList moving = entry->faces();
        if (own && own->size() == moving.size())
            emptied.push_back(old);
        CorvexObjectPtr primary;
        const quint32 read = PersonExt::getPrimaryFaceObjectEx(*old, &primary);
        if (read != kCatalogSuccess && seen == std::size_t(oldGroups.size()))
            result = read;
        if (primary && facade::listHolds(moving, primary.get()))
            refaced.push_back(old);
    }

    CorvexObjectDictionary updatedFaces, updatedPersons;
    if (result == kCatalogSuccess)
        result = removeFeature(nullptr, &oldGroups, &updatedFaces, &updatedPersons, changes);
    // A face that had no person can still hold a feature of a person that no longer
    // exists; it must not follow the face into the target's dictionary persons unnoticed.
    for (const CorvexObjectPtr& f : personless) {
        if (result != kCatalogSuccess)
            break;
        if (FaceExt::featureIdOf(*as<CorvexFaceObject>(f)) != -1) {
            result = removeFeature(f, changes);
            setObjects(&updatedFaces, kCorvexFaceObjectType, {f});
        }
    }

    if (result == kCatalogSuccess) {
        if (!ownsDictionaryPerson(*person))
            setObjects(&updatedPersons, kCorvexPersonObjectType, {target});
        result = loadDetailInfoObjects(&faces, kCorvexFaceObjectType);
        const bool ignore = isIgnorePerson(target);
        for (const CorvexObjectPtr& f : faces) {
            if (result != kCatalogSuccess)
                break;
            const auto face = as<CorvexFaceObject>(f);
            const auto infoRecord = face ? face->faceObjectInfo() : nullptr;
            const auto info =
                infoRecord ? FaceInfo::decodeFaceInfo(infoRecord->faceSensingData().toByteArray()) : nullptr;
            if (!info)
                continue;
            setFaceLibraryIds(*face, FaceExt::featureIdOf(*face), -1, changes);
            setObjects(&updatedFaces, kCorvexFaceObjectType, {f});
            if (ignore || info->isManual() || info->feature().isEmpty())
                continue;
            result = ownsDictionaryPerson(*person) ? registerFeatureToAnyPersonId(target, f, info->feature(), changes)
                                                   : registerFeature(target, f, info->feature(), changes);
        }
        releaseDetailInfoObjects(&faces, kCorvexFaceObjectType);
    }
    if (result == kCatalogSuccess) {
        for (const CorvexObjectPtr& p : emptied)
            PersonExt::unregisterPrimaryFaceObjectEx(*as<CorvexPersonObject>(p), changes);
        result = unregistFaceRelation(nullptr, &oldGroups, changes);
        if (result == kCatalogSuccess)
            result = registFaceRelation(nullptr, &newGroup, changes);
    }
    if (result == kCatalogSuccess) {
        for (std::size_t i = 0; i < refaced.size() && result == kCatalogSuccess; ++i) {
            const auto old = as<CorvexPersonObject>(refaced[i]);
            OptionalCorvexObjectList left;
            const quint32 read = PersonExt::getFaceObjectsEx(*old, &left);
            if (read != kCatalogSuccess) {
                if (i + 1 == refaced.size())
                    result = read;
                continue;
            }
            if (!left || left->empty())
                continue;
            const CorvexObjectPtr smallest = *std::min_element(
                left->begin(), left->end(),
                [](const CorvexObjectPtr& a, const CorvexObjectPtr& b) { return sortFaceIdFunction(a, b) < 0; });
            result = PersonExt::registerPrimaryFaceObjectEx(*old, smallest, changes);
        }
    }
    if (result == kCatalogSuccess && !updatedFaces.isEmpty())
        result = CorvexUtilWrapper::updateObjects(facade::valuesOf(updatedFaces), kCorvexFaceObjectType, changes);
    if (result == kCatalogSuccess && !updatedPersons.isEmpty())
        result = CorvexUtilWrapper::updateObjects(facade::valuesOf(updatedPersons), kCorvexPersonObjectType, changes);
    if (result == kCatalogSuccess && !emptied.empty()) {
        result = CorvexUtilWrapper::removeObjects(emptied, kCorvexPersonObjectType, changes);
        if (result == kCatalogSuccess) {
            QVariantList ids;
            for (const CorvexObjectPtr& p : emptied)
                ids.append(as<CorvexPersonObject>(p)->personId());
            *personIds = ids;
        }
    }
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdatePersonObjects, set.own());
    startRegistering();
    return result;
}

quint32 PersonService::registerFaceObjects(const CorvexObjectPtr& target, const CorvexObjectList& faces,
                                           OptionalIdList* personIds)
{
    if (!target || !personIds)
        return kCatalogFailure;
    if (faces.empty())
        return kCatalogSuccess;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdatePersonObjects, [&](UpdateCorvexObjects* updates) {
        return registerFaceObjects(target, faces, personIds, updates);
    });
}

quint32 PersonService::registerFaceObjectsWithName(const QString& name, const CorvexObjectList& faces,
                                                   quint32 primaryFaceIndex, CorvexObjectPtr* person,
                                                   OptionalIdList* personIds, UpdateCorvexObjects* updates)
{
    if (name.isNull() || !person || !personIds)
        return kCatalogFailure;
    if (faces.empty())
        return kCatalogSuccess;
    person->reset();
    personIds->reset();
    if (primaryFaceIndex >= faces.size())
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const facade::ChangeSet set(updates);
    const CorvexObjectPtr made = createPersonObject(set.get());
    quint32 result = CorvexUtilWrapper::addObjects({made}, kCorvexPersonObjectType, set.get());
    if (result == kCatalogSuccess)
        result = setPersonName(made, name, set.get());
    if (result == kCatalogSuccess)
        result = PersonExt::registerPrimaryFaceObjectEx(*as<CorvexPersonObject>(made), faces[primaryFaceIndex],
                                                         set.get());
    OptionalIdList hidden;
    if (result == kCatalogSuccess)
        result = registerFaceObjects(made, faces, &hidden, set.get());
    if (result == kCatalogSuccess) {
        *person = made;
        *personIds = hidden;
    }
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdatePersonObjects, set.own());
    startRegistering();
    return result;
}

quint32 PersonService::registerFaceObjectsWithName(const QString& name, const CorvexObjectList& faces,
                                                   quint32 primaryFaceIndex, CorvexObjectPtr* person,
                                                   OptionalIdList* personIds)
{
    if (name.isNull() || !person || !personIds)
        return kCatalogFailure;
    if (faces.empty())
        return kCatalogSuccess;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdatePersonObjects, [&](UpdateCorvexObjects* updates) {
        return registerFaceObjectsWithName(name, faces, primaryFaceIndex, person, personIds, updates);
    });
}

quint32 PersonService::registerIgnoreFaces(const CorvexObjectList& faces, OptionalIdList* removePersonIds)
{
    if (faces.empty())
        return kCatalogSuccess;
    OptionalCorvexObjectList persons;
    quint32 result = getPersonObjects(&persons);
    if (result != kCatalogSuccess)
        return result;
    if (!persons)
        return kCatalogSuccess;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    auto updates = std::make_shared<UpdateCorvexObjects>();
    OptionalCorvexObjectList ignore;
    result = getIgnorePersons(&ignore);
    CorvexObjectPtr target;
    if (result == kCatalogSuccess) {
        if (ignore) {
            target = ignore->front();
        } else {
            target = createPersonObject(updates.get());
            auto p = as<CorvexPersonObject>(target);
            PersonExt::setPersonNameEx(*p, QString::fromLatin1(kIgnorePersonName), updates.get());
            PersonExt::setPersonStateEx(*p, QVariant::fromValue(qint64(1)), updates.get());
            result = CorvexUtilWrapper::addObjects({target}, kCorvexPersonObjectType, updates.get());
        }
    }
    if (result == kCatalogSuccess) {
        OptionalIdList ids;
        result = registerFaceObjects(target, faces, &ids, updates.get());
        if (removePersonIds)
            *removePersonIds = ids;
    }
    if (result == kCatalogSuccess) {
        PersonExt::registerPrimaryFaceObjectEx(*as<CorvexPersonObject>(target), faces.front(), updates.get());
        announce(UpdateCorvexObjects::kUpdatePersonObjects, updates);
    }
    startRegistering();
    return result;
}

quint32 PersonService::registerIgnorePersons(const CorvexObjectList& persons)
{
    if (persons.empty())
        return kCatalogSuccess;
    CorvexObjectList faces;
    quint32 read = kCatalogSuccess;
    for (const CorvexObjectPtr& p : persons) {
        const auto person = as<CorvexPersonObject>(p);
        if (!person || isIgnorePerson(p))
            continue;
        OptionalCorvexObjectList own;
        read = PersonExt::getFaceObjectsEx(*person, &own);
        if (own)
            faces.insert(faces.end(), own->begin(), own->end());
    }
    if (read != kCatalogSuccess)
        return read;
    if (faces.empty())
        return kCatalogSuccess;
    OptionalIdList ids;
    return registerIgnoreFaces(faces, &ids);
}
