// The date rules of the proposals: in which months a condition fires, which days a photo
// period covers, the history's period keys and a condition's repeat limit. Dates are local
// times on the Gregorian calendar; ranges run from 00:00:00 of the first day to 23:59:59 of
// the last.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

struct DateRange {
    QDateTime from;
    QDateTime to;
    bool isValid() const { return from.isValid() && to.isValid(); }
    bool contains(const QDateTime& when) const { return isValid() && when >= from && when <= to; }
};

class ProposalReference {
public:
    // The months (1-12) a timing value allows; empty for values that do not restrict.
    static QList<int> monthsOfTiming(int timing);
    // False when a timing part of the value does not allow the date's month.
    static bool checkTiming(const QDateTime& date, const QString& conditionValue);
    // The period of the value's first part that has one, else 0.
    static int getSelectPeriodPhotos(const QString& conditionValue);
    // The last non-zero timing value of the value's parts, else 0.
    static int lastTiming(const QString& conditionValue);
    // The repeat limit: the limit of the last part whose limit lies in 1 to 5, else 0.
    static int getProposalLimit(const QString& conditionValue);
    // The range of a period 1-9 around `date`; invalid for periods 5 and 6 outside their months
    // and for any other period.
    static DateRange getRangeDate(const QDateTime& date, int period);
    // The history key of a proposal period code at `date` (empty when it has none).
    static QString getProposedPeriod(const QString& periodCode, const QDateTime& date);
    static QString periodKey(int period, const QDate& date);

    static QDateTime startOfDay(const QDate& day);
    static QDateTime endOfDay(const QDate& day);
    static bool isLeapYear(int year);
    static QList<QString> parts(const QString& conditionValue);
};
