/*
 * Grows and empties three lists together, so one index reads a time scale's name, base time and
 * slice.
 */
#include "templates/layoutinfo/TimeInfo.h"

void TimeInfo::addTimeInfo(const std::optional<QString>& timescaleId, const std::optional<TimeFormat>& basetime,
                           const std::optional<TimeFormat>& slice)
{
    // An empty but present name still passes.
    if (!timescaleId || !basetime || !slice)
        return;
    m_ids.append(*timescaleId);
    m_basetimes.append(*basetime);
    m_slices.append(*slice);
}

void TimeInfo::removeTimeInfo()
{
    m_ids.clear();
    m_basetimes.clear();
    m_slices.clear();
}
