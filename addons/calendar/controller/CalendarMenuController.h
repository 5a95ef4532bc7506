// The calendar's menu in the host's menu bar. Made by the hub by class name
// ("CalendarMenuController"), as a platform::Object that also derives from this class.
#pragma once

class CalendarViewController;
class QMenu;

class CalendarMenuController {
public:
    virtual ~CalendarMenuController() = default;
    virtual void initWithController(CalendarViewController* controller) = 0;
    // Owned by the controller.
    virtual QMenu* menu() = 0;
};
