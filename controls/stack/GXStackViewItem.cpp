/*
 * Ties a stack entry's place in the virtual document to a real child widget of the viewport. The
 * widget is made by the first view() call, shown by addToStack and hidden by removeFromStack.
 * Adding, moving and scrolling all end in place(), which turns the stored document origin into a
 * viewport position.
 */
#include "controls/stack/GXStackViewItem.h"

#include "controls/stack/GXSelectionViewLayer.h"
#include "controls/stack/GXStackView.h"

GXStackViewItem::GXStackViewItem(const QSize& viewSize)
    : m_viewSize(viewSize)
{
}

GXStackViewItem::~GXStackViewItem()
{
    // The viewport deletes its children, this widget among them; the QPointer then reads null and
    // the delete does nothing.
    delete m_view.data();
}

std::unique_ptr<GXStackViewItem> GXStackViewItem::copy() const
{
    return std::make_unique<GXStackViewItem>(m_viewSize);
}

QWidget* GXStackViewItem::makeView()
{
    auto* widget = new QWidget;
    widget->resize(m_viewSize);
    return widget;
}

QWidget* GXStackViewItem::view()
{
    if (!m_view) {
        m_view = makeView();
        m_view->hide();
    }
    return m_view.data();
}

QObject* GXStackViewItem::stackViewGetResponderAtLocation(const QPointF& point)
{
    QWidget* widget = view();
    QWidget* child = widget->childAt(point.toPoint());
    return child ? child : widget;
}

bool GXStackViewItem::hasSuperview() const
{
    return m_stack != nullptr;
}

void GXStackViewItem::addToStack(GXStackViewBase* stack)
{
    m_stack = stack;
    QWidget* widget = view();
    widget->setParent(stack->viewport());
    place();
    widget->show();
    if (stack->acceptsSelectionLayer())
        stack->selectionLayer()->raise();
}

void GXStackViewItem::removeFromStack()
{
    if (m_view) {
        m_view->hide();
        // Without a parent the widget no longer dies with the viewport, and the item can add it
        // again later.
        m_view->setParent(nullptr);
    }
    m_stack = nullptr;
}

void GXStackViewItem::setOrigin(const QPointF& origin)
{
    m_origin = origin;
    place();
}

QRectF GXStackViewItem::frame() const
{
    const QSize size = m_view ? m_view->size() : m_viewSize;
    return QRectF(m_origin, QSizeF(size));
}

void GXStackViewItem::stackDidScroll()
{
    place();
}

void GXStackViewItem::place()
{
    if (!m_stack || !m_view)
        return;
    m_view->move(m_stack->viewportPointFromDocument(m_origin).toPoint());
}
