// The in-memory model of the one print project open in the editor: its pages in order, the
// objects of every page (template objects from the page's layout and editable objects the
// user added), the page backgrounds, the view location of every page, the material order,
// the paper, the language settings and the project's undo manager. It owns the project's
// work manager, which keeps the page documents on disk and whose page-id list is the one page
// list of the project: the data manager keeps no copy of it.
//
// Every record change goes through the refresh pair around whole-container replace steps, so
// that one undo group swaps the data and then redraws the page, its thumbnails and the
// material marks, in either direction.
//
// Each print-project add-on subclasses it and changes the editor's behaviour only through the
// hooks. Creation is two steps: construct, then init(), which makes the work manager through
// the hook (EditViewBase::createDataManager does both). No locks: one thread uses a data
// manager at a time (the worker of the open sequence or of a theme change while the main
// thread runs the wait window, else the main thread).
#pragma once

#include "editor/helper/EditPaperSize.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/Object.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class EditPageManagerBase;
class EditViewBase;
class IEditPageManager;
class IEditViewBaseController;
class PageObjectControllerBase;
class PositioningInfo;
class ProjectFileManager;
class ResourceSelector;
class WorkManager;
struct WKXControlRecord;
struct WKXLayoutAnalysis;
namespace platform {
class UndoManager;
}

class EditDataManagerBase : public platform::Object {
public:
    static constexpr int kUndoLevels = 6;
    static constexpr int kMaxPageCount = 400;
    static constexpr int kMaxUsedImageCount = 400;
    static constexpr int kMaxSlotsPerPage = 100;
    static constexpr int kMaxTextBoxesPerPage = 100;
    static constexpr quint32 kMajorVersion = 3;
    static constexpr quint32 kMinorVersion = 0;
    // Action-button kinds the data manager switches.
    static constexpr quint32 kButtonUndo = 0x400;
    static constexpr quint32 kButtonAddPhoto = 0x800;
    static constexpr quint32 kButtonAutoFlow = 0x040;
    static constexpr quint32 kButtonBackground = 0x004;
    static constexpr quint32 kButtonLayout = 0x008;
    // The preset colour tag of a free (not preset) solid background colour.
    static constexpr qint32 kNoPresetColorTag = 2147483647;

    // Page id to page object set; the object information of one object.
    using ObjectSets = QVariantMap;
    using ObjectInfo = QVariantMap;

    EditDataManagerBase();
    ~EditDataManagerBase() override;
    EditDataManagerBase(const EditDataManagerBase&) = delete;
    EditDataManagerBase& operator=(const EditDataManagerBase&) = delete;

    // Makes the work manager (createAddOnWorkManager), listens to the undo managers and takes
    // the interface language. Once only; false when no work manager could be made.
    bool init();
    bool isInitialized() const { return m_initialized; }

    // ---- Hooks for the add-ons -------------------------------------------------------------
    virtual int category() const { return 8; }
    virtual int flowType() const { return 0; }
    virtual bool isUseUpImages() const { return false; }
    virtual std::unique_ptr<WorkManager> createAddOnWorkManager();
    // Widens the editing rights of an old or proposed project; nothing here.
    virtual void overwriteEditEnabled(const QString& projectFolder);
    virtual bool isScalingContentOnly() const { return false; }
    virtual bool isScalingNone() const { return false; }
    virtual bool isScalingNoneE2E() const { return false; }
    virtual bool isScalingNoneEdgeOver() const { return false; }
    // Project items moved aside with the others before a theme change; none here.
    virtual QStringList optionalEvacuateItems() const { return {}; }
    // Insert-menu tags: 1 image slot, 2 text box, 4 horizontal, 8 vertical, 16 arc text box.
    virtual bool hideInsertMenuItem(int menuTag) const;
    // The date-stamp settings of the slots; none here.
    virtual std::optional<QVariantMap> slotDateInfo() const { return std::nullopt; }
    // How far the print dialog lets the user shift the print position; none here.
    virtual std::shared_ptr<PositioningInfo> positioningInfo() const { return nullptr; }
    // Action buttons (the bar's kind bits) this kind of work hides, and those that start
    // disabled; none here.
    virtual quint32 actionButtonVisibility() const { return 0; }
    virtual quint32 actionButtonEnalbled() const { return 0; }

    // ---- Accessors --------------------------------------------------------------------------
    const QVariantList& pageDataList() const { return m_pageDataList; }
    void setPageDataList(const QVariantList& list) { m_pageDataList = list; }
    const QVariantList& backgroundDataList() const { return m_backgroundDataList; }
    const ObjectSets& templateObjectsInfo() const { return m_templateObjectsInfo; }
    const ObjectSets& editableObjectsInfo() const { return m_editableObjectsInfo; }
    // The work manager's own page list; empty without a work manager.
    const QStringList& pageIDList() const;
    const QVariantList& previewLocationList() const { return m_previewLocationList; }
    const QStringList& materialItemList() const { return m_materialItemList; }
    quint32 majorVersion() const { return m_majorVersion; }
    quint32 minorVersion() const { return m_minorVersion; }
    std::shared_ptr<IEditPageManager> currentPageManager() const { return m_currentPageManager; }
    void setCurrentPageManager(const std::shared_ptr<IEditPageManager>& manager);
    WorkManager* workManager() const { return m_workManager; }
    // Not owned (the one made by init() stays owned).
    void setWorkManager(WorkManager* manager) { m_workManager = manager; }
    IEditViewBaseController* editViewBaseController() const { return m_editViewBaseController; }
    void setEditViewBaseController(IEditViewBaseController* controller) { m_editViewBaseController = controller; }
    bool dateDisplay() const { return m_bDateDisplay; }
    platform::UndoManager* undoManager() const { return m_undoManager.get(); }
    std::shared_ptr<const EditPaperSize> paperSize() const { return m_paperSize; }
    void setPaperSize(const std::shared_ptr<const EditPaperSize>& paper);
    // The project's paper by name, also when the paper table does not know it.
    QString paperName() const;
    QString paperOrientation() const { return m_paperOrientation; }
    void setPaperOrientation(const QString& orientation) { m_paperOrientation = orientation; }
    QString language() const { return m_language; }
    void setLanguage(const QString& language) { m_language = language; }
    QString xibLanguage() const { return m_xibLanguage; }
    void setXibLanguage(const QString& language) { m_xibLanguage = language; }
    bool textEditEnabled() const { return m_textEditEnabled; }
    void setTextEditEnabled(bool enabled) { m_textEditEnabled = enabled; }
    bool slotEditEnabled() const { return m_slotEditEnabled; }
    void setSlotEditEnabled(bool enabled) { m_slotEditEnabled = enabled; }
    bool relativeToCanvas() const { return m_relativeToCanvas; }
    void setRelativeToCanvas(bool relative) { m_relativeToCanvas = relative; }
    bool synchronizeSlot() const { return m_bSynchronizeSlot; }
    // Null until read from "DefaultTextInfo.plist" or set by the text palette.
    std::optional<QVariantMap> defTextInfo() const { return m_defTextInfo; }
    void setDefTextInfo(const std::optional<QVariantMap>& info) { m_defTextInfo = info; }
    QVariantList& contextCopyObjectsList() { return m_contextCopyObjectsList; }
    // The number of sheets; kinds that print several pages on one sheet count sheets.
    virtual quint32 previewCount() const { return quint32(m_pageDataList.size()); }
    // The preview (thumbnail) that shows a page; none for a page that no preview shows.
    virtual std::optional<quint32> previewIndexOfPage(const QString& pageId) const;
    // The edit view behind the screen and what it holds; null without a screen.
    EditViewBase* editView() const;
    ProjectFileManager* projectFileManager() const;
    std::unique_ptr<ResourceSelector> resSelector() const;

    // ---- Object sets (pure: the inputs are not changed) ----------------------------------------
    // The changed objects added or replaced; their ids go to the end of the z-order in the
    // change's order. A page keeps its old entry unless both parts of its new set have entries.
    static ObjectSets addOrReplacePageObjectsInfo(const ObjectSets& changes, const ObjectSets& whole);
    // Page id to ids removed from both parts; a page whose set runs empty loses its entry.
    static ObjectSets removePageObjectsInfo(const QVariantMap& removals, const ObjectSets& whole);

    // ---- Undo ---------------------------------------------------------------------------------
    // The project's undo manager (6 levels), shared with the work manager and the material
    // list; made once per opened project.
    void createUndoManager();
    // Starts a new undo group when one is open, so the next user action is undone on its own.
    void restartUndoGrouping();
    void executeUndo();
    void executeRedo();
    // The undo button follows the project's own undo manager.
    void setEnabledToUndoButton();

    // ---- Page views -----------------------------------------------------------------------
    // Redraws that page's thumbnail, then points the work manager back at the current page.
    void updatePageThumbnail(quint32 pageIndex);
    virtual void resetDrawTargetToCurrentPage();
    // Marks the materials in use in the material list.
    void refleshImageUsingMark();
    // Stores how the page is shown: fitted, or a scale (0.1 to 4.0) and the visible centre.
    void updateLocationData(quint32 pageIndex, bool fit, float scale, const QPointF& center);
    void refleshPageTab();

    // ---- Object records and their refresh -------------------------------------------------------
    std::optional<QVariantMap> dictionaryBackgroundInfoFromPageID(const QString& pageId) const;
    std::optional<ObjectInfo> dictionaryTemplateObjectInfo(const QString& objectId, const QString& pageId) const;
    std::optional<ObjectInfo> dictionaryEditableObjectInfo(const QString& objectId, const QString& pageId) const;
    // The template record when there is one, else the editable one.
    std::optional<ObjectInfo> dictionaryObjectInfo(const QString& objectId, const QString& pageId) const;
    // The objects of the page whose type shares a bit with the mask: template objects, then
    // editable ones, each back to front. None for a null page id.
    std::optional<QList<ObjectInfo>> arrayObjectInfoInPage(const QString& pageId, qint32 typeMask,
                                                           bool containsTemplate, bool containsEditable) const;
    // Ends the editing of the page's objects; with `restartGroup` a new undo group begins.
    void updateSelectedPageObjectInfos(bool restartGroup);
    // The controllers' current state into the records, as one undo step; the screen already
    // shows it, so only the thumbnail is redrawn.
    void updatePageObjectsInfo(const QList<PageObjectControllerBase*>& controllers);
    // Whole-container replace steps, each registering its inverse; none does nothing.
    void refleshTemplateData(const std::optional<ObjectSets>& value);
    void refleshEditableData(const std::optional<ObjectSets>& value);
    void refleshBackgroundData(const std::optional<QVariantList>& value);
    void refleshPageData(const std::optional<QVariantList>& value);
    // The refresh pair around the replace steps of one record change.
    void preprocessTheReflesh(const QStringList& changedIds, const QStringList& refreshedPages, quint32 showPage,
                              bool refreshImageUsingMark);
    void postprocessTheReflesh(const QStringList& changedIds, const QStringList& refreshedPages, quint32 showPage,
                               bool refreshImageUsingMark);
    // The work manager's analyses of the page's layout and of its background.
    const WKXLayoutAnalysis* detailLayoutInfo(const QString& pageId) const;
    const WKXLayoutAnalysis* detailBackgroundInfo(const QString& pageId) const;

    // ---- Image use and limits ---------------------------------------------------------------------
    // Paths of the filled image slots, once per use: template slots page by page, then (when
    // asked) the backgrounds, then (when asked) the editable slots page by page.
    QStringList usedImageList(bool withBackground, bool withEditableObject) const;
    // Whether objects may be added to the page on screen: `kind` 1 an image slot from the
    // insert menu, another non-zero kind a text box, 0 none; `objects` are pasted ones.
    // A refusal is told to the user.
    bool checkNumberOfPageObject(int kind, const QList<ObjectInfo>& objects);
    // An empty path or a valid image; an invalid one that the material list shows is taken
    // out of it (not undoably) and the invalid-image warning noted.
    bool checkValidImagePathAndShowMessage(const QString& path);
    // Enables the add-image button when images can go somewhere, and with `showInformation`
    // tells the user why they cannot.
    void checkImageNumberAndSlotNumber(bool showInformation);
    // The materials in the material list's order (the stored order without a list).
    QStringList materialOrder() const;
    // The materials used on the page or pages shown, once per use, in material order.
    QStringList usedImagesInCurrentPage(bool withEditableObject) const;
    // The materials that no page but the ones shown uses (the records are only read).
    QStringList unusedImagesInOtherPage(bool withEditableObject) const;
    // What removing the photos of these file names does to the records (the "undoKey_"
    // description), without changing anything; none for no names.
    std::optional<QVariantMap> influencedInfoWithRemoveImages(const QStringList& fileNames) const;
    // Installs the "New" side of such a description and redraws what it touches; no undo
    // step (the caller registers one).
    void replaceObjectInfos(const QVariantMap& description);
    bool isPageNumberExceedLimit() const;
    bool isUsedImageNumberExceedLimit() const;
    bool isMaterialImageNumberExceedLimit() const;

    // ---- The settings file and the caches ----------------------------------------------------------
    bool saveProjectData();
    bool saveProjectData(bool showMessage);
    // The page to show; 0 for a file that is missing or holds none.
    quint32 loadProjectData();
    void checkSettingsPlistCompatibility();
    // Image paths between memory (full paths in "srcimage", empty for a missing file) and the
    // file (file names).
    QVariantMap convertSlotData(const QVariantMap& data, bool toSave) const;
    QVariantList convertSlotDatas(const QVariantList& datas, bool toSave) const;
    ObjectSets convertData(const ObjectSets& data, bool toSave) const;
    // Any value inside a record, a set or a list of them, converted as a record is.
    QVariant convertNested(const QVariant& value, bool toSave) const;
    void saveDefaultTextInfo(bool showMessage);
    void loadDefaultTextInfo();
    // A reduced copy (2000 pixels on the longer side) for images larger than that.
    bool makeCacheImage(const QString& imagePath);
    QString cacheImagePath(const QString& imagePath) const;
    bool createCacheFile(const QString& sourcePath, const QString& cachePath, int size, bool convertARGB);
    // Removes cache files of images and pages the project no longer has.
    bool synchronizeCacheFile();

    // ---- Page data and page managers ----------------------------------------------------------
    // The page list of the project's theme: loaded (situation 4) or designed from the theme
    // with `designImages()`. True when no page list could be made.
    virtual bool createWorkInfo(int situation, bool autoLayout);
    virtual std::shared_ptr<EditPageManagerBase> createAddOnPageManager();
    // The material paths a new design flows into its slots.
    const QStringList& designImages() const { return m_designImages; }
    // The photos the pages of situation `situation` are designed with: the list's photos for a
    // theme change, the design images otherwise.
    QStringList designMaterials(int situation) const;
    void setDesignImages(const QStringList& paths) { m_designImages = paths; }
    void initializeWorkshopData();
    void initializePageLocationData();
    static std::optional<QVariantMap> initializePageInfo(const QString& pageId, const QString& layout,
                                                         const std::optional<QVariantMap>& background);
    // Undoable; nothing for an index past the pages. A null value removes its key.
    void updatePageInfo(quint32 pageIndex, const QString& layout, const std::optional<QVariantMap>& background);
    // The project's theme (for `language`), or none.
    std::optional<QVariantMap> projectTheme() const;
    std::optional<QVariantMap> currentPaperInfo(const QVariantMap& theme) const;
    QVariantMap defaultInfoWithTheme(const QVariantMap& theme) const;
    QString currentLayoutId() const;
    // The background, template objects of the page as its layout makes them; surplus images
    // past the project's limit are left out (and, with `showMessage`, the user told so).
    QVariantMap makeControlDataOfPage(const QString& pageId, bool showMessage = true);
    std::optional<QVariantMap> createBackgroundInfo(const QString& pageId) const;
    ObjectInfo createImageSlotInfo(const WKXControlRecord& control, const QVariantMap& internalInfo,
                                   const QString& pageId);
    // A page manager with its page built (not arranged), or null past the last page.
    virtual std::shared_ptr<EditPageManagerBase> makePageManagerAtPageNumber(quint32 pageIndex, int pageState);
    // The page on screen: the left page's location is stored first.
    void makeCurrentPageManagerAtPageNumber(quint32 pageIndex);
    // No page on screen any more (its location stored).
    void releaseCurrentPageManager();
    std::shared_ptr<EditPageManagerBase> currentEditPageManager() const;
    // The page's size in points (width and height exchanged for "Landscape").
    QSizeF pageSizeInPoints() const;
    // Builds every page's data of the project: `theme` and situation 0 design a new work from
    // it; situation 4 reloads the work and keeps the records the settings file gave. The page
    // to show and the location list are clamped to the pages. False without pages, and when
    // `canceled` stopped it between pages.
    bool makeAllPageDataOfSelectedTheme(const std::optional<QVariantMap>& theme, int situation,
                                        const std::function<bool()>& canceled = {});
    // The stored page to show, clamped to the pages.
    quint32 clampedPageIndex(quint32 stored) const;

    // ---- Themes ----------------------------------------------------------------------------
    // The theme command: the theme dialog, and when the project has to change, its pages
    // built anew from the chosen theme (undone as a whole by the theme's undo folder).
    void showSelectThemeDialog();
    // Rebuilds the pages from the theme now in the project folder with the dialog's choices,
    // on the wait window's worker (the screen's part hops to the main thread); false when the
    // theme gave no pages.
    bool changeThemeInWorkerThread();
    // After a theme undo or redo swapped the files: the records and the screen from them.
    void reloadAfterThemeSwap();
    // A hook for add-ons with a detail settings dialog: whether the project changed.
    virtual bool showDetailSettingsDialog() { return false; }

    // ---- Page insertion, deletion and moving (undoable) ---------------------------------------
    void addPage();
    // At `pageIndex` (1 or more) with the layout of the page before it.
    void addPage(quint32 pageIndex);
    void deletePage();
    void deletePage(const QString& pageId, quint32 pageIndex);
    // One page from one place in the page order to another, the work's page order with it; the
    // page strip registers the inverse move.
    void movePage(quint32 from, quint32 to);
    // Pages at the project's end, for add-ons that set a page count: up to `pageCount`
    // (at most 400), or down to it (at least 1). Registered into the caller's undo group.
    void addPagesToEnd(quint32 pageCount);
    void deletePagesFromEnd(quint32 pageCount);

    // ---- Automatic image flow ------------------------------------------------------------------
    // The images the flow distributes, in order; add-ons may take others.
    virtual QStringList imageListForAutoflow() const { return usedImagesInCurrentPage(true); }
    bool isAutoFlowEnabled() const;
    void setEnabledToAutoFlowButton();
    // Flows images into the shown page as one undo step; `resetTextBox` rebuilds the page
    // from its layout (user objects dropped, texts back to the layout's).
    virtual void executeAutoflow(qint32 flowType, bool resetTextBox);

    // ---- Layout and background changes (undoable) ----------------------------------------------
    // The layout and background commands: the dialog, then the change; true when the project
    // changed.
    bool showLayoutSelectDialog();
    bool showBackgroundSelectDialog();
    void changeLayout(const QString& layout, const QStringList& images, const QStringList& pageIds);
    // {"pageIds", "layout_filename"}.
    void changeLayoutInWorkerThread(const QVariantMap& argument);
    // `color` is the solid colour (none for other kinds), `imagePath` the user image (null:
    // keep), `defColorTag` the preset tag or kNoPresetColorTag.
    void changeBackground(const QString& file, const std::optional<QColor>& color, const QString& imagePath,
                          qint32 defColorTag, const QStringList& pageIds);
    // {"bg_fileName", "bg_color", "bg_imagePath", "bg_defColorTag", "pageIds"}.
    void changeBackgroundInWorkerThread(const QVariantMap& argument);
    // ---- Copy, paste, delete and stacking order of the page on screen (undoable) ---------------
    // Stacking commands.
    static constexpr int kZOrderFront = 201;
    static constexpr int kZOrderBack = 202;
    static constexpr int kZOrderForward = 203;
    static constexpr int kZOrderBackward = 204;
    // Added objects are numbered 0 to 199 after the page id.
    static constexpr int kMaxAddedObjectNumber = 200;
    int pasteCount() const { return int(m_contextCopyObjectsList.size()); }
    void resetCopyObjectList() { m_contextCopyObjectsList.clear(); }
    // The controllers' information without identity, in the order given (back to front).
    void copyObjects(const QList<PageObjectControllerBase*>& controllers);
    void cutObjects(const QList<PageObjectControllerBase*>& controllers);
    // Adds `objects` to the page on screen; none pastes the copy list, each copy placed clear
    // of what the page already holds.
    void pasteOrAddObjects(const std::optional<QList<ObjectInfo>>& objects);
    // One new object of the insert-menu kind `menuTag` spanning the dragged rectangle.
    void addObjectWithDragFromStart(const QPointF& start, const QPointF& end, int menuTag);
    // Removes template and editable objects alike; one undo brings them back.
    void deleteObjects(const QList<PageObjectControllerBase*>& controllers);
    // Restacks `controllers` (back to front) by a stacking command.
    void changeZOrder(const QList<PageObjectControllerBase*>& controllers, int tag);
    // The editable z-order `order` with the ids `moving` (in z-order) restacked by `tag`.
    static QStringList restackedZOrder(const QStringList& order, const QStringList& moving, int tag);

protected:
    // Subclasses set these.
    bool m_bDateDisplay = false;
    bool m_bSynchronizeSlot = false;

private:
    void registerUndo(std::function<void()> action);
    // Everything the records hold of one page: its page information, its location, its
    // background records and its two object sets. A page leaves the records and comes back
    // only as a whole record, so that an undone deletion brings back what the deletion took.
    struct PageRecord {
        QString pageId;
        QVariantMap info;
        std::optional<QVariant> location;
        QVariantList backgrounds;
        std::optional<QVariant> templateObjects;
        std::optional<QVariant> editableObjects;
    };
    // The only steps that change which pages the records hold and in what order: records
    // taken out whole from `first` on, put back whole at `first`, or one moved.
    QList<PageRecord> takePageRecords(quint32 first, quint32 count);
    void putPageRecords(quint32 first, const QList<PageRecord>& records);
    void movePageRecord(quint32 from, quint32 to);
    // The record of a page the work manager has just added, made from its layout.
    PageRecord newPageRecord(const QString& pageId, const QString& layout);
    // The undoable pairs with what the screen does about them: one page (the page strip's
    // insertion and deletion) or a range of pages at the end (`shownPage` stays on screen).
    void insertPageRecord(quint32 index, const PageRecord& record);
    void deletePageRecord(quint32 index);
    void insertPageRecords(quint32 first, const QList<PageRecord>& records, quint32 shownPage);
    void deletePageRecords(quint32 first, quint32 count, quint32 shownPage);
    // One whole record container replaced, its old value registered as the undo step.
    template <class T>
    void replaceRecords(T EditDataManagerBase::*field, const std::optional<T>& value);
    void runUndoStep(bool undo);
    void showInsufficientDiskSpace();
    void scheduleTabUpdate();
    // Layout and background buttons on where the theme's entry for the paper offers a choice.
    void enableDesignButtons(const QVariantMap& theme, const QString& paperName, const QString& orientation);

    bool m_initialized = false;
    QStringList m_designImages;
    // The project's paper by name, also when the paper table is not at hand.
    QString m_paperName;
    QVariantList m_pageDataList;
    QVariantList m_backgroundDataList;
    ObjectSets m_templateObjectsInfo;
    ObjectSets m_editableObjectsInfo;
    QVariantList m_previewLocationList;
    QStringList m_materialItemList;
    quint32 m_majorVersion = 0;
    quint32 m_minorVersion = 0;
    std::shared_ptr<IEditPageManager> m_currentPageManager;
    std::unique_ptr<WorkManager> m_ownedWorkManager;
    WorkManager* m_workManager = nullptr;
    IEditViewBaseController* m_editViewBaseController = nullptr;
    std::unique_ptr<platform::UndoManager> m_undoManager;
    std::shared_ptr<const EditPaperSize> m_paperSize;
    QString m_paperOrientation;
    QString m_language;
    QString m_xibLanguage;
    bool m_textEditEnabled = false;
    bool m_slotEditEnabled = false;
    QVariantList m_contextCopyObjectsList;
    std::optional<QVariantMap> m_defTextInfo;
    bool m_relativeToCanvas = false;
    platform::ObserverId m_undoObservers[3] = {};
    // Cleared at teardown: a tab update queued for the main thread checks it.
    std::shared_ptr<bool> m_alive;
};
