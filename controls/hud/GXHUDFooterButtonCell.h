// The footer tab's cell: while on or pressed it sits on a filled rounded plate.
#pragma once

#include "controls/hud/GXHUDButtonCell.h"

class GXHUDFooterButtonCell : public GXHUDButtonCell {
public:
    void drawWithFrame(QPainter& painter, const QRectF& frame) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame) override;
};
