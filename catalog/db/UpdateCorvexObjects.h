// The change set of one catalog operation: what it added, removed and wrote, which
// properties changed and which relations were made or broken. The operation fills it while
// it runs and announces it in one of the three catalog notifications; observers read it to
// refresh only what changed. The class also owns the notification names and keys and the
// registration of observers.
//
// Per-object maps are keyed by the object key: the object's id as a 32-bit integer written
// with "%08x". Lists keep the order of recording; an identity map beside each list keeps the
// list free of duplicates (one catalog object is one instance, so identity is the address).
//
// One thread fills a change set; every field read or write takes the set's lock, so a
// retained change set may be read from another thread afterwards.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"
#include "platform/core/NotificationCenter.h"

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class UpdateCorvexObjects;
using UpdateCorvexObjectsPtr = std::shared_ptr<UpdateCorvexObjects>;

class UpdateCorvexObjects {
public:
    using ObjectList = CorvexObjectList;
    using IdentityMap = QHash<const CorvexObject*, CorvexObjectPtr>;
    using NameMap = QHash<QString, QStringList>;
    using RelationMap = QHash<QString, CorvexObjectList>;
    using SingleObjectMap = QHash<QString, CorvexObjectPtr>;

    // Notification names, their state keys and state values.
    static constexpr const char* kDetailInfoUpdate = "detail info update";
    static constexpr const char* kSensingInfoUpdate = "sensing info update";
    static constexpr const char* kUpdateObjects = "update objects";
    static constexpr const char* kDetailInfoUpdateState = "detail info update state";
    static constexpr const char* kSensingInfoUpdateState = "sensing info update state";
    static constexpr const char* kUpdateObjectsState = "update objects state";
    // The user-info key of the change set (the same text as the third notification's name).
    static constexpr const char* kUpdateObjectsKey = "update objects";

    static constexpr const char* kDetailInfoUpdateStart = "detail info update start";
    static constexpr const char* kDetailInfoUpdateUpdate = "detail info update update";
    static constexpr const char* kDetailInfoUpdateStop = "detail info update stop";
    static constexpr const char* kDetailInfoUpdateComplete = "detail info update complete";
    static constexpr const char* kSensingInfoUpdateStart = "sensing info update start";
    static constexpr const char* kSensingInfoUpdateUpdate = "sensing info update update";
    static constexpr const char* kSensingInfoUpdateStop = "sensing info update stop";
    static constexpr const char* kSensingInfoUpdateComplete = "sensing info update complete";

    static constexpr const char* kUpdateFileObjects = "update file objects";
    static constexpr const char* kUpdateMasterObjects = "update master objects";
    static constexpr const char* kUpdateEventObjects = "update event objects";
    static constexpr const char* kUpdatePersonObjects = "update person objects";
    static constexpr const char* kUpdateFaceObjects = "update face objects";
    static constexpr const char* kUpdateAnyObjects = "update any objects";
    static constexpr const char* kRemoveAnalyzeInfos = "remove analyze infos";

// The 58 fields in their declared order: type, getter, capitalised name.
#define UPDATE_CORVEX_OBJECTS_FIELDS(X)                                              \
    X(ObjectList, addFiles, AddFiles)                                               \
    X(ObjectList, removeFiles, RemoveFiles)                                         \
    X(ObjectList, updateFiles, UpdateFiles)                                         \
    X(IdentityMap, addFilesDictionary, AddFilesDictionary)                          \
    X(IdentityMap, removeFilesDictionary, RemoveFilesDictionary)                    \
    X(IdentityMap, updateFilesDictionary, UpdateFilesDictionary)                    \
    X(NameMap, updateFileProperties, UpdateFileProperties)                          \
    X(NameMap, updateFileInfoProperties, UpdateFileInfoProperties)                  \
    X(NameMap, updateFileDetailProperties, UpdateFileDetailProperties)              \
    X(RelationMap, registeredFileFaces, RegisteredFileFaces)                        \
    X(RelationMap, unregisteredFileFaces, UnregisteredFileFaces)                    \
    X(RelationMap, registeredFileMaster, RegisteredFileMaster)                      \
    X(RelationMap, unregisteredFileMaster, UnregisteredFileMaster)                  \
    X(ObjectList, addFaces, AddFaces)                                               \
    X(ObjectList, removeFaces, RemoveFaces)                                         \
    X(ObjectList, updateFaces, UpdateFaces)                                         \
    X(IdentityMap, addFacesDictionary, AddFacesDictionary)                          \
    X(IdentityMap, removeFacesDictionary, RemoveFacesDictionary)                    \
    X(IdentityMap, updateFacesDictionary, UpdateFacesDictionary)                    \
    X(NameMap, updateFaceProperties, UpdateFaceProperties)                          \
    X(NameMap, updateFaceInfoProperties, UpdateFaceInfoProperties)                  \
    X(RelationMap, registeredFaceFile, RegisteredFaceFile)                          \
    X(RelationMap, unregisteredFaceFile, UnregisteredFaceFile)                      \
    X(RelationMap, registeredFacePerson, RegisteredFacePerson)                      \
    X(RelationMap, unregisteredFacePerson, UnregisteredFacePerson)                  \
    X(ObjectList, addPersons, AddPersons)                                           \
    X(ObjectList, removePersons, RemovePersons)                                     \
    X(ObjectList, updatePersons, UpdatePersons)                                     \
    X(IdentityMap, addPersonsDictionary, AddPersonsDictionary)                      \
    X(IdentityMap, removePersonsDictionary, RemovePersonsDictionary)                \
    X(IdentityMap, updatePersonsDictionary, UpdatePersonsDictionary)                \
    X(NameMap, updatePersonProperties, UpdatePersonProperties)                      \
    X(RelationMap, registeredPersonFaces, RegisteredPersonFaces)                    \
    X(RelationMap, unregisteredPersonFaces, UnregisteredPersonFaces)                \
    X(SingleObjectMap, registeredPersonPrimFace, RegisteredPersonPrimFace)          \
    X(SingleObjectMap, unregisteredPersonPrimFace, UnregisteredPersonPrimFace)      \
    X(ObjectList, addMasters, AddMasters)                                           \
    X(ObjectList, removeMasters, RemoveMasters)                                     \
    X(ObjectList, updateMasters, UpdateMasters)                                     \
    X(IdentityMap, addMastersDictionary, AddMastersDictionary)                      \
    X(IdentityMap, removeMastersDictionary, RemoveMastersDictionary)                \
    X(IdentityMap, updateMastersDictionary, UpdateMastersDictionary)                \
    X(NameMap, updateMasterProperties, UpdateMasterProperties)                      \
    X(RelationMap, registeredMasterFiles, RegisteredMasterFiles)                    \
    X(RelationMap, unregisteredMasterFiles, UnregisteredMasterFiles)                \
    X(RelationMap, registeredMasterEvents, RegisteredMasterEvents)                  \
    X(RelationMap, unregisteredMasterEvents, UnregisteredMasterEvents)              \
    X(SingleObjectMap, registeredMasterPrimFile, RegisteredMasterPrimFile)          \
    X(SingleObjectMap, unregisteredMasterPrimFile, UnregisteredMasterPrimFile)      \
    X(ObjectList, addEvents, AddEvents)                                             \
    X(ObjectList, removeEvents, RemoveEvents)                                       \
    X(ObjectList, updateEvents, UpdateEvents)                                       \
    X(IdentityMap, addEventsDictionary, AddEventsDictionary)                        \
    X(IdentityMap, removeEventsDictionary, RemoveEventsDictionary)                  \
    X(IdentityMap, updateEventsDictionary, UpdateEventsDictionary)                  \
    X(NameMap, updateEventProperties, UpdateEventProperties)                        \
    X(RelationMap, registeredEventMaster, RegisteredEventMaster)                    \
    X(RelationMap, unregisteredEventMaster, UnregisteredEventMaster)

    struct Fields {
#define UCO_DECLARE_FIELD(Type, name, Name) Type name;
        UPDATE_CORVEX_OBJECTS_FIELDS(UCO_DECLARE_FIELD)
#undef UCO_DECLARE_FIELD
    };

    // Every collection empty.
    UpdateCorvexObjects();
    UpdateCorvexObjects(const UpdateCorvexObjects&) = delete;
    UpdateCorvexObjects& operator=(const UpdateCorvexObjects&) = delete;

#define UCO_DECLARE_ACCESSORS(Type, name, Name) \
    Type name() const;                          \
    void set##Name(Type value);
    UPDATE_CORVEX_OBJECTS_FIELDS(UCO_DECLARE_ACCESSORS)
#undef UCO_DECLARE_ACCESSORS

    // Runs `edit` on the fields under the set's lock; the recorders and the typed access go
    // through it.
    template <class Fn>
    void edit(Fn&& fn)
    {
        std::lock_guard guard(m_lock);
        fn(m_fields);
    }

    // The object key of an id ("%08x" of its low 32 bits); null for a missing id.
    static QString dictionaryKey(const QVariant& id);
    // The key of a catalog object's own id (file, face, person, master, event, or the main
    // object of a detail object); null when it has none.
    static QString objectKey(const CorvexObject* object);
    // Appends `property` to the list under the id's key unless it is there already.
    static void addProperty(const QVariant& id, const QString& property, NameMap& dictionary);
    // Records one changed property of `object` in the name map that `field` chooses.
    void addProperty(const CorvexObject* object, const QString& property, NameMap Fields::*field);

    // Observers of the three notifications: a null handler leaves that one unobserved, a null
    // observer does nothing. The observer stands for its registrations in the removal.
    static void setDBUpdateNotificationObserver(const void* observer, platform::NotificationHandler detail,
                                                platform::NotificationHandler sensing,
                                                platform::NotificationHandler update);
    static void removeDBUpdateNotificationObserver(const void* observer);
    // Posts synchronously on this thread with the user info {stateKey: stateValue,
    // "update objects": objects}; without a change set the user info holds the state alone.
    static void dbUpdateNotification(const QString& name, const QString& stateKey, const QString& stateValue,
                                     const UpdateCorvexObjectsPtr& objects);
    // The change set a notification carries, or null.
    static UpdateCorvexObjectsPtr changeSetOf(const platform::Notification& notification);

    void setObjectToDictionary(SingleObjectMap Fields::*field, const QString& key, const CorvexObjectPtr& object);
    void setObjectsToDictionary(RelationMap Fields::*field, const QString& key, const CorvexObjectList& objects);

    // Changed property names of an owner object.
    void setUpdateFileProperties(const CorvexObject* file, const QStringList& properties);
    void setUpdateFileInfoProperties(const CorvexObject* file, const QStringList& properties);
    void setUpdateFileDetailProperties(const CorvexObject* file, const QStringList& properties);
    void setUpdateFaceProperties(const CorvexObject* face, const QStringList& properties);
    void setUpdateFaceInfoProperties(const CorvexObject* face, const QStringList& properties);
    void setUpdatePersonProperties(const CorvexObject* person, const QStringList& properties);
    void setUpdateMasterProperties(const CorvexObject* master, const QStringList& properties);
    void setUpdateEventProperties(const CorvexObject* event, const QStringList& properties);

    // Two-way relation recorders: the related objects under the owner, the owner under each.
    void setRegisteredFileFaces(const CorvexObjectPtr& file, const CorvexObjectList& faces);
    void setUnregisteredFileFaces(const CorvexObjectPtr& file, const CorvexObjectList& faces);
    void setRegisteredPersonFaces(const CorvexObjectPtr& person, const CorvexObjectList& faces);
    void setUnregisteredPersonFaces(const CorvexObjectPtr& person, const CorvexObjectList& faces);
    void setRegisteredMasterFiles(const CorvexObjectPtr& master, const CorvexObjectList& files);
    void setUnregisteredMasterFiles(const CorvexObjectPtr& master, const CorvexObjectList& files);
    void setRegisteredMasterEvents(const CorvexObjectPtr& master, const CorvexObjectList& events);
    void setUnregisteredMasterEvents(const CorvexObjectPtr& master, const CorvexObjectList& events);

    // Single-entry recorders: the value replaces the owner's entry.
    void setRegisteredFileMaseter(const CorvexObject* file, const CorvexObjectList& masters);
    void setUnregisteredFileMaster(const CorvexObject* file, const CorvexObjectList& masters);
    void setRegisteredFaceFile(const CorvexObject* face, const CorvexObjectList& files);
    void setUnregisteredFaceFile(const CorvexObject* face, const CorvexObjectList& files);
    void setRegisteredFacePerson(const CorvexObject* face, const CorvexObjectList& persons);
    void setUnregisteredFacePerson(const CorvexObject* face, const CorvexObjectList& persons);
    void setRegisteredPersonPrimFace(const CorvexObject* person, const CorvexObjectPtr& face);
    void setUnregisteredPersonPrimFace(const CorvexObject* person, const CorvexObjectPtr& face);
    void setRegisteredMasterPrimFile(const CorvexObject* master, const CorvexObjectPtr& file);
    void setUnregisteredMasterPrimFile(const CorvexObject* master, const CorvexObjectPtr& file);
    void setRegisteredEventMaster(const CorvexObject* event, const CorvexObjectList& masters);
    void setUnregisteredEventMaster(const CorvexObject* event, const CorvexObjectList& masters);

    // Queries for observers: 0 when an object is given, 1 for none. An out-reference is
    // written only when something is recorded for it; a null out-reference is skipped.
    int queryChangePropertiesWithFile(const CorvexObject* file, QStringList* fileProperties,
                                      QStringList* infoProperties, QStringList* detailProperties) const;
    int queryChangePropertiesWithFace(const CorvexObject* face, QStringList* faceProperties,
                                      QStringList* infoProperties) const;
    int queryChangePropertiesWithPerson(const CorvexObject* person, QStringList* personProperties) const;
    int queryChangePropertiesWithMaster(const CorvexObject* master, QStringList* masterProperties) const;
    int queryChangePropertiesWithEvent(const CorvexObject* event, QStringList* eventProperties) const;
    int queryChangeRelativeObjectsWithFile(const CorvexObject* file, CorvexObjectList* registeredFaces,
                                           CorvexObjectList* unregisteredFaces, CorvexObjectPtr* registeredMaster,
                                           CorvexObjectPtr* unregisteredMaster) const;
    int queryChangeRelativeObjectsWithFace(const CorvexObject* face, CorvexObjectPtr* registeredFile,
                                           CorvexObjectPtr* unregisteredFile, CorvexObjectPtr* registeredPerson,
                                           CorvexObjectPtr* unregisteredPerson) const;
    int queryChangeRelativeObjectsWithPerson(const CorvexObject* person, CorvexObjectList* registeredFaces,
                                             CorvexObjectList* unregisteredFaces, CorvexObjectPtr* registeredPrimFace,
                                             CorvexObjectPtr* unregisteredPrimFace) const;
    int queryChangeRelativeObjectsWithMaster(const CorvexObject* master, CorvexObjectList* registeredFiles,
                                             CorvexObjectList* unregisteredFiles, CorvexObjectList* registeredEvents,
                                             CorvexObjectList* unregisteredEvents, CorvexObjectPtr* registeredPrimFile,
                                             CorvexObjectPtr* unregisteredPrimFile) const;
    int queryChangeRelativeObjectsWithEvent(const CorvexObject* event, CorvexObjectPtr* registeredMaster,
                                            CorvexObjectPtr* unregisteredMaster) const;

private:
    void mergeProperties(NameMap Fields::*field, const CorvexObject* owner, const QStringList& properties);
    void recordTwoWay(RelationMap Fields::*forward, RelationMap Fields::*reverse, const CorvexObjectPtr& owner,
                      const CorvexObjectList& related);
    void replaceList(RelationMap Fields::*field, const CorvexObject* owner, const CorvexObjectList& value);
    static void mergeInto(RelationMap& map, const QString& key, const CorvexObjectList& objects);

    mutable std::mutex m_lock;
    Fields m_fields;
};

Q_DECLARE_METATYPE(UpdateCorvexObjectsPtr)
