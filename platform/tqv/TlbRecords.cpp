/*
 * Maps failure kinds to result codes, closes a parameter record's handle through the registered
 * function, and starts face points as unset and scales them in place.
 */
#include "platform/tqv/TlbRecords.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Stays null until a closer is registered, and is atomic because records can be destroyed on other
// threads meanwhile.
std::atomic<void (*)(TLBParamHandle)> handleCloser {nullptr};

} // namespace

TLBException::~TLBException() = default;

uint32_t TLBException::resultOfKind(TLBEx_t kind) noexcept
{
    switch (kind) {
    case TLBEx_BadArgument: return TLB_RESULT_BAD_ARGUMENT;
    case TLBEx_NoImage: return TLB_RESULT_NO_IMAGE;
    case TLBEx_TooLarge: return TLB_RESULT_TOO_LARGE;
    case TLBEx_TooSmall: return TLB_RESULT_TOO_SMALL;
    case TLBEx_Other: return TLB_RESULT_OTHER;
    }
    return TLB_RESULT_OTHER;
}

uint32_t TLBException::getQBResult() const noexcept
{
    return resultOfKind(m_kind);
}

void TLBParam_SetHandleCloser(void (*closer)(TLBParamHandle)) noexcept
{
    handleCloser.store(closer);
}

TLBParam::~TLBParam()
{
    void (*close)(TLBParamHandle) = handleCloser.load();
    if (!handle || !close)
        return;
    // An exception leaving a destructor would end the program, so a failure of the closer is
    // dropped here.
    try {
        close(handle);
    } catch (...) {
    }
}

TLBQuadrangle::TLBQuadrangle() noexcept : leftTop{-1, -1}, rightTop{-1, -1}, leftBottom{-1, -1}, rightBottom{-1, -1} {}

TLBQuadrangle::~TLBQuadrangle() = default;

TLBFacePosition::TLBFacePosition() noexcept : leftEye{-1, -1}, rightEye{-1, -1}, mouth{-1, -1}, info(0) {}

TLBFacePosition::~TLBFacePosition() = default;

bool TLBFacePosition::Multiply(double xFactor, double yFactor)
{
    // Both factors are checked before any point changes, so a false answer leaves the record as it
    // was.
    if (!std::isfinite(xFactor) || !std::isfinite(yFactor) || xFactor <= 0 || yFactor <= 0)
        return false;
    for (TLBPoint* p : {&leftTop, &rightTop, &leftBottom, &rightBottom, &leftEye, &rightEye, &mouth}) {
        if (p->x == -1 && p->y == -1)
            continue;
        const double x = std::round(p->x * xFactor), y = std::round(p->y * yFactor);
        // The clamp comes before the cast because converting a double outside the int32_t range is
        // undefined.
        p->x = static_cast<int32_t>(std::clamp(x, -2147483648.0, 2147483647.0));
        p->y = static_cast<int32_t>(std::clamp(y, -2147483648.0, 2147483647.0));
    }
    return true;
}
