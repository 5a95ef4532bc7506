// Display mode 4 of the calendar, the event list: every event as one picture (its primary
// file) with its name and number of files, by start date. A double click opens the event; the
// event button edits the selected event.
#pragma once

#include "addons/calendar/controller/CalendarThumbnailModeController.h"
#include "addons/calendar/records/CalendarEventMasterObject.h"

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
    // Events renamed, given another picture, other files or deleted: the list and the panel
    // show them as stored.
    StatusCode notifyDataBaseEvent(const QString& state, const UpdateCorvexObjectsPtr& updates,
                                   platform::Object* displayingView) override;
    void cacheObjectsDidUpdate() override;
    // The selected event, focused, in the information panel: its name, category, subcategory,
    // periods and number of files; nothing without one.
    void updateInfoView() override;
    static QVariantList infoViewRows(const CalendarEventMasterObject& master, int fileCount);
    // The list's cells never grow narrower than the name of any category, which is what an
    // event is called unless the user names it: such a name reads whole at every size.
    void sliderValueChanged(double value) override;
    static double smallestScale();

protected:
    QList<Group> buildGroups() const override;
    // An event is known by its id across a rebuild, whatever its picture.
    QString selectionKeyOf(const GXCollectionViewItemObjectPtr& object) const override;
    void open() override;
    QList<qint32> menuTags() const override;
    // Open, Rename and Edit Event want one event, Delete some.
    bool isItemEnabled(qint32 tag, QAction* item) override;
    // The selected events are deleted once the user agrees; their files stay.
    void remove() override;
    // An event's name is renamed in place.
    void beginRename(GXCollectionView* grid, int index, const GXCollectionViewItemObjectPtr& object) override;
    std::shared_ptr<GXCollectionViewItem> makeItemPrototype() const override;
    QString filesName() const override;
    QString emptyMessage() const override;
};
