// Recording setters of a face's information: its thumbnail path and its archived face
// information, recorded under the face's key in the change set's face-information
// properties.
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"

class CorvexFaceObjectInfoExtension {
public:
    CorvexFaceObjectInfoExtension() = delete;

    static QVariant faceIdEx(const CorvexFaceObjectInfo& i) { return i.faceId(); }
    static QVariant faceThumbnailFilePathEx(const CorvexFaceObjectInfo& i) { return i.faceThumbnailFilePath(); }
    static QVariant faceSensingDataEx(const CorvexFaceObjectInfo& i) { return i.faceSensingData(); }

    // Written when no path is stored or it differs; recorded in every case.
    static void setFaceThumbnailFilePathEx(CorvexFaceObjectInfo& i, const QVariant& path,
                                           UpdateCorvexObjects* updates);
    // Always written and recorded.
    static void setFaceSensingDataEx(CorvexFaceObjectInfo& i, const QVariant& data, UpdateCorvexObjects* updates);
};
