/*
 * Scales a font by the layout size over 13. The fixed-width font also takes its size from the
 * application's font, so the two match.
 */
#include "common/ui/InterfaceFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

namespace {

QFont relativeTo(QFont font, const QFont& base, qreal layoutPixels)
{
    const qreal factor = layoutPixels / kInterfaceLayoutBase;
    // A QFont sized in pixels reports a point size of -1, so its pixel size is scaled instead, to
    // at least 1.
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * factor);
    else
        font.setPixelSize(std::max(1, qRound(base.pixelSize() * factor)));
    return font;
}

} // namespace

QFont interfaceFont(qreal layoutPixels)
{
    const QFont base = QGuiApplication::font();
    return relativeTo(base, base, layoutPixels);
}

QFont interfaceFixedFont(qreal layoutPixels)
{
    return relativeTo(QFontDatabase::systemFont(QFontDatabase::FixedFont), QGuiApplication::font(), layoutPixels);
}
