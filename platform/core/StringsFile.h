// Localised string tables ("Localizable.strings"): lines of "key" = "text"; with C and C++
// comments and the usual escapes (\" \\ \n \t \r \uXXXX \UXXXX). A line of just "key";
// maps the key to itself. UTF-8, or UTF-16 with a byte-order mark.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace platform {

class StringsFile {
public:
    static std::optional<QHash<QString, QString>> parse(const QByteArray& data, QString* error = nullptr);
    static std::optional<QHash<QString, QString>> read(const QString& path, QString* error = nullptr);
};

} // namespace platform
