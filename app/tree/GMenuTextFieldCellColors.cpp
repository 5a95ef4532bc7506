/*
 * Gives every colour role its own fixed grey, so the field's background matches the row's normal
 * one (24) and its border the selection (80) only as long as both numbers are changed together.
 */
#include "app/tree/GMenuTextFieldCellColors.h"

#include "controls/appearance/GXColorMaker.h"

using GXColorMaker::grey;

QColor GMenuTextFieldCellColors::normalBackgroundColor()
{
    return grey(24);
}

QColor GMenuTextFieldCellColors::editBackgroundColor()
{
    return grey(24);
}

QColor GMenuTextFieldCellColors::selectBackgroundColor()
{
    return grey(80);
}

QColor GMenuTextFieldCellColors::insertionPointColor()
{
    return grey(255);
}

QColor GMenuTextFieldCellColors::editFontColor()
{
    return grey(255);
}

QColor GMenuTextFieldCellColors::editBorderColor()
{
    return grey(80);
}
