// The calendar's fixed palette: day cells, their pictures and numbers, the title bar and the
// weekday header.
#pragma once

#include <QColor>

class QPainter;
class QString;

class CalendarColors {
public:
    CalendarColors() = delete;

    static QColor smallDayFontColor() { return QColor(128, 128, 128); }
    static QColor bigDayFontColor() { return QColor(96, 96, 96); }
    static QColor imageCountFontColor() { return QColor(180, 180, 180); }
    static QColor shadowColor() { return QColor(48, 48, 48); }
    static QColor imageFrameColor() { return QColor(80, 80, 80); }
    static QColor decodeFrameColor() { return QColor(80, 80, 80); }
    static QColor titleBackgroundColor() { return QColor(64, 64, 64); }
    static QColor titleFontColor() { return QColor(255, 255, 255); }
    static QColor weekFontColor();
    static QColor eventFontColor() { return QColor(0, 0, 0); }
    static QColor dayCellNormalColor() { return QColor(128, 128, 128); }

    // The count of a day's or an event's pictures on a dark rounded badge whose right edge lies
    // 3 points inside `right` and whose top is `top`, in the painter's font.
    static void drawImageCountBadge(QPainter* painter, const QString& count, double right, double top);
};
