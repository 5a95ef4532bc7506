/*
 * Reads numbers, words and single characters from one string by moving a location through it. The
 * string scans match right at the location, after any white space, while the loose number scans
 * search ahead for the next digit. For these, findNumber only marks the text of the number;
 * parseInt, parseCGFloat and parseNumber convert it and move the location to its end, so repeated
 * calls walk a list without handling its separators.
 */
#include "workdocs/foundation/NSScanner.h"

#include <charconv>
#include <cstdlib>

namespace {

// ASCII digits only, unlike QChar::isDigit, so a digit fits the single char that cgFloatValue
// stores.
inline bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

inline bool isSpace(QChar c)
{
    return c.isSpace();
}

} // namespace

float cgFloatValue(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    char buffer[64];
    int n = 0;
    auto take = [&](QChar c) {
        // Characters past the 63rd are dropped, which keeps one byte for the closing zero.
        if (n < int(sizeof(buffer)) - 1)
            buffer[n++] = char(c.unicode());
    };
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        take(text[i++]);
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) {
        take(text[i++]);
        digits = true;
    }
    if (i < text.size() && text[i] == u'.') {
        take(text[i++]);
        while (i < text.size() && isDigit(text[i])) {
            take(text[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // An exponent counts only with a digit behind it: "1e3" is 1000, but "2em" is 2.
    if (i + 1 < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (text[j] == u'-' || text[j] == u'+')
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            for (; i < j; ++i)
                take(text[i]);
            while (i < text.size() && isDigit(text[i]))
                take(text[i++]);
        }
    }
    buffer[n] = 0;
    // from_chars does not accept a leading plus sign.
    const char* begin = buffer[0] == '+' ? buffer + 1 : buffer;
    float value = 0;
    const auto r = std::from_chars(begin, buffer + n, value);
    // from_chars leaves the value untouched when it does not fit a float; strtod has the wider
    // range to tell a huge number from a tiny one, and relies on the closing zero.
    if (r.ec == std::errc::result_out_of_range)
        return float(std::strtod(begin, nullptr));
    return value;
}

bool NSScanner::isAtEnd() const
{
    qsizetype i = m_location;
    if (m_skipsWhiteSpace)
        while (i < m_text.size() && isSpace(m_text[i]))
            ++i;
    return i >= m_text.size();
}

void NSScanner::skipWhiteSpace()
{
    if (m_skipsWhiteSpace)
        while (m_location < m_text.size() && isSpace(m_text[m_location]))
            ++m_location;
}

bool NSScanner::scanUpToString(const QString& stop, QString* out)
{
    skipWhiteSpace();
    if (m_location >= m_text.size())
        return false;
    qsizetype end = m_text.indexOf(stop, m_location);
    if (end < 0)
        end = m_text.size();
    if (end == m_location)
        return false;
    if (out)
        *out = m_text.mid(m_location, end - m_location);
    m_location = end;
    return true;
}

bool NSScanner::scanString(const QString& literal)
{
    // The location is put back on a mismatch, white space included, so a caller can try one
    // literal after another from the same place.
    const qsizetype saved = m_location;
    skipWhiteSpace();
    if (QStringView(m_text).mid(m_location).startsWith(literal)) {
        m_location += literal.size();
        return true;
    }
    m_location = saved;
    return false;
}

bool NSScanner::scanCharactersFromSet(const QString& set, QString* out)
{
    const qsizetype saved = m_location;
    skipWhiteSpace();
    const qsizetype start = m_location;
    while (m_location < m_text.size() && set.contains(m_text[m_location]))
        ++m_location;
    if (m_location == start) {
        m_location = saved;
        return false;
    }
    if (out)
        *out = m_text.mid(start, m_location - start);
    return true;
}

bool NSScanner::scanInt(int* out)
{
    const qsizetype saved = m_location;
    skipWhiteSpace();
    qsizetype i = m_location;
    if (i < m_text.size() && (m_text[i] == u'-' || m_text[i] == u'+'))
        ++i;
    const qsizetype digits = i;
    while (i < m_text.size() && isDigit(m_text[i]))
        ++i;
    // A sign without a digit is no integer.
    if (i == digits) {
        m_location = saved;
        return false;
    }
    if (out) {
        bool ok = false;
        // Overflow is met in two ways: 3000000000 parses and is clamped to INT_MAX, while a text
        // past 64 bits fails to parse and takes the limit its sign names.
        const qlonglong v = QStringView(m_text).mid(m_location, i - m_location).toLongLong(&ok);
        *out = ok ? int(std::clamp<qlonglong>(v, INT_MIN, INT_MAX)) : (m_text[m_location] == u'-' ? INT_MIN : INT_MAX);
    }
    m_location = i;
    return true;
}

bool NSScanner::scanCharacter(QChar* out)
{
    if (out)
        *out = QChar();
    // The end test looks past white space without moving, so " a" gives the blank first, while a
    // text with only blanks left gives false.
    if (isAtEnd())
        return false;
    if (out)
        *out = m_text[m_location];
    ++m_location;
    return true;
}

bool NSScanner::scanFirstCharacterFromSet(const QString& set)
{
    // White space is not skipped here, so the set itself may contain blanks.
    for (qsizetype i = m_location; i < m_text.size(); ++i)
        if (set.contains(m_text[i])) {
            m_location = i;
            return true;
        }
    m_location = m_text.size();
    return false;
}

bool NSScanner::scanFirstCharacterFromSet(const QString& set, QChar* out)
{
    if (out)
        *out = QChar();
    if (!scanFirstCharacterFromSet(set))
        return false;
    if (out)
        *out = m_text[m_location];
    ++m_location;
    return true;
}

// In "1.5.3" the first call marks "1.5"; from location 3 the next finds the digit at 4, takes in
// the point at 3 and marks ".3".
bool NSScanner::findNumber(bool allowFraction, qsizetype* start, qsizetype* end, bool* grew) const
{
    const QChar* s = m_text.constData();
    const qsizetype n = m_text.size();
    qsizetype i = m_location;
    while (i < n && !isDigit(s[i]))
        ++i;
    if (i >= n)
        return false;
    qsizetype b = i;
    qsizetype e = i;
    while (e < n && isDigit(s[e]))
        ++e;
    // A point before the digits leads a fraction (".5"), and a minus sign before either
    // makes the number negative ("-5", "-.5").
    const bool leadingPoint = allowFraction && b > m_location && s[b - 1] == u'.';
    // Looking back stops at the location, so a point or sign that an earlier scan consumed is not
    // used twice.
    if (leadingPoint)
        --b;
    if (b > m_location && s[b - 1] == u'-')
        --b;
    bool g = leadingPoint;
    if (allowFraction) {
        // A fraction only right after a point, and not after a point that already leads.
        if (e + 1 < n && s[e] == u'.' && !leadingPoint && isDigit(s[e + 1])) {
            e += 1;
            while (e < n && isDigit(s[e]))
                ++e;
            g = true;
        }
        // An exponent: "e" or "E", an optional sign, digits.
        if (e < n && (s[e] == u'e' || s[e] == u'E')) {
            // This index runs ahead on trial; the end of the number moves only once a digit is
            // found.
            qsizetype d = e + 1;
            if (d < n && (s[d] == u'-' || s[d] == u'+'))
                ++d;
            if (d < n && isDigit(s[d])) {
                e = d;
                while (e < n && isDigit(s[e]))
                    ++e;
                g = true;
            }
        }
    }
    *start = b;
    *end = e;
    *grew = g;
    return true;
}

bool NSScanner::parseCGFloat(float* out)
{
    qsizetype b, e;
    bool grew;
    if (!findNumber(true, &b, &e, &grew))
        return false;
    if (out)
        *out = cgFloatValue(QStringView(m_text).mid(b, e - b));
    m_location = e;
    return true;
}

bool NSScanner::parseInt(int* out)
{
    qsizetype b, e;
    bool grew;
    // Without fractions "2.7" reads as 2 and, on the next call, 7.
    if (!findNumber(false, &b, &e, &grew))
        return false;
    if (out) {
        bool ok = false;
        const qlonglong v = QStringView(m_text).mid(b, e - b).toLongLong(&ok);
        *out = ok ? int(std::clamp<qlonglong>(v, INT_MIN, INT_MAX)) : (m_text[b] == u'-' ? INT_MIN : INT_MAX);
    }
    m_location = e;
    return true;
}

bool NSScanner::parseNumber(QVariant* out)
{
    qsizetype b, e;
    bool grew;
    if (!findNumber(true, &b, &e, &grew))
        return false;
    if (out) {
        const QStringView t = QStringView(m_text).mid(b, e - b);
        // The spelling picks the type, not the value: "10" gives an int, "10.0" and "1e1" a float.
        if (grew)
            *out = QVariant(cgFloatValue(t));
        else {
            bool ok = false;
            const qlonglong v = t.toLongLong(&ok);
            *out = QVariant(int(std::clamp<qlonglong>(ok ? v : 0, INT_MIN, INT_MAX)));
        }
    }
    m_location = e;
    return true;
}
