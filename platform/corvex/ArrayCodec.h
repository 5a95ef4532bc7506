// The engine's storage form of list columns (`libraryIds`, `attributeTypes`). Lists must
// come back exactly as stored: signed and unsigned 64-bit integers apart (external person
// ids use the top bit), doubles, strings with any characters, byte data, dates to the
// millisecond, nested lists and string-keyed maps. A property list loses some of these,
// so lists are kept in this small tagged binary form:
//
//   "CL" 0x01, then one value; a value is a tag byte and its payload:
//   0 none | 1 int64 | 2 uint64 | 3 double | 4 false | 5 true | 6 string (u32 length, UTF-8)
//   7 data (u32 length, bytes) | 8 date (int64 ms since 1970 UTC) | 9 invalid date
//   10 list (u32 count, values) | 11 map (u32 count, string key and value pairs)
//
// Integers are little-endian. Decoding checks every length against the bytes left and
// refuses nesting deeper than kMaxDepth; a damaged value gives nothing, never a partial list.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace corvex {

class ArrayCodec {
public:
    static constexpr int kMaxDepth = 32;

    // Null for a value that is not a list, or that holds a kind of value the form has no tag for.
    static std::optional<QByteArray> encode(const QVariant& list, QString* error = nullptr);
    static std::optional<QVariantList> decode(const QByteArray& bytes, QString* error = nullptr);
};

} // namespace corvex
