// A text scanner over one string with the loose number scans of the layout format: numbers
// are runs of digits with a "." and a "-" joined in front ("-.5"), a fraction that follows a
// point directly and an exponent ("e" or "E", an optional sign, digits), as SVG writes them;
// every other character separates numbers ("10-5" is 10 and -5, "1.5.3" is 1.5 and 0.3).
// Path data, transform lists and attribute values are read with it. Leading white space is
// skipped by the string scans and by the end test, as the platform's scanner does.
#pragma once

#include <QString>
#include <QVariant>

class NSScanner {
public:
    explicit NSScanner(const QString& text) : m_text(text) {}

    const QString& string() const { return m_text; }
    qsizetype scanLocation() const { return m_location; }
    void setScanLocation(qsizetype location) { m_location = std::clamp<qsizetype>(location, 0, m_text.size()); }
    // White space is skipped unless this is turned off.
    void setSkipsWhiteSpace(bool skips) { m_skipsWhiteSpace = skips; }
    // Only characters that are skipped remain.
    bool isAtEnd() const;

    // --- Platform scans (skip white space first) ---
    // The text up to `stop` (or to the end); false when nothing was scanned.
    bool scanUpToString(const QString& stop, QString* out);
    // Consumes `literal` when it comes next.
    bool scanString(const QString& literal);
    // A run of characters from `set`.
    bool scanCharactersFromSet(const QString& set, QString* out);
    // An integer: optional sign, digits.
    bool scanInt(int* out);

    // --- Extension scans ---
    // The character at the location, not consumed; only valid when not at the end.
    QChar currentCharacter() const { return m_location < m_text.size() ? m_text[m_location] : QChar(); }
    // The place gets 0 first; false at the end, else the character at the location, consumed.
    bool scanCharacter(QChar* out);
    // Moves to the first character of the set (not consumed); none: to the end and false.
    bool scanFirstCharacterFromSet(const QString& set);
    // The same, but the character is stored and consumed.
    bool scanFirstCharacterFromSet(const QString& set, QChar* out);
    bool parseInt(int* out);
    bool parseCGFloat(float* out);
    // An int (no point, no exponent) or a float.
    bool parseNumber(QVariant* out);

private:
    // The number text the loose scan finds from the location: [start, end), and whether it
    // grew by a fraction or an exponent. False when no digit follows.
    bool findNumber(bool allowFraction, qsizetype* start, qsizetype* end, bool* grew) const;
    void skipWhiteSpace();

    QString m_text;
    qsizetype m_location = 0;
    bool m_skipsWhiteSpace = true;
};

// The float value of a text by the platform's conversion: leading white space, sign, digits,
// fraction, exponent; reading stops at the first other character; 0 without a number.
float cgFloatValue(QStringView text);
