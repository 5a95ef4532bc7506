// The control bar of the calendar (the thumbnail slider and the view buttons), shown by the
// host in its control area. Made by the hub by class name ("CalendarControlViewController"),
// as a platform::Object that also derives from this class.
#pragma once

class CalendarViewController;
class QWidget;

class CalendarControlBar {
public:
    virtual ~CalendarControlBar() = default;
    virtual void initWithController(CalendarViewController* controller) = 0;
    virtual QWidget* view() = 0;
    virtual void setSliderRange(double minimum, double maximum) = 0;
    // In slider units.
    virtual void setSliderValue(double value) = 0;
    virtual double sliderValue() const = 0;
    virtual void updateDisplayMode(int mode) = 0;
    virtual void updateZoomButtonStatus() = 0;
};
