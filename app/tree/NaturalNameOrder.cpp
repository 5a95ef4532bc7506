#include "app/tree/NaturalNameOrder.h"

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
            // Whole numbers: without leading zeros, the longer is larger, else digit by digit.
            const QChar* xs = x;
            const QChar* ys = y;
            while (xs < xEnd && xs->digitValue() == 0)
                ++xs;
            while (ys < yEnd && ys->digitValue() == 0)
                ++ys;
            const QChar* xe = xs;
            const QChar* ye = ys;
            while (xe < xEnd && xe->isDigit())
                ++xe;
            while (ye < yEnd && ye->isDigit())
                ++ye;
            if (xe - xs != ye - ys)
                return xe - xs < ye - ys ? -1 : 1;
            for (; xs < xe; ++xs, ++ys) {
                if (xs->digitValue() != ys->digitValue())
                    return xs->digitValue() < ys->digitValue() ? -1 : 1;
            }
            // Equal values: fewer leading zeros first.
            const QChar* xDigitsEnd = x;
            const QChar* yDigitsEnd = y;
            while (xDigitsEnd < xEnd && xDigitsEnd->isDigit())
                ++xDigitsEnd;
            while (yDigitsEnd < yEnd && yDigitsEnd->isDigit())
                ++yDigitsEnd;
            if (xDigitsEnd - x != yDigitsEnd - y)
                return xDigitsEnd - x < yDigitsEnd - y ? -1 : 1;
            x = xDigitsEnd;
            y = yDigitsEnd;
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
