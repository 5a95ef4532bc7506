// Reading a property list file whole, whatever its top level is.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class NSDictionaryUtility {
public:
    NSDictionaryUtility() = delete;

    // The property list of the file (XML or binary); none when it cannot be read or parsed.
    static std::optional<QVariant> mutableDictionaryWithContentsOfFile(const QString& path);
};
