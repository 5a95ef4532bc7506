// The zoom rules of the viewers' sliders, which work in percent of the actual size: a step
// out or in goes to the next multiple of 10 below or above (by 10 from a multiple of 10),
// bounded by the slider's range, and a scale beyond the range first jumps to its end.
#pragma once

namespace DetailViewZoomSteps {

// The slider value after a zoom-out step from `value` at the centring view's `scale`.
int zoomOutValue(int value, double scale, int minimum, int maximum);
int zoomInValue(int value, double scale, int minimum, int maximum);
// The slider value that shows `scale`: floor(scale x 100 + 0.5).
int sliderValueOfScale(double scale);

} // namespace DetailViewZoomSteps
