/*
 * Draws one selectable cell of the format strip and turns a left press or a plain Space into a
 * request to the strip. The item does not mark itself selected: the request goes to the parent's
 * notifyItemChanged, and the result comes back through setSelected. The mouse handlers keep a
 * hover and a pressed flag, and paintEvent picks the colours from these and from the selected
 * state. A cell has no name, picture or keyboard focus until setInfoWithLayoutName has run.
 */
#include "printplugin/format/HorizontalPrintLayoutFormatViewItem.h"

#include "common/ui/InterfaceFont.h"
#include "printplugin/format/HorizontalPrintLayoutFormatView.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "controls/appearance/GXBasicColors.h"
#include "controls/appearance/GXFontColors.h"
#include "controls/appearance/GXFrameColors.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/appearance/GXSelectFrameColors.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// A rectangle given with the origin at the lower left, in the item's Qt coordinates.
QRectF flipped(const QRectF& rect, double height)
{
    // With a height of 57, the picture rectangle (5, 3, 61, 51) gets y = 57 - 3 - 51 = 3; a y of
    // 10 would give -4.
    return QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

} // namespace

HorizontalPrintLayoutFormatViewItem::HorizontalPrintLayoutFormatViewItem(const QRect& frame, QWidget* parent)
    : QWidget(parent)
{
    setGeometry(frame);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

// The item shares ownership of the image, so the picture lives at least as long as the cell. A
// null image is allowed: paintEvent then draws the frame alone.
void HorizontalPrintLayoutFormatViewItem::setInfoWithLayoutName(const QString& name, std::shared_ptr<GXPartsImage> image,
                                                                int formatID)
{
    m_layoutName = name;
    m_partsImage = std::move(image);
    m_layoutFormat = formatID;
    setObjectName(QStringLiteral("layoutFormatItem%1").arg(formatID));
    // A Tab stop of its own, read by its name and chosen by Space (Return prints).
    setAccessibleName(name);
    setFocusPolicy(Qt::TabFocus);
    update();
}

// The deletion is deferred to the event loop, so this may run inside one of the item's own event
// handlers. Taking the item out of its parent first removes it from the strip at once, and its
// handlers then find no strip to notify.
void HorizontalPrintLayoutFormatViewItem::deleteItem()
{
    hide();
    setParent(nullptr);
    deleteLater();
}

void HorizontalPrintLayoutFormatViewItem::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void HorizontalPrintLayoutFormatViewItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    if (m_selected) {
        // The half-pixel inset keeps the 1-wide pen inside the widget: centred on 0.5, it covers 0
        // to 1 instead of being cut at the edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(r, 5, 5);
        painter.setPen(QPen(GXSelectFrameColors::frameColor(), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(GXSelectFrameColors::innerColor());
        painter.drawPath(path);
    }
    QColor colour;
    // Hover wins over selection, and the pressed colour shows only while the hover flag is set
    // too.
    if (m_isMouseEntered)
        colour = m_isMouseDown ? GXFontColors::clickColor() : GXFontColors::mouseOverColor();
    else
        colour = m_selected ? GXFontColors::selectColor() : GXFontColors::normalColor();
    const QFont font = interfaceFont(12);
    // The wrapped name is measured first so that it can be centred vertically: a text 15 high in a
    // cell 57 high starts at y = 21.
    const QRectF textBox = QFontMetricsF(font).boundingRect(QRectF(0, 0, 115, 45), Qt::TextWordWrap, m_layoutName);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(68, (h - textBox.height()) / 2, 115, textBox.height()), Qt::AlignLeft | Qt::TextWordWrap,
                     m_layoutName);

    const QRectF picture(5, 3, 61, 51);
    // Straight one-pixel lines stay sharp without antialiasing. The image is inset by 1 and the
    // frame by 2, so an opaque image drawn afterwards covers the frame, which stays visible only
    // when there is no image.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(GXFrameColors::thumbnailOuterFrameColor(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(flipped(picture.adjusted(2, 2, -2, -2), h));
    if (m_partsImage && !m_partsImage->normal().isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(flipped(picture.adjusted(1, 1, -1, -1), h), m_partsImage->normal());
    }
    if (m_isMouseEntered) {
        painter.setPen(QPen(GXBasicColors::mouseOverColor(), 2));
        painter.drawRect(flipped(picture, h));
    }
}

void HorizontalPrintLayoutFormatViewItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    m_isMouseDown = true;
    // Selection happens on the press, not on the release. With a parent of another kind the cast
    // gives null and only the look changes.
    if (auto* strip = dynamic_cast<HorizontalPrintLayoutFormatView*>(parentWidget()))
        strip->notifyItemChanged(this);
    update();
}

void HorizontalPrintLayoutFormatViewItem::keyPressEvent(QKeyEvent* event)
{
    // Other keys, and Space with a modifier, go to QWidget, which ignores them so that they travel
    // on to the parent.
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (auto* strip = dynamic_cast<HorizontalPrintLayoutFormatView*>(parentWidget()))
        strip->notifyItemChanged(this);
    update();
}

// Qt's default handler would call mousePressEvent and notify the strip a second time.
void HorizontalPrintLayoutFormatViewItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second click of a double click changes nothing.
    event->accept();
}

// Qt sends the release to the widget that took the press, even outside its rectangle, so the
// pressed flag does not stick after a drag away.
void HorizontalPrintLayoutFormatViewItem::mouseReleaseEvent(QMouseEvent*)
{
    m_isMouseDown = false;
    update();
}

void HorizontalPrintLayoutFormatViewItem::enterEvent(QEnterEvent*)
{
    m_isMouseEntered = true;
    update();
}

void HorizontalPrintLayoutFormatViewItem::leaveEvent(QEvent*)
{
    m_isMouseEntered = false;
    update();
}
