// A person of the catalog (object type 2). It links to its faces (their personId) and to
// its primary face (its own primaryFaceId column, written only by the relation operations).
#pragma once

#include "catalog/objects/AdvancedCorvexObject.h"
#include "platform/corvex/PersonTableEntity.h"

class ICorvexCancel;

class CorvexPersonObject : public AdvancedCorvexObject {
public:
    using Entity = corvex::PersonTableEntity;

    CorvexPersonObject();
    // Wraps a row that exists already, as the factory does for rows read from the engine.
    explicit CorvexPersonObject(corvex::EntityPtr entity);

    int advancedCorvexObjectType() const override { return kCorvexPersonObjectType; }
    CorvexObjectPtr copyObject() const override;
    QVariant primaryKey() const override { return personId(); }
    // The key has no property setter of its own; this is the way to change it, and adding a new
    // person goes through the same key column.
    void setPrimaryKey(const QVariant& key) override { setColumnValue(Entity::kType, Entity::kPersonId, key); }

    CORVEX_OBJECT_GETTER(personId, Entity, kPersonId)
    CORVEX_OBJECT_PROPERTY(personName, setPersonName, Entity, kPersonName)
    CORVEX_OBJECT_PROPERTY(relationshipType, setRelationshipType, Entity, kRelationshipType)
    CORVEX_OBJECT_PROPERTY(birthday, setBirthday, Entity, kBirthday)
    CORVEX_OBJECT_PROPERTY(personState, setPersonState, Entity, kPersonState)
    CORVEX_OBJECT_PROPERTY(libraryIds, setLibraryIds, Entity, kLibraryIds)

    int getFaceObjects(OptionalCorvexObjectList* faces) const;
    // Writes this person's key into the faces' rows; without a cancel object the call cannot be
    // stopped.
    int registerFaceObjects(const CorvexObjectList& faces, const ICorvexCancel* cancel = nullptr);
    int unregisterFaceObjects(const CorvexObjectList& faces, const ICorvexCancel* cancel = nullptr);
    // Gives null in `face` when the person has no key.
    int getPrimaryFaceObject(CorvexObjectPtr* face) const;
    // Fails unless the person and the face both have keys.
    int registerPrimaryFaceObject(const CorvexObjectPtr& face);
    // Succeeds when no primary face is set.
    int unregisterPrimaryFaceObject();

    // Gives the personId column for the face type and -1 for other types.
    int relationColumnOfObjectType(int objectType) const override;
    // Changes the given row in memory; writing it to the engine is left to the caller.
    bool addRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const override;
    bool removeRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const override;
};
