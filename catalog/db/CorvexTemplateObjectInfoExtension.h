// Recording setter of a template file's detail information: its custom data, always
// written. The key comes from the owning file; the change is recorded in the file-detail
// properties.
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexTemplateObjectInfo.h"

class CorvexFileObject;

class CorvexTemplateObjectInfoExtension {
public:
    CorvexTemplateObjectInfoExtension() = delete;
    static QVariant customDataEx(const CorvexTemplateObjectInfo& info) { return info.customData(); }
    // Always written and recorded.
    static void setCustomDataEx(CorvexTemplateObjectInfo& info, const CorvexFileObject* file, const QVariant& data,
                                UpdateCorvexObjects* updates);
};
