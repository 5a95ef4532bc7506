// Property lists to and from QVariant, over libplist. Reads XML and binary plists; writes
// XML (binary on request, and for a value whose texts hold characters an XML document cannot
// carry, such as control characters: whatever is written reads back as it was). A text
// holding a NUL character is not stored.
//
// Types: dictionary <-> QVariantMap, array <-> QVariantList, string <-> QString,
// integer <-> qlonglong, real <-> double, boolean <-> bool, date <-> QDateTime (UTC),
// data <-> QByteArray. Integers are signed 64-bit. A malformed, truncated or oversized
// input gives std::nullopt and a reason; never a partial value.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {

class PropertyList {
public:
    enum class Format { Xml, Binary };

    // Inputs larger than this are refused before parsing.
    static constexpr qint64 kMaxInputSize = 64 * 1024 * 1024;
    // Containers nested deeper than this are refused.
    static constexpr int kMaxDepth = 256;

    static std::optional<QVariant> fromData(const QByteArray& data, QString* error = nullptr, Format* format = nullptr);
    static std::optional<QVariant> readFile(const QString& path, QString* error = nullptr, Format* format = nullptr);
    // A file whose top level must be a dictionary.
    static std::optional<QVariantMap> readDictionaryFile(const QString& path, QString* error = nullptr);

    static std::optional<QByteArray> toData(const QVariant& value, Format format = Format::Xml, QString* error = nullptr);
    // Writes atomically (temporary name in the same folder, then rename), mode 0600.
    static bool writeFile(const QString& path, const QVariant& value, QString* error = nullptr,
                          Format format = Format::Xml);
};

} // namespace platform
