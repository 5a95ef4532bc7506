// Recording setters of a file's common detail information: each change is written and
// recorded under the file's key in the change set's file-information properties.
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexFileObjectInfo.h"

class CorvexFileObjectInfoExtension {
public:
    CorvexFileObjectInfoExtension() = delete;

    static QVariant fileIdEx(const CorvexFileObjectInfo& info) { return info.fileId(); }
    static QVariant pixelWidthEx(const CorvexFileObjectInfo& info) { return info.pixelWidth(); }
    static QVariant pixelHeightEx(const CorvexFileObjectInfo& info) { return info.pixelHeight(); }
    static QVariant keywordEx(const CorvexFileObjectInfo& info) { return info.keyword(); }
    static QVariant commentEx(const CorvexFileObjectInfo& info) { return info.comment(); }
    static QVariant fileCharacteristic1Ex(const CorvexFileObjectInfo& info) { return info.fileCharacteristic1(); }
    static QVariant fileCharacteristic2Ex(const CorvexFileObjectInfo& info) { return info.fileCharacteristic2(); }
    static QVariant printCountEx(const CorvexFileObjectInfo& info) { return info.printCount(); }
    static QVariant authorEx(const CorvexFileObjectInfo& info) { return info.author(); }
    static QVariant workNameEx(const CorvexFileObjectInfo& info) { return info.workName(); }
    static QVariant copyrightTypeEx(const CorvexFileObjectInfo& info) { return info.copyrightType(); }
    static QVariant attributeTypesEx(const CorvexFileObjectInfo& info) { return info.attributeTypes(); }
    static QVariant browseCountEx(const CorvexFileObjectInfo& info) { return info.browseCount(); }

    static void setPixelWidthEx(CorvexFileObjectInfo& info, const QVariant& value, UpdateCorvexObjects* updates);
    static void setPixelHeightEx(CorvexFileObjectInfo& info, const QVariant& value, UpdateCorvexObjects* updates);
    static void setKeywordEx(CorvexFileObjectInfo& info, const QVariant& value, UpdateCorvexObjects* updates);
    static void setCommentEx(CorvexFileObjectInfo& info, const QVariant& value, UpdateCorvexObjects* updates);
    static void setFileCharacteristic1Ex(CorvexFileObjectInfo& info, const QVariant& value,
                                         UpdateCorvexObjects* updates);
    static void setFileCharacteristic2Ex(CorvexFileObjectInfo& info, const QVariant& value,
                                         UpdateCorvexObjects* updates);
    static void setPrintCountEx(CorvexFileObjectInfo& info, const QVariant& value, UpdateCorvexObjects* updates);
    static void setAuthorEx(CorvexFileObjectInfo& info, const QVariant& value, UpdateCorvexObjects* updates);
    static void setWorkNameEx(CorvexFileObjectInfo& info, const QVariant& value, UpdateCorvexObjects* updates);
    static void setCopyrightTypeEx(CorvexFileObjectInfo& info, const QVariant& value, UpdateCorvexObjects* updates);
    // A list: always written and recorded.
    static void setAttributeTypesEx(CorvexFileObjectInfo& info, const QVariant& value, UpdateCorvexObjects* updates);
    static void setBrowseCountEx(CorvexFileObjectInfo& info, const QVariant& value, UpdateCorvexObjects* updates);
};
