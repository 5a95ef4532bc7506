// The zoom container of the preview screens. It scales its target (a picture, a PDF page, a
// movie frame) to a zoom factor, turns it in steps of 90 degrees, centres it while it is
// smaller than the visible area, makes it scrollable when larger, keeps the visible centre
// through zooms and turns, lets the user drag the picture with the hand, and hosts the crop
// frame. Zoom steps, fitting, keys, double clicks and the wheel belong to the owner: the
// view reports them to its delegate and applies only the scale, fit and angle it is given.
//
// The document is virtual: its size and the visible area's origin are kept here in document
// coordinates with the origin at the bottom left and y upwards, and the viewport paints the
// target at its place. The target is drawn, not a widget, so a picture zoomed to 6400 % needs
// no widget of that size; the crop frame is a child widget of the viewport.
#pragma once

#include <QAbstractScrollArea>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

class GXCenteringTargetView;
class GXTrimmingFrame;
class IGXCenteringViewDelegate;

class GXCenteringView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GXCenteringView(QWidget* parent = nullptr);
    ~GXCenteringView() override;

    // The target must be owned by this view (its QObject parent); the crop frame is made
    // over the first target.
    GXCenteringTargetView* targetView() const { return m_targetView; }
    void setTargetView(GXCenteringTargetView* target);
    IGXCenteringViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(IGXCenteringViewDelegate* delegate) { m_delegate = delegate; }

    double scale() const { return m_scale; }
    void setScale(double scale);
    // 0: no limit.
    double maxScale() const { return m_maxScale; }
    void setMaxScale(double scale) { m_maxScale = scale; }
    // The content's size at scale 1 and angle 0 (a picture's pixel size).
    QSizeF actualSize() const { return m_actualSize; }
    void setActualSize(const QSizeF& size);
    bool fit() const { return m_fit; }
    void setFit(bool fit);
    // 0, 90, 180, 270 (negative multiples of 90 work too); the content turns counterclockwise.
    int angle() const { return m_angle; }
    void setAngle(int angle);
    int margin() const { return m_margin; }
    void setMargin(int margin) { m_margin = margin; }
    // The document point at the visible centre, as fractions of the document's width and
    // height (x from the left, y from the bottom).
    QPointF centerLocation() const { return m_centerLocation; }
    void setCenterLocation(const QPointF& location) { m_centerLocation = location; }
    bool handScroll() const { return m_handScroll; }
    void setHandScroll(bool v) { m_handScroll = v; }
    bool alwaysHandVisible() const { return m_alwaysHandVisible; }
    void setAlwaysHandVisible(bool v) { m_alwaysHandVisible = v; }
    bool handScrolling() const { return m_handScrolling; }
    GXTrimmingFrame* trimmingFrame() const { return m_trimmingFrame; }
    // An owner's own crop frame (the face frames of the detail viewer): the view takes it
    // over, hidden, in place of the one it made.
    void setTrimmingFrame(GXTrimmingFrame* frame);

    void centering();
    double scaleToFit() const;
    double sizeToFit();
    void setAcceptsTrimming(bool accepts);
    bool acceptsTrimming() const;
    QSizeF rotatedActualSize() const;
    QSizeF visibleSize() const;
    bool isHandVisible() const;
    QRectF rectForHandScroll() const;
    void scrollPoint(const QPointF& point);

    // The virtual document: its size and the visible area's origin (y upwards).
    QSizeF documentSize() const { return m_documentSize; }
    QPointF clipOrigin() const { return m_clipOrigin; }
    void setClipOrigin(const QPointF& origin);
    // Document point (y upwards) to viewport point (y downwards) and back.
    QPointF viewportPointOfDocumentPoint(const QPointF& point) const;
    QPointF documentPointOfViewportPoint(const QPointF& point) const;
    QRectF viewportRectOfDocumentRect(const QRectF& rect) const;

    // The mouse as the view handles it: document coordinates, and for the drag the press's
    // place on screen with y upwards.
    void mouseDown(const QPointF& location, const QPointF& screenLocation);
    void mouseDragged(const QPointF& screenLocation);
    void mouseUp(QMouseEvent* event, int clickCount);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void clipViewBoundsDidChange();
    void scaleOrFitDidChange();
    void syncScrollBars();
    void placeTrimmingFrame();
    void updateCursor(const QPointF& viewportPoint);

    GXCenteringTargetView* m_targetView = nullptr;
    IGXCenteringViewDelegate* m_delegate = nullptr;
    double m_scale = 1.0;
    double m_maxScale = 0;
    QSizeF m_actualSize;
    bool m_fit = false;
    int m_angle = 0;
    int m_margin = 0;
    QPointF m_centerLocation {0.5, 0.5};
    bool m_handScroll = true;
    bool m_alwaysHandVisible = false;
    bool m_handScrolling = false;
    bool m_closedHand = false;
    QPointF m_dragStartPt;
    QPointF m_dragStartOrigin;
    QPointer<GXTrimmingFrame> m_trimmingFrame;
    bool m_centeringFlag = false;
    bool m_syncing = false;
    int m_clickCount = 1;
    QSizeF m_documentSize;
    QPointF m_clipOrigin;
};
