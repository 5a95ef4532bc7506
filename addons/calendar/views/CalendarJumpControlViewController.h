// The date jump control at the bottom of the calendar's frame: year and month fields (and,
// in the day detail, a day field) with minus and plus buttons, and the button that switches
// between the month stack and the day detail. Every date it shows is clamped into the range
// it was given; the delegate hears of dates only after clamping.
#pragma once

#include "controls/text/GXNumberFieldDelegate.h"

#include <QWidget>

class CalendarJumpControlViewController;
class GXNumberField;
class QLabel;
class QPushButton;
class QToolButton;

class ICalendarJumpControlDelegate {
public:
    virtual ~ICalendarJumpControlDelegate() = default;
    virtual void jumpControlDidDateChange(CalendarJumpControlViewController* control, int year, int month, int day) = 0;
    virtual void jumpControlDidViewChange(CalendarJumpControlViewController* control) = 0;
};

class CalendarJumpControlViewController : public QWidget, public GXNumberFieldDelegate {
public:
    struct Date {
        int year = 0;
        int month = 0;
        int day = 0;
        bool operator==(const Date& other) const = default;
    };

    explicit CalendarJumpControlViewController(QWidget* parent = nullptr);
    ~CalendarJumpControlViewController() override;

    ICalendarJumpControlDelegate* delegate() const { return m_delegate; }
    void setDelegate(ICalendarJumpControlDelegate* delegate) { m_delegate = delegate; }
    void setStartYear(int startYear, int endYear);
    void setStartMonth(int startMonth, int endMonth);
    // Switches to the day mode (day field and buttons shown).
    void setStartDay(int startDay, int endDay);
    bool isDayMode() const { return m_dayMode; }
    // Shows the date clamped into the range.
    void setYear(int year, int month, int day);
    // The same, then tells the delegate.
    void jumpToYear(int year, int month, int day);
    int year() const;
    int month() const;
    int day() const;
    bool jumpStopWhenTextDidEndEditing() const { return m_jumpStop; }
    void setJumpStopWhenTextDidEndEditing(bool stop) { m_jumpStop = stop; }
    QPushButton* viewChangeButton() const { return m_viewChange; }

    // The clamping: month 1 to 12, day 1 to the month's last day, then the whole date into
    // start..end (days 0 in the month mode).
    static Date clampedDate(const Date& date, const Date& start, const Date& end);
    // Which of the six buttons are enabled for the shown date: decrement year, month, day,
    // increment year, month, day.
    struct ButtonStates {
        bool decYear, decMonth, decDay, incYear, incMonth, incDay;
    };
    static ButtonStates buttonStates(const Date& shown, const Date& start, const Date& end);
    ButtonStates currentButtonStates() const;

    void fieldEdited(GXNumberField* field, std::optional<double> formattedValue) override;

private:
    void updateControls();
    GXNumberField* makeField(int minimum, int maximum, int maxLength);

    ICalendarJumpControlDelegate* m_delegate = nullptr;
    QLabel* m_yearLabel;
    QLabel* m_monthLabel;
    QLabel* m_dayLabel;
    GXNumberField* m_yearField;
    GXNumberField* m_monthField;
    GXNumberField* m_dayField;
    QToolButton* m_decYear;
    QToolButton* m_incYear;
    QToolButton* m_decMonth;
    QToolButton* m_incMonth;
    QToolButton* m_decDay;
    QToolButton* m_incDay;
    QPushButton* m_viewChange;
    Date m_start;
    Date m_end;
    bool m_dayMode = false;
    bool m_jumpStop = false;
};
