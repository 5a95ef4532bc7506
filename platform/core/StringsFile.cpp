/*
 * Reads tables of `key = value;` entries into a hash, from UTF-8 or UTF-16 bytes. read() loads a
 * file and hands it to parse(), which decodes the bytes and runs a Parser over the text. The
 * Parser moves one position forward through the text, and its helpers share that position, so each
 * must leave it just behind what it consumed. The first error ends the run without a table.
 */
#include "platform/core/StringsFile.h"

#include <QFile>
#include <QStringDecoder>

namespace platform {

namespace {

class Parser {
public:
    explicit Parser(QString text)
        : m_text(std::move(text))
    {
    }

    std::optional<QHash<QString, QString>> run(QString* error)
    {
        // Filled as entries are completed; an entry that fails later discards it whole. Input with
        // nothing but spaces and comments gives an empty table, which is a success.
        QHash<QString, QString> table;
        for (;;) {
            if (!skipSpace(error))
                return std::nullopt;
            if (atEnd())
                return table;
            QString key;
            if (!readToken(key, error))
                return std::nullopt;
            if (!skipSpace(error))
                return std::nullopt;
            // An entry without '=' stands for itself: `Open;` maps "Open" to "Open".
            QString value = key;
            if (peek() == QLatin1Char('=')) {
                ++m_pos;
                if (!skipSpace(error) || !readToken(value, error) || !skipSpace(error))
                    return std::nullopt;
            }
            // At the end of the text peek() gives a null character, so a last entry without ';'
            // fails here too.
            if (peek() != QLatin1Char(';'))
                return fail(error, QStringLiteral("expected ';'"));
            ++m_pos;
            // A repeated key replaces the earlier value: the last one wins.
            table.insert(key, value);
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    std::optional<QHash<QString, QString>> fail(QString* error, const QString& what)
    {
        if (error) {
            const int line = int(m_text.left(m_pos).count(QLatin1Char('\n'))) + 1;
            *error = QStringLiteral("line %1: %2").arg(line).arg(what);
        }
        return std::nullopt;
    }

    // The same report for helpers that answer with a bool; the empty table result is dropped.
    bool failBool(QString* error, const QString& what)
    {
        fail(error, what);
        return false;
    }

    // Skips any mix of white space and both kinds of comment. It fails only on an unclosed block
    // comment, with the position still at its start, so the error names the line where it opens.
    bool skipSpace(QString* error)
    {
        while (!atEnd()) {
            const QChar c = m_text.at(m_pos);
            if (c.isSpace()) {
                ++m_pos;
            } else if (c == QLatin1Char('/') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QLatin1Char('*')) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
                if (end < 0)
                    return failBool(error, QStringLiteral("unterminated comment"));
                m_pos = end + 2;
            } else if (c == QLatin1Char('/') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QLatin1Char('/')) {
                const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_pos);
                // A line comment may also end with the text, without a line break.
                m_pos = end < 0 ? m_text.size() : end + 1;
            } else {
                break;
            }
        }
        return true;
    }

    // Reads exactly `digits` hex digits, in either case: "00e9" gives 14 * 16 + 9 = 233. On
    // failure the position has moved and `out` is partial, so callers must give up.
    bool readHex(int digits, char32_t& out)
    {
        out = 0;
        for (int i = 0; i < digits; ++i) {
            if (atEnd())
                return false;
            // digitValue() is -1 for letters; a to f are worked out below, and whatever stays
            // negative is refused.
            const int d = QChar(m_text.at(m_pos++)).digitValue();
            const QChar c = m_text.at(m_pos - 1).toLower();
            int v = d;
            if (d < 0 && c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                v = c.unicode() - 'a' + 10;
            if (v < 0 || v > 15)
                return false;
            out = out * 16 + char32_t(v);
        }
        return true;
    }

    // Reads a quoted string or a bare word into `out`, replacing what it held. An empty quoted
    // string is valid, whereas a bare word needs at least one character. Escapes are recognised
    // between quotes only.
    bool readToken(QString& out, QString* error)
    {
        out.clear();
        if (peek() != QLatin1Char('"')) {
            // Unquoted tokens: letters, digits and a few punctuation marks.
            while (!atEnd()) {
                const QChar c = m_text.at(m_pos);
                if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('-')) {
                    out.append(c);
                    ++m_pos;
                } else {
                    break;
                }
            }
            if (out.isEmpty())
                return failBool(error, QStringLiteral("expected a quoted string"));
            return true;
        }
        ++m_pos;
        while (!atEnd()) {
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('"'))
                return true;
            if (c != QLatin1Char('\\')) {
                out.append(c);
                continue;
            }
            if (atEnd())
                break;
            const QChar e = m_text.at(m_pos++);
            switch (e.unicode()) {
            case 'n': out.append(QLatin1Char('\n')); break;
            case 't': out.append(QLatin1Char('\t')); break;
            case 'r': out.append(QLatin1Char('\r')); break;
            case '0': out.append(QChar(0)); break;
            case 'u':
            case 'U': {
                char32_t code = 0;
                if (!readHex(4, code))
                    return failBool(error, QStringLiteral("bad \\u escape"));
                if (QChar::isHighSurrogate(code) && m_pos + 1 < m_text.size() && m_text.at(m_pos) == QLatin1Char('\\')
                    && (m_text.at(m_pos + 1) == QLatin1Char('u') || m_text.at(m_pos + 1) == QLatin1Char('U'))) {
                    m_pos += 2;
                    char32_t low = 0;
                    if (!readHex(4, low) || !QChar::isLowSurrogate(low))
                        return failBool(error, QStringLiteral("bad surrogate pair"));
                    out.append(QChar(char16_t(code)));
                    out.append(QChar(char16_t(low)));
                } else {
                    out.append(QChar(char16_t(code)));
                }
                break;
            }
            default: out.append(e); break;
            }
        }
        return failBool(error, QStringLiteral("unterminated string"));
    }

    QString m_text;
    qsizetype m_pos = 0;
};

} // namespace

std::optional<QHash<QString, QString>> StringsFile::parse(const QByteArray& data, QString* error)
{
    QString text;
    // A byte order mark chooses UTF-16 and its byte order; without one the bytes are taken as
    // UTF-8. The mark is cut off before decoding so that it does not become part of the first key.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(data.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder.decode(data.mid(2));
    } else {
        // Stateless makes a sequence cut off at the end of the data an error; otherwise the
        // decoder would wait for more bytes. hasError() has its answer only after the decoding
        // below.
        auto decoder = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = decoder.decode(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data);
        if (decoder.hasError()) {
            if (error)
                *error = QStringLiteral("strings file is not valid UTF-8");
            return std::nullopt;
        }
    }
    return Parser(std::move(text)).run(error);
}

std::optional<QHash<QString, QString>> StringsFile::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString reason;
    auto table = parse(file.readAll(), &reason);
    if (!table && error)
        *error = QStringLiteral("%1: %2").arg(path, reason);
    return table;
}

} // namespace platform
