// One line of text laid out without wrapping, as glyph outlines: what the page layers draw
// (glyphs filled one by one) and measure (advance, ascent, descent). Points are font units
// at the font's point size, with y pointing up from the baseline as glyph outlines do.
#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <vector>

namespace platform {

class TextLine {
public:
    struct Glyph {
        QPointF position; // on the line, y up
        QPainterPath outline; // y up; empty for glyphs without outline (a space)
    };

    TextLine(const QString& text, const QFont& font);

    const std::vector<Glyph>& glyphs() const { return m_glyphs; }
    qreal width() const { return m_width; }
    qreal ascent() const { return m_ascent; }
    qreal descent() const { return m_descent; }

private:
    std::vector<Glyph> m_glyphs;
    qreal m_width = 0;
    qreal m_ascent = 0;
    qreal m_descent = 0;
};

} // namespace platform
