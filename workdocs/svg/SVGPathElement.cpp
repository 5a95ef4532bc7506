/*
 * Parses path data into segments and builds the outline and box from them. parseSegments walks the
 * text once, with command and first as its state: a command letter sets both, and numbers that
 * follow without a letter repeat the last command. createPath then replays the segments in order,
 * and calculateBoundingBox calls it before measuring.
 */
#include "workdocs/svg/SVGPathElement.h"

namespace {

// Characters at which reading resumes: command letters, digits, "." and "-".
struct ResumeTable {
    // Both tables are indexed by character code, so a code must be tested to be below 128 first.
    bool resume[128] = {};
    bool command[128] = {};
    ResumeTable()
    {
        for (const char* p = "ZMLCQAHVSTzmlcqahvst"; *p; ++p)
            resume[int(*p)] = command[int(*p)] = true;
        for (const char* p = "0123456789.-"; *p; ++p)
            resume[int(*p)] = true;
    }
};

// Filled when the program starts, so path data must not be parsed from the initialiser of another
// file's global.
const ResumeTable kTable;

// Numbers each repetition of a command without a segment class consumes.
int skippedNumbers(char16_t command)
{
    switch (command) {
    case u'S': case u's': return 4;
    case u'T': case u't': return 2;
    default: return 1; // "Z", or numbers before any command: one at a time
    }
}

SVGPathSeg::Type typeFor(char16_t command, bool first)
{
    // Further pairs after a move are lines: "M0 0 10 0" gives MovetoAbs to (0, 0), then LinetoAbs
    // to (10, 0).
    switch (command) {
    case u'M': return first ? SVGPathSeg::MovetoAbs : SVGPathSeg::LinetoAbs;
    case u'm': return first ? SVGPathSeg::MovetoRel : SVGPathSeg::LinetoRel;
    case u'L': return SVGPathSeg::LinetoAbs;
    case u'l': return SVGPathSeg::LinetoRel;
    case u'C': return SVGPathSeg::CurvetoCubicAbs;
    case u'c': return SVGPathSeg::CurvetoCubicRel;
    case u'Q': return SVGPathSeg::CurvetoQuadraticAbs;
    case u'q': return SVGPathSeg::CurvetoQuadraticRel;
    case u'A': return SVGPathSeg::ArcAbs;
    case u'a': return SVGPathSeg::ArcRel;
    case u'H': return SVGPathSeg::LinetoHorizontalAbs;
    case u'h': return SVGPathSeg::LinetoHorizontalRel;
    case u'V': return SVGPathSeg::LinetoVerticalAbs;
    case u'v': return SVGPathSeg::LinetoVerticalRel;
    case u'Z': case u'z': return SVGPathSeg::ClosePath;
    default: return SVGPathSeg::Unknown;
    }
}

} // namespace

void SVGPathElement::parseSegments(const QString& text, std::vector<SVGPathSeg>* segments)
{
    NSScanner scanner(text);
    const QChar* s = text.constData();
    const qsizetype n = text.size();
    char16_t command = 0;
    bool first = false;
    while (true) {
        // Commas, spaces and unknown letters are passed over here.
        qsizetype i = scanner.scanLocation();
        while (i < n && !(s[i].unicode() < 128 && kTable.resume[s[i].unicode()]))
            ++i;
        if (i >= n)
            break;
        const char16_t c = s[i].unicode();
        if (kTable.command[c]) {
            command = c;
            first = true;
            scanner.setScanLocation(i + 1);
        } else {
            scanner.setScanLocation(i);
        }
        const bool repeated = !kTable.command[c];
        const SVGPathSeg::Type type = typeFor(command, first);
        const bool closes = command == u'Z' || command == u'z';
        // In "S1 2 3 4L5 6" the letter S makes no segment and takes no numbers; the next round
        // drops its four numbers, and reading goes on at L.
        if (type == SVGPathSeg::Unknown || (closes && repeated)) {
            // Numbers that make no segment: consumed so that reading goes on.
            if (repeated || command == 0) {
                const int count = command == 0 ? 1 : skippedNumbers(command);
                const qsizetype before = scanner.scanLocation();
                for (int k = 0; k < count; ++k)
                    if (!scanner.parseCGFloat(nullptr))
                        break;
                // Steps over one character when no number could be read; otherwise the loop would
                // stay at this place for ever.
                if (scanner.scanLocation() == before)
                    scanner.setScanLocation(before + 1);
            }
            first = false;
            continue;
        }
        if (type == SVGPathSeg::ClosePath) {
            segments->push_back(SVGPathSeg(SVGPathSeg::ClosePath));
        } else {
            const qsizetype before = scanner.scanLocation();
            SVGPathSeg seg = SVGPathSeg::fromScanner(type, scanner);
            // A segment right after its letter is kept even if its numbers are missing;
            // fromScanner then returns it with none of them filled in.
            if (repeated && scanner.scanLocation() == before) {
                // A "-" or "." that starts no number: passed over, no segment.
                scanner.setScanLocation(before + 1);
            } else {
                segments->push_back(seg);
            }
        }
        first = false;
    }
}

void SVGPathElement::parseFromString(const QString& text)
{
    parseSegments(text, &m_segments);
}

void SVGPathElement::deserializeXMLElement(const platform::NSXMLElement& source)
{
    SVGShapesElement::deserializeXMLElement(source);
    if (source.hasAttribute(QStringLiteral("d")))
        parseFromString(source.attribute(QStringLiteral("d")));
}

void SVGPathElement::createPath()
{
    if (m_path)
        return;
    QPainterPath p;
    // Order matters: relative segments start from the point the one before reached.
    for (const SVGPathSeg& seg : m_segments)
        seg.createPath(&p);
    m_path = p;
}

void SVGPathElement::calculateBoundingBox()
{
    createPath();
    // The box of the control points encloses the curve but can be larger.
    setMObjectBoundingBox(m_path->controlPointRect());
    SVGShapesElement::calculateBoundingBox();
}
