// A region of a picture (left, width, top, height), as the blink evaluator's options
// carry it.
#pragma once

#include <cstdint>

namespace Rastelle {

class KTR_CRange {
public:
    KTR_CRange(std::int32_t left = 0, std::int32_t width = 0, std::int32_t top = 0, std::int32_t height = 0)
        : left(left), width(width), top(top), height(height) { }
    virtual ~KTR_CRange() = default;
    KTR_CRange(const KTR_CRange&) = default;
    KTR_CRange& operator=(const KTR_CRange&) = default;

    std::int32_t left;
    std::int32_t width;
    std::int32_t top;
    std::int32_t height;
};

} // namespace Rastelle
