/*
 * Stores a result code, a value and possibly a range of choices for each item. setUnsupported,
 * setRange and setValue describe the printer and store what they are given, while accept checks a
 * requested value first.
 */
#include "printengine/common/OMRASettingItems.h"

void OMRASettingItems::setUnsupported(OMRAItem item, int result)
{
    Entry& e = m_entries[size_t(item)];
    e = Entry();
    // A success code is replaced, so an entry emptied here cannot pass for a supported one.
    e.result = result == OMRAResult::kSuccess ? OMRAResult::kNotSupported : result;
}

void OMRASettingItems::setRange(OMRAItem item, const OMRARange& range)
{
    Entry& e = m_entries[size_t(item)];
    e.result = OMRAResult::kSuccess;
    e.hasRange = true;
    e.range = range;
    // The current ID survives if the new range has it; an empty range leaves it alone.
    if (!range.isEmpty() && (!e.value.currentID || !omraRangeContains(range, *e.value.currentID)))
        e.value.currentID = range.first().itemID;
}

void OMRASettingItems::setValue(OMRAItem item, const OMRAItemValue& value)
{
    Entry& e = m_entries[size_t(item)];
    e.result = OMRAResult::kSuccess;
    // Replaces the whole value, fields left unset included, but keeps the range.
    e.value = value;
}

bool OMRASettingItems::currentFlag(OMRAItem item) const
{
    const OMRAItemValue& v = entry(item).value;
    if (v.currentFlag)
        return *v.currentFlag;
    return v.currentID.value_or(0) != 0;
}

int OMRASettingItems::query(OMRAItem item, OMRAItemValue* value) const
{
    if (!value)
        return OMRAResult::kNullArgument;
    const Entry& e = entry(item);
    *value = e.result == OMRAResult::kSuccess ? e.value : OMRAItemValue();
    return e.result;
}

int OMRASettingItems::enumerate(OMRAItem item, OMRARange* range, OMRAItemValue* current) const
{
    if (!range)
        return OMRAResult::kNullArgument;
    const Entry& e = entry(item);
    // Both outputs are cleared before the checks, so a failed call leaves no old choices behind.
    range->clear();
    if (current)
        *current = OMRAItemValue();
    if (e.result != OMRAResult::kSuccess)
        return e.result;
    // An item can have a value and yet no choices to list, as the copies do.
    if (!e.hasRange)
        return OMRAResult::kNotSupported;
    *range = e.range;
    if (current)
        *current = e.value;
    return OMRAResult::kSuccess;
}

// A refused value leaves the entry untouched, and an unsupported item answers with its stored
// result.
int OMRASettingItems::accept(OMRAItem item, const OMRAItemValue& value)
{
    Entry& e = m_entries[size_t(item)];
    if (e.result != OMRAResult::kSuccess)
        return e.result;
    if (omraItemHasChoices(item)) {
        if (!value.currentID || !omraRangeContains(e.range, *value.currentID))
            return OMRAResult::kNotInRange;
        e.value.currentID = value.currentID;
        return OMRAResult::kSuccess;
    }
    switch (item) {
    case OMRAItem::Copies:
        // With a maximum of 99, 1 and 99 pass while 0 and 100 are refused.
        if (!value.currentID || *value.currentID < 1 || *value.currentID > m_maxCopies)
            return OMRAResult::kNotInRange;
        e.value.currentID = value.currentID;
        return OMRAResult::kSuccess;
    case OMRAItem::Duplex:
    case OMRAItem::GrayscalePrint:
        if (!value.currentID && !value.currentFlag)
            return OMRAResult::kNotInRange;
        // Stored as an ID of 0 or 1, so an ID of 2 becomes 1. The ID outweighs the flag here.
        e.value.currentID = (value.currentID ? *value.currentID != 0 : *value.currentFlag) ? 1 : 0;
        return OMRAResult::kSuccess;
    case OMRAItem::EdgeToEdge:
    case OMRAItem::DirectGrayscale:
        if (!value.currentFlag && !value.currentID)
            return OMRAResult::kNotInRange;
        // Stored as a flag, and here the flag outweighs the ID.
        e.value.currentFlag = value.currentFlag ? *value.currentFlag : *value.currentID != 0;
        return OMRAResult::kSuccess;
    case OMRAItem::GrayBalance:
        // All three values or none: a partial triple changes nothing.
        if (!value.value1 || !value.value2 || !value.value3)
            return OMRAResult::kNotInRange;
        e.value.value1 = value.value1;
        e.value.value2 = value.value2;
        e.value.value3 = value.value3;
        return OMRAResult::kSuccess;
    default:
        // The preview information is the printer's to compute.
        return OMRAResult::kNotSupported;
    }
}
