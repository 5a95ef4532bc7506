#include "catalog/db/CorvexFileObjectInfoExtension.h"

#include "catalog/db/ExtensionRecording.h"

using Fields = UpdateCorvexObjects::Fields;

#define INFO_SETTER(Setter, Getter, RawSetter, Name)                                                              \
    void CorvexFileObjectInfoExtension::Setter(CorvexFileObjectInfo& info, const QVariant& value,                \
                                               UpdateCorvexObjects* updates)                                     \
    {                                                                                                            \
        extrecord::setCompared(info, &CorvexFileObjectInfo::Getter, &CorvexFileObjectInfo::RawSetter, value,    \
                               updates, &info, Name, &Fields::updateFileInfoProperties);                         \
    }

INFO_SETTER(setPixelWidthEx, pixelWidth, setPixelWidth, "pixelWidth")
INFO_SETTER(setPixelHeightEx, pixelHeight, setPixelHeight, "pixelHeight")
INFO_SETTER(setKeywordEx, keyword, setKeyword, "keyword")
INFO_SETTER(setCommentEx, comment, setComment, "comment")
INFO_SETTER(setFileCharacteristic1Ex, fileCharacteristic1, setFileCharacteristic1, "fileCharacteristic1")
INFO_SETTER(setFileCharacteristic2Ex, fileCharacteristic2, setFileCharacteristic2, "fileCharacteristic2")
INFO_SETTER(setPrintCountEx, printCount, setPrintCount, "printCount")
INFO_SETTER(setAuthorEx, author, setAuthor, "author")
INFO_SETTER(setWorkNameEx, workName, setWorkName, "workName")
INFO_SETTER(setCopyrightTypeEx, copyrightType, setCopyrightType, "copyrightType")
INFO_SETTER(setBrowseCountEx, browseCount, setBrowseCount, "browseCount")
#undef INFO_SETTER

void CorvexFileObjectInfoExtension::setAttributeTypesEx(CorvexFileObjectInfo& info, const QVariant& value,
                                                        UpdateCorvexObjects* updates)
{
    extrecord::setAlways(info, &CorvexFileObjectInfo::setAttributeTypes, value, updates, &info, "attributeTypes",
                         &Fields::updateFileInfoProperties);
}
