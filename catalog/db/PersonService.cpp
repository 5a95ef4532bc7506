// Persons and faces as the rest of the system reads them, and the edits of a person's
// profile. Hidden persons (state -2) and hidden faces (feature id -2) never come out of a
// query; the persons a running sensing batch is making stay out of the person list until the
// batch has tied them to their faces.
#include "catalog/db/PersonService.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFaceObjectInfoExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/objects/CorvexUtilManager.h"

using facade::as;
using facade::intOf;

namespace {

// What the query "key == id" finds among the cached objects of the kind, from the cache's
// own lookup by key rather than a pass over every object; false when the id is no whole
// number (the query then answers). Only while the catalog is open.
bool objectsWithKey(int type, const QVariant& id, CorvexObjectList* found)
{
    qint64 key = 0;
    if (!corvexkey::toInt64(id, &key))
        return false;
    CorvexObjectPtr object;
    CorvexUtilManager::getOneToOneRelationshipToCorvexObject(&object, type, QVariant::fromValue(key));
    qint64 own = 0;
    if (object && corvexkey::toInt64(object->primaryKey(), &own) && own == key
        && !CorvexUtilWrapper::isRemovedObject(object.get(), type))
        found->push_back(object);
    return true;
}

} // namespace

// ---- Helpers ----------------------------------------------------------------------------

QString PersonService::dictionaryKey(const QVariant& id)
{
    return UpdateCorvexObjects::dictionaryKey(id);
}

void PersonService::setFaceLibraryIds(CorvexFaceObject& face, qint32 faceLibraryId, qint64 personLibraryId,
                                      UpdateCorvexObjects* updates)
{
    CorvexFaceObjectExtension::setFaceLibraryIds(face, faceLibraryId, personLibraryId, updates);
}

int PersonService::sortFaceIdFunction(const CorvexObjectPtr& a, const CorvexObjectPtr& b)
{
    const auto fa = as<CorvexFaceObject>(a), fb = as<CorvexFaceObject>(b);
    qint64 ia = 0, ib = 0;
    if (!fa || !fb || !corvexkey::toInt64(fa->faceId(), &ia) || !corvexkey::toInt64(fb->faceId(), &ib))
        return 0;
    return ia < ib ? -1 : (ia > ib ? 1 : 0);
}

// ---- The sensing batch's new persons ------------------------------------------------------

void PersonService::setNoFacePersons(const CorvexObjectList& persons)
{
    std::lock_guard guard(m_noFacePersonsLock);
    m_noFacePersons = persons;
}

void PersonService::addNoFacePerson(const CorvexObjectPtr& person)
{
    std::lock_guard guard(m_noFacePersonsLock);
    m_noFacePersons.push_back(person);
}

bool PersonService::isNoFacePerson(const CorvexObject* person) const
{
    std::lock_guard guard(m_noFacePersonsLock);
    for (const CorvexObjectPtr& p : m_noFacePersons) {
        if (p.get() == person)
            return true;
    }
    return false;
}

// ---- Queries ------------------------------------------------------------------------------

quint32 PersonService::getFaceObjectsWithFile(const CorvexObjectPtr& object, OptionalCorvexObjectList* faces)
{
    const auto file = as<CorvexFileObject>(object);
    if (!file || !faces)
        return kCatalogFailure;
    faces->reset();
    return CorvexFileObjectExtension::getFaceObjectsEx(*file, faces);
}

quint32 PersonService::getPersonObject(const CorvexObjectPtr& object, CorvexObjectPtr* person)
{
    const auto face = as<CorvexFaceObject>(object);
    if (!face || !person)
        return kCatalogFailure;
    person->reset();
    return CorvexFaceObjectExtension::getPersonObjectEx(*face, person);
}

quint32 PersonService::getPersonObjects(OptionalCorvexObjectList* persons)
{
    if (!persons)
        return kCatalogFailure;
    persons->reset();
    OptionalCorvexObjectList all;
    const quint32 result = CorvexUtilWrapper::getObjects(&all, kCorvexPersonObjectType);
    if (result != kCatalogSuccess || !all)
        return result;
    CorvexObjectList kept;
    for (const CorvexObjectPtr& p : *all) {
        if (!isNoFacePerson(p.get()))
            kept.push_back(p);
    }
    if (!kept.empty())
        *persons = std::move(kept);
    return result;
}

quint32 PersonService::getPersonObjectsWithName(const QString& name, OptionalCorvexObjectList* persons)
{
    if (name.isNull() || !persons)
        return kCatalogFailure;
    persons->reset();
    OptionalCorvexObjectList found;
    const quint32 result = CorvexUtilWrapper::getObjectsWithQuery(kCorvexPersonObjectType, QStringLiteral("personName"),
                                                                  QStringLiteral("=="), name,
                                                                  CorvexUtilWrapper::kPropObject12, &found);
    if (result == kCatalogSuccess && found && !found->empty())
        *persons = std::move(found);
    return result;
}

quint32 PersonService::getPersonObjectsFromIds(const QVariantList& ids, OptionalCorvexObjectList* persons)
{
    if (!persons)
        return kCatalogFailure;
    if (ids.isEmpty())
        return kCatalogSuccess;
    persons->reset();
    CorvexObjectList gathered;
    quint32 result = kCatalogSuccess;
    const bool open = isCatalogOpen();
    for (const QVariant& id : ids) {
        if (open && objectsWithKey(kCorvexPersonObjectType, id, &gathered))
            continue;
        OptionalCorvexObjectList found;
        result = CorvexUtilWrapper::getObjectsWithQuery(kCorvexPersonObjectType, QStringLiteral("personId"),
                                                        QStringLiteral("=="), id, CorvexUtilWrapper::kPropObject14,
                                                        &found);
        if (found)
            gathered.insert(gathered.end(), found->begin(), found->end());
    }
    if (result == kCatalogSuccess)
        *persons = std::move(gathered);
    return result;
}

quint32 PersonService::getFaceObjectsWithPerson(const CorvexObjectPtr& object, OptionalCorvexObjectList* faces)
{
    const auto person = as<CorvexPersonObject>(object);
    if (!person || !faces)
        return kCatalogFailure;
    faces->reset();
    return CorvexPersonObjectExtension::getFaceObjectsEx(*person, faces);
}

quint32 PersonService::getFaceObjectsFromIds(const QVariantList& ids, OptionalCorvexObjectList* faces)
{
    if (!faces)
        return kCatalogFailure;
    if (ids.isEmpty())
        return kCatalogSuccess;
    faces->reset();
    CorvexObjectList gathered;
    const bool open = isCatalogOpen();
    for (const QVariant& id : ids) {
        if (open && objectsWithKey(kCorvexFaceObjectType, id, &gathered))
            continue;
        OptionalCorvexObjectList found;
        const quint32 result = CorvexUtilWrapper::getObjectsWithQuery(
            kCorvexFaceObjectType, QStringLiteral("faceId"), QStringLiteral("=="), id,
            CorvexUtilWrapper::kPropObject14, &found);
        if (result != kCatalogSuccess)
            return result;
        if (found)
            gathered.insert(gathered.end(), found->begin(), found->end());
    }
    if (!gathered.empty())
        *faces = std::move(gathered);
    return kCatalogSuccess;
}

CorvexObjectPtr PersonService::getPrimaryFaceObject(const CorvexObjectPtr& object)
{
    const auto person = as<CorvexPersonObject>(object);
    if (!person || isNoFacePerson(person.get()))
        return nullptr;
    CorvexObjectPtr face;
    if (CorvexPersonObjectExtension::getPrimaryFaceObjectEx(*person, &face) != kCatalogSuccess)
        return nullptr;
    return face;
}

CorvexObjectPtr PersonService::getFaceFileObject(const CorvexObjectPtr& object)
{
    const auto face = as<CorvexFaceObject>(object);
    if (!face)
        return nullptr;
    CorvexObjectPtr file;
    CorvexFaceObjectExtension::getFileObjectEx(*face, &file);
    if (file)
        markUnreadableFiles({file});
    return file;
}

QString PersonService::getFaceThumbnailFilePath(const CorvexObjectPtr& object)
{
    return getFaceThumbnailFilePaths({object}).value(0);
}

QStringList PersonService::getFaceThumbnailFilePaths(const CorvexObjectList& objects)
{
    CorvexObjectList faces;
    for (const CorvexObjectPtr& object : objects) {
        if (as<CorvexFaceObject>(object))
            faces.push_back(object);
    }
    QStringList paths;
    const bool loaded = !faces.empty() && loadDetailInfoObjects(&faces, kCorvexFaceObjectType) == kCatalogSuccess;
    for (const CorvexObjectPtr& object : objects) {
        const auto face = as<CorvexFaceObject>(object);
        const auto info = face && loaded ? face->faceObjectInfo() : nullptr;
        paths.append(info ? info->faceThumbnailFilePath().toString() : QString());
    }
    if (!faces.empty())
        releaseDetailInfoObjects(&faces, kCorvexFaceObjectType);
    return paths;
}

bool PersonService::isIgnorePerson(const CorvexObjectPtr& object)
{
    const auto person = as<CorvexPersonObject>(object);
    return person && intOf(person->personState(), -9) == 1
        && person->personName().toString() == QLatin1String(kIgnorePersonName);
}

quint32 PersonService::getIgnorePersons(OptionalCorvexObjectList* persons)
{
    if (!persons)
        return kCatalogSuccess;
    persons->reset();
    OptionalCorvexObjectList all;
    const quint32 result = getPersonObjects(&all);
    if (result != kCatalogSuccess || !all)
        return result;
    CorvexObjectList ignore;
    for (const CorvexObjectPtr& p : *all) {
        if (isIgnorePerson(p))
            ignore.push_back(p);
    }
    if (!ignore.empty())
        *persons = std::move(ignore);
    return result;
}

quint32 PersonService::getIgnoreFaces(OptionalCorvexObjectList* faces)
{
    if (!faces)
        return kCatalogSuccess;
    faces->reset();
    OptionalCorvexObjectList persons;
    quint32 result = getIgnorePersons(&persons);
    if (result != kCatalogSuccess || !persons)
        return result;
    CorvexObjectList gathered;
    for (const CorvexObjectPtr& p : *persons) {
        OptionalCorvexObjectList own;
        result = CorvexPersonObjectExtension::getFaceObjectsEx(*as<CorvexPersonObject>(p), &own);
        if (own)
            gathered.insert(gathered.end(), own->begin(), own->end());
    }
    if (result != kCatalogSuccess)
        return result;
    if (!gathered.empty())
        *faces = std::move(gathered);
    return result;
}

// ---- Profile edits ------------------------------------------------------------------------

quint32 PersonService::setPersonName(const CorvexObjectPtr& object, const QString& name, UpdateCorvexObjects* updates)
{
    const auto person = as<CorvexPersonObject>(object);
    if (!person)
        return kCatalogFailure;
    const facade::ChangeSet set(updates);
    using Ext = CorvexPersonObjectExtension;
    if (!name.isEmpty()) {
        Ext::setPersonNameEx(*person, name, set.get());
        Ext::setPersonStateEx(*person, QVariant::fromValue(qint64(2)), set.get());
    } else {
        Ext::setPersonNameEx(*person, QStringLiteral(""), set.get());
        Ext::setPersonStateEx(*person, QVariant::fromValue(qint64(1)), set.get());
        Ext::setBirthdayEx(*person, DBHelperUtility::initDate(), set.get());
        Ext::setRelationshipTypeEx(*person, QVariant::fromValue(qint64(0)), set.get());
    }
    const quint32 result = CorvexUtilWrapper::updateObjects({person}, kCorvexPersonObjectType, set.get());
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdatePersonObjects, set.own());
    return result;
}

quint32 PersonService::setPersonName(const CorvexObjectPtr& person, const QString& name)
{
    if (!as<CorvexPersonObject>(person))
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const quint32 result = withOwnChangeSet(UpdateCorvexObjects::kUpdatePersonObjects, [&](UpdateCorvexObjects* updates) {
        return setPersonName(person, name, updates);
    });
    startRegistering();
    return result;
}

quint32 PersonService::unregisterPersons(const CorvexObjectList& persons)
{
    if (persons.empty())
        return kCatalogSuccess;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    auto updates = std::make_shared<UpdateCorvexObjects>();
    quint32 result = kCatalogSuccess;
    for (const CorvexObjectPtr& p : persons)
        result = setPersonName(p, QString(), updates.get());
    if (result == kCatalogSuccess)
        announce(UpdateCorvexObjects::kUpdatePersonObjects, updates);
    startRegistering();
    return result;
}

quint32 PersonService::setPersonProperties(const CorvexObjectPtr& object, const QString& name, qint32 relationShip,
                                           const QDateTime& birthday, UpdateCorvexObjects* updates)
{
    const auto person = as<CorvexPersonObject>(object);
    if (!person)
        return kCatalogFailure;
    const facade::ChangeSet set(updates);
    using Ext = CorvexPersonObjectExtension;
    if (!name.isNull())
        Ext::setPersonNameEx(*person, name, set.get());
    Ext::setRelationshipTypeEx(*person, QVariant::fromValue(qint64(relationShip)), set.get());
    if (birthday.isValid())
        Ext::setBirthdayEx(*person, birthday, set.get());
    const quint32 result = CorvexUtilWrapper::updateObjects({person}, kCorvexPersonObjectType, set.get());
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdatePersonObjects, set.own());
    return result;
}

quint32 PersonService::setPersonProperties(const CorvexObjectPtr& person, qint32 relationShip,
                                           const QDateTime& birthday)
{
    return setPersonNameAndProperties(person, QString(), relationShip, birthday);
}

quint32 PersonService::setPersonNameAndProperties(const CorvexObjectPtr& person, const QString& name,
                                                  qint32 relationShip, const QDateTime& birthday)
{
    if (!as<CorvexPersonObject>(person))
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const quint32 result = withOwnChangeSet(UpdateCorvexObjects::kUpdatePersonObjects, [&](UpdateCorvexObjects* updates) {
        return setPersonProperties(person, name, relationShip, birthday, updates);
    });
    startRegistering();
    return result;
}

quint32 PersonService::registerPrimaryFaceObject(const CorvexObjectPtr& object, const CorvexObjectPtr& face,
                                                 UpdateCorvexObjects* updates)
{
    const auto person = as<CorvexPersonObject>(object);
    if (!person || !as<CorvexFaceObject>(face))
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const facade::ChangeSet set(updates);
    using Ext = CorvexPersonObjectExtension;
    CorvexObjectPtr current;
    quint32 result = Ext::getPrimaryFaceObjectEx(*person, &current);
    if (result == kCatalogSuccess && current) {
        result = Ext::unregisterPrimaryFaceObjectEx(*person, set.get());
        if (result == kCatalogSuccess)
            result = Ext::registerPrimaryFaceObjectEx(*person, face, set.get());
    }
    if (result == kCatalogSuccess)
        result = CorvexUtilWrapper::updateObjects({person}, kCorvexPersonObjectType, set.get());
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdatePersonObjects, set.own());
    startRegistering();
    return result;
}

quint32 PersonService::registerPrimaryFaceObject(const CorvexObjectPtr& person, const CorvexObjectPtr& face)
{
    if (!person || !face)
        return kCatalogFailure;
    auto updates = std::make_shared<UpdateCorvexObjects>();
    const quint32 result = registerPrimaryFaceObject(person, face, updates.get());
    announce(UpdateCorvexObjects::kUpdatePersonObjects, updates);
    return result;
}
