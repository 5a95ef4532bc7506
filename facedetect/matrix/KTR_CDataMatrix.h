// A grid of 32-bit float cells, row-major with rows packed: cell (x, y) is element
// x + y·width. The cells are owned by the grid.
#pragma once

#include "facedetect/matrix/KTR_CMatrix.h"

#include <memory>

namespace Rastelle {

class KTR_CDataMatrix : public KTR_CMatrix {
public:
    // Cells allocated, contents undefined.
    KTR_CDataMatrix(std::int32_t width, std::int32_t height, const KTR_CAffineParameters& placement);
    KTR_CDataMatrix(std::int32_t width, std::int32_t height, const KTR_CAffineParameters& placement, float value);
    KTR_CDataMatrix(const KTR_CRectangle& rectangle, const KTR_CAffineParameters& parent,
                    const KTR_CAffineParameters& relative);
    // Width and height only; the cells stay absent until a derived class provides them.
    KTR_CDataMatrix(const KTR_CAffineParameters& placement, KTR_CInputStream& stream);
    // A deep copy.
    KTR_CDataMatrix(const KTR_CDataMatrix& other);
    ~KTR_CDataMatrix() override;

    float* cells() { return m_cells.get(); }
    const float* cells() const { return m_cells.get(); }
    float cell(std::int32_t x, std::int32_t y) const { return m_cells[std::size_t(y) * std::size_t(width()) + std::size_t(x)]; }
    float& cell(std::int32_t x, std::int32_t y) { return m_cells[std::size_t(y) * std::size_t(width()) + std::size_t(x)]; }

    // Writes the cells as an 8-bit grey bitmap file, stretched from their minimum
    // (at most 0) to their maximum (at least 0).
    void saveAsPicture(const char* path) const;

protected:
    void adoptCells(std::unique_ptr<float[]> cells) { m_cells = std::move(cells); }

private:
    std::unique_ptr<float[]> m_cells;
    std::string m_className;
};

} // namespace Rastelle
