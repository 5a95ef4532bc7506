// The title bar of the calendar's frame: the month (or, in the day detail, the day) being
// shown, on a dark bar.
#pragma once

#include <QWidget>

class CalendarTitleView : public QWidget {
public:
    explicit CalendarTitleView(QWidget* parent = nullptr);

    quint32 year() const { return m_year; }
    void setYear(quint32 year) { m_year = year; update(); }
    quint32 month() const { return m_month; }
    void setMonth(quint32 month) { m_month = month; update(); }
    quint32 day() const { return m_day; }
    void setDay(quint32 day) { m_day = day; update(); }
    float fontSize() const { return m_fontSize; }
    void setFontSize(float size) { m_fontSize = size; update(); }
    // What the bar shows; empty while year, month and day are all 0.
    QString titleText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    quint32 m_year = 0;
    quint32 m_month = 0;
    quint32 m_day = 0;
    float m_fontSize = 16;
};
