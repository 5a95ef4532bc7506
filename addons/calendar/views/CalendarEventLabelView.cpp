/*
 * Paints one bar as a thick line with round caps and tells which end a point grabs. The frame and
 * the tested points are in grid coordinates, while textFrame and the strokes count from the bar's
 * own top-left corner, so draw translates first.
 */
#include "addons/calendar/views/CalendarEventLabelView.h"

#include "addons/calendar/views/CalendarColors.h"
#include "common/ui/InterfaceFont.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

CalendarEventLabelView::Edge CalendarEventLabelView::edgeAtPoint(const QPoint& point) const
{
    if (!m_frame.contains(point))
        return kNoEdge;
    // In a bar 100 wide with two real ends, x 0 to 6 grabs the start and 94 to 99 the end. The
    // start is tested first and wins where the zones of a narrow bar overlap.
    const int x = point.x() - m_frame.x();
    if (x < kEdgeZone && m_startEdgeShape == 1)
        return kStartEdge;
    if (x > m_frame.width() - kEdgeZone && m_endEdgeShape == 1)
        return kEndEdge;
    return kNoEdge;
}

QRect CalendarEventLabelView::textFrame(int textWidth) const
{
    const int width = m_frame.width();
    // A 40 wide name in a 100 wide bar gets x 30 and width 40; a 200 wide one is held to 86 at x 7
    // and clipped by draw.
    const double t = std::min<double>(textWidth, width - 2 * kEdgeZone);
    return QRect(int(std::floor((width - t) / 2)), 0, int(std::ceil(t)), m_frame.height());
}

CalendarEventItemInfo CalendarEventLabelView::calendarEventItemInfo() const
{
    return CalendarEventItemInfo(m_eventMasterId, m_eventSubId, m_eventSubDetailId, m_year, m_month);
}

void CalendarEventLabelView::drawEventByPath(QPainter* painter, int lineWidth, const QColor& color, int adjustPixel) const
{
    QPen pen(color, lineWidth - 2 * adjustPixel, Qt::SolidLine, Qt::RoundCap);
    painter->setPen(pen);
    const double y = m_frame.height() / 2.0;
    // The 14 pixel pen's round cap reaches 7 pixels past the line's end, which is kEdgeZone, so a
    // real end is pulled in by that much.
    const double start = (m_startEdgeShape == 1 ? kEdgeZone : 0) + adjustPixel;
    const double end = m_frame.width() - (m_endEdgeShape == 1 ? kEdgeZone : 0) - 2 * adjustPixel;
    painter->drawLine(QPointF(start, y), QPointF(end, y));
}

void CalendarEventLabelView::draw(QPainter* painter) const
{
    if (m_frame.isEmpty())
        return;
    painter->save();
    painter->translate(m_frame.topLeft());
    // A cut end runs into the bar's edge, where the clip squares its cap off.
    painter->setClipRect(QRect(QPoint(0, 0), m_frame.size()));
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_mouseOver || m_selected) {
        drawEventByPath(painter, 14, QGuiApplication::palette().color(QPalette::Highlight), 0);
        QColor color = m_labelColor;
        color.setAlphaF(1.0);
        // This 12 pixel stroke leaves a one pixel rim of the highlight visible.
        drawEventByPath(painter, 14, color, 1);
    } else {
        QColor color = m_labelColor;
        color.setAlphaF(0.8);
        drawEventByPath(painter, 14, color, 0);
    }
    const QFont font = interfaceFont(12);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QRect text = textFrame(metrics.horizontalAdvance(m_eventName));
    painter->setPen(CalendarColors::eventFontColor());
    painter->setClipRect(text);
    painter->drawText(QRect(0, 0, m_frame.width(), m_frame.height()), Qt::AlignCenter, m_eventName);
    painter->restore();
}
