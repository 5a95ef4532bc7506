#include "platform/tqv/TlbEngine.h"
#include "platform/tqv/TlbRecords.h"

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

TLBParam::~TLBParam()
{
    try {
        TLB_ParamExit(handle);
    } catch (...) {
    }
}

TLBQuadrangle::TLBQuadrangle() noexcept : leftTop{-1, -1}, rightTop{-1, -1}, leftBottom{-1, -1}, rightBottom{-1, -1} {}

TLBQuadrangle::~TLBQuadrangle() = default;

TLBFacePosition::TLBFacePosition() noexcept : leftEye{-1, -1}, rightEye{-1, -1}, mouth{-1, -1}, info(0) {}

TLBFacePosition::~TLBFacePosition() = default;

bool TLBFacePosition::Multiply(double xFactor, double yFactor)
{
    return QBFacePosition_MultiplyXY(this, xFactor, yFactor);
}
