/*
 * Works out the colours, outlines and hit areas of the combo box from the control size and the
 * state flags, and paints with them. Drawing starts in drawWithFrame, which fills and strokes the
 * text part and then lays the arrow button beside it. The text path takes the full frame, while
 * the button and arrow take the working frame.
 */
#include "controls/hud/GXHUDComboBoxCell.h"

#include "controls/appearance/GXComboBoxColors.h"
#include "controls/appearance/GXTextBoxColors.h"

#include <QPainter>

#include <cmath>

double GXHUDComboBoxCell::buttonWidth() const
{
    switch (m_controlSize) {
    case Small:
        return 15;
    case Mini:
        return 13;
    // The size is a plain int, so values outside the enum also get the regular width.
    default:
        return 17;
    }
}

QColor GXHUDComboBoxCell::backgroundColor(bool editing) const
{
    // Disabled wins over editing here, whereas textColor() looks at editing first.
    if (!m_enabled)
        return GXTextBoxColors::grayoutBackgroundColor();
    if (m_editable && editing)
        return GXTextBoxColors::editBackgroundColor();
    return GXTextBoxColors::normalBackgroundColor();
}

QColor GXHUDComboBoxCell::textColor(bool editing) const
{
    if (editing)
        return GXTextBoxColors::editFontColor();
    // A disabled combo box keeps its normal text colour.
    if (m_enabled && m_textMouseEntered)
        return GXComboBoxColors::mouseOverFontColor();
    return GXComboBoxColors::normalFontColor();
}

QColor GXHUDComboBoxCell::arrowColor() const
{
    if (!m_enabled)
        return GXComboBoxColors::grayoutButtonColor();
    return m_buttonMouseEntered ? GXComboBoxColors::mouseOverButtonColor() : GXComboBoxColors::normalButtonColor();
}

QPainterPath GXHUDComboBoxCell::textPath(const QRectF& frame) const
{
    // The half points centre the one-point border on whole pixels. A regular 100 by 22 frame gives
    // left 0.5, top 1.5, bottom 1.5 + 18 - 1 = 18.5 and right 0.5 + 79 = 79.5.
    const double left = frame.x() + 0.5;
    const double top = frame.y() + 1.5;
    const double bottom = top + (frame.height() - 4) - 1;
    const double right = left + (frame.width() - 4 - buttonWidth());
    const double r = 2.0;
    QPainterPath path;
    path.moveTo((left + right) / 2, bottom);
    path.lineTo(left + r, bottom);
    // Qt counts angles anticlockwise from three o'clock, so 270 is the bottom of the circle and a
    // sweep of -90 ends at its left side.
    path.arcTo(QRectF(left, bottom - 2 * r, 2 * r, 2 * r), 270, -90);
    path.lineTo(left, top + r);
    path.arcTo(QRectF(left, top, 2 * r, 2 * r), 180, -90);
    path.lineTo(right, top);
    path.lineTo(right, bottom);
    path.closeSubpath();
    return path;
}

QPolygonF GXHUDComboBoxCell::arrowPolygon(const QRectF& f) const
{
    const double b = std::trunc(buttonWidth());
    // For the working frame (0, 1, 96, 18) and width 17 the centre is (87.5, 10), and the triangle
    // runs from (82.5, 6) and (92.5, 6) down to (87.5, 14).
    const QPointF c(f.x() + f.width() - b / 2, f.y() + f.height() / 2);
    return QPolygonF({c + QPointF(-5, -4), c + QPointF(5, -4), c + QPointF(0, 4)});
}

void GXHUDComboBoxCell::drawWithFrame(QPainter& painter, const QRectF& frame, bool editing)
{
    const QRectF working = workingFrame(frame);
    const QPainterPath path = textPath(frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The control's text part is always filled: the cell's own answer to "draws background" is no,
    // but the flag set on it decides.
    if (m_background)
        painter.fillPath(path, backgroundColor(editing));
    if (m_bordered)
        drawBorderWithPath(painter, path, editing);
    painter.restore();
    // Drawn last because the button overlaps the text part's right border: with the numbers of
    // textPath() that line covers x 79 to 80, and the button begins at 79.
    drawButtonWithFrame(painter, working);
}

void GXHUDComboBoxCell::drawBorderWithPath(QPainter& painter, const QPainterPath& path, bool)
{
    const QColor stroke = m_enabled ? GXComboBoxColors::normalBorderColor() : GXComboBoxColors::grayoutBorderColor();
    painter.strokePath(path, QPen(stroke, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
}

void GXHUDComboBoxCell::drawButtonWithFrame(QPainter& painter, const QRectF& f)
{
    // Expects the working frame, not the control's bounds; only the right corners are rounded, so
    // the left side meets the text part squarely.
    const double b = std::trunc(buttonWidth());
    const double x0 = f.x() + f.width() - b;
    const double r = 2.0;
    QPainterPath path;
    path.moveTo(x0, f.y());
    path.lineTo(f.right() - r, f.y());
    path.arcTo(QRectF(f.right() - 2 * r, f.y(), 2 * r, 2 * r), 90, -90);
    path.lineTo(f.right(), f.bottom() - r);
    path.arcTo(QRectF(f.right() - 2 * r, f.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(x0, f.bottom());
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, m_enabled ? GXComboBoxColors::normalButtonBackgroundColor()
                                     : GXComboBoxColors::grayoutButtonBackgroundColor());
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrowColor());
    painter.drawPolygon(arrowPolygon(f));
    painter.restore();
}

bool GXHUDComboBoxCell::ptInButton(const QPointF& p, const QRectF& bounds) const
{
    const double b = buttonWidth();
    // Takes a point in control coordinates. A regular 100 by 22 control gives x 83 to 100 and y 2
    // to 21.
    return QRectF(bounds.width() - b, 2, b, bounds.height() - 3).contains(p);
}

bool GXHUDComboBoxCell::ptInText(const QPointF& p, const QRectF& bounds) const
{
    return QRectF(bounds.x(), 2, bounds.width() - buttonWidth(), bounds.height() - 3).contains(p);
}
