/*
 * Works out slider steps in whole percent, and the slider value for a given scale.
 */
#include "addons/viewer/frame/DetailViewZoomSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace DetailViewZoomSteps {

int zoomOutValue(int value, double scale, int minimum, int maximum)
{
    if (scale > maximum / 100.0)
        return maximum;
    // With a minimum of 10, 87 goes to 80, 80 to 70, and 10 stays at 10.
    const int next = value % 10 == 0 ? value - 10 : 10 * int(std::floor(value / 10.0));
    return std::max(next, minimum);
}

int zoomInValue(int value, double scale, int minimum, int maximum)
{
    if (scale < minimum / 100.0)
        return minimum;
    const int next = value % 10 == 0 ? value + 10 : 10 * int(std::ceil(value / 10.0));
    return std::min(next, maximum);
}

int sliderValueOfScale(double scale)
{
    const double value = std::floor(scale * 100.0 + 0.5);
    // An infinite or undefined scale gives 0. The clamp comes before the cast because converting
    // an out-of-range double to int is undefined.
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace DetailViewZoomSteps
