// The kinds of value a catalog column holds, and the fixed layout of every catalog table:
// its type number, its SQL name and its columns in index order. Column indexes are part of
// the engine's interface (callers pass them to partial updates), so a layout never changes
// once a catalog has been written with it; new columns go at the end with a new version.
#pragma once

#include <cstdint>
#include <span>

namespace corvex {

enum class ColumnKind : std::uint8_t {
    Integer, // whole numbers (ids, states, counts); doubles are kept as doubles
    Real,    // numbers that are usually fractional
    Text,    // strings
    Date,    // instants, stored as milliseconds since 1970 UTC
    Data,    // byte data
    Array,   // lists, stored in the engine's own exact encoding (ArrayCodec)
};

struct ColumnSpec {
    const char* name;
    ColumnKind kind;
};

struct TableSpec {
    int type;
    const char* name;
    std::span<const ColumnSpec> columns;
    int keyIndex; // always 0: the first column is the INTEGER PRIMARY KEY

    int columnCount() const { return int(columns.size()); }
};

// Null for a type that names no table.
const TableSpec* tableSpecForType(int type);
// Every table type in creation order: 1-10, 12, 100.
std::span<const int> allTableTypes();

} // namespace corvex
