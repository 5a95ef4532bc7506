// Face features in the face dictionary: a face can be recognised in new pictures only while
// its feature is registered under a dictionary person that its catalog person owns. These
// steps register features, move them with their faces, refill a person that lost some, and
// make room in a full dictionary by evicting one unnamed person. They neither pause the
// registration nor announce anything; their callers do both.
//
// Every face link change goes through the recording setter, so it stands in the change set
// at once; writing the faces and persons is left to the calling operation.
#include "catalog/db/PersonService.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "wrappers/mnl/MNLHelper.h"

#include <algorithm>

using facade::as;
using facade::intOf;
using FaceExt = CorvexFaceObjectExtension;
using PersonExt = CorvexPersonObjectExtension;

namespace {

QList<qint64> libraryIdsOf(const CorvexPersonObject& person)
{
    QList<qint64> ids;
    for (const QVariant& v : person.libraryIds().toList()) {
        qint64 n = 0;
        if (corvexkey::toInt64(v, &n))
            ids.append(n);
    }
    return ids;
}

QVariantList variantsOf(const QList<qint64>& ids)
{
    QVariantList list;
    for (qint64 id : ids)
        list.append(QVariant::fromValue(id));
    return list;
}

} // namespace

void PersonService::dropFromDictionary(QList<int64_t> persons, QList<std::pair<int64_t, int32_t>> features)
{
    persons.removeAll(-1);
    features.removeIf([&](const std::pair<int64_t, int32_t>& f) { return persons.contains(f.first); });
    if (!persons.isEmpty() || !features.isEmpty())
        MNLHelper::removeFeature(persons, features);
}

quint32 PersonService::registerFeature(const CorvexObjectPtr& object, const QByteArray& feature,
                                       UpdateCorvexObjects* updates)
{
    const auto face = as<CorvexFaceObject>(object);
    if (!face || feature.isEmpty())
        return kCatalogFailure;
    if (!mnlHelper())
        return kCatalogFaceDictionaryError;
    qint64 personId = FaceExt::externalPersonIdOf(*face);
    if (personId == -1) {
        personId = MNLHelper::getNewPersonId();
        if (personId == MNLHelper::kNoPerson)
            return kCatalogFaceDictionaryError;
    } else {
        const qint32 count = MNLHelper::getFeatureIdCount(personId);
        if (count == MNLHelper::kNoCount)
            return kCatalogFaceDictionaryError;
        if (count > 4)
            return kCatalogSuccess; // the dictionary person is full
    }
    qint32 featureId = -1;
    bool newPerson = false;
    if (MNLHelper::registerFeature(feature, personId, &featureId, &newPerson) != 0)
        return kCatalogFaceDictionaryError;
    if (featureId == MNLHelper::kFullFeatureId || featureId < 0)
        return kCatalogSuccess;
    setFaceLibraryIds(*face, featureId, personId, updates);
    return kCatalogSuccess;
}

quint32 PersonService::registerFeature(const CorvexObjectPtr& personObject, const CorvexObjectPtr& faceObject,
                                       const QByteArray& feature, UpdateCorvexObjects* updates)
{
    const auto person = as<CorvexPersonObject>(personObject);
    const auto face = as<CorvexFaceObject>(faceObject);
    if (!person || !face || feature.isEmpty() || FaceExt::featureIdOf(*face) != -1)
        return kCatalogFailure;
    const quint32 result = registerFeature(face, feature, updates);
    if (result != kCatalogSuccess)
        return result;
    if (!libraryIdsOf(*person).isEmpty())
        return kCatalogSuccess;
    const qint64 external = FaceExt::externalPersonIdOf(*face);
    if (external != -1)
        PersonExt::setLibraryIdsEx(*person, QVariantList{QVariant::fromValue(external)}, updates);
    return kCatalogSuccess;
}

quint32 PersonService::registerFeatureToAnyPersonId(const CorvexObjectPtr& personObject,
                                                    const CorvexObjectPtr& faceObject, const QByteArray& feature,
                                                    UpdateCorvexObjects* updates)
{
    const auto person = as<CorvexPersonObject>(personObject);
    const auto face = as<CorvexFaceObject>(faceObject);
    if (!person || !face || feature.isEmpty() || FaceExt::featureIdOf(*face) != -1
        || person->libraryIds().isNull())
        return kCatalogFailure;
    if (!mnlHelper())
        return kCatalogFaceDictionaryError;
    for (qint64 id : libraryIdsOf(*person)) {
        const qint32 count = MNLHelper::getFeatureIdCount(id);
        if (count == MNLHelper::kNoCount)
            return kCatalogFaceDictionaryError;
        if (count >= MNLHelper::kMaxFeaturesPerPerson)
            continue;
        if (id == -1)
            return kCatalogSuccess;
        setFaceLibraryIds(*face, -1, id, updates);
        return registerFeature(face, feature, updates);
    }
    return kCatalogSuccess; // no room: the face stays without a feature
}

quint32 PersonService::removeFeature(const CorvexObjectPtr& object, UpdateCorvexObjects* updates)
{
    const auto face = as<CorvexFaceObject>(object);
    if (!face || FaceExt::featureIdOf(*face) == -1)
        return kCatalogFailure;
    if (!mnlHelper())
        return kCatalogFaceDictionaryError;
    const qint64 person = FaceExt::externalPersonIdOf(*face);
    bool available = false;
    if (MNLHelper::removeFeature(person, FaceExt::featureIdOf(*face), &available) != 0)
        return kCatalogFaceDictionaryError;
    setFaceLibraryIds(*face, -1, person, updates);
    return kCatalogSuccess;
}

quint32 PersonService::removeFeature(const CorvexObjectDictionary* removePersons,
                                     const PersonFaceRelationDictionary* relations, CorvexObjectDictionary* updateFaces,
                                     CorvexObjectDictionary* updatePersons, UpdateCorvexObjects* updates)
{
    if (!relations || !updateFaces)
        return kCatalogFailure;
    QList<int64_t> dropWhole;
    if (removePersons) {
        for (const CorvexObjectPtr& p : facade::valuesOf(*removePersons)) {
            if (const auto person = as<CorvexPersonObject>(p)) {
                for (qint64 id : libraryIdsOf(*person))
                    dropWhole.append(int64_t(id));
            }
        }
    }
    struct Replacement {
        std::shared_ptr<CorvexPersonObject> person;
        std::shared_ptr<CorvexFaceObject> face;
        QByteArray feature;
    };
    std::vector<std::shared_ptr<CorvexFaceObject>> leaving;
    std::vector<Replacement> replacements;
    for (const auto& relation : *relations) {
        const auto person = as<CorvexPersonObject>(relation->person());
        if (!person || (removePersons && facade::holds(*removePersons, person.get())))
            continue;
        int featured = 0;
        const CorvexObjectList leavingFaces = relation->faces();
        for (const CorvexObjectPtr& f : leavingFaces) {
            const auto face = as<CorvexFaceObject>(f);
            if (face && FaceExt::featureIdOf(*face) != -1) {
                leaving.push_back(face);
                ++featured;
            }
        }
        if (featured == 0)
            continue;
        OptionalCorvexObjectList own;
        const quint32 read = PersonExt::getFaceObjectsEx(*person, &own);
        if (read != kCatalogSuccess)
            return read;
        if (!own || own->empty())
            continue;
        if (loadDetailInfoObjects(&*own, kCorvexFaceObjectType) == kCatalogSuccess) {
            int chosen = 0;
            for (const CorvexObjectPtr& f : *own) {
                if (chosen >= featured)
                    break;
                const auto face = as<CorvexFaceObject>(f);
                if (!face || facade::listHolds(leavingFaces, face.get()) || FaceExt::featureIdOf(*face) != -1)
                    continue;
                const auto info = face->faceObjectInfo();
                const auto decoded = info ? FaceInfo::decodeFaceInfo(info->faceSensingData().toByteArray()) : nullptr;
                if (!decoded || decoded->isManual() || decoded->feature().isEmpty())
                    continue;
                replacements.push_back({person, face, decoded->feature()});
                ++chosen;
            }
        }
        releaseDetailInfoObjects(&*own, kCorvexFaceObjectType);
    }
    QList<std::pair<int64_t, int32_t>> pairs;
    for (const auto& face : leaving)
        pairs.append({FaceExt::externalPersonIdOf(*face), FaceExt::featureIdOf(*face)});
    if (!dropWhole.isEmpty() || !pairs.isEmpty()) {
        if (!mnlHelper())
            return kCatalogFaceDictionaryError;
        if (MNLHelper::removeFeature(dropWhole, pairs) != 0)
            return kCatalogFaceDictionaryError;
    }
    for (const auto& face : leaving) {
        setFaceLibraryIds(*face, -1, FaceExt::externalPersonIdOf(*face), updates);
        setObjects(updateFaces, kCorvexFaceObjectType, {face});
    }
    for (const Replacement& r : replacements) {
        // A face without a dictionary person of its own joins one of its person's (a new one
        // would belong to no catalog person).
        quint32 result = kCatalogSuccess;
        if (FaceExt::externalPersonIdOf(*r.face) == -1) {
            result = libraryIdsOf(*r.person).isEmpty() ? registerFeature(r.person, r.face, r.feature, updates)
                                                        : registerFeatureToAnyPersonId(r.person, r.face, r.feature,
                                                                                       updates);
        } else {
            result = registerFeature(r.face, r.feature, updates);
        }
        if (result != kCatalogSuccess)
            return result;
        setObjects(updateFaces, kCorvexFaceObjectType, {r.face});
    }
    for (const auto& relation : *relations) {
        const auto person = as<CorvexPersonObject>(relation->person());
        if (!person)
            continue;
        const QList<qint64> ids = libraryIdsOf(*person);
        if (ids.isEmpty())
            continue;
        QList<qint64> kept;
        for (qint64 id : ids) {
            const auto features = MNLHelper::getFeatureIdList(id);
            if (features && !features->isEmpty())
                kept.append(id);
        }
        if (kept.size() < ids.size()) {
            PersonExt::setLibraryIdsEx(*person, variantsOf(kept), updates);
            if (updatePersons)
                setObjects(updatePersons, kCorvexPersonObjectType, {person});
        }
    }
    return kCatalogSuccess;
}

quint32 PersonService::deleteNoNamedPersonId(bool* room, CorvexObjectList* deletedPersons,
                                             CorvexObjectList* deletedFaces, UpdateCorvexObjects* updates)
{
    if (!mnlHelper())
        return kCatalogFaceDictionaryError;
    const auto registered = MNLHelper::getRegisteredPersonIdList();
    if (!registered)
        return kCatalogFaceDictionaryError;
    if (registered->size() <= kMaxDictionaryPersons) {
        if (room)
            *room = true;
        return kCatalogSuccess;
    }
    OptionalCorvexObjectList unnamed;
    if (CorvexUtilWrapper::getObjectsWithQuery(kCorvexPersonObjectType, QStringLiteral("personState"),
                                               QStringLiteral("=="), QVariant::fromValue(1),
                                               CorvexUtilWrapper::kPropInt, &unnamed)
        != kCatalogSuccess)
        return kCatalogFailure;
    if (room)
        *room = false;
    if (!unnamed || unnamed->empty())
        return kCatalogSuccess;
    CorvexObjectList sorted = *unnamed;
    std::stable_sort(sorted.begin(), sorted.end(), [](const CorvexObjectPtr& a, const CorvexObjectPtr& b) {
        return intOf(as<CorvexPersonObject>(a)->personId()) < intOf(as<CorvexPersonObject>(b)->personId());
    });
    std::shared_ptr<CorvexPersonObject> candidate;
    for (const CorvexObjectPtr& p : sorted) {
        const auto person = as<CorvexPersonObject>(p);
        OptionalCorvexObjectList faces;
        if (!person || PersonExt::getFaceObjectsEx(*person, &faces) != kCatalogSuccess || !faces)
            continue;
        if (faces->size() >= 1 && faces->size() <= 30) {
            candidate = person;
            break;
        }
    }
    if (!candidate)
        return kCatalogSuccess;
    for (qint64 id : libraryIdsOf(*candidate)) {
        if (MNLHelper::removeFeaturesOfPersonalId(id) != 0)
            return kCatalogFaceDictionaryError;
    }
    OptionalCorvexObjectList faces;
    const quint32 read = PersonExt::getFaceObjectsEx(*candidate, &faces);
    if (read != kCatalogSuccess)
        return read;
    if (faces && !faces->empty()) {
        PersonExt::setLibraryIdsEx(*candidate, QVariant(), updates);
        for (const CorvexObjectPtr& f : *faces) {
            if (const auto face = as<CorvexFaceObject>(f))
                setFaceLibraryIds(*face, -1, -1, updates);
        }
    }
    if (room)
        *room = true;
    if (deletedPersons)
        *deletedPersons = {candidate};
    if (deletedFaces)
        *deletedFaces = faces ? *faces : CorvexObjectList();
    return kCatalogSuccess;
}
