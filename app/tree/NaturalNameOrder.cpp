#include "app/tree/NaturalNameOrder.h"

namespace {

// The run of digits that starts at `from`: where its value begins (after leading zeros) and
// where it ends.
struct DigitRun {
    const QChar* value;
    const QChar* end;
};

DigitRun digitRun(const QChar* from, const QChar* limit)
{
    DigitRun run { from, from };
    while (run.value < limit && run.value->digitValue() == 0)
        ++run.value;
    run.end = run.value;
    while (run.end < limit && run.end->isDigit())
        ++run.end;
    return run;
}

} // namespace

QString NaturalNameOrder::sortKey(const QString& name)
{
    return name.toCaseFolded();
}

int NaturalNameOrder::compareKeys(const QString& a, const QString& b)
{
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    const QChar* xEnd = x + a.size();
    const QChar* yEnd = y + b.size();
    while (x < xEnd && y < yEnd) {
        if (x->isDigit() && y->isDigit()) {
            // Whole numbers: the one with more digits (leading zeros aside) is larger, else
            // digit by digit; equal values put the one with fewer leading zeros first.
            const DigitRun p = digitRun(x, xEnd);
            const DigitRun q = digitRun(y, yEnd);
            if (p.end - p.value != q.end - q.value)
                return p.end - p.value < q.end - q.value ? -1 : 1;
            for (const QChar *i = p.value, *j = q.value; i < p.end; ++i, ++j) {
                if (i->digitValue() != j->digitValue())
                    return i->digitValue() < j->digitValue() ? -1 : 1;
            }
            if (p.end - x != q.end - y)
                return p.end - x < q.end - y ? -1 : 1;
            x = p.end;
            y = q.end;
            continue;
        }
        if (*x != *y)
            return x->unicode() < y->unicode() ? -1 : 1;
        ++x;
        ++y;
    }
    if (x < xEnd)
        return 1;
    if (y < yEnd)
        return -1;
    return 0;
}

QString NaturalNameOrder::collationKey(const QString& key)
{
    QString collated;
    collated.reserve(key.size() + 8);
    const QChar* at = key.constData();
    const QChar* end = at + key.size();
    while (at < end) {
        const char16_t unit = at->unicode();
        if (unit < '0' || unit > '9') {
            if (unit >= 0x80 && at->isDigit())
                return QString();
            collated.append(*at++);
            continue;
        }
        // A run meets a letter as its first digit would: no other character lies between
        // '0' and '9', so the marker '0' stands for any of them.
        const QChar* start = at;
        while (at < end && at->unicode() == '0')
            ++at;
        const QChar* value = at;
        while (at < end && at->unicode() >= '0' && at->unicode() <= '9')
            ++at;
        collated.append(QLatin1Char('0'));
        collated.append(QChar(char16_t(at - value)));
        collated.append(value, at - value);
        collated.append(QChar(char16_t(at - start)));
    }
    return collated;
}
