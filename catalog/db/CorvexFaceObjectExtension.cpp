#include "catalog/db/CorvexFaceObjectExtension.h"

#include "catalog/db/CorvexUtilWrapper.h"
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

quint32 CorvexFaceObjectExtension::getPersonObjectEx(const CorvexFaceObject& f, CorvexObjectPtr* person)
{
    std::lock_guard guard(f.objectMonitor());
    CorvexObjectPtr found;
    const quint32 result = CorvexUtilWrapper::convertCorvexError(f.getPersonObject(&found));
    if (result == kCatalogSuccess && person && found
        && !CorvexUtilWrapper::isRemovedObject(found.get(), kCorvexPersonObjectType))
        *person = std::move(found);
    return result;
}

quint32 CorvexFaceObjectExtension::getFileObjectEx(const CorvexFaceObject& f, CorvexObjectPtr* file)
{
    std::lock_guard guard(f.objectMonitor());
    CorvexObjectPtr found;
    const quint32 result = CorvexUtilWrapper::convertCorvexError(f.getFileObject(&found));
    if (file)
        *file = std::move(found);
    return result;
}

namespace {

qint64 linkPart(const CorvexFaceObject& f, int index)
{
    const QVariantList ids = f.libraryIds().toList();
    qint64 n = -1;
    if (ids.size() > index && corvexkey::toInt64(ids.at(index), &n))
        return n;
    return -1;
}

} // namespace

qint32 CorvexFaceObjectExtension::featureIdOf(const CorvexFaceObject& f)
{
    return qint32(linkPart(f, 0));
}

qint64 CorvexFaceObjectExtension::externalPersonIdOf(const CorvexFaceObject& f)
{
    return linkPart(f, 1);
}

bool CorvexFaceObjectExtension::isHiddenFace(const CorvexObject* object)
{
    const auto* face = dynamic_cast<const CorvexFaceObject*>(object);
    return face && featureIdOf(*face) == -2;
}
