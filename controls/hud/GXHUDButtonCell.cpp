/*
 * Picks colours and images from a few state flags and paints a button in the order outline, image,
 * title. The owner sets the flags, font and title first and then calls drawWithFrame(); nothing
 * here follows the pointer or the keys. The type decides where the image comes from: check boxes
 * and radio buttons use library sets chosen by m_state, MomentaryPushIn uses its parts-image set
 * if it has one, and other types get the plain image.
 */
#include "controls/hud/GXHUDButtonCell.h"

#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXBasicColors.h"
#include "controls/appearance/GXFontColors.h"
#include "controls/appearance/GXPartsImage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

// Runs clockwise from the middle of the bottom edge. A side that is not rounded gets two square
// corners.
QPainterPath GXHUDButtonCell::outlinePath(const QRectF& r, bool roundLeft, bool roundRight)
{
    const qreal radius = 2.0;
    QPainterPath path;
    path.moveTo(r.center().x(), r.bottom());
    if (roundLeft) {
        path.lineTo(r.left() + radius, r.bottom());
        // Qt counts arc angles counter-clockwise from three o'clock, so -90 from 270 runs from the
        // bottom to the left. With left 0.5 and bottom 19.5, the line above ends at (2.5, 19.5),
        // exactly where the arc in its 4 by 4 box begins, so no stray segment joins them.
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * radius, 2 * radius, 2 * radius), 270, -90);
        path.lineTo(r.left(), r.top() + radius);
        path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
    } else {
        path.lineTo(r.bottomLeft());
        path.lineTo(r.topLeft());
    }
    if (roundRight) {
        path.lineTo(r.right() - radius, r.top());
        path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
        path.lineTo(r.right(), r.bottom() - radius);
        path.arcTo(QRectF(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
    } else {
        path.lineTo(r.topRight());
        path.lineTo(r.bottomRight());
    }
    path.closeSubpath();
    return path;
}

GXHUDButtonCell::GXHUDButtonCell()
{
    m_font = interfaceFont(11);
    // No subclass override can be reached from a base constructor, so a subclass with other
    // colours or images has to apply them itself.
    GXHUDButtonCell::initSettings();
}

GXHUDButtonCell::~GXHUDButtonCell() = default;

void GXHUDButtonCell::initSettings()
{
    m_normalFontColor = GXFontColors::normalColor();
    m_mouseOverFontColor = GXFontColors::mouseOverColor();
    m_clickFontColor = GXFontColors::clickColor();
    m_grayoutFontColor = GXFontColors::grayoutColor();
    m_roundSide = RoundBoth;
    m_checkBoxOnImage = GXPartsImage::libraryPartsImage(QStringLiteral("CheckBox_Checked"), QStringLiteral("PNG"));
    m_checkBoxOffImage = GXPartsImage::libraryPartsImage(QStringLiteral("CheckBox_Unchecked"), QStringLiteral("PNG"));
    m_radioOnImage = GXPartsImage::libraryPartsImage(QStringLiteral("RadioButton_Checked"), QStringLiteral("png"));
    m_radioOffImage = GXPartsImage::libraryPartsImage(QStringLiteral("RadioButton_Unchecked"), QStringLiteral("png"));
    setButtonColor();
}

void GXHUDButtonCell::setButtonType(int type)
{
    m_buttonType = type;
    // Push on/push off and on/off show their state by background and grey level.
    m_showsStateByBackgroundAndGray = type == PushOnPushOff || type == OnOff;
    m_highlightsByNothing = false;
    if (type == Switch || type == Radio) {
        m_imagePosition = ImageLeft;
        m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    setButtonColor();
}

void GXHUDButtonCell::setButtonColor()
{
    // Uses up the flag left by setButtonType(): it turns into m_isToggle and is cleared, so a
    // further call finds nothing to do here.
    if (m_showsStateByBackgroundAndGray) {
        m_isToggle = true;
        m_showsStateByBackgroundAndGray = false;
    }
    if (m_buttonType != Switch && m_buttonType != Radio)
        m_highlightsByNothing = true;
}

// GXHUDButton makes itself checkable from this answer; a type not listed acts as a momentary push.
bool GXHUDButtonCell::flipsStateOnClick() const
{
    switch (m_buttonType) {
    case PushOnPushOff:
    case Toggle:
    case Switch:
    case Radio:
    case OnOff:
        return true;
    default:
        return false;
    }
}

void GXHUDButtonCell::setHoldLock(bool lock)
{
    const bool was = m_holdLock;
    m_holdLock = lock;
    // Only a change from locked to unlocked turns the button off. Unlocking a cell that was not
    // locked leaves a state of 1 alone.
    if (was && !lock && m_state == 1)
        m_state = 0;
}

QColor GXHUDButtonCell::outlineColor() const
{
    // Disabled wins over pressed, and pressed over pointer-over. The on state has no outline
    // colour of its own.
    if (!m_enabled)
        return GXBasicColors::grayoutColor();
    if (m_highlighted)
        return GXBasicColors::clickColor();
    if (m_mouseEntered)
        return GXBasicColors::mouseOverColor();
    return GXBasicColors::normalColor();
}

QColor GXHUDButtonCell::titleColor() const
{
    if (!m_enabled)
        return m_grayoutFontColor;
    if (m_highlighted)
        return m_clickFontColor;
    // A toggle that is on shows the pointer-over colour even when the pointer is elsewhere.
    if (m_buttonType == MomentaryPushIn && m_isToggle && m_state == 1)
        return m_mouseOverFontColor;
    if (m_mouseEntered)
        return m_mouseOverFontColor;
    return m_normalFontColor;
}

QImage GXHUDButtonCell::pushStateImage(const GXPartsImage& set) const
{
    return pushStateResource(set).image();
}

const ResourceImage& GXHUDButtonCell::pushStateResource(const GXPartsImage& set) const
{
    if (!m_enabled)
        return set.grayoutResource();
    if (m_highlighted)
        return set.clickResource();
    // Hold ranks above pointer-over, so moving the pointer onto a toggle that is on does not
    // change its picture.
    if (m_isToggle && m_state == 1)
        return set.holdResource();
    if (m_mouseEntered)
        return set.selectResource();
    return set.normalResource();
}

QImage GXHUDButtonCell::stateImage(const QImage& fallback) const
{
    return stateResource(fallback).image();
}

ResourceImage GXHUDButtonCell::stateResource(const ResourceImage& fallback) const
{
    if (m_buttonType == Switch) {
        // On and off are separate sets here, so the hold image plays no part. A missing set gives
        // an empty resource, not the fallback.
        const auto& set = m_state == 1 ? m_checkBoxOnImage : m_checkBoxOffImage;
        if (!set)
            return {};
        if (!m_enabled)
            return set->grayoutResource();
        if (m_highlighted)
            return set->clickResource();
        if (m_mouseEntered)
            return set->selectResource();
        return set->normalResource();
    }
    if (m_buttonType == Radio) {
        const auto& set = m_state == 1 ? m_radioOnImage : m_radioOffImage;
        if (!set)
            return {};
        // For a radio button the pointer-over image wins over the pressed one.
        if (!m_enabled)
            return set->grayoutResource();
        if (m_mouseEntered)
            return set->selectResource();
        if (m_highlighted)
            return set->clickResource();
        return set->normalResource();
    }
    // A parts-image set counts for this type alone; other push types get the fallback even when a
    // set is present.
    if (m_buttonType == MomentaryPushIn && m_partsImage)
        return pushStateResource(*m_partsImage);
    return fallback;
}

QRectF GXHUDButtonCell::imageRectForBounds(const QRectF& frame, const QImage& image) const
{
    if (image.isNull() || m_imagePosition == NoImage)
        return {};
    QSizeF size = image.deviceIndependentSize();
    // Images shrink to fit but are not enlarged: 40 by 40 in a frame of 30 by 20 becomes 20 by 20,
    // and when centred starts 5 from the left.
    if (size.width() > frame.width() || size.height() > frame.height())
        size.scale(frame.size(), Qt::KeepAspectRatio);
    if (m_imagePosition == ImageLeft)
        return QRectF(frame.left() + 2, frame.center().y() - size.height() / 2, size.width(), size.height());
    return QRectF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2, size.width(),
                  size.height());
}

QRectF GXHUDButtonCell::titleRectForBounds(const QRectF& frame) const
{
    if (m_imagePosition == ImageLeft) {
        // Title to the right of a check-box or radio bitmap.
        const QSize checkBox = m_checkBoxOffImage ? m_checkBoxOffImage->normalResource().size() : QSize();
        // The unchecked check-box image gives the width for radio buttons too, with 14 standing in
        // when there is none.
        const qreal imageWidth = checkBox.isEmpty() ? 14 : checkBox.width();
        // The 6 is the image's inset of 2 plus a gap of 4: an image 14 wide spans 2 to 16, and the
        // title starts at 20.
        return frame.adjusted(imageWidth + 6, 0, 0, 0);
    }
    return frame.adjusted(4, 0, -4, 0);
}

void GXHUDButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame)
{
    drawBezelWithFrame(painter, frame);
    const QImage image = stateResource(m_image).image();
    if (!image.isNull() && m_imagePosition != NoImage)
        drawImage(painter, image, imageRectForBounds(frame, image));
    if (!m_title.isEmpty() && m_imagePosition != ImageOnly)
        drawTitle(painter, m_title, titleRectForBounds(frame));
}

void GXHUDButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame)
{
    if (!m_bordered)
        return;
    // A pen 1 wide is centred on its path. For a frame from 0 to 100 the path runs from 0.5 to
    // 99.5, so the stroke fills whole pixels and stays inside the frame.
    const QRectF inset(frame.x() + 0.5, frame.y() + 0.5, frame.width() - 1, frame.height() - 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outlineColor(), 1, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outlinePath(inset, m_roundSide & RoundLeft, m_roundSide & RoundRight));
    painter.restore();
}

QRectF GXHUDButtonCell::drawTitle(QPainter& painter, const QString& title, const QRectF& frame)
{
    if (!m_hasDrawFont)
        setDrawFont(m_font);
    // The margins are added as they are, so moving the text 4 to the right without moving its
    // right edge takes a width margin of -4.
    const QRectF r(frame.x() + m_textXMargin, frame.y() + m_textYMargin, frame.width() + m_textWidthMargin,
                   frame.height() + m_textHeightMargin);
    painter.save();
    painter.setFont(m_drawFont);
    painter.setPen(titleColor());
    painter.drawText(r, int(m_alignment) | Qt::TextSingleLine, title);
    painter.restore();
    // The caller gets back the frame it passed in, without the margins.
    return frame;
}

void GXHUDButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame)
{
    QRectF r = frame;
    // Check-box and radio images sit 1 higher than the centred rectangle.
    if (m_buttonType == Switch || m_buttonType == Radio)
        r.translate(0, -1);
    // The image is stretched to this rectangle, so the width and height margins change its size: a
    // width margin of -4 draws an image 20 wide at 16.
    r = QRectF(r.x() + m_imageXMargin, r.y() + m_imageYMargin, r.width() + m_imageWidthMargin,
               r.height() + m_imageHeightMargin);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(r, image);
    painter.restore();
}
