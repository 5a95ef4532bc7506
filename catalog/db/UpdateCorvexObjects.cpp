#include "catalog/db/UpdateCorvexObjects.h"

#include "catalog/objects/CorvexObject.h"

#include <QHash>

#include <algorithm>

namespace {

struct ObserverIds {
    QList<platform::ObserverId> ids;
};

std::mutex& observerLock()
{
    static std::mutex lock;
    return lock;
}

QHash<const void*, ObserverIds>& observerTable()
{
    static QHash<const void*, ObserverIds> table;
    return table;
}

bool holds(const CorvexObjectList& list, const CorvexObject* object)
{
    return std::any_of(list.begin(), list.end(), [&](const CorvexObjectPtr& p) { return p.get() == object; });
}

} // namespace

UpdateCorvexObjects::UpdateCorvexObjects() = default;

#define UCO_DEFINE_ACCESSORS(Type, name, Name)                 \
    UpdateCorvexObjects::Type UpdateCorvexObjects::name() const \
    {                                                          \
        std::lock_guard guard(m_lock);                         \
        return m_fields.name;                                  \
    }                                                          \
    void UpdateCorvexObjects::set##Name(Type value)            \
    {                                                          \
        std::lock_guard guard(m_lock);                         \
        m_fields.name.swap(value);                             \
    }
UPDATE_CORVEX_OBJECTS_FIELDS(UCO_DEFINE_ACCESSORS)
#undef UCO_DEFINE_ACCESSORS

QString UpdateCorvexObjects::dictionaryKey(const QVariant& id)
{
    qint64 value = 0;
    if (!corvexkey::toInt64(id, &value))
        return QString();
    // "%08x" of the low 32 bits, written by hand: this runs for every recorded change. One
    // owner's changes come one after another, so the last key is kept and shared.
    const quint32 bits = quint32(qint32(value));
    thread_local struct {
        quint32 bits = 0;
        QString key;
    } last;
    if (!last.key.isNull() && last.bits == bits)
        return last.key;
    static constexpr char kDigits[] = "0123456789abcdef";
    QString key(8, Qt::Uninitialized);
    QChar* out = key.data();
    for (int i = 0; i < 8; ++i)
        out[i] = QLatin1Char(kDigits[(bits >> (28 - 4 * i)) & 0xF]);
    last.bits = bits;
    last.key = key;
    return key;
}

QString UpdateCorvexObjects::objectKey(const CorvexObject* object)
{
    return object ? dictionaryKey(object->primaryKey()) : QString();
}

void UpdateCorvexObjects::addProperty(const QVariant& id, const QString& property, NameMap& dictionary)
{
    const QString key = dictionaryKey(id);
    if (key.isNull() || property.isEmpty())
        return;
    QStringList& names = dictionary[key];
    if (!names.contains(property))
        names.append(property);
}

void UpdateCorvexObjects::addProperty(const CorvexObject* object, const QString& property, NameMap Fields::*field)
{
    if (!object)
        return;
    const QVariant id = object->primaryKey();
    std::lock_guard guard(m_lock);
    addProperty(id, property, m_fields.*field);
}

void UpdateCorvexObjects::setDBUpdateNotificationObserver(const void* observer, platform::NotificationHandler detail,
                                                          platform::NotificationHandler sensing,
                                                          platform::NotificationHandler update)
{
    if (!observer)
        return;
    auto& center = platform::NotificationCenter::defaultCenter();
    ObserverIds added;
    if (detail)
        added.ids.append(center.addObserver(QString::fromLatin1(kDetailInfoUpdate), nullptr, std::move(detail), observer));
    if (sensing)
        added.ids.append(center.addObserver(QString::fromLatin1(kSensingInfoUpdate), nullptr, std::move(sensing), observer));
    if (update)
        added.ids.append(center.addObserver(QString::fromLatin1(kUpdateObjects), nullptr, std::move(update), observer));
    std::lock_guard guard(observerLock());
    observerTable()[observer].ids.append(added.ids);
}

void UpdateCorvexObjects::removeDBUpdateNotificationObserver(const void* observer)
{
    if (!observer)
        return;
    ObserverIds ids;
    {
        std::lock_guard guard(observerLock());
        ids = observerTable().take(observer);
    }
    auto& center = platform::NotificationCenter::defaultCenter();
    for (platform::ObserverId id : ids.ids)
        center.removeObserver(id);
}

void UpdateCorvexObjects::dbUpdateNotification(const QString& name, const QString& stateKey, const QString& stateValue,
                                               const UpdateCorvexObjectsPtr& objects)
{
    QVariantMap info;
    info.insert(stateKey, stateValue);
    if (objects)
        info.insert(QString::fromLatin1(kUpdateObjectsKey), QVariant::fromValue(objects));
    platform::NotificationCenter::defaultCenter().postNotification(name, nullptr, info);
}

UpdateCorvexObjectsPtr UpdateCorvexObjects::changeSetOf(const platform::Notification& notification)
{
    return notification.userInfo.value(QString::fromLatin1(kUpdateObjectsKey)).value<UpdateCorvexObjectsPtr>();
}

void UpdateCorvexObjects::setObjectToDictionary(SingleObjectMap Fields::*field, const QString& key,
                                                const CorvexObjectPtr& object)
{
    if (key.isNull() || !object)
        return;
    std::lock_guard guard(m_lock);
    (m_fields.*field).insert(key, object);
}

void UpdateCorvexObjects::mergeInto(RelationMap& map, const QString& key, const CorvexObjectList& objects)
{
    CorvexObjectList merged = map.value(key);
    for (const CorvexObjectPtr& object : objects) {
        if (object && !holds(merged, object.get()))
            merged.push_back(object);
    }
    map.insert(key, merged);
}

void UpdateCorvexObjects::setObjectsToDictionary(RelationMap Fields::*field, const QString& key,
                                                 const CorvexObjectList& objects)
{
    if (key.isNull())
        return;
    std::lock_guard guard(m_lock);
    mergeInto(m_fields.*field, key, objects);
}

void UpdateCorvexObjects::mergeProperties(NameMap Fields::*field, const CorvexObject* owner,
                                          const QStringList& properties)
{
    const QString key = objectKey(owner);
    if (key.isNull())
        return;
    std::lock_guard guard(m_lock);
    QStringList& names = (m_fields.*field)[key];
    for (const QString& p : properties) {
        if (!names.contains(p))
            names.append(p);
    }
}

void UpdateCorvexObjects::setUpdateFileProperties(const CorvexObject* file, const QStringList& properties)
{
    mergeProperties(&Fields::updateFileProperties, file, properties);
}
void UpdateCorvexObjects::setUpdateFileInfoProperties(const CorvexObject* file, const QStringList& properties)
{
    mergeProperties(&Fields::updateFileInfoProperties, file, properties);
}
void UpdateCorvexObjects::setUpdateFileDetailProperties(const CorvexObject* file, const QStringList& properties)
{
    mergeProperties(&Fields::updateFileDetailProperties, file, properties);
}
void UpdateCorvexObjects::setUpdateFaceProperties(const CorvexObject* face, const QStringList& properties)
{
    mergeProperties(&Fields::updateFaceProperties, face, properties);
}
void UpdateCorvexObjects::setUpdateFaceInfoProperties(const CorvexObject* face, const QStringList& properties)
{
    mergeProperties(&Fields::updateFaceInfoProperties, face, properties);
}
void UpdateCorvexObjects::setUpdatePersonProperties(const CorvexObject* person, const QStringList& properties)
{
    mergeProperties(&Fields::updatePersonProperties, person, properties);
}
void UpdateCorvexObjects::setUpdateMasterProperties(const CorvexObject* master, const QStringList& properties)
{
    mergeProperties(&Fields::updateMasterProperties, master, properties);
}
void UpdateCorvexObjects::setUpdateEventProperties(const CorvexObject* event, const QStringList& properties)
{
    mergeProperties(&Fields::updateEventProperties, event, properties);
}

void UpdateCorvexObjects::recordTwoWay(RelationMap Fields::*forward, RelationMap Fields::*reverse,
                                       const CorvexObjectPtr& owner, const CorvexObjectList& related)
{
    const QString ownerKey = objectKey(owner.get());
    if (ownerKey.isNull())
        return;
    std::lock_guard guard(m_lock);
    mergeInto(m_fields.*forward, ownerKey, related);
    for (const CorvexObjectPtr& object : related) {
        const QString key = objectKey(object.get());
        if (!key.isNull())
            mergeInto(m_fields.*reverse, key, CorvexObjectList{owner});
    }
}

void UpdateCorvexObjects::setRegisteredFileFaces(const CorvexObjectPtr& file, const CorvexObjectList& faces)
{
    recordTwoWay(&Fields::registeredFileFaces, &Fields::registeredFaceFile, file, faces);
}
void UpdateCorvexObjects::setUnregisteredFileFaces(const CorvexObjectPtr& file, const CorvexObjectList& faces)
{
    recordTwoWay(&Fields::unregisteredFileFaces, &Fields::unregisteredFaceFile, file, faces);
}
void UpdateCorvexObjects::setRegisteredPersonFaces(const CorvexObjectPtr& person, const CorvexObjectList& faces)
{
    recordTwoWay(&Fields::registeredPersonFaces, &Fields::registeredFacePerson, person, faces);
}
void UpdateCorvexObjects::setUnregisteredPersonFaces(const CorvexObjectPtr& person, const CorvexObjectList& faces)
{
    recordTwoWay(&Fields::unregisteredPersonFaces, &Fields::unregisteredFacePerson, person, faces);
}
void UpdateCorvexObjects::setRegisteredMasterFiles(const CorvexObjectPtr& master, const CorvexObjectList& files)
{
    recordTwoWay(&Fields::registeredMasterFiles, &Fields::registeredFileMaster, master, files);
}
void UpdateCorvexObjects::setUnregisteredMasterFiles(const CorvexObjectPtr& master, const CorvexObjectList& files)
{
    recordTwoWay(&Fields::unregisteredMasterFiles, &Fields::unregisteredFileMaster, master, files);
}
void UpdateCorvexObjects::setRegisteredMasterEvents(const CorvexObjectPtr& master, const CorvexObjectList& events)
{
    recordTwoWay(&Fields::registeredMasterEvents, &Fields::registeredEventMaster, master, events);
}
void UpdateCorvexObjects::setUnregisteredMasterEvents(const CorvexObjectPtr& master, const CorvexObjectList& events)
{
    recordTwoWay(&Fields::unregisteredMasterEvents, &Fields::unregisteredEventMaster, master, events);
}

void UpdateCorvexObjects::replaceList(RelationMap Fields::*field, const CorvexObject* owner,
                                      const CorvexObjectList& value)
{
    const QString key = objectKey(owner);
    if (key.isNull())
        return;
    std::lock_guard guard(m_lock);
    (m_fields.*field).insert(key, value);
}

void UpdateCorvexObjects::setRegisteredFileMaseter(const CorvexObject* file, const CorvexObjectList& masters)
{
    replaceList(&Fields::registeredFileMaster, file, masters);
}
void UpdateCorvexObjects::setUnregisteredFileMaster(const CorvexObject* file, const CorvexObjectList& masters)
{
    replaceList(&Fields::unregisteredFileMaster, file, masters);
}
void UpdateCorvexObjects::setRegisteredFaceFile(const CorvexObject* face, const CorvexObjectList& files)
{
    replaceList(&Fields::registeredFaceFile, face, files);
}
void UpdateCorvexObjects::setUnregisteredFaceFile(const CorvexObject* face, const CorvexObjectList& files)
{
    replaceList(&Fields::unregisteredFaceFile, face, files);
}
void UpdateCorvexObjects::setRegisteredFacePerson(const CorvexObject* face, const CorvexObjectList& persons)
{
    replaceList(&Fields::registeredFacePerson, face, persons);
}
void UpdateCorvexObjects::setUnregisteredFacePerson(const CorvexObject* face, const CorvexObjectList& persons)
{
    replaceList(&Fields::unregisteredFacePerson, face, persons);
}
void UpdateCorvexObjects::setRegisteredEventMaster(const CorvexObject* event, const CorvexObjectList& masters)
{
    replaceList(&Fields::registeredEventMaster, event, masters);
}
void UpdateCorvexObjects::setUnregisteredEventMaster(const CorvexObject* event, const CorvexObjectList& masters)
{
    replaceList(&Fields::unregisteredEventMaster, event, masters);
}
void UpdateCorvexObjects::setRegisteredPersonPrimFace(const CorvexObject* person, const CorvexObjectPtr& face)
{
    setObjectToDictionary(&Fields::registeredPersonPrimFace, objectKey(person), face);
}
void UpdateCorvexObjects::setUnregisteredPersonPrimFace(const CorvexObject* person, const CorvexObjectPtr& face)
{
    setObjectToDictionary(&Fields::unregisteredPersonPrimFace, objectKey(person), face);
}
void UpdateCorvexObjects::setRegisteredMasterPrimFile(const CorvexObject* master, const CorvexObjectPtr& file)
{
    setObjectToDictionary(&Fields::registeredMasterPrimFile, objectKey(master), file);
}
void UpdateCorvexObjects::setUnregisteredMasterPrimFile(const CorvexObject* master, const CorvexObjectPtr& file)
{
    setObjectToDictionary(&Fields::unregisteredMasterPrimFile, objectKey(master), file);
}

namespace {

void outNames(const UpdateCorvexObjects::NameMap& map, const QString& key, QStringList* out)
{
    if (!out)
        return;
    const auto it = map.constFind(key);
    if (it != map.constEnd() && !it->isEmpty())
        *out = *it;
}

void outList(const UpdateCorvexObjects::RelationMap& map, const QString& key, CorvexObjectList* out)
{
    if (!out)
        return;
    const auto it = map.constFind(key);
    if (it != map.constEnd() && !it->empty())
        *out = *it;
}

void outFirst(const UpdateCorvexObjects::RelationMap& map, const QString& key, CorvexObjectPtr* out)
{
    if (!out)
        return;
    const auto it = map.constFind(key);
    if (it != map.constEnd() && !it->empty())
        *out = it->front();
}

void outSingle(const UpdateCorvexObjects::SingleObjectMap& map, const QString& key, CorvexObjectPtr* out)
{
    if (!out)
        return;
    const auto it = map.constFind(key);
    if (it != map.constEnd() && *it)
        *out = *it;
}

} // namespace

int UpdateCorvexObjects::queryChangePropertiesWithFile(const CorvexObject* file, QStringList* fileProperties,
                                                       QStringList* infoProperties,
                                                       QStringList* detailProperties) const
{
    if (!file)
        return 1;
    const QString key = objectKey(file);
    std::lock_guard guard(m_lock);
    outNames(m_fields.updateFileProperties, key, fileProperties);
    outNames(m_fields.updateFileInfoProperties, key, infoProperties);
    outNames(m_fields.updateFileDetailProperties, key, detailProperties);
    return 0;
}

int UpdateCorvexObjects::queryChangePropertiesWithFace(const CorvexObject* face, QStringList* faceProperties,
                                                       QStringList* infoProperties) const
{
    if (!face)
        return 1;
    const QString key = objectKey(face);
    std::lock_guard guard(m_lock);
    outNames(m_fields.updateFaceProperties, key, faceProperties);
    outNames(m_fields.updateFaceInfoProperties, key, infoProperties);
    return 0;
}

int UpdateCorvexObjects::queryChangePropertiesWithPerson(const CorvexObject* person, QStringList* personProperties) const
{
    if (!person)
        return 1;
    const QString key = objectKey(person);
    std::lock_guard guard(m_lock);
    outNames(m_fields.updatePersonProperties, key, personProperties);
    return 0;
}

int UpdateCorvexObjects::queryChangePropertiesWithMaster(const CorvexObject* master, QStringList* masterProperties) const
{
    if (!master)
        return 1;
    const QString key = objectKey(master);
    std::lock_guard guard(m_lock);
    outNames(m_fields.updateMasterProperties, key, masterProperties);
    return 0;
}

int UpdateCorvexObjects::queryChangePropertiesWithEvent(const CorvexObject* event, QStringList* eventProperties) const
{
    if (!event)
        return 1;
    const QString key = objectKey(event);
    std::lock_guard guard(m_lock);
    outNames(m_fields.updateEventProperties, key, eventProperties);
    return 0;
}

int UpdateCorvexObjects::queryChangeRelativeObjectsWithFile(const CorvexObject* file, CorvexObjectList* registeredFaces,
                                                            CorvexObjectList* unregisteredFaces,
                                                            CorvexObjectPtr* registeredMaster,
                                                            CorvexObjectPtr* unregisteredMaster) const
{
    if (!file)
        return 1;
    const QString key = objectKey(file);
    std::lock_guard guard(m_lock);
    outList(m_fields.registeredFileFaces, key, registeredFaces);
    outList(m_fields.unregisteredFileFaces, key, unregisteredFaces);
    outFirst(m_fields.registeredFileMaster, key, registeredMaster);
    outFirst(m_fields.unregisteredFileMaster, key, unregisteredMaster);
    return 0;
}

int UpdateCorvexObjects::queryChangeRelativeObjectsWithFace(const CorvexObject* face, CorvexObjectPtr* registeredFile,
                                                            CorvexObjectPtr* unregisteredFile,
                                                            CorvexObjectPtr* registeredPerson,
                                                            CorvexObjectPtr* unregisteredPerson) const
{
    if (!face)
        return 1;
    const QString key = objectKey(face);
    std::lock_guard guard(m_lock);
    outFirst(m_fields.registeredFaceFile, key, registeredFile);
    outFirst(m_fields.unregisteredFaceFile, key, unregisteredFile);
    outFirst(m_fields.registeredFacePerson, key, registeredPerson);
    outFirst(m_fields.unregisteredFacePerson, key, unregisteredPerson);
    return 0;
}

int UpdateCorvexObjects::queryChangeRelativeObjectsWithPerson(const CorvexObject* person,
                                                              CorvexObjectList* registeredFaces,
                                                              CorvexObjectList* unregisteredFaces,
                                                              CorvexObjectPtr* registeredPrimFace,
                                                              CorvexObjectPtr* unregisteredPrimFace) const
{
    if (!person)
        return 1;
    const QString key = objectKey(person);
    std::lock_guard guard(m_lock);
    outList(m_fields.registeredPersonFaces, key, registeredFaces);
    outList(m_fields.unregisteredPersonFaces, key, unregisteredFaces);
    outSingle(m_fields.registeredPersonPrimFace, key, registeredPrimFace);
    outSingle(m_fields.unregisteredPersonPrimFace, key, unregisteredPrimFace);
    return 0;
}

int UpdateCorvexObjects::queryChangeRelativeObjectsWithMaster(const CorvexObject* master,
                                                              CorvexObjectList* registeredFiles,
                                                              CorvexObjectList* unregisteredFiles,
                                                              CorvexObjectList* registeredEvents,
                                                              CorvexObjectList* unregisteredEvents,
                                                              CorvexObjectPtr* registeredPrimFile,
                                                              CorvexObjectPtr* unregisteredPrimFile) const
{
    if (!master)
        return 1;
    const QString key = objectKey(master);
    std::lock_guard guard(m_lock);
    outList(m_fields.registeredMasterFiles, key, registeredFiles);
    outList(m_fields.unregisteredMasterFiles, key, unregisteredFiles);
    outList(m_fields.registeredMasterEvents, key, registeredEvents);
    outList(m_fields.unregisteredMasterEvents, key, unregisteredEvents);
    outSingle(m_fields.registeredMasterPrimFile, key, registeredPrimFile);
    outSingle(m_fields.unregisteredMasterPrimFile, key, unregisteredPrimFile);
    return 0;
}

int UpdateCorvexObjects::queryChangeRelativeObjectsWithEvent(const CorvexObject* event,
                                                             CorvexObjectPtr* registeredMaster,
                                                             CorvexObjectPtr* unregisteredMaster) const
{
    if (!event)
        return 1;
    const QString key = objectKey(event);
    std::lock_guard guard(m_lock);
    outFirst(m_fields.registeredEventMaster, key, registeredMaster);
    outFirst(m_fields.unregisteredEventMaster, key, unregisteredMaster);
    return 0;
}
