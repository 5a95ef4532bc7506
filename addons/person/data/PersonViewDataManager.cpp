/*
 * Loads persons, their faces and the faces' files from the catalog into m_personDataList, and
 * carries changes back to the catalog. personObjects fills the list; registPerson and addFace
 * write to the catalog first and alter the list only after that succeeded. The writes that take
 * plain ids, such as setPersonName and updateProfile, change the catalog alone, so the list shows
 * them only after personObjects runs again. The class operations at the end work through the
 * shared CORVEXHelper and don't touch the list.
 */
#include "addons/person/data/PersonViewDataManager.h"

#include "addons/person/data/PersonRecords.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/FileInformation.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "common/counters/SurveyWrapper.h"

#include <algorithm>

namespace {

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

CORVEXHelper* facade()
{
    return CORVEXHelper::instance();
}

// The persons and faces, most of what this manager asks.
PersonService& personService()
{
    return CORVEXHelper::instance()->persons();
}

// One pause level for the scope of a write.
class Pause {
public:
    explicit Pause(CORVEXHelper* helper)
        : m_helper(helper)
    {
        m_helper->stopBackgroundRegistering();
    }
    // Runs on every way out of the scope, early returns included, so a failed write doesn't leave
    // background registering stopped. Scopes also nest: registPerson calls addFace, which opens a
    // second level inside the first.
    ~Pause() { m_helper->startBackgroundRegistering(); }
    // A copy would restart registering twice for a single stop.
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

private:
    CORVEXHelper* m_helper;
};

CorvexObjectPtr firstPerson(PersonService& persons, qint64 personId)
{
    OptionalCorvexObjectList found;
    // A failed call, a missing list and an empty list all become null, so callers have one case to
    // test.
    if (persons.getPersonObjectsFromIds(PersonRecords::idList({personId}), &found) != kCatalogSuccess || !found
        || found->empty())
        return nullptr;
    return found->front();
}

// A birthday that stands for none (no date, or the minute 0 of the "no birthday" value)
// compares as none; any other by its day.
QDate birthdayKey(const QDateTime& birthday)
{
    // Null dates compare equal, so going from one form of "none" to another is no change. For
    // example, 3 May 1980 at 00:01 gives that day, while the same day at 00:00 gives a null date.
    if (!birthday.isValid() || birthday.time().minute() == 0)
        return QDate();
    return birthday.date();
}

} // namespace

// Pairs a relationship value with the counter updateProfile raises when a person changes to it.
// Values outside 2 to 5 have no counter of their own.
const PersonViewDataManager::RelationshipCounter PersonViewDataManager::relTypeTable[4] = {
    {2, "RegisterPFSN"}, {3, "RegisterPFDT"}, {4, "RegisterPFGSN"}, {5, "RegisterPFGDT"}};

// Members are initialized in the order the class declares them, so m_helper has to be declared
// before m_persons, whose initializer reads it.
PersonViewDataManager::PersonViewDataManager()
    : m_helper(CORVEXHelper::instance())
    , m_persons(&m_helper->persons())
{
}

void PersonViewDataManager::count(const char* counter) const
{
    // Without a survey, counting is skipped and the write it belongs to goes on as usual.
    if (m_survey)
        m_survey->incrementCounterInfo(counter);
}

// ---- The model ------------------------------------------------------------------------------

quint32 PersonViewDataManager::personObjects()
{
    OptionalCorvexObjectList persons;
    const quint32 code = m_persons->getPersonObjects(&persons);
    // The old list is cleared only after this check, so a failed read leaves the previous model in
    // place.
    if (code != kCatalogSuccess)
        return code;
    m_personDataList.clear();
    if (!persons)
        return kCatalogSuccess;
    for (const CorvexObjectPtr& person : *persons) {
        PersonViewDataItemPtr item = newPersonObject(person);
        if (!item)
            break;
        m_personDataList.append(item);
    }
    return kCatalogSuccess;
}

PersonViewDataItemPtr PersonViewDataManager::newPersonObject(const CorvexObjectPtr& object) const
{
    const auto person = std::dynamic_pointer_cast<CorvexPersonObject>(object);
    if (!person)
        return nullptr;
    auto item = std::make_shared<PersonViewDataItem>(object);
    item->setName(person->personName().toString());
    item->setRelationship(person->relationshipType());
    item->setBirthday(CorvexPersonObjectExtension::birthdayEx(*person));
    // The primary face is wrapped separately from the list below, so the same face has two data
    // objects. List removals compare pointers, so removing with one of them doesn't take out the
    // other.
    if (const CorvexObjectPtr primary = m_persons->getPrimaryFaceObject(object))
        item->setPrimaryFaceData(newFaceObject(primary, item.get()));
    OptionalCorvexObjectList faces;
    // A failed read of the faces doesn't fail the item; it is returned with an empty face list.
    if (m_persons->getFaceObjectsWithPerson(object, &faces) == kCatalogSuccess && faces) {
        for (const CorvexObjectPtr& face : *faces)
            item->faceList().append(newFaceObject(face, item.get()));
    }
    return item;
}

PersonViewFaceDataPtr PersonViewDataManager::newFaceObject(const CorvexObjectPtr& face, PersonViewDataItem* item) const
{
    auto data = std::make_shared<PersonViewFaceData>(face, item);
    const QString thumbnail = m_persons->getFaceThumbnailFilePath(face);
    // The test is for null, not for empty: an empty path that isn't null is still stored.
    if (!thumbnail.isNull())
        data->setThumbnailFilePath(thumbnail);
    // The file data stays unset when the catalog gives no file for the face, so readers have to
    // allow for a face without one.
    if (const CorvexObjectPtr file = m_persons->getFaceFileObject(face))
        data->setPersonViewFileData(newFileObject(file, data.get()));
    return data;
}

std::unique_ptr<PersonViewFileData> PersonViewDataManager::newFileObject(const CorvexObjectPtr& file,
                                                                         PersonViewFaceData* face) const
{
    return std::make_unique<PersonViewFileData>(file, face);
}

QList<PersonViewDataItemPtr> PersonViewDataManager::personDataWithPersonState(qint64 state) const
{
    QList<PersonViewDataItemPtr> items;
    for (const PersonViewDataItemPtr& item : m_personDataList) {
        // The state is read from the record the item holds, not from a copy made when the item was
        // built, as the name is.
        if (PersonRecords::personStateOf(item->personObject()) == state)
            items.append(item);
    }
    return items;
}

std::optional<QList<PersonViewDataItemPtr>> PersonViewDataManager::enumPersonObjects() const
{
    const QList<PersonViewDataItemPtr> items = personDataWithPersonState(PersonRecords::kStateRegistered);
    // No registered person is reported as nullopt, so a list that is returned has at least one
    // item.
    if (items.isEmpty())
        return std::nullopt;
    return items;
}

PersonViewDataItemPtr PersonViewDataManager::personById(qint64 personId) const
{
    for (const PersonViewDataItemPtr& item : m_personDataList) {
        if (item->personId() == personId)
            return item;
    }
    return nullptr;
}

std::optional<QList<PersonViewFaceDataPtr>> PersonViewDataManager::getFaceDataByPersonId(qint64 personId) const
{
    const PersonViewDataItemPtr item = personById(personId);
    // An unknown person gives nullopt, while a known person without faces gives an empty list. The
    // list returned is a copy, but its pointers share the model's face objects.
    if (!item)
        return std::nullopt;
    return item->faceList();
}

CorvexObjectPtr PersonViewDataManager::getPersonObjectById(qint64 personId) const
{
    // This asks the catalog, where personById searches the loaded list, so it can also find a
    // person registered since the last load.
    return firstPerson(*m_persons, personId);
}

void PersonViewDataManager::removePersonViewDataItemById(qint64 personId)
{
    const auto it = std::find_if(m_personDataList.begin(), m_personDataList.end(),
                                 [personId](const PersonViewDataItemPtr& item) { return item->personId() == personId; });
    // An id that isn't in the list changes nothing, so ids of persons that were never loaded can
    // be passed.
    if (it != m_personDataList.end())
        m_personDataList.erase(it);
}

QString PersonViewDataManager::getPrimaryFaceThumbnailFilePath(const CorvexObjectPtr& person) const
{
    const CorvexObjectPtr primary = m_persons->getPrimaryFaceObject(person);
    return primary ? m_persons->getFaceThumbnailFilePath(primary) : QString();
}

// ---- Writes keeping the model in step --------------------------------------------------------

bool PersonViewDataManager::registPerson(const QString& name, const QList<PersonViewFaceDataPtr>& faces,
                                         quint32 primaryFaceIndex, bool permitDifferentPerson)
{
    // An empty name has a meaning of its own in the catalog call below: it makes an unnamed
    // cluster, as deleteRegisteredFace uses it. It must not get there from here.
    if (name.isEmpty())
        return false;
    const Pause pause(m_helper);
    for (const PersonViewDataItemPtr& item : m_personDataList) {
        // The comparison is exact, letter case included, and covers loaded persons of every state.
        // Only the first match counts: with permitDifferentPerson set the faces join that person,
        // otherwise the search stops and a new person of the same name is registered.
        if (item->name() != name)
            continue;
        if (permitDifferentPerson)
            return addFace(faces, item.get());
        break;
    }
    CorvexObjectList objects;
    for (const PersonViewFaceDataPtr& face : faces) {
        if (face)
            objects.push_back(face->faceObject());
    }
    CorvexObjectPtr person;
    OptionalIdList deleted;
    // A success code without a person counts as a failure too. The model hasn't been touched up to
    // here, so returning false leaves it as it was.
    if (m_persons->registerFaceObjectsWithName(name, objects, primaryFaceIndex, &person, &deleted) != kCatalogSuccess
        || !person)
        return false;
    // The new item reads its faces from the catalog and wraps them in new objects, so the objects
    // passed in only have to leave their old items.
    m_personDataList.append(newPersonObject(person));
    // This comes before the deleted persons are dropped: a face is built with a plain pointer to
    // its item, and the list may hold the last reference that keeps that item alive.
    for (const PersonViewFaceDataPtr& face : faces) {
        if (face && face->personViewDataItem())
            face->personViewDataItem()->faceList().removeAll(face);
    }
    if (deleted) {
        for (const QVariant& id : *deleted)
            removePersonViewDataItemById(PersonRecords::intOf(id));
    }
    return true;
}

std::optional<qint64> PersonViewDataManager::registNewPerson(const QString& name, const QList<qint64>& faceIds,
                                                             quint32 primaryFaceIndex)
{
    if (name.isEmpty())
        return std::nullopt;
    const Pause pause(m_helper);
    OptionalCorvexObjectList faces;
    // The ids are resolved first, so a list that matches no face ends here and no person is made
    // without faces.
    if (m_persons->getFaceObjectsFromIds(PersonRecords::idList(faceIds), &faces) != kCatalogSuccess || !faces
        || faces->empty())
        return std::nullopt;
    CorvexObjectPtr person;
    OptionalIdList deleted;
    if (m_persons->registerFaceObjectsWithName(name, *faces, primaryFaceIndex, &person, &deleted) != kCatalogSuccess
        || !person)
        return std::nullopt;
    // Only a completed registration is counted. The loaded list isn't extended; the caller gets
    // the new id instead.
    count("RegisterPS");
    return PersonRecords::personIdOf(person);
}

bool PersonViewDataManager::setPersonName(qint64 personId, const QString& name)
{
    // Negative ids are what PersonRecords answers for a missing record, so they are turned away
    // before the pause and the catalog lookup.
    if (personId < 0 || name.isEmpty())
        return false;
    const Pause pause(m_helper);
    const CorvexObjectPtr person = firstPerson(*m_persons, personId);
    if (!person || m_persons->setPersonName(person, name) != kCatalogSuccess)
        return false;
    // Naming an existing person raises the same counter as registering a new one in
    // registNewPerson.
    count("RegisterPS");
    return true;
}

bool PersonViewDataManager::updateProfile(qint64 personId, const QVariant& relationship, const QString& name,
                                          const QDateTime& birthday, std::optional<qint64> primaryFaceId)
{
    const Pause pause(m_helper);
    const CorvexObjectPtr object = getPersonObjectById(personId);
    const auto person = std::dynamic_pointer_cast<CorvexPersonObject>(object);
    if (!person)
        return false;
    // The values before the write are taken here because the same person object is read again
    // afterwards; once the write is done they could no longer be compared.
    const QVariant r0 = person->relationshipType();
    CorvexObjectPtr primary0;
    CorvexPersonObjectExtension::getPrimaryFaceObjectEx(*person, &primary0);
    const qint64 f0 = PersonRecords::faceIdOf(primary0);
    const QString n0 = person->personName().toString();
    const qint64 t0 = PersonRecords::intOf(r0, -1);
    const QDate b0 = birthdayKey(CorvexPersonObjectExtension::birthdayEx(*person));

    // A relationship that can't be read as a number is written as 0.
    bool written = m_persons->setPersonNameAndProperties(object, name, qint32(PersonRecords::intOf(relationship, 0)),
                                                         birthday)
        == kCatalogSuccess;
    // Without an id the primary face stays as it is. This step runs even if the write above
    // failed, and neither undoes the other, so a false result can still mean that part of the
    // profile was saved.
    if (primaryFaceId) {
        OptionalCorvexObjectList faces;
        const bool found = m_persons->getFaceObjectsFromIds(PersonRecords::idList({*primaryFaceId}), &faces)
                == kCatalogSuccess
            && faces && !faces->empty();
        if (!found || m_persons->registerPrimaryFaceObject(object, faces->front()) != kCatalogSuccess)
            written = false;
    }

    // Only a person who already had a relationship value is counted. The record is compared before
    // and after, whatever the write calls returned, so a partly saved profile is counted by what
    // really changed.
    if (r0.isValid()) {
        CorvexObjectPtr primary1;
        CorvexPersonObjectExtension::getPrimaryFaceObjectEx(*person, &primary1);
        const qint64 f1 = PersonRecords::faceIdOf(primary1);
        const QString n1 = person->personName().toString();
        const qint64 t1 = PersonRecords::intOf(person->relationshipType(), -1);
        const QDate b1 = birthdayKey(CorvexPersonObjectExtension::birthdayEx(*person));
        // Going from 2 to 4 raises RegisterPFGSN here and RegisterPF below. Keeping 4 with a new
        // name raises RegisterPF alone, and so does going from 3 to a value the table lacks, such
        // as 7.
        for (const RelationshipCounter& row : relTypeTable) {
            if (row.relationship == t1) {
                if (t1 != t0)
                    count(row.counter);
                break;
            }
        }
        if (f1 != f0 || n1 != n0 || t1 != t0 || b1 != b0)
            count("RegisterPF");
    }
    return written;
}

bool PersonViewDataManager::addFace(const QList<PersonViewFaceDataPtr>& faces, PersonViewDataItem* target)
{
    // registPerson passes a plain pointer into the loaded list, so the target has to stay in that
    // list for the whole call.
    if (!target)
        return false;
    const Pause pause(m_helper);
    if (faces.isEmpty())
        return false;
    CorvexObjectList objects;
    for (const PersonViewFaceDataPtr& face : faces) {
        if (face)
            objects.push_back(face->faceObject());
    }
    OptionalIdList deleted;
    if (m_persons->registerFaceObjects(target->personObject(), objects, &deleted) != kCatalogSuccess)
        return false;
    if (deleted) {
        for (const QVariant& id : *deleted)
            removePersonViewDataItemById(PersonRecords::intOf(id));
    }
    for (const PersonViewFaceDataPtr& face : faces) {
        if (face && face->personViewDataItem())
            face->personViewDataItem()->faceList().removeAll(face);
    }
    // The target gets new face objects, since newFaceObject ties each one to the item it is given.
    // A face object that was already in the target's list has been removed above, so it isn't
    // listed twice.
    for (const CorvexObjectPtr& face : objects)
        target->faceList().append(newFaceObject(face, target));
    return true;
}

bool PersonViewDataManager::addFaceObjectsById(const CorvexObjectList& faces, qint64 personId)
{
    const Pause pause(m_helper);
    const CorvexObjectPtr person = firstPerson(*m_persons, personId);
    if (!person)
        return false;
    OptionalIdList deleted;
    return m_persons->registerFaceObjects(person, faces, &deleted) == kCatalogSuccess;
}

bool PersonViewDataManager::addFaceById(const QList<qint64>& faceIds, qint64 personId)
{
    // This level covers the lookup of the faces as well as the write; addFaceObjectsById adds its
    // own inside it.
    const Pause pause(m_helper);
    OptionalCorvexObjectList faces;
    if (m_persons->getFaceObjectsFromIds(PersonRecords::idList(faceIds), &faces) != kCatalogSuccess || !faces
        || faces->empty())
        return false;
    return addFaceObjectsById(*faces, personId);
}

// ---- Class operations ------------------------------------------------------------------------

quint32 PersonViewDataManager::namePersonGroup(qint64 personId, const QString& name)
{
    CORVEXHelper* helper = facade();
    const Pause pause(helper);
    const CorvexObjectPtr person = firstPerson(personService(), personId);
    if (!person)
        return kCatalogFailure;
    // The name goes on unchecked, an empty one included, and no counter is raised; setPersonName
    // refuses an empty name and counts. The catalog's own code is returned.
    return personService().setPersonName(person, name);
}

// The faces stay in the catalog: they are registered again together under an empty name, with the
// first one (index 0) as the primary face.
quint32 PersonViewDataManager::deleteRegisteredFace(const QList<qint64>& faceIds)
{
    OptionalCorvexObjectList faces;
    personService().getFaceObjectsFromIds(PersonRecords::idList(faceIds), &faces);
    if (!faces || faces->empty())
        return kCatalogFailure;
    CorvexObjectPtr person;
    OptionalIdList deleted;
    // An empty name (not a null one) makes the faces one unnamed cluster.
    return personService().registerFaceObjectsWithName(QStringLiteral(""), *faces, 0, &person, &deleted);
}

bool PersonViewDataManager::deleteRegisteredPersonGroup(const QList<qint64>& personIds)
{
    OptionalCorvexObjectList persons;
    personService().getPersonObjectsFromIds(PersonRecords::idList(personIds), &persons);
    // Persons that can't be found count as already gone, so this reports success without a write.
    if (!persons || persons->empty())
        return true;
    return personService().unregisterPersons(*persons) == kCatalogSuccess;
}

quint32 PersonViewDataManager::integratePersonsByIdFrom(qint64 sourceId, qint64 targetId)
{
    return integratePersonsByIdFromArray({sourceId}, targetId);
}

quint32 PersonViewDataManager::integratePersonsByIdFromArray(const QList<qint64>& sourceIds, qint64 targetId)
{
    OptionalCorvexObjectList sources;
    personService().getPersonObjectsFromIds(PersonRecords::idList(sourceIds), &sources);
    const CorvexObjectPtr target = firstPerson(personService(), targetId);
    // The target and at least one source must be found before the merge starts; otherwise the call
    // fails with nothing written.
    if (!target || !sources || sources->empty())
        return kCatalogFailure;
    return personService().integratePersons(target, *sources);
}

QVariantList PersonViewDataManager::makeEnumDictionaryArrayWithSort(bool sort)
{
    QList<QVariantMap> records;
    OptionalCorvexObjectList persons;
    if (personService().getPersonObjects(&persons) != kCatalogSuccess || !persons)
        return {};
    for (const CorvexObjectPtr& person : *persons) {
        // Only state 1 is left out. A person of any other state is listed, including one whose
        // state reads as -1.
        if (PersonRecords::personStateOf(person) == PersonRecords::kStateUnregistered)
            continue;
        QVariantMap record;
        record.insert(str(kTypeKey), str(kRegisteredPersonGroup));
        // The id is written as a signed number, unlike PersonRecords::idString, and personIdExists
        // compares with the same form. The two texts differ for -1: "-1" here, "4294967295" there.
        record.insert(str(kIdentifierKey), QString::number(PersonRecords::personIdOf(person)));
        const QString name = PersonRecords::personNameOf(person);
        // A person whose name is null gets neither a name nor an image; an empty name that isn't
        // null gets both, if there is an image.
        if (!name.isNull()) {
            record.insert(str(kNameKey), name);
            const CorvexObjectPtr primary = personService().getPrimaryFaceObject(person);
            const QString image = primary ? personService().getFaceThumbnailFilePath(primary) : QString();
            if (!image.isEmpty())
                record.insert(str(kImageKey), image);
        }
        records.append(record);
    }
    if (sort) {
        // The stable sort leaves records with equal ids in the catalog's order.
        std::stable_sort(records.begin(), records.end(),
                         [](const QVariantMap& a, const QVariantMap& b) { return personIdCompareFunc(a, b) < 0; });
    }
    QVariantList result;
    for (const QVariantMap& record : records)
        result.append(record);
    return result;
}

int PersonViewDataManager::personIdCompareFunc(const QVariantMap& a, const QVariantMap& b)
{
    // Ids are compared as numbers, so 9 comes before 10, which text order would reverse. A missing
    // or unreadable id counts as 0.
    const qint64 x = a.value(str(kIdentifierKey)).toString().toLongLong();
    const qint64 y = b.value(str(kIdentifierKey)).toString().toLongLong();
    // The values are compared, not subtracted, because a 64-bit difference might not fit the int
    // result.
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool PersonViewDataManager::personIdExists(const QString& identifier)
{
    // The two group names are accepted without asking the catalog, so they hold even when it can't
    // be read.
    if (identifier == QLatin1String(kRegisteredPersonGroup) || identifier == QLatin1String(kUnregisteredPersonGroup))
        return true;
    OptionalCorvexObjectList persons;
    if (personService().getPersonObjects(&persons) != kCatalogSuccess || !persons)
        return false;
    return std::any_of(persons->cbegin(), persons->cend(), [&](const CorvexObjectPtr& person) {
        // The match is on text, so "007" doesn't find person 7. Persons of every state are
        // searched, the unregistered included.
        return QString::number(PersonRecords::personIdOf(person)) == identifier;
    });
}

int PersonViewDataManager::favoriteValueOfPathArray(const QStringList& paths)
{
    // -1 means that nothing is selected, while 0 can also mean that none of the selected files is
    // catalogued.
    if (paths.isEmpty())
        return -1;
    // Every catalogued file of the selection counts, not only those before the first
    // uncatalogued one.
    OptionalCorvexObjectList files;
    facade()->getFileObjectsFromPaths(paths, true, &files);
    if (!files || files->empty())
        return 0;
    qint64 sum = 0;
    // Each rating is held to 0 to 5 before it is added, so a stored 7 counts as 5 and a negative
    // one as 0.
    for (const CorvexObjectPtr& file : *files)
        sum += std::clamp<qint64>(PersonRecords::ratingOf(file), 0, 5);
    // The average is over the files found, not the paths given, and is cut to a whole number: 5, 4
    // and 4 make 13, and 13 / 3 gives 4. Unrated files count as 0, so 5 and none give 2.
    return int(sum / qint64(files->size()));
}

quint32 PersonViewDataManager::setFavoriteValue(int rating, const QStringList& paths)
{
    OptionalCorvexObjectList files;
    facade()->getFileObjectsFromPaths(paths, true, &files);
    // With no catalogued file there is nothing to rate, and that is a success. The rating itself
    // is passed on as given; the limit of 0 to 5 is applied only when favoriteValueOfPathArray
    // reads it back.
    if (!files || files->empty())
        return kCatalogSuccess;
    return facade()->setRating(*files, QVariant::fromValue(rating));
}

quint32 PersonViewDataManager::getFileInformation(const CorvexObjectPtr& file, std::shared_ptr<FileInformation>* info)
{
    return facade()->getFileInformation(file, info);
}

quint32 PersonViewDataManager::getFileInformationAtPath(const QString& path, std::shared_ptr<FileInformation>* info)
{
    CorvexObjectPtr file;
    facade()->getFileObjectFromPath(path, &file);
    // The lookup's code isn't used; a file that stays null is the sign that the path isn't
    // catalogued.
    if (!file)
        return kCatalogFailure;
    return facade()->getFileInformation(file, info);
}

bool PersonViewDataManager::getPersonObjectsFromIds(const QList<qint64>& ids, CorvexObjectList* persons)
{
    OptionalCorvexObjectList found;
    const bool ok = personService().getPersonObjectsFromIds(PersonRecords::idList(ids), &found) == kCatalogSuccess;
    // The caller's list is replaced even when the call fails, with an empty list if nothing came
    // back, so old entries don't remain in it. A null pointer asks for the result code alone.
    if (persons)
        *persons = found.value_or(CorvexObjectList());
    return ok;
}

quint32 PersonViewDataManager::getFaceObjectsFromIds(const QList<qint64>& ids, CorvexObjectList* faces)
{
    OptionalCorvexObjectList found;
    const quint32 code = personService().getFaceObjectsFromIds(PersonRecords::idList(ids), &found);
    // The output follows the same rule as in getPersonObjectsFromIds, but the catalog's code is
    // returned instead of a bool.
    if (faces)
        *faces = found.value_or(CorvexObjectList());
    return code;
}

std::optional<CorvexObjectList> PersonViewDataManager::getFaceObjectsByPersonId(qint64 personId)
{
    const CorvexObjectPtr person = firstPerson(personService(), personId);
    if (!person)
        return std::nullopt;
    OptionalCorvexObjectList faces;
    if (personService().getFaceObjectsWithPerson(person, &faces) != kCatalogSuccess)
        return std::nullopt;
    // The catalog's optional is passed through, so nullopt can also follow a successful call that
    // gave no list; an empty list means a person without faces.
    return faces;
}

quint32 PersonViewDataManager::getPersonObject(const CorvexObjectPtr& face, CorvexObjectPtr* person)
{
    return personService().getPersonObject(face, person);
}

CorvexObjectPtr PersonViewDataManager::getFaceFileObject(const CorvexObjectPtr& face)
{
    return personService().getFaceFileObject(face);
}
