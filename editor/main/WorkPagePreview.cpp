/*
 * Draws in page units through a painter scaled to the wanted pixel size: white first, then the
 * background document, then each layer as back, control, front. Each step runs between save and
 * restore, so its transform and clip do not reach the next one. A photo's crop is given in stored
 * pixels, so it goes through the same upright and angle turns as the picture before its scale and
 * position are worked out.
 */
#include "editor/main/WorkPagePreview.h"

#include "platform/graphics/CGContext.h"
#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/layout/APPEntryElement.h"
#include "workdocs/manager/WorkManager.h"
#include "workdocs/svg/SVGSVGElement.h"
#include "platform/imageio/PictureReader.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Null, or an element of another class, draws nothing because the cast gives null; callers pass
// `back` and `front` unchecked.
void drawLayer(SVGElement* layer, QPainter& painter, const QSizeF& size, const APPEntryTable* entries)
{
    if (auto* svg = dynamic_cast<SVGSVGElement*>(layer)) {
        platform::CGContext context(&painter);
        context.concatCTM(painter.transform());
        svg->drawRect(QRectF(QPointF(), size), context, entries);
    }
}

// A rectangle of fractions of a picture, carried along with the picture by `t`.
QRectF carried(const QTransform& t, const QRectF& fraction)
{
    // A turn moves the unit square off the origin, and the shift brings it back. At 90 degrees the
    // fraction (0.1, 0.2, 0.5 x 0.6) maps to x -0.8 to -0.2, and adding 1 gives (0.2, 0.1, 0.6 x
    // 0.5).
    const QRectF whole = t.mapRect(QRectF(0, 0, 1, 1));
    return t.mapRect(fraction).translated(-whole.topLeft());
}

// What the stored pixels go through to stand upright.
QTransform uprightTransform(QImageIOHandler::Transformations orientation)
{
    // The quarter turn must come last: a 270 degree orientation is all three flags, where mirror
    // and flip make 180 and the turn adds 90.
    QTransform t;
    if (orientation & QImageIOHandler::TransformationMirror)
        t *= QTransform::fromScale(-1, 1);
    if (orientation & QImageIOHandler::TransformationFlip)
        t *= QTransform::fromScale(1, -1);
    if (orientation & QImageIOHandler::TransformationRotate90)
        t *= QTransform().rotate(90);
    return t;
}

// The slot's photo as the editor places it: the part its crop keeps (of the stored pixels)
// turned by its angle, filling the frame, at the pixels the preview needs.
void drawPhoto(QPainter& painter, const QVariantMap& slot, const QRectF& frame, qreal scale)
{
    platform::PictureReader reader(slot.value(QStringLiteral("xlink:href")).toString());
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isEmpty() || frame.isEmpty())
        return;
    const QTransform upright = uprightTransform(reader.transformation());
    // QTransform turns clockwise for positive angles, so a positive slot angle turns the photo
    // counter-clockwise.
    const QTransform turn = QTransform().rotate(-slot.value(QStringLiteral("angle")).toInt());
    const QSizeF shown = turn.mapRect(upright.mapRect(QRectF(QPointF(), QSizeF(stored)))).size();
    QRectF kept(0, 0, 1, 1);
    const QVariantMap crop = slot.value(QStringLiteral("tqv:crop")).toMap();
    if (!crop.isEmpty()) {
        const qreal t = crop.value(QStringLiteral("top")).toDouble() / 10000, b = crop.value(QStringLiteral("bottom")).toDouble() / 10000;
        const qreal l = crop.value(QStringLiteral("left")).toDouble() / 10000, r = crop.value(QStringLiteral("right")).toDouble() / 10000;
        // The crop is in ten-thousandths: left 1000 and right 2000 keep a width of 0.7. A crop
        // that leaves nothing is ignored, which also keeps the division by the kept width below
        // from meeting zero.
        if (l + r < 1 && t + b < 1)
            kept = QRectF(l, t, 1 - l - r, 1 - t - b);
    }
    kept = carried(turn, carried(upright, kept));
    // The kept width spans the frame, never less than covering it nor more than eight times that.
    const qreal cover = std::max(frame.width() / shown.width(), frame.height() / shown.height());
    // For a photo shown at 3000 x 2000 in a 300 x 300 frame, `cover` is 0.15. A kept width of 0.5
    // gives 0.2, which stands; a kept width of 1 gives 0.1, which is raised to 0.15.
    const qreal s = std::clamp(frame.width() / (kept.width() * shown.width()), cover, cover * 8);
    const QSizeF drawn = shown * s;
    // The centre stays half a frame away from the photo's edges, so no gap shows: 600 drawn across
    // a 300 frame allows 150 to 450.
    const qreal cx = std::clamp(kept.center().x() * drawn.width(), frame.width() / 2, drawn.width() - frame.width() / 2);
    const qreal cy = std::clamp(kept.center().y() * drawn.height(), frame.height() / 2, drawn.height() - frame.height() / 2);
    // Output pixels per stored pixel, at most 1 so that decoding never enlarges. With `s` 0.2 and
    // `scale` 0.5, a 3000 x 2000 photo is read at 300 x 200.
    const qreal pixels = std::min<qreal>(1, s * scale);
    if (pixels < 1)
        reader.setScaledSize(QSize(std::max(1, int(std::ceil(stored.width() * pixels))),
                                   std::max(1, int(std::ceil(stored.height() * pixels)))));
    const QImage photo = reader.read();
    if (photo.isNull())
        return;
    painter.save();
    // The clip is set before the translation, while `frame` is still in the control's coordinates.
    painter.setClipRect(frame);
    painter.translate(frame.center() - QPointF(cx, cy));
    painter.drawImage(QRectF(QPointF(), drawn), photo.transformed(turn));
    painter.restore();
}

} // namespace

// Leaves the first page as the target page of `work`.
QImage WorkPagePreview::imageOfTopPage(WorkManager& work, int longerSide)
{
    if (work.pageIdList().isEmpty() || longerSide <= 0)
        return {};
    const QString pageId = work.pageIdList().front();
    work.setTargetPage(pageId);
    const WKXLayoutAnalysis* layout = work.detailedLayoutInfo(pageId);
    const WKXPageRecordPtr record = work.pageInfos().value(pageId);
    if (!layout || !record || !record->tree)
        return {};
    const QSizeF size = record->tree->pageSize();
    if (size.isEmpty())
        return {};
    // Pixels per page unit: a 1000 x 1480 page with a longer side of 740 gives 0.5 and an image of
    // 500 x 740.
    const qreal scale = longerSide / std::max(size.width(), size.height());
    QImage image(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    const QString project = work.projectFolderPath();
    // Must outlive the drawing below, since the `mayRead` check for photos is made while it
    // exists.
    WKXReferenceScope scope(project + QStringLiteral("/work/wkx"), { project });
    const APPEntryTable* entries = &record->entryElementInfo();
    if (layout->backgroundInfo && record->background && record->background->bgXMLDocument()) {
        WKXPageDocument* bg = record->background->bgXMLDocument();
        const QSizeF bgSize = bg->pageSize();
        if (!bgSize.isEmpty()) {
            painter.save();
            platform::CGContext context(&painter);
            context.concatCTM(painter.transform());
            context.translateCTM(layout->backgroundInfo->origin.x(), layout->backgroundInfo->origin.y());
            // Width and height scale separately, so the background fills its place even when the
            // proportions differ.
            context.scaleCTM(layout->backgroundInfo->size.width() / bgSize.width(),
                             layout->backgroundInfo->size.height() / bgSize.height());
            bg->draw(context);
            painter.restore();
        }
    }
    const WKXSlotRecords slotRecords = record->slotInfos.value_or(WKXSlotRecords());
    for (const WKXLayerRecord& item : layout->drawingInfoList) {
        painter.save();
        drawLayer(item.back, painter, size, entries);
        painter.restore();
        if (const auto& c = item.control) {
            painter.save();
            // Moving first and turning second makes the control turn about its own origin, where
            // `frame` starts.
            painter.translate(c->origin);
            painter.rotate(c->rotate);
            const QRectF frame(QPointF(), c->size);
            if (c->type == WKXControlRecord::kImageSlot) {
                const QVariantMap slot = slotRecords.value(c->entryName);
                const QString photo = slot.value(QStringLiteral("xlink:href")).toString();
                if (!photo.isEmpty() && WKXReferenceScope::mayRead(photo))
                    drawPhoto(painter, slot, frame, scale);
            } else if (APPEntryElement* entry = entries->value(c->entryName)) {
                platform::CGContext context(&painter);
                context.concatCTM(painter.transform());
                entry->drawWhole(frame, context, entries);
            }
            painter.restore();
        }
        painter.save();
        drawLayer(item.front, painter, size, entries);
        painter.restore();
    }
    // Painting has to end before the image is handed back.
    painter.end();
    return image;
}
