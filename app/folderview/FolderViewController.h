// The folder view: the thumbnail grid of the folder selected in the navigation tree, with
// its control bar (mode buttons, zoom buttons and slider). It lists and admits the folder's
// pictures, PDFs and movies with one catalog lookup, sorts them, keeps zoom, selection and
// focus, feeds the information panel, runs the file commands of its menu and opens the
// detail viewer. "Notification_FolderSelectDidChange" is the one way to show or reload a
// folder; the view rebuilds its grid from scratch on each.
//
// Everything runs on the main thread except the entry of notifyDataBaseEvent and the
// workers of delete, paste and rating, which run on a progress window's thread.
#pragma once

#include "controls/collection/GXCollectionViewDelegate.h"

#include "common/contract/IAddOnLiaisonSrc.h"
#include "common/contract/StatusCode.h"
#include "platform/core/Object.h"
#include "platform/core/NotificationCenter.h"

#include <QObject>
#include <QPointF>
#include <QKeySequence>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

class DetailViewSettings;
class DiraVudeController;
class FolderViewDragAndDropController;
class FolderViewItemInfo;
class FolderViewListing;
class FolderViewMenuController;
class GXMenuItem;
class GXCollectionView;
class GXHUDButton;
class GXHUDFooterButton;
class GXHUDSlider;
class IDetailViewFrame;
class QAction;
class QMenu;
class QWidget;
class UpdateCorvexObjects;

class FolderViewNameEditor;

class FolderViewController : public QObject, public IGXCollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* kFolderSelectDidChange = "Notification_FolderSelectDidChange";
    static constexpr const char* kDetailViewDelete = "Notification_DetailView_Delete";
    static constexpr const char* kFolderPathKey = "FolderPath";
    static constexpr const char* kFocusedPathKey = "FocusedPath";
    static constexpr const char* kDirEmpty = "DirEmpty";
    static constexpr const char* kClipboardSource = "FOLDERVIEW";
    // Messages of the file commands.
    static constexpr qint32 kMessageRenameExists = 0x40000002;
    static constexpr qint32 kMessageRenameFailed = 0x40000003;
    static constexpr qint32 kMessageConfirmDelete = 0x40000005;
    static constexpr qint32 kMessageInvalidName = 0x4000000a;
    static constexpr qint32 kMessageNameTooLong = 0x4000000b;
    static constexpr qint32 kMessageReplace = 0x4000000d;
    static constexpr qint32 kMessageNothingToPaste = 0x4000000f;
    static constexpr qint32 kMessageNoCopiedData = static_cast<qint32>(0x80000006u);
    // Slider range of the zoom; the slider itself counts in hundredths.
    static constexpr double kZoomMinimum = 0.0;
    static constexpr double kZoomMaximum = 2.0;

    // Menu tags.
    enum Tag {
        kTagOpen = 110, kTagRename = 120, kTagDelete = 130, kTagPrint = 150, kTagDetailDelete = 160,
        kTagDetailPrint = 170, kTagCopy = 220, kTagPaste = 230, kTagSelectAll = 240, kTagOrderDate = 321,
        kTagOrderKind = 322, kTagOrderName = 323, kTagOrderAsc = 325, kTagOrderDesc = 326, kTagUpdate = 330,
        kTagRate0 = 411, kTagDetailRate0 = 421, kTagCorrect = 600, kTagEffect = 610, kTagOCR = 620,
        kTagDetailCorrect = 630, kTagDetailEffect = 640
    };

    explicit FolderViewController(DiraVudeController& host);
    ~FolderViewController() override;

    // The instance made last; none once it is gone.
    static FolderViewController* sharedFolderViewController();

    QWidget* folderView() const;
    QWidget* controlView() const;
    GXCollectionView* collectionView() const { return m_grid; }
    GXHUDSlider* slider() const { return m_slider; }
    GXHUDButton* zoomOutButton() const { return m_zoomOutButton; }
    GXHUDButton* zoomInButton() const { return m_zoomInButton; }
    GXHUDFooterButton* detailViewModeButton() const { return m_detailModeButton; }
    FolderViewDragAndDropController* folderViewDragAndDropController() const { return m_dragAndDrop.get(); }
    QString folderPath() const { return m_folderPath; }
    int orderType() const { return m_orderType; }
    int orderDirection() const { return m_orderDirection; }

    QStringList selectingImagePathArray() const;
    // Whether the selection (detail: the file the viewer shows) holds a file the catalog keeps
    // as unsupported.
    bool holdsKeptUnsupportedFile(bool detail) const;
    int activeItemIndexOfSelectedIndexes() const;
    QPointF viewVisiblePoint() const;
    void scrollAtPoint(const QPointF& point);
    // Posts the folder-change notification for the shown folder; the handler reloads it.
    void postFolderDidChange(const std::optional<QStringList>& focusedPaths);
    // Lists the shown folder again (its files changed behind it: a scan, a move); what was
    // selected and focused stays so where its files are still there.
    void updateFolderView();
    void clearSelectionFolderView();
    void clearFolderView();
    void selectFileWithFilePath(const QString& path);
    // The catalog's change hook; any thread, waits for the main thread. Answers 0.
    StatusCode notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updates);
    void notifyPreferencesChanged();
    void updateInfoView() { updateInfoView(isShowingDetailView()); }
    void updateInfoView(bool detail);
    void sortCollectionView();
    // The catalog's ratings and record marks for every object of the grid.
    void updateFavoriteRate();

    // Zoom.
    void sliderMoved();
    void sliderMinButton();
    void sliderMaxButton();
    void setZoomValue(double value);
    void setZoomButtonState();
    double imagePadding() const;
    double sliderValue() const;

    // Commands (the menu's tags go through menuAction).
    void menuAction(int tag);
    QMenu* menu();
    bool validateTag(int tag) const;
    // The menus for the main menu bar, made anew on each call (the previous ones go): a
    // holder whose items are whole titled menus.
    QMenu* mainMenu();
    FolderViewMenuController* menuController() const { return m_menuController.get(); }
    // Enables the items of `root` (context menu or main menu) and sets its check marks.
    void validateMenu(QMenu* root, bool contextMenu) const;
    bool validateTag(QMenu* root, int tag, bool contextMenu) const;
    bool canExecuteAddOnItem(GXMenuItem* item) const;
    // Items of both menus; `run` is what choosing one does with its tag.
    // The keys of a command of the folder view (empty for one without): Return renames in the
    // grid as the platform has it, F2 as Linux desktops do.
    static QKeySequence keysOfTag(int tag);
    QAction* addMenuItem(QMenu* into, const char* key, int tag, const std::function<void(int)>& run);
    void addOrderItems(QMenu* order, const std::function<void(int)>& run);
    // The six rating items, tagged from `firstTag` (the grid's or the detail viewer's).
    void addRatingItems(QMenu* rating, const std::function<void(int)>& run, int firstTag = kTagRate0);
    GXMenuItem* addAddOnItem(QMenu* into, int tag, const std::function<void(int)>& run);
    void menuOpen();
    void menuRename();
    void menuDelete();
    void menuCopy();
    void menuPaste(const QString& destination = QString());
    void menuSelectAll();
    void menuUpdate() { postFolderDidChange(std::nullopt); }
    void menuFavoriteRate(int rate);
    void menuPrint();
    void mendraAction(const QString& actionType);
    void menuOCR();
    // A new name for the focused file, as the name field ends editing; false when refused.
    bool renameFocusedFile(const QString& orgText, const QString& newText);
    // What other add-ons report of the files they changed.
    StatusCode responseLiaisonResult(const QVariant& result);
    platform::Object* liaisonSource() { return &m_liaisonSource; }

    // Detail mode.
    using DetailViewFactory = std::function<std::unique_ptr<IDetailViewFrame>()>;
    void setDetailViewFactory(DetailViewFactory factory) { m_detailViewFactory = std::move(factory); }
    bool isShowingDetailView() const { return m_detailViewFrame != nullptr; }
    IDetailViewFrame* detailViewFrame() const { return m_detailViewFrame.get(); }
    void showDetailView();
    void endProcessDetailView();
    void closeDetailView(const QString& filePath);
    void updateViewRelatedToDetailView(const QString& filePath);
    // The context menu handed to the detail viewer: Delete, Print, Rating, Correct, Effect.
    QMenu* detailViewMenu();
    void menuDetailViewDelete();
    void menuDetailViewFavoriteRate(int rate);
    void detailViewMendraAction(const QString& actionType);
    // The file the viewer shows (index -1 counts as 0); empty outside detail mode.
    QString detailViewCurrentPath() const;

    // How messages reach the user: the host's alerts unless replaced (tests answer them).
    using MessageHandler = std::function<qint32(qint32 messageID)>;
    using ErrnoHandler = std::function<void(int error)>;
    using TextHandler = std::function<void(const QString& text)>;
    void setMessageHandlers(MessageHandler message, ErrnoHandler sysErrno, TextHandler text = {});
    // A message in words of its own (why a file cannot be opened or moved), with an OK button.
    void showMessageText(const QString& text) const;
    qint32 showMessage(qint32 messageID) const;
    // The question before files of the folder go to the Trash (kMessageConfirmDelete), naming them.
    qint32 askToTrash(const QStringList& names) const;
    // Whether the folder shown is one the library keeps (its files leave the library when trashed).
    bool isLibraryFolderShown() const;
    void showMessageWithSysErrno(int error) const;
    // Why the named files of the folder could not go to the Trash, from the error the move ended with.
    static QString trashFailureText(const QString& folder, const QStringList& names, int error);
    // Whether the path is an existing folder that grants the mode (2 write, 4 read).
    bool canAccessFolder(const QString& path, int mode, bool showAlert) const;

    // The grid's objects (tests).
    QList<FolderViewItemInfo*> items() const;
    // A large folder is shown a screenful first, the rest of its files being added a slice
    // at a time afterwards. Whatever needs every file of the folder (selecting all, sorting,
    // finding a file) adds the rest at once first.
    bool isListingComplete() const { return !m_rest; }
    void completeListing();

    // --- IGXCollectionViewDelegate --------------------------------------------------------------
    void collectionViewDidSelectionChange(GXCollectionView*, const GXIndexSet& indexes) override;
    void collectionViewDidItemDoubleClick(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override;
    bool collectionViewWillItemMoveByDragging(GXCollectionView*, qint32, const GXIndexSet&) override { return false; }
    bool collectionViewWillKeyDown(GXCollectionView*, QKeyEvent* event) override;
    std::optional<QStringList> collectionViewDropFilenames(GXCollectionView*, const GXObjectList& objects) override;
    void collectionViewDidActiveItemChange(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override;
    bool collectionViewWillMenuForEvent(GXCollectionView*, const GXMouseEvent&, QMenu** outMenu) override;
    quint32 draggingViewWillDrag(GXCollectionView*, QMimeData* pasteboard) override;
    quint32 draggingViewDidDrop(GXCollectionView*, QMimeData* pasteboard, const QVariant& nodeInfo,
                                bool succeeded) override;

private:
    void showThumbnailLabel();
    void buildViews();
    void buildControlBar();
    void folderDidChange(const platform::Notification& notification);
    // How many cells fill the grid's visible area from the top.
    size_t firstScreenfulCount() const;
    // Adds to the grid what the worker has made of the rest of the folder.
    void addMadeRest();
    // The loads of the cells from index `loadsNow` on are queued at the next turn of the event
    // loop, after the grid is shown.
    void addToGrid(const std::vector<std::shared_ptr<FolderViewItemInfo>>& items,
                   size_t loadsNow = std::numeric_limits<size_t>::max());
    void dropRest();
    bool isShownFileName() const;
    FolderViewItemInfo* activeItem() const;
    FolderViewItemInfo* itemOfPath(const QString& path) const;
    qint32 indexOfPath(const QString& path) const;
    void setModeButtons(bool detail);
    void tellButtonBar(bool detail);
    // The host's row of add-on buttons for the detail viewer, and the folder's add-on area,
    // which the viewer takes the place of.
    QWidget* detailAddOnButtonView() const;
    void showFolderAddOnArea(bool shown);
    // Asks the correction add-on to work on the files (the empty paths left out).
    void requestMendraLiaison(const QString& actionType, QStringList paths, QWidget* sender);
    bool isMenuEnabled(int tag, bool contextMenu = true) const;
    bool canRate() const;
    void runRating(const QList<FolderViewItemInfo*>& items, int rate);
    bool pasteWorker(const QStringList& list, const QString& destination, QStringList* pastedNames, int* error);

    DiraVudeController& m_host;
    QPointer<QWidget> m_folderView;
    QPointer<QWidget> m_controlView;
    GXCollectionView* m_grid = nullptr;
    GXHUDSlider* m_slider = nullptr;
    GXHUDButton* m_zoomOutButton = nullptr;
    GXHUDButton* m_zoomInButton = nullptr;
    GXHUDFooterButton* m_thumbnailModeButton = nullptr;
    GXHUDFooterButton* m_detailModeButton = nullptr;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QMenu> m_detailMenu;
    std::unique_ptr<FolderViewMenuController> m_menuController;
    std::unique_ptr<FolderViewNameEditor> m_nameEditor;
    std::unique_ptr<FolderViewDragAndDropController> m_dragAndDrop;
    QString m_folderPath;
    // The part of the shown folder a worker is making while the grid shows the first
    // screenful; none once every file has been offered to the grid.
    struct ListingRest;
    std::shared_ptr<ListingRest> m_rest;
    int m_orderType = 0;
    int m_orderDirection = 0;
    bool m_isShownFileName = false;
    std::unique_ptr<IDetailViewFrame> m_detailViewFrame;
    std::shared_ptr<DetailViewSettings> m_detailViewSettings;
    QPointer<QWidget> m_detailView;
    QPointer<QWidget> m_detailControlView;
    DetailViewFactory m_detailViewFactory;
    MessageHandler m_messageHandler;
    ErrnoHandler m_errnoHandler;
    TextHandler m_textHandler;
    std::vector<platform::ObserverId> m_observers;
    // What the host's liaisons see of the folder view: the requester their results go back
    // to, as a call on the main thread.
    class LiaisonSource : public platform::Object, public IAddOnLiaisonSrc {
    public:
        explicit LiaisonSource(FolderViewController& owner)
            : m_owner(owner)
        {
        }
        StatusCode responseLiaisonResult(const QVariant& result) override { return m_owner.responseLiaisonResult(result); }
        bool useNotification() override { return false; }

    private:
        FolderViewController& m_owner;
    };
    LiaisonSource m_liaisonSource {*this};
    bool m_isEditWhileDetailViewMode = false;
};
