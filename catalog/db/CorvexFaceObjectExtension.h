// Recording accessors of a face record: its face-dictionary link [feature id, external
// person id] and the creation of its face information, each recorded under the face's key
// in the change set's face properties; and the face's person and file, read under the
// face's own lock. A person marked removed (state -2) counts as none.
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexFaceObject.h"

class CorvexFaceObjectInfo;

class CorvexFaceObjectExtension {
public:
    CorvexFaceObjectExtension() = delete;

    static QVariant faceIdEx(const CorvexFaceObject& f) { return f.faceId(); }
    static QVariant libraryIdsEx(const CorvexFaceObject& f) { return f.libraryIds(); }
    static std::shared_ptr<CorvexFaceObjectInfo> faceObjectInfoEx(const CorvexFaceObject& f);

    // Always written and recorded.
    static void setLibraryIdsEx(CorvexFaceObject& f, const QVariant& value, UpdateCorvexObjects* updates);
    // The link as [feature id widened with its sign, external person id].
    static void setFaceLibraryIds(CorvexFaceObject& f, qint32 faceLibraryId, qint64 personLibraryId,
                                  UpdateCorvexObjects* updates);
    // New face information for the face (not stored, not held), under the face's lock.
    static std::shared_ptr<CorvexFaceObjectInfo> createFaceObjectInfoEx(CorvexFaceObject& f,
                                                                        UpdateCorvexObjects* updates);

    // On success the face's person, unless it is hidden (then `person` keeps its value).
    static quint32 getPersonObjectEx(const CorvexFaceObject& f, CorvexObjectPtr* person);
    static quint32 getFileObjectEx(const CorvexFaceObject& f, CorvexObjectPtr* file);
    // The two numbers of the link; -1 where the link has none.
    static qint32 featureIdOf(const CorvexFaceObject& f);
    static qint64 externalPersonIdOf(const CorvexFaceObject& f);
    // An ignored face (feature id -2): left out of its file's and its person's face lists and
    // never a person's primary face. False for none and for objects that are not faces.
    static bool isHiddenFace(const CorvexObject* object);
};
