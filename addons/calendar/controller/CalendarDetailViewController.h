// Display mode 2 of the calendar, the day detail: one titled group per day with files, from
// the calendar's first month to its last, under the title and the day jump control.
#pragma once

#include "addons/calendar/controller/CalendarThumbnailModeController.h"

class CalendarDetailViewController : public CalendarThumbnailModeController {
public:
    CalendarDetailViewController() = default;

    void setJumpYear(qint32 year, qint32 month, qint32 day) override;
    void jumpToYear(qint32 year, qint32 month, qint32 day) override;
    void setJumpStopWhenTextDidEndEditing(bool stop) override;
    CalendarDateComponents titleDate() const override;
    CalendarDateComponents jumpControlDate() const override;
    void focusTo(qint32 year, qint32 month, qint32 day) override;

protected:
    QList<Group> buildGroups() const override;
    bool hasJumpControl() const override { return true; }
    QString filesName() const override;
    // The day's files go to the Trash.
    QString menuTitleKey(qint32 tag) const override;
    int sortTarget() const override;
    int sortOrder() const override;
    void setSort(int target, int order) override;
};
