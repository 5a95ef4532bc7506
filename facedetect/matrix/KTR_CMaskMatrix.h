// A byte grid that says which cells take part: the classifier computes and activates
// only the cells whose mask byte is 1.
#pragma once

#include "facedetect/matrix/KTR_CMatrix.h"

#include <memory>

namespace Rastelle {

class KTR_CMaskMatrix : public KTR_CMatrix {
public:
    // Identity placement, every cell set to fill.
    KTR_CMaskMatrix(std::int32_t width, std::int32_t height, std::uint8_t fill);
    // The rectangle of source; cells beyond the source are 0. The flag must be set.
    KTR_CMaskMatrix(const KTR_CMaskMatrix& source, const KTR_CRectangle& rectangle, bool flag);
    // A deep copy.
    KTR_CMaskMatrix(const KTR_CMaskMatrix& other);
    ~KTR_CMaskMatrix() override;

    // Sets every cell of the rectangle, which must lie inside the mask.
    void fillRectangle(const KTR_CRectangle& rectangle, std::uint8_t value);

    const std::uint8_t* cells() const { return m_cells.get(); }
    std::uint8_t cell(std::int32_t x, std::int32_t y) const { return m_cells[std::size_t(y) * std::size_t(width()) + std::size_t(x)]; }

private:
    std::unique_ptr<std::uint8_t[]> m_cells;
    std::string m_text;
};

} // namespace Rastelle
