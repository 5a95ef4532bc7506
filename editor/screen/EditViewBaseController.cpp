/*
 * Builds the edit screen and then passes requests between its parts: the page area, the material
 * list, the button bar and the data manager. Opening goes in stages: createWorkshopView makes the
 * widgets, startCreateWorkshopView runs from the event loop and sends the reading and drawing to a
 * worker behind a wait window, and showBuild puts the result on screen. The stages hand their data
 * on in a Build value, so a cancelled or failed opening shows none of it. Once the screen is up,
 * the methods are mostly thin forwards that check that their target exists. Several of them go
 * through platform::MainThread::run before they touch a widget.
 */
#include "editor/screen/EditViewBaseController.h"

#include "editor/helper/CommonEditHelper.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/EditPrintData.h"
#include "editor/main/PrintMainBase.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudePrint.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/IDetailViewFrame.h"
#include "platform/core/NotificationCenter.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/ControlViewController.h"
#include "editor/screen/EditFuncViewController.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageThumbnailListViewController.h"
#include "editor/screen/PageThumbnailListViewUpdownButton.h"
#include "editor/screen/PageViewController.h"
#include "editor/view/AutoFlowMenu.h"
#include "editor/view/BackgroundToolTipController.h"
#include "editor/view/BackgroundToolTipWatcher.h"
#include "editor/screen/PictureThumbnailListViewController.h"
#include "editor/view/EditViewBase.h"

#include "platform/core/MainThread.h"
#include "templates/theme/ThemeUtility.h"
#include "templates/utility/TemplateUtility.h"
#include "workdocs/manager/WorkManager.h"

#include "common/ui/MessageUtility.h"
#include "common/ui/FileChooser.h"
#include "common/ui/FileChooserDialog.h"
#include "common/ui/MessageWindow.h"
#include "common/ui/MessageWindowController.h"
#include "common/util/GXHelper.h"
#include "editor/main/ResourceSelector.h"

#include <QApplication>
#include <QCollator>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The pictures of the project's srcimage folder that the editor takes, as paths: first in the
// order they were added (the project's source records; the copies' names are random, so by
// name they would come in no order the user knows), then any others by name in natural order.
QStringList picturesInAddedOrder(const QString& project, const QDir& folder)
{
    // Numeric, case-insensitive order: IMG_2.jpg comes before img_10.jpg, where a plain string
    // sort would put the 10 before the 2.
    QStringList names = folder.entryList(QDir::Files | QDir::NoDotAndDotDot);
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    QStringList paths;
    // Only the file name of a record is used and looked up in `folder`, so the folder part of a
    // recorded path has no effect. A project without records yields an empty list here and is
    // ordered by name alone. Records whose picture is gone, or that repeat, are skipped.
    for (const QString& recorded : TemplateUtility::listSrcInfoOriginalPath(project).value_or(QStringList())) {
        const QString path = folder.filePath(QFileInfo(recorded).fileName());
        if (CommonEditHelper::isSupportedFileType(path) && QFileInfo(path).isFile() && !paths.contains(path))
            paths.append(path);
    }
    // With records b.jpg, a.jpg and a folder holding a.jpg, b.jpg, c10.jpg and c2.jpg, the first
    // loop gives b, a and this one appends c2, c10. The contains() check keeps recorded pictures
    // from being listed twice.
    for (const QString& name : names)
        if (CommonEditHelper::isSupportedFileType(name) && !paths.contains(folder.filePath(name)))
            paths.append(folder.filePath(name));
    return paths;
}

// Every file below `folder`.
QSet<QString> filesBelow(const QString& folder)
{
    // The paths start with `folder` as it was passed, so two sets can be compared only if both
    // were taken with the same spelling of the folder. startCreateWorkshopView relies on this to
    // find the files added in between. A folder that does not exist gives an empty set.
    QSet<QString> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files.insert(it.next());
    return files;
}

} // namespace

EditViewBaseController::EditViewBaseController() = default;

EditViewBaseController::~EditViewBaseController()
{
    // Done first, while the view, the material list and the data manager are all still there.
    releaseDetailView();
    delete m_toolTipWatcher;
    delete m_autoFlowMenu;
    // The data manager and the material list were given a pointer to this controller. It is taken
    // back before the widgets are deleted, so that nothing they trigger on the way down comes back
    // here.
    if (m_dataManager)
        m_dataManager->setEditViewBaseController(nullptr);
    if (m_materials)
        m_materials->setEditViewBaseController(nullptr);
    // The page area is a child of m_view and lives until m_view is deleted below, longer than the
    // control view. It therefore has to drop its pointer to the control view before that one goes.
    if (m_pageViewController) {
        m_pageViewController->setDataManager(nullptr);
        m_pageViewController->setControlViewController(nullptr);
    }
    // These widgets are also handed out to callers. The guarded pointers turn null if one was
    // destroyed elsewhere, and deleting null does nothing. Deleting m_view takes the page area and
    // the bar's view with it.
    delete m_control.data();
    delete m_fileMenu.data();
    delete m_view.data();
}

void EditViewBaseController::createWorkshopView(EditViewBase* editView, const QStringList& imagePaths,
                                                const std::optional<QVariantMap>& themeInfo)
{
    m_editView = editView;
    m_imagePaths = imagePaths;
    m_themeInfo = themeInfo;
    // The data manager may be null. The widgets are still made then, and startCreateWorkshopView
    // later returns false without building.
    m_dataManager = editView->createDataManager();
    if (m_dataManager)
        m_dataManager->setEditViewBaseController(this);
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("EditViewBase"));
    auto* column = new QVBoxLayout(m_view);
    column->setContentsMargins(0, 0, 0, 0);
    m_pageViewController = new PageViewController(m_view);
    m_pageViewController->setDataManager(m_dataManager.get());
    m_pageViewController->setEditViewBaseController(this);
    // The material list on the left of the page area.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_materials = std::make_unique<PictureThumbnailListViewController>(m_view);
    m_materials->setEditViewBaseController(this);
    // 2 * 95 + 20 gives a fixed width of 210 pixels. The page area has the row's only stretch
    // factor and takes whatever width is left.
    m_materials->collectionView()->setFixedWidth(2 * 95 + 20);
    row->addWidget(m_materials->collectionView());
    row->addWidget(m_pageViewController, 1);
    column->addLayout(row, 1);
    // Ownership is split: the bar's controller is a QObject child of this object, while its view
    // joins the layout and so becomes a child of m_view. The destructor therefore deletes the view
    // first and the bar's controller afterwards, with the base class.
    m_funcView = new EditFuncViewController(this);
    m_funcView->setParent(this);
    column->addWidget(m_funcView->view());
    m_toolTip = std::make_unique<BackgroundToolTipController>();
    // The watcher is given the scroll view and the tooltip as plain pointers. The destructor
    // deletes it by hand before either of them goes.
    m_toolTipWatcher = new BackgroundToolTipWatcher(m_pageViewController->pageScrollView(), m_toolTip.get());
    m_toolTipWatcher->setDataManager(m_dataManager.get());
    // The host shows the view first; the build follows from the event loop.
    QTimer::singleShot(0, this, [this] { startCreateWorkshopView(); });
}

QWidget* EditViewBaseController::createControlView()
{
    // Made on the first call and returned again on later ones. The page area learns of the control
    // view only here, so createWorkshopView has to run before the first call.
    if (!m_control) {
        m_control = new ControlViewController;
        m_control->setEditViewBaseController(this);
        if (m_pageViewController)
            m_pageViewController->setControlViewController(m_control);
    }
    return m_control;
}

QMenu* EditViewBaseController::fileMenu()
{
    // Built once and kept. The texts and connections stay as they are, and only the enabled states
    // are worked out anew each time the menu is about to show.
    if (!m_fileMenu) {
        m_fileMenu = new QMenu(tr("File"));
        QAction* add = m_fileMenu->addAction(tr("Add Photos…"));
        connect(add, &QAction::triggered, this, [this] { addPhotoFromOpenPanel(); });
        // Open, print photos, delete and select all act on the material list while it has the
        // focus; the viewer takes print and delete while it is up.
        QAction* open = m_fileMenu->addAction(tr("Open"));
        open->setObjectName(QStringLiteral("fileMenuOpen"));
        connect(open, &QAction::triggered, this, [this] {
            // Checked again here because the enabled state dates from the last time the menu was
            // shown, and the focus may have moved since.
            if (m_materialListOwnsFileMenu)
                showDetailView();
        });
        QAction* print = m_fileMenu->addAction(tr("Print…"));
        print->setObjectName(QStringLiteral("fileMenuPrint"));
        print->setShortcut(QKeySequence::Print);
        // The viewer gets the command while it is up, otherwise the work itself is printed. The
        // shortcut can arrive without the menu having been opened, so the choice is made at the
        // moment of the trigger.
        connect(print, &QAction::triggered, this, [this] {
            if (isDetailViewActive())
                actionDetailViewPrintMenuItem();
            else
                actionFileMenuPrint();
        });
        QAction* simple = m_fileMenu->addAction(tr("Print Photos…"));
        simple->setObjectName(QStringLiteral("fileMenuSimplePrint"));
        connect(simple, &QAction::triggered, this, [this] {
            if (m_materials)
                m_materials->simplePrint();
        });
        QAction* remove = m_fileMenu->addAction(tr("Remove Photo"));
        remove->setObjectName(QStringLiteral("fileMenuDelete"));
        // One command with three targets, tried in order: the photo in the viewer, the selected
        // photos of the material list, then the objects on the page. The aboutToShow handler tests
        // the same order, and the two must stay in step, or the entry would be enabled for one
        // target and act on another.
        connect(remove, &QAction::triggered, this, [this] {
            if (isDetailViewActive())
                actionDetailViewDeleteMenuItem();
            else if (m_materialListOwnsFileMenu && m_materials)
                m_materials->removeSelectedThumbnails();
            else if (m_pageViewController)
                m_pageViewController->tracker()->fileMenuDelete();
        });
        QAction* selectAll = m_fileMenu->addAction(tr("Select All Photos"));
        selectAll->setObjectName(QStringLiteral("fileMenuSelectAll"));
        connect(selectAll, &QAction::triggered, this, [this] {
            if (m_materials)
                m_materials->actionEditMenuSelectAll();
        });
        // Open needs both the focus and a selection in the material list, printing photos only the
        // selection, and selecting all only a list that is not empty. All three are off while the
        // viewer is up.
        connect(m_fileMenu, &QMenu::aboutToShow, this, [this, open, simple, remove, selectAll] {
            const bool detail = isDetailViewActive();
            const bool selected = m_materials && !m_materials->collectionView()->layoutManager()->selectedIndexes().empty();
            open->setEnabled(!detail && m_materialListOwnsFileMenu && selected);
            simple->setEnabled(!detail && selected);
            selectAll->setEnabled(!detail && m_materials && m_materials->materialCount() > 0);
            if (detail)
                remove->setEnabled(true);
            else if (m_materialListOwnsFileMenu)
                remove->setEnabled(selected);
            else
                remove->setEnabled(m_pageViewController && m_pageViewController->tracker()->validateFileMenuDelete());
        });
    }
    return m_fileMenu;
}

QStringList EditViewBaseController::getMaterialItemOrder() const
{
    // Paths given to createWorkshopView win. The project's own picture folder is read only if
    // there were none. The order the user stored in the list plays no part here, unlike in
    // initialMaterialPaths.
    QStringList paths = m_imagePaths;
    ProjectFileManager* files = m_dataManager ? m_dataManager->projectFileManager() : nullptr;
    if (paths.isEmpty() && files)
        paths = picturesInAddedOrder(files->pathAddOnXPrintWorkXPrintLmq(), QDir(files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage()));
    return paths;
}

// What the worker's half of the build hands the main thread's half.
struct EditViewBaseController::Build {
    // Whether the settings file existed before the build began. showBuild saves the work at once
    // if it did not.
    bool hadSettings = false;
    // As loaded from the project and not yet checked against the number of pages. showBuild clamps
    // it.
    quint32 storedPage = 0;
    // False if no pages could be made. The screen is then still shown, with its photos but without
    // a page, and startCreateWorkshopView returns false.
    bool pages = false;
    std::vector<PictureThumbnailPtr> materials;
    // QImage because Qt lets it be painted outside the main thread, which QPixmap does not
    // generally allow.
    QList<QImage> pageThumbnails;
};

bool EditViewBaseController::startCreateWorkshopView()
{
    // The build runs at most once. A later call only reports how it went, whatever the outcome
    // was.
    if (m_built)
        return isBuilt() && m_builtPages;
    if (!m_dataManager || !m_editView)
        return false;
    // Set before any work starts: the wait window below runs an event loop, and a second call
    // arriving from it must not begin another build.
    m_built = true;
    CommonEditHelper::setNeedsShowInvalidImageMessage(false);
    ProjectFileManager* files = m_dataManager->projectFileManager();
    if (!files) {
        m_buildFailed = true;
        return false;
    }
    Build build;
    build.hadSettings = QFileInfo::exists(files->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting());
    const QString cacheFolder = files->pathAddOnXPrintWorkXPrintLmqCache();
    // Taken before the worker starts, so that a cancelled opening can tell the files it made from
    // those that were there before.
    const QSet<QString> cached = filesBelow(cacheFolder);
    const auto strings = m_editView->printMain() ? m_editView->printMain()->resSelector() : nullptr;
    // Guarded because the window may be closed and destroyed while the wait window runs its event
    // loop.
    QPointer<QWidget> window = m_view ? m_view->window() : nullptr;
    MessageWindowController wait;
    wait.messageWindow()->setObjectName(QStringLiteral("OpeningWaitWindow"));
    wait.setParentWindow(window);
    wait.setTitle(QString(), strings ? strings->loadLocalizedString(QStringLiteral("WaitMessage")) : QString(), QString());
    wait.showIndicator(false);
    // A reopened work is only read until its screen is shown: cancelling leaves it as it was.
    wait.showCancelButton(true);
    wait.setCancelButtonAutoDisable(true);
    // Stays false if the worker throws or stops early. The worker writes to this and to `build` on
    // the stack of this call, so runModalWithSelector must not return before the worker has ended.
    bool finished = false;
    wait.runModalWithSelector(
        [&](MessageWindowWorkerArgument* args) {
            finished = buildOnWorkerThread(build, [args] { return args->canceled(); });
        },
        nullptr, {});
    // The wait window took the keyboard: the window it stood over has it again.
    if (window && window->isVisible() && !QApplication::activeWindow())
        window->activateWindow();
    // Tested before the cancelled case: a failure also leaves `finished` false and would otherwise
    // pass for a cancel, closing the screen without a message.
    if (wait.failed()) {
        qWarning().noquote() << "the edit screen could not be built:" << wait.errorMessage();
        m_buildFailed = true;
        MessageUtility::showMessage(ResourceSelector::frameworkLocalizedString(QStringLiteral("FailedToLoad")),
                                    ResourceSelector::frameworkLocalizedString(QStringLiteral("CommonEdit_00110")),
                                    QString(), QString(), MessageUtility::kIconCritical, window);
        // Posted and not called directly, so that this method has returned before the view is
        // closed. With m_view as the timer's context, the call is dropped if the view is destroyed
        // first.
        QTimer::singleShot(0, m_view.data(), [view = m_editView] { view->closeAbandonedOpening(); });
        return false;
    }
    // The second test catches a cancel that came too late for the worker to notice. The result is
    // complete then, but the user asked not to have it.
    if (!finished || wait.isCanceled()) {
        // The thumbnails made for a screen never shown go with it.
        for (const QString& file : filesBelow(cacheFolder))
            if (!cached.contains(file))
                QFile::remove(file);
        m_buildCanceled = true;
        // The view goes once this call is over.
        QTimer::singleShot(0, m_view.data(), [view = m_editView] { view->closeAbandonedOpening(); });
        return false;
    }
    showBuild(build);
    return m_builtPages;
}

// Makes the data only and leaves showing it to showBuild. The steps build on each other: project
// data, image list, photos, pages, then the thumbnails of those pages. False means cancelled, and
// `build` may then be half filled.
bool EditViewBaseController::buildOnWorkerThread(Build& build, const std::function<bool()>& canceled)
{
    ProjectFileManager* files = m_dataManager->projectFileManager();
    // Undo history never outlives an opening.
    const QString undo = files->pathAddOnXPrintWorkXPrintLmqUndo();
    // The lock is taken off every entry first, hidden ones included, because a locked file could
    // keep removeRecursively from emptying the folder.
    if (QFileInfo(undo).isDir()) {
        QDirIterator it(undo, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            CommonEditHelper::setLockToFile(it.next(), false);
        QDir(undo).removeRecursively();
    }
    const int situation = m_themeInfo ? 0 : 4;
    // Comes before the thumbnails because initialMaterialPaths asks the data manager for the
    // stored order of the photos.
    build.storedPage = m_dataManager->loadProjectData();
    m_editView->evCreateImageListFromSrcimage();
    if (m_materials)
        build.materials = m_materials->makeInitialThumbnails(initialMaterialPaths(), canceled);
    // A cancelled makeInitialThumbnails simply returns, perhaps with only some of the photos.
    // Without this check the build would go on with a short list.
    if (canceled())
        return false;
    m_dataManager->loadDefaultTextInfo();
    // The pages are made from these pictures, so they are set before
    // makeAllPageDataOfSelectedTheme runs.
    m_dataManager->setDesignImages(getMaterialItemOrder());
    build.pages = m_dataManager->makeAllPageDataOfSelectedTheme(m_themeInfo, situation, canceled);
    if (canceled())
        return false;
    m_dataManager->createUndoManager();
    m_dataManager->checkSettingsPlistCompatibility();
    if (build.pages)
        build.pageThumbnails = m_pageViewController->makePageAllThumbnails(true, canceled);
    // Asks once more because the thumbnails may have been cut short. A cancel during this last
    // step must not count as a finished build.
    return !canceled();
}

void EditViewBaseController::showBuild(const Build& build)
{
    if (m_materials)
        m_materials->showInitialThumbnails(build.materials);
    if (build.pages) {
        // The strip gets its thumbnails before initializePreview chooses a page, so that the page
        // to be selected is already in it.
        m_pageViewController->pageThumbnailListViewController()->makePreviewList(build.pageThumbnails);
        // A stored page past the last one shows the last page.
        m_pageViewController->initializePreview(m_dataManager->clampedPageIndex(build.storedPage));
        if (!build.hadSettings) {
            m_dataManager->saveProjectData();
            m_dataManager->resetDrawTargetToCurrentPage();
        }
    }
    m_builtPages = build.pages;
    m_dataManager->refleshImageUsingMark();
    // The count of photos comes from the material list; without one the check would tell
    // the user that the project has none.
    m_dataManager->checkImageNumberAndSlotNumber(materialList() != nullptr);
    // The kind of work keeps some buttons off from the start; correction and filters wait for
    // a selected photo.
    m_funcView->isEnabledChangeActionButtons(false, m_dataManager->actionButtonEnalbled() | EditFuncViewController::kCorrection
                                                        | EditFuncViewController::kFilters);
    m_dataManager->setEnabledToUndoButton();
    m_pageViewController->pageThumbnailListViewController()->setPageThumbnailViewAutoClose();
    // Set last, so that code which waits for this flag finds the photos, pages and buttons in
    // place.
    m_editView->setBCreateWorkshopCompleted(true);
}

void EditViewBaseController::showPreview(quint32 pageIndex)
{
    // Goes through selectPageAtIndex. The page controller's own showPreview is called from
    // showPageOnCanvas instead.
    if (m_pageViewController)
        m_pageViewController->selectPageAtIndex(pageIndex);
    updatePageButtons();
}

void EditViewBaseController::updatePageButtons()
{
    // Reads the page from the data manager, so callers change the page first and call this
    // afterwards. If there is no current page, the buttons keep their last state.
    const auto page = m_dataManager ? m_dataManager->currentEditPageManager() : nullptr;
    if (m_funcView && page)
        m_funcView->setCanPagedownButton(page->pageNumber());
}

void EditViewBaseController::finishOperation()
{
    if (m_pageViewController)
        m_pageViewController->tracker()->finishOperation();
}

void EditViewBaseController::clearScreenForRebuild()
{
    // First half of a rebuild, with rebuildScreen as the second. The order matters: operators
    // still open on the page are told to close, the canvas lets go of the preview, and only then
    // is the page manager behind it released.
    if (!m_pageViewController || !m_dataManager)
        return;
    platform::MainThread::run([this] {
        platform::NotificationCenter::defaultCenter().postNotification(EditViewBase::kCloseOperatorNotification, this);
        m_pageViewController->pageScrollView()->setPreview(nullptr);
        m_dataManager->releaseCurrentPageManager();
        m_pageViewController->removeAllPageThumbnails();
    });
}

void EditViewBaseController::rebuildScreen(quint32 pageIndex)
{
    if (!m_pageViewController || !m_dataManager)
        return;
    // Made where the records were built: behind a wait window the window keeps answering.
    const QList<QImage> thumbnails = m_dataManager->previewCount() > 0 ? m_pageViewController->makePageAllThumbnails(false)
                                                                        : QList<QImage>();
    // `thumbnails` is captured by reference, so the lambda has to finish before this method
    // returns.
    platform::MainThread::run([this, pageIndex, &thumbnails] {
        // The pages are rebuilt after the project's folders were put in place anew.
        if (m_materials)
            m_materials->watchProjectFolder();
        // Emptied before the page count is looked at, so a project left without pages ends up with
        // an empty strip and not with thumbnails of pages that are gone.
        m_pageViewController->removeAllPageThumbnails();
        if (m_dataManager->previewCount() == 0)
            return;
        m_pageViewController->pageThumbnailListViewController()->makePreviewList(thumbnails);
        m_pageViewController->initializePreview(m_dataManager->clampedPageIndex(pageIndex));
    });
}

void EditViewBaseController::setPageThumbnailViewAutoClose()
{
    if (m_pageViewController)
        platform::MainThread::run([strip = m_pageViewController->pageThumbnailListViewController()] {
            strip->setPageThumbnailViewAutoClose();
        });
}

void EditViewBaseController::showPageOnCanvas(quint32 pageIndex)
{
    if (m_pageViewController)
        m_pageViewController->showPreview(pageIndex);
    updatePageButtons();
}

void EditViewBaseController::redrawPageView(quint32)
{
    // The page index is not used: redrawPage takes none.
    if (m_pageViewController)
        platform::MainThread::run([pages = m_pageViewController] { pages->redrawPage(); });
}

void EditViewBaseController::updatePageThumbnail(quint32 pageIndex)
{
    if (m_pageViewController)
        m_pageViewController->updatePageThumbnail(pageIndex);
}

void EditViewBaseController::insertPageThumbnail(quint32 pageIndex)
{
    if (m_pageViewController)
        m_pageViewController->insertPageThumbnail(pageIndex);
    updatePageButtons();
}

void EditViewBaseController::insertPageThumbnails(quint32 first, quint32 count, quint32)
{
    if (!m_pageViewController)
        return;
    // All images are made first and then inserted in one call. With first = 3 and count = 2, pages
    // 3 and 4 are drawn and go into the strip from position 3, so the data manager must already
    // hold the new pages.
    QList<QImage> images;
    for (quint32 i = 0; i < count; ++i)
        images.append(m_pageViewController->makePageThumbnail(first + i));
    m_pageViewController->pageThumbnailListViewController()->addPageThumbnails(images, int(first));
    updatePageButtons();
}

void EditViewBaseController::removePageThumbnail(quint32 pageIndex)
{
    if (m_pageViewController)
        m_pageViewController->removePageThumbnail(pageIndex);
    updatePageButtons();
}

int EditViewBaseController::insertModeTag() const
{
    // 0 stands for no insert mode, and also for a bar that has not been made yet.
    return m_funcView && m_funcView->isInsertMode() ? m_funcView->selectedTag() : 0;
}

void EditViewBaseController::finishObjectAddMode()
{
    if (m_funcView)
        m_funcView->setOffStateToInsertButton();
}

void EditViewBaseController::isEnabledChangeActionButtons(bool enabled, quint32 buttonKinds)
{
    if (m_funcView)
        m_funcView->isEnabledChangeActionButtons(enabled, buttonKinds);
}

void EditViewBaseController::focusPageStripIfWindowHasFocus()
{
    QWidget* strip = m_pageViewController ? m_pageViewController->pageThumbnailListViewController() : nullptr;
    // A dialog that just closed leaves the keyboard with nobody until the window is active
    // again: the strip is then the window's focus widget and takes it, so that Ctrl+Z works
    // without a click on the page first.
    if (!strip || !strip->isVisible())
        return;
    // With no active window, or the strip's own one, the strip takes the focus. If another window
    // is active, such as a dialog still open, its focus is left alone.
    QWidget* active = QApplication::activeWindow();
    if (!active || active == strip->window())
        strip->setFocus(Qt::OtherFocusReason);
}

void EditViewBaseController::setHiddenActionButtons(quint32 buttonKinds)
{
    if (m_funcView)
        m_funcView->setHiddenActionButtons(buttonKinds);
}

// The bar counts pages from 0: currentPage 3 is passed on to it as 2. The test for 0 also guards
// the subtraction, which on an unsigned 0 would wrap round to 4294967295.
void EditViewBaseController::refleshPageTab(quint32 currentPage, quint32 pageCount, const QString& paperName)
{
    // The tab counts pages from 1; 0 is no page.
    if (m_funcView && currentPage > 0)
        m_funcView->setCanPagedownButton(currentPage - 1);
    if (!m_pageViewController)
        return;
    // The paper name is captured by value, so the lambda does not depend on the caller's string.
    platform::MainThread::run([pages = m_pageViewController, currentPage, pageCount, paperName] {
        pages->pageThumbnailListViewController()->pageThumbnailListViewUpDownButton()->setCurrentPage(
            int(currentPage), int(pageCount), paperName);
    });
}

bool EditViewBaseController::pageViewIsFitting() const
{
    // Without a page area the answer is "not fitting", and pageViewCenter gives the point (0, 0).
    return m_pageViewController && m_pageViewController->isFitting();
}

QPointF EditViewBaseController::pageViewCenter() const
{
    return m_pageViewController ? m_pageViewController->center() : QPointF();
}

void EditViewBaseController::addPageThumbnail()
{
    // Adds a real page to the work, not just a picture in the strip.
    if (m_dataManager)
        m_dataManager->addPage();
}

void EditViewBaseController::deletePageThumbnail()
{
    if (m_dataManager)
        m_dataManager->deletePage();
}

void EditViewBaseController::endTextBoxEditing()
{
    // The static_cast holds only because isTextBoxEditing is tested first: while a text is being
    // edited, the primary object must be its text box.
    if (const auto sheet = m_dataManager ? m_dataManager->currentEditPageManager() : nullptr)
        if (EditPageManagerBase* page = sheet->objectPageManager(); page && page->isTextBoxEditing())
            static_cast<TextBoxViewController*>(page->primaryObject())->endTextBoxEditing();
}

bool EditViewBaseController::executeWorkshopPrint()
{
    // The bar's button, the file menu and its key all come here; the print is made from the
    // work as saved below, so a text being typed goes in first.
    endTextBoxEditing();
    platform::NotificationCenter::defaultCenter().postNotification(EditViewBase::kCloseOperatorNotification, this);
    finishObjectAddMode();
    // Each link to the host's print interface may be missing. In that case nothing is saved or
    // printed and the result is false, though text editing and insert mode have already been
    // ended.
    PrintMainBase* main = m_editView ? m_editView->printMain() : nullptr;
    IDiraVudeInterface* host = main ? main->diraVudeIF() : nullptr;
    auto* print = host ? dynamic_cast<IDiraVudePrint*>(host->getInterface(QStringLiteral("IDiraVudePrint"))) : nullptr;
    if (!print || !m_dataManager)
        return false;
    m_dataManager->saveProjectData();
    // Held in this variable until the dialog returns, because the dialog gets only a plain pointer
    // to it.
    const auto data = EditPrintData::create(m_dataManager->paperSize(), m_dataManager->paperOrientation(), this);
    const bool printed = data && print->workshopPrintDialog(data.get());
    CommonEditHelper::showInvalidImageMessageIfNeeded(m_view ? m_view->window() : nullptr);
    return printed;
}

void EditViewBaseController::showBackgroundToolTipAfterDelayed(const void* target)
{
    if (m_toolTip)
        m_toolTip->showToolTipAfterDelayed(target);
}

void EditViewBaseController::hideBackgroundToolTipWithFadeOut()
{
    if (m_toolTip)
        m_toolTip->hideToolTipWithFadeOut();
}

void EditViewBaseController::hideBackgroundToolTipImmediately()
{
    if (m_toolTip)
        platform::MainThread::run([tip = m_toolTip.get()] { tip->hideToolTipImmediately(); });
}

AutoFlowMenu* EditViewBaseController::autoFlowMenu()
{
    // Made on first use and deleted by the destructor. A choice in the menu does not start the
    // flow directly: it goes to autoFlowAction, which opens the wait window and then calls back
    // into the menu.
    if (!m_autoFlowMenu) {
        m_autoFlowMenu = new AutoFlowMenu(m_dataManager.get());
        m_autoFlowMenu->setChoiceHandler([this](int tag) { autoFlowAction(tag); });
    }
    return m_autoFlowMenu;
}

bool EditViewBaseController::layoutAction()
{
    // The tooltip goes at once and without a fade, so that it does not hang over the modal dialog
    // that opens next.
    hideBackgroundToolTipImmediately();
    const bool changed = m_dataManager && m_dataManager->showLayoutSelectDialog();
    CommonEditHelper::showInvalidImageMessageIfNeeded(m_view ? m_view->window() : nullptr);
    return changed;
}

bool EditViewBaseController::backgroundAction()
{
    hideBackgroundToolTipImmediately();
    const bool changed = m_dataManager && m_dataManager->showBackgroundSelectDialog();
    CommonEditHelper::showInvalidImageMessageIfNeeded(m_view ? m_view->window() : nullptr);
    return changed;
}

void EditViewBaseController::autoFlowAction(int menuTag)
{
    hideBackgroundToolTipImmediately();
    QPointer<QWidget> window = m_editView ? m_editView->mainWindow() : nullptr;
    // The flow runs on the main thread while the wait window keeps the screen modal; the
    // window's worker only hands it over and waits.
    MessageWindowController wait;
    wait.messageWindow()->setObjectName(QStringLiteral("AutoFlowWaitWindow"));
    wait.setParentWindow(window);
    wait.setTitle(QString(), ResourceSelector::frameworkLocalizedString(QStringLiteral("WaitMessage")), QString());
    wait.showIndicator(false);
    wait.showCancelButton(false);
    // Fetched here on the main thread, since the first call creates the menu. The worker gets the
    // finished pointer.
    AutoFlowMenu* menu = autoFlowMenu();
    wait.runModalWithSelector(
        [menu, menuTag](MessageWindowWorkerArgument*) {
            platform::MainThread::run([menu, menuTag] { menu->autoFlowMenuDidSelect(menuTag); }, true);
        },
        nullptr, {});
    // The wait window had the keyboard, so the page strip is given the focus once the flow is
    // done.
    makePageThumbnailToFirstResponder();
    CommonEditHelper::showInvalidImageMessageIfNeeded(window);
}

void EditViewBaseController::makePageThumbnailToFirstResponder()
{
    if (m_pageViewController)
        m_pageViewController->pageThumbnailListViewController()->setFocus(Qt::OtherFocusReason);
}

IMaterialList* EditViewBaseController::materialList() const
{
    // Null until createWorkshopView has run. showBuild uses this to decide whether the photo count
    // can be checked.
    return m_materials.get();
}

std::optional<QStringList> EditViewBaseController::addImageFromOpenDialog(bool multipleSelection)
{
    // No value means that no photos were taken up: the screen is not ready, the limit is reached
    // or the user cancelled. A list, even an empty one, means that the dialog was accepted.
    if (!m_editView || !m_materials)
        return std::nullopt;
    // Asked before the dialog opens, so that the user does not pick photos that could not be added
    // anyway.
    if (m_materials->isMaterialImageNumberExceedLimit()) {
        m_editView->showMaterialLimitMessage();
        return std::nullopt;
    }
    if (m_latestOpenedFolder.isEmpty())
        m_latestOpenedFolder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QStringList patterns;
    // isImageFile judges a file name, so a dummy one such as a.jpg is built for each extension.
    // jpg gives the patterns *.jpg and *.JPG, because name filters can be case-sensitive on some
    // file systems.
    for (const QString& extension : GXHelper::supportedFileExtensionsArray())
        if (GXHelper::isImageFile(QStringLiteral("a.") + extension))
            patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    const auto strings = ResourceSelector::resourceSelectorWithClass(QStringLiteral("EditDataManagerBase"));
    FileChooserDialog panel(m_view ? m_view->window() : nullptr,
                            strings->loadLocalizedString(QStringLiteral("FileOpenDialogTitle")), m_latestOpenedFolder);
    panel.setObjectName(QStringLiteral("FileOpenDialog"));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // No new folders from here; hidden files stay hidden.
    FileChooser::restrict(&panel);
    panel.setNameFilter(strings->loadLocalizedString(QStringLiteral("FileOpenDialogFilter")).arg(patterns.join(QLatin1Char(' '))));
    if (panel.exec() != QDialog::Accepted)
        return std::nullopt;
    // Remembered only after the dialog was accepted. A cancelled one leaves the next dialog
    // starting in the same folder as this one.
    m_latestOpenedFolder = panel.directory().absolutePath();
    if (const auto page = m_dataManager ? m_dataManager->currentEditPageManager() : nullptr)
        page->deselectAllObjects();
    QStringList added;
    m_editView->addImagesToWorkshop(panel.selectedFiles(), &added);
    // These are the paths that addImagesToWorkshop reported back, which need not equal the files
    // selected.
    return added;
}

QStringList EditViewBaseController::initialMaterialPaths() const
{
    ProjectFileManager* files = m_dataManager ? m_dataManager->projectFileManager() : nullptr;
    if (!files)
        return {};
    // The stored order first, then photos the order does not know yet, in the order they came.
    const QDir folder(files->pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
    // With a stored order of c, a and pictures added as a, b, c, the result is c, a, b. Stored
    // names whose file has left the folder are dropped, and repeated ones count once.
    QStringList paths;
    for (const QString& stored : m_dataManager->materialItemList()) {
        const QString path = folder.filePath(QFileInfo(stored).fileName());
        if (QFileInfo(path).isFile() && !paths.contains(path))
            paths.append(path);
    }
    for (const QString& path : picturesInAddedOrder(files->pathAddOnXPrintWorkXPrintLmq(), folder))
        if (!paths.contains(path))
            paths.append(path);
    return paths;
}
