/*
 * Paints a push button as a flat rounded plate. The set-up fixes the title colours and the shape,
 * and each drawing asks plateColor once for the colour that outline and plate share.
 */
#include "app/navigationwindow/SelectMenuButtonCell.h"

#include "controls/appearance/GXColorMaker.h"

#include <QPainter>
#include <QPainterPath>

SelectMenuButtonCell::SelectMenuButtonCell()
{
    SelectMenuButtonCell::initSettings();
}

void SelectMenuButtonCell::initSettings()
{
    // Unlike the base, no check-box or radio images: this cell is only ever a push button.
    setNormalFontColor(Qt::black);
    setMouseOverFontColor(Qt::black);
    setClickFontColor(Qt::black);
    setGrayoutFontColor(Qt::black);
    setRoundSide(RoundBoth);
    setButtonColor();
}

QColor SelectMenuButtonCell::plateColor() const
{
    if (!isEnabled())
        return GXColorMaker::grey(64);
    // Disabled was tested first and a highlighted button is left out here, so only an enabled,
    // unpressed button turns white under the pointer.
    if (!isHighlighted() && mouseEntered())
        return Qt::white;
    return GXColorMaker::grey(160);
}

void SelectMenuButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame)
{
    const QColor color = plateColor();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (isBordered()) {
        // The half-pixel inset keeps the 1-pixel stroke inside the frame: a frame from 0 to 100 is
        // outlined from 0.5 to 99.5.
        const QRectF half(frame.x() + 0.5, frame.y() + 0.5, frame.width() - 1, frame.height() - 1);
        painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outlinePath(half, roundSide() & RoundLeft, roundSide() & RoundRight));
    }
    QPainterPath plate;
    plate.addRoundedRect(frame.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
    painter.fillPath(plate, color);
    painter.restore();
}
