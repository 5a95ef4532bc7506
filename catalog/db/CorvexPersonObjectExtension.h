// Recording accessors of a person record: each change is written and recorded under the
// person's key in the change set's person properties; the birthday crosses in local time
// and is stored in the catalog's GMT form. The person's relations (its faces and its primary
// face) run under the person's own lock, with the engine's code turned into a catalog code;
// a relation change is recorded whatever the object layer answered. Faces whose feature id
// is -2 are hidden: they are left out of the face list and never given out as primary face.
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexPersonObject.h"

#include <QDateTime>

class ICorvexCancel;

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

    // On success the primary face (none when there is none); a hidden face is not written.
    static quint32 getPrimaryFaceObjectEx(const CorvexPersonObject& p, CorvexObjectPtr* face);
    static quint32 registerPrimaryFaceObjectEx(CorvexPersonObject& p, const CorvexObjectPtr& face,
                                               UpdateCorvexObjects* updates);
    // Records the former primary face, when there was one.
    static quint32 unregisterPrimaryFaceObjectEx(CorvexPersonObject& p, UpdateCorvexObjects* updates);
    // On success a new list (empty when none) without hidden faces.
    static quint32 getFaceObjectsEx(const CorvexPersonObject& p, OptionalCorvexObjectList* faces);
    static quint32 registerFaceObjectsEx(CorvexPersonObject& p, const CorvexObjectList& faces,
                                         UpdateCorvexObjects* updates);
    static quint32 registerFaceObjectsEx(CorvexPersonObject& p, const CorvexObjectList& faces,
                                         const ICorvexCancel* cancel, UpdateCorvexObjects* updates);
    static quint32 unregisterFaceObjectsEx(CorvexPersonObject& p, const CorvexObjectList& faces,
                                           UpdateCorvexObjects* updates);
    static quint32 unregisterFaceObjectsEx(CorvexPersonObject& p, const CorvexObjectList& faces,
                                           const ICorvexCancel* cancel, UpdateCorvexObjects* updates);
    static int comparePersonId(const CorvexPersonObject& a, const CorvexPersonObject& b);
};
