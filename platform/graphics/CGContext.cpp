/*
 * Draws Quartz-style graphics through QPainter. Paths and clips are turned into device coordinates
 * when they are added, so later changes of the CTM do not move them. Drawing goes to the painter
 * of the topmost open layer, or to the base painter when none is open, after prepare has set that
 * painter's clip, opacity and transform from the current state. Transparency layers and mask clips
 * share one stack of images, and each is drawn into the target beneath it when it ends. Saves and
 * restores must balance inside a transparency layer, because ending it restores one state.
 */
#include "platform/graphics/CGContext.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace platform {

namespace {

// The rectangle a path is when it is one with sides along the axes (as a rect drawn without
// rotation is in device space): painters fill those by rows, without the path rasteriser.
std::optional<QRectF> axisAlignedRect(const QPainterPath& path)
{
    const int n = path.elementCount();
    // Four points are a rectangle left open, which a fill closes by itself; five are one closed by
    // a last line, as addRect makes it.
    if (n < 4 || n > 5 || !path.elementAt(0).isMoveTo())
        return std::nullopt;
    QPointF corners[5];
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (i > 0 && !e.isLineTo())
            return std::nullopt;
        corners[i] = QPointF(e.x, e.y);
    }
    if (n == 5 && corners[4] != corners[0])
        return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        // The coordinates are compared exactly, so a side that a rotation left a rounding error
        // off the axis goes to the general path code.
        const QPointF a = corners[i], b = corners[(i + 1) % 4];
        if (a.x() != b.x() && a.y() != b.y())
            return std::nullopt;
    }
    // Sides along the axes in turn: not a degenerate zigzag.
    if ((corners[0].x() == corners[1].x()) == (corners[1].x() == corners[2].x()))
        return std::nullopt;
    // Opposite corners give the rectangle whichever corner the path began at and whichever way the
    // CTM flips it: (10, 20) and (4, 2) become x 4, y 2, width 6, height 18.
    return QRectF(corners[0], corners[2]).normalized();
}

// Largest side of one pattern cell image; finer cells are drawn at this size and scaled.
constexpr int kMaxPatternCellSide = 2048;

// The grey level Qt's conversion gives each opaque grey: it maps every pixel through a colour
// transform, so it is read once from a ramp.
const std::array<uchar, 256>& greyLevels()
{
    // Built on the first call and then shared. Taking the levels from Qt's own conversion makes
    // the quick way through a mask give the same alpha as convertToFormat does in
    // clipToDeviceMask.
    static const std::array<uchar, 256> levels = [] {
        QImage ramp(256, 1, QImage::Format_ARGB32_Premultiplied);
        for (int v = 0; v < 256; ++v)
            ramp.setPixel(v, 0, qRgb(v, v, v));
        const QImage grey = ramp.convertToFormat(QImage::Format_Grayscale8);
        std::array<uchar, 256> out {};
        std::copy_n(grey.constScanLine(0), 256, out.begin());
        return out;
    }();
    return levels;
}

// Writes the grey levels of a mask drawn white on black (opaque greys only) into `alpha`, from
// `shift` in the mask on; false, with `alpha` to be written again, for any other mask.
bool opaqueGreysAsAlpha(const QImage& mask, const QPoint& shift, QImage* alpha)
{
    // These three formats keep a pixel as one 32-bit QRgb, which is what lets the rows be read
    // through a QRgb pointer below.
    if (mask.format() != QImage::Format_ARGB32_Premultiplied && mask.format() != QImage::Format_ARGB32
        && mask.format() != QImage::Format_RGB32)
        return false;
    const std::array<uchar, 256>& levels = greyLevels();
    for (int y = 0; y < alpha->height(); ++y) {
        const int sy = y + shift.y();
        // Rows the mask does not reach keep what the caller filled in, which is 0 and hides the
        // drawing there.
        if (sy < 0 || sy >= mask.height())
            continue;
        const QRgb* src = reinterpret_cast<const QRgb*>(mask.constScanLine(sy));
        uchar* dst = alpha->scanLine(y);
        // The columns present in both images: with a shift of 4, a mask 10 wide and an alpha image
        // 8 wide, x runs from 0 to 5, reading mask columns 4 to 9.
        const int from = std::max(0, -shift.x()), to = std::min(alpha->width(), mask.width() - shift.x());
        for (int x = from; x < to; ++x) {
            const QRgb c = src[x + shift.x()];
            const int v = qRed(c);
            // Rows above may already be written when this gives up. The caller's slower loop
            // covers the same pixels and overwrites them.
            if (qAlpha(c) != 255 || qGreen(c) != v || qBlue(c) != v)
                return false;
            dst[x] = levels[v];
        }
    }
    return true;
}

QGradientStops cleanStops(QGradientStops stops)
{
    // QGradient wants ascending offsets within [0, 1].
    for (auto& s : stops)
        s.first = std::clamp(s.first, 0.0, 1.0);
    // The sort is stable so that stops with equal offsets keep the order given: 1.0 followed by
    // 1.3 become two stops at 1.0, still in that order.
    std::stable_sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return stops;
}

} // namespace

// The painter stays the caller's and is not ended here. Its own transform is replaced by prepare
// at each drawing, and with a null painter the drawing calls return without doing anything.
CGContext::CGContext(QPainter* painter) : m_base(painter)
{
    if (m_base && m_base->device())
        m_deviceSize = QSize(m_base->device()->width(), m_base->device()->height());
    if (m_base)
        m_base->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

// The image is drawn into directly, so it has to outlive the context, whose destructor ends the
// painter.
CGContext::CGContext(QImage* image)
{
    m_ownPainter = std::make_unique<QPainter>(image);
    m_base = m_ownPainter.get();
    m_deviceSize = image->size();
    m_base->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

CGContext::~CGContext()
{
    // Layers left open are composited, as if every state had been restored.
    while (!m_layers.empty())
        endLayer(m_layers.back().isMask);
    // Only after the layers, since they are composited through this painter. For the same reason a
    // borrowed painter must still be usable when a context with open layers is destroyed.
    if (m_ownPainter)
        m_ownPainter->end();
}

void CGContext::saveGState()
{
    // The path being built is not part of the state, so neither saving nor restoring changes it.
    m_stack.push_back(m_state);
}

void CGContext::restoreGState()
{
    if (m_stack.empty())
        return;
    const int depth = int(m_stack.size());
    // A mask set after the matching save recorded a depth at least as large as the present one:
    // save makes the depth 1, the mask records 1, and this restore closes it, while a mask
    // recorded at 0 stays open. It happens before the state is replaced, so the mask layer is
    // composited under the inner clip. A transparency layer on top stops the loop.
    while (!m_layers.empty() && m_layers.back().isMask && m_layers.back().stateDepth >= depth)
        endLayer(true);
    m_state = m_stack.back();
    m_stack.pop_back();
}

void CGContext::concatCTM(const QTransform& transform)
{
    // QTransform products apply from left to right, so the newest transform acts on user points
    // first: after scaleCTM(2, 2) and translateCTM(10, 0), x = 1 goes to 11 and then to 22.
    m_state.ctm = transform * m_state.ctm;
}

void CGContext::translateCTM(qreal tx, qreal ty)
{
    concatCTM(QTransform::fromTranslate(tx, ty));
}

void CGContext::scaleCTM(qreal sx, qreal sy)
{
    concatCTM(QTransform::fromScale(sx, sy));
}

void CGContext::setFillColor(const QColor& color)
{
    m_state.fill = color;
    // Fills look at the pattern before the colour, so a pattern left in place would hide the new
    // colour.
    m_state.fillPattern.reset();
}

void CGContext::setStrokeColor(const QColor& color)
{
    m_state.stroke = color;
    m_state.strokePattern.reset();
}

void CGContext::setFillPattern(const CGPattern& pattern, qreal alpha)
{
    m_state.fillPattern = pattern;
    // Kept apart from the state's alpha; the two are multiplied when filling.
    m_state.fillPatternAlpha = std::clamp(alpha, 0.0, 1.0);
}

void CGContext::setStrokePattern(const CGPattern& pattern, qreal alpha)
{
    m_state.strokePattern = pattern;
    m_state.strokePatternAlpha = std::clamp(alpha, 0.0, 1.0);
}

void CGContext::setLineDash(qreal phase, const std::vector<qreal>& lengths)
{
    // Stored as given, in user units. Negative, all-zero and odd-numbered lists are dealt with
    // when a stroke is drawn.
    m_state.dashPhase = phase;
    m_state.dashes = lengths;
}

void CGContext::addPath(const QPainterPath& userPath)
{
    if (userPath.isEmpty())
        return;
    // The plain rectangle is remembered only while it is the whole path, and together with the CTM
    // it was added under, because the CTM may change before the fill.
    if (m_path.elementCount() == 0) {
        if (const auto rect = axisAlignedRect(userPath))
            m_pathRect = PathRect { *rect, m_state.ctm };
    } else {
        m_pathRect.reset();
    }
    if (m_state.ctm.isIdentity())
        m_path.addPath(userPath);
    else
        m_path.addPath(m_state.ctm.map(userPath));
}

void CGContext::addRect(const QRectF& userRect)
{
    QPainterPath p;
    p.addRect(userRect);
    addPath(p);
}

// ---- targets ------------------------------------------------------------------------------------

QPainter* CGContext::target()
{
    return m_layers.empty() ? m_base : m_layers.back().painter.get();
}

QPoint CGContext::targetOrigin() const
{
    // The device position of the layer image's first pixel. Whatever is drawn in device
    // coordinates has to be shifted back by it.
    return m_layers.empty() ? QPoint() : m_layers.back().origin;
}

QRect CGContext::targetBounds() const
{
    if (m_layers.empty())
        return QRect(QPoint(), m_deviceSize);
    return QRect(m_layers.back().origin, m_layers.back().image->size());
}

void CGContext::prepare(QPainter* p, qreal opacity, bool clipped)
{
    const QPoint o = targetOrigin();
    // Each painter has its own record of the clip last set on it, so an unchanged clip is not set
    // again for every shape. 0 stands for no clip.
    quint64& applied = m_layers.empty() ? m_baseAppliedClip : m_layers.back().appliedClip;
    const quint64 wanted = m_state.hasClip && clipped ? m_state.clipId : 0;
    if (applied != wanted) {
        // QPainter maps a clip path through its current transform, and the last drawing may have
        // left the CTM there. The clip is already in device space, so only the layer's offset may
        // apply.
        p->setTransform(QTransform::fromTranslate(-o.x(), -o.y()));
        if (wanted)
            p->setClipPath(m_state.clip);
        else
            p->setClipping(false);
        applied = wanted;
    }
    // Needed even when the clip was unchanged. Callers that draw in user space set their own
    // transform after prepare, as it would be overwritten before.
    p->setTransform(QTransform::fromTranslate(-o.x(), -o.y()));
    p->setOpacity(opacity);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QBrush CGContext::patternBrush(const CGPattern& pattern)
{
    // Besides painting nothing for such a pattern, this keeps the steps from being zero where they
    // are divisors below.
    if (pattern.xStep <= 0 || pattern.yStep <= 0 || !pattern.drawCell)
        return QBrush(Qt::NoBrush);
    const QTransform& m = pattern.matrix;
    // The lengths of the mapped unit vectors, so a rotation does not change the cell's resolution:
    // a matrix that doubles and turns by 90 degrees has m11 = 0 and m12 = 2, which gives 2.
    const qreal sx = std::hypot(m.m11(), m.m12());
    const qreal sy = std::hypot(m.m21(), m.m22());
    const int w = std::clamp(int(std::ceil(pattern.xStep * sx)), 1, kMaxPatternCellSide);
    const int h = std::clamp(int(std::ceil(pattern.yStep * sy)), 1, kMaxPatternCellSide);
    QImage cell(w, h, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    {
        // The block ends the cell's context, and with it its painter and any layer left open,
        // before the brush takes the image.
        CGContext cellContext(&cell);
        // One image pixel per device pixel: pattern space scaled to the cell image, with the
        // cell's origin at the bounds' origin.
        cellContext.scaleCTM(w / pattern.xStep, h / pattern.yStep);
        cellContext.translateCTM(-pattern.bounds.x(), -pattern.bounds.y());
        cellContext.clipToRect(pattern.bounds);
        pattern.drawCell(cellContext);
    }
    QBrush brush(cell);
    // Undoes the rounding to whole pixels: a step of 10.2 at scale 2 gives 20.4, drawn as 21
    // pixels, and scaling by 10.2 / 21 still repeats it every 10.2 pattern units. The matrix then
    // leads straight to device space; the CTM has no part in it.
    brush.setTransform(QTransform::fromScale(pattern.xStep / w, pattern.yStep / h)
                       * QTransform::fromTranslate(pattern.bounds.x(), pattern.bounds.y()) * m);
    return brush;
}

// ---- painting -----------------------------------------------------------------------------------

void CGContext::fillDevicePath(const QPainterPath& path, bool evenOdd)
{
    QPainter* p = target();
    if (!p || path.isEmpty())
        return;
    // A copy, because the fill rule is set on it while drawPath still strokes the original path
    // afterwards.
    QPainterPath filled = path;
    filled.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    if (m_state.fillPattern) {
        const QBrush brush = patternBrush(*m_state.fillPattern);
        // Leaves the painter in device space with only the layer's offset, which is the space the
        // pattern brush is made for.
        prepare(p, m_state.alpha * m_state.fillPatternAlpha);
        p->fillPath(filled, brush);
        return;
    }
    if (m_state.fill.alpha() == 0)
        return;
    prepare(p, m_state.alpha);
    if (const auto rect = axisAlignedRect(filled)) {
        p->fillRect(*rect, m_state.fill);
    } else if (m_pathRect && &path == &m_path) {
        // A rectangle turned on the page: given as one, the painter fills it as a wide line
        // where the path rasteriser costs about ten times as much.
        const QPoint o = targetOrigin();
        // The remembered rectangle describes m_path and nothing else, hence the comparison of
        // addresses. It is in user space, so the CTM it was added under replaces the transform set
        // by prepare.
        p->setTransform(m_pathRect->ctm * QTransform::fromTranslate(-o.x(), -o.y()));
        p->fillRect(m_pathRect->rect, m_state.fill);
    } else {
        p->fillPath(filled, m_state.fill);
    }
}

void CGContext::strokeDevicePath(const QPainterPath& path)
{
    QPainter* p = target();
    if (!p || path.isEmpty() || m_state.lineWidth <= 0)
        return;
    if (!m_state.strokePattern && m_state.stroke.alpha() == 0)
        return;
    bool invertible = false;
    // The path arrives in device space but the pen has to be shaped by the CTM, so the path is
    // mapped back and stroked under it. A CTM without an inverse, such as a scale by 0, draws
    // nothing.
    const QTransform inverse = m_state.ctm.inverted(&invertible);
    if (!invertible)
        return;
    QPen pen;
    pen.setWidthF(m_state.lineWidth);
    pen.setCapStyle(m_state.cap);
    pen.setJoinStyle(m_state.join);
    pen.setMiterLimit(m_state.miterLimit / 2); // Qt counts the limit in half line widths
    if (!m_state.dashes.empty()) {
        QList<qreal> pattern;
        bool any = false;
        for (qreal d : m_state.dashes) {
            // Qt measures dashes in line widths: lengths 6 and 3 with a width of 2 become 3 and
            // 1.5. Negative lengths count as 0.
            pattern.append(std::max<qreal>(d, 0) / m_state.lineWidth);
            any = any || d > 0;
        }
        // Qt expects pairs of dash and gap, so an odd list is repeated once: 1, 2, 3 becomes 1, 2,
        // 3, 1, 2, 3.
        if (pattern.size() % 2)
            pattern.append(pattern);
        // With no length above 0 the pen stays solid.
        if (any) {
            pen.setDashPattern(pattern);
            pen.setDashOffset(m_state.dashPhase / m_state.lineWidth);
        }
    }
    qreal opacity = m_state.alpha;
    if (m_state.strokePattern) {
        QBrush brush = patternBrush(*m_state.strokePattern);
        // The pen is drawn in user space; the pattern brush is given in device space.
        brush.setTransform(brush.transform() * inverse);
        pen.setBrush(brush);
        opacity *= m_state.strokePatternAlpha;
    } else {
        pen.setColor(m_state.stroke);
    }
    prepare(p, opacity);
    const QPoint o = targetOrigin();
    // A point at device x = 20 under a scale of 2 is given as 10 and lands on 20 again, while the
    // pen's width is scaled with it.
    p->setTransform(m_state.ctm * QTransform::fromTranslate(-o.x(), -o.y()));
    p->strokePath(inverse.map(path), pen);
}

void CGContext::fillPath(bool evenOdd)
{
    fillDevicePath(m_path, evenOdd);
    beginPath();
}

void CGContext::strokePath()
{
    strokeDevicePath(m_path);
    beginPath();
}

void CGContext::drawPath(bool evenOdd)
{
    // The fill comes first so that the stroke lies over its edge, and the path is dropped only
    // after both have used it.
    fillDevicePath(m_path, evenOdd);
    strokeDevicePath(m_path);
    beginPath();
}

// ---- clipping -----------------------------------------------------------------------------------

void CGContext::clip(bool evenOdd)
{
    // Copied first, because beginPath clears the path that becomes the clip.
    QPainterPath path = m_path;
    beginPath();
    path.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    if (m_state.hasClip) {
        // Rectangular clips intersect exactly and cheaply; others through the path algebra.
        m_state.clip = m_state.clip.intersected(path);
    } else {
        m_state.clip = path;
        m_state.hasClip = true;
    }
    // A new number for each change tells prepare that a painter's clip is out of date. Saved
    // states keep their clip and number together, so a restore brings back a matching pair.
    m_state.clipId = m_nextClipId++;
}

void CGContext::clipToRect(const QRectF& userRect)
{
    // Any path under construction is thrown away, otherwise it would become part of the clip.
    beginPath();
    addRect(userRect);
    clip(false);
}

QRect CGContext::deviceRectForUserRect(const QRectF& userRect) const
{
    QRectF device = m_state.ctm.mapRect(userRect);
    if (m_state.hasClip)
        device = device.intersected(m_state.clip.boundingRect());
    const QRect bounds = targetBounds();
    // Rounded outwards to whole pixels, so 1.2 to 3.4 becomes 1 to 4. Under a rotation this is the
    // bounding box of the turned rectangle.
    return device.toAlignedRect().intersected(bounds);
}

QRect CGContext::reachableDeviceRect() const
{
    const QRect bounds = targetBounds();
    // Uses the bounding box of the clip, so pixels inside the result may still be clipped away.
    return m_state.hasClip ? bounds.intersected(m_state.clip.boundingRect().toAlignedRect()) : bounds;
}

// Sets no painter clip but opens a layer that collects the drawing that follows. The mask is
// applied when restoreGState, the end of an enclosing transparency layer or the destructor closes
// it.
void CGContext::clipToDeviceMask(const QRect& deviceRect, const QImage& mask)
{
    const QRect area = deviceRect.intersected(targetBounds());
    Layer layer;
    layer.isMask = true;
    layer.stateDepth = int(m_stack.size());
    layer.origin = area.topLeft();
    // An empty area still gets one pixel so that a painter can open on the image. Its mask stays
    // 0, so nothing drawn there is seen.
    layer.image = std::make_unique<QImage>(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    layer.image->fill(Qt::transparent);
    // The mask as alpha: its grey level, taken where the layer lies.
    QImage alpha(layer.image->size(), QImage::Format_Alpha8);
    alpha.fill(0);
    // Where the layer begins inside the mask: a mask placed at x = -5 on a target starting at 0 is
    // read from column 5. Mask pixels are taken one for one, without scaling to the rectangle.
    const QPoint shift = area.topLeft() - deviceRect.topLeft();
    // A null mask leaves the alpha at 0 and so hides everything drawn until the layer ends.
    if (!area.isEmpty() && !mask.isNull() && !opaqueGreysAsAlpha(mask, shift, &alpha)) {
        const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < area.height(); ++y) {
            const int sy = y + shift.y();
            if (sy < 0 || sy >= grey.height())
                continue;
            const uchar* src = grey.constScanLine(sy);
            uchar* dst = alpha.scanLine(y);
            for (int x = 0; x < area.width(); ++x) {
                const int sx = x + shift.x();
                if (sx >= 0 && sx < grey.width())
                    dst[x] = src[sx];
            }
        }
    }
    layer.mask = alpha;
    layer.painter = std::make_unique<QPainter>(layer.image.get());
    layer.painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The painter points at the image, which is held on the heap, so moving the layer into the
    // vector does not disturb it.
    m_layers.push_back(std::move(layer));
}

// ---- layers -------------------------------------------------------------------------------------

void CGContext::beginTransparencyLayer(const QRectF& userBounds)
{
    QRect area = deviceRectForUserRect(userBounds.isEmpty() ? QRectF(QPointF(), QSizeF(m_deviceSize)) : userBounds);
    area = area.adjusted(-1, -1, 1, 1).intersected(targetBounds());
    Layer layer;
    layer.alpha = m_state.alpha;
    layer.stateDepth = int(m_stack.size());
    layer.origin = area.topLeft();
    layer.image = std::make_unique<QImage>(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    layer.image->fill(Qt::transparent);
    layer.painter = std::make_unique<QPainter>(layer.image.get());
    layer.painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_layers.push_back(std::move(layer));
    // Inside the layer drawing starts from full alpha; the layer's alpha applies at the end.
    saveGState();
    // Otherwise a shape in a layer begun at alpha 0.5 would be drawn at 0.5 and composited at 0.5,
    // ending at 0.25.
    m_state.alpha = 1;
}

void CGContext::endTransparencyLayer()
{
    // Mask clips set inside the layer end with it.
    while (!m_layers.empty() && m_layers.back().isMask)
        endLayer(true);
    if (m_layers.empty())
        return;
    // Brings back the state saved when the layer began, before compositing, so that a clip set
    // inside the layer does not cut the finished layer.
    restoreGState();
    endLayer(false);
}

void CGContext::endLayer(bool mask)
{
    // Taken off the stack first, so that target and prepare below refer to what lies beneath this
    // layer.
    Layer layer = std::move(m_layers.back());
    m_layers.pop_back();
    // Qt allows one active painter on an image, so this one must end before the masking painter
    // opens.
    layer.painter->end();
    if (mask) {
        QPainter masking(layer.image.get());
        // Multiplies what the layer holds by the mask's alpha: 255 keeps a pixel, 0 removes it,
        // 128 leaves about half.
        masking.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        masking.drawImage(0, 0, layer.mask);
    }
    QPainter* p = target();
    if (!p)
        return;
    // Shapes in a mask layer were already drawn with the state's alpha, so it is not applied again
    // here.
    prepare(p, mask ? 1.0 : layer.alpha);
    p->drawImage(layer.origin, *layer.image);
}

// ---- images and gradients -----------------------------------------------------------------------

void CGContext::drawImage(const QRectF& rect, const QImage& image)
{
    QPainter* p = target();
    if (!p || image.isNull() || rect.isEmpty())
        return;
    prepare(p, m_state.alpha);
    const QPoint o = targetOrigin();
    // Flip about the rectangle so that the first row lands at its largest y.
    const QTransform flip(1, 0, 0, -1, 0, 2 * rect.y() + rect.height());
    // The flip acts first, then the CTM, then the layer's offset. For a rectangle from y = 10 to
    // 30 the flip takes 10 to 40 - 10 = 30 and 30 to 10, so the image stays within the rectangle.
    p->setTransform(flip * m_state.ctm * QTransform::fromTranslate(-o.x(), -o.y()));
    p->drawImage(rect, image);
}

void CGContext::fillClipWithGradient(QGradient& gradient, const QGradientStops& stops)
{
    QPainter* p = target();
    bool invertible = false;
    const QTransform inverse = m_state.ctm.inverted(&invertible);
    if (!p || stops.isEmpty() || !invertible)
        return;
    gradient.setStops(cleanStops(stops));
    // The end colours continue past the gradient's ends, so the whole clip is painted and not only
    // the part between them.
    gradient.setSpread(QGradient::PadSpread);
    // Colours and alpha blend separately between stops of different opacity, as in SVG.
    gradient.setInterpolationMode(QGradient::ComponentInterpolation);
    if (m_state.hasClip) {
        // The clip's own outline filled: one rasterisation, where clipping to it and filling
        // its bounds rasterises it and then its bounds as well.
        if (m_state.clip.boundingRect().toAlignedRect().intersected(targetBounds()).isEmpty())
            return;
        // The painter's clip is switched off because the filled outline is the clip itself. The
        // record goes to 0 with it, and the next clipped drawing sets the clip again.
        prepare(p, m_state.alpha, false);
        QBrush brush(gradient);
        // The outline is in device space but the gradient's points are in user space, so the CTM
        // goes on the brush instead of the painter.
        brush.setTransform(m_state.ctm);
        if (const auto rect = axisAlignedRect(m_state.clip))
            p->fillRect(*rect, brush);
        else
            p->fillPath(m_state.clip, brush);
        return;
    }
    // Unclipped: the whole target.
    const QRect area = targetBounds();
    if (area.isEmpty())
        return;
    prepare(p, m_state.alpha);
    const QPoint o = targetOrigin();
    p->setTransform(m_state.ctm * QTransform::fromTranslate(-o.x(), -o.y()));
    QPainterPath userArea;
    // The target's bounds taken back to user space as a bounding box. Under a rotation it is
    // larger than the target, and the excess falls outside the image.
    userArea.addRect(inverse.mapRect(QRectF(area)));
    p->fillPath(userArea, gradient);
}

void CGContext::drawLinearGradient(const QGradientStops& stops, const QPointF& start, const QPointF& end)
{
    QLinearGradient g(start, end);
    fillClipWithGradient(g, stops);
}

void CGContext::drawRadialGradient(const QGradientStops& stops, const QPointF& focal, const QPointF& center,
                                   qreal radius)
{
    if (radius <= 0)
        return;
    // Qt takes the focal point last; it is where the first colour sits, while the circle around
    // the centre carries the last.
    QRadialGradient g(center, radius, focal);
    fillClipWithGradient(g, stops);
}

} // namespace platform
