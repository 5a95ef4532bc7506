// The mask table of a classifier text: row r lists the names of the network nodes that
// region mask r governs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Rastelle {

class KTR_CInputStream;

struct KTR_CMaskTable {
    std::int32_t count = 0;
    std::vector<std::vector<std::string>> rows;
};

// Reads a signed 32-bit row count, then per row a signed 32-bit word count and that
// many words. A negative count raises KTR_CStreamException (40 for rows, 48 for words).
// Nothing is reserved on a count's word: a corrupt count ends at the end of the input.
void readMaskTable(KTR_CMaskTable& table, KTR_CInputStream& stream);

} // namespace Rastelle
