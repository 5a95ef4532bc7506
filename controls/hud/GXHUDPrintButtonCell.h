// The print buttons: instead of an outline, a bitmap plate of the whole frame, shared by all
// print buttons of one kind (1 the action print button, 2 the print-order button).
#pragma once

#include "controls/hud/GXHUDButtonCell.h"

class GXHUDPrintButtonCell : public GXHUDButtonCell {
public:
    GXHUDPrintButtonCell();

    int cellType() const { return m_cellType; }
    // 1 and 2 choose the shared plate of that kind; other values change nothing.
    void setCellType(int type);
    std::shared_ptr<GXPartsImage> printImage() const { return m_printImage; }
    void setPrintImage(std::shared_ptr<GXPartsImage> image) { m_printImage = std::move(image); }

    void drawBezelWithFrame(QPainter& painter, const QRectF& frame) override;
    // The plate drawn for the current states; null when there is none.
    QImage plateImage() const;

    // The two shared plates, loaded once.
    static std::shared_ptr<GXPartsImage> sharedImage(int type);

private:
    int m_cellType = 0;
    std::shared_ptr<GXPartsImage> m_printImage;
};

// A print button cell of the print-order kind.
class GXHUDType2PrintButtonCell : public GXHUDPrintButtonCell {
public:
    GXHUDType2PrintButtonCell();
};
