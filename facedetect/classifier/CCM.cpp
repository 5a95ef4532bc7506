/*
 * Checks the count within the member initialiser, so a bad count raises before any slot is made.
 */
#include "facedetect/classifier/CCM.h"

#include "facedetect/base/Assert.h"

namespace Rastelle {

namespace {

std::int32_t checkedCount(std::int32_t count)
{
    KTR_assertRaise_s(count >= 1, "no file", 51, "");
    return count;
}

} // namespace

CCM::CCM(std::int32_t count) : m_masks(checkedCount(count))
{
}

CCM::~CCM() = default;

} // namespace Rastelle
