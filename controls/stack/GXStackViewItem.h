// The controller of one entry of a stack view: a copy of the stack's prototype per object,
// whose widget is made the first time it is needed. Subclasses override the callbacks and
// makeView.
#pragma once

#include "controls/stack/GXMouseEvent.h"
#include "controls/stack/GXStackObject.h"
#include "controls/stack/GXStackViewElement.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <memory>

class GXStackView;
class QMenu;

class GXStackViewItem : public GXStackViewElement {
public:
    explicit GXStackViewItem(const QSize& viewSize = QSize(100, 100));
    ~GXStackViewItem() override;
    GXStackViewItem(const GXStackViewItem&) = delete;
    GXStackViewItem& operator=(const GXStackViewItem&) = delete;

    // A new controller of the same class, without object and with its own widget.
    virtual std::unique_ptr<GXStackViewItem> copy() const;

    GXStackObject representedObject() const { return m_representedObject; }
    void setRepresentedObject(const GXStackObject& object) { m_representedObject = object; }

    // The widget, made on first use (parented later to the stack's content).
    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    QSize prototypeSize() const { return m_viewSize; }

    // Callbacks of the stack.
    virtual void stackViewDidAddItem(GXStackView*) {}
    virtual void stackViewDidVirtualizingItem(GXStackView*) {}
    virtual void stackViewWillRemoveItem(GXStackView*) {}
    virtual bool stackViewDidRightMouseDown(const GXMouseEvent&) { return false; }
    virtual bool stackViewDidMenuForEvent(const GXMouseEvent&, QMenu** /*outMenu*/) { return false; }
    // The responder under a point of the item's widget.
    virtual QObject* stackViewGetResponderAtLocation(const QPointF& point);
    virtual bool mouseWillDrag(const QPointF&, const GXMouseEvent&) { return true; }
    virtual void mouseInDrag(const QRectF&, const GXMouseEvent&) {}
    virtual void mouseOutDrag(const GXMouseEvent&) {}

    // GXStackViewElement.
    bool hasSuperview() const override;
    void addToStack(GXStackViewBase* stack) override;
    void removeFromStack() override;
    QPointF origin() const override { return m_origin; }
    void setOrigin(const QPointF& origin) override;
    QRectF frame() const override;
    void stackDidScroll() override;

protected:
    // The item's widget; the base makes an empty one of the prototype size.
    virtual QWidget* makeView();

private:
    void place();

    GXStackObject m_representedObject;
    QSize m_viewSize;
    QPointer<QWidget> m_view;
    GXStackViewBase* m_stack = nullptr;
    QPointF m_origin;
};
