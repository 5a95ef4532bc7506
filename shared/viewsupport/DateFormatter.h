// A date formatter of one locale: a date style or a pattern of the locale's date symbols
// ("MMM d, y", "yyyy/MM/dd"), written in the local time zone and in the locale's calendar.
// Patterns use the symbols of the locale data (CLDR), so a locale's own medium style can be
// read, cut down and written back. Over ICU; the header keeps ICU out of its users.
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class DateFormatter {
public:
    enum class Style { None, Short, Medium, Long, Full };

    // The locale that the user chose for dates (the application's default QLocale), as a
    // locale name such as "de_DE"; "en_US_POSIX" for the C locale.
    static QString currentLocaleName();
    // The locale that stays the same for every user: Gregorian, ASCII digits.
    static QString neutralLocaleName();

    // None when the locale data cannot be had. A style of None leaves that part out.
    static std::unique_ptr<DateFormatter> create(const QString& localeName, Style dateStyle, Style timeStyle);
    static std::unique_ptr<DateFormatter> createWithPattern(const QString& localeName, const QString& pattern);

    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    QString localeName() const;
    QString dateFormat() const;
    void setDateFormat(const QString& pattern);
    // The empty text for an invalid date.
    QString stringFromDate(const QDateTime& date) const;

private:
    struct Private;
    explicit DateFormatter(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};
