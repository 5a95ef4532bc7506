/*
 * Writes geometry values as braced text and reads them back. Writing composes a rectangle from the
 * point and size forms, while reading ignores the braces and commas and simply collects numbers by
 * position. Both sides therefore depend on the same order: x, y, width, height.
 */
#include "platform/core/GeometryStrings.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace platform {

namespace {

QString number(qreal value)
{
    // -0 prints as 0, as the platform printed it.
    if (value == 0)
        value = 0;
    // The shortest form that still reads back as the same double, so storing and loading does not
    // drift.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The first `N` numbers of the text, left to right; 0 for the ones not there.
template <size_t N>
std::array<qreal, N> numbers(const QString& text)
{
    std::array<qreal, N> out {};
    size_t found = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && found < N) {
        const QChar c = text.at(i);
        // A sign counts only directly before a digit or point; a lone dash is skipped as
        // punctuation.
        const bool sign = (c == QLatin1Char('-') || c == QLatin1Char('+')) && i + 1 < n
            && (text.at(i + 1).isDigit() || text.at(i + 1) == QLatin1Char('.'));
        if (!c.isDigit() && !sign && !(c == QLatin1Char('.') && i + 1 < n && text.at(i + 1).isDigit())) {
            ++i;
            continue;
        }
        qsizetype j = i + (sign ? 1 : 0);
        while (j < n && (text.at(j).isDigit() || text.at(j) == QLatin1Char('.')))
            ++j;
        // An exponent belongs to the number only when digits follow it.
        if (j + 1 < n && (text.at(j) == QLatin1Char('e') || text.at(j) == QLatin1Char('E'))) {
            qsizetype k = j + 1;
            if (k < n && (text.at(k) == QLatin1Char('-') || text.at(k) == QLatin1Char('+')))
                ++k;
            if (k < n && text.at(k).isDigit()) {
                while (k < n && text.at(k).isDigit())
                    ++k;
                // Taken only after a digit was seen: "2e3" reads as 2000, while "2em" reads as 2
                // and the scan resumes at the "e".
                j = k;
            }
        }
        bool ok = false;
        const double v = text.mid(i, j - i).toDouble(&ok);
        // A run that does not convert, such as "1.2.3", still fills its slot with 0, so the
        // numbers after it keep their positions.
        out[found++] = ok && std::isfinite(v) ? v : 0;
        i = j;
    }
    return out;
}

} // namespace

QString stringFromPoint(const QPointF& point)
{
    return QLatin1Char('{') + number(point.x()) + QLatin1String(", ") + number(point.y()) + QLatin1Char('}');
}

QString stringFromSize(const QSizeF& size)
{
    return QLatin1Char('{') + number(size.width()) + QLatin1String(", ") + number(size.height()) + QLatin1Char('}');
}

QString stringFromRect(const QRectF& rect)
{
    return QLatin1Char('{') + stringFromPoint(rect.topLeft()) + QLatin1String(", ") + stringFromSize(rect.size())
        + QLatin1Char('}');
}

QPointF pointFromString(const QString& text)
{
    const auto v = numbers<2>(text);
    return QPointF(v[0], v[1]);
}

QSizeF sizeFromString(const QString& text)
{
    const auto v = numbers<2>(text);
    return QSizeF(v[0], v[1]);
}

QRectF rectFromString(const QString& text)
{
    const auto v = numbers<4>(text);
    return QRectF(v[0], v[1], v[2], v[3]);
}

} // namespace platform
