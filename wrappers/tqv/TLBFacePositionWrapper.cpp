/*
 * Turns a FacePosition into the engine's record and runs the engine's overlap test on two such
 * records. Construction can end without a record when memory runs out, so the test checks for one
 * on both sides first.
 */
#include "wrappers/tqv/TLBFacePositionWrapper.h"

#include "common/image/FacePosition.h"

#include "wrappers/tqv/TQVEngine.h"
#include "platform/tqv/TlbRecords.h"

#include <cmath>
#include <new>

namespace {

// Toward zero; a coordinate that is no number stays unset, one beyond the integers is held
// at their ends.
int32_t truncated(double v)
{
    if (std::isnan(v))
        return -1;
    const double t = std::trunc(v);
    // Casting a double outside the int32_t range is undefined, so both ends are caught first: 3e9
    // gives INT32_MAX, -3.7 gives -3.
    if (t <= -2147483648.0)
        return INT32_MIN;
    if (t >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(t);
}

TLBPoint pointOf(const QPointF& p)
{
    return TLBPoint {truncated(p.x()), truncated(p.y())};
}

} // namespace

TLBFacePositionWrapper::TLBFacePositionWrapper(const FacePosition* position)
    : m_record(new (std::nothrow) TLBFacePosition)
{
    if (!m_record || !position)
        return;
    m_record->leftTop = pointOf(position->leftTop());
    m_record->rightTop = pointOf(position->rightTop());
    m_record->leftBottom = pointOf(position->leftBottom());
    m_record->rightBottom = pointOf(position->rightBottom());
    m_record->leftEye = pointOf(position->leftEye());
    m_record->rightEye = pointOf(position->rightEye());
    m_record->mouth = pointOf(position->mouth());
}

// Defined here because the header only declares TLBFacePosition, and unique_ptr needs the full
// type to delete it.
TLBFacePositionWrapper::~TLBFacePositionWrapper() = default;

bool TLBFacePositionWrapper::judgeFacePosOverlap(const TLBFacePositionWrapper* other) const
{
    if (!other || !m_record || !other->m_record)
        return false;
    // The known face goes in second, as a local copy.
    const TLBFacePosition oldFace = *other->m_record;
    try {
        return tqvwrapper::engine().QBFacePosition_JudgeFacePosOverlap(m_record.get(), &oldFace);
    } catch (...) {
        return false;
    }
}
