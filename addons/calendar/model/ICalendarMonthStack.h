// What a month's model reports to the month stack that keeps one selection across all
// months: every change of a month's selected days and focus, the click that makes a month the
// only one with a selection, and range selections the stack may take over across months.
#pragma once

#include <QSet>

class ICalendarMonthStack {
public:
    virtual ~ICalendarMonthStack() = default;
    // The month's selected day numbers (empty when none).
    virtual void monthViewDidSelectionChange(int year, int month, const QSet<int>& days) = 0;
    virtual void monthViewDidFocusChange(int year, int month) = 0;
    virtual void monthViewDidSingleSelectItem(int year, int month) = 0;
    // True when the stack made the whole selection itself (cell indexes first to last).
    virtual bool monthViewWillRangeSelectItem(int year, int month, int first, int last, bool toggle, int focus,
                                              bool append) = 0;
};
