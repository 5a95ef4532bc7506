/*
 * Draws the inherited bezel unless unPopuped is set with fewer than two items.
 */
#include "printplugin/tree/PaperSizePopUpButtonCell.h"

void PaperSizePopUpButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, int itemCount)
{
    if (drawsBezel(itemCount))
        GXHUDPopUpButtonCell::drawBezelWithFrame(painter, frame);
}
