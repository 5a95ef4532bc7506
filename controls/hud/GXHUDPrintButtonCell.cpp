/*
 * Replaces the bezel with a bitmap scaled to the frame. The cell type picks a shared set of
 * bitmaps, and the cell's states pick one bitmap from it at each drawing.
 */
#include "controls/hud/GXHUDPrintButtonCell.h"

#include "controls/appearance/GXPartsImage.h"

#include <QPainter>

GXHUDPrintButtonCell::GXHUDPrintButtonCell()
{
    setCellType(1);
}

std::shared_ptr<GXPartsImage> GXHUDPrintButtonCell::sharedImage(int type)
{
    // Both sets are loaded on the first call, whichever type is asked for; types other than 2 get
    // the first.
    static const std::shared_ptr<GXPartsImage> type1 = GXPartsImage::libraryPartsImage(QStringLiteral("ActionButton_Print"));
    static const std::shared_ptr<GXPartsImage> type2 = GXPartsImage::libraryPartsImage(QStringLiteral("PrintOrder_Print"));
    return type == 2 ? type2 : type1;
}

void GXHUDPrintButtonCell::setCellType(int type)
{
    if (type != 1 && type != 2)
        return;
    m_cellType = type;
    // This also replaces a set given earlier through setPrintImage().
    m_printImage = sharedImage(type);
}

QImage GXHUDPrintButtonCell::plateImage() const
{
    if (!m_printImage)
        return {};
    // The order decides: disabled beats pressed, and pressed beats the pointer being over the
    // button.
    if (!isEnabled())
        return m_printImage->grayout();
    if (isHighlighted())
        return m_printImage->click();
    if (mouseEntered())
        return m_printImage->select();
    return m_printImage->normal();
}

void GXHUDPrintButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame)
{
    if (!isBordered())
        return;
    const QImage plate = plateImage();
    if (plate.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(frame, plate);
    painter.restore();
}

GXHUDType2PrintButtonCell::GXHUDType2PrintButtonCell()
{
    // The base constructor has already chosen kind 1; this replaces it.
    setCellType(2);
}
