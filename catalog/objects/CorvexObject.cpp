/*
 * Gives catalog objects guarded access to one replaceable row, with default answers for keys and
 * relations that subclasses override. Property calls hold the reference lock, check the row's
 * table type and then read or write the column. Replacing a row also moves a process-wide count,
 * which cached indexes use to notice that they are out of date.
 */
#include "catalog/objects/CorvexObject.h"

#include "platform/corvex/KeyValue.h"

#include <atomic>

namespace corvexkey {

bool toInt64(const QVariant& key, qint64* out)
{
    return corvex::keyAsInt64(key, out);
}

bool equal(const QVariant& a, const QVariant& b)
{
    qint64 x, y;
    // Both keys must convert before they are compared, so x and y are never read unset and a
    // failed conversion means not equal.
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

namespace {

std::atomic<quint64> s_rowReplacements{0};

} // namespace

void CorvexObject::setDbEntity(corvex::EntityPtr entity)
{
    {
        std::lock_guard guard(m_refLock);
        // After the swap the parameter holds the old row, which is released outside the lock.
        m_entity.swap(entity);
    }
    // Counted after the swap on purpose. If the count moved first, an index could record the new
    // count, read the old row and never be rebuilt.
    s_rowReplacements.fetch_add(1, std::memory_order_release);
}

quint64 CorvexObject::rowReplacementCount()
{
    return s_rowReplacements.load(std::memory_order_acquire);
}

QVariant CorvexObject::userObject() const
{
    std::lock_guard guard(m_refLock);
    return m_userObject;
}

void CorvexObject::setUserObject(const QVariant& object)
{
    // Declared before the guard, so it is destroyed after the unlock and the old value is released
    // outside the lock.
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

int CorvexObject::relationColumnOfObjectType(int) const
{
    return -1;
}

bool CorvexObject::hasRelationshipToCorvexObject(const CorvexObject* object, int objectType) const
{
    const int column = relationColumnOfObjectType(objectType);
    if (!object || column < 0)
        return false;
    // The other object's row is fetched and its lock released before primaryKey() locks this one,
    // so the two locks are never held together.
    return corvexkey::equal(entityColumn(object->dbEntity(), objectType, column), primaryKey());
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

// Under the row's reference lock rather than through a counted copy of the row: the two
// atomic counts were a good part of every property read and write.
QVariant CorvexObject::columnValue(int entityType, int index) const
{
    std::lock_guard guard(m_refLock);
    // The static helper takes no object lock itself, which is why it can be called with m_refLock
    // held.
    return entityColumn(m_entity, entityType, index);
}

void CorvexObject::setColumnValue(int entityType, int index, const QVariant& value)
{
    std::lock_guard guard(m_refLock);
    setEntityColumn(m_entity, entityType, index, value);
}

void CorvexObject::copyColumnsTo(CorvexObject& copy, std::initializer_list<int> columns) const
{
    const corvex::EntityPtr from = dbEntity();
    const corvex::EntityPtr to = copy.dbEntity();
    // Column numbers mean something only within one table, so rows of different types are not
    // copied.
    if (!from || !to || from->entityType() != to->entityType())
        return;
    for (int c : columns) {
        const QVariant v = from->value(c);
        // QVariant copies are deep for lists: a QVariantList is a value, shared only until written.
        if (v.isValid())
            to->setValue(c, v);
    }
}
