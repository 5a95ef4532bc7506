// The view of a straight text box: its background, and its text in horizontal lines wrapped
// by characters at the box's width, or in vertical columns that run down from the top and
// follow each other from right to left (Latin letters, digits and the ellipsis lie sideways,
// other characters stand upright). Drawn in the box's own frame (origin at its top left, page
// points); text that needs more room than the box is not shown.
#pragma once

#include "editor/model/PageObjectViewBase.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class TextBoxViewController;
class QPainter;

class TextView : public PageObjectViewBase {
public:
    static constexpr float kPadding = 2;

    // One glyph placed in a vertical column: its text position, where its box starts in the
    // view (top left of the upright or sideways glyph) and whether it lies sideways.
    struct VerticalGlyph {
        int textIndex = 0;
        int length = 1;
        int column = 0;
        QPointF baseline;
        bool sideways = false;
    };
    // Where a text position stands in the columns: the column and the distance down it.
    struct VerticalCaret {
        int column = 0;
        float y = 0;
    };
    struct VerticalLayout {
        float pitch = 0;
        float shift = 0;
        float maxAscent = 0;
        float maxDescent = 0;
        // The right edge of the first column; column c's right edge lies c pitches left of it.
        float blockRight = 0;
        QList<float> freeLengths;
        QList<VerticalGlyph> glyphs;
        // One place per text position, the end included (a surrogate pair's second unit
        // shares the first's).
        QList<VerticalCaret> carets;
        float columnRight(int column) const { return blockRight - float(column) * pitch; }
    };

    explicit TextView(TextBoxViewController* controller);

    // The frame and the turn are the box's, read at each drawing.
    TextBoxViewController* textBox() const { return m_ctrl; }
    void draw(QPainter& painter) const;
    // Whether a page point lies on the (turned) box.
    bool hitTest(const QPointF& pagePoint) const override;

    // The top of the first line of horizontal text inside a box of height `boxHeight`.
    float horizontalTextOffset(float boxHeight) const;
    // The columns of vertical text in a box of `size`: the text shown, or `text` in the box's
    // style (the input box lays out what is being typed with it).
    VerticalLayout verticalLayout(const QSizeF& size) const;
    VerticalLayout verticalLayout(const QSizeF& size, const QString& text) const;
    // Draws `text` in vertical columns as the box draws its own, in page points from the
    // box's top left.
    void drawVertical(QPainter& painter, const QSizeF& size, const QString& text) const;

private:
    void drawHorizontal(QPainter& painter, const QSizeF& size) const;

    TextBoxViewController* m_ctrl;
};
