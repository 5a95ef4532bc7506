// The view of a circular text box. It covers the whole page: the box's horizontal centre
// line is a chord of the outer circle of a ring about the page centre, and its height the
// ring's width. The text is laid out in lines whose widths follow the arc and drawn glyph by
// glyph, each turned to the arc. Angles are radians from +x towards +y (clockwise on screen);
// lengths are page points.
//
// The class functions convert between a box (frame and turn) and a ring sector.
#pragma once

#include "editor/model/PageObjectViewBase.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTextLayout>

#include <memory>
#include <optional>

class TextBoxViewController;
class QPainter;

struct ArcSector {
    float outsideRadius = 0;
    float insideRadius = 0;
    float startAngle = 0;
    float endAngle = 0;
};

class ArcTextView : public PageObjectViewBase {
public:
    ArcTextView(const QRectF& pageFrame, TextBoxViewController* controller);
    ~ArcTextView() override;

    TextBoxViewController* textBox() const { return m_ctrl; }
    // The view covers the page.
    QRectF viewFrame() const { return m_frame; }

    // The ring from the box's frame, turn and direction, then the text laid out on it.
    void prepareDrawing();
    // Draws the sector's background and the text, in page points.
    void draw(QPainter& painter) const;
    // Whether a page point lies in the sector: clicks elsewhere reach what lies beneath.
    bool hitTest(const QPointF& pagePoint) const override;

    // The sector's outline at scale `k`.
    QPainterPath path(double k) const override;
    // The outline grown by `d` (in scaled units) and the outline shrunk by it (empty when the
    // ring or the arc is too thin); together they make a band around the outline.
    QPainterPath stickOutPath(double d, double k) const override;
    QPainterPath stickInPath(double d, double k) const override;

    QPointF center() const { return m_center; }
    float outsideRadius() const { return m_sector.outsideRadius; }
    float insideRadius() const { return m_sector.insideRadius; }
    float startAngle() const { return m_sector.startAngle; }
    float endAngle() const { return m_sector.endAngle; }
    float middleAngle() const { return (m_sector.startAngle + m_sector.endAngle) / 2; }
    float centralAngle() const { return m_sector.endAngle - m_sector.startAngle; }
    const ArcSector& sector() const { return m_sector; }
    float innerRadiusForDraw() const { return m_innerRadiusForDraw; }
    // Radial offset of the first line after the vertical alignment of the last drawing.
    float lineOffset() const { return m_offset; }

    // ---- Conversions ------------------------------------------------------------------------
    // Box to sector: none for an empty box. The outer radius never exceeds half the shorter
    // side of the page whose centre is `c`.
    static std::optional<ArcSector> getArchParameter(const QPointF& c, const QRectF& box, float rotation,
                                                     bool isReverse);
    // Sector to box and turn (degrees): none unless 0 <= inside < outside and start <= end.
    static bool getRectParameter(const QPointF& c, bool isReverse, const ArcSector& sector, QRectF* box,
                                 float* rotation);
    // The sector dragged from `p0` to `p1`; answers whether it runs backwards (reversed text).
    static bool getArchParameter(const QPointF& c, const QPointF& p0, const QPointF& p1, ArcSector* sector);
    static QPainterPath getArchPath(const QPointF& c, float k, const ArcSector& sector);

    // Lays the text out in lines whose widths follow the arc; `offset` moves the first line
    // away from the starting circle. Answers the height used.
    float layoutText(QTextLayout& layout, float offset) const;
    float containerHeight() const { return m_containerHeight; }

private:
    float lineWidthAt(float top, float bottom, float offset) const;
    float alignedOffset(QTextLayout& layout) const;

    TextBoxViewController* m_ctrl;
    QRectF m_frame;
    QPointF m_center;
    ArcSector m_sector;
    float m_innerRadiusForDraw = 0;
    float m_containerHeight = 0;
    mutable float m_offset = 0;
};
