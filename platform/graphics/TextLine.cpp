#include "platform/graphics/TextLine.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace platform {

TextLine::TextLine(const QString& text, const QFont& font)
{
    // One point per user unit, as the layers expect.
    QFont f = font;
    const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 12;
    // Lay out at a large pixel size and scale down, so that hinting does not bend metrics.
    constexpr qreal kLayoutPixels = 256;
    f.setPixelSize(int(kLayoutPixels));
    f.setHintingPreference(QFont::PreferNoHinting);
    const qreal scale = size / kLayoutPixels;
    const QFontMetricsF metrics(f);
    m_ascent = metrics.ascent() * scale;
    m_descent = metrics.descent() * scale;
    if (text.isEmpty())
        return;
    QTextLayout layout(text, f);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setLineWidth(1e9);
    layout.endLayout();
    m_width = line.naturalTextWidth() * scale;
    const qreal baseline = line.ascent();
    const QTransform toLine = QTransform::fromScale(scale, -scale);
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            Glyph g;
            // Layout positions are y-down from the line's top.
            g.position = QPointF(positions[i].x() * scale, (baseline - positions[i].y()) * scale);
            const QPainterPath outline = raw.pathForGlyph(indexes[i]);
            if (!outline.isEmpty())
                g.outline = toLine.map(outline);
            m_glyphs.push_back(std::move(g));
        }
    }
}

} // namespace platform
