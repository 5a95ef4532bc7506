/*
 * Turns pixels, cell indexes and days into one another for one month, and carries selection and
 * focus changes to the attached view and the stack. The conversions rest on the weekday offset of
 * day 1: index = day + offset - 1. Selection calls funnel through selectOfIndexSet(), which
 * changes cells one by one with select() and then reports once if the set differs. Focus changes
 * go through focusAtIndex(), which sends its own reports. View and stack are both optional, so the
 * model also works with neither attached.
 */
#include "addons/calendar/model/CalendarMonthViewObject.h"

#include "shared/viewsupport/GXDateUtility.h"

#include <QSet>

#include <algorithm>
#include <cmath>

CalendarMonthViewObject::CalendarMonthViewObject(qint32 year, qint32 month)
    : m_year(year)
    , m_month(month)
    , m_weekdayOfTopDay(GXDateUtility::weekdayOfTopDay(quint32(year), quint32(month)))
    , m_lastDay(GXDateUtility::lastDayAtYear(quint32(year), quint32(month)))
{
    // Adding 6 rounds the division up to whole weeks: 31 days from a Saturday (offset 5) give 42 /
    // 7 = 6 rows, 28 days from a Monday give 34 / 7 = 4.
    m_row = qint32((m_lastDay + m_weekdayOfTopDay + 6) / 7);
    m_itemCount = 7 * m_row;
}

std::shared_ptr<CalendarMonthViewObject> CalendarMonthViewObject::create(qint32 year, qint32 month,
                                                                         ICalendarMonthStack* stackView)
{
    auto object = std::make_shared<CalendarMonthViewObject>(year, month);
    object->setStackView(stackView);
    return object;
}

// ---- Geometry ------------------------------------------------------------------------------

qint32 CalendarMonthViewObject::colAtX(qint32 x) const
{
    if (x < 0)
        return -1;
    // Widened to a signed type first, because an unsigned width of 0 would wrap when 1 is
    // subtracted.
    const qint64 step = qint64(m_itemWidth) - 1;
    // Tested from the right, so the first boundary passed names the column. With width 101 the
    // step is 100: x = 101 is still column 0, x = 102 is column 1.
    for (qint32 n = 7; n >= 1; --n) {
        if (qint64(x) > n * step + 1)
            return n;
    }
    return 0;
}

qint32 CalendarMonthViewObject::rowAtY(qint32 y) const
{
    if (y < 0)
        return -1;
    const qint64 step = qint64(m_itemHeight) - 1;
    for (qint32 n = m_row; n >= 1; --n) {
        if (qint64(y) > n * step + 1)
            return n;
    }
    return 0;
}

quint32 CalendarMonthViewObject::dayAtPoint(const QPointF& point) const
{
    // Truncation goes towards zero, so x = -0.5 still counts as column 0.
    qint32 column = colAtX(qint32(std::trunc(point.x())));
    if (column < 0)
        return 0;
    column = std::min(column, 6);
    qint32 r = rowAtY(qint32(std::trunc(point.y())));
    if (r < 0)
        return 0;
    if (r >= m_row)
        r = m_row - 1;
    // With offset 5, column 6 of row 0 gives 6 + 0 - 5 + 1 = day 2, while column 4 gives 0, a
    // leading blank.
    const qint64 day = qint64(column) + 7 * qint64(r) - qint64(m_weekdayOfTopDay) + 1;
    if (day <= 0)
        return 0;
    return quint32(std::min<qint64>(day, m_lastDay));
}

double CalendarMonthViewObject::calendarHeight() const
{
    // The zero test keeps a month without a cell size from getting a negative height.
    return m_itemHeight == 0 ? 0.0 : double(qint64(m_itemHeight) - 1) * double(m_row);
}

qint32 CalendarMonthViewObject::indexAtDay(qint32 day) const
{
    if (day <= 0 || quint32(day) > m_lastDay)
        return -1;
    return day + qint32(m_weekdayOfTopDay) - 1;
}

qint32 CalendarMonthViewObject::dayAtIndex(qint32 index) const
{
    const qint64 day = qint64(index) - qint64(m_weekdayOfTopDay) + 1;
    return day >= 1 && day <= qint64(m_lastDay) ? qint32(day) : 0;
}

QPoint CalendarMonthViewObject::rowXcolAtDay(quint32 day) const
{
    // No range check here: with offset 5, day 10 has index 14, so column 0 and row 2.
    const qint64 index = qint64(day) + qint64(m_weekdayOfTopDay) - 1;
    return QPoint(int(index % 7), int(index / 7));
}

quint32 CalendarMonthViewObject::nextMonday(quint32 day) const
{
    // Going forward by 7 less the column lands on column 0: a day in column 6 moves on by 1, a day
    // in column 0 by 7.
    const qint64 next = qint64(day) + 7 - rowXcolAtDay(day).x();
    return next > qint64(m_lastDay) ? kNoNextRow : quint32(next);
}

// ---- Selection and focus --------------------------------------------------------------------

void CalendarMonthViewObject::select(qint32 index, bool flag, bool toggle, bool focus)
{
    if (!isIndexInGrid(index))
        return;
    // Focus moves before the early return below, so a cell that is already selected can still take
    // it.
    if (focus)
        focusAtIndex(index);
    const bool selected = isSelectedAtIndex(index);
    if (!toggle && selected && flag)
        return;
    // Toggling inverts the flag for selected cells only: true deselects such a cell, and false
    // keeps it selected, which selectOfIndexSet() relies on.
    const bool result = toggle && selected ? !flag : flag;
    if (dayAtIndex(index) == 0)
        return;
    if (result)
        m_selectedIndexes.insert(index);
    else
        m_selectedIndexes.erase(index);
    if (m_monthView)
        m_monthView->setSelectItemAtIndex(index, result);
}

void CalendarMonthViewObject::selectOfIndexSet(const std::set<qint32>& indexes, bool toggle)
{
    selectOfIndexSet(indexes, toggle, -1);
}

void CalendarMonthViewObject::selectOfIndexSet(const std::set<qint32>& indexes, bool toggle, qint32 focus)
{
    // A copy is needed because select() changes m_selectedIndexes during the loop; it also serves
    // to detect a real change at the end. With {3, 4} selected and {4, 5} passed, toggling leaves
    // {3, 5}, otherwise {4, 5}, if all are day cells.
    const std::set<qint32> before = m_selectedIndexes;
    for (const qint32 index : before) {
        if (indexes.count(index) == 0)
            select(index, false, toggle, false);
    }
    for (const qint32 index : indexes)
        select(index, true, toggle, index == focus);
    if (m_selectedIndexes != before)
        monthViewDidSelectionChange();
}

void CalendarMonthViewObject::selectOfRange(qint32 first, qint32 last, bool toggle, qint32 focus, bool append)
{
    // When the stack answers true it has taken over, and neither the selection nor the index
    // bounds change here.
    if (m_stackView && m_stackView->monthViewWillRangeSelectItem(m_year, m_month, first, last, toggle, focus, append))
        return;
    std::set<qint32> indexes;
    for (qint32 index = first; index <= last; ++index)
        indexes.insert(index);
    // Appending merges the present selection into the range; otherwise the minimum and maximum
    // fall back to the base index, which itself stays.
    if (append)
        indexes.insert(m_selectedIndexes.begin(), m_selectedIndexes.end());
    else
        m_minItemIndex = m_maxItemIndex = m_baseItemIndex;
    selectOfIndexSet(indexes, toggle, focus);
}

void CalendarMonthViewObject::selectAtIndex(qint32 index, bool toggle, bool append)
{
    // Appending leaves the base, minimum and maximum indexes as they were; only the plain path
    // below moves them to this cell.
    if (append) {
        std::set<qint32> indexes = m_selectedIndexes;
        indexes.insert(index);
        selectOfIndexSet(indexes, toggle, index);
        return;
    }
    selectOfIndexSet({ index }, toggle, index);
    m_maxItemIndex = m_minItemIndex = m_baseItemIndex = index;
    if (!toggle && m_stackView)
        m_stackView->monthViewDidSingleSelectItem(m_year, m_month);
}

void CalendarMonthViewObject::selectAll()
{
    selectOfRange(0, m_itemCount - 1, false, -1, false);
}

void CalendarMonthViewObject::clearSelection()
{
    selectOfIndexSet({}, false, -1);
}

void CalendarMonthViewObject::focusAtIndex(qint32 index)
{
    if (index == m_focusedIndex)
        return;
    if (m_monthView && m_focusedIndex >= 0)
        m_monthView->setFocusItemAtIndex(m_focusedIndex, false);
    m_focusedIndex = -1;
    // An index outside the grid, such as the -1 from clearFocus(), ends here with no report to the
    // stack. A blank cell also leaves nothing focused, but is reported.
    if (!isIndexInGrid(index))
        return;
    if (dayAtIndex(index) != 0) {
        m_focusedIndex = index;
        if (m_monthView)
            m_monthView->setFocusItemAtIndex(index, true);
    }
    if (m_stackView)
        m_stackView->monthViewDidFocusChange(m_year, m_month);
    monthViewDidSelectionChange();
}

void CalendarMonthViewObject::monthViewDidSelectionChange()
{
    if (!m_stackView)
        return;
    QSet<int> days;
    // The plain formula is enough without dayAtIndex()'s range check, since select() inserts only
    // cells that hold a day.
    for (const qint32 index : m_selectedIndexes)
        days.insert(index - qint32(m_weekdayOfTopDay) + 1);
    m_stackView->monthViewDidSelectionChange(m_year, m_month, days);
}

void CalendarMonthViewObject::startItemsDrag()
{
    if (m_monthView)
        m_monthView->startItemsDrag();
}

void CalendarMonthViewObject::endItemsDrag()
{
    if (m_monthView)
        m_monthView->endItemsDrag();
}
