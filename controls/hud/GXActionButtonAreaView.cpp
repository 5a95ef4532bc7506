/*
 * Passes the parent to QWidget and adds no behaviour itself.
 */
#include "controls/hud/GXActionButtonAreaView.h"

GXActionButtonAreaView::GXActionButtonAreaView(QWidget* parent)
    : QWidget(parent)
{
}

GXActionButtonAreaView::~GXActionButtonAreaView() = default;
