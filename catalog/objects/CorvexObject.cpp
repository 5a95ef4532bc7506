#include "catalog/objects/CorvexObject.h"

#include "platform/corvex/KeyValue.h"

namespace corvexkey {

bool toInt64(const QVariant& key, qint64* out)
{
    return corvex::keyAsInt64(key, out);
}

bool equal(const QVariant& a, const QVariant& b)
{
    qint64 x, y;
    return toInt64(a, &x) && toInt64(b, &y) && x == y;
}

} // namespace corvexkey

CorvexObject::CorvexObject() = default;

CorvexObject::CorvexObject(corvex::EntityPtr entity)
    : m_entity(std::move(entity))
{
}

CorvexObject::~CorvexObject() = default;

corvex::EntityPtr CorvexObject::dbEntity() const
{
    std::lock_guard guard(m_refLock);
    return m_entity;
}

void CorvexObject::setDbEntity(corvex::EntityPtr entity)
{
    std::lock_guard guard(m_refLock);
    m_entity.swap(entity);
}

QVariant CorvexObject::userObject() const
{
    std::lock_guard guard(m_refLock);
    return m_userObject;
}

void CorvexObject::setUserObject(const QVariant& object)
{
    QVariant old = object;
    std::lock_guard guard(m_refLock);
    m_userObject.swap(old);
}

CorvexObjectPtr CorvexObject::copyObject() const
{
    return nullptr;
}

QVariant CorvexObject::primaryKey() const
{
    return {};
}

void CorvexObject::setPrimaryKey(const QVariant&)
{
}

bool CorvexObject::isValid() const
{
    return primaryKey().isValid();
}

QVariant CorvexObject::foreignKeyToEntity(const corvex::EntityPtr&, int) const
{
    return {};
}

bool CorvexObject::hasRelationshipToCorvexObject(const CorvexObject*, int) const
{
    return false;
}

bool CorvexObject::addRelationshipToEntity(const corvex::EntityPtr&, int) const
{
    return false;
}

bool CorvexObject::removeRelationshipToEntity(const corvex::EntityPtr&, int) const
{
    return false;
}

QVariant CorvexObject::entityColumn(const corvex::EntityPtr& entity, int entityType, int index)
{
    if (!entity || entity->entityType() != entityType)
        return {};
    return entity->value(index);
}

bool CorvexObject::setEntityColumn(const corvex::EntityPtr& entity, int entityType, int index, const QVariant& value)
{
    if (!entity || entity->entityType() != entityType)
        return false;
    return entity->setValue(index, value);
}

QVariant CorvexObject::columnValue(int entityType, int index) const
{
    return entityColumn(dbEntity(), entityType, index);
}

void CorvexObject::setColumnValue(int entityType, int index, const QVariant& value)
{
    setEntityColumn(dbEntity(), entityType, index, value);
}

void CorvexObject::copyColumnsTo(CorvexObject& copy, std::initializer_list<int> columns) const
{
    const corvex::EntityPtr from = dbEntity();
    const corvex::EntityPtr to = copy.dbEntity();
    if (!from || !to || from->entityType() != to->entityType())
        return;
    for (int c : columns) {
        const QVariant v = from->value(c);
        // QVariant copies are deep for lists: a QVariantList is a value, shared only until written.
        if (v.isValid())
            to->setValue(c, v);
    }
}
