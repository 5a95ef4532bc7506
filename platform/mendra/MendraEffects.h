// The engine's effects mode: a few looks applied to the whole picture (8-bit RGB or RGBA,
// alpha untouched). Soft focus blends a blurred copy over the picture; the vignette darkens
// towards the corners with the distance from the centre.
#pragma once

#include <opencv2/core.hpp>

#include <QString>
#include <QStringList>

namespace mendra {

class MendraEffects {
public:
    enum Effect { Monochrome = 0, Sepia, SoftFocus, Vignette, Posterise, EffectCount };

    static QString nameOf(Effect effect);
    static QStringList names();
    static void apply(cv::Mat& rgb, Effect effect);
};

} // namespace mendra
