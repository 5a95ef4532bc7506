// Recording accessors of a face record: its face-dictionary link [feature id, external
// person id] and the creation of its face information, each recorded under the face's key
// in the change set's face properties.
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
};
