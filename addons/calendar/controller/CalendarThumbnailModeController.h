// What the day detail (mode 2) and the event list (mode 4) share:
// a titled stack of thumbnail groups in the calendar's frame, its selection as files, a
// context menu (open, rename, delete, print, select all, show in folder, sorting, rating),
// the thumbnail size from the control bar's slider, and the detail viewer opened over the
// groups on a double click, which returns to the same file selected.
#pragma once

#include "addons/calendar/controller/CalendarContextMenuMode.h"
#include "addons/calendar/views/CalendarCellNameEditor.h"
#include "addons/calendar/views/CalendarJumpControlViewController.h"

#include "common/contract/IDetailViewFrame.h"
#include "controls/stack/GXTitleThumbnailStackView.h"
#include "platform/core/Object.h"

#include <QDate>
#include <QPointer>
#include <QStringList>

#include <memory>

class CalendarMainViewController;
class DetailViewSettings;

class QStackedWidget;

class CalendarThumbnailModeController : public platform::Object,
                                        public CalendarContextMenuMode,
                                        public IGXTitleThumbnailStackViewDelegate,
                                        public ICalendarJumpControlDelegate {
public:
    // One titled group of files.
    struct Group {
        QString title;
        QDate day;
        QStringList paths;
        // Parallel to `paths`: each file's shooting date (the date sort).
        QList<QDateTime> dates;
        // Parallel to `paths` when set: the item objects to show instead of plain files.
        GXObjectList objects;
    };
    enum SortTarget { kSortDate = 1, kSortKind = 2, kSortName = 3 };
    enum SortOrder { kAscending = 1, kDescending = 2 };

    ~CalendarThumbnailModeController() override;

    void initWithController(CalendarViewController* controller) override;
    QWidget* view() override;
    QWidget* activeScrollView() override;
    void mainViewDidChange() override;
    void cacheObjectsDidUpdate() override { reload(); }
    void updateInfoView() override;
    GXContextMenu* currentContextMenu() override { return m_contextMenu.get(); }
    void pauseThumbnailLoading() override;
    void resumeThumbnailLoading() override;
    void sortBy() override { reload(); }
    void sliderValueChanged(double value) override;
    void showThumbnailView() override;
    void showDetailView() override;
    void closeDetailView(const QVariantMap& info) override;
    void clearSelection() override;

    QStringList selectedFilePathArray() override;
    QString activeFilePath() override;
    quint32 focusedItemIndexOfSelectedItems(const QStringList& paths) override;

    void titleThumbnailStackViewDidSelectionChange(GXTitleThumbnailStackView*, const GXObjectList&) override;
    void collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override;
    void jumpControlDidDateChange(CalendarJumpControlViewController*, int year, int month, int day) override;
    void jumpControlDidViewChange(CalendarJumpControlViewController*) override;

    // Rebuilds the groups from the hub's caches, sorted, keeping the selection.
    void reload();
    // Every file in display order.
    QStringList displayedPaths() const;
    // Selects the file alone and scrolls to it.
    void selectItemAtPath(const QString& path) override;
    // Renames the selected file on disk and in the catalog; the disk rename is undone when
    // the catalog cannot follow. False when nothing changed.
    bool renameSelectedFile(const QString& newName);
    bool renameFile(const QString& path, const QString& newName);
    // The rename of a file on disk: its new path, or empty when the name is unchanged, invalid,
    // taken or the rename fails (each but the first said in an alert).
    static QString renameOnDisk(const QString& path, const QString& newName);
    // The catalog follows a rename made on disk; when it cannot, the disk rename is undone and
    // the failure said. `folderPath` is the folder as the catalog names it.
    static bool renameInCatalog(const QString& folderPath, const QString& oldPath, const QString& newPath);
    // Opens the name field over the one selected item (Rename, or Return on the grids).
    void rename() override;
    bool collectionViewRenameItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override;
    CalendarCellNameEditor* nameEditor() const { return m_nameEditor.get(); }
    // The selected files go, as the catalog's removal says (the day view: to the Trash).
    void remove() override;
    // Every file of every group, in one selection.
    void selectAll() override;
    // Scrolls to the group of that day, or the nearest day after it (before it at the end).
    void focusTo(qint32 year, qint32 month, qint32 day) override;
    bool isDetailViewOpen() const { return m_detailFrame != nullptr; }
    GXTitleThumbnailStackView* stackView() const { return m_stack; }
    CalendarMainViewController* mainViewController() const { return m_main.get(); }
    static int compareForSort(const QString& a, const QDateTime& dateA, const QString& b, const QDateTime& dateB,
                              int target, int order);

protected:
    CalendarThumbnailModeController() = default;
    // The groups of this mode, in their order.
    virtual QList<Group> buildGroups() const = 0;
    // Whether the frame shows a jump control with days.
    virtual bool hasJumpControl() const { return false; }
    // What a screen reader calls the thumbnails of this mode.
    virtual QString filesName() const = 0;
    // What the list says while it holds nothing.
    virtual QString emptyMessage() const;
    // The open item of the context menu (mode 4 opens the event).
    void open() override { showDetailView(); }
    virtual void modeDidInit() { }
    // The cell every thumbnail of this mode is drawn with.
    virtual std::shared_ptr<GXCollectionViewItem> makeItemPrototype() const;
    // Sort settings of this mode.
    virtual int sortTarget() const;
    virtual int sortOrder() const;
    virtual void setSort(int target, int order);
    // The menu's sort, kept by setSort(), and the groups sorted again.
    void sortDidChange() override;
    // Context-menu tags this mode shows.
    virtual QList<qint32> menuTags() const;
    // What names an item across reload(), so that what was selected is selected again: its
    // file's path here.
    virtual QString selectionKeyOf(const GXCollectionViewItemObjectPtr& object) const;
    // The in-place rename of an item at `index` of `grid` (a file's name here).
    virtual void beginRename(GXCollectionView* grid, int index, const GXCollectionViewItemObjectPtr& object);

    std::unique_ptr<CalendarMainViewController> m_main;
    QStackedWidget* m_body = nullptr;
    GXTitleThumbnailStackView* m_stack = nullptr;
    std::unique_ptr<GXContextMenu> m_contextMenu;
    std::unique_ptr<CalendarCellNameEditor> m_nameEditor;

private:
    void sortGroup(Group* group) const;
    std::unique_ptr<IDetailViewFrame> m_detailFrame;
    std::shared_ptr<DetailViewSettings> m_detailSettings;
    QPointer<QWidget> m_detailView;
    QPointer<QWidget> m_detailControlView;
};
