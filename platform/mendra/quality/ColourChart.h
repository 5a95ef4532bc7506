// The correction's quality measure. A colour chart of the 24 patches of the classic
// colour-rendition chart (sRGB values), alone or placed in a real photograph, degraded the way
// users' photos are (a colour cast, a wrong gamma, squeezed contrast, noise, and mixtures),
// and the colour difference (CIEDE2000) of its six grey patches from their true values.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>

namespace mendraquality {

struct Lab {
    double L = 0, a = 0, b = 0;
};

struct Degradation {
    QString name;
    std::function<QImage(const QImage&)> apply;
};

class ColourChart {
public:
    // The chart drawn into `size` on a mid-grey surround.
    static QImage chart(const QSize& size);
    // The chart placed in a photograph (its lower right quarter); `where` gets the chart's area.
    static QImage inPhoto(const QImage& photo, const QSize& size, QRect* where);
    // The inner areas of the six grey patches (white to black) of a chart drawn at `area`.
    static QList<QRect> greyPatches(const QRect& area);
    // The true sRGB values of the six grey patches.
    static QList<QColor> greyValues();

    // The degradations of the measure, the first one none at all.
    static QList<Degradation> degradations();

    static Lab labOfSrgb(double r, double g, double b);
    static double deltaE2000(const Lab& x, const Lab& y);
    // The mean colour difference of the grey patches of `image` (chart at `area`) from their
    // true values.
    static double greyDeltaE(const QImage& image, const QRect& area);
};

} // namespace mendraquality
