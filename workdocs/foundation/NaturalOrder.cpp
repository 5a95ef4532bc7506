/*
 * Walks both texts side by side: where both stand at a digit the whole runs are compared,
 * otherwise one character of each, and the first difference decides.
 */
#include "workdocs/foundation/NaturalOrder.h"

namespace {

int sign(int c)
{
    return (c > 0) - (c < 0);
}

QStringView withoutLeadingZeros(QStringView digits)
{
    // The last digit stays, so "000" becomes "0" and not an empty run.
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.mid(1);
    return digits;
}

} // namespace

int NaturalOrder::compare(QStringView a, QStringView b, Qt::CaseSensitivity cs)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // A longer run is the larger number.
            const QStringView da = withoutLeadingZeros(a.mid(i, ei - i)), db = withoutLeadingZeros(b.mid(j, ej - j));
            if (da.size() != db.size())
                return da.size() < db.size() ? -1 : 1;
            // Runs of equal length order as text, so no integer is built that could overflow.
            if (const int c = da.compare(db))
                return sign(c);
            i = ei;
            j = ej;
            continue;
        }
        if (const int c = a.mid(i, 1).compare(b.mid(j, 1), cs))
            return sign(c);
        ++i;
        ++j;
    }
    // The text with characters left comes later: "Day" before "Day 2".
    return (i < a.size()) - (j < b.size());
}
