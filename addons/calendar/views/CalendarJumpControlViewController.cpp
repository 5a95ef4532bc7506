/*
 * Builds a row of number fields and step buttons and sends each button step and accepted edit down
 * one path: jumpToYear() calls setYear(), which clamps the date, writes the three fields and
 * refreshes the buttons, and then the delegate is told. The text in the fields is the one store of
 * the shown date, so year(), month() and day() parse it back whenever a step or a button state is
 * worked out. The range in m_start and m_end is shared by the clamping and the button states. Its
 * setters leave the shown date alone, so set the range first and call setYear() afterwards.
 */
#include "addons/calendar/views/CalendarJumpControlViewController.h"

#include "addons/calendar/util/CalendarBundle.h"

#include "controls/text/GXNumberField.h"
#include "shared/viewsupport/GXDateUtility.h"

#include <QHBoxLayout>
#include <QLabel>

#include <tuple>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

// Packs a date into one number whose order is the date order: 2024-06-15 becomes 20240615. A day
// of 0 sorts before every real day of its month, which matters for the month mode's range.
qint64 dateValue(const CalendarJumpControlViewController::Date& date)
{
    return qint64(date.year) * 10000 + qint64(date.month) * 100 + date.day;
}

} // namespace

CalendarJumpControlViewController::CalendarJumpControlViewController(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CalendarJumpControlView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(4);
    auto makeButton = [this](const QString& text, const QString& name) {
        auto* button = new QToolButton(this);
        button->setText(text);
        button->setObjectName(name);
        button->setAutoRaise(false);
        button->setFixedSize(22, 22);
        return button;
    };
    m_yearLabel = new QLabel(CalendarBundle::localizedString(QStringLiteral("Calendar_00151"), QStringLiteral("Year")), this);
    m_monthLabel = new QLabel(CalendarBundle::localizedString(QStringLiteral("Calendar_00021"), QStringLiteral("Month")), this);
    m_dayLabel = new QLabel(CalendarBundle::localizedString(QStringLiteral("Calendar_00049"), QStringLiteral("Day")), this);
    m_yearField = makeField(1, 9999, 4);
    m_monthField = makeField(1, 12, 2);
    m_dayField = makeField(1, 31, 2);
    m_yearField->setObjectName(QStringLiteral("jumpYear"));
    m_monthField->setObjectName(QStringLiteral("jumpMonth"));
    m_dayField->setObjectName(QStringLiteral("jumpDay"));
    // Each field is read by the word shown before it.
    m_yearField->setAccessibleName(m_yearLabel->text());
    m_monthField->setAccessibleName(m_monthLabel->text());
    m_dayField->setAccessibleName(m_dayLabel->text());
    m_decYear = makeButton(QStringLiteral("\u2212"), QStringLiteral("decrementYear"));
    m_incYear = makeButton(QStringLiteral("+"), QStringLiteral("incrementYear"));
    m_decMonth = makeButton(QStringLiteral("\u2212"), QStringLiteral("decrementMonth"));
    m_incMonth = makeButton(QStringLiteral("+"), QStringLiteral("incrementMonth"));
    m_decDay = makeButton(QStringLiteral("\u2212"), QStringLiteral("decrementDay"));
    m_incDay = makeButton(QStringLiteral("+"), QStringLiteral("incrementDay"));
    // "−" and "+" are read by what they change.
    for (const auto& [button, key, fallback] : { std::tuple { m_decYear, "Calendar_JumpPreviousYear", "Previous year" },
                                                 std::tuple { m_incYear, "Calendar_JumpNextYear", "Next year" },
                                                 std::tuple { m_decMonth, "Calendar_JumpPreviousMonth", "Previous month" },
                                                 std::tuple { m_incMonth, "Calendar_JumpNextMonth", "Next month" },
                                                 std::tuple { m_decDay, "Calendar_JumpPreviousDay", "Previous day" },
                                                 std::tuple { m_incDay, "Calendar_JumpNextDay", "Next day" } })
        button->setAccessibleName(CalendarBundle::localizedString(QLatin1String(key), QLatin1String(fallback)));
    // The button starts disabled and this class does not enable it later; that is left to the
    // holder of viewChangeButton().
    m_viewChange = new QPushButton(CalendarBundle::localizedString(QStringLiteral("Calendar_00022"), QStringLiteral("Show Day")), this);
    m_viewChange->setObjectName(QStringLiteral("viewChangeButton"));
    m_viewChange->setEnabled(false);
    // Equal stretches at both ends keep the controls centred in the row.
    layout->addStretch(1);
    for (QWidget* widget : std::initializer_list<QWidget*> { m_yearLabel, m_decYear, m_yearField, m_incYear, m_monthLabel,
                                                             m_decMonth, m_monthField, m_incMonth, m_dayLabel, m_decDay,
                                                             m_dayField, m_incDay })
        layout->addWidget(widget);
    layout->addSpacing(12);
    layout->addWidget(m_viewChange);
    layout->addStretch(1);
    for (QLabel* label : { m_yearLabel, m_monthLabel, m_dayLabel })
        label->setStyleSheet(QStringLiteral("color: #c8c8c8;"));
    // The hidden day field still takes part in the month mode: setYear() writes it and the steps
    // pass day() on.
    m_dayLabel->hide();
    m_dayField->hide();
    m_decDay->hide();
    m_incDay->hide();
    // Each step changes one part by one and leaves the limits to clampedDate(). Nothing carries
    // over: a step past December stays in December of the same year, and a step from 31 January to
    // February lands on that month's last day.
    connect(m_decYear, &QToolButton::clicked, this, [this] { jumpToYear(year() - 1, month(), day()); });
    connect(m_incYear, &QToolButton::clicked, this, [this] { jumpToYear(year() + 1, month(), day()); });
    connect(m_decMonth, &QToolButton::clicked, this, [this] { jumpToYear(year(), month() - 1, day()); });
    connect(m_incMonth, &QToolButton::clicked, this, [this] { jumpToYear(year(), month() + 1, day()); });
    connect(m_decDay, &QToolButton::clicked, this, [this] { jumpToYear(year(), month(), day() - 1); });
    connect(m_incDay, &QToolButton::clicked, this, [this] { jumpToYear(year(), month(), day() + 1); });
    connect(m_viewChange, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->jumpControlDidViewChange(this);
    });
}

CalendarJumpControlViewController::~CalendarJumpControlViewController()
{
    // The fields are child widgets, so QWidget's destructor deletes them after this class's part
    // is gone. Clearing the delegate first keeps them from calling back into a half-destroyed
    // object.
    for (GXNumberField* field : { m_yearField, m_monthField, m_dayField })
        field->setDelegate(nullptr);
}

GXNumberField* CalendarJumpControlViewController::makeField(int minimum, int maximum, int maxLength)
{
    auto* field = new GXNumberField(this);
    field->setMinValue(minimum);
    field->setMaxValue(maximum);
    field->setMaxLength(maxLength);
    field->setPreviousValueWhenNonValue(true);
    field->setDelegate(this);
    field->setAlignment(Qt::AlignRight);
    field->setFixedWidth(maxLength == 4 ? 52 : 34);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    return field;
}

// Only the lower limit goes to the year field itself; the upper one is held by clampedDate(). The
// button states stay as they were until the next setYear().
void CalendarJumpControlViewController::setStartYear(int startYear, int endYear)
{
    m_start.year = startYear;
    m_end.year = endYear;
    m_yearField->setMinValue(startYear);
}

void CalendarJumpControlViewController::setStartMonth(int startMonth, int endMonth)
{
    m_start.month = startMonth;
    m_end.month = endMonth;
}

// Non-zero days here also make buttonStates() apply its day rules. Nothing in this class switches
// back to the month mode.
void CalendarJumpControlViewController::setStartDay(int startDay, int endDay)
{
    m_start.day = startDay;
    m_end.day = endDay;
    m_dayMode = true;
    m_dayLabel->show();
    m_dayField->show();
    m_decDay->show();
    m_incDay->show();
    m_viewChange->setText(CalendarBundle::localizedString(QStringLiteral("Calendar_00050"), QStringLiteral("Show Month")));
}

CalendarJumpControlViewController::Date CalendarJumpControlViewController::clampedDate(const Date& date, const Date& start,
                                                                                       const Date& end)
{
    Date shown = date;
    shown.month = std::clamp(shown.month, 1, 12);
    if (shown.day <= 0)
        shown.day = 1;
    // The day is cut to the month's length before the range test, so 2023-02-31 is compared as
    // 2023-02-28. A year below 1 skips this, as it could not be cast to an unsigned year; with a
    // start year of 1 or later such a date ends up as the start.
    if (shown.year >= 1)
        shown.day = std::min(shown.day, int(GXDateUtility::lastDayAtYear(quint32(shown.year), quint32(shown.month))));
    const qint64 value = dateValue(shown);
    // In the month mode the end has day 0, so any day of the last month counts as past it: with an
    // end of 2024-06-00, 2024-06-15 gives 20240615 > 20240600 and the end itself is returned, with
    // the right year and month but day 0. A range never set is all zeros and turns every valid
    // date into 0-0-0.
    if (value > dateValue(end))
        return end;
    if (value < dateValue(start))
        return start;
    return shown;
}

CalendarJumpControlViewController::ButtonStates CalendarJumpControlViewController::buttonStates(const Date& shown,
                                                                                                const Date& start,
                                                                                                const Date& end)
{
    // Without days in the range the day buttons stay enabled, which does not show while they are
    // hidden.
    const bool days = start.day != 0 && end.day != 0;
    // Empty or unreadable field text parses as 0, so a month outside 1 to 12 must not reach the
    // lookup; 31 stands in.
    const int lastDay = shown.year >= 1 && shown.month >= 1 && shown.month <= 12
                            ? int(GXDateUtility::lastDayAtYear(quint32(shown.year), quint32(shown.month)))
                            : 31;
    ButtonStates states {};
    states.decYear = shown.year != start.year;
    // January always stops the step back, even when earlier years are in range, because months do
    // not carry into the year. With a start of 2023-04, the button is off at 2023-04 and at
    // 2024-01 but on at 2024-02.
    states.decMonth = !(shown.month == 1 || (shown.year == start.year && shown.month == start.month));
    states.decDay = !(days && shown.day == 1);
    states.incYear = shown.year != end.year;
    states.incMonth = !(shown.month == 12 || (shown.year == end.year && shown.month == end.month));
    states.incDay = !(days && shown.day == lastDay);
    return states;
}

CalendarJumpControlViewController::ButtonStates CalendarJumpControlViewController::currentButtonStates() const
{
    return buttonStates(Date { year(), month(), day() }, m_start, m_end);
}

// Does not call the delegate itself, so an owner can use it to show a date it already knows.
void CalendarJumpControlViewController::setYear(int year, int month, int day)
{
    const Date shown = clampedDate(Date { year, month, day }, m_start, m_end);
    m_yearField->setText(QString::number(shown.year));
    m_monthField->setText(QString::number(shown.month));
    m_dayField->setText(QString::number(shown.day));
    updateControls();
}

void CalendarJumpControlViewController::jumpToYear(int year, int month, int day)
{
    setYear(year, month, day);
    // The values are read back from the fields, so the delegate gets the clamped date and not the
    // arguments, which shadow the getters. It is called even when clamping left the date
    // unchanged.
    if (m_delegate)
        m_delegate->jumpControlDidDateChange(this, this->year(), this->month(), this->day());
}

int CalendarJumpControlViewController::year() const
{
    return m_yearField->text().toInt();
}

int CalendarJumpControlViewController::month() const
{
    return m_monthField->text().toInt();
}

int CalendarJumpControlViewController::day() const
{
    return m_dayField->text().toInt();
}

void CalendarJumpControlViewController::updateControls()
{
    const ButtonStates states = currentButtonStates();
    m_decYear->setEnabled(states.decYear);
    m_decMonth->setEnabled(states.decMonth);
    m_decDay->setEnabled(states.decDay);
    m_incYear->setEnabled(states.incYear);
    m_incMonth->setEnabled(states.incMonth);
    m_incDay->setEnabled(states.incDay);
}

void CalendarJumpControlViewController::fieldEdited(GXNumberField* field, std::optional<double> formattedValue)
{
    (void)field;
    (void)formattedValue;
    // All three fields are read again, because a change in one can alter another: month 4 typed
    // while the day is 31 gives day 30. While m_jumpStop is set, the typed text stays unclamped
    // and the buttons keep their state until the next setYear().
    if (!m_jumpStop)
        jumpToYear(year(), month(), day());
}
