// The fonts of the HUD look. Sizes are in points of the original layout, where a point is a
// pixel at normal density; families follow the system's mapping (Lucida Grande to DejaVu
// Sans, Arial to Liberation Sans).
#pragma once

#include <QFont>

namespace GXHUDFont {

// The system font of the controls (Lucida Grande in the original layout).
inline QFont systemFont(double points = 11.0)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(points + 0.5));
    return font;
}

// "Arial" of the original layout.
inline QFont arial(double points = 11.0)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(int(points + 0.5));
    return font;
}

} // namespace GXHUDFont
