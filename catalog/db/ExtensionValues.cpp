/*
 * Compares two variants by kind of value, so numbers of different metatypes can still be equal.
 * shouldWrite settles the null cases and leaves the rest to same, while compare first asks
 * comparable and then orders by kind. Equality and order of numbers both come from numberOrder and
 * so agree. Nothing here keeps state.
 */
#include "catalog/db/ExtensionValues.h"

#include "catalog/objects/CorvexObjectTypes.h"

#include <QDateTime>

namespace extvalues {

namespace {

// Bool counts as a number, so a stored true equals a new 1 and is not rewritten.
bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

int numberOrder(const QVariant& a, const QVariant& b)
{
    // Whole numbers are compared as integers because a double cannot tell 9007199254740993 from
    // 9007199254740992; if either side does not convert, both go through double.
    qint64 x = 0, y = 0;
    if (corvexkey::toInt64(a, &x) && corvexkey::toInt64(b, &y))
        return x < y ? -1 : (x > y ? 1 : 0);
    const double dx = a.toDouble(), dy = b.toDouble();
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
}

} // namespace

bool same(const QVariant& a, const QVariant& b, Text text)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (isNumber(a) && isNumber(b))
        return numberOrder(a, b) == 0;
    const int ta = a.metaType().id(), tb = b.metaType().id();
    if (ta == QMetaType::QDateTime && tb == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    if (ta == QMetaType::QString && tb == QMetaType::QString) {
        const QString sa = a.toString(), sb = b.toString();
        if (sa == sb)
            return true;
        // An e followed by U+0301 equals the single character U+00E9 here, but not under
        // Text::Exact.
        return text == Text::Canonical
            && sa.normalized(QString::NormalizationForm_C) == sb.normalized(QString::NormalizationForm_C);
    }
    if (ta == QMetaType::QByteArray && tb == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    if (ta == QMetaType::QVariantList && tb == QMetaType::QVariantList) {
        const QVariantList la = a.toList(), lb = b.toList();
        if (la.size() != lb.size())
            return false;
        // Order counts, and the elements follow the same null and text rules as single values.
        for (qsizetype i = 0; i < la.size(); ++i) {
            if (!same(la[i], lb[i], text))
                return false;
        }
        return true;
    }
    return a == b;
}

bool shouldWrite(const QVariant& stored, const QVariant& value, Text text)
{
    // A null stored value accepts even another null, so setCompared then still records the name.
    if (stored.isNull())
        return true;
    if (value.isNull())
        return false;
    return !same(stored, value, text);
}

bool comparable(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return false;
    if (isNumber(a) && isNumber(b))
        return true;
    const int ta = a.metaType().id(), tb = b.metaType().id();
    return ta == tb && (ta == QMetaType::QDateTime || ta == QMetaType::QString);
}

int compare(const QVariant& a, const QVariant& b)
{
    // 0 means either equal or not orderable; comparable tells the two apart.
    if (!comparable(a, b))
        return 0;
    if (isNumber(a))
        return numberOrder(a, b);
    if (a.metaType().id() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = QString::compare(a.toString(), b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace extvalues
