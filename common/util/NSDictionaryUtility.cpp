/*
 * Hands a non-empty path to the platform's property list reader and returns its answer unchanged.
 */
#include "common/util/NSDictionaryUtility.h"

#include "platform/core/PropertyList.h"

std::optional<QVariant> NSDictionaryUtility::mutableDictionaryWithContentsOfFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return platform::PropertyList::readFile(path);
}
