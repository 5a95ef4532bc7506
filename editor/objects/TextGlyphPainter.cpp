/*
 * Paints the glyphs of a text box with its effects and prepares text layouts in the same style.
 * Drawing ends in paintRun(), which runs once for plain text and three times with a shadow;
 * drawGlyph() gets there by wrapping its glyph in a run of one.
 */
#include "editor/objects/TextGlyphPainter.h"

#include "editor/objects/TextBoxViewController.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Filled text keeps the run and moves only its positions; outlined text is rebuilt as one path
// from the glyph shapes and stroked. The pen grows with the font: at 50 pixels it is 50 * 0.03 =
// 1.5 wide.
void paintRun(QPainter& painter, const QGlyphRun& run, const TextBoxAttributedString& a, const QColor& color,
              const QPointF& shift)
{
    if (!a.outline) {
        QGlyphRun moved = run;
        if (!shift.isNull()) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions)
                p += shift;
            moved.setPositions(positions);
        }
        painter.setPen(color);
        painter.drawGlyphRun(QPointF(), moved);
        return;
    }
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QPainterPath outline;
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        outline.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i] + shift));
    painter.strokePath(outline, QPen(color, font.pixelSize() * TextGlyphPainter::kOutlineWidthRatio));
}

} // namespace

void TextGlyphPainter::drawGlyphRun(QPainter& painter, const QGlyphRun& run, const TextBoxAttributedString& a)
{
    if (run.glyphIndexes().isEmpty())
        return;
    painter.save();
    if (a.shadow) {
        // The blur is approximated by two soft copies around the offset.
        QColor shade(64, 64, 64, 90);
        const qreal d = TextBoxViewController::kShadowOffset;
        // The copies are painted before the text so that it covers them; they lie 1.8 and 2.3
        // units right and down.
        paintRun(painter, run, a, shade, QPointF(d, d));
        paintRun(painter, run, a, shade, QPointF(d + 0.5, d + 0.5));
    }
    paintRun(painter, run, a, a.color, QPointF());
    painter.restore();
}

void TextGlyphPainter::drawGlyph(QPainter& painter, const QRawFont& font, quint32 glyph, const QPointF& origin,
                                 const TextBoxAttributedString& a)
{
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({ glyph });
    run.setPositions({ origin });
    drawGlyphRun(painter, run, a);
}

QString TextGlyphPainter::lineSeparated(const QString& text)
{
    QString out = text;
    // Pairs must go first, or the next two steps would make two separators of each. A pair shrinks
    // to one character, so indexes into the result can differ from those of `text`.
    out.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    out.replace(u'\r', QChar::LineSeparator);
    out.replace(u'\n', QChar::LineSeparator);
    return out;
}

void TextGlyphPainter::prepareLayout(QTextLayout& layout, const TextBoxAttributedString& a)
{
    layout.setText(lineSeparated(a.text));
    layout.setFont(a.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    option.setAlignment(a.alignment);
    layout.setTextOption(option);
}
