#include "catalog/db/CorvexImageObjectInfoExtension.h"

#include "catalog/db/ExtensionRecording.h"
#include "catalog/objects/CorvexFileObject.h"

using Fields = UpdateCorvexObjects::Fields;

void CorvexImageObjectInfoExtension::setSensingDataEx(CorvexImageObjectInfo& info, const CorvexFileObject* file,
                                                      const QVariant& data, UpdateCorvexObjects* updates)
{
    extrecord::setAlways(info, &CorvexImageObjectInfo::setSensingData, data, updates, file, "sensingData",
                         &Fields::updateFileDetailProperties);
}
