#include "catalog/db/CorvexFaceObjectExtension.h"

#include "catalog/db/ExtensionRecording.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"

using Fields = UpdateCorvexObjects::Fields;

std::shared_ptr<CorvexFaceObjectInfo> CorvexFaceObjectExtension::faceObjectInfoEx(const CorvexFaceObject& f)
{
    return f.faceObjectInfo();
}

void CorvexFaceObjectExtension::setLibraryIdsEx(CorvexFaceObject& f, const QVariant& value,
                                                UpdateCorvexObjects* updates)
{
    extrecord::setAlways(f, &CorvexFaceObject::setLibraryIds, value, updates, &f, "libraryIds",
                         &Fields::updateFaceProperties);
}

void CorvexFaceObjectExtension::setFaceLibraryIds(CorvexFaceObject& f, qint32 faceLibraryId, qint64 personLibraryId,
                                                  UpdateCorvexObjects* updates)
{
    const QVariantList ids{QVariant::fromValue(qint64(faceLibraryId)), QVariant::fromValue(personLibraryId)};
    setLibraryIdsEx(f, ids, updates);
}

std::shared_ptr<CorvexFaceObjectInfo> CorvexFaceObjectExtension::createFaceObjectInfoEx(CorvexFaceObject& f,
                                                                                        UpdateCorvexObjects* updates)
{
    std::lock_guard guard(f.objectMonitor());
    auto info = f.createFaceObjectInfo();
    extrecord::record(updates, &f, "faceObjectInfo", &Fields::updateFaceProperties);
    return info;
}
