// A 2-D drawing context with the semantics the page documents' layers are written for, over
// QPainter: a graphics-state stack (transform, colours, line settings, a global alpha that
// is replaced, not multiplied, and the clip), a current path kept in device space and mapped
// when it is added, clipping to paths and to grey masks, transparency layers, gradients,
// tiling patterns and images drawn with the y axis of their rectangle pointing up.
//
// Transparency layers and mask clips are offscreen images the size of the device area they
// cover, stacked above the target and composited when they end: a layer with the alpha in
// force when it began, a mask clip through its mask when the graphics state that set it is
// restored. Everything is drawn with antialiasing.
#pragma once

#include "platform/graphics/CGPattern.h"

#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class CGContext {
public:
    // Draws onto the painter's device; the painter must be active for the context's life.
    explicit CGContext(QPainter* painter);
    // Draws onto the image (which must outlive the context).
    explicit CGContext(QImage* image);
    ~CGContext();
    CGContext(const CGContext&) = delete;
    CGContext& operator=(const CGContext&) = delete;

    // Pixel size of the device.
    QSize deviceSize() const { return m_deviceSize; }

    void saveGState();
    // Ends the mask clips the state set, then restores it; unbalanced calls are ignored.
    void restoreGState();
    int gStateDepth() const { return int(m_stack.size()); }

    const QTransform& getCTM() const { return m_state.ctm; }
    // The new transform acts on user coordinates before the current one.
    void concatCTM(const QTransform& transform);
    void translateCTM(qreal tx, qreal ty);
    void scaleCTM(qreal sx, qreal sy);

    void setAlpha(qreal alpha) { m_state.alpha = std::clamp(alpha, 0.0, 1.0); }
    qreal alpha() const { return m_state.alpha; }
    void setFillColor(const QColor& color);
    void setStrokeColor(const QColor& color);
    QColor fillColor() const { return m_state.fill; }
    QColor strokeColor() const { return m_state.stroke; }
    // The pattern paints with `alpha` as its opacity.
    void setFillPattern(const CGPattern& pattern, qreal alpha);
    void setStrokePattern(const CGPattern& pattern, qreal alpha);
    void setLineWidth(qreal width) { m_state.lineWidth = width; }
    qreal lineWidth() const { return m_state.lineWidth; }
    void setLineCap(Qt::PenCapStyle cap) { m_state.cap = cap; }
    void setLineJoin(Qt::PenJoinStyle join) { m_state.join = join; }
    void setMiterLimit(qreal limit) { m_state.miterLimit = limit; }
    // An empty list draws solid lines.
    void setLineDash(qreal phase, const std::vector<qreal>& lengths);

    // --- The current path (device space) ---
    void beginPath()
    {
        m_path = QPainterPath();
        m_pathRect.reset();
    }
    void addPath(const QPainterPath& userPath);
    void addRect(const QRectF& userRect);
    bool isPathEmpty() const { return m_path.elementCount() == 0; }
    QPainterPath currentPathInDeviceSpace() const { return m_path; }
    // Painting consumes the current path.
    void fillPath(bool evenOdd);
    void strokePath();
    // Fills, then strokes, in one operation.
    void drawPath(bool evenOdd);

    // --- Clipping ---
    // Intersects the clip with the current path and consumes it.
    void clip(bool evenOdd);
    void clipToRect(const QRectF& userRect);
    // The device rectangle that the user rectangle covers, within the device and the clip.
    QRect deviceRectForUserRect(const QRectF& userRect) const;
    // The device pixels that painting can reach now: the target's, within the clip's bounds.
    QRect reachableDeviceRect() const;
    // Clips to a grey mask covering `deviceRect` (white shows, black hides; outside the
    // rectangle nothing shows), until the current graphics state is restored.
    void clipToDeviceMask(const QRect& deviceRect, const QImage& mask);

    // --- Layers ---
    void beginTransparencyLayer(const QRectF& userBounds);
    void endTransparencyLayer();

    // --- Images, gradients ---
    // The image's first row lies at the rectangle's largest y, as in a y-up space.
    void drawImage(const QRectF& rect, const QImage& image);
    // Both fill the clip, extended beyond their ends with the end colours.
    void drawLinearGradient(const QGradientStops& stops, const QPointF& start, const QPointF& end);
    void drawRadialGradient(const QGradientStops& stops, const QPointF& focal, const QPointF& center, qreal radius);

private:
    struct State {
        QTransform ctm;
        QColor fill = Qt::black;
        QColor stroke = Qt::black;
        std::optional<CGPattern> fillPattern;
        qreal fillPatternAlpha = 1;
        std::optional<CGPattern> strokePattern;
        qreal strokePatternAlpha = 1;
        qreal lineWidth = 1;
        Qt::PenCapStyle cap = Qt::FlatCap;
        Qt::PenJoinStyle join = Qt::MiterJoin;
        qreal miterLimit = 10;
        std::vector<qreal> dashes;
        qreal dashPhase = 0;
        qreal alpha = 1;
        bool hasClip = false;
        QPainterPath clip; // device space
        quint64 clipId = 0;
    };
    struct Layer {
        // Held by pointer: the painter needs its device to stay where it is.
        std::unique_ptr<QImage> image;
        std::unique_ptr<QPainter> painter;
        QPoint origin;
        qreal alpha = 1;
        bool isMask = false;
        QImage mask;
        int stateDepth = 0;
        quint64 appliedClip = ~0ull;
    };

    QPainter* target();
    QPoint targetOrigin() const;
    QRect targetBounds() const;
    // Sets the painter's clip to the state's, or none when `clipped` is false (a fill of the clip's
    // own outline needs none).
    void prepare(QPainter* p, qreal opacity, bool clipped = true);
    static QBrush patternBrush(const CGPattern& pattern);
    void endLayer(bool mask);
    void fillDevicePath(const QPainterPath& path, bool evenOdd);
    void fillClipWithGradient(QGradient& gradient, const QGradientStops& stops);
    void strokeDevicePath(const QPainterPath& path);

    QPainter* m_base = nullptr;
    std::unique_ptr<QPainter> m_ownPainter;
    QSize m_deviceSize;
    State m_state;
    std::vector<State> m_stack;
    std::vector<Layer> m_layers;
    QPainterPath m_path;
    // When the current path is one user rectangle: it and the transform it was added under.
    struct PathRect {
        QRectF rect;
        QTransform ctm;
    };
    std::optional<PathRect> m_pathRect;
    quint64 m_nextClipId = 1;
    quint64 m_baseAppliedClip = ~0ull;
};

} // namespace platform
