// The engine of the long scrollable lists: stacks an ordered sequence of elements along one
// axis of a virtual document and keeps only the elements that meet the visible rectangle
// (and those under a rubber band in progress) in its content. It sizes the document to its
// content, keeps the scroll position while the content changes, draws a message when
// nothing is shown and hosts the selection layer on top of its content.
//
// The document is virtual (a QAbstractScrollArea): there is never a widget as tall as the
// content. Subclasses say which indexes a rectangle covers, which element stands at an
// index, where each starts and how long the whole stack is.
#pragma once

#include "controls/collection/GXIndexSet.h"
#include "controls/stack/GXMouseEvent.h"
#include "controls/stack/GXStackViewElement.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QString>

#include <optional>

class GXSelectionViewLayer;
class QMenu;

class GXStackViewBase : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GXStackViewBase(QWidget* parent = nullptr);
    ~GXStackViewBase() override;

    // --- What subclasses provide ---
    virtual GXIndexSet visibleViewIndexes(const QRectF& rect) = 0;
    virtual GXStackViewElement* viewAtIndex(qint32 index) = 0;
    virtual qint32 indexOfView(const GXStackViewElement* view) = 0;
    virtual double viewOriginAtIndex(qint32 index) = 0;
    virtual double heightOfFrame() = 0;

    // Hooks around the subview pass.
    virtual void stackViewWillRemoveSubview(GXStackViewElement*) {}
    virtual void stackViewWillAddSubview(GXStackViewElement*) {}
    virtual void stackViewDidAddSubview(GXStackViewElement*) {}
    virtual void stackViewDidVirtualizingSubview(GXStackViewElement*) {}

    // --- Properties ---
    const GXIndexSet& visibleIndexes() const { return m_visibleIndexes; }
    const GXIndexSet& subviewIndexes() const { return m_subviewIndexes; }
    const GXIndexSet& selectedViewIndexes() const { return m_selectedViewIndexes; }
    void clearSelectedViewIndexes() { m_selectedViewIndexes.clear(); }
    bool verticalStack() const { return m_verticalStack; }
    virtual void setVerticalStack(bool vertical);
    GXSelectionViewLayer* selectionLayer() const { return m_layer; }
    bool acceptsSelectionLayer() const { return m_acceptsSelectionLayer; }
    void setAcceptsSelectionLayer(bool accepts);
    bool acceptsRelativeScroll() const { return m_acceptsRelativeScroll; }
    void setAcceptsRelativeScroll(bool v) { m_acceptsRelativeScroll = v; }
    QString emptyMessage() const { return m_emptyMessage; }
    void setEmptyMessage(const QString& message);
    quint32 colorType() const { return m_colorType; }
    virtual void setColorType(quint32 type);
    qint32 selectionStartItemIndex() const { return m_selectionStartItemIndex; }
    void setSelectionStartItemIndex(qint32 index) { m_selectionStartItemIndex = index; }
    GXStackViewElement* lastTopView() const { return m_lastTopView; }
    void setLastTopView(GXStackViewElement* view) { m_lastTopView = view; }
    bool isScrolling() const { return m_scrolling; }
    bool isArranging() const { return m_arranging; }

    // --- Document geometry ---
    // The document ("frame") size: the content, never smaller than the viewport.
    QSizeF frameSize() const { return m_frameSize; }
    QPointF documentOffset() const;
    // The visible part of the document.
    QRectF visibleRect() const;
    QPointF documentPointFromViewport(const QPointF& point) const;
    QPointF viewportPointFromDocument(const QPointF& point) const;
    // Scrolls so that the point is the visible origin (clamped to the document).
    void scrollPoint(const QPointF& point);
    void scrollRectToVisible(const QRectF& rect);
    // Whether the stack lies in a window that is shown; otherwise it virtualises nothing in.
    bool hasWindow() const;

    // --- Arrangement ---
    virtual void arrangeObjects();
    virtual void updateFrameSize();
    virtual void virtualizingSubviews();
    virtual void frameDidChange();
    virtual void clipViewBoundsDidChange();
    void removeSubview(GXStackViewElement* view);
    void removeSubviewIndex(qint32 index);
    qint32 indexOfPoint(const QPointF& point);
    bool isSelection() const;
    void setSelectionFrameDisplayed(bool displayed);
    virtual void scrollAt(qint32 index, bool toUpper, bool forceScroll);
    // Pops a context menu up in the library's own colours.
    static void popUpMenu(QMenu* menu, const QPoint& globalLocation);

    // --- Mouse, in document coordinates (the selection layer forwards here) ---
    virtual void mouseDown(const GXMouseEvent& event);
    virtual void mouseDragged(const GXMouseEvent&) {}
    virtual void mouseUp(const GXMouseEvent&) {}
    virtual void rightMouseDown(const GXMouseEvent&) {}
    virtual void rightMouseUp(const GXMouseEvent&) {}
    virtual void mouseMoved(const GXMouseEvent&) {}
    virtual void mouseEntered() {}
    virtual void mouseExited() {}

    // --- Callbacks of the selection layer ---
    virtual void selectionViewLayerWillMouseDown(GXSelectionViewLayer*, const GXMouseEvent&) {}
    // None: the layer hit-tests the content itself.
    virtual std::optional<QObject*> selectionViewLayerGetResponderAtLocation(GXSelectionViewLayer*, const QPointF&)
    {
        return std::nullopt;
    }
    // None counts as yes.
    virtual std::optional<bool> selectionViewLayerWillMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event);
    virtual void selectionViewLayerDidMouseDown(GXSelectionViewLayer*, const GXMouseEvent&) {}
    virtual void selectionViewLayerInMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event);
    virtual void selectionViewLayerDidMouseDrag(GXSelectionViewLayer* layer, const GXMouseEvent& event);
    virtual std::optional<bool> selectionViewLayerCanReleaseMouseDownResponderInDragged(GXSelectionViewLayer*,
                                                                                      const GXMouseEvent&)
    {
        return std::nullopt;
    }

    // Paints the document's visible part (`rect`, document coordinates), translated already.
    virtual void drawContent(QPainter* painter, const QRectF& rect);
    // Draws the empty message when nothing is visible.
    void drawEmptyMessage(QPainter* painter);

protected:
    void setFrameSize(const QSizeF& size);
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;

    GXIndexSet m_visibleIndexes;
    GXIndexSet m_subviewIndexes;
    GXIndexSet m_selectedViewIndexes;

private:
    bool m_arranging = false;
    bool m_verticalStack = true;
    GXSelectionViewLayer* m_layer = nullptr;
    bool m_scrolling = false;
    bool m_acceptsSelectionLayer = true;
    GXStackViewElement* m_lastTopView = nullptr;
    QPointF m_selectionStartLocationInItemView;
    qint32 m_selectionStartItemIndex = -1;
    bool m_acceptsRelativeScroll = false;
    QString m_emptyMessage;
    quint32 m_colorType = 2;
    QSizeF m_frameSize {0, 0};
    bool m_settingFrame = false;
};
