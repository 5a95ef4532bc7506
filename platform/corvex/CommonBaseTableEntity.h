// A file of the catalog: its base record.
// Row of catalog table 1; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

// One row of the files table, its ten values kept in an array that the base class works on. A new
// column needs its enumerator, accessor line, array place and kFiles entry together.
class CommonBaseTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 1;
    // Positions in kFiles and in m_storage alike; a wrong number would read another column's
    // value.
    enum Column {
        kFileId = 0,
        kTakenDateTime = 1,
        kRating = 2,
        kFileName = 3,
        kFolderPath = 4,
        kFiletype = 5,
        kFilesize = 6,
        kCreateDateTime = 7,
        kUpdateDateTime = 8,
        kFileState = 9,
    };

    CommonBaseTableEntity();
    static std::shared_ptr<CommonBaseTableEntity> entityWithPrimaryKey(const QVariant& key);

    CORVEX_ENTITY_COLUMN(fileId, setFileId, kFileId)
    CORVEX_ENTITY_COLUMN(takenDateTime, setTakenDateTime, kTakenDateTime)
    CORVEX_ENTITY_COLUMN(rating, setRating, kRating)
    CORVEX_ENTITY_COLUMN(fileName, setFileName, kFileName)
    CORVEX_ENTITY_COLUMN(folderPath, setFolderPath, kFolderPath)
    CORVEX_ENTITY_COLUMN(filetype, setFiletype, kFiletype)
    CORVEX_ENTITY_COLUMN(filesize, setFilesize, kFilesize)
    CORVEX_ENTITY_COLUMN(createDateTime, setCreateDateTime, kCreateDateTime)
    CORVEX_ENTITY_COLUMN(updateDateTime, setUpdateDateTime, kUpdateDateTime)
    CORVEX_ENTITY_COLUMN(fileState, setFileState, kFileState)

private:
    // In column order. The constructor hands its address to the base class and asserts that its
    // size equals the layout's column count.
    std::array<QVariant, 10> m_storage;
};

} // namespace corvex
