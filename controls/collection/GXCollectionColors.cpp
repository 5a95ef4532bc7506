/*
 * Forwards each drawing role of the thumbnail grid to a row of the shared colour tables and
 * returns it by value, keeping nothing itself. The three font methods choose between two tables,
 * while each other method has one fixed source.
 */
#include "controls/collection/GXCollectionColors.h"

#include "controls/appearance/GXBasicColors.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXColorType0FontColors.h"
#include "controls/appearance/GXColorType1FontColors.h"
#include "controls/appearance/GXFrameColors.h"
#include "controls/appearance/GXGlobalMenuColors.h"

// The roles of the thumbnail engine, answered by the library's colour tables.

QColor GXCollectionColors::normalFontColor(FontTable table)
{
    // Only Type1 is tested for, here and in the two methods below, so None gets the type 0
    // colours.
    return table == FontTable::Type1 ? GXColorType1FontColors::normalColor() : GXColorType0FontColors::normalColor();
}

QColor GXCollectionColors::selectFontColor(FontTable table)
{
    return table == FontTable::Type1 ? GXColorType1FontColors::selectColor() : GXColorType0FontColors::selectColor();
}

QColor GXCollectionColors::mouseOverFontColor(FontTable table)
{
    return table == FontTable::Type1 ? GXColorType1FontColors::mouseOverColor()
                                     : GXColorType0FontColors::mouseOverColor();
}

QColor GXCollectionColors::windowBaseColor()
{
    return GXBasicWindowColors::baseColor();
}

QColor GXCollectionColors::thumbnailSelectInnerFrameColor()
{
    return GXGlobalMenuColors::selectBackgroundColor();
}

QColor GXCollectionColors::thumbnailOuterFrameColor()
{
    return GXFrameColors::thumbnailOuterFrameColor();
}

QColor GXCollectionColors::thumbnailGhostOuterFrameColor()
{
    return GXFrameColors::thumbnailGhostOuterFrameColor();
}

QColor GXCollectionColors::thumbnailSelectFrameColor()
{
    return GXGlobalMenuColors::thumbnailFrameSelectionColor();
}

QColor GXCollectionColors::thumbnailMouseOverFrameColor()
{
    // Takes the outline table's normal row, not its mouse-over row: a hovered thumbnail is framed
    // in grey 160, not 255.
    return GXBasicColors::normalColor();
}
