// The edit screen of a print project: it makes the add-on's data model through the add-on
// view, builds the model, the page strip and the first page once the view is in the host's
// window, and from then on is the hub through which the data model reaches the screen (the
// page area, the strip, the scale bar and the page tab).
#pragma once

#include "editor/model/IEditViewBaseController.h"
#include "editor/screen/ControlViewController.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class AutoFlowMenu;
class DetailViewSettings;
class IDetailViewFrame;
class BackgroundToolTipController;
class BackgroundToolTipWatcher;
class ControlViewController;
class EditDataManagerBase;
class EditFuncViewController;
class PageViewController;
class PictureThumbnailListViewController;
class QMenu;
class QWidget;

class EditViewBaseController : public QObject, public IEditViewBaseController {
    Q_OBJECT
public:
    EditViewBaseController();
    ~EditViewBaseController() override;

    // Makes the data model and the views, and queues the build. `themeInfo` is the theme of
    // a new project (situation 0); without it the project's work is reopened (situation 4).
    void createWorkshopView(EditViewBase* editView, const QStringList& imagePaths,
                            const std::optional<QVariantMap>& themeInfo);
    // The build, behind a wait window over the view's window: the project is read and its
    // pages and thumbnails are made on a worker thread while the windows keep painting; the
    // views take the result on the main thread. Cancelled, a reopened work is left as it was
    // (the cache files the build made go too) and the add-on view asks the host to close it.
    // Run once; later calls answer the first one's result. False when the project has no
    // pages, the user cancelled or the build failed.
    bool startCreateWorkshopView();
    // The build ran to its end (it may have found no pages).
    bool isBuilt() const { return m_built && !m_buildCanceled && !m_buildFailed; }
    // The user cancelled the build, or it failed: the view is to close without saving.
    bool isBuildAbandoned() const { return m_buildCanceled || m_buildFailed; }

    QWidget* view() const { return m_view; }
    QWidget* createControlView();
    // The screen's file menu for the host (print).
    QMenu* fileMenu();
    PageViewController* pageViewController() const { return m_pageViewController; }
    // The action-button bar under the page area.
    EditFuncViewController* editFuncViewController() const { return m_funcView; }
    ControlViewController* controlViewController() const { return m_control; }
    // The material order a new design flows: the photos handed over, else the project's working
    // images in the order they were added.
    QStringList getMaterialItemOrder() const;

    // ---- IEditViewBaseController -------------------------------------------------------------
    EditViewBase* editView() const override { return m_editView; }
    EditDataManagerBase* dataManager() const override { return m_dataManager.get(); }
    void finishOperation() override;
    void showPreview(quint32 pageIndex) override;
    void redrawPageView(quint32 pageIndex) override;
    void updatePageThumbnail(quint32 pageIndex) override;
    void finishObjectAddMode() override;
    void isEnabledChangeActionButtons(bool enabled, quint32 buttonKinds) override;
    void setHiddenActionButtons(quint32 buttonKinds) override;
    void refleshPageTab(quint32 currentPage, quint32 pageCount, const QString& paperName) override;
    bool pageViewIsFitting() const override;
    QPointF pageViewCenter() const override;
    void focusPageStripIfWindowHasFocus() override;
    // The page strip becomes the keyboard's place in the window.
    void makePageThumbnailToFirstResponder();
    IMaterialList* materialList() const override;
    PictureThumbnailListViewController* pictureThumbnailListViewController() const { return m_materials.get(); }
    // The open dialog for photos, as the add-photo action asks for it.
    void addPhotoFromOpenPanel() { addImageFromOpenDialog(true); }
    // The open panel for photos (titled, at the folder it showed last, the user's Pictures at
    // first; photo files only): the chosen files go into the project. The photos it added;
    // none when the material list is full or the panel was cancelled.
    std::optional<QStringList> addImageFromOpenDialog(bool multipleSelection) override;
    QString latestOpenedFolder() const { return m_latestOpenedFolder; }
    void insertPageThumbnail(quint32 pageIndex) override;
    void removePageThumbnail(quint32 pageIndex) override;
    void insertPageThumbnails(quint32 first, quint32 count, quint32 shownPage) override;
    void showPageOnCanvas(quint32 pageIndex) override;
    int insertModeTag() const override;
    void clearScreenForRebuild() override;
    void rebuildScreen(quint32 pageIndex) override;
    void setPageThumbnailViewAutoClose() override;

    // ---- Background tip, automatic flow, layout and background commands --------------------
    BackgroundToolTipController* backgroundToolTip() const { return m_toolTip.get(); }
    void showBackgroundToolTipAfterDelayed(const void* target);
    void hideBackgroundToolTipWithFadeOut();
    void hideBackgroundToolTipImmediately() override;
    // The automatic-flow button's menu; its choice flows the materials into the shown page.
    AutoFlowMenu* autoFlowMenu();
    // The commands, each hiding the tip first; true when the project changed.
    bool layoutAction();
    bool backgroundAction();
    // The flow of the menu item `menuTag` behind a wait window; the strip has the keyboard after.
    void autoFlowAction(int menuTag);

    // Hands in the text being typed in a box, which stays selected: what a click elsewhere
    // would do, for commands that take no focus and act on the saved work.
    void endTextBoxEditing();
    // Opens the host's project print dialog on this project; false when it cannot.
    bool executeWorkshopPrint();
    // The file menu's print outside the detail viewer.
    void actionFileMenuPrint();

    // ---- Detail viewer over the materials ----------------------------------------------------
    using DetailViewFactory = std::function<std::unique_ptr<IDetailViewFrame>()>;
    // Where viewer frames come from; the viewer plug-in without one.
    void setDetailViewFactory(DetailViewFactory factory) { m_detailViewFactory = std::move(factory); }
    // The viewer on the material list's active item, in place of the list and the page area.
    void showDetailView();
    // The viewer's close: the material it showed last becomes the selection.
    void closeDetailView();
    bool isDetailViewActive() const { return m_detailViewFrame != nullptr; }
    IDetailViewFrame* detailViewFrame() const { return m_detailViewFrame.get(); }
    // The viewer moved on to another file.
    void updateInfoView(const QString& filePath);
    // The file menu's delete and print while the viewer is up: the shown material only.
    void actionDetailViewDeleteMenuItem();
    void actionDetailViewPrintMenuItem();
    // The material list points the file menu's open and delete at itself while it has the
    // keyboard focus.
    void setMaterialListOwnsFileMenu(bool owns) { m_materialListOwnsFileMenu = owns; }
    bool materialListOwnsFileMenu() const { return m_materialListOwnsFileMenu; }
    void addPageThumbnail();
    void deletePageThumbnail();

private:
    struct Build;
    // The worker's half of the build; false when it was cancelled.
    bool buildOnWorkerThread(Build& build, const std::function<bool()>& canceled);
    // The main thread's half: the views take what the worker made.
    void showBuild(const Build& build);
    // The bar's page buttons for the page shown and the page count.
    void updatePageButtons();
    // The material list's paths: the stored order first, then photos it does not know yet.
    QStringList initialMaterialPaths() const;
    void detachDetailView();
    void releaseDetailView();

    EditViewBase* m_editView = nullptr;
    std::unique_ptr<EditDataManagerBase> m_dataManager;
    QPointer<QWidget> m_view;
    QPointer<ControlViewController> m_control;
    QPointer<QMenu> m_fileMenu;
    PageViewController* m_pageViewController = nullptr;
    EditFuncViewController* m_funcView = nullptr;
    std::unique_ptr<PictureThumbnailListViewController> m_materials;
    QStringList m_imagePaths;
    std::optional<QVariantMap> m_themeInfo;
    bool m_built = false;
    bool m_builtPages = false;
    bool m_buildCanceled = false;
    bool m_buildFailed = false;
    std::unique_ptr<BackgroundToolTipController> m_toolTip;
    BackgroundToolTipWatcher* m_toolTipWatcher = nullptr;
    AutoFlowMenu* m_autoFlowMenu = nullptr;
    DetailViewFactory m_detailViewFactory;
    std::unique_ptr<IDetailViewFrame> m_detailViewFrame;
    std::shared_ptr<DetailViewSettings> m_detailViewSettings;
    QPointer<QWidget> m_detailView;
    bool m_isShowingDetailView = false;
    bool m_materialListOwnsFileMenu = false;
    QString m_latestOpenedFolder;
};
