// One piece of an event bar in one week row of a month: the columns it covers (0 Monday to 6
// Sunday), the row, and how each end is drawn (1: the period really begins or ends here, 2: it
// continues into the previous or next row or month).
#pragma once

#include <QtGlobal>

class CalendarEventDivisionInfo {
public:
    static constexpr quint32 kEdgeEnds = 1;
    static constexpr quint32 kEdgeContinues = 2;

    CalendarEventDivisionInfo() = default;
    CalendarEventDivisionInfo(quint32 startCol, quint32 endCol, quint32 row, quint32 startEdgeShape,
                              quint32 endEdgeShape);

    quint32 startCol() const { return m_startCol; }
    void setStartCol(quint32 column) { m_startCol = column; }
    quint32 endCol() const { return m_endCol; }
    void setEndCol(quint32 column) { m_endCol = column; }
    quint32 row() const { return m_row; }
    void setRow(quint32 row) { m_row = row; }
    quint32 startEdgeShape() const { return m_startEdgeShape; }
    void setStartEdgeShape(quint32 shape) { m_startEdgeShape = shape; }
    quint32 endEdgeShape() const { return m_endEdgeShape; }
    void setEndEdgeShape(quint32 shape) { m_endEdgeShape = shape; }

    bool operator==(const CalendarEventDivisionInfo& other) const = default;

private:
    quint32 m_startCol = 0;
    quint32 m_endCol = 0;
    quint32 m_row = 0;
    quint32 m_startEdgeShape = 0;
    quint32 m_endEdgeShape = 0;
};
