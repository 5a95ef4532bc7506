/*
 * Computes where a slider's bar and knob lie and paints them from a parts image and the zoom bar
 * colours. Value, range and width are passed in with each call; the cell itself remembers the
 * look: control size, tick position, enabled and mouse state. The knob rectangle is first worked
 * out in flipped coordinates and then turned into the one used for both drawing and hit-testing.
 */
#include "controls/hud/GXHUDSliderCell.h"

#include "controls/appearance/GXPartsImage.h"
#include "controls/appearance/GXZoombarColors.h"

#include <QPainter>

GXHUDSliderCell::GXHUDSliderCell()
{
    setKnobPartsImage(GXPartsImage::libraryPartsImage(QStringLiteral("BottomView_ScaleSlider_Thumb")));
}

void GXHUDSliderCell::setKnobPartsImage(std::shared_ptr<GXPartsImage> image)
{
    m_knobPartsImage = std::move(image);
    // Reads the member, since the argument has been moved from. The size is in device-independent
    // points, so a high-resolution image does not give a larger knob; a missing image gives an
    // empty size.
    m_knobSize = m_knobPartsImage && !m_knobPartsImage->normalResource().isNull()
        ? m_knobPartsImage->normalResource().deviceIndependentSize()
        : QSizeF();
}

// The value is in flipped coordinates: unless the ticks are below, knobDrawRect negates it.
// Regular size without ticks gives -2 here and is drawn at y = 2.
double GXHUDSliderCell::knobTopMargin() const
{
    if (m_tickPosition == NoTicks) {
        switch (m_controlSize) {
        case Regular:
            return -2;
        case Small:
            return 1;
        case Mini:
            return 4;
        default:
            return 0;
        }
    }
    if (m_controlSize == Regular)
        return m_tickPosition == TicksBelow ? 0 : -9;
    if (m_controlSize == Small || m_controlSize == Mini)
        return m_tickPosition == TicksBelow ? -3 : -4;
    return 0;
}

// Unlike the knob's margin, this one is used for drawing as it is, with no mirroring.
double GXHUDSliderCell::barTopMargin() const
{
    if (m_tickPosition == NoTicks) {
        switch (m_controlSize) {
        case Regular:
            return 8;
        case Small:
            return 5;
        case Mini:
            return 3;
        default:
            return 0;
        }
    }
    if (m_controlSize == Regular)
        return m_tickPosition == TicksBelow ? 5 : 15;
    if (m_controlSize == Small || m_controlSize == Mini)
        return m_tickPosition == TicksBelow ? 2 : 10;
    return 0;
}

QRectF GXHUDSliderCell::knobRectFlipped(double value, double minimum, double maximum, double boundsWidth) const
{
    const double span = maximum - minimum;
    // The knob travels the width less its own, so it stays inside at both ends: value 50 of 0 to
    // 200, width 120 and knob 20 give x = 25. An empty range puts it at 0.
    const double x = span != 0 ? (value - minimum) * (boundsWidth - m_knobSize.width()) / span : 0.0;
    return QRectF(x, knobTopMargin(), m_knobSize.width(), m_knobSize.height());
}

QRectF GXHUDSliderCell::knobDrawRect(double value, double minimum, double maximum, double boundsWidth) const
{
    QRectF r = knobRectFlipped(value, minimum, maximum, boundsWidth);
    // Without tick marks or with them above, the knob is drawn mirrored across y = 0.
    if (m_tickPosition != TicksBelow)
        r.moveTop(-r.y());
    return r;
}

QImage GXHUDSliderCell::knobImage() const
{
    if (!m_knobPartsImage)
        return {};
    // Disabled is tested first and wins over a mouse state left behind. Hover and press share one
    // image.
    if (!m_enabled)
        return m_knobPartsImage->grayout();
    if (m_mouseState == 1 || m_mouseState == 2)
        return m_knobPartsImage->select();
    return m_knobPartsImage->normal();
}

// Tests the same rectangle that is drawn, so the mirroring is already taken into account.
bool GXHUDSliderCell::ptInKnob(const QPointF& point, double value, double minimum, double maximum,
                               double boundsWidth) const
{
    return knobDrawRect(value, minimum, maximum, boundsWidth).contains(point);
}

void GXHUDSliderCell::drawBarInside(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The bar is 4 points high and runs the full width from x = 0, under the knob's whole travel.
    painter.fillRect(QRectF(0, barTopMargin(), rect.width(), 4),
                     m_enabled ? GXZoombarColors::normalBackgroundColor() : GXZoombarColors::grayoutBackgroundColor());
    painter.restore();
}

void GXHUDSliderCell::drawWithFrame(QPainter& painter, const QRectF& frame, double value, double minimum, double maximum)
{
    // The bar goes first so that the knob covers it; without a knob image the bar is still drawn.
    drawBarInside(painter, frame);
    const QImage image = knobImage();
    if (image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(knobDrawRect(value, minimum, maximum, frame.width()), image);
    painter.restore();
}
