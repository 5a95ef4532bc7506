/*
 * Colours a widget through its palette and gives a centring view its scrollers, margin and colour.
 * The colour goes to the view's viewport, because that child covers the view's own background.
 */
#include "addons/viewer/frame/DetailViewAppearance.h"

#include "controls/hud/GXHUDScroller.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"

#include <QPalette>
#include <QWidget>

namespace DetailViewAppearance {

void fillBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    // A scroll area's viewport fills with the base colour, white in the style's palette.
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
    // Without this flag a plain child widget does not paint the palette's window colour and its
    // parent shows through.
    widget->setAutoFillBackground(true);
}

void prepareCenteringView(GXCenteringView* view, const QColor& background)
{
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBar(new GXHUDScroller(Qt::Vertical, view));
    view->setHorizontalScrollBar(new GXHUDScroller(Qt::Horizontal, view));
    view->setMargin(10);
    fillBackground(view->viewport(), background);
}

} // namespace DetailViewAppearance
