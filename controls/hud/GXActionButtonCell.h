// The cell of the action buttons: the icon at the top, the caption in the bottom 30 points,
// and for a toggled-on or pressed toggle a filled, rounded backdrop in the selection frame
// colours. A captioned button too low for an icon over the caption band (a bar's row) shows
// the icon at its left, as high as the button, and the caption beside it.
#pragma once

#include "controls/hud/GXHUDButtonCell.h"

class GXActionButtonCell : public GXHUDButtonCell {
public:
    GXActionButtonCell() = default;

    // Height of the caption band at the bottom of the button.
    static constexpr double kTitleBandHeight = 30.0;
    // The least icon height above the band; a lower button puts icon and caption side by side.
    static constexpr double kMinimumIconHeight = 16.0;

    void drawWithFrame(QPainter& painter, const QRectF& frame) override;
    QRectF drawTitle(QPainter& painter, const QString& title, const QRectF& frame) override;
    void drawImage(QPainter& painter, const QImage& image, const QRectF& frame) override;

    // The backdrop is drawn for a toggle that is enabled and on or pressed.
    bool drawsSelectionBackdrop() const;
    // Where the caption goes in a button of `bounds`.
    QRectF titleBandForBounds(const QRectF& bounds) const;
    // A button with a caption, too low for the icon over it (an icon alone stays as it is).
    bool isSideBySide(const QRectF& bounds) const
    {
        return !title().isEmpty() && bounds.height() < kTitleBandHeight + kMinimumIconHeight;
    }

private:
    QRectF m_controlBounds;
};
