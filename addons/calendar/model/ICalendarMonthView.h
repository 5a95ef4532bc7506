// What a month's model tells the view that draws that month's grid (the month view of the
// month stack): which day cells are selected, focused and being dragged.
#pragma once

class ICalendarMonthView {
public:
    virtual ~ICalendarMonthView() = default;
    // An index with no cell does nothing.
    virtual void setSelectItemAtIndex(int index, bool select) = 0;
    virtual void setFocusItemAtIndex(int index, bool focus) = 0;
    virtual void startItemsDrag() = 0;
    virtual void endItemsDrag() = 0;
};
