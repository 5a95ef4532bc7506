/*
 * Lays out two arrows and two stacked knobs along a scroller and cross-fades between the thin knob
 * at rest and the large one under the pointer. The parts are made by the first setter that needs
 * them, and the setters then hand direction, margins and scroll view on to them. Pointer events,
 * from the scroller or filtered from its children, end in startAnimation or stopAnimation. The
 * fade then calls back into animationValueForProgress, which spreads opacity and margins over the
 * parts. Without the animation the thin knob does the work alone.
 */
#include "controls/hud/GXHUDScrollerView.h"

#include "controls/hud/GXHUDScrollView.h"
#include "controls/hud/GXHUDScrollerArrowButton.h"
#include "controls/hud/GXHUDScrollerKnob.h"
#include "common/util/GXHelper.h"

#include <QEvent>
#include <QTimer>

GXHUDScrollerView::GXHUDScrollerView(QWidget* parent)
    : QWidget(parent)
    , m_mouseOverAnimation(new GXFadeAnimation(this))
{
    setMouseTracking(true);
    m_mouseOverAnimation->setDelegate(this);
    m_mouseOverAnimation->setDuration(int(kFadeSeconds * 1000));
    m_mouseOverAnimation->setAnimationType(GXFadeAnimation::kAnimateAlpha | GXFadeAnimation::kAnimateFrame);
}

GXHUDScrollerView::~GXHUDScrollerView()
{
    // The animation is a child object and is deleted by the base class destructor, after this
    // class's part is gone, so it is stopped and detached while its callback can still be
    // answered.
    m_mouseOverAnimation->stop();
    m_mouseOverAnimation->setDelegate(nullptr);
}

// The knob comes without a parent; build adopts it.
GXHUDScrollerKnob* GXHUDScrollerView::newScrollerKnob()
{
    return new GXHUDScrollerKnob;
}

// Kept out of the constructor because newScrollerKnob is virtual: called from there it would never
// reach a subclass's override. Later calls do nothing.
void GXHUDScrollerView::build()
{
    if (m_built)
        return;
    m_built = true;
    m_decArrowButton = new GXHUDScrollerArrowButton(0, this);
    m_incArrowButton = new GXHUDScrollerArrowButton(1, this);
    m_knob = newScrollerKnob();
    m_knob->setParent(this);
    m_largeKnob = newScrollerKnob();
    m_largeKnob->setParent(this);
    // Stacking order from the bottom: thin knob, large knob, arrows. The large knob has the same
    // geometry as the thin one and must lie above it to receive the mouse.
    m_largeKnob->raise();
    m_decArrowButton->raise();
    m_incArrowButton->raise();
    // Children of the scroller pass hover on to it.
    for (QWidget* part : {static_cast<QWidget*>(m_decArrowButton), static_cast<QWidget*>(m_incArrowButton),
                          static_cast<QWidget*>(m_knob), static_cast<QWidget*>(m_largeKnob)}) {
        part->installEventFilter(this);
        // Changing a widget's parent hides it, so the knobs need an explicit show.
        part->show();
    }
    // The arrows step through the large knob even while it is hidden; setScrollView gives both
    // knobs the same view.
    connect(m_decArrowButton, &QAbstractButton::clicked, this, [this] { m_largeKnob->scrollDecrement(); });
    connect(m_incArrowButton, &QAbstractButton::clicked, this, [this] { m_largeKnob->scrollIncrement(); });
}

void GXHUDScrollerView::setScrollView(GXHUDScrollView* view)
{
    build();
    m_scrollView = view;
    m_knob->setScrollView(view);
    m_largeKnob->setScrollView(view);
}

// The thin knob holds the direction for the whole scroller; before the parts exist it reads as 0,
// vertical.
int GXHUDScrollerView::direction() const
{
    return m_knob ? m_knob->direction() : 0;
}

void GXHUDScrollerView::setDirection(int direction)
{
    build();
    m_decArrowButton->setDirection(direction);
    m_incArrowButton->setDirection(direction);
    m_knob->setDirection(direction);
    m_largeKnob->setDirection(direction);
    // The layout depends on the axis, so it is redone even though the size has not changed.
    frameDidChange();
}

// These are the margins at rest. The fade subtracts its offsets from the stored pair, so it never
// works on margins it has already reduced.
void GXHUDScrollerView::setMargins(double left, double right)
{
    build();
    m_leftMargin = left;
    m_rightMargin = right;
    for (GXHUDScrollerKnob* k : {m_knob, m_largeKnob}) {
        k->setLeftMargin(left);
        k->setRightMargin(right);
    }
    m_decArrowButton->setLeftMargin(left);
    m_decArrowButton->setRightMargin(right);
    m_incArrowButton->setLeftMargin(left);
    m_incArrowButton->setRightMargin(right);
}

void GXHUDScrollerView::frameDidChange()
{
    if (!m_built)
        return;
    const int w = width();
    const int h = height();
    // Each arrow takes 10 points, one point in from its end, with a one-point gap to the knob. At
    // a width of 100 the arrows cover 1 to 11 and 89 to 99 and the knob 12 to 88. The max keeps
    // the knob's length from going negative below 24.
    if (direction() == 1) {
        m_decArrowButton->setGeometry(1, 0, 10, h);
        m_incArrowButton->setGeometry(w - 11, 0, 10, h);
        m_knob->setGeometry(12, 0, std::max(0, w - 24), h);
    } else if (direction() == 0) {
        m_decArrowButton->setGeometry(0, 1, w, 10);
        m_incArrowButton->setGeometry(0, h - 11, w, 10);
        m_knob->setGeometry(0, 12, w, std::max(0, h - 24));
    } else {
        return;
    }
    m_largeKnob->setGeometry(m_knob->geometry());
}

// The length is read at the time of the call and a resize does not repeat the test, so a scroller
// refused at 22 needs another call after it has grown. show() passes through here too.
void GXHUDScrollerView::setVisible(bool visible)
{
    const double length = direction() == 1 ? width() : height();
    if (visible && length <= 22.0)
        visible = false;
    QWidget::setVisible(visible);
}

// Puts the parts in their resting look for the chosen mode. With the fade the thin knob is a mere
// indicator, without track, highlight or tracking, while the large one lies invisible above it and
// takes the mouse.
void GXHUDScrollerView::setUsesAnimation(bool uses)
{
    build();
    m_usesAnimation = uses;
    m_knob->setDrawsBackground(!uses);
    m_knob->setDrawsHighlight(!uses);
    m_knob->setAcceptsTracking(!uses);
    m_knob->setAlphaValue(1.0);
    const double arrows = uses ? 0.0 : 1.0;
    m_decArrowButton->setAlphaValue(arrows);
    m_incArrowButton->setAlphaValue(arrows);
    m_largeKnob->setAlphaValue(0.0);
    // Without the fade the thin knob does the work and the large one stays out of the way.
    m_largeKnob->setAttribute(Qt::WA_TransparentForMouseEvents, !uses);
    m_largeKnob->setVisible(uses);
}

void GXHUDScrollerView::updateMouseEntered()
{
    const QPointF p = GXHelper::currentMouseLocationInView(this, true);
    // One point is left out at either end along the scroller's axis, outside the arrows.
    const QRectF r = direction() == 1 ? QRectF(rect()).adjusted(1, 0, -1, 0) : QRectF(rect()).adjusted(0, 1, 0, -1);
    updateMouseEntered(r.contains(p));
}

void GXHUDScrollerView::updateMouseEntered(bool entered)
{
    if (entered)
        startAnimation();
    else
        stopAnimation();
}

void GXHUDScrollerView::startAnimation()
{
    // Hover events come in a stream; the flag lets the first one start the fade and keeps the rest
    // from restarting it.
    if (!m_usesAnimation || m_mouseEntered)
        return;
    m_mouseOverAnimation->stop();
    // stopAnimation leaves the animation reversed with a duration of 0, so both are set again
    // here.
    m_mouseOverAnimation->setReverse(false);
    m_mouseOverAnimation->setDuration(int(kFadeSeconds * 1000));
    m_mouseOverAnimation->start();
    m_mouseEntered = true;
}

// Returns to rest at once, without a fade. It does not ask whether the pointer was inside, so it
// also serves to force the resting look.
void GXHUDScrollerView::stopAnimation()
{
    if (!m_usesAnimation)
        return;
    m_mouseEntered = false;
    m_mouseOverAnimation->stop();
    m_mouseOverAnimation->setReverse(true);
    m_mouseOverAnimation->setDuration(0);
    m_mouseOverAnimation->start();
    // A zero-length fade lands on its end at once.
    m_mouseOverAnimation->setCurrentProgress(1.0f);
}

float GXHUDScrollerView::animationValueForProgress(GXFadeAnimation* animation, float value)
{
    if (!m_usesAnimation || animation != m_mouseOverAnimation || !m_built)
        return value;
    const double a = animation->alphaValue();
    m_decArrowButton->setAlphaValue(a);
    m_incArrowButton->setAlphaValue(a);
    m_largeKnob->setAlphaValue(a);
    // The two knobs' opacities add up to 1, so one appears exactly as the other goes.
    m_knob->setAlphaValue(1.0 - a);
    // Smaller margins make the large knob and the arrows thicker: a left margin of 4 with an
    // offset of 2 is 3 at value 0.5 and 2 at value 1.
    const double l = m_leftMargin - value * m_leftLargeOffset;
    const double r = m_rightMargin - value * m_rightLargeOffset;
    m_largeKnob->setLeftMargin(l);
    m_largeKnob->setRightMargin(r);
    for (GXHUDScrollerArrowButton* arrow : {m_decArrowButton, m_incArrowButton}) {
        arrow->setLeftMargin(l);
        arrow->setRightMargin(r);
    }
    return value;
}

void GXHUDScrollerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    frameDidChange();
}

void GXHUDScrollerView::enterEvent(QEnterEvent*)
{
    updateMouseEntered();
}

void GXHUDScrollerView::mouseMoveEvent(QMouseEvent*)
{
    updateMouseEntered();
}

void GXHUDScrollerView::leaveEvent(QEvent*)
{
    // Leaving for one of its own parts is not leaving.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        stopAnimation();
}

void GXHUDScrollerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QPointer<GXHUDScrollerView> self(this);
    // Put off to the next turn of the event loop, so the pointer is tested after the show event
    // has been handled.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->updateMouseEntered();
    });
}

void GXHUDScrollerView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Clears the hover flag as well, so the fade can start again after the next show.
    stopAnimation();
}

bool GXHUDScrollerView::eventFilter(QObject* watched, QEvent* event)
{
    // Watching only: the event goes on to the part, which still handles it.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
        startAnimation();
    return QWidget::eventFilter(watched, event);
}
