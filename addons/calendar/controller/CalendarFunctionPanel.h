// The function panel below the calendar (the action buttons). Made by the hub by class name
// ("CalendarFuncViewController"), as a platform::Object that also derives from this class.
#pragma once

#include <QStringList>

class CalendarViewController;
class QWidget;

class CalendarFunctionPanel {
public:
    enum Button {
        kMendraButton,
        kFilterButton,
        kPdfEditButton,
        kMovieCaptureButton,
        kWorkshopButton,
        kPersonSettingButton,
        kEventRegistButton,
    };

    virtual ~CalendarFunctionPanel() = default;
    virtual void initWithController(CalendarViewController* controller) = 0;
    virtual QWidget* view() = 0;
    virtual void updateButtonDisplayMode(int mode) = 0;
    // The files the button acts on; it enables itself for them.
    virtual void setSelectedObjects(Button button, const QStringList& paths) = 0;
    virtual void setButtonEnabled(Button button, bool enabled) = 0;
    // 1 on, 0 off.
    virtual void setButtonState(Button button, int state) = 0;
};
