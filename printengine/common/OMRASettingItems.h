// The typed printer-setting items of one printer and their cache: for each item whether the
// printer has it (and, when not, the failure its queries answer), its choices and its current
// value. A back end fills it from what its printer offers; queries and enumerations are
// answered from it, and a new value is taken only when the printer offers it.
#pragma once

#include "printengine/interface/OMRATypes.h"

#include <array>

class OMRASettingItems {
public:
    struct Entry {
        int result = OMRAResult::kNotSupported; // the answer of queries: 1 when the item exists
        bool hasRange = false;
        OMRARange range;
        OMRAItemValue value;
    };

    OMRASettingItems() = default;

    // The item does not exist on this printer: queries, enumerations and sets answer `result`.
    void setUnsupported(OMRAItem item, int result = OMRAResult::kNotSupported);
    // The item exists with these choices; the current choice stays when offered, else it
    // becomes the first.
    void setRange(OMRAItem item, const OMRARange& range);
    // The item exists with this value (without checking it against the range).
    void setValue(OMRAItem item, const OMRAItemValue& value);
    void setMaxCopies(quint32 copies) { m_maxCopies = copies; }
    quint32 maxCopies() const { return m_maxCopies; }

    const Entry& entry(OMRAItem item) const { return m_entries[size_t(item)]; }
    bool exists(OMRAItem item) const { return entry(item).result == OMRAResult::kSuccess; }
    // The current choice or flag of an item (0 / false when it has none).
    quint32 currentID(OMRAItem item) const { return entry(item).value.currentID.value_or(0); }
    bool currentFlag(OMRAItem item) const;

    int query(OMRAItem item, OMRAItemValue* value) const;
    int enumerate(OMRAItem item, OMRARange* range, OMRAItemValue* current) const;
    // Takes a new value when the item exists and the value fits it: a choice must be offered,
    // copies within 1 to maxCopies, a flag or the three gray-balance numbers present.
    int accept(OMRAItem item, const OMRAItemValue& value);

private:
    std::array<Entry, kOMRAItemCount> m_entries;
    quint32 m_maxCopies = 1;
};
