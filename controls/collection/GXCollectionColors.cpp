#include "controls/collection/GXCollectionColors.h"

namespace {

QColor grey(int g, double alpha = 1.0)
{
    QColor c = QColor::fromRgbF(float(g / 255.0), float(g / 255.0), float(g / 255.0), float(alpha));
    return c;
}

} // namespace

QColor GXCollectionColors::normalFontColor(FontTable table)
{
    return table == FontTable::Type1 ? grey(176) : grey(200);
}

QColor GXCollectionColors::selectFontColor(FontTable)
{
    return grey(255);
}

QColor GXCollectionColors::mouseOverFontColor(FontTable)
{
    return grey(255);
}

QColor GXCollectionColors::windowBaseColor()
{
    return grey(24);
}

QColor GXCollectionColors::thumbnailSelectInnerFrameColor()
{
    return grey(44);
}

QColor GXCollectionColors::thumbnailOuterFrameColor()
{
    return grey(80);
}

QColor GXCollectionColors::thumbnailGhostOuterFrameColor()
{
    return grey(80, 0.5);
}

QColor GXCollectionColors::thumbnailSelectFrameColor()
{
    return grey(255);
}

QColor GXCollectionColors::thumbnailMouseOverFrameColor()
{
    return grey(160);
}
