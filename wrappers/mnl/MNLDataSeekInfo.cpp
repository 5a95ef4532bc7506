/*
 * Builds record positions; setCurrentSize can later mark a shorter payload.
 */
#include "wrappers/mnl/MNLDataSeekInfo.h"

MNLDataSeekInfo::MNLDataSeekInfo(int32_t seekPos, int32_t allocSize)
    : m_seekPos(seekPos)
    , m_allocSize(allocSize)
    , m_currentSize(allocSize)
{
}
