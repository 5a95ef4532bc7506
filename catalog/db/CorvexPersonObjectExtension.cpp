#include "catalog/db/CorvexPersonObjectExtension.h"

#include "catalog/db/CorvexObjectExtensionUtil.h"
#include "catalog/db/ExtensionRecording.h"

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
