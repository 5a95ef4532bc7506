// What a movie slider's cell tells about the drag of its knobs (1 play position, 2 range
// start, 3 range end), and the tool tip of a range knob.
#pragma once

#include <QPointF>
#include <QString>

class MovieCaptureSliderCell;

class IMovieCaptureSliderCellDelegate {
public:
    virtual ~IMovieCaptureSliderCellDelegate() = default;
    virtual void knobWillTrack(MovieCaptureSliderCell*, int, const QPointF&) {}
    virtual void knobTracking(MovieCaptureSliderCell*, int, const QPointF&) {}
    virtual void knobDidTrack(MovieCaptureSliderCell*, int, const QPointF&) {}
    virtual QString getTooltipText(MovieCaptureSliderCell*, int) { return {}; }
};
