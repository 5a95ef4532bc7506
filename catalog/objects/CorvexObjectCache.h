// One kind's cache in the manager: its objects by key, and indexes of them by the value of a
// column of their rows, for the one-to-many relations read through a foreign-key column.
//
// An index is built in one pass over the objects and kept until it may be out of date: every
// change of the objects drops it, and it carries the write counts of its column, of the key
// column and of row replacements as they were when it was built; a read that finds them
// moved builds it again. So a read answers what the pass over the objects would answer now.
//
// Not locked itself: the caller holds the kind's lock for every call.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"

#include <QHash>

#include <functional>
#include <map>
#include <vector>

class CorvexObjectCache {
public:
    using Dictionary = QHash<qint64, CorvexObjectPtr>;

    // The objects' kind, which is also the table type of their rows.
    explicit CorvexObjectCache(int objectType);

    const Dictionary& objects() const { return m_objects; }

    void insert(qint64 key, CorvexObjectPtr object);
    void reserve(qsizetype size) { m_objects.reserve(size); }
    void remove(qint64 key);
    // Removes the objects for which `doomed(key, object)` answers true.
    void removeIf(const std::function<bool(qint64, const CorvexObjectPtr&)>& doomed);
    void swap(Dictionary& other);

    // The cached objects with a key whose row is of this kind's table and holds a whole number
    // equal to `value` in `column`, in the order of a walk over objects().
    CorvexObjectList objectsWithColumnValue(int column, qint64 value);

private:
    // The groups point into the dictionary, whose every change drops the indexes: a pass
    // copies no object's handle.
    struct Index {
        quint64 stamp = 0;
        QHash<qint64, std::vector<const CorvexObjectPtr*>> groups;
    };

    // Grows with every write that can move an object into or out of the column's groups.
    quint64 stampOf(int column) const;
    void build(Index* index, int column) const;

    int m_type;
    Dictionary m_objects;
    std::map<int, Index> m_indexes;
};
