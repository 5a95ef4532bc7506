#include "addons/person/unregistered/UnregisteredPersonPrimaryFaceButton.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

UnregisteredPersonPrimaryFaceButton::UnregisteredPersonPrimaryFaceButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("oPrimaryFaceButton"));
    setAccessibleName(QStringLiteral("Primary Face"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::OpenHandCursor);
}

void UnregisteredPersonPrimaryFaceButton::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void UnregisteredPersonPrimaryFaceButton::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setOpacity(m_dragging ? 0.5 : 1.0);
    const QSize size = m_image.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, m_image);
}

void UnregisteredPersonPrimaryFaceButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The cluster is selected on the press itself, before a drag can start.
    m_pressing = true;
    event->accept();
    if (m_pressed)
        m_pressed();
}

void UnregisteredPersonPrimaryFaceButton::mouseMoveEvent(QMouseEvent* event)
{
    // The first move with the button held starts the drag: the stack view over the button
    // hands it only that one move of the gesture, however short it is.
    if (!m_pressing || !(event->buttons() & Qt::LeftButton))
        return;
    m_pressing = false;
    startDrag();
}

void UnregisteredPersonPrimaryFaceButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressing = false;
    event->accept();
}

void UnregisteredPersonPrimaryFaceButton::startDrag()
{
    const QImage image = m_dragImage ? m_dragImage() : QImage();
    if (image.isNull())
        return;
    auto data = std::make_unique<QMimeData>();
    if (!m_willDrag || !m_willDrag(data.get()))
        return;
    // The cluster's drop may take this button's stack away before the drag returns.
    QPointer<UnregisteredPersonPrimaryFaceButton> self(this);
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    drag->setPixmap(QPixmap::fromImage(image));
    drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
    m_dragging = true;
    update();
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    if (!self)
        return;
    m_dragging = false;
    update();
    drag->deleteLater();
}

StatusCode UnregisteredPersonPrimaryFaceButton::prepareDrop(QMimeData*, const QVariantMap&)
{
    return 0;
}

StatusCode UnregisteredPersonPrimaryFaceButton::disposeDrop(QMimeData*, const QVariantMap&, bool)
{
    return 0;
}
