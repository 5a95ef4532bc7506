// Display mode 4 of the calendar, the event list: every event as one picture (its primary
// file) with its name, by start date. A double click opens the event; the event button edits
// the selected event.
#pragma once

#include "addons/calendar/controller/CalendarThumbnailModeController.h"

class CalendarEventGroupViewController : public CalendarThumbnailModeController {
public:
    CalendarEventGroupViewController() = default;

    // The selected events' master ids, in display order.
    QList<quint32> selectedMasterIds() const;
    QStringList selectedFilePathArray() override;
    QString activeFilePath() override { return {}; }
    qint32 selectedItemCount() override { return qint32(selectedMasterIds().size()); }
    bool canEnableEventRegistButton() override { return selectedItemCount() == 1; }
    void registerEvent() override;
    // Events renamed, given another picture or deleted: the list shows them as stored.
    StatusCode notifyDataBaseEvent(const QString& state, const UpdateCorvexObjectsPtr& updates,
                                   platform::Object* displayingView) override;

protected:
    QList<Group> buildGroups() const override;
    void open() override;
    QList<qint32> menuTags() const override;
    // Open, Rename and Edit Event want one event, Delete some.
    bool isItemEnabled(qint32 tag, QAction* item) override;
    // The selected events are deleted once the user agrees; their files stay.
    void remove() override;
    // An event's name is renamed in place.
    void beginRename(GXCollectionView* grid, int index, const GXCollectionViewItemObjectPtr& object) override;
    std::shared_ptr<GXCollectionViewItem> makeItemPrototype() const override;
};
