// A face of the catalog (object type 3): found in or drawn on a file, belonging to a
// person. Its fileId and personId are written only by the relation operations of the file
// and the person. It holds its face information once loaded.
#pragma once

#include "catalog/objects/AdvancedCorvexObject.h"
#include "platform/corvex/FaceTableEntity.h"

class CorvexFaceObjectInfo;

class CorvexFaceObject : public AdvancedCorvexObject {
public:
    using Entity = corvex::FaceTableEntity;

    CorvexFaceObject();
    explicit CorvexFaceObject(corvex::EntityPtr entity);
    ~CorvexFaceObject() override;

    int advancedCorvexObjectType() const override { return kCorvexFaceObjectType; }
    CorvexObjectPtr copyObject() const override;
    QVariant primaryKey() const override { return faceId(); }
    void setPrimaryKey(const QVariant& key) override { setColumnValue(Entity::kType, Entity::kFaceId, key); }

    CORVEX_OBJECT_GETTER(faceId, Entity, kFaceId)
    CORVEX_OBJECT_GETTER(fileId, Entity, kFileId)
    CORVEX_OBJECT_GETTER(personId, Entity, kPersonId)
    CORVEX_OBJECT_PROPERTY(libraryIds, setLibraryIds, Entity, kLibraryIds)

    std::shared_ptr<CorvexFaceObjectInfo> faceObjectInfo() const;
    void setFaceObjectInfo(std::shared_ptr<CorvexFaceObjectInfo> info);
    // New face information for a new record (not put into the holder); none unless valid.
    std::shared_ptr<CorvexFaceObjectInfo> createFaceObjectInfo();

    int getPersonObject(CorvexObjectPtr* person) const;
    int getFileObject(CorvexObjectPtr* file) const;

    bool addRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const override;
    bool removeRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const override;

private:
    mutable std::mutex m_holderLock;
    std::shared_ptr<CorvexFaceObjectInfo> m_faceObjectInfo;
};
