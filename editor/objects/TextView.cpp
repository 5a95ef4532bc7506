/*
 * Paints a text box and answers where its text stands. draw fills the background, then picks lines
 * or columns by the writing mode. Horizontal text is wrapped by a QTextLayout and its glyph runs
 * are moved down for the vertical alignment; vertical text is measured and placed by
 * verticalLayout, and drawVertical paints the glyphs at the places it returns. No layout is kept
 * between calls: text, style and frame are read from the controller anew, so measuring and
 * painting agree as long as the controller does not change between them.
 */
#include "editor/objects/TextView.h"

#include "editor/objects/TextBoxViewController.h"
#include "editor/objects/TextGlyphPainter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QTextLine>
#include <QTransform>

#include <cmath>

namespace {

// Horizontal lines of `a` wrapped at `width`; answers the height used.
float layoutLines(QTextLayout& layout, const TextBoxAttributedString& a, float width)
{
    // The layout arrives empty, so its text has to be in place before beginLayout starts making
    // lines.
    TextGlyphPainter::prepareLayout(layout, a);
    float y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The padding comes off both sides: a width of 100 leaves 96 for the line, and a width
        // under 4 leaves 0 instead of a negative one.
        line.setLineWidth(std::max(0.f, width - 2 * TextView::kPadding));
        line.setPosition(QPointF(TextView::kPadding, y));
        y += float(line.height());
    }
    layout.endLayout();
    return y;
}

// The form a character takes standing in a column: punctuation and brackets have their own
// vertical forms; the long vowel mark and the wave dash turn a quarter.
struct ColumnForm {
    QString text;
    bool turned = false;
};

// A character either takes its form from the table or keeps its own with a possible quarter turn,
// not both: 0x3001 becomes 0xFE11 unturned, 0x30FC stays itself and turns.
ColumnForm columnForm(const QString& ch)
{
    static const QHash<char16_t, char16_t> forms {
        { 0xFF0C, 0xFE10 }, { 0x3001, 0xFE11 }, { 0x3002, 0xFE12 }, { 0xFF1A, 0xFE13 }, { 0xFF1B, 0xFE14 },
        { 0xFF01, 0xFE15 }, { 0xFF1F, 0xFE16 }, { 0x3016, 0xFE17 }, { 0x3017, 0xFE18 }, { 0x2025, 0xFE30 },
        { 0x2014, 0xFE31 }, { 0x2013, 0xFE32 }, { 0xFF3F, 0xFE33 }, { 0xFF08, 0xFE35 }, { 0xFF09, 0xFE36 },
        { 0xFF5B, 0xFE37 }, { 0xFF5D, 0xFE38 }, { 0x3014, 0xFE39 }, { 0x3015, 0xFE3A }, { 0x3010, 0xFE3B },
        { 0x3011, 0xFE3C }, { 0x300A, 0xFE3D }, { 0x300B, 0xFE3E }, { 0x3008, 0xFE3F }, { 0x3009, 0xFE40 },
        { 0x300C, 0xFE41 }, { 0x300D, 0xFE42 }, { 0x300E, 0xFE43 }, { 0x300F, 0xFE44 }, { 0xFF3B, 0xFE47 },
        { 0xFF3D, 0xFE48 },
    };
    // The table is keyed by single UTF-16 units, so a surrogate pair passes through unchanged.
    if (ch.size() != 1)
        return { ch };
    const char16_t c = ch.at(0).unicode();
    if (const auto it = forms.constFind(c); it != forms.constEnd())
        return { QString(QChar(*it)) };
    const bool turned = c == 0x30FC || c == 0x301C || c == 0xFF5E || c == 0xFF0D || c == 0x2500;
    return { ch, turned };
}

} // namespace

// hitTest and draw accept a null controller; the layout methods read it unchecked and need a real
// one.
TextView::TextView(TextBoxViewController* controller)
    : PageObjectViewBase(controller)
    , m_ctrl(controller)
{
}

bool TextView::hitTest(const QPointF& pagePoint) const
{
    if (!m_ctrl)
        return false;
    const QRectF frame = m_ctrl->controlFrame();
    // QTransform rotates a point first and translates it after, so the box turns about its top
    // left corner. A box at (100, 50) turned by 90 degrees has its local point (10, 5) at page
    // (95, 60); the inverse takes it back for a plain rectangle test.
    QTransform t;
    t.translate(frame.x(), frame.y());
    t.rotate(m_ctrl->controlRotation());
    bool invertible = false;
    const QPointF local = t.inverted(&invertible).map(pagePoint);
    return invertible && QRectF(QPointF(), frame.size()).contains(local);
}

// Text as high as the box or higher starts at 0, so its first line stays in view. With a box of
// 100 and 40 used, type 1 gives 30 and other non-zero types give 60. Wrapping uses the
// controller's frame width, whatever height is passed.
float TextView::horizontalTextOffset(float boxHeight) const
{
    const quint32 valign = m_ctrl->valignmentType();
    if (valign == 0)
        return 0;
    QTextLayout layout;
    const float used
        = layoutLines(layout, m_ctrl->attributedStringFromString(m_ctrl->textToDisplay()), float(m_ctrl->controlFrame().width()));
    if (used >= boxHeight)
        return 0;
    return valign == 1 ? (boxHeight - used) / 2 : boxHeight - used;
}

void TextView::draw(QPainter& painter) const
{
    if (!m_ctrl || m_ctrl->isEditing())
        return;
    const QSizeF size = m_ctrl->controlFrame().size();
    const QRectF bounds(QPointF(), size);
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
    if (m_ctrl->isFill()) {
        // The fill carries opacity() in its alpha (0.8 times 0.5 gives 0.4) and is painted before
        // the painter's opacity changes, so viewOpacity() acts on the text alone.
        QColor bg = m_ctrl->bgColor();
        bg.setAlphaF(bg.alphaF() * std::clamp(m_ctrl->opacity(), 0.f, 1.f));
        painter.fillRect(bounds, bg);
    }
    painter.setOpacity(painter.opacity() * std::clamp(m_ctrl->viewOpacity(), 0.f, 1.f));
    if (m_ctrl->isWritingModeTbRl())
        drawVertical(painter, size, m_ctrl->textToDisplay());
    else
        drawHorizontal(painter, size);
    painter.restore();
}

void TextView::drawHorizontal(QPainter& painter, const QSizeF& size) const
{
    const TextBoxAttributedString a = m_ctrl->attributedStringFromString(m_ctrl->textToDisplay());
    QTextLayout layout;
    layoutLines(layout, a, float(size.width()));
    const QPointF at(0, horizontalTextOffset(float(size.height())));
    for (const QGlyphRun& run : layout.glyphRuns()) {
        QGlyphRun moved = run;
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p += at;
        moved.setPositions(positions);
        TextGlyphPainter::drawGlyphRun(painter, moved, a);
    }
}

TextView::VerticalLayout TextView::verticalLayout(const QSizeF& size) const
{
    return verticalLayout(size, m_ctrl->textToDisplay());
}

// Measures the characters, breaks them into columns, derives the pitch and the block's place, then
// places glyphs and carets. The vertical alignment needs the free length of a whole column before
// its first glyph is placed, which is why the text is broken into columns twice.
TextView::VerticalLayout TextView::verticalLayout(const QSizeF& size, const QString& text) const
{
    VerticalLayout out;
    const TextBoxAttributedString a = m_ctrl->attributedStringFromString(text);
    const QString& s = a.text;
    const QFontMetricsF fm(a.font);
    const float H = float(size.height()), W = float(size.width());
    struct Item {
        int index, length;
        float advance;
        bool sideways, lineBreak, carriageReturn;
    };
    QList<Item> items;
    float maxA = 0, maxD = 0, maxDL = 0, maxANL = 0, maxG = float(fm.leading());
    bool tallNonLatin = false, hasLatin = false, hasNonLatin = false;
    for (int i = 0; i < s.size();) {
        const int len = s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString ch = s.mid(i, len);
        const char32_t code = len == 2 ? QChar::surrogateToUcs4(s.at(i), s.at(i + 1)) : s.at(i).unicode();
        Item item { i, len, float(fm.horizontalAdvance(ch)), TextBoxViewController::isSideways(code), code == 0x0A,
                    code == 0x0D };
        if (!item.lineBreak && !item.carriageReturn) {
            float A, D;
            if (item.sideways) {
                const QRectF ink = fm.tightBoundingRect(ch);
                // A glyph without ink, such as a blank, would count as zero height, so the font's
                // ascent and descent stand in for it.
                if (ink.isEmpty()) {
                    A = float(fm.ascent());
                    D = float(fm.descent());
                } else {
                    A = std::max(0.f, float(-ink.top()));
                    D = ink.bottom() > 0 ? float(ink.bottom()) : 0.f;
                }
                hasLatin = true;
                maxDL = std::max(maxDL, D);
            } else {
                // An upright glyph stands centred on the column's baseline.
                A = D = item.advance / 2;
                hasNonLatin = true;
                maxANL = std::max(maxANL, A);
            }
            // A tie counts for the upright glyph, so the shift further down needs a sideways glyph
            // strictly taller than the upright ones.
            if (A > maxA) {
                maxA = A;
                tallNonLatin = !item.sideways;
            } else if (A == maxA && !item.sideways) {
                tallNonLatin = true;
            }
            maxD = std::max(maxD, D);
        }
        items.append(item);
        i += len;
    }
    if (maxA == 0 && maxD == 0) {
        // Nothing but line breaks (or nothing at all): the columns still take the font's
        // pitch, so that a caret moves from one to the next.
        maxA = float(fm.ascent());
        maxD = float(fm.descent());
    }
    // Columns: a line feed not preceded by a carriage return, a carriage return, or a glyph
    // that does not fit ends the column.
    const auto breaks = [&](qsizetype k, float used) {
        const Item& it = items[k];
        const bool lfAfterCr = it.lineBreak && k > 0 && items[k - 1].carriageReturn;
        // The test for used > 0 lets a glyph longer than the column stand in it alone instead of
        // leaving an empty column before it. With H at 50 and advances of 20, the third glyph
        // would reach 60, so it starts a new column and leaves 10 free.
        return (used > 0 && used + it.advance > H) || it.carriageReturn || (it.lineBreak && !lfAfterCr);
    };
    float S = 0;
    for (qsizetype k = 0; k < items.size(); ++k) {
        if (breaks(k, S)) {
            out.freeLengths.append(H - S);
            S = 0;
        }
        if (!items[k].lineBreak && !items[k].carriageReturn)
            S += items[k].advance;
    }
    // The last column has no break after it and is closed here; empty text thus still has one
    // column.
    out.freeLengths.append(H - S);

    float P = maxD + maxA + maxG;
    float k = 0;
    // When a sideways glyph sets the ascent, upright ones move right by k: a maxA of 14 gives
    // floor(4.48) + 2 = 6. The pitch gives up k again, less the amount by which maxDL + k exceeds
    // maxD.
    if (hasLatin && hasNonLatin && !tallNonLatin) {
        k = std::floor(0.32f * maxA) + 2;
        P = P + std::max(0.f, maxDL + k - maxD) - k;
    }
    // Raises the leading to 0.4 of the pitch so far: upright glyphs 20 wide without leading give
    // 20, then 28.
    if (maxG < 0.4f * P)
        P += 0.4f * P - maxG;
    const qsizetype n = out.freeLengths.size();
    const float F = W - float(n) * P;
    float X = 0;
    // For a width of 100 and two columns of 28, F is 44 and blockRight becomes 56 for type 0, 78
    // for type 1 and 100 otherwise. A block wider than the box starts at the right edge and runs
    // out on the left.
    if (F > 0)
        X = m_ctrl->alignmentType() == 0 ? F : m_ctrl->alignmentType() == 1 ? F / 2 : 0;
    out.pitch = P;
    out.shift = k;
    out.maxAscent = maxA;
    out.maxDescent = maxD;
    out.blockRight = W - X;

    int column = 0;
    S = 0;
    const quint32 valign = m_ctrl->valignmentType();
    // A free length is negative where one glyph is longer than the column; that column starts at
    // the top.
    const auto offsetDown = [&](int c) {
        const float f = out.freeLengths.value(c);
        return f > 0 ? (valign == 1 ? f / 2 : valign == 2 ? f : 0) : 0.f;
    };
    out.carets.reserve(s.size() + 1);
    // The items cover the text in order without gaps, so a caret's index in the list equals its
    // text position.
    const auto placeCaret = [&](const Item& it) {
        for (int u = 0; u < it.length; ++u)
            out.carets.append(VerticalCaret { column, S + offsetDown(column) });
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        // A line break stands at the end of the column it ends; a glyph that wraps at the top
        // of the next.
        if (it.lineBreak || it.carriageReturn)
            placeCaret(it);
        // S goes through the same steps as in the first pass, so column matches the index in
        // freeLengths; a change to one loop has to be made in the other.
        if (breaks(i, S)) {
            ++column;
            S = 0;
        }
        if (it.lineBreak || it.carriageReturn)
            continue;
        placeCaret(it);
        const float V = offsetDown(column);
        const float right = W - X - float(column) * P;
        // For a sideways glyph x is its baseline, for an upright one its centre. The upright case
        // comes to right - 4 - max(maxA - k, maxANL), so even the widest upright glyph ends no
        // further right than right - 4.
        float x;
        if (it.sideways)
            x = right - maxA - 4;
        else
            x = right - maxA + k - 4 - std::max(0.f, maxANL - (maxA - k));
        out.glyphs.append(VerticalGlyph { it.index, it.length, column, QPointF(x, S + V), it.sideways });
        S += it.advance;
    }
    out.carets.append(VerticalCaret { column, S + offsetDown(column) });
    return out;
}

void TextView::drawVertical(QPainter& painter, const QSizeF& size, const QString& text) const
{
    const TextBoxAttributedString a = m_ctrl->attributedStringFromString(text);
    const VerticalLayout layout = verticalLayout(size, text);
    const QFontMetricsF fm(a.font);
    for (const VerticalGlyph& g : layout.glyphs) {
        const QString ch = a.text.mid(g.textIndex, g.length);
        const ColumnForm form = g.sideways ? ColumnForm { ch } : columnForm(ch);
        // Laid out alone so that a character the font lacks comes from a fallback font.
        QTextLayout one(form.text, a.font);
        one.beginLayout();
        one.createLine();
        one.endLayout();
        const QList<QGlyphRun> runs = one.glyphRuns();
        if (runs.isEmpty() || runs.first().glyphIndexes().isEmpty())
            continue;
        const QRawFont font = runs.first().rawFont();
        const QList<quint32> glyphs = runs.first().glyphIndexes();
        // Measured on the original character, not its vertical form, because verticalLayout gave
        // the cell that advance.
        const float advance = float(fm.horizontalAdvance(ch));
        painter.save();
        // After the quarter turn the baseline runs down the column and the ascent points right.
        if (g.sideways) {
            painter.translate(g.baseline);
            painter.rotate(90);
            TextGlyphPainter::drawGlyph(painter, font, glyphs.first(), QPointF(), a);
        } else {
            if (form.turned) {
                const QPointF centre(g.baseline.x(), g.baseline.y() + advance / 2);
                painter.translate(centre);
                painter.rotate(90);
                painter.translate(-centre);
            }
            // Centres the font's ascent plus descent in a cell as high as the advance: advance 20,
            // ascent 18 and descent 6 put the baseline 16 below the cell's top.
            const float baselineY = float(g.baseline.y()) + (advance - float(fm.ascent() + fm.descent())) / 2
                + float(fm.ascent());
            TextGlyphPainter::drawGlyph(painter, font, glyphs.first(), QPointF(g.baseline.x() - advance / 2, baselineY), a);
        }
        painter.restore();
    }
}
