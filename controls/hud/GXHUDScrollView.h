// The scroll view of the HUD windows. The platform scrollers never show: a margin band along
// the right and bottom edges holds the view's own thin scrollers (GXHUDScrollerView), and the
// scroll position of each direction (0 at the top or left end, 1 at the other) is kept here,
// where the scrollers' knobs read it. The document is a widget (setDocumentView) or, for a
// view that paints its content itself, only a size (setDocumentSize).
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>

class GXHUDScrollerView;

class GXHUDScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GXHUDScrollView(QWidget* parent = nullptr);
    ~GXHUDScrollView() override;

    // The document: a widget shown in the clip view, or only a size.
    void setDocumentView(QWidget* document);
    QWidget* documentView() const { return m_document; }
    void setDocumentSize(const QSizeF& size);
    bool hasDocument() const;
    // The document's frame and the clip view's bounds, in document coordinates.
    QRectF documentFrame() const;
    QRectF clipBounds() const;
    // The clip view's frame in the scroll view.
    QRect clipFrame() const;
    // Moves the visible part to `origin`, kept within the document.
    void scrollPoint(const QPointF& origin);
    void setClipBoundsOrigin(const QPointF& origin) { scrollPoint(origin); }
    void pageUp();
    void pageDown();
    double verticalLineScroll() const { return m_lineScroll; }
    double horizontalLineScroll() const { return m_lineScroll; }
    double lineScroll() const { return m_lineScroll; }
    void setLineScroll(double points) { m_lineScroll = points; }

    // The stored scroll positions (0 to 1).
    double verticalScrollerValue() const { return m_verticalValue; }
    double horizontalScrollerValue() const { return m_horizontalValue; }
    double scrollerValue(int direction) const { return direction ? m_horizontalValue : m_verticalValue; }
    void setScrollerValue(int direction, double value);

    // Layout.
    virtual void tile();
    virtual void arrangeObjects();
    virtual bool isVerticalScrollerVisible() const;
    virtual bool isHorizontalScrollerVisible() const;
    void setHasVerticalScroller(bool has);
    void setHasHorizontalScroller(bool has);
    bool hasVerticalScroller() const { return m_hasVerticalScroller; }
    bool hasHorizontalScroller() const { return m_hasHorizontalScroller; }
    bool autohidesScrollers() const { return m_autohidesScrollers; }
    void setAutohidesScrollers(bool hides);
    int scrollerSize() const { return m_scrollerMargin + 5; }
    float verticalMargin() const;

    GXHUDScrollerView* hudVerticalScroller() const { return m_verticalScroller; }
    GXHUDScrollerView* hudHorizontalScroller() const { return m_horizontalScroller; }

    int scrollerMargin() const { return m_scrollerMargin; }
    void setScrollerMargin(int margin) { m_scrollerMargin = margin; }
    bool contentFrameXChanged() const { return m_contentFrameXChanged; }
    void setContentFrameXChanged(bool changed) { m_contentFrameXChanged = changed; }
    bool contentFrameYChanged() const { return m_contentFrameYChanged; }
    void setContentFrameYChanged(bool changed) { m_contentFrameYChanged = changed; }
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double margin) { m_leftMargin = margin; }
    double topMargin() const { return m_topMargin; }
    void setTopMargin(double margin) { m_topMargin = margin; }
    double rightMargin() const { return m_rightMargin; }
    void setRightMargin(double margin) { m_rightMargin = margin; }
    double bottomMargin() const { return m_bottomMargin; }
    void setBottomMargin(double margin) { m_bottomMargin = margin; }
    bool lockScroll() const { return m_lockScroll; }
    void setLockScroll(bool lock) { m_lockScroll = lock; }
    bool usesAnimation() const { return m_usesAnimation; }
    void setUsesAnimation(bool uses);
    int hScrollerRightMargin() const { return m_hScrollerRightMargin; }
    void setHScrollerRightMargin(int margin) { m_hScrollerRightMargin = margin; }

signals:
    // The stored position of a direction changed.
    void scrollerValueChanged(int direction, double value);
    // The visible part of the document moved.
    void clipViewBoundsChanged();

protected:
    // Factory of the two scroller views; subclasses answer their own kind.
    virtual GXHUDScrollerView* newScrollerView();
    // Makes the scroller views; subclasses that replace newScrollerView call it from their
    // own constructor.
    void setUpScrollers();

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateScrollRanges();
    void placeDocument();

    GXHUDScrollerView* m_verticalScroller = nullptr;
    GXHUDScrollerView* m_horizontalScroller = nullptr;
    QPointer<QWidget> m_document;
    QSizeF m_documentSize{-1, -1};
    double m_leftMargin = 0;
    double m_topMargin = 0;
    double m_rightMargin = 10.0;
    double m_bottomMargin = 10.0;
    int m_scrollerMargin = 4;
    bool m_arranging = false;
    bool m_contentFrameXChanged = false;
    bool m_contentFrameYChanged = false;
    bool m_hasHorizontalScroller = true;
    bool m_hasVerticalScroller = true;
    bool m_lockScroll = false;
    bool m_usesAnimation = true;
    bool m_autohidesScrollers = false;
    int m_hScrollerRightMargin = 0;
    double m_verticalValue = 0;
    double m_horizontalValue = 0;
    double m_lineScroll = 10.0;
};
