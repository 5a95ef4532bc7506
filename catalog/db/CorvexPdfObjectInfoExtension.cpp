#include "catalog/db/CorvexPdfObjectInfoExtension.h"

#include "catalog/db/ExtensionRecording.h"
#include "catalog/objects/CorvexFileObject.h"

using Fields = UpdateCorvexObjects::Fields;

void CorvexPdfObjectInfoExtension::setPasswordTypeEx(CorvexPdfObjectInfo& info, const CorvexFileObject* file,
                                                     const QVariant& value, UpdateCorvexObjects* updates)
{
    extrecord::setCompared(info, &CorvexPdfObjectInfo::passwordType, &CorvexPdfObjectInfo::setPasswordType, value,
                           updates, file, "passwordType", &Fields::updateFileDetailProperties);
}

void CorvexPdfObjectInfoExtension::setPageCountEx(CorvexPdfObjectInfo& info, const CorvexFileObject* file,
                                                  const QVariant& value, UpdateCorvexObjects* updates)
{
    extrecord::setCompared(info, &CorvexPdfObjectInfo::pageCount, &CorvexPdfObjectInfo::setPageCount, value,
                           updates, file, "pageCount", &Fields::updateFileDetailProperties);
}
