// The crop-rectangle editor laid over a centering view's content: a transparent view whose
// frame surrounds the crop by a 7/6-point border holding the lines and the handles. The crop
// is kept in the content's own unrotated coordinates (content units, origin at its lower
// left), so it stays on the same part of the picture while the view zooms or turns. A drag
// moves it or one of its edges; it is held inside the content, kept at least at its minimum
// size and, optionally, at the minimum size's proportions.
//
// Its frame is in the superview's document coordinates (y upwards, like the target view's);
// the superview places the widget from it whenever frameChanged() is emitted.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <vector>

class GXCenteringTargetView;

class GXTrimmingFrame : public QWidget {
    Q_OBJECT
public:
    // Edge bits of the content (or the screen) a part moves.
    enum Edge { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };
    // The border around the crop: 7 points on the left, 6 on the other sides.
    static constexpr double kLeftBorder = 7;
    static constexpr double kBorder = 6;

    explicit GXTrimmingFrame(GXCenteringTargetView* targetView, QWidget* parent = nullptr);
    ~GXTrimmingFrame() override;

    GXCenteringTargetView* targetView() const { return m_targetView; }
    QRectF trimmingRect() const { return m_trimmingRect; }
    // Through the property: the frame follows at once.
    void setTrimmingRect(const QRectF& rect);
    QSizeF trimmingMinSize() const { return m_trimmingMinSize; }
    void setTrimmingMinSize(const QSizeF& size);
    QSizeF actualSize() const { return m_actualSize; }
    void setActualSize(const QSizeF& size) { m_actualSize = size; }
    int angle() const { return m_angle; }
    void setAngle(int angle);
    QSizeF thumbSize() const { return m_thumbSize; }
    void setThumbSize(const QSizeF& size);
    // 0: four corner handles; 1: corners and edge middles; other values: no handles.
    int mode() const { return m_mode; }
    void setMode(int mode);
    bool keepAspectRate() const { return m_keepAspectRate; }
    void setKeepAspectRate(bool v) { m_keepAspectRate = v; }
    bool acceptsLineDrag() const { return m_acceptsLineDrag; }
    void setAcceptsLineDrag(bool v) { m_acceptsLineDrag = v; }
    int dragThumb() const { return m_dragThumb; }

    // The frame in the superview's document coordinates.
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);

    // Parts: 0 inside, 1-8 handles, 9-12 edge bands.
    std::vector<int> thumbFlagArray(bool withLines = false) const;
    QRectF thumbRect(int part) const;
    QRectF thumbRectForPart(int part, int style) const;
    static int moveDirectionAtThumb(int part);
    static int moveDirectionAtThumb(int part, int angle);
    QPointF scale() const;
    static QSizeF rotatedActualSize(const QSizeF& size, int angle);
    static QRectF rotatedTrimmingRect(const QRectF& rect, const QSizeF& size, int angle);
    QRectF zeroAngleTrimmingRect(const QRectF& rect) const;
    QRectF zeroAngleTrimmingRect() const;
    QRectF rotatedTrimmingRect(int angle) const;
    QRectF frameOfTrimmingRect(const QRectF& rect) const;
    QRectF trimmingRectOfFrame(const QRectF& frame) const;

    // The drag. The press is hit-tested in the superview's document coordinates; the drag
    // only uses distances from the press, in any y-upward coordinates that do not move
    // with the frame (the mouse events use the screen's).
    void mouseDown(const QPointF& location);
    void mouseDragged(const QPointF& location);

    // Called by the centering view when it shows and hides the frame.
    virtual void trimmingFrameDidShow(QWidget* view);
    virtual void trimmingFrameWillHide(QWidget* view);

signals:
    void frameChanged();
    void trimmingRectChanged(const QRectF& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateFrame();
    void targetViewFrameDidChange();
    QPointF documentLocation(const QMouseEvent* event) const;
    QRectF keepAspect(QRectF t, int edges) const;

    GXCenteringTargetView* m_targetView = nullptr;
    QRectF m_trimmingRect;
    QSizeF m_trimmingMinSize {40, 40};
    QSizeF m_actualSize;
    int m_angle = 0;
    QSizeF m_thumbSize {10, 10};
    int m_mode = 0;
    bool m_keepAspectRate = false;
    bool m_acceptsLineDrag = false;
    int m_dragThumb = 0;
    QRectF m_frame;
    QRectF m_dragStartFrame;
    QRectF m_dragStartTrimmingRect;
    QPointF m_dragStartLocation;
    bool m_dragging = false;
};
