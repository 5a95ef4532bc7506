// Draws single glyphs and glyph runs of a text box with its effects: filled, or only the
// outlines for outlined text, with a dark grey shadow below and to the right when asked.
#pragma once

#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QString>

struct TextBoxAttributedString;
class QPainter;
class QTextLayout;

class TextGlyphPainter {
public:
    TextGlyphPainter() = delete;

    // Outline width as a share of the font size.
    static constexpr qreal kOutlineWidthRatio = 0.03;

    // One glyph whose baseline origin is `origin` in the painter's current frame.
    static void drawGlyph(QPainter& painter, const QRawFont& font, quint32 glyph, const QPointF& origin,
                          const TextBoxAttributedString& attributes);
    static void drawGlyphRun(QPainter& painter, const QGlyphRun& run, const TextBoxAttributedString& attributes);
    // The text with its line feeds, carriage returns and CR LF pairs as the line separators
    // that break lines in a text layout.
    static QString lineSeparated(const QString& text);
    // The layout given the text of `attributes` (line-separated), its font and its alignment,
    // wrapping anywhere; its lines are still to be made.
    static void prepareLayout(QTextLayout& layout, const TextBoxAttributedString& attributes);
};
