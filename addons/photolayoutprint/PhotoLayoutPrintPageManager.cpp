/*
 * Draws the page as the base class does, then stamps dates on top. drawPage reads the date style
 * once per call, walks the object controllers and moves and turns the painter to each slot, so
 * drawDate works in a plain upright rectangle at the origin.
 */
#include "addons/photolayoutprint/PhotoLayoutPrintPageManager.h"

#include "addons/photolayoutprint/PhotoLayoutPrintDataManager.h"

#include "common/util/FileUtility.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/page/SlotView.h"
#include "editor/page/SlotViewController.h"
#include "platform/core/ClassRegistry.h"

#include <QFont>
#include <QPainter>

LUMENO_REGISTER_CLASS(PhotoLayoutPrintPageManager, EditPageManagerBase)

void PhotoLayoutPrintPageManager::drawDate(QPainter& painter, const QRectF& slot, const QDate& date, int direction,
                                           int position, int size, const QColor& color)
{
    if (!date.isValid() || slot.isEmpty())
        return;
    const double shorter = std::min(slot.width(), slot.height());
    // Sizes 0, 1 and 2 give 5, 7 and 9 percent of the shorter side: a 400 by 200 slot at size 2
    // gets 18 pixel text and a margin of 8.
    const double height = shorter * (0.05 + 0.02 * std::clamp(size, 0, 2));
    const double margin = shorter * 0.04;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, int(height)));
    font.setBold(true);
    const QString text = date.toString(QStringLiteral("yyyy.MM.dd"));
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    const QRectF bounds = painter.fontMetrics().boundingRect(text);
    const bool upwards = direction == 1;
    // Upward text takes up its height across and its width down, so the box is swapped before the
    // corner is worked out.
    const QSizeF box = upwards ? QSizeF(bounds.height(), bounds.width()) : bounds.size();
    // A position outside 0 to 2 makes both tests false and lands top left.
    const bool right = position == 0 || position == 2;
    const bool bottom = position == 0 || position == 1;
    const QPointF corner(right ? slot.right() - margin - box.width() : slot.left() + margin,
                         bottom ? slot.bottom() - margin - box.height() : slot.top() + margin);
    painter.translate(corner);
    if (upwards) {
        // After the turn by -90 degrees text runs up from the origin, so the origin first drops to
        // the box's lower left corner.
        painter.translate(0, box.height());
        painter.rotate(-90);
    }
    painter.drawText(QRectF(QPointF(), bounds.size()), Qt::AlignCenter, text);
    painter.restore();
}

void PhotoLayoutPrintPageManager::drawPage(QPainter& painter, qreal deviceScale)
{
    EditPageManagerBase::drawPage(painter, deviceScale);
    auto* data = dynamic_cast<PhotoLayoutPrintDataManager*>(dataManager());
    if (!data)
        return;
    const QVariantMap style = data->detailSettings();
    QColor color = style.value(PhotoLayoutPrintDataManager::kColorKey).value<QColor>();
    if (!color.isValid())
        color = PhotoLayoutPrintDataManager::defaultDateColor();
    for (const auto& object : objectControllers()) {
        auto* slot = dynamic_cast<SlotViewController*>(object.get());
        if (!slot || !slot->bDateDisplay() || slot->isEmpty())
            continue;
        const auto info = FileUtility::getFileInformationDictionary(slot->slotView()->imageFullPath());
        // Without file information the date is null, and drawDate then draws nothing.
        const QDate date = info ? info->value(QStringLiteral("fileDateTime")).toDateTime().date() : QDate();
        painter.save();
        const QRectF frame = slot->controlFrame();
        // The turn is about the frame's top left corner, so the move there comes first; save and
        // restore keep it from reaching the next slot.
        painter.translate(frame.topLeft());
        painter.rotate(slot->controlRotation());
        drawDate(painter, QRectF(QPointF(), frame.size()), date, style.value(PhotoLayoutPrintDataManager::kDirectionKey).toInt(),
                 style.value(PhotoLayoutPrintDataManager::kPositionKey).toInt(),
                 style.value(PhotoLayoutPrintDataManager::kSizeKey).toInt(), color);
        painter.restore();
    }
}
