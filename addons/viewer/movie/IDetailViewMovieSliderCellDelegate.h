// What the movie position slider tells its delegate while the user drags its knob. Knob 1 is
// the only knob; every call is optional.
#pragma once

#include <QPointF>

class DetailViewMovieSliderCell;

class IDetailViewMovieSliderCellDelegate {
public:
    virtual ~IDetailViewMovieSliderCellDelegate() = default;
    virtual void knobWillTrack(DetailViewMovieSliderCell*, qint32 /*knob*/, const QPointF&) {}
    virtual void knobTracking(DetailViewMovieSliderCell*, qint32 /*knob*/, const QPointF&) {}
    virtual void knobDidTrack(DetailViewMovieSliderCell*, qint32 /*knob*/, const QPointF&) {}
};
