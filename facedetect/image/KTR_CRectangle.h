// A rectangle of grid cells or pixels: left, width, top, height. Some users pass bounds
// instead (column-begin, column-end, row-begin, row-end) in the same four places.
#pragma once

#include <cstdint>

namespace Rastelle {

class KTR_CRectangle {
public:
    KTR_CRectangle(std::int32_t left, std::int32_t width, std::int32_t top, std::int32_t height)
        : m_left(left), m_width(width), m_top(top), m_height(height) { }
    virtual ~KTR_CRectangle() = default;
    KTR_CRectangle(const KTR_CRectangle&) = default;
    KTR_CRectangle& operator=(const KTR_CRectangle&) = default;

    std::int32_t left() const { return m_left; }
    std::int32_t width() const { return m_width; }
    std::int32_t top() const { return m_top; }
    std::int32_t height() const { return m_height; }

private:
    std::int32_t m_left;
    std::int32_t m_width;
    std::int32_t m_top;
    std::int32_t m_height;
};

} // namespace Rastelle
