/*
 * Draws pictures, keeps small helper widgets aligned with the widgets they decorate, and holds the
 * geometry for both. The thumbnail, badge and box views install themselves as event filters on a
 * parent or target, and each relevant resize or move leads to a fresh placement. The container
 * instead reacts to its own resize, lays out its inner view and then corrects its own height.
 * Placement arithmetic for thumbnail, badge and container sits in static functions that touch no
 * widget, so it can be used without one. Wherever setting a geometry could re-enter the same code,
 * a flag cuts the recursion short.
 */
#include "controls/collection/GXThumbnailDecorations.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

// --- GXImageView -----------------------------------------------------------------------------------

GXImageView::GXImageView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void GXImageView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void GXImageView::setImageScaling(int scaling)
{
    m_imageScaling = scaling;
    update();
}

// Only proportional mode shrinks, and it never enlarges: in a 100x100 rect a 400x200 image becomes
// 100x50, starting 25 below the top, while a 50x50 image keeps its size and is centred. With
// ScaleNone a larger image reaches past the rect on all sides, since nothing here clips it.
void GXImageView::drawImage(QPainter* painter, const QRectF& rect, const QImage& image, int scaling)
{
    if (image.isNull() || rect.isEmpty())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (scaling == ScaleAxesIndependently) {
        painter->drawImage(rect, image);
        return;
    }
    QSizeF size(image.size());
    if (scaling == ScaleProportionally && (size.width() > rect.width() || size.height() > rect.height()))
        size.scale(rect.size(), Qt::KeepAspectRatio);
    const QRectF target(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter->drawImage(target, image);
}

void GXImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawImage(&painter, rect(), m_image, m_imageScaling);
}

// --- GXThumbnailImageView ----------------------------------------------------------------------------

GXThumbnailImageView::GXThumbnailImageView(QWidget* parent)
    : GXImageView(parent)
{
    setAcceptDrops(false);
    // The frame already has the picture's proportions, so filling it on both axes distorts by no
    // more than the rounding to whole pixels.
    setImageScaling(ScaleAxesIndependently);
    if (parent)
        parent->installEventFilter(this);
    fit();
}

void GXThumbnailImageView::setMargin(int margin)
{
    m_margin = margin;
    fit();
}

void GXThumbnailImageView::setImage(const QImage& image)
{
    // The base must store the picture first, because fit() reads its size through image().
    GXImageView::setImage(image);
    fit();
}

// The width is tried first, and the height decides only if the result would be too tall. In a
// 200x150 superview with margin 4, 192x142 is free: a 288x192 picture gives 192x128 at (4, 11), a
// 192x288 one gives 94x142 at (53, 4). An empty picture size takes the whole free area.
QRect GXThumbnailImageView::fittedFrame(const QSizeF& superSize, const QSizeF& imageSize, int margin)
{
    const double w = superSize.width() - 2.0 * margin;
    const double h = superSize.height() - 2.0 * margin;
    double width = w;
    double height = h;
    if (imageSize.width() > 0 && imageSize.height() > 0) {
        const double r = imageSize.width() / imageSize.height();
        if (w / r <= h) {
            width = w;
            height = w / r;
        } else {
            width = h * r;
            height = h;
        }
    }
    // Margins larger than the superview make the free size negative; the frame then still measures
    // at least one pixel.
    const int iw = std::max(1, int(width));
    const int ih = std::max(1, int(height));
    const int x = int((superSize.width() - iw) / 2);
    const int y = int((superSize.height() - ih) / 2);
    return QRect(x, y, iw, ih);
}

void GXThumbnailImageView::fit()
{
    if (m_frameChanging || !parentWidget())
        return;
    // If the new geometry makes the parent resize, the event filter calls back into fit(); the
    // flag ends that loop.
    m_frameChanging = true;
    setGeometry(fittedFrame(QSizeF(parentWidget()->size()), QSizeF(image().size()), m_margin));
    m_frameChanging = false;
}

bool GXThumbnailImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fit();
    // False lets the watched widget go on to handle the event itself.
    return false;
}

void GXThumbnailImageView::drawMissingOutline(QPainter* painter, const QRectF& bounds)
{
    QPen pen(QColor(72, 72, 72));
    pen.setWidthF(2.0);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The two-pixel pen straddles its path, so an inset of one keeps the whole stroke inside the
    // bounds.
    painter->drawRect(bounds.adjusted(1, 1, -1, -1));
}

void GXThumbnailImageView::paintEvent(QPaintEvent* event)
{
    if (!image().isNull()) {
        GXImageView::paintEvent(event);
        return;
    }
    // Opened only after the early return, as the base class uses its own painter and a widget
    // takes one at a time.
    QPainter painter(this);
    drawMissingOutline(&painter, rect());
}

// --- GXThumbnailIconView -----------------------------------------------------------------------------

GXThumbnailIconView::GXThumbnailIconView(QWidget* parent, int position)
    : GXImageView(parent)
    , m_position(position)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setImageScaling(ScaleNone);
}

void GXThumbnailIconView::setTargetView(QWidget* target)
{
    // The old target must stop reporting, or its moves would still trigger place(). The pointer
    // turns null by itself once a target is destroyed.
    if (m_targetView)
        m_targetView->removeEventFilter(this);
    m_targetView = target;
    if (target) {
        target->installEventFilter(this);
        place();
    }
}

void GXThumbnailIconView::setPosition(int position)
{
    m_position = position;
    place();
}

// The margins are lower limits for the left and top only; nothing holds the badge back at the
// right or bottom. With zero margins, a LeftTop badge on a target at (30, 20) lands at (20, 10),
// and on one at (4, 4) the computed (-6, -6) becomes (0, 0). An unknown position means the
// superview's bottom left corner.
QPointF GXThumbnailIconView::badgeOrigin(const QRectF& t, const QSizeF& badge, int position, const QSizeF& superSize,
                                         double leftMargin, double topMargin)
{
    const double w = badge.width();
    const double h = badge.height();
    QPointF origin;
    switch (position) {
    case LeftTop: origin = QPointF(t.left() - 10, t.top() - 10); break;
    case LeftBottom: origin = QPointF(t.left() + 2, t.bottom() - 2 - h); break;
    case RightTop: origin = QPointF(t.right() - w, t.top()); break;
    case RightBottom: origin = QPointF(t.right() - w, t.bottom() - h); break;
    default: origin = QPointF(0, superSize.height() - h); break;
    }
    if (origin.x() < leftMargin)
        origin.setX(leftMargin);
    if (origin.y() < topMargin)
        origin.setY(topMargin);
    return origin;
}

void GXThumbnailIconView::place()
{
    if (!m_targetView || !parentWidget())
        return;
    // Goes through window coordinates, so target and badge may have different parents, but the
    // badge's parent must lie in the target's window.
    const QRect target(parentWidget()->mapFrom(m_targetView->window(),
                                               m_targetView->mapTo(m_targetView->window(), QPoint(0, 0))),
                       m_targetView->size());
    move(badgeOrigin(QRectF(target), QSizeF(size()), m_position, QSizeF(parentWidget()->size()), m_leftMargin,
                     m_topMargin)
             .toPoint());
}

bool GXThumbnailIconView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_targetView && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return false;
}

// --- GXFitBox ----------------------------------------------------------------------------------------

GXFitBox::GXFitBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::Box);
}

void GXFitBox::setTargetView(QWidget* target)
{
    if (m_targetView)
        m_targetView->removeEventFilter(this);
    m_targetView = target;
    if (target) {
        target->installEventFilter(this);
        fit();
    }
}

void GXFitBox::fit()
{
    if (m_frameChanging || !m_targetView)
        return;
    m_frameChanging = true;
    const int border = frameWidth();
    // geometry() is relative to the target's parent, so the box must share that parent. With a
    // border of 1, a 100x50 target at (10, 10) gets a 102x52 box at (9, 9).
    setGeometry(m_targetView->geometry().adjusted(-border, -border, border, border));
    m_frameChanging = false;
}

bool GXFitBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_targetView && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        fit();
    return false;
}

// --- GXAspectKeepView --------------------------------------------------------------------------------

GXAspectKeepView::GXAspectKeepView(QWidget* parent)
    : QWidget(parent)
{
}

// Call this once both widgets have their intended sizes, as the current layout becomes the
// template. A 200x170 container with a 180x120 view at (10, 10) yields margins of 10 left, top and
// right, 40 at the bottom, and a rate of 1.5.
void GXAspectKeepView::setKeepView(QWidget* keepView)
{
    m_keepView = keepView;
    if (!keepView)
        return;
    const QRect k = keepView->geometry();
    m_leftMargin = k.x();
    m_topMargin = k.y();
    m_rightMargin = width() - k.width() - k.x();
    m_bottomMargin = height() - k.height() - k.y();
    m_keepAspectRate = k.height() > 0 ? double(k.width()) / k.height() : 1.0;
}

// A rate of zero or less is treated as a square.
double GXAspectKeepView::heightForKeepWidth(double keepWidth, double rate, double topMargin, double bottomMargin)
{
    // Portrait content keeps its proportions too: the width is divided by the rate always.
    return (rate > 0 ? keepWidth / rate : keepWidth) + topMargin + bottomMargin;
}

// The height asked for is overruled by the one derived from the width. With margins of 10, 10, 10
// and 40 and a rate of 1.5, a width of 320 leaves 300 for the inner view, which becomes 200 high,
// and the container 250.
void GXAspectKeepView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_frameChanging || !m_keepView)
        return;
    m_frameChanging = true;
    const double keepWidth = width() - m_leftMargin - m_rightMargin;
    const int h = int(std::round(heightForKeepWidth(keepWidth, m_keepAspectRate, m_topMargin, m_bottomMargin)));
    m_keepView->setGeometry(int(m_leftMargin), int(m_topMargin), int(keepWidth), h - int(m_topMargin + m_bottomMargin));
    // This resize can re-enter the handler, which then stops at the flag; the inner view has
    // already been placed for the final height.
    if (h != height())
        resize(width(), h);
    m_frameChanging = false;
}
