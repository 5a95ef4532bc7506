// The catalog database's operations on a file record: every property change is written and
// recorded in a change set in one step, the taken date is handed out in local time (it is
// stored in the catalog's GMT form), and the file's faces and event masters are read with
// hidden records left out. The facade changes file records only through these.
#pragma once

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexFileObject.h"

#include <QDateTime>

class CorvexFileObjectInfo;
class DetailInfoCorvexObject;
class ICorvexCancel;

class CorvexFileObjectExtension {
public:
    CorvexFileObjectExtension() = delete;

    static QVariant fileIdEx(const CorvexFileObject& file) { return file.fileId(); }
    // The stored taken date as a local date.
    static QDateTime takenDateTimeEx(const CorvexFileObject& file);
    static QVariant ratingEx(const CorvexFileObject& file) { return file.rating(); }
    static QVariant fileNameEx(const CorvexFileObject& file) { return file.fileName(); }
    static QVariant folderPathEx(const CorvexFileObject& file) { return file.folderPath(); }
    static QVariant fileTypeEx(const CorvexFileObject& file) { return file.fileType(); }
    static QVariant fileSizeEx(const CorvexFileObject& file) { return file.fileSize(); }
    static QVariant createDateTimeEx(const CorvexFileObject& file) { return file.createDateTime(); }
    static QVariant updateDateTimeEx(const CorvexFileObject& file) { return file.updateDateTime(); }
    static QVariant fileStateEx(const CorvexFileObject& file) { return file.fileState(); }
    static std::shared_ptr<CorvexFileObjectInfo> fileObjectInfoEx(const CorvexFileObject& file);
    static std::shared_ptr<DetailInfoCorvexObject> fileDetailInfoObjectEx(const CorvexFileObject& file);

    // Setters with comparison: an equal value (or none over a stored value) writes nothing.
    // The taken date is given in local time and stored in its GMT form.
    static void setTakenDateTimeEx(CorvexFileObject& file, const QDateTime& date, UpdateCorvexObjects* updates);
    static void setRatingEx(CorvexFileObject& file, const QVariant& value, UpdateCorvexObjects* updates);
    // Names and folders compare byte for byte: two spellings are two files here.
    static void setFileNameEx(CorvexFileObject& file, const QVariant& value, UpdateCorvexObjects* updates);
    static void setFolderPathEx(CorvexFileObject& file, const QVariant& value, UpdateCorvexObjects* updates);
    static void setFileTypeEx(CorvexFileObject& file, const QVariant& value, UpdateCorvexObjects* updates);
    static void setFileSizeEx(CorvexFileObject& file, const QVariant& value, UpdateCorvexObjects* updates);
    static void setCreateDateTimeEx(CorvexFileObject& file, const QVariant& value, UpdateCorvexObjects* updates);
    static void setUpdateDateTimeEx(CorvexFileObject& file, const QVariant& value, UpdateCorvexObjects* updates);
    static void setFileStateEx(CorvexFileObject& file, const QVariant& value, UpdateCorvexObjects* updates);
    // New detail information for the file (not stored, not held), recorded as a change.
    static std::shared_ptr<CorvexFileObjectInfo> createFileObjectInfoEx(CorvexFileObject& file,
                                                                        UpdateCorvexObjects* updates);
    static std::shared_ptr<DetailInfoCorvexObject> createDetailInfoCorvexObjectEx(CorvexFileObject& file,
                                                                                  UpdateCorvexObjects* updates);

    // Related objects (codes 0, 2, 5). The reads write their out-reference on success only.
    static quint32 getEventMasterObjectsEx(const CorvexFileObject& file, OptionalCorvexObjectList* masters);
    static quint32 getFaceObjectsEx(const CorvexFileObject& file, OptionalCorvexObjectList* faces);
    // Record the relation whatever the object layer answered.
    static quint32 registerFaceObjectsEx(CorvexFileObject& file, const CorvexObjectList& faces,
                                         UpdateCorvexObjects* updates);
    static quint32 registerFaceObjectsEx(CorvexFileObject& file, const CorvexObjectList& faces,
                                         const ICorvexCancel* cancel, UpdateCorvexObjects* updates);
    static quint32 unregisterFaceObjectsEx(CorvexFileObject& file, const CorvexObjectList& faces,
                                           UpdateCorvexObjects* updates);
    static quint32 unregisterFaceObjectsEx(CorvexFileObject& file, const CorvexObjectList& faces,
                                           const ICorvexCancel* cancel, UpdateCorvexObjects* updates);

    // Sort comparators: -1, 0 or 1 for `a` against `b`.
    static int compareTakenDateTime(const CorvexFileObject& a, const CorvexFileObject& b);
    // Rating, then print count, then browse count, each higher first; the detail
    // information must be loaded.
    static int compareThreeContents(const CorvexFileObject& a, const CorvexFileObject& b);
    // The three above, then the taken date, earlier first.
    static int compareFourContents(const CorvexFileObject& a, const CorvexFileObject& b);
};
