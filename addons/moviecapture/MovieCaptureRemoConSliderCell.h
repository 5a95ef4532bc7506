// The cell of the remote-control window's movie slider: the range slider cell with the
// remote's range-knob pictures, not the player view's slider.
#pragma once

#include "addons/moviecapture/MovieCaptureSliderCell.h"

class MovieCaptureRemoConSliderCell : public MovieCaptureSliderCell {
public:
    MovieCaptureRemoConSliderCell() { setUpAsRemoteSlider(); }
};
