// Display mode 3 of the calendar: the files linked to one event (the hub's group id) as one
// thumbnail grid with their names, sorted by date, kind or name. A file opens in the detail
// viewer in the same pane; files are renamed in place, rated, printed, sent to the correction,
// effect and text-recognition add-ons, shown in their folder, and dragged onto the navigation
// tree. Removing files here only takes them out of the event: they stay on disk and in the
// library; a move onto another event's node takes them out of this one too.
//
// While the viewer is open (the hub's thumbnail mode 1) the selection is the viewer's file.
#pragma once

#include "addons/calendar/controller/CalendarContextMenuMode.h"
#include "addons/calendar/records/CalendarViewItemInfo.h"

#include "controls/collection/GXCollectionViewDelegate.h"
#include "platform/core/Object.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class CalendarCellNameEditor;
class CalendarMainViewController;
class DetailViewSettings;
class GXCollectionView;
class IDetailViewFrame;
class QStackedWidget;

class CalendarEventDetailViewController : public platform::Object,
                                          public CalendarContextMenuMode,
                                          public IGXCollectionViewDelegate {
public:
    enum SortTarget { kSortDate = 1, kSortKind = 2, kSortName = 3 };
    enum SortOrder { kAscending = 1, kDescending = 2 };

    CalendarEventDetailViewController();
    ~CalendarEventDetailViewController() override;

    // ---- The hub's side ------------------------------------------------------------------------
    void initWithController(CalendarViewController* controller) override;
    QWidget* view() override;
    QWidget* activeScrollView() override;
    void mainViewDidChange() override;
    StatusCode notifyDataBaseEvent(const QString& state, const UpdateCorvexObjectsPtr& updates,
                                   platform::Object* displayingView) override;
    void removeObjects(const CalendarFileObjectList& objects) override;
    void addObjects(const CalendarFileObjectList& objects) override;
    void updateObjects(const CalendarFileObjectList& objects) override;
    void cacheObjectsDidUpdate() override;
    void updateInfoView() override;
    GXContextMenu* currentContextMenu() override;
    GXContextMenu* contextMenu() override { return m_contextMenu.get(); }
    void pauseThumbnailLoading() override;
    void resumeThumbnailLoading() override;
    void sortBy() override;
    void sliderValueChanged(double value) override;
    void showThumbnailLabel(bool show) override;
    void showThumbnailView() override;
    void showDetailView() override;
    void closeDetailView(const QVariantMap& info) override;
    void clearSelection() override;
    void personSettings() override;
    bool canChangeModePersonRegist() override;
    bool isPersonRegistMode() override;

    // ---- ICalendarFileSelectable ---------------------------------------------------------------
    QStringList selectedFilePathArray() override;
    QString activeFilePath() override;
    quint32 focusedItemIndexOfSelectedItems(const QStringList& paths) override;

    // ---- The grid's delegate -------------------------------------------------------------------
    void collectionViewDidSelectionChange(GXCollectionView*, const GXIndexSet&) override;
    void collectionViewDidItemCountChange(GXCollectionView*) override;
    void collectionViewDidActiveItemChange(GXCollectionView*, const GXCollectionViewItemObjectPtr& object) override;
    void collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr& object) override;
    void collectionViewDidDoubleClick(GXCollectionView*) override;
    bool collectionViewDidChooseItem(GXCollectionView*, const GXCollectionViewItemObjectPtr& object) override;
    bool collectionViewRenameItem(GXCollectionView*, const GXCollectionViewItemObjectPtr& object) override;
    bool collectionViewWillKeyDown(GXCollectionView*, QKeyEvent* event) override;
    bool collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&, QMenu** outMenu) override;
    std::optional<QStringList> collectionViewDropFilenames(GXCollectionView*, const GXObjectList&) override;
    quint32 draggingViewWillDrag(GXCollectionView* view, QMimeData* pasteboard) override;
    quint32 draggingViewDidDrop(GXCollectionView* view, QMimeData* pasteboard, const QVariant& nodeInfo,
                                bool succeeded) override;

    // ---- Operations ----------------------------------------------------------------------------
    // Fills the grid with the files of the event of that id.
    void createView(const QString& groupId);
    // Opens the viewer on the object; nothing without files or object.
    void showDetailView(const GXCollectionViewItemObjectPtr& object);
    // The month view at the event's first month.
    void showGroupView();
    void open() override;
    // Opens the name field of the active file (only while names are shown).
    void rename() override;
    // Takes the selected files out of the event; the catalog's refusal is said.
    void remove() override;
    void selectAll() override;
    void favoriteTo(qint32 rating) override;
    // What the thumbnail menu's rename asks: the catalog follows a rename made on disk, or the
    // disk rename is undone and said.
    bool calendarViewItemDidRename(const QString& oldFilePath, const QString& newFilePath);

    // The grid's paths in grid order: the viewer's path list.
    QStringList filePathArray() const { return m_filePathArray; }
    GXCollectionView* collectionView() const { return m_grid; }
    CalendarCellNameEditor* nameEditor() const { return m_nameEditor.get(); }
    GXContextMenu* thumbnailContextMenu() const { return m_contextMenu.get(); }
    GXContextMenu* contextMenuForDetailView() const { return m_contextMenuForDetailView.get(); }
    bool isViewerMode() const;
    IDetailViewFrame* detailViewFrame() const { return m_detailFrame.get(); }
    // <0, 0, >0 as `a` sorts before, with or after `b` for the menu's target and order.
    static int compare(const CalendarViewItemInfo& a, const CalendarViewItemInfo& b, int target, int order);

protected:
    // Files leave the event here.
    QString menuTitleKey(qint32 tag) const override;
    // The viewer's menu acts on the file shown; the linked add-ons say what they take.
    bool isItemEnabled(qint32 tag, QAction* item) override;

private:
    quint32 masterId() const;
    // The viewer's selected index, -1 outside the path list or without a viewer.
    int viewerIndex() const;
    QString viewerPath() const;
    CalendarViewItemInfo* infoOf(const GXCollectionViewItemObjectPtr& object) const;
    CalendarViewItemInfoPtr newInfo(const CalendarFileObjectPtr& record) const;
    GXCollectionViewItemObjectPtr objectOfFileId(quint32 fileId) const;
    // The picture's side at zoom 0, and what of a cell's width is not the picture's.
    double minimumImageSide() const;
    double imagePadding() const;
    void buildContextMenus();
    void bindLiaisonItems();
    // The viewer after the grid changed: the shown file keeps its place when it stays, else the
    // next remaining one of the old order, else the previous, else the first; none left
    // closes it.
    void followViewer(const QStringList& oldPaths);
    void rebuildFilePathArray();
    void updateDetailView();

    std::unique_ptr<CalendarMainViewController> m_main;
    QStackedWidget* m_body = nullptr;
    GXCollectionView* m_grid = nullptr;
    std::unique_ptr<GXContextMenu> m_contextMenu;
    std::unique_ptr<GXContextMenu> m_contextMenuForDetailView;
    std::unique_ptr<CalendarCellNameEditor> m_nameEditor;
    QStringList m_filePathArray;
    std::unique_ptr<IDetailViewFrame> m_detailFrame;
    std::shared_ptr<DetailViewSettings> m_detailSettings;
    QPointer<QWidget> m_detailView;
    QPointer<QWidget> m_detailControlView;
    // The hop to the main thread a catalog change makes outlives no controller.
    std::shared_ptr<bool> m_alive;
};
