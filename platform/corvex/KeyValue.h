// A row key as the engine stores it: a whole number. Keys reach the engine and the catalog
// objects as QVariants of any integer or floating-point type; both sides read them the same
// way, so that a key the engine accepts is one the objects compare equal.
#pragma once

#include <QVariant>

#include <limits>

namespace corvex {

// False for none, for a value that is not a whole number and for one outside 64 bits.
inline bool keyAsInt64(const QVariant& key, qint64* out)
{
    switch (key.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        *out = key.toLongLong();
        return true;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = key.toULongLong();
        if (v > qulonglong(std::numeric_limits<qint64>::max()))
            return false;
        *out = qint64(v);
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = key.toDouble();
        if (!(d >= -9.2e18 && d <= 9.2e18) || double(qint64(d)) != d)
            return false;
        *out = qint64(d);
        return true;
    }
    default:
        return false;
    }
}

} // namespace corvex
