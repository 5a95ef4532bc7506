/*
 * Paints a filled bar with one line of text that is worked out again from year, month and day at
 * each paint, so a setter only has to store its number and call update().
 */
#include "addons/calendar/views/CalendarTitleView.h"

#include "addons/calendar/views/CalendarColors.h"
#include "common/ui/InterfaceFont.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

CalendarTitleView::CalendarTitleView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CalendarTitleView"));
    setFixedHeight(26);
}

QString CalendarTitleView::titleText() const
{
    if (m_year == 0 && m_month == 0 && m_day == 0)
        return {};
    // Day 0 stands for a whole month, so the 1st fills in: 2027, 5, 0 becomes 1 May 2027 and shows
    // as "May 2027" in an English locale.
    const QDate date(int(m_year), int(m_month), m_day == 0 ? 1 : int(m_day));
    // Numbers that form no date are still shown, padded with zeros: 2027, 13, 0 gives "2027/13"
    // and 2027, 2, 30 gives "2027/02/30".
    if (!date.isValid() || date.year() <= 0)
        return m_day == 0 ? QStringLiteral("%1/%2").arg(m_year, 4, 10, QLatin1Char('0')).arg(m_month, 2, 10, QLatin1Char('0'))
                          : QStringLiteral("%1/%2/%3")
                                .arg(m_year, 4, 10, QLatin1Char('0'))
                                .arg(m_month, 2, 10, QLatin1Char('0'))
                                .arg(m_day, 2, 10, QLatin1Char('0'));
    const QLocale locale;
    return m_day == 0 ? locale.toString(date, QStringLiteral("MMMM yyyy")) : locale.toString(date, QLocale::LongFormat);
}

void CalendarTitleView::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.fillRect(rect(), CalendarColors::titleBackgroundColor());
    const QString text = titleText();
    if (text.isEmpty())
        return;
    painter.setFont(interfaceFont(m_fontSize));
    painter.setPen(CalendarColors::titleFontColor());
    painter.drawText(rect().adjusted(5, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}
