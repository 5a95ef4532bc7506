/*
 * Turns property lists, binary or XML, into QVariant trees and back. Reading enters at fromData():
 * binary input is measured and then decoded by BinaryPlistReader, while XML is tried with
 * PlainXmlPlistReader and, when that declines, checked by XmlPlistValidator before libplist parses
 * it and toVariant() converts the nodes. Writing builds a libplist tree with fromVariant(), which
 * BinaryPlistWriter or libplist's XML writer then encodes. Nesting is held to
 * PropertyList::kMaxDepth in both directions. A failure comes back as an empty or false result,
 * with the reason in the error text if the caller passed one.
 */
#include "platform/core/PropertyList.h"

#include "platform/core/SecureFile.h"

#include <plist/plist.h>

#include <QDateTime>
#include <QHash>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace platform {

namespace {

// Property-list dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 kPlistEpochOffset = 978307200;

// plist_free releases a node together with everything below it, so a PlistPtr may own a root but
// not a node that already belongs to a parent. Code that hands a node to an array or dictionary
// therefore calls release() on it.
struct PlistDeleter {
    void operator()(plist_t p) const
    {
        if (p)
            plist_free(p);
    }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Callers that do not want a reason pass null, so the functions below can hand their error pointer
// on without testing it.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// libplist hands a date out as 32-bit whole seconds from 2001 (1932-12-13 to 2069-01-19): a
// date beyond them would come back as another.
bool storableSeconds(double seconds)
{
    // The upper bound is 2^31 and exclusive, so 2147483647.5 still passes: cut towards zero it
    // fits an int32_t. A NaN fails both comparisons and is refused too.
    return seconds >= double(std::numeric_limits<int32_t>::min()) && seconds < double(std::numeric_limits<int32_t>::max()) + 1.0;
}

// A date as libplist hands it out: the whole seconds from 2001 towards zero and the fraction
// without its sign, cut from a double (so rounded to the millisecond here).
QVariant dateValue(int32_t sec, int32_t usec)
{
    // Adding 500 before the division rounds to the nearest millisecond: 499 microseconds give 0
    // and 500 give 1. A fraction of 999600 gives 1000, which the sum below carries into the next
    // second.
    const qint64 fraction = (qint64(std::abs(usec)) + 500) / 1000;
    // The fraction takes the sign of the seconds. For sec -1 and usec 500000 the sum is
    // 978307199000 - 500, which is one and a half seconds before 2001.
    const qint64 ms = (qint64(sec) + kPlistEpochOffset) * 1000 + (sec < 0 ? -fraction : fraction);
    return QVariant(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
}

// libplist's XML reader is lenient (a key without a value, "12abc" as an integer, bad
// base64) and recurses per nesting level. Check the document strictly first, so that what
// libplist then reads is exactly what the file says or nothing at all.
class XmlPlistValidator {
public:
    // One validator serves one pass: m_xml is a forward reader, and run() uses it up.
    explicit XmlPlistValidator(const QByteArray& data)
        : m_xml(data)
    {
    }

    // Walks the document once without building a value; true means that libplist may parse the
    // same bytes. The order is prolog, the plist element, exactly one value, and then nothing that
    // opens another element.
    bool run(QString* error)
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            // libplist reads the bytes as UTF-8 whatever the document says: check what it reads.
            if (m_xml.isStartDocument() && !m_xml.documentEncoding().isEmpty()
                && m_xml.documentEncoding().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                return fail(error, QStringLiteral("the document is not in UTF-8"));
            if (m_xml.isStartElement())
                break;
        }
        if (!m_xml.isStartElement() || m_xml.name() != QLatin1String("plist"))
            return fail(error, QStringLiteral("data is not a property list"));
        int values = 0;
        while (nextChild()) {
            if (++values > 1)
                return fail(error, QStringLiteral("property list has more than one top-level value"));
            if (!value(0, error))
                return false;
        }
        // nextChild() also answers false on an error, so the loop above may have ended early. The
        // reader's own error is reported before the count of values is judged.
        if (m_xml.hasError())
            return fail(error, m_xml.errorString());
        if (values != 1)
            return fail(error, QStringLiteral("property list holds no value"));
        // Reading goes on to the end, as the tokenizer reports trouble after the closing tag only
        // when it gets there.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return fail(error, QStringLiteral("content after the end of the property list"));
        }
        if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return fail(error, m_xml.errorString());
        return true;
    }

private:
    bool fail(QString* error, const QString& what)
    {
        setError(error, QStringLiteral("XML property list is malformed: %1 (line %2)").arg(what).arg(m_xml.lineNumber()));
        return false;
    }

    // Advances to the next child element of the current element; false at its end.
    bool nextChild()
    {
        // Comments and other tokens that are neither elements nor text are passed over, and so is
        // white space between elements. False stands both for the end of the element and for an
        // error, so callers look at hasError() to tell them apart.
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
            if (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()) {
                m_xml.raiseError(QStringLiteral("unexpected text"));
                return false;
            }
        }
        return false;
    }

    // Reads the content of the current element and leaves the reader on its end tag, where
    // nextChild() can go on. A child element inside counts as an error.
    bool text(QString& out, QString* error)
    {
        out = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return fail(error, m_xml.errorString());
        return true;
    }

    // Expects the reader on a start tag and, on success, leaves it on the matching end tag.
    // Containers recurse with depth + 1, and the check at the top bounds that recursion: the
    // top-level value has depth 0, so kMaxDepth levels below it are allowed.
    bool value(int depth, QString* error)
    {
        if (depth > PropertyList::kMaxDepth)
            return fail(error, QStringLiteral("nested too deeply"));
        const QString tag = m_xml.name().toString();
        QString content;
        if (tag == QLatin1String("dict")) {
            for (;;) {
                if (!nextChild())
                    break;
                if (m_xml.name() != QLatin1String("key"))
                    return fail(error, QStringLiteral("dictionary entry without a key"));
                if (!text(content, error))
                    return false;
                // After the key the next child has to be its value. If the dictionary ends here
                // instead, the reader has no error of its own and the message names the key.
                if (!nextChild())
                    return m_xml.hasError() ? fail(error, m_xml.errorString())
                                            : fail(error, QStringLiteral("key %1 has no value").arg(content));
                if (!value(depth + 1, error))
                    return false;
            }
            return m_xml.hasError() ? fail(error, m_xml.errorString()) : true;
        }
        if (tag == QLatin1String("array")) {
            while (nextChild())
                if (!value(depth + 1, error))
                    return false;
            return m_xml.hasError() ? fail(error, m_xml.errorString()) : true;
        }
        if (!text(content, error))
            return false;
        // Numbers, dates and booleans are judged without the white space around them. A string is
        // accepted as it stands, and data uses the untrimmed content because it removes its own
        // white space.
        const QString t = content.trimmed();
        if (tag == QLatin1String("string"))
            return true;
        if (tag == QLatin1String("true") || tag == QLatin1String("false"))
            return t.isEmpty() ? true : fail(error, QStringLiteral("boolean with content"));
        if (tag == QLatin1String("integer")) {
            // Decimal digits only, within the signed 64-bit range. A leading zero is refused:
            // libplist would read "010" as octal.
            static const QRegularExpression pattern(QStringLiteral("^[+-]?(0|[1-9][0-9]*)$"));
            if (!pattern.match(t).hasMatch())
                return fail(error, QStringLiteral("bad integer \"%1\"").arg(t));
            // The pattern bounds the form but not the size: 9223372036854775808 matches it and is
            // refused here, one past the largest signed value.
            bool ok = false;
            (t.startsWith(QLatin1Char('+')) ? t.mid(1) : t).toLongLong(&ok);
            return ok ? true : fail(error, QStringLiteral("integer %1 is beyond the signed 64-bit range").arg(t));
        }
        if (tag == QLatin1String("real")) {
            static const QRegularExpression special(QStringLiteral("^[+-]?(inf|infinity|nan)$"),
                                                    QRegularExpression::CaseInsensitiveOption);
            bool ok = false;
            t.toDouble(&ok);
            return ok || special.match(t).hasMatch() ? true : fail(error, QStringLiteral("bad real \"%1\"").arg(t));
        }
        if (tag == QLatin1String("data")) {
            // Base64 in a list is usually broken over indented lines. The white space has to go
            // first, since the strict decoding option would stop at it.
            QByteArray compact = content.toLatin1();
            compact.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
            const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? true : fail(error, QStringLiteral("bad base64 data"));
        }
        if (tag == QLatin1String("date")) {
            const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
            if (!dt.isValid())
                return fail(error, QStringLiteral("bad date \"%1\"").arg(t));
            // The date is moved from the Unix epoch to 2001 before the test, because the 32-bit
            // limit applies to the stored seconds.
            return storableSeconds(double(dt.toSecsSinceEpoch() - kPlistEpochOffset))
                ? true
                : fail(error, QStringLiteral("date %1 is outside the storable range").arg(t));
        }
        return fail(error, QStringLiteral("unknown element <%1>").arg(tag));
    }

    QXmlStreamReader m_xml;
};

// The XML that the writers here and the shipped bundles make, read in one pass: checking the
// document and then parsing it again in libplist costs several times as much, and start-up
// reads dozens of lists. Whatever this reader does not know to the letter (another encoding,
// character references, CDATA, attributes on values, reals, dates, a carriage return, any
// malformation) it leaves alone, and the checker and libplist give the value or the reason.
class PlainXmlPlistReader {
public:
    // Keeps a reference to the data, so the array has to outlive the reader. The reader works
    // through its text once and is made anew for each document.
    explicit PlainXmlPlistReader(const QByteArray& data)
        : m_data(data)
    {
    }

    // An empty result means that this reader declines the document, not that the document is
    // wrong, and hence no error text is set. The whole text has to be used up: anything left after
    // the closing plist tag also leads to a refusal.
    std::optional<QVariant> read()
    {
        // A byte-order mark or text that is no UTF-8 goes the long way.
        if (m_data.startsWith("\xEF\xBB\xBF"))
            return std::nullopt;
        QStringDecoder decoder(QStringDecoder::Utf8);
        m_text = decoder.decode(m_data);
        if (decoder.hasError())
            return std::nullopt;
        // Both pointers go into m_text, which must not change from here on. The scanning methods
        // move m_p forward and stop at m_end.
        m_p = m_text.constData();
        m_end = m_p + m_text.size();
        if (!prolog() || !startsWith(u"<plist") || !plistTag())
            return std::nullopt;
        if (!skipSpaceAndComments() || !at(u'<') || startsWith(u"</"))
            return std::nullopt;
        std::optional<QVariant> root = value(0);
        if (!root || !skipSpaceAndComments() || !endTag(u"plist") || !skipSpaceAndComments() || m_p != m_end)
            return std::nullopt;
        return root;
    }

private:
    // The carriage return is missing on purpose: with it counted as a space, line ends would be
    // accepted here that isCharacter() refuses inside a text.
    static bool isSpace(QChar c) { return c == u' ' || c == u'\n' || c == u'\t'; }
    // What XML allows in a text, less the carriage return, which readers turn into a line feed.
    static bool isCharacter(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= 0x20 || u == u'\t' || u == u'\n') && u != 0xFFFE && u != 0xFFFF;
    }
    bool at(char16_t c) const { return m_p < m_end && *m_p == c; }
    bool startsWith(QStringView text) const { return QStringView(m_p, m_end).startsWith(text); }
    qsizetype find(QStringView text) const { return QStringView(m_p, m_end).indexOf(text); }

    // Spaces and comments; false on what would make a comment malformed.
    bool skipSpaceAndComments()
    {
        for (;;) {
            while (m_p < m_end && isSpace(*m_p))
                ++m_p;
            if (!startsWith(u"<!--"))
                return true;
            m_p += 4;
            // The first double dash after the opening has to be the closing one. In "<!-- a -- b
            // -->" the character after it is a space, so the comment is refused.
            const qsizetype dashes = find(u"--");
            if (dashes < 0 || m_p + dashes + 2 >= m_end || m_p[dashes + 2] != u'>')
                return false;
            for (const QChar c : QStringView(m_p, m_p + dashes))
                if (!isCharacter(c))
                    return false;
            m_p += dashes + 3;
        }
    }

    // The XML declaration (UTF-8 only), comments and the DOCTYPE that the writers put there.
    bool prolog()
    {
        if (startsWith(u"<?xml ")) {
            const qsizetype close = find(u"?>");
            if (close < 0)
                return false;
            // The six characters of the opening are skipped, and rest covers what stands before
            // the closing mark. Each take() cuts a part off the front, so the parts are accepted
            // in this fixed order only.
            QStringView rest(m_p + 6, m_p + close);
            auto take = [&rest](QStringView part, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
                if (!rest.startsWith(part, cs))
                    return false;
                rest = rest.mid(part.size());
                return true;
            };
            if (!take(u"version=\"1.0\""))
                return false;
            take(u" encoding=\"UTF-8\"", Qt::CaseInsensitive);
            if (!take(u" standalone=\"yes\""))
                take(u" standalone=\"no\"");
            // Whatever take() did not recognise is still in rest. A declaration with another
            // encoding leaves its letters there and fails this loop, which sends the document the
            // long way.
            for (const QChar c : rest)
                if (!isSpace(c))
                    return false;
            m_p += close + 2;
        }
        // Comments may stand before and after the DOCTYPE, so the loop comes back after taking it.
        // A second DOCTYPE, another form of it or a processing instruction makes the prolog fail.
        bool doctype = false;
        for (;;) {
            if (!skipSpaceAndComments())
                return false;
            static constexpr QStringView kDoctype(
                u"<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">");
            if (!startsWith(kDoctype))
                return !startsWith(u"<!") && !startsWith(u"<?");
            if (doctype)
                return false;
            doctype = true;
            m_p += kDoctype.size();
        }
    }

    // <plist> or <plist version="..."> with a plain version.
    bool plistTag()
    {
        // The caller has already matched the six characters of the opening, so they can be skipped
        // without a test.
        m_p += 6;
        if (startsWith(u">")) {
            ++m_p;
            return true;
        }
        if (!startsWith(u" version=\""))
            return false;
        // Skips the space, the attribute name, the equals sign and the opening quote, ten
        // characters in all. The value is checked for characters that need closer reading but is
        // not used.
        m_p += 10;
        while (m_p < m_end && *m_p != u'"') {
            if (*m_p == u'<' || *m_p == u'&' || *m_p == u'>' || !isCharacter(*m_p))
                return false;
            ++m_p;
        }
        if (!startsWith(u"\">"))
            return false;
        m_p += 2;
        return true;
    }

    // Matches the end tag to the letter and moves past it, or leaves m_p where it was. As the
    // closing bracket must follow the name at once, "</dict >" is declined and a longer name that
    // begins the same does not match.
    bool endTag(QStringView name)
    {
        if (!startsWith(u"</") || !QStringView(m_p + 2, m_end).startsWith(name))
            return false;
        const QChar* after = m_p + 2 + name.size();
        if (after >= m_end || *after != u'>')
            return false;
        m_p = after + 1;
        return true;
    }

    // The text up to the element's end tag, the five named entities resolved; none when it
    // holds anything else (markup, references, characters XML leaves out or changes).
    std::optional<QString> text(QStringView name)
    {
        // The text is copied in one piece at the end as long as no entity occurs. At the first
        // ampersand what was passed so far goes into out, and from then on characters are added
        // singly: "a&amp;b" starts with "a", gains "&" and then "b".
        const QChar* start = m_p;
        QString out;
        bool copied = false;
        while (m_p < m_end && *m_p != u'<') {
            const char16_t c = m_p->unicode();
            if (!isCharacter(*m_p))
                return std::nullopt;
            // XML does not allow "]]>" in plain text. The length test keeps the look back within
            // this text.
            if (c == u'>' && m_p - start >= 2 && m_p[-1] == u']' && m_p[-2] == u']')
                return std::nullopt;
            if (c != u'&') {
                if (copied)
                    out.append(*m_p);
                ++m_p;
                continue;
            }
            if (!copied) {
                out = QString(start, m_p - start);
                copied = true;
            }
            static const struct {
                const char16_t* name;
                char16_t character;
            } entities[] = { { u"&lt;", u'<' }, { u"&gt;", u'>' }, { u"&amp;", u'&' }, { u"&quot;", u'"' }, { u"&apos;", u'\'' } };
            bool known = false;
            for (const auto& entity : entities) {
                const QStringView e(entity.name);
                if (startsWith(e)) {
                    out.append(QChar(entity.character));
                    m_p += e.size();
                    known = true;
                    break;
                }
            }
            // Numeric references, unknown names and a bare ampersand all end up here.
            if (!known)
                return std::nullopt;
        }
        if (!copied)
            out = QString(start, m_p - start);
        if (!endTag(name))
            return std::nullopt;
        return out;
    }

    // Reads one element from its opening bracket to just past its end tag, and calls itself for
    // the contents of containers. Any empty result travels straight up to read(), so where m_p
    // stands after a failure does not matter.
    std::optional<QVariant> value(int depth)
    {
        if (depth > PropertyList::kMaxDepth || !at(u'<'))
            return std::nullopt;
        ++m_p;
        const QChar* nameStart = m_p;
        // Names are lower-case letters only. A space or an attribute after the name then matches
        // neither form of tag end below, and the element is declined.
        while (m_p < m_end && m_p->unicode() >= u'a' && m_p->unicode() <= u'z')
            ++m_p;
        const QStringView name(nameStart, m_p);
        bool empty = false;
        if (startsWith(u"/>")) {
            empty = true;
            m_p += 2;
        } else if (at(u'>')) {
            ++m_p;
        } else {
            return std::nullopt;
        }
        if (name == u"dict" || name == u"array") {
            const bool dict = name == u"dict";
            QVariantMap map;
            QVariantList list;
            // An element written as <dict/> or <array/> skips the loop and the end tag and yields
            // an empty container. Otherwise the loop runs until an end tag comes up, whose name is
            // checked afterwards.
            while (!empty) {
                if (!skipSpaceAndComments())
                    return std::nullopt;
                if (startsWith(u"</"))
                    break;
                QString key;
                if (dict) {
                    // libplist refuses an empty key.
                    if (!startsWith(u"<key>"))
                        return std::nullopt;
                    m_p += 5;
                    auto k = text(u"key");
                    if (!k || k->isEmpty())
                        return std::nullopt;
                    key = *k;
                    // A key directly followed by an end tag has no value. The document is
                    // declined, and the validator then gives the reason.
                    if (!skipSpaceAndComments() || startsWith(u"</"))
                        return std::nullopt;
                }
                auto item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                // QVariantMap sorts by key, so the order in the document is lost, and a key given
                // twice keeps its last value.
                if (dict)
                    map.insert(key, *item);
                else
                    list.append(*item);
            }
            if (!empty && !endTag(name))
                return std::nullopt;
            return dict ? QVariant(map) : QVariant(list);
        }
        if (name == u"true" || name == u"false") {
            // Both <true/> and <true></true> are taken; any content between the tags makes
            // endTag() fail.
            if (!empty && !endTag(name))
                return std::nullopt;
            return QVariant(name == u"true");
        }
        QString content;
        // For the short form the content stays empty, which is a valid string and valid data but
        // is declined as an integer for having no digits.
        if (!empty) {
            auto t = text(name);
            if (!t)
                return std::nullopt;
            content = *t;
        }
        if (name == u"string")
            return QVariant(content);
        if (name == u"integer") {
            // Plain decimals only: what libplist reads its own way (a sign, a leading zero,
            // spaces) goes the long way.
            const QStringView digits = content.startsWith(u'-') ? QStringView(content).mid(1) : QStringView(content);
            if (digits.isEmpty() || (digits.size() > 1 && digits.front() == u'0'))
                return std::nullopt;
            for (const QChar c : digits)
                if (c < u'0' || c > u'9')
                    return std::nullopt;
            // The digits may still exceed 64 bits. Such a number is declined here, so that the
            // validator can name it in its message.
            bool ok = false;
            const qlonglong number = content.toLongLong(&ok);
            return ok ? std::optional<QVariant>(QVariant(number)) : std::nullopt;
        }
        if (name == u"data") {
            QByteArray compact;
            compact.reserve(content.size());
            for (const QChar c : std::as_const(content)) {
                const char16_t u = c.unicode();
                if (isSpace(c))
                    continue;
                if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'+'
                      || u == u'/' || u == u'='))
                    return std::nullopt;
                compact.append(char(u));
            }
            // Padding may stand at the very end only. For "QUI=" the size is 4, the padding 1 and
            // the first equals sign at 3, which is not below 4 - 1, so it passes. "Q=I=" has its
            // first one at 1 and is declined.
            const qsizetype padding = compact.endsWith("==") ? 2 : compact.endsWith('=') ? 1 : 0;
            const qsizetype firstPad = compact.indexOf('=');
            if (compact.size() % 4 != 0 || (firstPad >= 0 && firstPad < compact.size() - padding))
                return std::nullopt;
            const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            return decoded ? std::optional<QVariant>(QVariant(*decoded)) : std::nullopt;
        }
        // Reals, dates and element names not known above come here and go the long way.
        return std::nullopt;
    }

    const QByteArray& m_data;
    // Owns the characters that m_p, m_end and the element names in value() point to.
    QString m_text;
    const QChar* m_p = nullptr;
    const QChar* m_end = nullptr;
};

// Binary plists are read here, not by libplist: it aborts the process on a string holding a
// NUL byte (an assertion when the text is handed out), expands a container each time it is
// referenced, and compares every object with each of its ancestors, so that its time grows
// with the depth times the number of objects. Every object is checked here first, and the
// tree the references make is measured (depth, and the values it expands to: never more than
// the file's references) without following any path twice; then each object is decoded once,
// the values libplist would give, in time that grows with the file alone.
class BinaryPlistReader {
public:
    // Borrows the bytes without copying them, so the array has to live until value() has returned.
    explicit BinaryPlistReader(const QByteArray& data)
        : m_bytes(reinterpret_cast<const unsigned char*>(data.constData()))
        , m_size(quint64(data.size()))
    {
    }

    // Checks the trailer, then every object, then the tree, in that order: object() relies on the
    // sizes from the trailer, and tree() on the reference counts from object(). value() may be
    // called only after this has answered true.
    bool run(QString* error)
    {
        // Trailer: 6 unused, offsetIntSize, refSize, numObjects(8), topObject(8), offsetTableOffset(8).
        if (m_size < 8 + 32)
            return fail(error, QStringLiteral("binary property list is truncated"));
        const unsigned char* t = m_bytes + m_size - 32;
        m_offsetSize = t[6];
        m_refSize = t[7];
        m_count = be(t + 8, 8);
        const quint64 top = be(t + 16, 8);
        m_table = be(t + 24, 8);
        // The order of the tests matters, as each subtraction is covered by the test before it,
        // and dividing avoids a product that could overflow. With 100 bytes, a table at 60 and
        // one-byte offsets, (100 - 32 - 60) / 1 leaves room for 8 objects. This also bounds the
        // lists sized by m_count.
        if (m_offsetSize == 0 || m_offsetSize > 8 || m_refSize == 0 || m_refSize > 8 || m_count == 0 || top >= m_count
            || m_table < 8 || m_table >= m_size - 32 || m_count > (m_size - 32 - m_table) / m_offsetSize)
            return fail(error, QStringLiteral("binary property list has a damaged trailer"));
        m_objects.resize(qsizetype(m_count));
        for (quint64 i = 0; i < m_count; ++i) {
            if (!object(i, error))
                return false;
            // Adds up the references of all containers; tree() takes the sum as the limit for the
            // expanded size.
            m_references += m_objects[qsizetype(i)].refs;
        }
        m_top = top;
        return tree(top, error);
    }

    // The value of the list that run() took.
    std::optional<QVariant> value(QString* error)
    {
        // Sized here and not in decode(), which indexes both lists by object number and fills them
        // as it goes.
        m_values.resize(qsizetype(m_count));
        m_decoded.fill(false, qsizetype(m_count));
        return decode(m_top, error);
    }

private:
    // Filled in for arrays and dictionaries. Other objects keep refs at 0, so tree() treats them,
    // and empty containers, as leaves.
    struct Object {
        quint64 refsAt = 0; // where a container's references begin
        quint64 refs = 0;   // how many (keys and values for a dictionary)
    };

    static bool fail(QString* error, const QString& what)
    {
        setError(error, what);
        return false;
    }

    // Joins n bytes, at most 8, with the highest first: 01 02 gives 258. It does no bounds check,
    // so callers make sure that the bytes lie within the data.
    quint64 be(const unsigned char* b, unsigned n) const
    {
        quint64 v = 0;
        for (unsigned i = 0; i < n; ++i)
            v = (v << 8) | b[i];
        return v;
    }

    // The length of an object whose marker is at `at`: the low nibble, or an integer after it.
    bool lengthOf(quint64 at, quint64* length, quint64* contentAt) const
    {
        *length = m_bytes[at] & 0x0f;
        *contentAt = at + 1;
        if (*length != 0x0f)
            return true;
        if (at + 2 > m_table || (m_bytes[at + 1] & 0xf0) != 0x10 || (m_bytes[at + 1] & 0x0f) > 3)
            return false;
        // The low nibble of the integer marker is a power of two, so 0 to 3 stand for 1, 2, 4 and
        // 8 bytes. The bytes 5F 10 14 describe a text of length 20 whose content starts three
        // bytes after the marker.
        const unsigned n = 1u << (m_bytes[at + 1] & 0x0f);
        if (at + 2 + n > m_table)
            return false;
        *length = be(m_bytes + at + 2, n);
        *contentAt = at + 2 + n;
        return true;
    }

    // Checks one object by itself and records where a container's references lie. The references
    // are not followed here: one that points past the last object is left for decode() to refuse.
    bool object(quint64 index, QString* error)
    {
        // The table entry was covered by the trailer check, but the offset in it may hold any
        // value. It has to fall between the eight-byte header and the table.
        const quint64 at = be(m_bytes + m_table + index * m_offsetSize, m_offsetSize);
        if (at < 8 || at >= m_table)
            return fail(error, QStringLiteral("binary property list has an object outside its data"));
        const unsigned char marker = m_bytes[at];
        quint64 length = 0, content = 0;
        switch (marker >> 4) {
        case 0x1: {
            // Integers: 1, 2 and 4 bytes are unsigned, 8 bytes signed, 16 bytes hold values
            // beyond the signed range, which libplist would hand over cut to their low 64 bits.
            if ((marker & 0x0f) < 4)
                return true;
            bool fits = false;
            if ((marker & 0x0f) == 4 && at + 17 <= m_table) {
                const quint64 high = be(m_bytes + at + 1, 8);
                const quint64 low = be(m_bytes + at + 9, 8);
                const quint64 signBit = quint64(1) << 63;
                // The high half has to repeat the sign bit of the low half, so that dropping it
                // loses nothing. The value 2^63 has a high half of 0 but the top bit of the low
                // half set, and is refused.
                fits = (high == 0 && low < signBit) || (high == ~quint64(0) && low >= signBit);
            }
            return fits ? true : fail(error, QStringLiteral("binary property list holds an integer beyond the signed 64-bit range"));
        }
        case 0x3: {
            if (marker != 0x33 || at + 9 > m_table)
                return true; // libplist refuses it
            const quint64 bits = be(m_bytes + at + 1, 8);
            double seconds = 0;
            // The eight bytes are the bit pattern of a double; copying them is the defined way to
            // reinterpret them.
            std::memcpy(&seconds, &bits, sizeof seconds);
            return storableSeconds(seconds) ? true : fail(error, QStringLiteral("binary property list holds a date outside the storable range"));
        }
        case 0x5:
        case 0x6: {
            // The length counts characters, of one byte in kind 5 and two in kind 6. Dividing the
            // room that is left, and not multiplying the length, keeps a huge length from wrapping
            // round.
            const quint64 unit = (marker >> 4) == 0x6 ? 2 : 1;
            if (!lengthOf(at, &length, &content) || length > (m_table - content) / unit)
                return fail(error, QStringLiteral("binary property list has a text beyond its data"));
            for (quint64 i = 0; i < length; ++i) {
                const unsigned char* c = m_bytes + content + i * unit;
                // In two-byte text one zero byte is normal, as in 00 41 for "A"; only a pair of
                // zeros is a NUL.
                if (c[0] == 0 && (unit == 1 || c[1] == 0))
                    return fail(error, QStringLiteral("binary property list holds a text with a NUL character"));
            }
            return true;
        }
        case 0xA:
        case 0xD: {
            // A dictionary's length counts entries, each with a key and a value reference, so it
            // needs twice the room of an array of the same length. From here on refs counts single
            // references.
            const quint64 per = (marker >> 4) == 0xD ? 2 : 1;
            if (!lengthOf(at, &length, &content) || length > (m_table - content) / (per * m_refSize))
                return fail(error, QStringLiteral("binary property list has a container beyond its data"));
            m_objects[qsizetype(index)] = Object { content, length * per };
            return true;
        }
        default:
            return true; // libplist checks the rest itself
        }
    }

    // Depth and expanded size of the tree below `top`, each object measured once; a container
    // that contains itself is refused.
    bool tree(quint64 top, QString* error)
    {
        enum : char { kUnseen, kOpen, kDone };
        // An open container is on the stack and so an ancestor of the one being looked at; a
        // finished one has its size and depth recorded. Leaves can stay unseen, since their
        // starting values, size 1 and depth 0, are already right.
        QList<char> state(qsizetype(m_count), kUnseen);
        QList<quint64> size(qsizetype(m_count), 1);
        QList<int> depth(qsizetype(m_count), 0);
        struct Frame {
            quint64 index;
            quint64 next;
        };
        // The walk keeps its own stack instead of recursing, so the nesting of the data does not
        // use up the call stack.
        QList<Frame> stack { { top, 0 } };
        state[qsizetype(top)] = kOpen;
        while (!stack.isEmpty()) {
            Frame& frame = stack.last();
            const Object& o = m_objects[qsizetype(frame.index)];
            if (frame.next < o.refs) {
                const quint64 child = be(m_bytes + o.refsAt + frame.next * m_refSize, m_refSize);
                // Moved on before anything is appended: append() may reallocate the stack and
                // leave the reference frame dangling. For the same reason the loop starts over
                // right after the append.
                ++frame.next;
                if (child >= m_count)
                    continue; // libplist refuses it
                // Reaching an open container again means that the path leads back to an ancestor.
                // A finished container may be reached again freely, as that is mere sharing.
                if (state[qsizetype(child)] == kOpen)
                    return fail(error, QStringLiteral("binary property list has a container inside itself"));
                if (state[qsizetype(child)] == kUnseen && m_objects[qsizetype(child)].refs > 0) {
                    if (stack.size() > PropertyList::kMaxDepth)
                        return fail(error, QStringLiteral("property list is nested too deeply"));
                    state[qsizetype(child)] = kOpen;
                    stack.append({ child, 0 });
                }
                continue;
            }
            // All children are measured by now, so their sizes and depths can be summed up. A
            // shared child counts once per reference: three arrays, each holding the next one
            // twice and the last holding two leaves, have 6 references. The inner two reach sizes
            // 3 and 7, and the outermost goes beyond 7 and is refused.
            quint64 total = 1;
            int deepest = 0;
            for (quint64 i = 0; i < o.refs; ++i) {
                const quint64 child = be(m_bytes + o.refsAt + i * m_refSize, m_refSize);
                if (child >= m_count)
                    continue;
                total += size[qsizetype(child)];
                deepest = std::max(deepest, depth[qsizetype(child)] + 1);
                // A tree has a value per reference at most: more means containers taken over
                // and over again, which would expand a small file without bound.
                if (total > m_references + 1)
                    return fail(error, QStringLiteral("binary property list holds more values than it has references"));
            }
            // The stack test above misses a container that was measured on a short path and is
            // then referenced from far below. The recorded depth of its subtree brings that case
            // to light here.
            if (deepest > PropertyList::kMaxDepth)
                return fail(error, QStringLiteral("property list is nested too deeply"));
            size[qsizetype(frame.index)] = total;
            depth[qsizetype(frame.index)] = deepest;
            state[qsizetype(frame.index)] = kDone;
            stack.removeLast();
        }
        return true;
    }

    // Needs an index below m_count. The offset was checked by object() for every object, so the
    // result can be used without another test.
    quint64 offsetOf(quint64 index) const { return be(m_bytes + m_table + index * m_offsetSize, m_offsetSize); }

    static std::nullopt_t malformed(QString* error)
    {
        setError(error, QStringLiteral("binary property list is malformed"));
        return std::nullopt;
    }

    // UTF-16 (big-endian) as libplist turns it into UTF-8: a lead surrogate waits for its
    // trail (what comes between is kept), and a surrogate without its partner is left out.
    QString utf16Text(quint64 at, quint64 units) const
    {
        QString text;
        text.reserve(qsizetype(units));
        bool lead = false;
        char32_t pending = 0;
        for (quint64 i = 0; i < units; ++i) {
            const char16_t u = char16_t(be(m_bytes + at + 2 * i, 2));
            if (u >= 0xD800 && u <= 0xDBFF) {
                // A second lead before any trail switches the waiting off again, so D83D D83D DE00
                // yields no character at all.
                lead = !lead;
                // The low ten bits of pending are 0, so the trail's bits can be joined with an or.
                // D83D gives 1F400, and with DE00, which adds 200, the character is 1F600.
                pending = 0x10000 + (char32_t(u & 0x3FF) << 10);
            } else if (u >= 0xDC00 && u <= 0xDFFF) {
                if (lead) {
                    lead = false;
                    const char32_t code = pending | (u & 0x3FF);
                    text.append(QString::fromUcs4(&code, 1));
                }
            } else {
                text.append(QChar(u));
            }
        }
        return text;
    }

    // A text object (ASCII or UTF-16), as a dictionary key must be; none for another object.
    std::optional<QString> text(quint64 at) const
    {
        quint64 length = 0, content = 0;
        const unsigned kind = m_bytes[at] >> 4;
        // The extent of the text was checked by object(), so the length can be used directly by
        // both conversions below.
        if ((kind != 0x5 && kind != 0x6) || !lengthOf(at, &length, &content))
            return std::nullopt;
        if (kind == 0x5)
            return QString::fromUtf8(reinterpret_cast<const char*>(m_bytes + content), qsizetype(length));
        return utf16Text(content, length);
    }

    // Each object once: one referenced again is the same (shared) value. The depth is bounded
    // by tree().
    std::optional<QVariant> decode(quint64 index, QString* error)
    {
        // References are checked against the object count here, since tree() passes over those
        // that are out of range.
        if (index >= m_count)
            return malformed(error);
        // A container used in several places is decoded the first time and then handed out from
        // m_values, which keeps the work in proportion to the file.
        if (m_decoded[qsizetype(index)])
            return m_values[qsizetype(index)];
        const quint64 at = offsetOf(index);
        const unsigned char marker = m_bytes[at];
        const unsigned low = marker & 0x0f;
        std::optional<QVariant> v;
        switch (marker >> 4) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
                v = QVariant(marker == 0x09);
            break;
        case 0x1: {
            // Sizes run from 1 to 16 bytes. The cast to a signed type changes a value only at 8
            // bytes and above: one byte FF is 255, while eight bytes of FF are -1.
            const unsigned size = 1u << low;
            // 16 bytes: the low 64 bits, of a value run() found in the signed range.
            if (low <= 4 && at + 1 + size <= m_table)
                v = QVariant(qlonglong(be(m_bytes + at + 1 + (size > 8 ? size - 8 : 0), size > 8 ? 8 : size)));
            break;
        }
        case 0x2:
            // The low nibble tells the width, 4 bytes for a float and 8 for a double; the float is
            // widened. Another width leaves v empty and is reported as malformed below.
            if (low == 2 && at + 5 <= m_table) {
                const quint32 bits = quint32(be(m_bytes + at + 1, 4));
                float f;
                std::memcpy(&f, &bits, sizeof f);
                v = QVariant(double(f));
            } else if (low == 3 && at + 9 <= m_table) {
                const quint64 bits = be(m_bytes + at + 1, 8);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                v = QVariant(d);
            }
            break;
        case 0x3:
            if (marker == 0x33 && at + 9 <= m_table) {
                const quint64 bits = be(m_bytes + at + 1, 8);
                double seconds;
                std::memcpy(&seconds, &bits, sizeof seconds);
                // The range was checked by object().
                const auto sec = int32_t(seconds);
                // Takes the fraction in microseconds without its sign, the form dateValue()
                // expects. For -1.5 the whole part is -1 and this is 500000.
                const auto usec = int32_t(std::fabs((seconds - double(int64_t(seconds))) * 1000000));
                v = dateValue(sec, usec);
            }
            break;
        case 0x4: {
            quint64 length = 0, content = 0;
            // Data, unlike texts and containers, was not measured by object(), so its length is
            // checked here before the bytes are copied.
            if (lengthOf(at, &length, &content) && length <= m_table - content)
                v = QVariant(QByteArray(reinterpret_cast<const char*>(m_bytes + content), qsizetype(length)));
            break;
        }
        case 0x5:
        case 0x6:
            if (const auto t = text(at))
                v = QVariant(*t);
            break;
        case 0x8:
            setError(error, QStringLiteral("property list holds an archive reference (UID), which is not read"));
            return std::nullopt;
        case 0xA: {
            const Object& o = m_objects[qsizetype(index)];
            QVariantList list;
            list.reserve(qsizetype(o.refs));
            for (quint64 i = 0; i < o.refs; ++i) {
                auto item = decode(be(m_bytes + o.refsAt + i * m_refSize, m_refSize), error);
                if (!item)
                    return std::nullopt;
                list.append(*item);
            }
            v = QVariant(list);
            break;
        }
        case 0xD: {
            const Object& o = m_objects[qsizetype(index)];
            // The key references stand first and the value references after them. With 3 entries
            // the value of key 1 is reference 3 + 1 = 4.
            const quint64 entries = o.refs / 2;
            QVariantMap map;
            for (quint64 i = 0; i < entries; ++i) {
                const quint64 keyIndex = be(m_bytes + o.refsAt + i * m_refSize, m_refSize);
                // A key is read with text() and not decode(), so an object of another kind is
                // refused as a key even if it is a valid value.
                const std::optional<QString> key = keyIndex < m_count ? text(offsetOf(keyIndex)) : std::nullopt;
                if (!key)
                    return malformed(error);
                auto item = decode(be(m_bytes + o.refsAt + (entries + i) * m_refSize, m_refSize), error);
                if (!item)
                    return std::nullopt;
                // A key given twice keeps its last value.
                map.insert(*key, *item);
            }
            v = QVariant(map);
            break;
        }
        default:
            break;
        }
        // Each case above leaves v empty for a form it does not take, so an unknown marker, a
        // wrong width or an object running past its area ends in the same error.
        if (!v)
            return malformed(error);
        // Marked after the children have succeeded; a failure below returns earlier and ends the
        // whole decoding.
        m_decoded[qsizetype(index)] = true;
        m_values[qsizetype(index)] = *v;
        return v;
    }

    const unsigned char* m_bytes;
    quint64 m_size;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_table = 0;
    quint64 m_top = 0;
    // Counts a dictionary entry twice, once for its key and once for its value, as tree() does
    // when it sums up the sizes.
    quint64 m_references = 0;
    QList<Object> m_objects;
    QList<QVariant> m_values;
    QList<bool> m_decoded;
};

// Converts a tree that libplist has parsed. The node is borrowed and stays with the caller,
// whereas the strings, data and iterators that libplist hands out are allocated for this function
// and have to be freed on every way out.
std::optional<QVariant> toVariant(plist_t node, int depth, QString* error)
{
    if (depth > PropertyList::kMaxDepth) {
        setError(error, QStringLiteral("property list is nested too deeply"));
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t v = 0;
        plist_get_bool_val(node, &v);
        return QVariant(v != 0);
    }
    case PLIST_UINT: {
        uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // The value arrives as 64 unsigned bits and is taken as signed, so a pattern of all ones
        // becomes -1.
        return QVariant(qlonglong(v));
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return QVariant(v);
    }
    case PLIST_STRING: {
        char* s = nullptr;
        plist_get_string_val(node, &s);
        QString v = QString::fromUtf8(s ? s : "");
        std::free(s);
        return QVariant(v);
    }
    case PLIST_DATA: {
        char* d = nullptr;
        uint64_t len = 0;
        plist_get_data_val(node, &d, &len);
        // Built with the given length, as data may hold zero bytes. A null pointer becomes an
        // empty array whatever the length says.
        QByteArray v(d ? d : "", d ? qsizetype(len) : 0);
        std::free(d);
        return QVariant(v);
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return dateValue(sec, usec);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t n = plist_array_get_size(node);
        list.reserve(qsizetype(n));
        // Walked by iterator: an array the binary reader builds has no index, so looking up
        // item i walks from the first each time, and a wide array takes quadratic time.
        plist_array_iter it = nullptr;
        plist_array_new_iter(node, &it);
        // Frees the iterator on each of the returns inside the loop as well as on the normal one.
        const std::unique_ptr<void, decltype(&std::free)> iterOwner(it, &std::free);
        for (uint32_t i = 0; i < n; ++i) {
            plist_t item = nullptr;
            plist_array_next_item(node, it, &item);
            if (!item) {
                setError(error, QStringLiteral("property list array has a missing element"));
                return std::nullopt;
            }
            auto v = toVariant(item, depth + 1, error);
            if (!v)
                return std::nullopt;
            list.append(*v);
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // A missing value marks the end of the dictionary. The key is freed here too, which is
            // harmless when it is null.
            if (!value) {
                std::free(key);
                break;
            }
            const QString k = QString::fromUtf8(key ? key : "");
            std::free(key);
            auto v = toVariant(value, depth + 1, error);
            if (!v) {
                // The iterator has no owner object here, so this early return has to free it just
                // as the normal end does.
                std::free(it);
                return std::nullopt;
            }
            map.insert(k, *v);
        }
        std::free(it);
        return QVariant(map);
    }
    case PLIST_UID:
        setError(error, QStringLiteral("property list holds an archive reference (UID), which is not read"));
        return std::nullopt;
    default:
        setError(error, QStringLiteral("property list holds a value of unknown type"));
        return std::nullopt;
    }
}

// A text libplist can store: no NUL (nothing could read it back). `xmlUnsafe` is set for
// characters an XML document cannot carry as they are (control characters; a carriage return,
// which XML readers turn into a line feed).
bool storableText(const QString& text, QString* error, bool* xmlUnsafe)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0) {
            setError(error, QStringLiteral("a text holding a NUL character cannot be stored"));
            return false;
        }
        // The flag is set and not cleared, so one such character in any key or text marks the
        // whole tree, and toData() then chooses the binary format for all of it.
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF)
            *xmlUnsafe = true;
    }
    return true;
}

// Builds a new libplist tree that the caller owns. When a value cannot be stored the result is
// null with the reason in error, and the containers begun so far free themselves through their
// PlistPtr. The depth limit is the one the readers apply, so nothing is written that they would
// refuse as too deep.
PlistPtr fromVariant(const QVariant& value, int depth, QString* error, bool* xmlUnsafe)
{
    if (depth > PropertyList::kMaxDepth) {
        setError(error, QStringLiteral("value is nested too deeply for a property list"));
        return nullptr;
    }
    const int type = value.metaType().id();
    switch (type) {
    case QMetaType::Bool:
        return PlistPtr(plist_new_bool(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        // A negative number is passed on as its two's complement: -1 becomes 64 set bits, which
        // BinaryPlistWriter stores in eight bytes and BinaryPlistReader takes as signed again.
        return PlistPtr(plist_new_uint(uint64_t(value.toLongLong())));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return PlistPtr(plist_new_uint(uint64_t(value.toULongLong())));
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // A larger number would have its top bit set and read back as negative.
        if (v > qulonglong(std::numeric_limits<qint64>::max())) {
            setError(error, QStringLiteral("integer %1 is beyond the signed 64-bit range").arg(v));
            return nullptr;
        }
        return PlistPtr(plist_new_uint(uint64_t(v)));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
            setError(error, QStringLiteral("a real that is not finite cannot be stored"));
            return nullptr;
        }
        return PlistPtr(plist_new_real(d));
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        if (!storableText(text, error, xmlUnsafe))
            return nullptr;
        // libplist takes a C string that ends at the first zero byte. The check above has made
        // sure that there is none inside the text.
        return PlistPtr(plist_new_string(text.toUtf8().constData()));
    }
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        return PlistPtr(plist_new_data(b.constData(), uint64_t(b.size())));
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // A date without a time is stored as midnight UTC, so the result does not depend on the
        // time zone of the machine.
        const QDateTime dt = type == QMetaType::QDate ? value.toDate().startOfDay(QTimeZone::utc()) : value.toDateTime();
        if (!dt.isValid()) {
            setError(error, QStringLiteral("an invalid date cannot be stored"));
            return nullptr;
        }
        qint64 ms = dt.toMSecsSinceEpoch() - kPlistEpochOffset * 1000;
        // Within the second before the epoch the fraction would read back with the wrong
        // sign (see the reader): such a time keeps its whole second only.
        if (ms > -1000 && ms < 0)
            ms = -1000;
        // Divides rounding down, so that the fraction left over is not negative. For -1500 ms this
        // gives -(2499 / 1000) = -2, and the next line gives (-1500 + 2000) * 1000 = 500000
        // microseconds, which together are -1.5 seconds.
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        const qint64 usec = (ms - sec * 1000) * 1000;
        if (sec < std::numeric_limits<int32_t>::min() || sec > std::numeric_limits<int32_t>::max()) {
            setError(error, QStringLiteral("date %1 is outside the storable range").arg(dt.toString(Qt::ISODate)));
            return nullptr;
        }
        return PlistPtr(plist_new_date(int32_t(sec), int32_t(usec)));
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        PlistPtr array(plist_new_array());
        const QVariantList list = value.toList();
        for (const QVariant& item : list) {
            PlistPtr node = fromVariant(item, depth + 1, error, xmlUnsafe);
            if (!node)
                return nullptr;
            // The array takes the node over, so the pointer has to be released, or the node would
            // be freed twice.
            plist_array_append_item(array.get(), node.release());
        }
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        PlistPtr dict(plist_new_dict());
        const QVariantMap map = type == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
        auto add = [&](const QString& key, const QVariant& v) {
            if (!storableText(key, error, xmlUnsafe))
                return false;
            PlistPtr node = fromVariant(v, depth + 1, error, xmlUnsafe);
            if (!node)
                return false;
            // The dictionary takes over the value but not the key's bytes, which live in a
            // temporary until the end of this statement.
            plist_dict_set_item(dict.get(), key.toUtf8().constData(), node.release());
            return true;
        };
        if (type == QMetaType::QVariantMap) {
            for (auto it = map.constBegin(); it != map.constEnd(); ++it)
                if (!add(it.key(), it.value()))
                    return nullptr;
        } else {
            const QVariantHash hash = value.toHash();
            // A hash has no fixed order. Sorting the keys gives the same output for the same
            // content on each run.
            QStringList keys = hash.keys();
            keys.sort();
            for (const QString& k : keys)
                if (!add(k, hash.value(k)))
                    return nullptr;
        }
        return dict;
    }
    default:
        // An invalid QVariant has no type name worth showing and gets a message of its own.
        if (!value.isValid())
            setError(error, QStringLiteral("an empty value cannot be stored in a property list"));
        else
            setError(error, QStringLiteral("a value of type %1 cannot be stored in a property list")
                                .arg(QString::fromLatin1(value.metaType().name())));
        return nullptr;
    }
}


// libplist's binary writer looks every container up in a table keyed by its address, whose
// buckets such keys fill unevenly: a list of many containers (a catalog archive's records)
// takes time growing with their square. The format is written here in one pass over the tree,
// each text, integer and boolean stored once however often it occurs.
class BinaryPlistWriter {
public:
    // The root has to become object 0, which holds because add() gives a container its place
    // before it visits the children. The lists are not cleared afterwards, so a writer is good for
    // one tree.
    QByteArray write(plist_t root)
    {
        add(root);
        const quint64 count = quint64(m_objects.size());
        // References are object numbers, written in the fewest bytes that hold the count: 255
        // objects need one byte each and 300 need two.
        const unsigned refSize = count <= 0xff ? 1 : count <= 0xffff ? 2 : 4;
        QByteArray out("bplist00");
        QList<quint64> offsets;
        offsets.reserve(m_objects.size());
        for (const Object& o : std::as_const(m_objects)) {
            // The offset is noted just before the object is written. The first one is 8, right
            // behind the header.
            offsets.append(quint64(out.size()));
            out += o.head;
            for (quint32 r : o.refs)
                appendBigEndian(out, r, refSize);
        }
        const quint64 table = quint64(out.size());
        // The table comes after all objects, so its own position is larger than any offset in it,
        // and a width that holds this position suits them all.
        const unsigned offsetSize = table <= 0xff ? 1 : table <= 0xffff ? 2 : table <= 0xffffffffu ? 4 : 8;
        for (quint64 offset : std::as_const(offsets))
            appendBigEndian(out, offset, offsetSize);
        // Begins the trailer of 6 + 1 + 1 + 8 + 8 + 8 = 32 bytes, laid out as
        // BinaryPlistReader::run() reads it.
        out += QByteArray(6, 0);
        out += char(offsetSize);
        out += char(refSize);
        appendBigEndian(out, count, 8);
        appendBigEndian(out, 0, 8); // the top object
        appendBigEndian(out, table, 8);
        return out;
    }

private:
    // References are kept as numbers and not as bytes, because their width depends on the final
    // count, which is known only after the whole tree has been visited.
    struct Object {
        QByteArray head; // the marker and what is not a reference
        QList<quint32> refs;
    };

    static void appendBigEndian(QByteArray& out, quint64 v, unsigned bytes)
    {
        for (int i = int(bytes) - 1; i >= 0; --i)
            out += char((v >> (8 * i)) & 0xff);
    }

    static QByteArray integer(quint64 v)
    {
        // Picks the smallest of 1, 2, 4 or 8 bytes, and power is also the low nibble of the
        // marker: 255 becomes 10 FF and 256 becomes 11 01 00.
        const unsigned power = v <= 0xff ? 0 : v <= 0xffff ? 1 : v <= 0xffffffffu ? 2 : 3;
        QByteArray out(1, char(0x10 | power));
        appendBigEndian(out, v, 1u << power);
        return out;
    }

    static QByteArray withLength(unsigned kind, quint64 length)
    {
        // Lengths up to 14 fit into the marker. A nibble of 15 announces that an integer follows,
        // so even a length of 15 takes the long form: 20 is written as the nibble F and then 10
        // 14.
        if (length < 15)
            return QByteArray(1, char(kind | length));
        return QByteArray(1, char(kind | 0x0f)) + integer(length);
    }

    static QByteArray real(unsigned marker, double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        QByteArray out(1, char(marker));
        appendBigEndian(out, bits, 8);
        return out;
    }

    static QByteArray text(const char* utf8)
    {
        const QByteArray bytes(utf8 ? utf8 : "");
        // Pure ASCII is stored with one byte per character. One character beyond it turns the
        // whole text into UTF-16, whose length counts 16-bit units: a single "é" becomes 61 00 E9.
        bool ascii = true;
        for (const char c : bytes)
            ascii = ascii && uchar(c) < 0x80;
        if (ascii)
            return withLength(0x50, quint64(bytes.size())) + bytes;
        const QString units = QString::fromUtf8(bytes);
        QByteArray out = withLength(0x60, quint64(units.size()));
        for (const QChar c : units)
            appendBigEndian(out, c.unicode(), 2);
        return out;
    }

    // Finds an object with the same bytes or adds it. The marker is part of the key, so the
    // integer 1 (10 01) and the boolean true (09) stay apart. Only objects without references may
    // come here.
    quint32 shared(const QByteArray& head)
    {
        const auto it = m_shared.constFind(head);
        if (it != m_shared.constEnd())
            return *it;
        const quint32 index = quint32(m_objects.size());
        m_objects.append({ head, {} });
        m_shared.insert(head, index);
        return index;
    }

    // Adds the node and what lies below it and returns the object's number. The recursion goes no
    // deeper than fromVariant() allowed when it built the tree.
    quint32 add(plist_t node)
    {
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t v = 0;
            plist_get_bool_val(node, &v);
            return shared(QByteArray(1, char(v ? 0x09 : 0x08)));
        }
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            return shared(integer(v));
        }
        case PLIST_REAL: {
            double v = 0;
            plist_get_real_val(node, &v);
            return shared(real(0x23, v));
        }
        case PLIST_DATE: {
            // The seconds libplist keeps, rebuilt from the whole seconds it hands out (cut
            // towards zero) and their fraction (without its sign).
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            const double fraction = std::abs(double(usec)) / 1e6;
            return shared(real(0x33, sec < 0 ? double(sec) - fraction : double(sec) + fraction));
        }
        case PLIST_DATA: {
            char* d = nullptr;
            uint64_t len = 0;
            plist_get_data_val(node, &d, &len);
            const QByteArray head = withLength(0x40, len) + QByteArray(d ? d : "", d ? qsizetype(len) : 0);
            std::free(d);
            // Data goes in without a look at m_shared, so equal blocks are stored once for each
            // occurrence.
            const quint32 index = quint32(m_objects.size());
            m_objects.append({ head, {} });
            return index;
        }
        case PLIST_STRING: {
            char* v = nullptr;
            plist_get_string_val(node, &v);
            const quint32 index = shared(text(v));
            std::free(v);
            return index;
        }
        case PLIST_ARRAY: {
            // The place is taken before the children are added, and filled in by number
            // afterwards. A reference to the object would not do, as m_objects may move in memory
            // while it grows.
            const quint32 index = quint32(m_objects.size());
            m_objects.append(Object {});
            QList<quint32> refs;
            refs.reserve(qsizetype(plist_array_get_size(node)));
            plist_array_iter it = nullptr;
            plist_array_new_iter(node, &it);
            for (;;) {
                plist_t item = nullptr;
                plist_array_next_item(node, it, &item);
                if (!item)
                    break;
                refs.append(add(item));
            }
            std::free(it);
            m_objects[index].head = withLength(0xA0, quint64(refs.size()));
            m_objects[index].refs = refs;
            return index;
        }
        case PLIST_DICT: {
            const quint32 index = quint32(m_objects.size());
            m_objects.append(Object {});
            QList<quint32> keys, values;
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, it, &key, &value);
                if (!value) {
                    std::free(key);
                    break;
                }
                // Keys go through the same table as string values, so a key and an equal text
                // share one object. Repeated record keys therefore cost one reference each.
                keys.append(shared(text(key)));
                std::free(key);
                values.append(add(value));
            }
            std::free(it);
            m_objects[index].head = withLength(0xD0, quint64(keys.size()));
            // First the keys and then the values, each in the same order, which is how
            // BinaryPlistReader::decode() pairs them up.
            m_objects[index].refs = keys + values;
            return index;
        }
        default: // nothing fromVariant makes
            return shared(QByteArray(1, char(0x00)));
        }
    }

    // An object's place in this list is the number that references use, so entries are appended
    // and not moved or removed.
    QList<Object> m_objects;
    QHash<QByteArray, quint32> m_shared;
};

} // namespace

// The first bytes decide between binary and XML, not the caller. format is written on success
// only, so after a failure it keeps what the caller had put there.
std::optional<QVariant> PropertyList::fromData(const QByteArray& data, QString* error, Format* format)
{
    if (data.isEmpty()) {
        setError(error, QStringLiteral("property list is empty"));
        return std::nullopt;
    }
    if (data.size() > kMaxInputSize) {
        setError(error, QStringLiteral("property list is larger than %1 bytes").arg(kMaxInputSize));
        return std::nullopt;
    }
    if (plist_is_binary(data.constData(), uint32_t(data.size())) != 0) {
        BinaryPlistReader reader(data);
        if (!reader.run(error))
            return std::nullopt;
        auto value = reader.value(error);
        if (value && format)
            *format = Format::Binary;
        return value;
    }
    // No XML text holds a NUL; libplist would take one into a string and then abort.
    if (data.contains('\0')) {
        setError(error, QStringLiteral("XML property list holds a NUL byte"));
        return std::nullopt;
    }
    // A refusal by this reader is no error: the stricter check below decides whether the document
    // is valid, and libplist then yields the value.
    if (auto plain = PlainXmlPlistReader(data).read()) {
        if (format)
            *format = Format::Xml;
        return plain;
    }
    if (!XmlPlistValidator(data).run(error))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_xml(data.constData(), uint32_t(data.size()), &root);
    // Takes the tree over at once, so that it is freed on each return below; the QVariant holds
    // copies and does not depend on it.
    PlistPtr owner(root);
    if (!root) {
        setError(error, QStringLiteral("XML property list is malformed"));
        return std::nullopt;
    }
    auto value = toVariant(root, 0, error);
    if (value && format)
        *format = Format::Xml;
    return value;
}

std::optional<QVariant> PropertyList::readFile(const QString& path, QString* error, Format* format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    if (file.size() > kMaxInputSize) {
        setError(error, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxInputSize));
        return std::nullopt;
    }
    // Read what the file holds rather than through a buffer of the largest size allowed: that
    // allocation (and its unmapping) cost more than parsing a small plist. A file that grows
    // meanwhile, or reports no size (a pipe), is read on in chunks up to the limit.
    QByteArray data = file.read(file.size() + 1);
    // Reading stops at one byte beyond the limit at the latest, which is enough for fromData() to
    // see that the input is too large. An empty read means the end of the file.
    while (data.size() <= kMaxInputSize) {
        const QByteArray more = file.read(qMin<qint64>(qint64(64) * 1024, kMaxInputSize + 1 - data.size()));
        if (more.isEmpty())
            break;
        data += more;
    }
    // Collected apart from error so that the path can be put in front of it.
    QString reason;
    auto value = fromData(data, &reason, format);
    if (!value)
        setError(error, QStringLiteral("%1: %2").arg(path, reason));
    return value;
}

// Wraps readFile() for callers that need named entries; a list whose top level is an array or a
// single value is an error here.
std::optional<QVariantMap> PropertyList::readDictionaryFile(const QString& path, QString* error)
{
    auto value = readFile(path, error);
    if (!value)
        return std::nullopt;
    if (value->metaType().id() != QMetaType::QVariantMap) {
        setError(error, QStringLiteral("%1: the top level is not a dictionary").arg(path));
        return std::nullopt;
    }
    return value->toMap();
}

// Converts first and encodes second, so a value that cannot be stored fails before any bytes
// exist. The format is a wish: the result for Xml may be binary, which fromData() recognises by
// itself.
std::optional<QByteArray> PropertyList::toData(const QVariant& value, Format format, QString* error)
{
    bool xmlUnsafe = false;
    PlistPtr root = fromVariant(value, 0, error, &xmlUnsafe);
    if (!root)
        return std::nullopt;
    // What XML cannot carry goes binary: written as text, it could not be read back.
    if (xmlUnsafe)
        format = Format::Binary;
    if (format == Format::Binary)
        return BinaryPlistWriter().write(root.get());
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &out, &length);
    if (!out) {
        setError(error, QStringLiteral("property list could not be encoded"));
        return std::nullopt;
    }
    // Copied before libplist's buffer is given back in the next line.
    QByteArray bytes(out, qsizetype(length));
    plist_to_xml_free(out);
    return bytes;
}

// The value is encoded completely before the path is touched, so one that cannot be stored leaves
// an existing file as it was.
bool PropertyList::writeFile(const QString& path, const QVariant& value, QString* error, Format format)
{
    auto bytes = toData(value, format, error);
    if (!bytes)
        return false;
    return SecureFile::writeAtomically(path, *bytes, error);
}

} // namespace platform
