// How the colour tables spell their colours: whole 0..255 components, alpha as a fraction,
// in single precision as the tables keep them.
#pragma once

#include <QColor>

namespace GXColorMaker {

inline QColor rgb(int red, int green, int blue, float alpha = 1.0f)
{
    return QColor::fromRgbF(float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f, alpha);
}

inline QColor grey(int level, float alpha = 1.0f)
{
    return rgb(level, level, level, alpha);
}

} // namespace GXColorMaker
