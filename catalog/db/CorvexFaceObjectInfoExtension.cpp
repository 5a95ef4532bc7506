#include "catalog/db/CorvexFaceObjectInfoExtension.h"

#include "catalog/db/ExtensionRecording.h"

using Fields = UpdateCorvexObjects::Fields;

void CorvexFaceObjectInfoExtension::setFaceThumbnailFilePathEx(CorvexFaceObjectInfo& i, const QVariant& path,
                                                               UpdateCorvexObjects* updates)
{
    const QVariant stored = i.faceThumbnailFilePath();
    if (stored.isNull() || !extvalues::same(stored, path, extvalues::Text::Exact))
        i.setFaceThumbnailFilePath(path);
    extrecord::record(updates, &i, "faceThumbnailFilePath", &Fields::updateFaceInfoProperties);
}

void CorvexFaceObjectInfoExtension::setFaceSensingDataEx(CorvexFaceObjectInfo& i, const QVariant& data,
                                                         UpdateCorvexObjects* updates)
{
    extrecord::setAlways(i, &CorvexFaceObjectInfo::setFaceSensingData, data, updates, &i, "faceSensingData",
                         &Fields::updateFaceInfoProperties);
}
