/*
 * Reads a unit's name and version straight from the given dictionary, which UnitAssociation has
 * already unwrapped from its list item.
 */
#include "common/contract/Unit.h"

#include "common/contract/EntryPlistReading.h"

std::shared_ptr<Unit> Unit::initWithUnit(const QVariantMap& dictionary)
{
    auto record = std::make_shared<Unit>();
    record->m_unitName = entryplist::string(dictionary, QStringLiteral("UnitName"));
    record->m_unitVersion = entryplist::string(dictionary, QStringLiteral("UnitVersion"));
    return record;
}
