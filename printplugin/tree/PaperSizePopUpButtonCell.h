// The drawing of the paper-size pop-up: the HUD pop-up's, without a bezel while it refuses to
// open (unPopuped) and has fewer than two items.
#pragma once

#include "controls/hud/GXHUDPopUpButtonCell.h"

class PaperSizePopUpButtonCell : public GXHUDPopUpButtonCell {
public:
    bool unPopuped() const { return m_unPopuped; }
    void setUnPopuped(bool unPopuped) { m_unPopuped = unPopuped; }
    bool drawsBezel(int itemCount) const { return !(m_unPopuped && itemCount < 2); }
    void drawBezelWithFrame(QPainter& painter, const QRectF& frame, int itemCount);

private:
    bool m_unPopuped = false;
};
