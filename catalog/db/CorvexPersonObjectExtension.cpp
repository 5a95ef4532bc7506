#include "catalog/db/CorvexPersonObjectExtension.h"

#include "catalog/db/CorvexObjectExtensionUtil.h"
#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/ExtensionRecording.h"
#include "catalog/db/ExtensionRelations.h"
#include "catalog/objects/CorvexFaceObject.h"

using Fields = UpdateCorvexObjects::Fields;

QDateTime CorvexPersonObjectExtension::birthdayEx(const CorvexPersonObject& p)
{
    return CorvexObjectExtensionUtil::localDateFromGmtDate(p.birthday().toDateTime());
}

#define PERSON_SETTER(Setter, Getter, RawSetter, Name)                                                            \
    void CorvexPersonObjectExtension::Setter(CorvexPersonObject& p, const QVariant& value,                       \
                                             UpdateCorvexObjects* updates)                                       \
    {                                                                                                            \
        extrecord::setCompared(p, &CorvexPersonObject::Getter, &CorvexPersonObject::RawSetter, value, updates,  \
                               &p, Name, &Fields::updatePersonProperties, extvalues::Text::Exact);               \
    }
PERSON_SETTER(setPersonNameEx, personName, setPersonName, "personName")
PERSON_SETTER(setRelationshipTypeEx, relationshipType, setRelationshipType, "relationshipType")
PERSON_SETTER(setPersonStateEx, personState, setPersonState, "personState")
#undef PERSON_SETTER

void CorvexPersonObjectExtension::setBirthdayEx(CorvexPersonObject& p, const QDateTime& date,
                                                UpdateCorvexObjects* updates)
{
    const QDateTime gmt = CorvexObjectExtensionUtil::gmtDateFromLocalDate(date);
    extrecord::setCompared(p, &CorvexPersonObject::birthday, &CorvexPersonObject::setBirthday,
                           gmt.isValid() ? QVariant(gmt) : QVariant(), updates, &p, "birthday",
                           &Fields::updatePersonProperties);
}

void CorvexPersonObjectExtension::setLibraryIdsEx(CorvexPersonObject& p, const QVariant& value,
                                                  UpdateCorvexObjects* updates)
{
    extrecord::setAlways(p, &CorvexPersonObject::setLibraryIds, value, updates, &p, "libraryIds",
                         &Fields::updatePersonProperties);
}

quint32 CorvexPersonObjectExtension::getPrimaryFaceObjectEx(const CorvexPersonObject& p, CorvexObjectPtr* face)
{
    std::lock_guard guard(p.objectMonitor());
    CorvexObjectPtr primary;
    const quint32 result = CorvexUtilWrapper::convertCorvexError(p.getPrimaryFaceObject(&primary));
    if (result == kCatalogSuccess && face && !CorvexFaceObjectExtension::isHiddenFace(primary.get()))
        *face = std::move(primary);
    return result;
}

quint32 CorvexPersonObjectExtension::registerPrimaryFaceObjectEx(CorvexPersonObject& p, const CorvexObjectPtr& face,
                                                                 UpdateCorvexObjects* updates)
{
    std::lock_guard guard(p.objectMonitor());
    const quint32 result = CorvexUtilWrapper::convertCorvexError(p.registerPrimaryFaceObject(face));
    if (updates)
        updates->setRegisteredPersonPrimFace(&p, face);
    return result;
}

quint32 CorvexPersonObjectExtension::unregisterPrimaryFaceObjectEx(CorvexPersonObject& p, UpdateCorvexObjects* updates)
{
    std::lock_guard guard(p.objectMonitor());
    CorvexObjectPtr old;
    p.getPrimaryFaceObject(&old);
    const quint32 result = CorvexUtilWrapper::convertCorvexError(p.unregisterPrimaryFaceObject());
    if (updates && old)
        updates->setUnregisteredPersonPrimFace(&p, old);
    return result;
}

quint32 CorvexPersonObjectExtension::getFaceObjectsEx(const CorvexPersonObject& p, OptionalCorvexObjectList* faces)
{
    return extrelation::readKept(p, &CorvexPersonObject::getFaceObjects, faces, [](const CorvexObjectPtr& f) {
        return f && !CorvexFaceObjectExtension::isHiddenFace(f.get());
    });
}

quint32 CorvexPersonObjectExtension::registerFaceObjectsEx(CorvexPersonObject& p, const CorvexObjectList& faces,
                                                           UpdateCorvexObjects* updates)
{
    return registerFaceObjectsEx(p, faces, nullptr, updates);
}

quint32 CorvexPersonObjectExtension::registerFaceObjectsEx(CorvexPersonObject& p, const CorvexObjectList& faces,
                                                           const ICorvexCancel* cancel, UpdateCorvexObjects* updates)
{
    return extrelation::changeRelation(p, &CorvexPersonObject::registerFaceObjects, faces, cancel, updates,
                                       &UpdateCorvexObjects::setRegisteredPersonFaces);
}

quint32 CorvexPersonObjectExtension::unregisterFaceObjectsEx(CorvexPersonObject& p, const CorvexObjectList& faces,
                                                             UpdateCorvexObjects* updates)
{
    return unregisterFaceObjectsEx(p, faces, nullptr, updates);
}

quint32 CorvexPersonObjectExtension::unregisterFaceObjectsEx(CorvexPersonObject& p, const CorvexObjectList& faces,
                                                             const ICorvexCancel* cancel, UpdateCorvexObjects* updates)
{
    return extrelation::changeRelation(p, &CorvexPersonObject::unregisterFaceObjects, faces, cancel, updates,
                                       &UpdateCorvexObjects::setUnregisteredPersonFaces);
}

int CorvexPersonObjectExtension::comparePersonId(const CorvexPersonObject& a, const CorvexPersonObject& b)
{
    return extvalues::compare(a.personId(), b.personId());
}
