// Recording setter of an image file's detail information: its sensing data, always written.
// The key comes from the owning file; the change is recorded in the file-detail properties.
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexImageObjectInfo.h"

class CorvexFileObject;

class CorvexImageObjectInfoExtension {
public:
    CorvexImageObjectInfoExtension() = delete;
    static QVariant sensingDataEx(const CorvexImageObjectInfo& info) { return info.sensingData(); }
    // Always written and recorded.
    static void setSensingDataEx(CorvexImageObjectInfo& info, const CorvexFileObject* file, const QVariant& data,
                                 UpdateCorvexObjects* updates);
};
