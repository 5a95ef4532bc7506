/*
 * Turns a held arrow into line-by-line scrolling and paints the fade behind it. The button fills
 * the bar and emits pressed on the press and on the repeats; scrollStep answers by moving the
 * scroll view's clip origin within the document. The position given to the constructor selects the
 * artwork, the scroll direction, the arrow's shift and the direction of the fade. Entering and
 * leaving set and reset the bar as GXHelper's cursor responder.
 */
#include "controls/hud/GXArrowScrollerSideBar.h"

#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDScrollView.h"
#include "common/util/GXHelper.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

const char* baseNameAt(int position)
{
    switch (position) {
    case 0:
        return "ArrowListBox_LeftArrowButton";
    case 1:
        return "ArrowListBox_UpArrowButton";
    case 2:
        return "ArrowListBox_RightArrowButton";
    case 3:
        return "ArrowListBox_DownArrowButton";
    default:
        return nullptr;
    }
}

} // namespace

GXArrowScrollerSideBar::GXArrowScrollerSideBar(int position, GXHUDScrollView* scrollView, QWidget* parent)
    : QWidget(parent)
    , m_position(position)
    , m_scrollView(scrollView)
    , m_button(new GXHUDButton(this))
{
    const ResourceImage image = buttonImageAt(position);
    m_imageSize = image.isNull() ? QSizeF() : image.deviceIndependentSize();
    // A momentary button that shows the arrow's state bitmaps (pointer over, pressed).
    m_button->setButtonType(GXHUDButtonCell::MomentaryPushIn);
    m_button->setBordered(false);
    // Held for 550 ms, the button steps at 0, 400, 475 and 550 ms.
    m_button->setAutoRepeat(true);
    m_button->setAutoRepeatDelay(400);
    m_button->setAutoRepeatInterval(75);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setImage(image);
    m_button->cell()->setImagePosition(GXHUDButtonCell::ImageOnly);
    setPartsImagead(position);
    // A step on the press and on every repeat while the button is held.
    connect(m_button, &QAbstractButton::pressed, this, &GXArrowScrollerSideBar::scrollStep);
    setMouseTracking(true);
}

GXArrowScrollerSideBar::~GXArrowScrollerSideBar()
{
    // A bar destroyed under the pointer may get no leave event, so it gives up the role here; the
    // check keeps it from resetting another widget's.
    if (GXHelper::hasCursorResponder(this))
        GXHelper::resetCursorResponder();
}

float GXArrowScrollerSideBar::gradientAngleAt(int position)
{
    // The angles run counter-clockwise from the right and point at the bar's outer edge;
    // paintEvent picks its direction separately.
    switch (position) {
    case 0:
        return 180.0f;
    case 1:
        return 90.0f;
    case 2:
        return 0.0f;
    case 3:
        return 270.0f;
    default:
        return 0.0f;
    }
}

ResourceImage GXArrowScrollerSideBar::buttonImageAt(int position)
{
    const char* base = baseNameAt(position);
    if (!base)
        return {};
    return GXPartsImage::libraryResource(QLatin1String(base) + QLatin1String("_N"));
}

// Changes the button's artwork alone: m_position, and so the scroll direction, and m_imageSize
// keep their values from construction.
void GXArrowScrollerSideBar::setPartsImagead(int position)
{
    const char* base = baseNameAt(position);
    if (!base)
        return;
    m_button->setPartsImage(GXPartsImage::libraryPartsImage(QLatin1String(base)));
}

void GXArrowScrollerSideBar::scrollStep()
{
    if (!m_scrollView)
        return;
    QRectF b = m_scrollView->clipBounds();
    const QRectF d = m_scrollView->documentFrame();
    switch (m_position) {
    case 0:
        b.moveLeft(b.x() - m_scrollView->horizontalLineScroll());
        break;
    case 1:
        b.moveTop(b.y() - m_scrollView->verticalLineScroll());
        break;
    case 2:
        b.moveLeft(b.x() + m_scrollView->horizontalLineScroll());
        break;
    case 3:
        b.moveTop(b.y() + m_scrollView->verticalLineScroll());
        break;
    default:
        return;
    }
    // The min stops at the document's far end, the max at 0. With a document 250 high and a clip
    // of 100, a step from 145 to 155 ends at 150. A document 80 high gives -20 and then 0, so one
    // smaller than the clip stays at the origin.
    b.moveTop(std::max(std::min(b.y(), d.height() - b.height()), 0.0));
    b.moveLeft(std::max(std::min(b.x(), d.width() - b.width()), 0.0));
    m_scrollView->setClipBoundsOrigin(b.topLeft());
}

// Half the free space is the distance from a centred image to the edge: a bar 35 wide with an
// image 15 wide gets a margin of -10 on the left and 10 on the right. The margin depends on the
// bar's size, so each resize sets it anew.
void GXArrowScrollerSideBar::placeButton()
{
    m_button->setGeometry(rect());
    const double W = width();
    const double H = height();
    const double w = m_imageSize.width();
    const double h = m_imageSize.height();
    switch (m_position) {
    case 0:
        m_button->setPartsImageXMargin(-(W - w) / 2);
        break;
    case 2:
        m_button->setPartsImageXMargin((W - w) / 2);
        break;
    case 1:
        m_button->setPartsImageYMargin(-(H - h) / 2);
        break;
    case 3:
        m_button->setPartsImageYMargin((H - h) / 2);
        break;
    default:
        break;
    }
}

void GXArrowScrollerSideBar::paintEvent(QPaintEvent*)
{
    if (!m_needsBackground)
        return;
    const QColor base = m_bgBaseColor.isValid() ? m_bgBaseColor : GXBasicWindowColors::baseColor();
    QColor clear = base;
    clear.setAlphaF(0.0f);
    // The opaque end lies at the bar's outer edge.
    const QRectF r(rect());
    QLinearGradient gradient;
    switch (m_position) {
    case 0:
        gradient = QLinearGradient(r.topRight(), r.topLeft());
        break;
    case 1:
        gradient = QLinearGradient(r.bottomLeft(), r.topLeft());
        break;
    case 2:
        gradient = QLinearGradient(r.topLeft(), r.topRight());
        break;
    default:
        gradient = QLinearGradient(r.topLeft(), r.bottomLeft());
        break;
    }
    gradient.setColorAt(0, clear);
    gradient.setColorAt(1, base);
    QPainter painter(this);
    painter.fillRect(r, gradient);
}

void GXArrowScrollerSideBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButton();
}

// Takes presses that reach the bar itself, such as those its button ignores and Qt hands to the
// parent; these step once, without repeating.
void GXArrowScrollerSideBar::mousePressEvent(QMouseEvent*)
{
    scrollStep();
}

void GXArrowScrollerSideBar::enterEvent(QEnterEvent*)
{
    GXHelper::setCursorResponder(this);
}

void GXArrowScrollerSideBar::leaveEvent(QEvent*)
{
    GXHelper::resetCursorResponder();
}
