/*
 * Holds what a grid cell knows about one face and fills it from the catalog in two stages.
 * fromFaceDeferred takes the photo's data and keeps the face record in m_deferred; readDeferred
 * later asks for the crops of many faces in one call and clears m_deferred. fromFace runs both
 * stages for a single face. m_mode chooses the picture drawn, and the compare functions order the
 * faces for the grid.
 */
#include "addons/person/support/PersonFaceObject.h"

#include "addons/person/data/PersonRecords.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/util/FileUtility.h"

#include <QFileInfo>

PersonFaceObject::PersonFaceObject(const QString& drawnPath, qint64 faceId, qint64 personId)
    : GXThumbnailCollectionViewItemObject(drawnPath)
    , m_faceId(faceId)
    , m_personId(personId)
{
    setAcceptsCanAddObjectChecks(false);
}

void PersonFaceObject::setImageFilePath(const QString& path)
{
    m_imageFilePath = path;
    // Kept ready because compare reads the name again and again during a sort.
    m_imageFileName = QFileInfo(path).fileName();
}

void PersonFaceObject::showMode(qint32 mode)
{
    m_mode = mode;
    // Mode 2 draws the whole photo, any other mode the crop. The loaded image is dropped only when
    // the path really changes, so setting the same mode twice costs no reload.
    const QString path = mode == 2 ? m_imageFilePath : m_faceFilePath;
    if (path == filePath())
        return;
    setImage(QImage());
    setFilePath(path);
}

std::shared_ptr<PersonFaceObject> PersonFaceObject::fromFace(const CorvexObjectPtr& face, qint32 mode)
{
    CorvexObjectPtr person;
    CORVEXHelper::instance()->getPersonObject(face, &person);
    auto object = fromFaceDeferred(face, mode, PersonRecords::personIdOf(person));
    if (object)
        readDeferred({object});
    return object;
}

std::shared_ptr<PersonFaceObject> PersonFaceObject::fromFaceDeferred(const CorvexObjectPtr& face, qint32 mode,
                                                                     qint64 personId)
{
    // A face without a photo record gives no object, so callers must expect null.
    const CorvexObjectPtr file = PersonRecords::photoOfFace(face);
    if (!file)
        return nullptr;
    const QString photo = PersonRecords::filePathOf(file);
    // The photo's path is known now; a crop's path is not, so outside mode 2 the drawn path stays
    // empty until readDeferred.
    auto object = std::make_shared<PersonFaceObject>(mode == 2 ? photo : QString(), PersonRecords::faceIdOf(face),
                                                     personId);
    object->m_deferred = face;
    object->m_mode = mode;
    object->setImageFilePath(photo);
    object->setTakenWallClock(PersonRecords::takenWallClockOf(file));
    return object;
}

void PersonFaceObject::readDeferred(const QList<std::shared_ptr<PersonFaceObject>>& faces)
{
    QList<std::shared_ptr<PersonFaceObject>> unread;
    CorvexObjectList records;
    for (const std::shared_ptr<PersonFaceObject>& face : faces) {
        // Null entries and faces already read are skipped, so a second call on the same faces does
        // not ask the catalog again. The two lists grow together, and their shared index ties each
        // crop to its face below.
        if (face && face->m_deferred) {
            unread.append(face);
            records.push_back(face->m_deferred);
        }
    }
    if (unread.isEmpty())
        return;
    CORVEXHelper* helper = CORVEXHelper::instance();
    const QStringList crops = helper->getFaceThumbnailFilePaths(records);
    for (qsizetype i = 0; i < unread.size(); ++i) {
        const std::shared_ptr<PersonFaceObject>& face = unread[i];
        // The check marks a photo the user can no longer read in the catalog.
        helper->getFaceFileObject(face->m_deferred);
        // Cleared only after the check has used the record; from here on the face counts as read.
        face->m_deferred = nullptr;
        // value() gives an empty path if fewer crops than faces come back.
        face->setFaceFilePath(crops.value(i));
        // In mode 2 the photo is already the drawn file; the crop's path just waits for a later
        // showMode.
        if (face->m_mode != 2)
            face->setFilePath(face->m_faceFilePath);
    }
}

int PersonFaceObject::compare(const PersonFaceObject& a, const PersonFaceObject& b, qint32 sortKey, qint32 sortOrder)
{
    // The names only when the order comes down to them: a sort by date compares thousands of
    // faces that differ in date.
    const auto nameOf = [](const PersonFaceObject& o) -> const QString& { return o.m_imageFileName; };
    const auto sign = [](qint64 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    const auto byName = [&] { return sign(FileUtility::comparePath(nameOf(a), nameOf(b))); };
    const auto byDate = [&] {
        if (a.takenWallClock() == b.takenWallClock())
            return 0;
        return a.takenWallClock() < b.takenWallClock() ? -1 : 1;
    };
    int result = 0;
    // Key 1 goes by time taken, key 2 by file suffix and then time, and both settle ties by name;
    // key 3 goes by name alone. Under key 2, a.jpg against b.PNG gives -1, since jpg comes before
    // png without regard to case, and sort order 2 turns that into 1. Order 2 reverses the
    // tie-breaks too.
    switch (sortKey) {
    case 1:
        result = byDate();
        if (result == 0)
            result = byName();
        break;
    case 2:
        result = sign(QFileInfo(nameOf(a)).suffix().compare(QFileInfo(nameOf(b)).suffix(), Qt::CaseInsensitive));
        if (result == 0)
            result = byDate();
        if (result == 0)
            result = byName();
        break;
    case 3:
        result = byName();
        break;
    default:
        return 0;
    }
    return sortOrder == 2 ? -result : result;
}

int PersonFaceObject::compareObjects(const GXCollectionViewItemObject& a, const GXCollectionViewItemObject& b,
                                     void* order)
{
    const auto* x = dynamic_cast<const PersonFaceObject*>(&a);
    const auto* y = dynamic_cast<const PersonFaceObject*>(&b);
    // The cast is unchecked: order must point to a SortOrder or be null. A null order, or an
    // object that is not a face, compares as equal.
    const auto* o = static_cast<const SortOrder*>(order);
    return x && y && o ? compare(*x, *y, o->sortKey, o->sortOrder) : 0;
}

QList<std::shared_ptr<PersonFaceObject>> PersonFaceObject::facesOf(const GXObjectList& objects)
{
    QList<std::shared_ptr<PersonFaceObject>> faces;
    for (const GXCollectionViewItemObjectPtr& object : objects) {
        if (auto face = std::dynamic_pointer_cast<PersonFaceObject>(object))
            faces.append(face);
    }
    return faces;
}

QStringList PersonFaceObject::imagePathsOf(const QList<std::shared_ptr<PersonFaceObject>>& faces, bool unique)
{
    QStringList paths;
    for (const std::shared_ptr<PersonFaceObject>& face : faces)
        paths.append(face->imageFilePath());
    // Keeps the first of each path, so the order of the faces survives. Without it the list has
    // one entry per face, the equal length PersonDetailViewer::open asks for.
    if (unique)
        paths.removeDuplicates();
    return paths;
}

QString PersonFaceObject::accessibleName() const
{
    return m_label.isEmpty() ? m_imageFileName : m_label;
}
