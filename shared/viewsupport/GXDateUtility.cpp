#include "shared/viewsupport/GXDateUtility.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>
#include <QVariantMap>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr qint64 kSecondsPerDay = 86400;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// QDate counts 1 BC as year -1; the calendar's years count on through 0.
int qdateYear(qint64 year)
{
    return int(year <= 0 ? year - 1 : year);
}

// The year as the Gregorian calendar names it within its era (1 BC is year 1).
qint64 eraYear(const QDate& date)
{
    return date.year() > 0 ? date.year() : -qint64(date.year());
}

// Year, month and day rolled over as the calendar counts; invalid beyond what it can hold.
QDate civilDate(qint64 year, qint64 month, qint64 day)
{
    constexpr qint64 kYearLimit = std::numeric_limits<int>::max() / 2;
    if (year > kYearLimit || year < -kYearLimit || month > kYearLimit || month < -kYearLimit)
        return QDate();
    const qint64 total = year * 12 + (month - 1);
    const qint64 y = floorDiv(total, 12);
    const int m = int(total - y * 12) + 1;
    if (y > kYearLimit || y < -kYearLimit)
        return QDate();
    return QDate(qdateYear(y), m, 1).addDays(day - 1);
}

// A local wall-clock time; a time that a clock change skips comes out just after the change.
QDateTime localDateTime(const QDate& date, qint64 seconds)
{
    if (!date.isValid())
        return QDateTime();
    const QDate day = date.addDays(floorDiv(seconds, kSecondsPerDay));
    const qint64 rest = seconds - floorDiv(seconds, kSecondsPerDay) * kSecondsPerDay;
    if (rest == 0)
        return day.startOfDay();
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(rest * 1000));
    const QDateTime local(day, time);
    if (local.isValid() || !day.isValid())
        return local;
    // Skipped by a clock change: read with the offset in force before it, which moves the
    // time forward by the length of the gap.
    const qint64 asUtc = QDateTime(day, time, Qt::UTC).toSecsSinceEpoch();
    const int before = QDateTime::fromSecsSinceEpoch(asUtc - kSecondsPerDay).offsetFromUtc();
    return QDateTime::fromSecsSinceEpoch(asUtc - before);
}

void store(quint32* out, qint64 value)
{
    if (out)
        *out = quint32(value);
}

void store(qint32* out, qint64 value)
{
    if (out)
        *out = qint32(value);
}

// What a number text reads as: leading white space, a sign, then the digits (0 for none).
qint64 leadingInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text.at(i).unicode() - '0');
        if (value > std::numeric_limits<qint32>::max())
            break;
    }
    return negative ? -value : value;
}

// The user's calendar for dates: the current locale's own (a Buddhist or era calendar where
// the region uses one), in the local time zone.
std::unique_ptr<icu::Calendar> currentCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray zoneId = QTimeZone::systemTimeZoneId();
    icu::TimeZone* zone = zoneId.isEmpty()
        ? icu::TimeZone::detectHostTimeZone()
        : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId.constData()));
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        zone, icu::Locale(DateFormatter::currentLocaleName().toLatin1().constData()), status));
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

// For each character of a pattern, whether it is quoted literal text (quotes included).
std::vector<bool> quotedCharacters(const QString& pattern)
{
    std::vector<bool> quoted(size_t(pattern.size()), false);
    bool inside = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('\'')) {
            quoted[size_t(i)] = true;
            inside = !inside;
            continue;
        }
        quoted[size_t(i)] = inside;
    }
    return quoted;
}

bool isField(const QString& pattern, const std::vector<bool>& quoted, qsizetype i, const QStringList& symbols)
{
    if (quoted[size_t(i)])
        return false;
    const QChar c = pattern.at(i);
    for (const QString& symbol : symbols) {
        if (symbol.size() == 1 && symbol.at(0) == c)
            return true;
    }
    return false;
}

} // namespace

QDateTime GXDateUtility::makeNSDateWithYear(quint32 year, quint32 month, quint32 day)
{
    return localDateTime(civilDate(year, month, day), 0);
}

QDateTime GXDateUtility::makeNSDateWithYear(quint32 year, quint32 month, quint32 day, quint32 hour, quint32 minute,
                                            quint32 second)
{
    return localDateTime(civilDate(year, month, day), qint64(hour) * 3600 + qint64(minute) * 60 + second);
}

quint32 GXDateUtility::lastDayAtYear(quint32 year, quint32 month)
{
    const QDate first = civilDate(year, month, 1);
    return first.isValid() ? quint32(first.daysInMonth()) : 0;
}

quint32 GXDateUtility::weekdayOfTopDay(quint32 year, quint32 month)
{
    const QDate first = civilDate(year, month, 1);
    if (!first.isValid())
        return 0;
    // The calendar's weekday counts 1 Sunday to 7 Saturday.
    const int weekday = first.dayOfWeek() % 7 + 1;
    return quint32((weekday + 5) % 7);
}

void GXDateUtility::ymdFromDate(const QDateTime& date, quint32* resultYear, quint32* resultMonth, quint32* resultDay)
{
    const QDate day = date.isValid() ? date.toLocalTime().date() : QDate();
    store(resultYear, day.isValid() ? eraYear(day) : 0);
    store(resultMonth, day.isValid() ? day.month() : 0);
    store(resultDay, day.isValid() ? day.day() : 0);
}

QDateTime GXDateUtility::timeClearedFromDate(const QDateTime& date)
{
    if (!date.isValid())
        return QDateTime();
    return date.toLocalTime().date().startOfDay();
}

QDateTime GXDateUtility::dateFromYMDString(const QString& text)
{
    quint32 year = 0, month = 0, day = 0;
    ymdFromYMDString(text, &year, &month, &day);
    return makeNSDateWithYear(year, month, day);
}

void GXDateUtility::ymdFromYMDString(const QString& text, quint32* resultYear, quint32* resultMonth, quint32* resultDay)
{
    if (resultYear)
        *resultYear = quint32(leadingInteger(text.mid(0, 4)));
    if (resultMonth)
        *resultMonth = quint32(leadingInteger(text.mid(4, 2)));
    if (resultDay)
        *resultDay = quint32(leadingInteger(text.mid(6, 2)));
}

void GXDateUtility::monthAddedToYear(qint32 year, qint32 month, qint32 addMonths, qint32* resultYear,
                                     qint32* resultMonth)
{
    const QDate date = civilDate(year, qint64(month) + addMonths, 1);
    store(resultYear, date.isValid() ? eraYear(date) : 0);
    store(resultMonth, date.isValid() ? date.month() : 0);
}

void GXDateUtility::ymdWithLaterYearSinceNow(qint32 years, quint32* resultYear, quint32* resultMonth,
                                             quint32* resultDay)
{
    const QDate date = QDate::currentDate().addMonths(int(std::clamp<qint64>(qint64(years) * 12,
        std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    store(resultYear, date.isValid() ? eraYear(date) : 0);
    store(resultMonth, date.isValid() ? date.month() : 0);
    store(resultDay, date.isValid() ? date.day() : 0);
}

qint32 GXDateUtility::makeYMDValueAtYear(qint32 year, qint32 month, qint32 day)
{
    return qint32(qint64(year) * 10000 + qint64(month) * 100 + day);
}

QDateTime GXDateUtility::dateByAddingDay(const QDateTime& date, qint32 days)
{
    return date.addSecs(qint64(days) * kSecondsPerDay);
}

std::unique_ptr<DateFormatter> GXDateUtility::ymdTitleDateFormatter()
{
    return DateFormatter::create(DateFormatter::currentLocaleName(), DateFormatter::Style::Medium,
                                 DateFormatter::Style::None);
}

std::unique_ptr<DateFormatter> GXDateUtility::ymTitleDateFormatter()
{
    std::unique_ptr<DateFormatter> formatter = ymdTitleDateFormatter();
    if (formatter)
        formatter->setDateFormat(ymFormatString(formatter->dateFormat()));
    return formatter;
}

std::unique_ptr<DateFormatter> GXDateUtility::ymdTitleDefaultDateFormatter()
{
    return DateFormatter::createWithPattern(DateFormatter::neutralLocaleName(), QStringLiteral("yyyy/MM/dd"));
}

std::unique_ptr<DateFormatter> GXDateUtility::ymTitleDefaultDateFormatter()
{
    std::unique_ptr<DateFormatter> formatter = ymdTitleDefaultDateFormatter();
    if (formatter)
        formatter->setDateFormat(ymFormatString(formatter->dateFormat()));
    return formatter;
}

bool GXDateUtility::isValidYearCurrentCalendarWithDate(const QDateTime& date)
{
    if (!date.isValid())
        return false;
    std::unique_ptr<icu::Calendar> calendar = currentCalendar();
    if (!calendar)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(UDate(date.toMSecsSinceEpoch()), status);
    const int32_t year = calendar->get(UCAL_YEAR, status);
    return U_SUCCESS(status) && year > 0;
}

void GXDateUtility::currentCalendarYMDAtNSDate(const QDateTime& date, qint32* resultYear, qint32* resultMonth,
                                               qint32* resultDay)
{
    qint32 year = 0, month = 0, day = 0;
    std::unique_ptr<icu::Calendar> calendar = date.isValid() ? currentCalendar() : nullptr;
    if (calendar) {
        UErrorCode status = U_ZERO_ERROR;
        calendar->setTime(UDate(date.toMSecsSinceEpoch()), status);
        const int32_t y = calendar->get(UCAL_YEAR, status);
        const int32_t m = calendar->get(UCAL_MONTH, status) + 1;
        const int32_t d = calendar->get(UCAL_DATE, status);
        if (U_SUCCESS(status)) {
            year = y;
            month = m;
            day = d;
        }
    }
    store(resultYear, year);
    store(resultMonth, month);
    store(resultDay, day);
}

GXDateUtility::DateComponents GXDateUtility::dateComponentsWithYear(qint32 year, qint32 month, qint32 day)
{
    return DateComponents { year, month, day };
}

QString GXDateUtility::deleteStringToSymbolsLocation(const QString& pattern, quint32 location,
                                                     const QStringList& symbols, bool isForward)
{
    QString result = pattern;
    const qsizetype n = result.size();
    const qsizetype l = qsizetype(location);
    if (n == 0 || l >= n)
        return result;
    const std::vector<bool> quoted = quotedCharacters(result);
    if (isForward) {
        qsizetype end = n - 1;
        for (qsizetype i = l; i < n; ++i) {
            if (isField(result, quoted, i, symbols)) {
                end = i;
                break;
            }
        }
        if (end > l)
            result.remove(l, end - l);
    } else {
        qsizetype found = 0;
        for (qsizetype i = l; i >= 0; --i) {
            if (isField(result, quoted, i, symbols)) {
                found = i;
                break;
            }
        }
        if (found != l)
            result.remove(found + 1, l - found);
    }
    return result;
}

QString GXDateUtility::ymFormatString(const QString& pattern)
{
    const QStringList symbols { QStringLiteral("G"), QStringLiteral("y"), QStringLiteral("M") };
    QString result = deleteStringToSymbolsLocation(pattern, 0, symbols, true);
    // The day field: the first "d" that is not quoted text.
    const std::vector<bool> quoted = quotedCharacters(result);
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (!quoted[size_t(i)] && result.at(i) == QLatin1Char('d')) {
            result = deleteStringToSymbolsLocation(result, quint32(i), symbols, true);
            break;
        }
    }
    if (!result.isEmpty())
        result = deleteStringToSymbolsLocation(result, quint32(result.size() - 1), symbols, false);
    return result;
}

QVariantList GXDateUtility::dateRanges(const QList<QDateTime>& dates)
{
    QVariantList ranges;
    if (dates.isEmpty())
        return ranges;
    auto close = [&ranges](const QDateTime& start, const QDateTime& end) {
        ranges.append(QVariantMap { { QLatin1String(kStartDate), start }, { QLatin1String(kEndDate), end } });
    };
    QDateTime start = dates.first();
    QDateTime previous = start;
    for (qsizetype i = 1; i < dates.size(); ++i) {
        const QDateTime& date = dates.at(i);
        if (dateByAddingDay(previous, 1) != date) {
            close(start, previous);
            start = date;
        }
        previous = date;
    }
    close(start, previous);
    return ranges;
}
