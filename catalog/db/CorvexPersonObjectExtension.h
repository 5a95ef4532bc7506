// Recording accessors of a person record: each change is written and recorded under the
// person's key in the change set's person properties; the birthday crosses in local time
// and is stored in the catalog's GMT form. (The person's relation operations join these
// with the person and face work of the catalog.)
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexPersonObject.h"

#include <QDateTime>

class CorvexPersonObjectExtension {
public:
    CorvexPersonObjectExtension() = delete;

    static QVariant personIdEx(const CorvexPersonObject& p) { return p.personId(); }
    static QVariant personNameEx(const CorvexPersonObject& p) { return p.personName(); }
    static QVariant relationshipTypeEx(const CorvexPersonObject& p) { return p.relationshipType(); }
    static QVariant personStateEx(const CorvexPersonObject& p) { return p.personState(); }
    static QVariant libraryIdsEx(const CorvexPersonObject& p) { return p.libraryIds(); }
    static QDateTime birthdayEx(const CorvexPersonObject& p);

    static void setPersonNameEx(CorvexPersonObject& p, const QVariant& value, UpdateCorvexObjects* updates);
    static void setRelationshipTypeEx(CorvexPersonObject& p, const QVariant& value, UpdateCorvexObjects* updates);
    static void setPersonStateEx(CorvexPersonObject& p, const QVariant& value, UpdateCorvexObjects* updates);
    // A local date; stored in the catalog's GMT form.
    static void setBirthdayEx(CorvexPersonObject& p, const QDateTime& date, UpdateCorvexObjects* updates);
    // Always written (none allowed) and recorded.
    static void setLibraryIdsEx(CorvexPersonObject& p, const QVariant& value, UpdateCorvexObjects* updates);
};
