// The transparent layer on top of a stack view that takes every mouse press of its content
// and decides, by asking the stack, between forwarding the click and its drags to what lies
// under the mouse, or drawing a rubber band that the stack turns into a selection. It draws
// the band, scrolls the stack while the band leaves the visible area and reports the band's
// progress. Locations and the band are in the stack's document coordinates.
#pragma once

#include "controls/stack/GXMouseEvent.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

class GXStackViewBase;

class GXSelectionViewLayer : public QWidget {
    Q_OBJECT
public:
    explicit GXSelectionViewLayer(GXStackViewBase* targetView);
    ~GXSelectionViewLayer() override;

    GXStackViewBase* targetView() const { return m_targetView; }
    QPointF mouseDownLocation() const { return m_mouseDownLocation; }
    void setMouseDownLocation(const QPointF& location) { m_mouseDownLocation = location; }
    bool selection() const { return m_selection; }
    bool dragging() const { return m_dragging; }
    QRectF selectionRect() const { return m_selectionRect; }
    QObject* mouseDownResponder() const { return m_mouseDownResponder.data(); }
    void setMouseDownResponder(QObject* responder) { m_mouseDownResponder = responder; }
    bool selectionFrameDisplayed() const { return m_selectionFrameDisplayed; }
    void setSelectionFrameDisplayed(bool displayed);

    // The gesture, with events in document coordinates (the widget's own handlers call these).
    void mouseDown(const GXMouseEvent& event);
    void mouseDragged(const GXMouseEvent& event);
    void mouseUp(const GXMouseEvent& event);
    void rightMouseDown(const GXMouseEvent& event);
    void endSelection(const GXMouseEvent& event);
    // A menu opened somewhere: a band in progress ends.
    void menuDidBeginTracking();
    QRectF normalizeRect(const QRectF& rect) const;
    QObject* responderAtPoint(const QPointF& point);
    // The layer follows the stack's viewport.
    void targetFrameDidChange();

    // The last event seen, for the stack's synthetic drags.
    GXMouseEvent lastEvent() const { return m_lastEvent; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GXMouseEvent makeEvent(QMouseEvent* event, GXMouseEvent::Type type, int clickCount) const;
    void forward(QObject* responder, const GXMouseEvent& event);
    QRectF frameInDocument() const;
    void setMenuWatch(bool on);

    GXStackViewBase* m_targetView;
    QPointF m_mouseDownLocation;
    bool m_selection = false;
    bool m_dragging = false;
    QRectF m_selectionRect;
    QPointer<QObject> m_mouseDownResponder;
    bool m_selectionFrameDisplayed = true;
    int m_clickCount = 1;
    bool m_menuWatch = false;
    GXMouseEvent m_lastEvent;
};
