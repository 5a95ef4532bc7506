/*
 * Splits the widget into an upper place holder and an optional bottom strip, painted over the base
 * window colour. A change of strip height, strip visibility or widget size ends in layOut, which
 * recomputes both geometries from the stored values.
 */
#include "addons/calendar/controller/CalendarView.h"

#include "common/contract/PlaceHolderView.h"
#include "controls/appearance/GXBasicWindowColors.h"

#include <QPainter>

CalendarView::CalendarView(QWidget* parent)
    : QWidget(parent)
    , m_calendar(new PlaceHolderView(this))
    , m_bottom(new PlaceHolderView(this))
{
    setObjectName(QStringLiteral("CalendarView"));
    m_calendar->setObjectName(QStringLiteral("calendarPlaceHolderView"));
    m_bottom->setObjectName(QStringLiteral("bottomPlaceHolderView"));
    layOut();
}

void CalendarView::setBottomHeight(int height)
{
    m_bottomHeight = qMax(0, height);
    layOut();
}

void CalendarView::showActionButton(bool show)
{
    m_showBottom = show;
    layOut();
}

void CalendarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void CalendarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), GXBasicWindowColors::baseColor());
}

void CalendarView::layOut()
{
    // The strip is capped at the widget's height: a widget 50 high with the default 80 gives the
    // strip 50 and the calendar 0.
    const int bottom = m_showBottom ? qMin(m_bottomHeight, height()) : 0;
    m_calendar->setGeometry(0, 0, width(), height() - bottom);
    m_bottom->setGeometry(0, height() - bottom, width(), bottom);
    m_bottom->setVisible(m_showBottom);
}
