/*
 * Turns condition values and period numbers into months, date ranges and history keys. A condition
 * value is a comma-separated list of codes: it is split into parts, ScenarioDefine translates each
 * part to a number, and the functions here combine those numbers, some taking the first match and
 * others the last. All functions are static and depend only on their arguments, so the run date
 * always comes from the caller.
 */
#include "addons/presentation/ProposalReference.h"

#include "addons/presentation/ScenarioDefine.h"

#include <QTime>

// Empty parts are kept: "a,,b" gives three parts, and an empty value gives one empty part.
QList<QString> ProposalReference::parts(const QString& conditionValue)
{
    QList<QString> out;
    for (const QString& part : conditionValue.split(u','))
        out.append(part.trimmed());
    return out;
}

QList<int> ProposalReference::monthsOfTiming(int timing)
{
    switch (timing) {
    case 4: return {6, 12};
    case 5: return {11, 12};
    case 6: return {1, 4, 7, 10};
    case 7: return {1, 7};
    case 8: return {1};
    case 9: return {12};
    case 10: return {10, 11, 12};
    case 11: return {2, 3, 4, 5};
    case 12: return {6, 7, 8};
    case 13: return {9, 10, 11};
    case 14: return {12, 1};
    default: break;
    }
    // These timings stand for a single month: 15 to 19 give February to June (15 - 13 = 2), 20
    // gives July, and 21 to 24 give August to November (24 - 13 = 11). January and December are
    // timings 8 and 9 above.
    if (timing >= 15 && timing <= 19)
        return {timing - 13};
    if (timing == 20)
        return {7};
    if (timing >= 21 && timing <= 24)
        return {timing - 13};
    return {};
}

bool ProposalReference::checkTiming(const QDateTime& date, const QString& conditionValue)
{
    // An invalid date has month 0, which is in no list, so it fails as soon as a part restricts
    // the month.
    const int month = date.date().month();
    for (const QString& part : parts(conditionValue)) {
        const int timing = ScenarioDefine::getProposedTiming(part);
        // Must come before the lookup: these values have an empty month list, which would refuse
        // every month.
        if (timing < 4)
            continue;
        // Every restricting part has to allow the month. Timings 12 and 15 together never pass,
        // since June to August and February do not overlap.
        if (!monthsOfTiming(timing).contains(month))
            return false;
    }
    return true;
}

int ProposalReference::getSelectPeriodPhotos(const QString& conditionValue)
{
    for (const QString& part : parts(conditionValue)) {
        if (const int period = ScenarioDefine::getSelectPeriodPhotos(part))
            return period;
    }
    return 0;
}

int ProposalReference::lastTiming(const QString& conditionValue)
{
    int last = 0;
    for (const QString& part : parts(conditionValue)) {
        if (const int timing = ScenarioDefine::getProposedTiming(part))
            last = timing;
    }
    return last;
}

int ProposalReference::getProposalLimit(const QString& conditionValue)
{
    int limit = 0;
    for (const QString& part : parts(conditionValue)) {
        const int value = ScenarioDefine::getProposalLimit(part);
        // A part outside 1 to 5 does not erase an earlier limit: 2 then 7 stays 2, while 2 then 4
        // gives 4.
        if (value >= 1 && value <= 5)
            limit = value;
    }
    return limit;
}

QDateTime ProposalReference::startOfDay(const QDate& day)
{
    // An invalid day becomes an invalid time, so a DateRange built from it contains nothing.
    return day.isValid() ? QDateTime(day, QTime(0, 0, 0)) : QDateTime();
}

QDateTime ProposalReference::endOfDay(const QDate& day)
{
    return day.isValid() ? QDateTime(day, QTime(23, 59, 59)) : QDateTime();
}

bool ProposalReference::isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

DateRange ProposalReference::getRangeDate(const QDateTime& date, int period)
{
    const QDate d = date.date();
    if (!d.isValid())
        return {};
    const int y = d.year();
    const int m = d.month();
    auto range = [](const QDate& from, const QDate& to) { return DateRange{startOfDay(from), endOfDay(to)}; };
    switch (period) {
    // Periods 1 to 4 end the day before the date. For 2024-05-15, period 2 runs from 2023-11-15 to
    // 2024-05-14 and period 4 from 2024-05-08. Qt shortens to the month's last day where needed: a
    // month before 2024-03-31 is 2024-02-29.
    case 1: return range(d.addYears(-1), d.addDays(-1));
    case 2: return range(d.addMonths(-6), d.addDays(-1));
    case 3: return range(d.addMonths(-1), d.addDays(-1));
    case 4: return range(d.addDays(-7), d.addDays(-1));
    // The quarter just ended, available only in the first month of the next one; January reaches
    // back into the previous year.
    case 5:
        switch (m) {
        case 1: return range(QDate(y - 1, 10, 1), QDate(y - 1, 12, 31));
        case 4: return range(QDate(y, 1, 1), QDate(y, 3, 31));
        case 7: return range(QDate(y, 4, 1), QDate(y, 6, 30));
        case 10: return range(QDate(y, 7, 1), QDate(y, 9, 30));
        default: return {};
        }
    case 6:
        if (m == 1 || m == 6)
            return range(QDate(y - 1, 7, 1), QDate(y - 1, 12, 31));
        if (m == 7 || m == 12)
            return range(QDate(y, 1, 1), QDate(y, 6, 30));
        return {};
    case 7: return range(QDate(y - 1, 1, 1), QDate(y - 1, 12, 31));
    case 8: return range(QDate(y, 1, 1), QDate(y, 12, 31));
    case 9: {
        // Only the year and month of this date matter, so the shortened day does no harm:
        // 2024-03-31 leads to 2024-02-01 through 2024-02-29.
        const QDate previous = d.addMonths(-1);
        const QDate first(previous.year(), previous.month(), 1);
        return range(first, first.addMonths(1).addDays(-1));
    }
    default: return {};
    }
}

QString ProposalReference::periodKey(int period, const QDate& d)
{
    if (!d.isValid())
        return {};
    const QString year = QString::number(d.year()).rightJustified(4, u'0');
    auto yearMonth = [](const QDate& day) { return day.toString(QStringLiteral("yyyy-MM")); };
    // This numbering is separate from getRangeDate's: 2 is a yearly key here but a six-month range
    // there.
    switch (period) {
    case 1: return yearMonth(d);
    case 2: return year;
    case 3: return yearMonth(QDate(d.year(), d.month(), 1).addMonths(-6));
    case 4: {
        // Qt counts Monday as 1 and Sunday as 7. Wednesday 2024-05-15 becomes 4, and going back
        // three days gives the key "2024-05-12", the Sunday that starts the week.
        const int weekday = d.dayOfWeek() % 7 + 1; // 1 Sunday ... 7 Saturday
        return d.addDays(1 - weekday).toString(QStringLiteral("yyyy-MM-dd"));
    }
    // The key names the quarter before the date: April 2024 gives "2024_1Q", January 2024 gives
    // "2023_4Q". Other months give an empty key, which Scenario::pickupProposalHistory takes as no
    // period restriction.
    case 5:
        switch (d.month()) {
        case 1: return QStringLiteral("%1_4Q").arg(QString::number(d.year() - 1).rightJustified(4, u'0'));
        case 4: return QStringLiteral("%1_1Q").arg(year);
        case 7: return QStringLiteral("%1_2Q").arg(year);
        case 10: return QStringLiteral("%1_3Q").arg(year);
        default: return {};
        }
    case 6:
        if (d.month() == 1)
            return QStringLiteral("%1_2H").arg(QString::number(d.year() - 1).rightJustified(4, u'0'));
        return QStringLiteral("%1_1H").arg(year);
    case 7: return d.addYears(-1).toString(QStringLiteral("yyyy"));
    case 8: return yearMonth(d.addMonths(-1));
    case 9: return yearMonth(d.addMonths(1));
    // Every date in 2024 gives "2025-01".
    case 10: return QStringLiteral("%1-01").arg(QString::number(d.year() + 1).rightJustified(4, u'0'));
    default: return {};
    }
}

QString ProposalReference::getProposedPeriod(const QString& periodCode, const QDateTime& date)
{
    return periodKey(ScenarioDefine::getProposedPeriod(periodCode), date.date());
}
