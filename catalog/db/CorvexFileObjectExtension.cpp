#include "catalog/db/CorvexFileObjectExtension.h"

#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexObjectExtensionUtil.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/ExtensionRecording.h"
#include "catalog/db/ExtensionRelations.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/DetailInfoCorvexObject.h"

using Fields = UpdateCorvexObjects::Fields;
using extrecord::setCompared;

namespace {

qint64 intOf(const QVariant& v)
{
    qint64 n = 0;
    return corvexkey::toInt64(v, &n) ? n : 0;
}

int descending(qint64 a, qint64 b)
{
    return a > b ? -1 : (a < b ? 1 : 0);
}

} // namespace

QDateTime CorvexFileObjectExtension::takenDateTimeEx(const CorvexFileObject& file)
{
    return CorvexObjectExtensionUtil::localDateFromGmtDate(file.takenDateTime().toDateTime());
}

std::shared_ptr<CorvexFileObjectInfo> CorvexFileObjectExtension::fileObjectInfoEx(const CorvexFileObject& file)
{
    return file.fileObjectInfo();
}

std::shared_ptr<DetailInfoCorvexObject> CorvexFileObjectExtension::fileDetailInfoObjectEx(const CorvexFileObject& file)
{
    return file.fileDetailInfoObject();
}

void CorvexFileObjectExtension::setTakenDateTimeEx(CorvexFileObject& file, const QDateTime& date,
                                                   UpdateCorvexObjects* updates)
{
    const QDateTime gmt = CorvexObjectExtensionUtil::gmtDateFromLocalDate(date);
    setCompared(file, &CorvexFileObject::takenDateTime, &CorvexFileObject::setTakenDateTime,
                gmt.isValid() ? QVariant(gmt) : QVariant(), updates, &file, "takenDateTime",
                &Fields::updateFileProperties);
}

#define FILE_SETTER(Setter, Getter, RawSetter, Name, Text)                                                        \
    void CorvexFileObjectExtension::Setter(CorvexFileObject& file, const QVariant& value,                       \
                                           UpdateCorvexObjects* updates)                                         \
    {                                                                                                            \
        setCompared(file, &CorvexFileObject::Getter, &CorvexFileObject::RawSetter, value, updates, &file, Name,  \
                    &Fields::updateFileProperties, Text);                                                        \
    }

FILE_SETTER(setRatingEx, rating, setRating, "rating", extvalues::Text::Canonical)
FILE_SETTER(setFileNameEx, fileName, setFileName, "fileName", extvalues::Text::Exact)
FILE_SETTER(setFolderPathEx, folderPath, setFolderPath, "folderPath", extvalues::Text::Exact)
FILE_SETTER(setFileTypeEx, fileType, setFileType, "fileType", extvalues::Text::Canonical)
FILE_SETTER(setFileSizeEx, fileSize, setFileSize, "fileSize", extvalues::Text::Canonical)
FILE_SETTER(setCreateDateTimeEx, createDateTime, setCreateDateTime, "createDateTime", extvalues::Text::Canonical)
FILE_SETTER(setUpdateDateTimeEx, updateDateTime, setUpdateDateTime, "updateDateTime", extvalues::Text::Canonical)
FILE_SETTER(setFileStateEx, fileState, setFileState, "fileState", extvalues::Text::Canonical)
#undef FILE_SETTER

std::shared_ptr<CorvexFileObjectInfo> CorvexFileObjectExtension::createFileObjectInfoEx(CorvexFileObject& file,
                                                                                        UpdateCorvexObjects* updates)
{
    auto info = file.createFileObjectInfo();
    extrecord::record(updates, &file, "fileObjectInfo", &Fields::updateFileProperties);
    return info;
}

std::shared_ptr<DetailInfoCorvexObject> CorvexFileObjectExtension::createDetailInfoCorvexObjectEx(
    CorvexFileObject& file, UpdateCorvexObjects* updates)
{
    auto info = file.createDetailInfoCorvexObject();
    extrecord::record(updates, &file, "fileDetailInfoObject", &Fields::updateFileProperties);
    return info;
}

quint32 CorvexFileObjectExtension::getEventMasterObjectsEx(const CorvexFileObject& file,
                                                           OptionalCorvexObjectList* masters)
{
    return extrelation::readKept(file, &CorvexFileObject::getEventMasterObjects, masters, [](const CorvexObjectPtr& m) {
        return !CorvexUtilWrapper::isRemovedObject(m.get(), kCorvexEventMasterObjectType);
    });
}

quint32 CorvexFileObjectExtension::getFaceObjectsEx(const CorvexFileObject& file, OptionalCorvexObjectList* faces)
{
    return extrelation::readKept(file, &CorvexFileObject::getFaceObjects, faces, [](const CorvexObjectPtr& o) {
        return !CorvexFaceObjectExtension::isHiddenFace(o.get());
    });
}

quint32 CorvexFileObjectExtension::registerFaceObjectsEx(CorvexFileObject& file, const CorvexObjectList& faces,
                                                         UpdateCorvexObjects* updates)
{
    return registerFaceObjectsEx(file, faces, nullptr, updates);
}

quint32 CorvexFileObjectExtension::registerFaceObjectsEx(CorvexFileObject& file, const CorvexObjectList& faces,
                                                         const ICorvexCancel* cancel, UpdateCorvexObjects* updates)
{
    return extrelation::changeRelation(file, &CorvexFileObject::registerFaceObjects, faces, cancel, updates,
                                       &UpdateCorvexObjects::setRegisteredFileFaces);
}

quint32 CorvexFileObjectExtension::unregisterFaceObjectsEx(CorvexFileObject& file, const CorvexObjectList& faces,
                                                           UpdateCorvexObjects* updates)
{
    return unregisterFaceObjectsEx(file, faces, nullptr, updates);
}

quint32 CorvexFileObjectExtension::unregisterFaceObjectsEx(CorvexFileObject& file, const CorvexObjectList& faces,
                                                           const ICorvexCancel* cancel, UpdateCorvexObjects* updates)
{
    return extrelation::changeRelation(file, &CorvexFileObject::unregisterFaceObjects, faces, cancel, updates,
                                       &UpdateCorvexObjects::setUnregisteredFileFaces);
}

int CorvexFileObjectExtension::compareTakenDateTime(const CorvexFileObject& a, const CorvexFileObject& b)
{
    return extvalues::compare(a.takenDateTime(), b.takenDateTime());
}

int CorvexFileObjectExtension::compareThreeContents(const CorvexFileObject& a, const CorvexFileObject& b)
{
    if (const int c = descending(intOf(a.rating()), intOf(b.rating())))
        return c;
    const auto ia = a.fileObjectInfo(), ib = b.fileObjectInfo();
    const qint64 pa = ia ? intOf(ia->printCount()) : 0, pb = ib ? intOf(ib->printCount()) : 0;
    if (const int c = descending(pa, pb))
        return c;
    const qint64 ba = ia ? intOf(ia->browseCount()) : 0, bb = ib ? intOf(ib->browseCount()) : 0;
    return descending(ba, bb);
}

int CorvexFileObjectExtension::compareFourContents(const CorvexFileObject& a, const CorvexFileObject& b)
{
    if (const int c = compareThreeContents(a, b))
        return c;
    return compareTakenDateTime(a, b);
}
