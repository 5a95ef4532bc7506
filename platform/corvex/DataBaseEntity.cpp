/*
 * Keeps each row's values behind that row's own lock, and one write count per column that all rows
 * of a table share. A write swaps values in under the lock, then hands a bit mask of the touched
 * columns to countWrites(), which moves the counts at once or leaves them to a WriteBatch. Code
 * that caches something derived from a column compares the counts to learn whether it is stale.
 * The factories at the end choose the subclass, which owns the storage.
 */
#include "platform/corvex/DataBaseEntity.h"

#include "platform/corvex/CommonBaseTableEntity.h"
#include "platform/corvex/CommonExtTableEntity.h"
#include "platform/corvex/EventMasterTableEntity.h"
#include "platform/corvex/EventRelationTableEntity.h"
#include "platform/corvex/EventTableEntity.h"
#include "platform/corvex/FaceExtTableEntity.h"
#include "platform/corvex/FaceTableEntity.h"
#include "platform/corvex/ImageTableEntity.h"
#include "platform/corvex/MovieTableEntity.h"
#include "platform/corvex/PdfTableEntity.h"
#include "platform/corvex/PersonTableEntity.h"
#include "platform/corvex/TemplateTableEntity.h"

#include <algorithm>

namespace corvex {

namespace {

// The engine's row masks hold 32 columns, so no table has more.
constexpr int kMaxColumns = 32;
// One slot per table. create() below knows twelve types, so a thirteenth table needs this raised
// too.
constexpr std::size_t kMaxTables = 12;

// The slot is the type's position in allTableTypes(), not the type number, which can be as large
// as 100. The array is static, so rows and batches can hold on to the pointer.
std::atomic<quint64>* writeCountsOf(int type)
{
    static std::atomic<quint64> counts[kMaxTables][kMaxColumns] = {};
    const std::span<const int> types = allTableTypes();
    Q_ASSERT(types.size() <= kMaxTables);
    for (std::size_t i = 0; i < types.size() && i < kMaxTables; ++i) {
        if (types[i] == type)
            return counts[i];
    }
    return nullptr;
}

} // namespace

DataBaseEntity::DataBaseEntity(const TableSpec& spec)
    : m_spec(&spec)
    , m_writeCounts(writeCountsOf(spec.type))
{
    Q_ASSERT(m_writeCounts && spec.columnCount() <= kMaxColumns);
}

quint64 DataBaseEntity::columnWriteCount(int type, int index)
{
    const TableSpec* spec = tableSpecForType(type);
    std::atomic<quint64>* counts = spec ? writeCountsOf(type) : nullptr;
    if (!counts || index < 0 || index >= spec->columnCount())
        return 0;
    return counts[index].load(std::memory_order_acquire);
}

void DataBaseEntity::countWrite(int index) const
{
    // After the store: a reader that sees the new count also sees the new value.
    m_writeCounts[index].fetch_add(1, std::memory_order_release);
}

void DataBaseEntity::countWrites(quint32 columns, WriteBatch* batch) const
{
    if (batch) {
        batch->note(m_writeCounts, columns);
        return;
    }
    // Bit i stands for column i: 0b101 moves the counts of columns 0 and 2.
    for (int i = 0; columns; ++i, columns >>= 1) {
        if (columns & 1u)
            countWrite(i);
    }
}

void WriteBatch::note(std::atomic<quint64>* counts, quint32 columns)
{
    // Rows of another table: what this one wrote so far is counted first.
    if (m_counts != counts) {
        flush();
        m_counts = counts;
    }
    // Bits are merged, so a thousand writes to column 2 move its count by one.
    m_columns |= columns;
}

void WriteBatch::flush()
{
    // The shifts leave m_columns at zero, so a second flush counts nothing twice, and a batch that
    // noted nothing never touches its null m_counts.
    for (int i = 0; m_columns; ++i, m_columns >>= 1) {
        if (m_columns & 1u)
            m_counts[i].fetch_add(1, std::memory_order_release);
    }
}

DataBaseEntity::~DataBaseEntity() = default;

QVariant DataBaseEntity::value(int index) const
{
    if (index < 0 || index >= columnCount())
        return {};
    std::lock_guard guard(m_lock);
    return m_values[index];
}

bool DataBaseEntity::setValue(int index, const QVariant& value, WriteBatch* batch)
{
    if (index < 0 || index >= columnCount())
        return false;
    // Copied before the lock is taken, so the hold covers only a swap.
    QVariant old = value;
    {
        std::lock_guard guard(m_lock);
        m_values[index].swap(old);
    }
    countWrites(1u << index, batch);
    // The old value is released outside the lock.
    return true;
}

std::vector<QVariant> DataBaseEntity::values() const
{
    std::lock_guard guard(m_lock);
    return std::vector<QVariant>(m_values, m_values + columnCount());
}

void DataBaseEntity::setValues(std::vector<QVariant> values)
{
    values.resize(std::size_t(columnCount()));
    // The old values come back in the local vector and are released with it, after the lock is
    // gone.
    swapValues(values.data(), columnCount());
}

void DataBaseEntity::swapValues(QVariant* values, int count, WriteBatch* batch)
{
    count = std::clamp(count, 0, columnCount());
    {
        std::lock_guard guard(m_lock);
        for (int i = 0; i < count; ++i)
            m_values[i].swap(values[i]);
    }
    // Shifting a 32-bit value by 32 is undefined, hence the separate case. A count of 3 gives
    // 0b111, and 0 gives no bits.
    countWrites(count == 32 ? ~0u : (1u << count) - 1, batch);
}

EntityPtr DataBaseEntity::create(int type)
{
    switch (type) {
    case CommonBaseTableEntity::kType: return std::make_shared<CommonBaseTableEntity>();
    case PersonTableEntity::kType: return std::make_shared<PersonTableEntity>();
    case FaceTableEntity::kType: return std::make_shared<FaceTableEntity>();
    case EventMasterTableEntity::kType: return std::make_shared<EventMasterTableEntity>();
    case EventTableEntity::kType: return std::make_shared<EventTableEntity>();
    case CommonExtTableEntity::kType: return std::make_shared<CommonExtTableEntity>();
    case ImageTableEntity::kType: return std::make_shared<ImageTableEntity>();
    case MovieTableEntity::kType: return std::make_shared<MovieTableEntity>();
    case PdfTableEntity::kType: return std::make_shared<PdfTableEntity>();
    case TemplateTableEntity::kType: return std::make_shared<TemplateTableEntity>();
    case FaceExtTableEntity::kType: return std::make_shared<FaceExtTableEntity>();
    case EventRelationTableEntity::kType: return std::make_shared<EventRelationTableEntity>();
    default: return nullptr;
    }
}

EntityPtr DataBaseEntity::createWithPrimaryKey(int type, const QVariant& key)
{
    EntityPtr entity = create(type);
    // An unknown type stays null. The key goes in through setValue(), so it counts as a write of
    // the key column.
    if (entity)
        entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
