// The time scales of a work: parallel lists of a time-slice name, its base time and its
// slice length. Names may repeat; writers use the first time scale of a name.
#pragma once

#include "templates/layoutinfo/TimeFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TimeInfo {
public:
    // Nothing is added when any of the three is missing.
    void addTimeInfo(const std::optional<QString>& timescaleId, const std::optional<TimeFormat>& basetime,
                     const std::optional<TimeFormat>& slice);
    void removeTimeInfo();

    const QStringList& timescaleIds() const { return m_ids; }
    const QList<TimeFormat>& basetimes() const { return m_basetimes; }
    const QList<TimeFormat>& slices() const { return m_slices; }

private:
    QStringList m_ids;
    QList<TimeFormat> m_basetimes;
    QList<TimeFormat> m_slices;
};
