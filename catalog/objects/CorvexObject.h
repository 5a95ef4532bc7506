// The base of every catalog object: a thin object around one row of the catalog engine.
// Properties read and write the row directly; nothing reaches the engine until the
// manager adds, updates or removes the object.
//
// Objects are shared (std::shared_ptr, made with std::make_shared): the manager's caches,
// the caller and the detail holders all hold them. The row and the caller's user object
// are read and replaced atomically; column values are read and written under the row's own
// lock, so a reader never sees half a value. `objectMonitor()` is a recursive lock that the
// object itself never takes: it is there for callers that serialise their operations on one
// object.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"
#include "platform/corvex/DataBaseEntity.h"

#include <QVariant>

#include <initializer_list>
#include <memory>
#include <mutex>

class CorvexObject : public std::enable_shared_from_this<CorvexObject> {
public:
    // Wraps no row.
    CorvexObject();
    // Wraps `entity`, holding it.
    explicit CorvexObject(corvex::EntityPtr entity);
    virtual ~CorvexObject();
    CorvexObject(const CorvexObject&) = delete;
    CorvexObject& operator=(const CorvexObject&) = delete;

    corvex::EntityPtr dbEntity() const;
    void setDbEntity(corvex::EntityPtr entity);
    // Calls `f(const corvex::DataBaseEntity*)` with the row (null for none) while it cannot be
    // replaced: for passes over many objects' rows without a counted copy of each.
    template <class F>
    decltype(auto) withDbEntity(F&& f) const
    {
        std::lock_guard guard(m_refLock);
        return f(static_cast<const corvex::DataBaseEntity*>(m_entity.get()));
    }
    // How often any object's row has been replaced, counted after the replacement.
    static quint64 rowReplacementCount();
    // Any value a caller attaches; never stored in the engine.
    QVariant userObject() const;
    void setUserObject(const QVariant& object);

    // A new object of the same class with a fresh row holding copies of the class's listed
    // columns that are not empty; not cached, without detail holders, user object or parent.
    // The base answers none.
    virtual CorvexObjectPtr copyObject() const;
    // The key column; the base answers none and `setPrimaryKey` does nothing.
    virtual QVariant primaryKey() const;
    virtual void setPrimaryKey(const QVariant& key);
    // True exactly when the object has a key.
    virtual bool isValid() const;

    // Relation hooks; the object answering is the origin. The base takes part in no relation.
    // The key of the other side named by a relation row of `entityType`, or none.
    virtual QVariant foreignKeyToEntity(const corvex::EntityPtr& entity, int entityType) const;
    // The column of the rows of `objectType` (a main kind: its table type is the same number)
    // that holds the origin's key when they belong to it, or -1. The base: -1.
    virtual int relationColumnOfObjectType(int objectType) const;
    // Whether `object`'s row is of `objectType`'s table and holds the origin's key in that column.
    // One definition for every origin: the manager's relation index answers by the same rule.
    bool hasRelationshipToCorvexObject(const CorvexObject* object, int objectType) const;
    // Write (or clear) the origin's side of a relation into `entity`, a row of `entityType`;
    // false, leaving the row alone, for a type the origin does not link to.
    virtual bool addRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const;
    virtual bool removeRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const;

    std::recursive_mutex& objectMonitor() const { return m_monitor; }

protected:
    // The value of column `index` when the row is of table `entityType`, else none.
    QVariant columnValue(int entityType, int index) const;
    void setColumnValue(int entityType, int index, const QVariant& value);
    // Copies the non-empty `columns` of this object's row into `copy`'s row.
    void copyColumnsTo(CorvexObject& copy, std::initializer_list<int> columns) const;
    // Writes `value` into column `index` of `entity` when it is a row of `entityType`.
    static bool setEntityColumn(const corvex::EntityPtr& entity, int entityType, int index, const QVariant& value);
    static QVariant entityColumn(const corvex::EntityPtr& entity, int entityType, int index);

private:
    mutable std::mutex m_refLock;
    corvex::EntityPtr m_entity;
    QVariant m_userObject;
    mutable std::recursive_mutex m_monitor;
};

// Column accessors of a catalog object over its row class's column `Column`.
#define CORVEX_OBJECT_GETTER(Getter, Entity, Column)                                     \
    QVariant Getter() const { return columnValue(Entity::kType, Entity::Column); }
#define CORVEX_OBJECT_PROPERTY(Getter, Setter, Entity, Column)                           \
    CORVEX_OBJECT_GETTER(Getter, Entity, Column)                                         \
    void Setter(const QVariant& v) { setColumnValue(Entity::kType, Entity::Column, v); }
