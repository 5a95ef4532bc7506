// The model of one month of the month stack: the month's grid of day cells (7 columns, Monday
// first, as many week rows as the month needs), the cells' pixel size, and the selection and
// keyboard focus of its day cells. It maps between a cell's index, its day, its row and column
// and a pixel position; pushes each visual change to the month's view while one is attached,
// and reports each change of selection or focus to the stack, which keeps one selection across
// months. Only day cells are ever selected or focused; the blank cells before day 1 and after
// the last day never are.
//
// Geometry: cells are w x h pixels and share a one-pixel border, so a cell advances by w - 1
// across and h - 1 down; x runs from the grid's left edge, y down from its top.
#pragma once

#include "addons/calendar/model/ICalendarMonthStack.h"
#include "addons/calendar/model/ICalendarMonthView.h"

#include <QPoint>
#include <QPointF>
#include <QSize>

#include <memory>
#include <set>

class CalendarMonthViewObject {
public:
    // The value of nextMonday() when the day is in the last row.
    static constexpr quint32 kNoNextRow = 0xFFFFFFFFu;

    CalendarMonthViewObject() = default;
    // The grid of that month: weekday of day 1, last day, rows and cells.
    CalendarMonthViewObject(qint32 year, qint32 month);
    static std::shared_ptr<CalendarMonthViewObject> create(qint32 year, qint32 month,
                                                           ICalendarMonthStack* stackView = nullptr);

    // ---- Geometry --------------------------------------------------------------------------
    // -1 left of the grid; 7 right of it (callers clamp).
    qint32 colAtX(qint32 x) const;
    qint32 rowAtY(qint32 y) const;
    // The day under the point, clamped into the grid; 0 left of or above it and on leading
    // blank cells; the last day on trailing ones.
    quint32 dayAtPoint(const QPointF& point) const;
    double calendarHeight() const;
    QSize itemSize() const { return QSize(int(m_itemWidth), int(m_itemHeight)); }
    // -1 outside 1 to the last day.
    qint32 indexAtDay(qint32 day) const;
    // 0 for a blank cell.
    qint32 dayAtIndex(qint32 index) const;
    // x the column, y the row.
    QPoint rowXcolAtDay(quint32 day) const;
    // The day in column 0 of the next row; kNoNextRow past the last day.
    quint32 nextMonday(quint32 day) const;

    // ---- Selection and focus ---------------------------------------------------------------
    qint32 selectedItemCount() const { return qint32(m_selectedIndexes.size()); }
    bool isSelectedAtIndex(qint32 index) const { return m_selectedIndexes.count(index) != 0; }
    const std::set<qint32>& selectedIndexes() const { return m_selectedIndexes; }
    // The single-cell primitive: with toggle an already selected cell has the flag inverted.
    void select(qint32 index, bool flag, bool toggle, bool focus);
    void selectOfIndexSet(const std::set<qint32>& indexes, bool toggle);
    // Makes the selection the set (with toggle: their symmetric difference); `focus` is the
    // index to focus on the way, or -1.
    void selectOfIndexSet(const std::set<qint32>& indexes, bool toggle, qint32 focus);
    // Cells first to last; the stack may take the selection over first.
    void selectOfRange(qint32 first, qint32 last, bool toggle, qint32 focus, bool append);
    // A click on one cell.
    void selectAtIndex(qint32 index, bool toggle, bool append);
    void selectAll();
    void clearSelection();
    void focusAtIndex(qint32 index);
    void clearFocus() { focusAtIndex(-1); }
    // 0 when nothing is focused.
    qint32 focusedDay() const { return dayAtIndex(m_focusedIndex); }
    // Reports the selected days to the stack.
    void monthViewDidSelectionChange();
    void startItemsDrag();
    void endItemsDrag();

    // ---- Fields ----------------------------------------------------------------------------
    qint32 year() const { return m_year; }
    void setYear(qint32 year) { m_year = year; }
    qint32 month() const { return m_month; }
    void setMonth(qint32 month) { m_month = month; }
    qint32 row() const { return m_row; }
    void setRow(qint32 row) { m_row = row; }
    quint32 weekdayOfTopDay() const { return m_weekdayOfTopDay; }
    void setWeekdayOfTopDay(quint32 weekday) { m_weekdayOfTopDay = weekday; }
    quint32 lastDay() const { return m_lastDay; }
    void setLastDay(quint32 day) { m_lastDay = day; }
    // Not owned; attached while the month is on screen.
    ICalendarMonthView* monthView() const { return m_monthView; }
    void setMonthView(ICalendarMonthView* view) { m_monthView = view; }
    ICalendarMonthStack* stackView() const { return m_stackView; }
    void setStackView(ICalendarMonthStack* stack) { m_stackView = stack; }
    qint32 itemCount() const { return m_itemCount; }
    void setItemCount(qint32 count) { m_itemCount = count; }
    quint32 itemWidth() const { return m_itemWidth; }
    void setItemWidth(quint32 width) { m_itemWidth = width; }
    quint32 itemHeight() const { return m_itemHeight; }
    void setItemHeight(quint32 height) { m_itemHeight = height; }
    qint32 focusedIndex() const { return m_focusedIndex; }
    qint32 mouseOveredIndex() const { return m_mouseOveredIndex; }
    void setMouseOveredIndex(qint32 index) { m_mouseOveredIndex = index; }
    qint32 baseItemIndex() const { return m_baseItemIndex; }
    void setBaseItemIndex(qint32 index) { m_baseItemIndex = index; }
    bool baseItemColOver() const { return m_baseItemColOver; }
    void setBaseItemColOver(bool over) { m_baseItemColOver = over; }
    qint32 maxItemIndex() const { return m_maxItemIndex; }
    void setMaxItemIndex(qint32 index) { m_maxItemIndex = index; }
    qint32 minItemIndex() const { return m_minItemIndex; }
    void setMinItemIndex(qint32 index) { m_minItemIndex = index; }
    float titleHeight() const { return m_titleHeight; }
    void setTitleHeight(float height) { m_titleHeight = height; }

private:
    bool isIndexInGrid(qint32 index) const { return index >= 0 && index < m_itemCount; }

    qint32 m_year = 0;
    qint32 m_month = 0;
    qint32 m_row = 0;
    quint32 m_weekdayOfTopDay = 0;
    quint32 m_lastDay = 0;
    ICalendarMonthView* m_monthView = nullptr;
    ICalendarMonthStack* m_stackView = nullptr;
    qint32 m_itemCount = 0;
    quint32 m_itemWidth = 0;
    quint32 m_itemHeight = 0;
    std::set<qint32> m_selectedIndexes;
    qint32 m_focusedIndex = -1;
    qint32 m_mouseOveredIndex = -1;
    qint32 m_baseItemIndex = -1;
    bool m_baseItemColOver = false;
    qint32 m_maxItemIndex = -1;
    qint32 m_minItemIndex = -1;
    float m_titleHeight = 0;
};

using CalendarMonthViewObjectPtr = std::shared_ptr<CalendarMonthViewObject>;
