/*
 * Fills a mask table from a text stream, appending to the rows already there, so the caller passes
 * an empty table.
 */
#include "facedetect/classifier/KTR_CMaskTable.h"

#include "facedetect/base/Exceptions.h"
#include "facedetect/stream/KTR_CInputStream.h"

namespace Rastelle {

void readMaskTable(KTR_CMaskTable& table, KTR_CInputStream& stream)
{
    table.count = stream.readSignedInt();
    if (table.count < 0)
        throw KTR_CStreamException("no file", 40);
    for (std::int32_t r = 0; r < table.count; ++r) {
        const std::int32_t words = stream.readSignedInt();
        if (words < 0)
            throw KTR_CStreamException("no file", 48);
        // A row joins the table only when complete; an exception midway leaves whole rows and a
        // count larger than rows.size().
        std::vector<std::string> row;
        for (std::int32_t i = 0; i < words; ++i)
            row.push_back(stream.readWord());
        table.rows.push_back(std::move(row));
    }
}

} // namespace Rastelle
