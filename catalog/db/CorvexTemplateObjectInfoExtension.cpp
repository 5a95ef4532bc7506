/*
 * Hands the info's setter, the owning file, the property name and the file-detail field to one
 * shared helper, so that writing customData and recording it happen in a single call.
 */
#include "catalog/db/CorvexTemplateObjectInfoExtension.h"

#include "catalog/db/ExtensionRecording.h"
#include "catalog/objects/CorvexFileObject.h"

using Fields = UpdateCorvexObjects::Fields;

void CorvexTemplateObjectInfoExtension::setCustomDataEx(CorvexTemplateObjectInfo& info, const CorvexFileObject* file,
                                                        const QVariant& data, UpdateCorvexObjects* updates)
{
    extrecord::setAlways(info, &CorvexTemplateObjectInfo::setCustomData, data, updates, file, "customData",
                         &Fields::updateFileDetailProperties);
}
