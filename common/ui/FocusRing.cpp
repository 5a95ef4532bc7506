#include "common/ui/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace {

const char* const kOwnRing = "lumenoDrawsOwnFocusRing";

// The ring of one window: a child of the window, above everything in it, that takes no input
// and paints only the ring (its mask is the ring, so the widgets under it show through).
class RingOverlay : public QWidget {
public:
    explicit RingOverlay(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("FocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A splitter or a main window would take a new child for a pane of its own.
        setAttribute(Qt::WA_NoChildEventsForParent);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void follow(QWidget* target)
    {
        if (target == m_target)
            return place();
        for (const QPointer<QWidget>& watched : std::as_const(m_watched)) {
            if (watched)
                watched->removeEventFilter(this);
        }
        m_watched.clear();
        m_target = target;
        // Its own moves and those of every widget it lies in (a scrolled area's contents).
        for (QWidget* widget = target; widget && widget != parentWidget(); widget = widget->parentWidget()) {
            widget->installEventFilter(this);
            m_watched.append(widget);
        }
        place();
    }

    void leave()
    {
        follow(nullptr);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            place();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (!m_target)
            return;
        // The mask is the ring.
        QPainter(this).fillRect(rect(), FocusRing::color());
    }

private:
    void place()
    {
        QWidget* window = parentWidget();
        if (!m_target || !window || m_target->window() != window || !m_target->isVisible()) {
            hide();
            return;
        }
        const QRect own(m_target->mapTo(window, QPoint(0, 0)), m_target->size());
        const int reach = FocusRing::kReach;
        // A list, a tree or a text area shows its contents up to its edge: its ring lies round
        // it, covering none of them. A smaller control's ring lies half over its edge.
        const bool contents = m_target->inherits("QAbstractScrollArea");
        int out = contents ? reach + 1 : reach;
        int in = contents ? 0 : reach;
        // Only where the widget can be seen: a scrolled area clips it, and so does the ring.
        auto clipOf = [&](const QRect& rect) {
            QRect clip = rect;
            for (QWidget* widget = m_target->parentWidget(); widget && widget != window; widget = widget->parentWidget())
                clip &= QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
            return clip & window->rect();
        };
        QRect outer = own.adjusted(-out, -out, out, out);
        QRect clip = clipOf(outer);
        // A list that reaches its holder's edge on any side would hide that side of a ring round
        // it: the ring lies inside.
        if (contents && clip != outer) {
            out = 0;
            in = reach + 1;
            outer = own;
            clip = clipOf(outer);
        }
        if (clip.width() <= 2 * out || clip.height() <= 2 * out) {
            hide();
            return;
        }
        const QRect ring = outer.translated(-clip.topLeft());
        const QRect inner = own.adjusted(in, in, -in, -in).translated(-clip.topLeft());
        setGeometry(clip);
        setMask(QRegion(ring).subtracted(QRegion(inner)));
        raise();
        show();
        update();
    }

    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched;
};

QPointer<RingOverlay>& current()
{
    static QPointer<RingOverlay> overlay;
    return overlay;
}

bool takesRing(const QWidget* widget)
{
    if (!widget || widget->isWindow() || FocusRing::drawsOwnRing(widget))
        return false;
    // Menus show their own highlight, and a pop-up (a combo box's list) is gone at the next key.
    if (qobject_cast<const QMenu*>(widget) || qobject_cast<const QMenuBar*>(widget))
        return false;
    const QWidget* window = widget->window();
    if (!window || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return false;
    // Surfaces drawn by the graphics card compose on their own.
    return !widget->inherits("QOpenGLWidget") && !widget->inherits("QQuickWidget");
}

void focusChanged(QWidget*, QWidget* now)
{
    QPointer<RingOverlay>& overlay = current();
    if (!takesRing(now)) {
        if (overlay)
            overlay->leave();
        return;
    }
    QWidget* window = now->window();
    if (overlay && overlay->parentWidget() != window)
        overlay->leave();
    RingOverlay* ring = window->findChild<RingOverlay*>(QStringLiteral("FocusRing"), Qt::FindDirectChildrenOnly);
    if (!ring)
        ring = new RingOverlay(window);
    overlay = ring;
    ring->follow(now);
}

} // namespace

void FocusRing::install()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || app->property("lumenoFocusRing").toBool())
        return;
    app->setProperty("lumenoFocusRing", true);
    QObject::connect(app, &QApplication::focusChanged, app, &focusChanged);
}

void FocusRing::setDrawsOwnRing(QWidget* widget)
{
    if (widget)
        widget->setProperty(kOwnRing, true);
}

bool FocusRing::drawsOwnRing(const QWidget* widget)
{
    return widget && widget->property(kOwnRing).toBool();
}

QColor FocusRing::color()
{
    // The selection blue of the main window, clear on the dark grey of every window.
    return QColor(48, 140, 198);
}
