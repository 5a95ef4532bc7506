#include "common/ui/FocusRing.h"
#include "controls/hud/GXFocusRing.h"

#include <QEvent>
#include <QPainter>

GXFocusRing* GXFocusRing::attach(QWidget* target)
{
    if (!target)
        return nullptr;
    if (auto* ring = target->findChild<GXFocusRing*>(QString(), Qt::FindDirectChildrenOnly))
        return ring;
    FocusRing::setDrawsOwnRing(target);
    return new GXFocusRing(target);
}

GXFocusRing::GXFocusRing(QWidget* target)
    : QWidget(target)
    , m_target(target)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    follow();
}

void GXFocusRing::draw(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 3, 3);
    painter.restore();
}

void GXFocusRing::follow()
{
    setGeometry(m_target->rect());
    if (m_target->hasFocus()) {
        show();
        raise();
    } else {
        hide();
    }
}

bool GXFocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::Show:
            follow();
            break;
        case QEvent::ChildAdded:
            // A child made later would be drawn over the ring.
            if (isVisible())
                raise();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GXFocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    draw(painter, QRectF(rect()), palette().color(QPalette::Highlight));
}
