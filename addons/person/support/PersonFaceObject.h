// One face or one person as a thumbnail of the person screens: the picture drawn (the face
// crop or the whole photo), the face and person it stands for, the photo's path and date,
// and the name shown under it (empty: the file name).
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"
#include "controls/collection/GXCollectionViewDelegate.h"
#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class PersonFaceObject : public GXThumbnailCollectionViewItemObject {
public:
    PersonFaceObject(const QString& drawnPath, qint64 faceId, qint64 personId);
    // The thumbnail of a catalog face in the mode (1 the crop, 2 the photo); null for a face
    // without a file.
    static std::shared_ptr<PersonFaceObject> fromFace(const CorvexObjectPtr& face, qint32 mode);
    // The same with what only showing it needs (the crop's path, a catalog read per face, and
    // the photo's access check) left for readDeferred(), for screens of thousands of faces
    // that show a few; `personId` is the person it stands under.
    static std::shared_ptr<PersonFaceObject> fromFaceDeferred(const CorvexObjectPtr& face, qint32 mode,
                                                              qint64 personId);
    // Reads what the faces left unread, in one catalog read.
    static void readDeferred(const QList<std::shared_ptr<PersonFaceObject>>& faces);
    bool isDeferred() const { return m_deferred != nullptr; }

    qint64 faceId() const { return m_faceId; }
    qint64 personId() const { return m_personId; }
    void setPersonId(qint64 id) { m_personId = id; }
    QString label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }
    // The photo the face was found in.
    QString imageFilePath() const { return m_imageFilePath; }
    void setImageFilePath(const QString& path);
    QString faceFilePath() const { return m_faceFilePath; }
    void setFaceFilePath(const QString& path) { m_faceFilePath = path; }
    // Shown under the face in place of an empty name (empty: the photo's file name).
    QString placeHolderString() const { return m_placeHolder; }
    void setPlaceHolderString(const QString& text) { m_placeHolder = text; }
    // The photo's shooting date as the catalog stores it (PersonRecords::takenWallClockOf).
    QDateTime takenWallClock() const { return m_taken; }
    void setTakenWallClock(const QDateTime& taken) { m_taken = taken; }
    // The order of the photo screens: key 1 shooting date (then name), 2 file type (then
    // date, name), 3 file name; order 2 descending. -1, 0 or 1.
    static int compare(const PersonFaceObject& a, const PersonFaceObject& b, qint32 sortKey, qint32 sortOrder);
    // The same over two grid objects, with a SortOrder as context (for the grids' sorts).
    struct SortOrder {
        qint32 sortKey;
        qint32 sortOrder;
    };
    static int compareObjects(const GXCollectionViewItemObject& a, const GXCollectionViewItemObject& b, void* order);
    // The person faces among grid objects, and their photos (each once when `unique`).
    static QList<std::shared_ptr<PersonFaceObject>> facesOf(const GXObjectList& objects);
    static QStringList imagePathsOf(const QList<std::shared_ptr<PersonFaceObject>>& faces, bool unique);
    // Draws the face crop (1) or the whole photo (2).
    void showMode(qint32 mode);
    // The name under it, else its photo's file name.
    QString accessibleName() const override;

private:
    // The catalog face while the crop is unread.
    CorvexObjectPtr m_deferred;
    qint32 m_mode = 1;
    qint64 m_faceId;
    qint64 m_personId;
    QString m_label;
    QString m_imageFilePath;
    // Its file name, which the orders compare.
    QString m_imageFileName;
    QString m_faceFilePath;
    QDateTime m_taken;
    QString m_placeHolder;
};

using PersonFaceObjectPtr = std::shared_ptr<PersonFaceObject>;
