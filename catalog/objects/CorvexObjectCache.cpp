#include "catalog/objects/CorvexObjectCache.h"

#include "catalog/objects/CorvexObject.h"

CorvexObjectCache::CorvexObjectCache(int objectType)
    : m_type(objectType)
{
}

void CorvexObjectCache::insert(qint64 key, CorvexObjectPtr object)
{
    m_indexes.clear();
    m_objects.insert(key, std::move(object));
}

void CorvexObjectCache::remove(qint64 key)
{
    m_indexes.clear();
    m_objects.remove(key);
}

void CorvexObjectCache::removeIf(const std::function<bool(qint64, const CorvexObjectPtr&)>& doomed)
{
    m_indexes.clear();
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        if (doomed(it.key(), it.value()))
            it = m_objects.erase(it);
        else
            ++it;
    }
}

void CorvexObjectCache::swap(Dictionary& other)
{
    // The indexes hold only objects of the dictionary, which the caller now holds: dropping
    // them releases no object here.
    m_indexes.clear();
    m_objects.swap(other);
}

quint64 CorvexObjectCache::stampOf(int column) const
{
    // Whether an object is in a group depends on its key (isValid), on its row (which may be
    // replaced) and on the column's value. Each count only grows, so the sum moves when any does.
    const corvex::TableSpec* spec = corvex::tableSpecForType(m_type);
    const int keyColumn = spec ? spec->keyIndex : 0;
    return corvex::DataBaseEntity::columnWriteCount(m_type, keyColumn)
        + corvex::DataBaseEntity::columnWriteCount(m_type, column) + CorvexObject::rowReplacementCount();
}

void CorvexObjectCache::build(Index* index, int column) const
{
    // The stamp is read before the pass: a write the pass misses moves it afterwards.
    index->stamp = stampOf(column);
    index->groups.clear();
    const corvex::TableSpec* spec = corvex::tableSpecForType(m_type);
    const int keyColumn = spec ? spec->keyIndex : 0;
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it) {
        const CorvexObjectPtr& object = it.value();
        if (!object)
            continue;
        // The object's key (its isValid(): the key column of its own row) and the column's
        // value, read in place: the pass is made again after every write, over every object.
        qint64 value = 0;
        const bool grouped = object->withDbEntity([&](const corvex::DataBaseEntity* row) {
            return row && row->entityType() == m_type && row->withValues([&](const QVariant* values) {
                       return values[keyColumn].isValid() && corvexkey::toInt64(values[column], &value);
                   });
        });
        if (grouped)
            index->groups[value].push_back(&it.value());
    }
}

CorvexObjectList CorvexObjectCache::objectsWithColumnValue(int column, qint64 value)
{
    const corvex::TableSpec* spec = corvex::tableSpecForType(m_type);
    if (!spec || column < 0 || column >= spec->columnCount())
        return {};
    auto [it, made] = m_indexes.try_emplace(column);
    if (made || it->second.stamp != stampOf(column))
        build(&it->second, column);
    const auto group = it->second.groups.constFind(value);
    if (group == it->second.groups.cend())
        return {};
    CorvexObjectList objects;
    objects.reserve(group.value().size());
    for (const CorvexObjectPtr* object : group.value())
        objects.push_back(*object);
    return objects;
}
