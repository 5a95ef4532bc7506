// The interface's text follows the application's font, which Qt takes from the desktop's
// settings (fontconfig's default where the desktop says nothing), at sizes relative to it.
// Sizes are given in pixels of the layout, drawn against a 13-pixel system font: a caption of
// 11 is 11/13 of the desktop's size. Text that is content (a project's text boxes, printed
// dates) keeps the font it was given instead.
#pragma once

#include <QFont>

constexpr qreal kInterfaceLayoutBase = 13.0;

QFont interfaceFont(qreal layoutPixels = kInterfaceLayoutBase);
// The desktop's fixed-width font at the same relative size (running times, counters).
QFont interfaceFixedFont(qreal layoutPixels = kInterfaceLayoutBase);
