/*
 * Builds the record of one offered class from a list item whose fields sit one level down, as in
 * {"AddOnMainIF": {"Class": ..., "IF": ...}}.
 */
#include "common/contract/AddOnMainIF.h"

#include "common/contract/EntryPlistReading.h"

std::shared_ptr<AddOnMainIF> AddOnMainIF::initWithAddOnMainIF(const QVariantMap& item)
{
    auto record = std::make_shared<AddOnMainIF>();
    const QVariantMap fields = entryplist::dictionary(item, QStringLiteral("AddOnMainIF"));
    record->m_classIfName = entryplist::string(fields, QStringLiteral("Class"));
    record->m_IF = entryplist::string(fields, QStringLiteral("IF"));
    return record;
}
