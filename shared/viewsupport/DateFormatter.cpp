#include "shared/viewsupport/DateFormatter.h"

#include <QLocale>
#include <QTimeZone>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style)
{
    switch (style) {
    case DateFormatter::Style::None:
        return icu::DateFormat::kNone;
    case DateFormatter::Style::Short:
        return icu::DateFormat::kShort;
    case DateFormatter::Style::Medium:
        return icu::DateFormat::kMedium;
    case DateFormatter::Style::Long:
        return icu::DateFormat::kLong;
    case DateFormatter::Style::Full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

// The zone local dates are shown in; read at each formatter's creation so that a changed TZ
// is followed as the C library follows it.
icu::TimeZone* localZone()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    icu::TimeZone* zone = id.isEmpty() ? nullptr : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData()));
    if (zone && *zone == icu::TimeZone::getUnknown()) {
        delete zone;
        zone = nullptr;
    }
    return zone ? zone : icu::TimeZone::detectHostTimeZone();
}

} // namespace

struct DateFormatter::Private {
    QString localeName;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

DateFormatter::DateFormatter(std::unique_ptr<Private> p)
    : d(std::move(p))
{
}

DateFormatter::~DateFormatter() = default;

QString DateFormatter::currentLocaleName()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return neutralLocaleName();
    return locale.name();
}

QString DateFormatter::neutralLocaleName()
{
    return QStringLiteral("en_US_POSIX");
}

std::unique_ptr<DateFormatter> DateFormatter::create(const QString& localeName, Style dateStyle, Style timeStyle)
{
    const icu::Locale locale(localeName.toLatin1().constData());
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), locale));
    // Every instance the locale data gives for a style is a pattern formatter.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple)
        return nullptr;
    format.release();
    auto p = std::make_unique<Private>();
    p->localeName = localeName;
    p->format.reset(simple);
    p->format->adoptTimeZone(localZone());
    return std::unique_ptr<DateFormatter>(new DateFormatter(std::move(p)));
}

std::unique_ptr<DateFormatter> DateFormatter::createWithPattern(const QString& localeName, const QString& pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(localeName.toLatin1().constData());
    auto format = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), locale, status);
    if (U_FAILURE(status))
        return nullptr;
    auto p = std::make_unique<Private>();
    p->localeName = localeName;
    p->format = std::move(format);
    p->format->adoptTimeZone(localZone());
    return std::unique_ptr<DateFormatter>(new DateFormatter(std::move(p)));
}

QString DateFormatter::localeName() const
{
    return d->localeName;
}

QString DateFormatter::dateFormat() const
{
    icu::UnicodeString pattern;
    d->format->toPattern(pattern);
    return fromIcu(pattern);
}

void DateFormatter::setDateFormat(const QString& pattern)
{
    d->format->applyPattern(toIcu(pattern));
}

QString DateFormatter::stringFromDate(const QDateTime& date) const
{
    if (!date.isValid())
        return QString();
    icu::UnicodeString text;
    d->format->format(UDate(date.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}
