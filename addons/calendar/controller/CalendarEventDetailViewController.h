// Display mode 3 of the calendar: the files of one event (the hub's group id), one titled
// group per day, the event's name above them.
#pragma once

#include "addons/calendar/controller/CalendarThumbnailModeController.h"

class CalendarEventDetailViewController : public CalendarThumbnailModeController {
public:
    CalendarEventDetailViewController() = default;

protected:
    QList<Group> buildGroups() const override;
    void modeDidInit() override;
    int sortTarget() const override;
    int sortOrder() const override;
    void setSort(int target, int order) override;
};
