// The grid of one month in the month stack: rows x 7 day cells (Monday first) and the event
// label bars laid across them, with the month's selection, focus, keyboard moves, pointer
// handling and its part of dragging an event's end. The stack draws it below the month's
// title and weekday header; coordinates here are the grid's own (y grows downwards).
//
// Geometry, with W the grid's width: cells are w = h = trunc((W - 5) / 7) + 1 pixels and
// share their border pixel, so cell (row r, column c) starts at (c(w - 1), r(h - 1)).
#pragma once

#include "addons/calendar/model/CalendarEventDivisionInfo.h"
#include "addons/calendar/model/CalendarMonthViewObject.h"
#include "addons/calendar/views/CalendarDayViewController.h"
#include "addons/calendar/views/CalendarEventLabelView.h"

#include <QDate>
#include <QList>
#include <QPoint>
#include <QRect>

#include <memory>
#include <set>
#include <vector>

class CalendarGroupStackView;
class CalendarViewController;
class QPainter;

class CalendarMonthView : public ICalendarMonthView {
public:
    enum Direction { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
    enum DragMode { kDragIdle = 0, kDragButtonDown = 1, kDragFilesArmed = 2 };

    // Either pointer may be null in tests of the grid alone.
    CalendarMonthView(CalendarViewController* controller, CalendarGroupStackView* stack,
                      const CalendarMonthViewObjectPtr& month);
    ~CalendarMonthView() override;
    CalendarMonthView(const CalendarMonthView&) = delete;
    CalendarMonthView& operator=(const CalendarMonthView&) = delete;

    // ---- Geometry ----------------------------------------------------------------------------
    static quint32 cellSizeForWidth(double width);
    // (h - 1) rows + 1, and 20 below for the bars of the last row.
    static int gridHeight(quint32 cellHeight, int rows);
    static QRect cellFrame(quint32 cellWidth, quint32 cellHeight, int index);
    // `order` is the display row, 1 to 4.
    static QRect eventFrameRect(quint32 cellWidth, quint32 cellHeight, quint32 startCol, quint32 endCol, quint32 row,
                                quint32 order);
    // The week pieces of a period inside the month, in order.
    static QList<CalendarEventDivisionInfo> makeEventDivisionInfoArray(const CalendarMonthViewObject& month,
                                                                       const QDate& start, const QDate& end);

    CalendarMonthViewObject* monthObject() const { return m_month.get(); }
    const CalendarMonthViewObjectPtr& monthObjectPtr() const { return m_month; }
    // Lays the grid out for that width.
    void setWidth(double width);
    double width() const { return m_width; }
    int height() const;
    int gridWidth() const;
    void rearrangeObjects();

    // ---- Day cells -----------------------------------------------------------------------
    bool isCreateCalendar() const { return m_isCreateCalendar; }
    void createItems();
    void updateItems();
    void updateItem(quint32 day);
    // The cell, or null.
    CalendarDayViewController* itemAtDay(quint32 day) const;
    CalendarDayViewController* itemAtIndex(int index) const;
    int itemCount() const { return int(m_items.size()); }

    // ---- Event bars ------------------------------------------------------------------------
    // Removes the bars and makes them again unless events are hidden.
    void updateEvents(bool eventsHidden);
    void createEvents();
    void removeEvents();
    const std::vector<std::unique_ptr<CalendarEventLabelView>>& eventItems() const { return m_eventItems; }
    const std::vector<std::unique_ptr<CalendarEventLabelView>>& dragEvents() const { return m_dragEvents; }
    void createDragEvents(const CalendarEventLabelView& source, const QDate& start, const QDate& end);
    void removeDragEvent();
    // Walking from srcDay towards dstDay: false with the first day that already carries four
    // periods of other events (in `stopDay`), true past dstDay.
    bool isPossibleEventDrag(quint32 masterId, quint32 srcDay, quint32 dstDay, quint32* stopDay) const
    {
        return isPossibleEventDrag(m_controller, *m_month, masterId, srcDay, dstDay, stopDay);
    }
    // The same for any month, shown or not.
    static bool isPossibleEventDrag(const CalendarViewController* controller, const CalendarMonthViewObject& month,
                                    quint32 masterId, quint32 srcDay, quint32 dstDay, quint32* stopDay);
    CalendarEventLabelView* eventLabelItemAt(quint32 masterId, quint32 subId, quint32 detailId) const;
    CalendarEventLabelView* eventItemAtMousePoint(const QPoint& point) const;
    void renameAtEventItemInfo(const CalendarEventItemInfo& info, const QString& name);
    // Null clears.
    void mouseOverAtEventItemInfo(const CalendarEventItemInfo* info);
    void selectAndFocusAtEventItemInfo(const CalendarEventItemInfo* info);

    // ---- Hit testing -----------------------------------------------------------------------
    // -1 outside the grid without rounding; with it clamped to the cells, `colOver` telling
    // whether the point lies right of the grid.
    int indexOfPoint(const QPoint& point, bool round, bool* colOver = nullptr) const;
    std::set<qint32> indexSetOfRect(const QRect& rect, bool hasDay) const;
    int firstDayIndex() const;
    int lastDayIndex() const;
    QRect frameOfIndex(int index) const;
    // Top-left inside the cell under the point, (-1, -1) outside the grid.
    QPoint itemOriginTopAtPoint(const QPoint& point) const;
    bool isDragPossibleAtPoint(const QPoint& point) const;

    // ---- Selection, focus and keys -------------------------------------------------------------
    bool isFocusFirstSevenDays() const;
    bool isFocusLastSevenDays() const;
    bool isFocusFirstIndex() const;
    bool isFocusLastIndex() const;
    // -1 outside the cells or on a blank cell.
    int neighbourIndex(int index, Direction direction) const;
    void clearAllSelection();
    void selectAtIndex(int index, bool toggle, bool append);
    void selectOfRange(int first, int last, bool toggle, int focus, bool append);
    void moveFocus(Direction direction);
    void moveSelection(Direction direction, bool isRange, bool isFocusMove);
    void selectAll();
    void clearMouseOver();
    void mouseOverAtPoint(const QPoint& point);

    // ---- Pointer (grid coordinates) --------------------------------------------------------
    void mouseDown(const QPoint& point, Qt::KeyboardModifiers modifiers, int clickCount);
    void mouseUp(const QPoint& point, int clickCount);
    void rightMouseDown(const QPoint& point, Qt::KeyboardModifiers modifiers);
    // The rubber band: selects the days the rectangle touches.
    void continuousSelectByRect(const QRect& rect, const QPoint& pointer);
    int dragMode() const { return m_dragMode; }
    void setDragMode(int mode) { m_dragMode = mode; }
    QPoint mouseDownPoint() const { return m_mouseDownPt; }

    // ---- ICalendarMonthView ----------------------------------------------------------------
    void setSelectItemAtIndex(int index, bool select) override;
    void setFocusItemAtIndex(int index, bool focus) override;
    void startItemsDrag() override;
    void endItemsDrag() override;

    // The cells and bars meeting `clip` (grid coordinates).
    void draw(QPainter* painter, const QRect& clip) const;

private:
    void scrollToIndex(int index);
    void update(const QRect& rect) const;
    void layOutBar(CalendarEventLabelView* bar) const;
    std::unique_ptr<CalendarEventLabelView> makeBar(quint32 masterId, quint32 subId, quint32 detailId,
                                                   const CalendarEventDivisionInfo& piece, const QColor& color,
                                                   const QDate& start, const QDate& end, const QString& name,
                                                   quint32 order) const;

    CalendarViewController* m_controller = nullptr;
    CalendarGroupStackView* m_stack = nullptr;
    CalendarMonthViewObjectPtr m_month;
    std::vector<std::unique_ptr<CalendarDayViewController>> m_items;
    std::vector<std::unique_ptr<CalendarEventLabelView>> m_eventItems;
    std::vector<std::unique_ptr<CalendarEventLabelView>> m_dragEvents;
    QPoint m_mouseDownPt;
    int m_dragMode = kDragIdle;
    int m_selectiveByMouseUpIndex = -1;
    int m_selectiveByMouseUpCommandIndex = -1;
    std::set<qint32> m_dragItemIndexes;
    double m_width = 0;
    bool m_isCreateCalendar = false;
};
