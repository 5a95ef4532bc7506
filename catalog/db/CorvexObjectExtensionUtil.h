// The two forms of a catalog date. Callers of the facade see local wall-clock dates; the
// catalog stores the same wall-clock reading as a GMT date, so that a date keeps its reading
// when the user's time zone changes. Fractions of a second are dropped both ways.
#pragma once

#include <QDateTime>

class CorvexObjectExtensionUtil {
public:
    CorvexObjectExtensionUtil() = delete;

    // The date whose GMT reading equals the local reading of `date`; invalid stays invalid.
    static QDateTime gmtDateFromLocalDate(const QDateTime& date);
    // The date whose local reading equals the GMT reading of `date`.
    static QDateTime localDateFromGmtDate(const QDateTime& date);
    // The GMT reading itself as a GMT date: the wall-clock reading without the zone lookup a
    // local date costs, for ordering many dates (it orders as the local dates do).
    static QDateTime wallClockFromGmtDate(const QDateTime& date);
    // The stored form of the null date (0001-01-01 00:00:00 GMT).
    static QDateTime storedNullDate();
};
