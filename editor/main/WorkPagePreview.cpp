#include "editor/main/WorkPagePreview.h"

#include "platform/graphics/CGContext.h"
#include "workdocs/format/WKXPageDocument.h"
#include "workdocs/format/WKXReferenceScope.h"
#include "workdocs/layout/APPEntryElement.h"
#include "workdocs/manager/WorkManager.h"
#include "workdocs/svg/SVGSVGElement.h"

#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace {

void drawLayer(SVGElement* layer, QPainter& painter, const QSizeF& size, const APPEntryTable* entries)
{
    if (auto* svg = dynamic_cast<SVGSVGElement*>(layer)) {
        platform::CGContext context(&painter);
        context.concatCTM(painter.transform());
        svg->drawRect(QRectF(QPointF(), size), context, entries);
    }
}

// The photo scaled to cover the frame, centred, at the pixels the preview needs.
void drawPhoto(QPainter& painter, const QString& path, const QRectF& frame, qreal scale)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isEmpty() || frame.isEmpty())
        return;
    const qreal cover = std::max(frame.width() / full.width(), frame.height() / full.height());
    const QSize wanted(std::max(1, int(std::ceil(full.width() * cover * scale))),
                       std::max(1, int(std::ceil(full.height() * cover * scale))));
    if (wanted.width() < full.width())
        reader.setScaledSize(wanted);
    const QImage photo = reader.read();
    if (photo.isNull())
        return;
    const QSizeF drawn(full.width() * cover, full.height() * cover);
    painter.save();
    painter.setClipRect(frame);
    painter.drawImage(QRectF(frame.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), photo);
    painter.restore();
}

} // namespace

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
    const qreal scale = longerSide / std::max(size.width(), size.height());
    QImage image(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    const QString project = work.projectFolderPath();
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
            painter.translate(c->origin);
            painter.rotate(c->rotate);
            const QRectF frame(QPointF(), c->size);
            if (c->type == WKXControlRecord::kImageSlot) {
                const QString photo = slotRecords.value(c->entryName).value(QStringLiteral("xlink:href")).toString();
                if (!photo.isEmpty() && WKXReferenceScope::mayRead(photo))
                    drawPhoto(painter, photo, frame, scale);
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
    painter.end();
    return image;
}
