// Recording setters of a PDF file's detail information: page count and password mark. The
// key comes from the owning file; changes are recorded in the file-detail properties.
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexPdfObjectInfo.h"

class CorvexFileObject;

class CorvexPdfObjectInfoExtension {
public:
    CorvexPdfObjectInfoExtension() = delete;
    static QVariant passwordTypeEx(const CorvexPdfObjectInfo& info) { return info.passwordType(); }
    static QVariant pageCountEx(const CorvexPdfObjectInfo& info) { return info.pageCount(); }
    static void setPasswordTypeEx(CorvexPdfObjectInfo& info, const CorvexFileObject* file, const QVariant& value,
                                  UpdateCorvexObjects* updates);
    static void setPageCountEx(CorvexPdfObjectInfo& info, const CorvexFileObject* file, const QVariant& value,
                               UpdateCorvexObjects* updates);
};
