/*
 * Stores the column span, row and edge shapes exactly as given; their order and range are up to
 * the caller.
 */
#include "addons/calendar/model/CalendarEventDivisionInfo.h"

CalendarEventDivisionInfo::CalendarEventDivisionInfo(quint32 startCol, quint32 endCol, quint32 row,
                                                     quint32 startEdgeShape, quint32 endEdgeShape)
    : m_startCol(startCol)
    , m_endCol(endCol)
    , m_row(row)
    , m_startEdgeShape(startEdgeShape)
    , m_endEdgeShape(endEdgeShape)
{
}
