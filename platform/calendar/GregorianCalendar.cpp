#include "platform/calendar/GregorianCalendar.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace platform {

namespace {

// A Gregorian calendar in UTC (no daylight-saving day can shorten a day) with Sunday as the
// first weekday, lenient so that out-of-range fields roll over.
std::unique_ptr<icu::GregorianCalendar> makeCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), icu::Locale::getRoot(),
                                                             status);
    if (U_FAILURE(status))
        return nullptr;
    // Proleptic: no Julian dates before 1582.
    calendar->setGregorianChange(-1e300, status);
    calendar->setLenient(true);
    calendar->setFirstDayOfWeek(UCAL_SUNDAY);
    return calendar;
}

// One calendar per thread, made once: making one costs more than the arithmetic.
icu::GregorianCalendar* threadCalendar()
{
    thread_local std::unique_ptr<icu::GregorianCalendar> calendar = makeCalendar();
    return calendar.get();
}

} // namespace

DateComponents GregorianCalendar::normalized(int year, int month, int day)
{
    icu::GregorianCalendar* calendar = threadCalendar();
    if (!calendar)
        return {};
    calendar->clear();
    // The month may be far out of range: roll the year first so ICU's field stays small.
    int m0 = month - 1;
    int y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    m0 -= (y - year) * 12;
    calendar->set(y, m0, 1);
    UErrorCode status = U_ZERO_ERROR;
    calendar->add(UCAL_DATE, day - 1, status);
    if (U_FAILURE(status))
        return {};
    DateComponents c;
    c.year = calendar->get(UCAL_EXTENDED_YEAR, status);
    c.month = calendar->get(UCAL_MONTH, status) + 1;
    c.day = calendar->get(UCAL_DATE, status);
    c.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    c.weekdayOrdinal = (c.day - 1) / 7 + 1;
    return U_FAILURE(status) ? DateComponents {} : c;
}

int GregorianCalendar::daysInMonth(int year, int month)
{
    const DateComponents first = normalized(year, month, 1);
    if (first.month == 0)
        return 0;
    return normalized(first.year, first.month + 1, 0).day;
}

QString GregorianCalendar::japaneseEraYear(int year, const QString& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale where((locale.toStdString() + "@calendar=japanese").c_str());
    icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8("GGy"), where, status);
    if (U_FAILURE(status))
        return {};
    format.setTimeZone(*icu::TimeZone::getGMT());
    auto calendar = makeCalendar();
    if (!calendar)
        return {};
    calendar->clear();
    calendar->set(year, 0, 1);
    const UDate date = calendar->getTime(status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString text;
    format.format(date, text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace platform
