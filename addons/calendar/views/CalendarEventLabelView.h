// One event label bar: the coloured, rounded bar with the event's name that a month grid lays
// across the day cells of one week row for one period of an event. A period over several
// rows or months is several bars; each end is either the period's real start or end (shape 1,
// round and draggable) or a cut where the period continues (shape 2, square).
//
// Bars are drawn by their month grid; their frame is in grid coordinates.
#pragma once

#include "addons/calendar/records/CalendarEventItemInfo.h"

#include <QColor>
#include <QDate>
#include <QRect>
#include <QString>

class QPainter;

class CalendarEventLabelView {
public:
    // The width of an end's round cap and of its grab zone.
    static constexpr int kEdgeZone = 7;
    static constexpr int kBarHeight = 20;
    enum Edge { kNoEdge = -1, kEndEdge = 0, kStartEdge = 1 };

    quint32 year() const { return m_year; }
    void setYear(quint32 year) { m_year = year; }
    quint32 month() const { return m_month; }
    void setMonth(quint32 month) { m_month = month; }
    QColor labelColor() const { return m_labelColor; }
    void setLabelColor(const QColor& color) { m_labelColor = color; }
    quint32 startEdgeShape() const { return m_startEdgeShape; }
    void setStartEdgeShape(quint32 shape) { m_startEdgeShape = shape; }
    quint32 endEdgeShape() const { return m_endEdgeShape; }
    void setEndEdgeShape(quint32 shape) { m_endEdgeShape = shape; }
    quint32 eventMasterId() const { return m_eventMasterId; }
    void setEventMasterId(quint32 id) { m_eventMasterId = id; }
    quint32 eventSubId() const { return m_eventSubId; }
    void setEventSubId(quint32 id) { m_eventSubId = id; }
    quint32 eventSubDetailId() const { return m_eventSubDetailId; }
    void setEventSubDetailId(quint32 id) { m_eventSubDetailId = id; }
    QDate startYMD() const { return m_startYMD; }
    void setStartYMD(const QDate& day) { m_startYMD = day; }
    QDate endYMD() const { return m_endYMD; }
    void setEndYMD(const QDate& day) { m_endYMD = day; }
    quint32 startCol() const { return m_startCol; }
    void setStartCol(quint32 column) { m_startCol = column; }
    quint32 endCol() const { return m_endCol; }
    void setEndCol(quint32 column) { m_endCol = column; }
    quint32 row() const { return m_row; }
    void setRow(quint32 row) { m_row = row; }
    quint32 order() const { return m_order; }
    void setOrder(quint32 order) { m_order = order; }
    quint32 dragState() const { return m_dragState; }
    void setDragState(quint32 state) { m_dragState = state; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool focused() const { return m_focused; }
    void setFocused(bool focused) { m_focused = focused; }
    bool mouseOver() const { return m_mouseOver; }
    void setMouseOver(bool mouseOver) { m_mouseOver = mouseOver; }
    QString eventName() const { return m_eventName; }
    void setEventName(const QString& name) { m_eventName = name; }

    QRect frame() const { return m_frame; }
    void setFrame(const QRect& frame) { m_frame = frame; }
    // The hit rectangle: the frame less 3 pixels at top and bottom.
    QRect drawFrame() const { return m_frame.adjusted(0, 3, 0, -3); }
    // Which draggable end a point (grid coordinates) grabs; only real ends can be dragged.
    Edge edgeAtPoint(const QPoint& point) const;
    // The rectangle the name is centred in, clear of both end zones.
    QRect textFrame(int textWidth) const;
    CalendarEventItemInfo calendarEventItemInfo() const;
    bool isSamePeriod(const CalendarEventItemInfo& info) const
    {
        return info.eventMasterId() == m_eventMasterId && info.eventSubId() == m_eventSubId;
    }

    void draw(QPainter* painter) const;

private:
    void drawEventByPath(QPainter* painter, int lineWidth, const QColor& color, int adjustPixel) const;

    quint32 m_year = 0;
    quint32 m_month = 0;
    QColor m_labelColor;
    quint32 m_startEdgeShape = 1;
    quint32 m_endEdgeShape = 1;
    quint32 m_eventMasterId = 0;
    quint32 m_eventSubId = 0;
    quint32 m_eventSubDetailId = 0;
    QDate m_startYMD;
    QDate m_endYMD;
    quint32 m_startCol = 0;
    quint32 m_endCol = 0;
    quint32 m_row = 0;
    quint32 m_order = 0;
    quint32 m_dragState = 0;
    bool m_selected = false;
    bool m_focused = false;
    bool m_mouseOver = false;
    QString m_eventName;
    QRect m_frame;
};
