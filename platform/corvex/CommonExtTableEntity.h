// The common detail information of a file, keyed by its fileId.
// Row of catalog table 6; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

// One row of the file_info table, its thirteen values kept in an array that the base class works
// on. Its key is a fileId, the same number as the key of the file's row in table 1. A new column
// needs its enumerator, accessor line, array place and kFileInfo entry together.
class CommonExtTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 6;
    // Positions in kFileInfo and in m_storage alike; a wrong number would read another column's
    // value.
    enum Column {
        kFileId = 0,
        kPixelWidth = 1,
        kPixelHeight = 2,
        kKeyword = 3,
        kComment = 4,
        kFileCharacteristic1 = 5,
        kFileCharacteristic2 = 6,
        kPrintCount = 7,
        kAuthor = 8,
        kWorkName = 9,
        kCopyrightType = 10,
        kAttributeTypes = 11,
        kBrowseCount = 12,
    };

    CommonExtTableEntity();
    static std::shared_ptr<CommonExtTableEntity> entityWithPrimaryKey(const QVariant& key);

    CORVEX_ENTITY_COLUMN(fileId, setFileId, kFileId)
    CORVEX_ENTITY_COLUMN(pixelWidth, setPixelWidth, kPixelWidth)
    CORVEX_ENTITY_COLUMN(pixelHeight, setPixelHeight, kPixelHeight)
    CORVEX_ENTITY_COLUMN(keyword, setKeyword, kKeyword)
    CORVEX_ENTITY_COLUMN(comment, setComment, kComment)
    CORVEX_ENTITY_COLUMN(fileCharacteristic1, setFileCharacteristic1, kFileCharacteristic1)
    CORVEX_ENTITY_COLUMN(fileCharacteristic2, setFileCharacteristic2, kFileCharacteristic2)
    CORVEX_ENTITY_COLUMN(printCount, setPrintCount, kPrintCount)
    CORVEX_ENTITY_COLUMN(author, setAuthor, kAuthor)
    CORVEX_ENTITY_COLUMN(workName, setWorkName, kWorkName)
    CORVEX_ENTITY_COLUMN(copyrightType, setCopyrightType, kCopyrightType)
    CORVEX_ENTITY_COLUMN(attributeTypes, setAttributeTypes, kAttributeTypes)
    CORVEX_ENTITY_COLUMN(browseCount, setBrowseCount, kBrowseCount)

private:
    // In column order. The constructor hands its address to the base class and asserts that its
    // size equals the layout's column count.
    std::array<QVariant, 13> m_storage;
};

} // namespace corvex
