/*
 * Keeps the look of a text cell as a few flags and a set of colour slots, and paints its box from
 * them. A change of colour type or editable flag, and every background setting, runs updateColor,
 * which refills the slots. The enabled, mouse and binding flags are read only when drawing, so
 * they need no refill. drawWithFrame builds one outline and hands it to the background and then to
 * the border, while drawingTextColor picks the slot for the text.
 */
#include "controls/text/GXHUDTextFieldCell.h"

#include "controls/appearance/GXColorType0FontColors.h"
#include "controls/appearance/GXColorType1FontColors.h"
#include "controls/appearance/GXTextBoxColors.h"

#include <QPainter>

#include <cmath>

GXHUDTextFieldCell::GXHUDTextFieldCell()
{
    m_verticalAlignment = AlignCenter;
    // m_colorType starts at 0, so this call gets past the same-type check and fills the slots. If
    // it started at 1, they would stay unfilled.
    setColorType(1);
}

GXHUDTextFieldCell::~GXHUDTextFieldCell() = default;

void GXHUDTextFieldCell::setColorType(unsigned type)
{
    if (type == m_colorType)
        return;
    m_colorType = type;
    updateColor(type);
}

void GXHUDTextFieldCell::setEditable(bool editable)
{
    if (editable == m_editable)
        return;
    m_editable = editable;
    // The type is the same, but isTextBox may now answer differently, and that decides which
    // tables are read.
    updateColor(m_colorType);
}

void GXHUDTextFieldCell::setDrawsBackground(bool draws)
{
    m_background = draws;
    updateColor(m_colorType);
}

// Sets only the slots named in the branch taken; the others keep their earlier colours. A text box
// leaves the click slot alone, and a label of a type other than 1, 2 or 3 changes no slot.
void GXHUDTextFieldCell::updateColor(unsigned type)
{
    const bool dim = type == 2 || type == 3;
    if (isTextBox()) {
        if (type == 1 || dim) {
            m_fontColor.setGrayout(GXTextBoxColors::grayoutFontColor());
            m_fontColor.setSelect(GXTextBoxColors::selectFontColor());
            m_fontColor.setEdit(GXTextBoxColors::editFontColor());
            if (type == 1) {
                m_fontColor.setMouseOver(GXTextBoxColors::mouseOverFontColor());
                m_fontColor.setNormal(GXTextBoxColors::normalFontColor());
            } else {
                // A dim text box differs from type 1 only in these two slots, which come from the
                // table that dim labels use.
                m_fontColor.setMouseOver(GXColorType1FontColors::mouseOverColor());
                m_fontColor.setNormal(GXColorType1FontColors::normalColor());
            }
        } else {
            m_fontColor.setGrayout(GXTextBoxColors::grayoutFontColor());
            m_fontColor.setSelect(GXTextBoxColors::selectFontColor());
            m_fontColor.setEdit(GXTextBoxColors::editFontColor());
        }
    } else if (type == 1) {
        m_fontColor.setGrayout(GXColorType0FontColors::grayoutColor());
        m_fontColor.setSelect(GXColorType0FontColors::selectColor());
        m_fontColor.setEdit(GXColorType0FontColors::editColor());
        m_fontColor.setMouseOver(GXColorType0FontColors::mouseOverColor());
        m_fontColor.setNormal(GXColorType0FontColors::normalColor());
        m_fontColor.setClick(GXColorType0FontColors::clickColor());
    } else if (dim) {
        m_fontColor.setGrayout(GXColorType1FontColors::grayoutColor());
        m_fontColor.setSelect(GXColorType1FontColors::selectColor());
        m_fontColor.setEdit(GXColorType1FontColors::editColor());
        m_fontColor.setMouseOver(GXColorType1FontColors::mouseOverColor());
        m_fontColor.setNormal(GXColorType1FontColors::normalColor());
        m_fontColor.setClick(GXColorType1FontColors::clickColor());
    }
    // Replaces whatever setTextColor stored before, so a caller's own colour has to be set after
    // the type, the editable flag and the background.
    m_textColor = m_fontColor.normal();
}

QPainterPath GXHUDTextFieldCell::outlinePath(const QRectF& frame)
{
    QPainterPath path;
    // The half-pixel inset keeps a line of width 1 inside the frame: a 100 by 20 frame at the
    // origin gives a 99 by 19 box at 0.5, whose top line covers 0 to 1.
    path.addRoundedRect(QRectF(frame.x() + 0.5, frame.y() + 0.5, frame.width() - 1, frame.height() - 1), 2, 2);
    return path;
}

void GXHUDTextFieldCell::drawWithFrame(QPainter& painter, const QRectF& frame, bool editing)
{
    const QPainterPath path = outlinePath(frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill comes before the border so that it does not cover the inner half of the line. The
    // border call needs no test here, as drawBorderWithPath makes its own.
    if (m_background || editing)
        drawBackgroundWithPath(painter, path, editing);
    drawBorderWithPath(painter, path, editing);
    painter.restore();
}

void GXHUDTextFieldCell::drawBackgroundWithPath(QPainter& painter, const QPainterPath& path, bool editing)
{
    // Types 2 and 3 get a fill only while editing, even when the cell is a text box.
    QColor fill;
    if (editing)
        fill = GXTextBoxColors::editBackgroundColor();
    else if (m_colorType == 2 || m_colorType == 3)
        return;
    else
        fill = m_enabled ? GXTextBoxColors::normalBackgroundColor() : GXTextBoxColors::grayoutBackgroundColor();
    painter.fillPath(path, fill);
}

void GXHUDTextFieldCell::drawBorderWithPath(QPainter& painter, const QPainterPath& path, bool editing)
{
    QColor stroke;
    if (editing)
        stroke = GXTextBoxColors::editBorderColor();
    else if (!m_background || m_colorType == 2 || m_colorType == 3)
        return;
    else
        stroke = m_enabled ? GXTextBoxColors::normalBorderColor() : GXTextBoxColors::grayoutBorderColor();
    painter.strokePath(path, QPen(stroke, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
}

double GXHUDTextFieldCell::verticalAlignmentMargin(const QRectF& frame, const QSizeF& stringSize, bool) const
{
    switch (m_verticalAlignment) {
    case AlignCenter:
        // Rounds down twice to land on a whole pixel: a frame 22 high with text 16 high gives
        // floor(21.5) = 21, then floor(5 * 0.5) = 2. Text taller than the frame gives a negative
        // margin.
        return std::floor(float((std::floor(frame.height() - 0.5) - stringSize.height()) * 0.5));
    case AlignBottom:
        return frame.height() - stringSize.height();
    case AlignOffset:
        return frame.y() + m_topOffset;
    default:
        return 0;
    }
}

// The first state that applies wins: editing, then a bound colour, then disabled, then the mouse.
// A disabled cell therefore shows no mouse-over colour.
QColor GXHUDTextFieldCell::drawingTextColor(bool editing) const
{
    if (editing)
        return m_fontColor.edit();
    if (m_textColorBinding)
        return m_textColor;
    if (!m_enabled)
        return m_editable ? m_fontColor.normal() : m_fontColor.grayout();
    return m_mouseEntered ? m_fontColor.mouseOver() : m_fontColor.normal();
}

QColor GXHUDTextFieldCell::selectionBackgroundColor() const
{
    return GXTextBoxColors::selectBackgroundColor();
}

QColor GXHUDTextFieldCell::insertionPointColor() const
{
    return GXTextBoxColors::InsertionPointColor();
}

void GXHUDTextFieldCell::setPlaceholderString(const QString& placeholder, bool shownByTextField)
{
    // A cell not shown by a text field also loses the placeholder it had.
    m_placeholder = shownByTextField ? placeholder : QString();
}
