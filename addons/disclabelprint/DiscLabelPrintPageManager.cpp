#include "addons/disclabelprint/DiscLabelPrintPageManager.h"

#include "addons/disclabelprint/DiscLabelPrintDataManager.h"

#include "controls/appearance/GXBasicColors.h"
#include "editor/page/PrintPreview.h"
#include "platform/core/ClassRegistry.h"

#include <QPainter>

LUMENO_REGISTER_CLASS(DiscLabelPrintPageManager, EditPageManagerBase)

QPainterPath DiscLabelPrintPageManager::circlePath(const QSizeF& pageSize, double disc, double diameter)
{
    QPainterPath path;
    if (disc <= 0)
        return path;
    const double scale = pageSize.width() / disc;
    const QPointF centre(pageSize.width() / 2, pageSize.height() / 2);
    const double r = diameter * scale / 2;
    path.addEllipse(centre, r, r);
    return path;
}

QPainterPath DiscLabelPrintPageManager::ringPath(const QSizeF& pageSize, double disc, double outer, double inner)
{
    QPainterPath path = circlePath(pageSize, disc, outer);
    path.addPath(circlePath(pageSize, disc, inner));
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

void DiscLabelPrintPageManager::drawPage(QPainter& painter, qreal deviceScale)
{
    auto* data = dynamic_cast<DiscLabelPrintDataManager*>(dataManager());
    const auto preview = printPreview();
    if (!data || !preview) {
        EditPageManagerBase::drawPage(painter, deviceScale);
        return;
    }
    const QVariantMap diameters = data->dicPreOuterInnerValue();
    const double disc = DiscLabelPrintDataManager::paper(data->paperName()).disc;
    const QSizeF size = preview->size();
    const QPainterPath ring = ringPath(size, disc, DiscLabelPrintDataManager::outer(diameters),
                                       DiscLabelPrintDataManager::inner(diameters));
    QPainterPath page;
    page.addRect(QRectF(QPointF(), size));
    const QPainterPath discArea = circlePath(size, disc, disc);
    const QPainterPath hole = circlePath(size, disc, DiscLabelPrintDataManager::kHole);

    if (pageState() == kStateEditing) {
        EditPageManagerBase::drawPage(painter, deviceScale);
        painter.save();
        painter.fillPath(page.subtracted(discArea).united(hole), GXBasicColors::grayoutColor());
        painter.fillPath(discArea.subtracted(hole).subtracted(ring), GXBasicColors::normalColor());
        painter.restore();
        return;
    }
    painter.save();
    painter.setClipPath(ring, Qt::IntersectClip);
    EditPageManagerBase::drawPage(painter, deviceScale);
    painter.restore();
    // Thumbnails and previews show where the disc is not printed.
    if (pageState() < kStatePrinted)
        painter.fillPath(discArea.subtracted(hole).subtracted(ring), GXBasicColors::normalColor());
}
