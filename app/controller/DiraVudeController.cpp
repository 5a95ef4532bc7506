/*
 * Joins the main window, the split view with its navigation tree and folder view, the right pane's
 * view stack, the settings and the add-on host, and passes each request on to the part that owns
 * the matter. These parts come up in steps: settings, then window, then split view, and
 * showMainWindow() needs the last two. Many methods therefore test for a part and otherwise do
 * nothing or return an empty answer or a failure status. Questions about the selected node go
 * partly to the tree and partly to the settings, which can lag behind the tree while a selection
 * is being carried out.
 */
#include "app/controller/DiraVudeController.h"

#include "common/contract/IProjectData.h"
#include "common/contract/IThumbnailGroup.h"

#include "app/addon/AddOnLog.h"
#include "app/addon/AddOnManager.h"
#include "app/addon/DiraVudeInterface.h"
#include "app/addon/ExecAddOnHost.h"
#include "app/common/HostBundle.h"
#include "app/common/HostMessages.h"
#include "app/folderview/FolderViewFrameController.h"
#include "app/launch/AddOnLauncher.h"
#include "app/launch/ApplicationIcon.h"
#include "app/launch/StartWatch.h"
#include "app/launch/DiraVudeLaunchSteps.h"
#include "app/launch/MenuTrackingPause.h"
#include "app/leftpane/LeftViewController.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/splitview/SimpleViewController.h"
#include "app/tree/IGlobalMenuTree.h"
#include "app/viewstack/RightPaneViewStack.h"
#include "app/welcome/WelcomeWindowController.h"
#include "app/window/ApplicationView.h"
#include "app/window/MainWindow.h"
#include "app/window/MainWindowNib.h"
#include "app/window/SplashWindow.h"

#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/PlaceHolderView.h"
#include "common/counters/SurveyWrapper.h"
#include "common/launch/InterprocessMessageReceiver.h"
#include "common/util/FileUtility.h"
#include "controls/hud/GXHUDButton.h"
#include "common/contract/IPrintOrderManager.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/MessageUtility.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/SecureFile.h"
#include "platform/core/StandardFolders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QScreen>
#include <QSet>

#include <mutex>

namespace {

// The print dialogs' entry points in the print plug-in, and the user's settings folder for
// them; none when either is missing.
std::unique_ptr<IPrintOrderManager> printOrderManager(const QString& plugInsFolder, QString* settingsFolder)
{
    // All of this runs anew for each print request. The settings folder may already be filled in
    // when a later step fails, so callers must test the returned manager before they use the
    // folder.
    const QString path = plugInsFolder + QLatin1String("/kslmqprinthelper.plugin");
    QString error;
    const auto bundle = platform::Bundle::open(path, &error);
    if (!bundle || !bundle->load(&error)) {
        qCWarning(lcAddOn).noquote() << "no print dialogs:" << error;
        return nullptr;
    }
    const QString common = GXFolderPath::usersCommonFolderPath();
    // An empty base would turn the next path into "/PrintSettings" at the root of the file system.
    if (common.isEmpty())
        return nullptr;
    *settingsFolder = common + QLatin1String("/PrintSettings");
    // The folder is made just when it is missing; a failure ends the request, as the dialogs are
    // handed this path to work with.
    if (!QFileInfo(*settingsFolder).isDir() && !platform::SecureFile::makeFolders(*settingsFolder, &error)) {
        qCWarning(lcAddOn).noquote() << "the print settings folder cannot be made:" << error;
        return nullptr;
    }
    // The class by name, and only from the print plug-in itself.
    const QString className = QStringLiteral("PrintOrderManager");
    // Canonical paths resolve symbolic links, so two spellings of one file compare equal. A class
    // of this name that comes from another library ends here with null.
    if (QFileInfo(platform::ClassRegistry::libraryPathOfClass(className)).canonicalFilePath()
        != QFileInfo(bundle->executablePath()).canonicalFilePath()) {
        qCWarning(lcAddOn).noquote() << path << "does not define" << className;
        return nullptr;
    }
    return platform::ClassRegistry::createAs<IPrintOrderManager>(className);
}

} // namespace

// The helpers receive a reference to a controller that is still being built: window, settings and
// split view do not exist yet. Their constructors can keep the reference but cannot count on
// anything behind it.
DiraVudeController::DiraVudeController()
    : m_diraVudeInterface(std::make_unique<DiraVudeInterface>())
    , m_execAddOnHost(std::make_unique<ExecAddOnHost>(*this))
    , m_viewStack(std::make_unique<RightPaneViewStack>(*this))
    , m_launcher(std::make_unique<AddOnLauncher>(*this))
{
    m_diraVudeInterface->setDiraVudeController(this);
}

DiraVudeController::~DiraVudeController()
{
    // Comes first, while the window and panes that liveLayout() measures still exist.
    saveSettingsAtExit(false);
    m_menuTrackingPause.reset();
    m_messageReceiver.reset();
    // Add-ons may still call the host while they go; they find nothing behind it.
    m_diraVudeInterface->setDiraVudeController(nullptr);
    stopObservingCatalogChanges();
    // The panes before the window that shows them, the window before the add-ons whose
    // views and menus it may still hold.
    m_simpleViewController.reset();
    if (m_nib) {
        // hideSplashWindow() may have deleted it long ago; the pointer is null then, and deleting
        // null does nothing.
        delete m_nib->splashWindow.data();
        delete m_nib->window;
        m_nib.reset();
    }
    m_actionControlList.clear();
    m_addOnManager.reset();
    if (m_survey)
        m_survey->terminate();
}

QString DiraVudeController::defaultSettingsFilePath() const
{
    // A path set on the controller wins over the standard location.
    return m_defaultSettingsFilePath.isEmpty() ? GXFolderPath::appDefaultSettingsPlistFilePath() : m_defaultSettingsFilePath;
}

QString DiraVudeController::builtInPlugInsFolder() const
{
    if (!m_builtInPlugInsFolder.isEmpty())
        return m_builtInPlugInsFolder;
    // Without a program folder the answer is empty rather than "/PlugIns" at the root.
    const QString program = platform::StandardFolders::programFolder();
    return program.isEmpty() ? QString() : program + QLatin1String("/PlugIns");
}

void DiraVudeController::quitApplication()
{
    // A handler takes the place of the normal quit altogether; the application object is not told
    // as well.
    if (m_quitHandler) {
        m_quitHandler();
        return;
    }
    // Queued, so the quit happens when the event loop next runs and the caller, perhaps an add-on
    // deep in a call, can finish first.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void DiraVudeController::notYetAvailable(const char* operation) const
{
    // The set is shared by the whole process and guarded by the mutex, so an operation is logged
    // once however often, and from whichever thread, it is asked for.
    static std::mutex lock;
    static QSet<QString> told;
    std::lock_guard guard(lock);
    const QString name = QLatin1String(operation);
    if (!told.contains(name)) {
        told.insert(name);
        qCInfo(lcAddOn).noquote() << "the host does not offer" << name << "yet";
    }
}

// --- IDiraVudePrint --------------------------------------------------------------------------

bool DiraVudeController::filePrintDialog(const QStringList& paths, quint32 focusIndex)
{
    QString folder;
    // The manager lives for this one call. Without one the answer is false, the same as when the
    // dialog itself reports false; the log tells which step failed.
    const auto manager = printOrderManager(builtInPlugInsFolder(), &folder);
    return manager && manager->filePrintDialog(mainWindow(), folder, paths, focusIndex);
}

void DiraVudeController::setDefaultPrinterName(const QString& printerName)
{
    QString folder;
    if (const auto manager = printOrderManager(builtInPlugInsFolder(), &folder))
        manager->setDefaultPrinterName(printerName);
}

bool DiraVudeController::workshopPrintDialog(platform::Object* printData)
{
    QString folder;
    const auto manager = printOrderManager(builtInPlugInsFolder(), &folder);
    return manager && manager->workshopPrintDialog(mainWindow(), folder, printData);
}

// --- IDiraVudePreferences --------------------------------------------------------------------

StatusCode DiraVudeController::getPreferences(std::unique_ptr<PreferenceSettings>* out)
{
    // Without settings the call fails and leaves *out as it was. Otherwise the caller owns the
    // copy it gets, and a failed copy leaves null there together with the failure status.
    if (!out || !m_preferenceSettings)
        return kStatusFailure;
    *out = m_preferenceSettings->mutableCopy();
    return *out ? kStatusOK : kStatusFailure;
}

// --- IDiraVudeInfoView -----------------------------------------------------------------------

void DiraVudeController::displayInfoView(const QVariantList& rows)
{
    // The controller does not know who draws the rows: it is the sender, and whoever observes the
    // notification takes them from the user info.
    platform::NotificationCenter::defaultCenter().postNotification(QLatin1String(kInfoViewNotification), this,
                                                                   { { QLatin1String(kInfoViewRowsKey), rows } });
}

// --- IDiraVudeViewController: the main window's panes and view stack --------------------------

void DiraVudeController::showLeftView()
{
    if (m_simpleViewController)
        m_simpleViewController->showLeftView();
    // Runs even without a split view; the controls then count the pane as shown.
    updateLeftPaneControls();
}

void DiraVudeController::hideLeftView()
{
    if (m_simpleViewController)
        m_simpleViewController->hideLeftView();
    updateLeftPaneControls();
}

void DiraVudeController::updateLeftPaneControls()
{
    if (!m_nib)
        return;
    // The navigation window's ways in go with the pane: a screen that hides it (PDF edit, say)
    // is left only by its own commands, which ask before anything is dropped.
    const bool shown = !m_simpleViewController || !m_simpleViewController->isLeftViewHidden();
    if (m_nib->selectMenuButton)
        m_nib->selectMenuButton->setVisible(shown);
    if (m_nib->navigationMenu)
        m_nib->navigationMenu->menuAction()->setVisible(shown);
    updateInfoButtonVisibility();
}

StatusCode DiraVudeController::requestDestroyAddOnView(platform::Object* view)
{
    return m_viewStack->requestDestroyAddOnView(view);
}

void DiraVudeController::requestDisplayMode(int mode)
{
    LeftViewController* left = m_simpleViewController ? m_simpleViewController->leftViewController() : nullptr;
    // Mode 1 hides the info panel and its button, any other value brings them back. The flag is
    // kept even when there is no left pane yet, so a later showLeftView() does not make the button
    // reappear against the mode.
    m_infoButtonHiddenByMode = mode == 1;
    if (left) {
        if (mode == 1)
            left->hideInfoViewWithSplit();
        else
            left->showInfoViewWithSplit();
    }
    updateInfoButtonVisibility();
}

void DiraVudeController::updateInfoButtonVisibility()
{
    if (!m_nib || !m_nib->infoButton)
        return;
    // The panel it switches lies in the left pane.
    const bool paneShown = !m_simpleViewController || !m_simpleViewController->isLeftViewHidden();
    // Both conditions must hold: showing the pane again while mode 1 is in force still leaves the
    // button hidden.
    m_nib->infoButton->setVisible(paneShown && !m_infoButtonHiddenByMode);
}

void DiraVudeController::setEnabledMainWindow(bool enabled)
{
    MainWindow* window = mainWindowObject();
    if (!window)
        return;
    // Mouse input, title bar buttons and menu items are switched together, so a call with false
    // needs a later one with true to give all three back.
    window->setIsIgnoreMouseEvent(!enabled);
    // The title bar's buttons: the window manager draws them, so they go by the window's flags.
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowCloseButtonHint, enabled);
    flags.setFlag(Qt::WindowMinimizeButtonHint, enabled);
    flags.setFlag(Qt::WindowMaximizeButtonHint, enabled);
    // Qt hides a window whose flags are set, so this is skipped when nothing changed, and a window
    // that was visible before is shown again. Visibility has to be read before the flags are set.
    if (flags != window->windowFlags()) {
        const bool visible = window->isVisible();
        window->setWindowFlags(flags);
        if (visible)
            window->show();
    }
    setEnabledMenuItem(enabled);
}

bool DiraVudeController::displayApplicationManual()
{
    showHelpAction();
    // Reports success whatever became of the manual.
    return true;
}

bool DiraVudeController::lockViewManagerIfNeeded()
{
    return m_viewStack->lockViewManagerIfNeeded();
}

void DiraVudeController::unlockViewManager()
{
    m_viewStack->unlockViewManager();
}

// --- IDiraVudeGlobalMenu: the navigation tree, through the split view and the left pane --------

StatusCode DiraVudeController::treeOperation(const char* operation,
                                             const std::function<StatusCode(SimpleViewController&)>& call)
{
    // A tree exists only inside a split view, so past this test m_simpleViewController can be used
    // without a check of its own.
    if (!tree()) {
        notYetAvailable(operation);
        return kStatusNotImplemented;
    }
    // The call is made before this method returns, which is why the lambdas of the node methods
    // below can capture their arguments by reference.
    return call(*m_simpleViewController);
}

StatusCode DiraVudeController::createNode(const IDiraVudeGlobalMenuNodeInfo* attributes,
                                          const IDiraVudeGlobalMenuNodeInfo* sourceNode)
{
    return treeOperation("createNode", [&](SimpleViewController& split) { return split.createNode(attributes, sourceNode); });
}

StatusCode DiraVudeController::deleteNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return treeOperation("deleteNode", [&](SimpleViewController& split) { return split.deleteNode(node); });
}

StatusCode DiraVudeController::updateNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return treeOperation("updateNode", [&](SimpleViewController& split) { return split.updateNode(node); });
}

StatusCode DiraVudeController::updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return treeOperation("updateGroupNode", [&](SimpleViewController& split) { return split.updateGroupNode(node); });
}

StatusCode DiraVudeController::selectNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return treeOperation("selectNode", [&](SimpleViewController& split) { return split.selectNode(node); });
}

StatusCode DiraVudeController::selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node)
{
    return treeOperation("selectExecuteNode", [&](SimpleViewController& split) { return split.selectExecuteNode(node); });
}

StatusCode DiraVudeController::selectFolderNode(const QString& folderPath)
{
    return treeOperation("selectFolderNode", [&](SimpleViewController& split) { return split.selectFolderNode(folderPath); });
}

// --- IDiraVudeNotifyAddOnView ----------------------------------------------------------------

void DiraVudeController::notifyChangeView()
{
    // Only a launch request held back for the shown view could run now; none is held yet.
    runWaitingLaunchRequest();
}

// --- IDiraVudeMessage ------------------------------------------------------------------------

int DiraVudeController::showMessage(const QString& text, const QString& defaultButton, const QString& alternateButton,
                                    const QString& otherButton, int iconType)
{
    return MessageUtility::showMessage(text, defaultButton, alternateButton, otherButton, iconType, mainWindow());
}

// --- The user interface's set-up ---------------------------------------------------------------

QList<ViewStackEntryPtr> DiraVudeController::stackRightViewInfoArray()
{
    // This overload returns a copy of the list: adding to it or removing from it leaves the stack
    // alone. appendStackRightViewInfo() is the way to add to the real one.
    return m_viewStack->stackRightViewInfoArray();
}

const QList<ViewStackEntryPtr>& DiraVudeController::stackRightViewInfoArray() const
{
    return m_viewStack->stackRightViewInfoArray();
}

void DiraVudeController::loadWindow()
{
    // showSplashWindow() and initializeDiraVudeUIContents() both come here; whichever is first
    // creates the window and the other finds it, so the signals are connected once.
    if (m_nib)
        return;
    m_nib = MainWindowNib::load();
    setMainWindow(m_nib->window);
    awakeFromNib();
}

void DiraVudeController::initializeDiraVudeUIContents()
{
    // Settings that already exist are kept. They have to be there before the next steps, which
    // take the window's rectangle from them.
    if (!m_diraVudeSettings)
        m_diraVudeSettings = std::make_unique<DiraVudeSettings>(m_userSettingsPath, m_defaultSettingsFilePath);
    loadWindow();
    MainWindow* window = m_nib->window;
    window->setWindowRect(m_diraVudeSettings->windowRect().toRect());
    window->setWindowTitle(HostBundle::text("DiraVude_00184"));
    // The window's layout gives the main view its size before the panes are laid out in it.
    if (window->layout())
        window->layout()->activate();
    if (m_nib->content->layout())
        m_nib->content->layout()->activate();
    // The old panes go before their successors are built. Assigning the new split view alone would
    // destroy the old one last, with both alive for a while.
    m_simpleViewController.reset();
    // Without a factory the split view is given a null tree, whereas the folder side falls back to
    // the real folder view controller.
    std::unique_ptr<IGlobalMenuTree> tree = m_treeFactory ? m_treeFactory(*this) : nullptr;
    std::unique_ptr<FolderViewPlaceholder> folder = m_folderViewFactory ? m_folderViewFactory(*this)
                                                                         : std::make_unique<FolderViewFrameController>(*this);
    m_simpleViewController = std::make_unique<SimpleViewController>(*this, std::move(tree), std::move(folder));
    // Done once the member is set: until then tree() and folderView() answer null to whatever
    // calls back in.
    m_simpleViewController->createGlobalMenu();
    startObservingCatalogChanges();
}

void DiraVudeController::awakeFromNib()
{
    // The window is the context object of the connections below, so they end when it is deleted.
    // The destructor deletes it while the controller still exists, so no lambda outlives the
    // controller it captured.
    MainWindowNib& nib = *m_nib;
    nib.infoButton->setPartsImage(HostBundle::partsImage(QStringLiteral("BottomView_InformationViewDisplaySwitch")));
    nib.infoButton->setToolTip(HostBundle::text("InformationViewButtonToolTip"));
    nib.infoButton->setAccessibleName(HostBundle::text("InformationViewButtonToolTip"));
    QObject::connect(nib.infoButton, &QAbstractButton::clicked, nib.window, [this] { infoButtonAction(); });
    nib.selectMenuButton->setText(HostBundle::text("NavigateWindowButtonText"));
    nib.selectMenuButton->setToolTip(HostBundle::text("NavigateWindowButtonToolTip"));
    QObject::connect(nib.selectMenuButton, &QAbstractButton::clicked, nib.window, [this] { showNavigationWindow(); });

    nib.applicationMenu->setTitle(HostBundle::text("DiraVude_00184"));
    nib.aboutItem->setText(HostBundle::text("MenuAbout"));
    QObject::connect(nib.aboutItem, &QAction::triggered, nib.window, [this] { aboutAction(); });
    nib.openFolderItem->setText(HostBundle::text("MenuOpenFolder"));
    QObject::connect(nib.openFolderItem, &QAction::triggered, nib.window, [this] { openFolderAction(); });
    nib.fullScreenItem->setText(HostBundle::text("MenuFullScreen"));
    QObject::connect(nib.fullScreenItem, &QAction::triggered, nib.window, [this] { fullScreenAction(); });
    // The mark is read afresh at each opening, because the window can enter or leave full screen
    // by other ways than this item.
    QObject::connect(nib.applicationMenu, &QMenu::aboutToShow, nib.window,
                     [this] { m_nib->fullScreenItem->setChecked(m_nib->window->isFullScreen()); });
    nib.preferencesItem->setText(HostBundle::text("MenuPreferences"));
    QObject::connect(nib.preferencesItem, &QAction::triggered, nib.window, [this] { prefereceSettingAction(); });
    nib.quitItem->setText(HostBundle::text("MenuQuit"));
    QObject::connect(nib.quitItem, &QAction::triggered, nib.window, [this] { quitApplication(); });
    nib.helpMenu->setTitle(HostBundle::text("MenuHelp"));
    nib.manualItem->setText(HostBundle::text("MenuManual"));
    QObject::connect(nib.manualItem, &QAction::triggered, nib.window, [this] { showHelpAction(); });

    nib.navigationMenu->setTitle(HostBundle::text("FileMenuNavigate"));
    nib.showNavigationItem->setText(HostBundle::text("FileMenuShowNavigateWindow"));
    QObject::connect(nib.showNavigationItem, &QAction::triggered, nib.window, [this] { showNavigationWindow(); });
    nib.showNavigationAtLaunchItem->setText(HostBundle::text("FileMenuCheckNavigateWindow"));
    QObject::connect(nib.showNavigationAtLaunchItem, &QAction::triggered, nib.window,
                     [this] { changeNavigationWindowShowSetting(); });
    // The check mark follows the setting whenever the menu opens.
    QObject::connect(nib.navigationMenu, &QMenu::aboutToShow, nib.window,
                     [this] { m_nib->showNavigationAtLaunchItem->setChecked(isNavigationWindowShowAtStarted()); });
    QMenuBar* bar = nib.window->menuBar();
    const QList<QAction*> menus = bar->actions();
    // Inserts before the last menu: a bar with A and H becomes A, navigation, H. On an empty bar
    // the null position appends.
    bar->insertAction(menus.isEmpty() ? nullptr : menus.last(), nib.navigationMenu->menuAction());

    // When the bar changes size the layout is repeated with the last left pane width. The height
    // is not used, so 0 will do.
    nib.controlBarResized = [this] { resizeControllViewWithLeftViewSize(QSizeF(m_controlBarLeftWidth, 0)); };
}

void DiraVudeController::showMainWindow()
{
    if (!m_nib || !m_simpleViewController)
        return;
    // This also records the folder view as the current view type, in the settings too when they
    // exist.
    changeMainView(m_simpleViewController->view(), ViewStackEntry::kFolderView);
    MainWindow* window = m_nib->window;
    // The keys go to the tree from the first showing, not to the first button of the Tab round.
    if (!window->focusWidget()) {
        // The tree's widget is found by its object name, so renaming it there loses the first
        // focus without an error.
        if (auto* outline = window->findChild<QWidget*>(QStringLiteral("oOutlineView")))
            outline->setFocus(Qt::OtherFocusReason);
    }
    window->show();
    // The splash window, when it shows, stays in front while the window comes up.
    if (isSplashWindowVisible())
        m_nib->splashWindow->raise();
}

void DiraVudeController::showWelcomeWindow()
{
    const QString settingsFile = m_userSettingsPath.isEmpty() ? GXFolderPath::usersAppSettingsPlistFilePath() : m_userSettingsPath;
    // An existing settings file marks a program that has been started before. m_settingsUnwritable
    // brings the welcome back even then.
    if (FileUtility::fileExistsAtPath(settingsFile) && !m_settingsUnwritable)
        return;
    ApplicationIcon::install();
    WelcomeWindowController welcome(*this);
    // The first window of a first start is up.
    StartWatch::end();
    welcome.showModalWelcomeWindow();
}

bool DiraVudeController::isSplashWindowVisible() const
{
    return m_nib && m_nib->splashWindow && m_nib->splashWindow->isVisible();
}

void DiraVudeController::showSplashWindow()
{
    // The splash can come before the panes are built, so the window may have to be created here.
    // One that was already dismissed is gone, and the next test returns.
    loadWindow();
    if (!m_nib->splashWindow || m_nib->splashWindow->isVisible())
        return;
    SplashWindow* splash = m_nib->splashWindow;
    // From here until hideSplashWindow() the main window stays put and the menu items are off;
    // that method undoes both.
    m_nib->window->setMovable(false);
    if (const QList<QScreen*> screens = QGuiApplication::screens(); !screens.isEmpty()) {
        // Centred on the first screen: 1920 wide and a splash of 600 give an offset of 660. The
        // screen's own origin is added because it need not be 0 with several screens.
        const QRect screen = screens.first()->geometry();
        splash->move(screen.x() + (screen.width() - splash->width()) / 2, screen.y() + (screen.height() - splash->height()) / 2);
    }
    setEnabledMenuItem(false);
    splash->show();
    splash->raise();
    splash->activateWindow();
    // Drawn now, before the next long step of the start.
    splash->repaint();
    // Lets the window system's pending events through so that the splash really appears. Clicks
    // and keys stay queued, so no command can run in the middle of the start.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void DiraVudeController::hideSplashWindow()
{
    // If no splash is showing, the menu items and the window's movability are left as they are.
    if (!isSplashWindowVisible())
        return;
    setEnabledMenuItem(true);
    // Gone for the rest of the process: a later start never shows it again.
    delete m_nib->splashWindow.data();
    m_nib->window->setMovable(true);
}

// --- Main window ---------------------------------------------------------------------------------

MainWindow* DiraVudeController::mainWindowObject() const
{
    // Null when there is no main window or it is of another class, so callers have to check.
    return qobject_cast<MainWindow*>(m_mainWindow.data());
}

QWidget* DiraVudeController::mainView() const
{
    return m_nib ? m_nib->mainView : nullptr;
}

QWidget* DiraVudeController::view() const
{
    // This is the widget now displayed inside the main view, not the holder that mainView()
    // returns.
    return m_nib ? m_nib->mainView->displayView() : nullptr;
}

PlaceHolderView* DiraVudeController::placeControlView() const
{
    return m_nib ? m_nib->placeControlView : nullptr;
}

QMenuBar* DiraVudeController::mainMenu() const
{
    return m_nib ? m_nib->window->menuBar() : nullptr;
}

FolderViewPlaceholder* DiraVudeController::folderView() const
{
    return m_simpleViewController ? m_simpleViewController->folderViewFrameController() : nullptr;
}

DiraVudeSettings::LiveLayout DiraVudeController::liveLayout() const
{
    DiraVudeSettings::LiveLayout layout;
    if (QWidget* window = mainWindow()) {
        // The flag tells the reader whether the frame below was measured at all.
        layout.hasMainWindow = true;
        layout.mainWindowFrame = QRectF(window->geometry());
    }
    if (m_simpleViewController) {
        const int left = m_simpleViewController->leftViewWidth();
        // A hidden pane measures 0, and then the width it has when shown is reported: 0 now and
        // 240 when shown gives 240, so hiding the pane does not lose its width.
        layout.simpleViewLeftWidth = left > 0 ? left : m_simpleViewController->showLeftViewSize().width();
        if (LeftViewController* pane = m_simpleViewController->leftViewController()) {
            layout.leftViewTopHeight = pane->leftViewTopHeight();
            // The first height tells whether the panel is open, the second keeps its size: a
            // hidden panel of 180 gives 0 and 180.
            layout.infoViewHeight = pane->isInfoViewVisible() ? pane->savedInfoViewHeight() : 0;
            layout.shownInfoViewHeight = pane->savedInfoViewHeight();
        }
    }
    return layout;
}

void DiraVudeController::changeMainView(QWidget* view, int viewType)
{
    // The type changes before the view, so code that runs during the swap and asks
    // currentViewType() gets the new one.
    setCurrentViewType(viewType);
    if (m_nib)
        m_nib->mainView->setDisplayView(view);
}

int DiraVudeController::currentViewType() const
{
    // The member serves until the settings exist; from then on their value is the answer.
    return m_diraVudeSettings ? m_diraVudeSettings->currentViewType() : m_currentViewType;
}

void DiraVudeController::setCurrentViewType(int type)
{
    m_currentViewType = type;
    if (m_diraVudeSettings)
        m_diraVudeSettings->setCurrentViewType(type);
}

void DiraVudeController::resizeControllViewWithLeftViewSize(const QSizeF& leftViewSize)
{
    if (!m_nib)
        return;
    // Remembered because a change of the window's size repeats this layout without knowing the
    // pane's width.
    m_controlBarLeftWidth = leftViewSize.width();
    const double w = leftViewSize.width();
    QRectF button = m_nib->selectMenuButton ? QRectF(m_nib->selectMenuButton->geometry()) : QRectF();
    QRectF info = m_nib->infoControlArea ? QRectF(m_nib->infoControlArea->geometry()) : QRectF();
    QRectF control = m_nib->placeControlView ? QRectF(m_nib->placeControlView->geometry()) : QRectF();
    // The parts line up from the pane's edge. With a pane of 200, a button 80 wide and the info
    // area at 0, the button starts at 205, the area is 205 + 80 + 10 = 295 wide and the control
    // view starts at 295; a window of 1000 leaves it 705.
    button.moveLeft(w + 5);
    info.setWidth(button.x() + button.width() + 10);
    control.moveLeft(info.x() + info.width());
    // In a window narrower than the parts to the left, the width stops at 0 instead of going
    // negative.
    control.setWidth(std::max(0.0, m_nib->window->width() - control.x()));
    m_nib->infoControlArea->setGeometry(info.toRect());
    m_nib->placeControlView->setGeometry(control.toRect());
    m_nib->selectMenuButton->setGeometry(button.toRect());
    updateInfoButtonVisibility();
}

void DiraVudeController::infoButtonAction()
{
    if (m_simpleViewController)
        m_simpleViewController->leftViewController()->setInfoViewDisplayStatus();
}

void DiraVudeController::setInfoButtonState(bool on)
{
    // setChecked() does not emit clicked(), the signal infoButtonAction() hangs on, so matching
    // the button to the panel does not switch the panel again.
    if (m_nib && m_nib->infoButton)
        m_nib->infoButton->setChecked(on);
}

// --- Right pane ----------------------------------------------------------------------------------

ViewManager& DiraVudeController::viewManager() const
{
    // The stack is made in the constructor and kept for the controller's life, so this and the
    // right pane methods below use it without a null check.
    return m_viewStack->viewManager();
}

void DiraVudeController::overwrapRightView(QWidget* view, int viewType)
{
    m_viewStack->overwrapRightView(view, viewType);
}

void DiraVudeController::displayRightView(QWidget* view)
{
    m_viewStack->displayRightView(view);
}

ViewStackEntryPtr DiraVudeController::displayingRightViewInfo() const
{
    return m_viewStack->displayingRightViewInfo();
}

platform::Object* DiraVudeController::displayingRightViewInterface() const
{
    return m_viewStack->displayingRightViewInterface();
}

platform::Object* DiraVudeController::displayingAddOnView() const
{
    return m_viewStack->displayingAddOnView();
}

StatusCode DiraVudeController::createView(platform::Object* viewObject, const std::shared_ptr<AddOnData>& record,
                                          const QString& ifName)
{
    return m_viewStack->createView(viewObject, record, ifName);
}

bool DiraVudeController::destroyDisplayingAddOnView()
{
    return m_viewStack->destroyDisplayingAddOnView();
}

bool DiraVudeController::canDestroyAddOnView(platform::Object* viewObject)
{
    return m_viewStack->canDestroyAddOnView(viewObject);
}

void DiraVudeController::setDestroyingViewInfo(platform::Object* viewObject, bool destroying)
{
    m_viewStack->setDestroyingViewInfo(viewObject, destroying);
}

bool DiraVudeController::destroyAddOnView(platform::Object* viewObject, bool needsCanDestroy)
{
    return m_viewStack->destroyAddOnView(viewObject, needsCanDestroy);
}

bool DiraVudeController::canDestroyAll()
{
    return m_viewStack->canDestroyAll();
}

IGlobalMenuTree* DiraVudeController::tree() const
{
    return m_simpleViewController ? m_simpleViewController->treeViewController() : nullptr;
}

StatusCode DiraVudeController::changeSelectNode(const QString& addOnId, const QString& nodeId)
{
    QVariantMap attributes;
    // An empty id is left out rather than stored as an empty value, so the node carries just the
    // attributes that were given.
    if (!addOnId.isEmpty())
        attributes.insert(QStringLiteral("AddOnId"), addOnId);
    if (!nodeId.isEmpty())
        attributes.insert(QStringLiteral("Uniquekey"), nodeId);
    DiraVudeGlobalMenuNodeInfo node;
    // The node is given the map's address; the map stays alive in this method until the selection
    // call is over.
    node.setAttribute(&attributes);
    return selectExecuteNode(&node);
}

void DiraVudeController::changeSelectFinderTreePath(bool atStartup)
{
    IGlobalMenuTree* navigation = tree();
    if (!navigation) {
        notYetAvailable("changeSelectFinderTreePath");
        return;
    }
    const DirectoryInfoPtr last = currentNode();
    // At the start a saved folder node is already the selection, so its action is run for the
    // first time instead of looking the folder up again.
    if (atStartup && last && last->isFinder()) {
        navigation->selectNodeFirstExec();
        return;
    }
    // After the start there is nothing to do while the folder view is showing; the rest is for
    // coming back from another screen.
    if (!atStartup && currentViewType() == ViewStackEntry::kFolderView)
        return;
    // Empty without settings. The comparison below cleans this path, so a stored "/a/b/" still
    // matches a selected "/a/b".
    const QString folder = m_diraVudeSettings ? m_diraVudeSettings->lastSelectionFolderPath() : QString();
    // The last folder is still the selected one (a screen opened over it): that screen is
    // asked to give way to it.
    if (!atStartup && !folder.isEmpty() && QDir::cleanPath(folder) == selectedNodeFullPath()
        && navigation->showSelectedFolderAgain())
        return;
    const StatusCode status = navigation->selectFolderNode(folder);
    // These two answers alone lead to the default folder. After any other failure no second
    // selection is tried.
    if (status == kStatusInvalidArgument || status == 0x800b0004)
        navigation->selectFinderNodeDefaultFolder();
}

void DiraVudeController::selectNodeFirstExec()
{
    if (IGlobalMenuTree* navigation = tree())
        navigation->selectNodeFirstExec();
    else
        notYetAvailable("selectNodeFirstExec");
}

void DiraVudeController::restoreSelectionNodePerform(bool executeSelectionDidChange)
{
    // Without a tree this passes silently; unlike its neighbours it logs nothing.
    if (IGlobalMenuTree* navigation = tree())
        navigation->restoreSelectionNodePerform(executeSelectionDidChange);
}

bool DiraVudeController::addWorkshopProjectNode(const QVariantMap& project, const QString& addOnId, bool selectionChange)
{
    IGlobalMenuTree* navigation = tree();
    if (!navigation) {
        notYetAvailable("addWorkshopProjectNode");
        return false;
    }
    return navigation->addWorkshopProjectNode(project, addOnId, selectionChange);
}

DirectoryInfoPtr DiraVudeController::currentNode() const
{
    // This is the node held by the settings, not the tree's own selection; the methods below that
    // need the newest one ask the tree first.
    return m_diraVudeSettings ? m_diraVudeSettings->selectionNode() : nullptr;
}

QString DiraVudeController::currentNodeProjectId() const
{
    // The tree's selected project first: while its selection action runs, the settings still
    // hold the node selected before it.
    if (IGlobalMenuTree* navigation = tree())
        if (const DirectoryInfoPtr selected = navigation->currentNode();
            selected && selected->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeProject))
            return selected->nodeId();
    // The fallback does not look at the node's type, so the id may be that of a folder or an
    // add-on node.
    const DirectoryInfoPtr node = currentNode();
    return node ? node->nodeId() : QString();
}

QString DiraVudeController::currentNodeGroupType() const
{
    // The tree's selected node first: while a selection action runs, the settings still hold
    // the node selected before it.
    if (IGlobalMenuTree* navigation = tree()) {
        const QString type = navigation->currentNodeGroupType();
        // An empty answer from the tree does not count, and the search goes on with the settings'
        // node.
        if (!type.isEmpty())
            return type;
    }
    const DirectoryInfoPtr node = currentNode();
    if (!node)
        return {};
    // An add-on node heads its own group, so its id is the group type.
    if (node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeAddOn))
        return node->nodeId();
    if (node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeProject)) {
        // A group node's full name is its owner's, then "/" and the group id.
        const QString full = node->fullName();
        // For "Root/ToolA/G7" this cuts off the group id and leaves "Root/ToolA". The lower bound
        // of 0 matters for a name without a slash: left(-1) would return the whole name instead of
        // nothing.
        const QString owner = full.left(std::max<qsizetype>(0, full.lastIndexOf(QLatin1Char('/'))));
        // Takes the last part, "ToolA" in that example. With no slash left, -1 + 1 starts at 0 and
        // the owner is used whole.
        return owner.mid(owner.lastIndexOf(QLatin1Char('/')) + 1);
    }
    // Nodes of the remaining types, and the case of no match above, belong to no group.
    return {};
}

QString DiraVudeController::currentNodeGroupID() const
{
    if (IGlobalMenuTree* navigation = tree()) {
        const QString id = navigation->currentNodeGroupID();
        if (!id.isEmpty())
            return id;
    }
    const DirectoryInfoPtr node = currentNode();
    return node ? node->nodeId() : QString();
}

QString DiraVudeController::selectedNodeFullPath() const
{
    // Taken from the settings alone, so during a selection action it can still be the path of the
    // node before.
    const DirectoryInfoPtr node = currentNode();
    return node ? node->fullName() : QString();
}

int DiraVudeController::showMessageWithID(qint32 messageID, QWidget* parentWindow)
{
    return HostMessages::showMessageWithID(messageID, parentWindow ? parentWindow : mainWindow());
}

// --- IGlobalMenuTreeHost -------------------------------------------------------------------------

bool DiraVudeController::canDestroyDisplayingAddOnView()
{
    const bool may = m_viewStack->canDestroyDisplayingAddOnView();
    // Keeps the result of the latest question: a view that agrees to close clears an earlier
    // refusal.
    m_leavingRefused = !may;
    return may;
}

void DiraVudeController::changeRightView(QWidget* view, int viewType)
{
    m_viewStack->changeRightView(view, viewType);
}

void DiraVudeController::changeControlView(QWidget* view)
{
    m_viewStack->changeControlView(view);
}

QWidget* DiraVudeController::folderViewFrame()
{
    return m_simpleViewController ? m_simpleViewController->rightView() : nullptr;
}

QWidget* DiraVudeController::folderViewControlView()
{
    // folderView() is null until the split view is built. In this and the folder methods below,
    // commands then do nothing and questions answer null, false or the point (0, 0).
    FolderViewPlaceholder* folder = folderView();
    return folder ? folder->controlView() : nullptr;
}

bool DiraVudeController::canAccessFolder(const QString& path, int mode, bool showAlert)
{
    FolderViewPlaceholder* folder = folderView();
    return folder && folder->canAccessFolder(path, mode, showAlert);
}

void DiraVudeController::clearSelectionFolderView()
{
    if (FolderViewPlaceholder* folder = folderView())
        folder->clearSelection();
}

void DiraVudeController::scrollFolderViewToOrigin()
{
    if (FolderViewPlaceholder* folder = folderView())
        folder->scrollToOrigin();
}

bool DiraVudeController::isFolderViewShowingDetailView()
{
    FolderViewPlaceholder* folder = folderView();
    return folder && folder->isShowingDetailView();
}

void DiraVudeController::endProcessDetailView()
{
    if (FolderViewPlaceholder* folder = folderView())
        folder->endProcessDetailView();
}

void DiraVudeController::printAllOfFolderView()
{
    if (FolderViewPlaceholder* folder = folderView())
        folder->printAllItems();
}

void DiraVudeController::updateFolderView()
{
    if (FolderViewPlaceholder* folder = folderView())
        folder->updateFolderView();
}

void DiraVudeController::selectFileWithFilePath(const QString& path)
{
    if (FolderViewPlaceholder* folder = folderView())
        folder->selectFileWithFilePath(path);
}

StatusCode DiraVudeController::enumProjects(platform::Object* projectData, QVariantList* result)
{
    // The cast gives null both for a null object and for one that does not offer the interface;
    // either way the caller's list is left untouched.
    auto* projects = dynamic_cast<IProjectData*>(projectData);
    if (!projects || !result)
        return kStatusInvalidArgument;
    // The interface wants a third argument to write to; what it puts there is dropped.
    QVariant scratch;
    return projects->enumProjects(result, QVariantMap { { QStringLiteral("launching"), true } }, &scratch);
}

StatusCode DiraVudeController::enumThumbnailGroups(platform::Object* thumbnailGroup, const QString& groupType,
                                                   QVariantList* groups)
{
    auto* source = dynamic_cast<IThumbnailGroup*>(thumbnailGroup);
    if (!source || !groups)
        return kStatusInvalidArgument;
    // Emptied after the argument check, so old entries never mix with the new ones, while a call
    // with invalid arguments leaves the list as it was.
    groups->clear();
    QVariantList all;
    // The status is not tested before the filter: whatever groups did arrive are passed on along
    // with it, so the caller has to look at the status.
    const StatusCode status = source->enumThumbnailGroups(&all);
    // Only the groups of the asked type, in their order.
    for (const QVariant& group : std::as_const(all)) {
        // For types A, B, A and a request for A, the first and third are kept. A group without a
        // type reads as an empty string and matches an empty request alone.
        if (group.toMap().value(QStringLiteral("Type")).toString() == groupType)
            groups->append(group);
    }
    return status;
}

void DiraVudeController::appendStackRightViewInfo(const ViewStackEntryPtr& entry)
{
    // A null entry is dropped, so code that walks the stack meets none that came from here.
    if (entry)
        m_viewStack->stackRightViewInfoArray().append(entry);
}

void DiraVudeController::adjustSubViewMinSize()
{
    if (m_simpleViewController && m_simpleViewController->leftViewController())
        m_simpleViewController->leftViewController()->adjustSubViewMinSize();
}

void DiraVudeController::clearFolderView()
{
    if (FolderViewPlaceholder* folder = folderView())
        folder->clearFolderView();
}

QPointF DiraVudeController::folderViewVisiblePoint()
{
    FolderViewPlaceholder* folder = folderView();
    return folder ? folder->viewVisiblePoint() : QPointF();
}

void DiraVudeController::updateFavoriteRate()
{
    if (FolderViewPlaceholder* folder = folderView())
        folder->updateFavoriteRate();
}

void DiraVudeController::folderViewMenuPaste(const QString& folderPath)
{
    if (FolderViewPlaceholder* folder = folderView())
        folder->menuPaste(folderPath);
}

qint32 DiraVudeController::showMessage(qint32 messageId)
{
    // This overload is for callers that have no window of their own; the alert belongs to the main
    // window.
    return showMessageWithID(messageId, mainWindow());
}

qint32 DiraVudeController::askToTrashFolder(const QString& name)
{
    return HostMessages::askToTrashFolder(name, mainWindow());
}

void DiraVudeController::showMessageText(const QString& text)
{
    // The text is shown as given, with no table lookup. The three empty titles name no buttons, so
    // the choice is left to the message utility.
    MessageUtility::showMessage(text, QString(), QString(), QString(), MessageUtility::kIconWarning, mainWindow());
}

void DiraVudeController::showMessageWithSysErrno(int error)
{
    showMessageWithSysErrnoOnMainWindow(error);
}
