// One row of a catalog table: the column values in index order, none (an invalid QVariant)
// meaning empty. A row may be read on one thread while another writes it, so each value is
// read and replaced under the row's own small lock; a reader never sees half a value.
// Each table has its own subclass with named accessors and the value storage (one
// allocation per row); the engine works on this base.
#pragma once

#include "platform/corvex/ColumnKind.h"

#include <QVariant>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace corvex {

class DataBaseEntity;

// Writes of many rows whose columns' write counts move once when the batch ends (or at
// flush()), not once a value: a cache keyed by a column only needs to see its count move, and
// threads making thousands of rows each would otherwise contend for the table's counts. Each
// count still moves after the values it covers are in place. One batch per thread.
class WriteBatch {
public:
    WriteBatch() = default;
    ~WriteBatch() { flush(); }
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
    void flush();

private:
    friend class DataBaseEntity;
    void note(std::atomic<quint64>* counts, quint32 columns);

    std::atomic<quint64>* m_counts = nullptr;
    quint32 m_columns = 0;
};

class DataBaseEntity {
public:
    virtual ~DataBaseEntity();
    DataBaseEntity(const DataBaseEntity&) = delete;
    DataBaseEntity& operator=(const DataBaseEntity&) = delete;

    int entityType() const { return m_spec->type; }
    const TableSpec& tableSpec() const { return *m_spec; }
    int columnCount() const { return m_spec->columnCount(); }

    // None for an index outside the table.
    QVariant value(int index) const;
    // False (and nothing stored) for an index outside the table. With `batch`, the column's
    // write count moves when the batch ends.
    bool setValue(int index, const QVariant& value, WriteBatch* batch = nullptr);
    QVariant primaryKeyValue() const { return value(m_spec->keyIndex); }

    // All values at once, under one hold of the lock.
    std::vector<QVariant> values() const;
    // Calls `f(const QVariant* values)` with all values while holding the row's lock.
    template <class F>
    decltype(auto) withValues(F&& f) const
    {
        std::lock_guard guard(m_lock);
        return f(static_cast<const QVariant*>(m_values));
    }
    // Replaces all values; a list of another length is cut or padded with none.
    void setValues(std::vector<QVariant> values);
    // Swaps the first `count` values (at most columnCount()) with `values` under one hold of
    // the lock: a new row filled in one go. With `batch`, their write counts move when it ends.
    void swapValues(QVariant* values, int count, WriteBatch* batch = nullptr);

    // How often column `index` has been written on any row of table `type` (by setValue or
    // setValues, counted after the value is in place): a cache keyed by a column's values
    // knows it may be out of date when the count has moved. 0 for an unknown table or column.
    static quint64 columnWriteCount(int type, int index);

    // A new empty row of the table of `type`, of the table's own class; null for an unknown type.
    static std::shared_ptr<DataBaseEntity> create(int type);
    // A new row of `type` holding only `key`.
    static std::shared_ptr<DataBaseEntity> createWithPrimaryKey(int type, const QVariant& key);

protected:
    explicit DataBaseEntity(const TableSpec& spec);
    // Called once by each subclass's constructor: its storage of columnCount() values.
    void attachStorage(QVariant* storage) { m_values = storage; }

private:
    // The engine fills the values of a row it has just made, before anyone else sees it.
    friend class DataBaseConnection;
    QVariant* unsharedValues() { return m_values; }

    void countWrite(int index) const;
    void countWrites(quint32 columns, WriteBatch* batch) const;

    const TableSpec* m_spec;
    std::atomic<quint64>* m_writeCounts; // the table's, one per column
    mutable std::mutex m_lock;
    QVariant* m_values = nullptr;
};

using EntityPtr = std::shared_ptr<DataBaseEntity>;
using EntityList = std::vector<EntityPtr>;

} // namespace corvex

// Named accessors of one column: `Getter()` and `Setter(value)` over `value(Index)`.
#define CORVEX_ENTITY_COLUMN(Getter, Setter, Index)                                  \
    QVariant Getter() const { return value(Index); }                                 \
    void Setter(const QVariant& v) { setValue(Index, v); }
