// The detail information of a PDF file, keyed by its fileId.
// Row of catalog table 9; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

class PdfTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 9;
    enum Column {
        kFileId = 0,
        kPdfPasswordType = 1,
        kPdfPageCount = 2,
    };

    PdfTableEntity();
    static std::shared_ptr<PdfTableEntity> entityWithPrimaryKey(const QVariant& key);

    CORVEX_ENTITY_COLUMN(fileId, setFileId, kFileId)
    CORVEX_ENTITY_COLUMN(pdfPasswordType, setPdfPasswordType, kPdfPasswordType)
    CORVEX_ENTITY_COLUMN(pdfPageCount, setPdfPageCount, kPdfPageCount)

private:
    std::array<QVariant, 3> m_storage;
};

} // namespace corvex
