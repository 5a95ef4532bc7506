// The host controller: it owns the host interface object that add-ons talk to, the add-on
// registry and the action controls of all add-ons, and it carries out every operation of the
// ten host interfaces (DiraVudeInterface only forwards here). The parts of the host that live
// in their own classes (the exec add-ons in ExecAddOnHost, ...) hang off this object, and the
// launch sequence fills in what they share: the preferences, the main window, the current
// launch options and selection.
//
// It also builds and runs the main window: the window and its menus, the split view with the
// left pane and the right pane's view stack, the launch of add-ons by exec type, and the
// welcome, navigation and preferences windows. The launch sequence calls the steps of the
// user interface's set-up by their names (initializeDiraVudeUIContents, showMainWindow, ...).
//
// Operations whose part of the host is not built yet answer kStatusNotImplemented (or false,
// or do nothing for those without an answer) and log the first call; none pretends to work.
#pragma once

#include "app/controller/ViewStackEntry.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/tree/IGlobalMenuTreeHost.h"

#include "common/contract/StatusCode.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QUrl>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class ActionControl;
class AddOnData;
class AddOnLauncher;
class AddOnManager;
class DiraVudeInterface;
class DiraVudeLaunchSteps;
class ExecAddOnHost;
class InterprocessMessageReceiver;
class MenuTrackingPause;
class ExecOptions;
class FolderViewPlaceholder;
class IDiraVudeGlobalMenuNodeInfo;
class IGlobalMenuTree;
class MainWindow;
class MainWindowNib;
class PlaceHolderView;
class PreferenceSettings;
class QMenuBar;
class RightPaneViewStack;
class SimpleViewController;
class SurveyWrapper;
class UpdateCorvexObjects;
class ViewManager;

namespace platform {
class Object;
}

class DiraVudeController : public IGlobalMenuTreeHost {
public:
    static constexpr const char* kInfoViewNotification = "Notification_InfoView_updateInfoView";
    static constexpr const char* kInfoViewRowsKey = "updateInfoViewArray";

    // Makes the host interface object; the registry comes with createAddOnManager().
    DiraVudeController();
    ~DiraVudeController() override;
    DiraVudeController(const DiraVudeController&) = delete;
    DiraVudeController& operator=(const DiraVudeController&) = delete;

    // --- Set-up by the launch sequence -------------------------------------------------------
    // Scans `addOnFolder` (AddOnManager::trustedAddOnFolder() in the application).
    void createAddOnManager(const QString& addOnFolder);
    // The action controls of every available add-on, in registry and declaration order.
    void collectActionControl();

    DiraVudeInterface* diraVudeInterface() const { return m_diraVudeInterface.get(); }
    AddOnManager* addOnManager() const { return m_addOnManager.get(); }
    AddOnManager* addOnManager() override { return m_addOnManager.get(); }
    ExecAddOnHost& execAddOnHost() const { return *m_execAddOnHost; }
    const QList<std::shared_ptr<ActionControl>>& actionControlList() const { return m_actionControlList; }
    // The list collectActionControl() makes; tests give their own.
    void setActionControlList(const QList<std::shared_ptr<ActionControl>>& list) { m_actionControlList = list; }

    std::shared_ptr<PreferenceSettings> preferenceSettings() const { return m_preferenceSettings; }
    void setPreferenceSettings(const std::shared_ptr<PreferenceSettings>& settings) { m_preferenceSettings = settings; }
    // The shipped defaults, read at the first call (the preferences window) rather than at the start.
    std::shared_ptr<PreferenceSettings> defaultPreferenceSettings() const;
    void setDefaultPreferenceSettings(const std::shared_ptr<PreferenceSettings>& settings)
    {
        m_defaultPreferenceSettings = settings;
    }

    // Not owned.
    QWidget* mainWindow() const { return m_mainWindow.data(); }
    void setMainWindow(QWidget* window) { m_mainWindow = window; }

    // 1 user interface, 2 and 3 background jobs.
    int bootMode() const { return m_bootMode; }
    void setBootMode(int mode) { m_bootMode = mode; }
    // The launch-option string of the current launch request.
    QString execParamStrings() const { return m_execParamStrings; }
    void setExecParamStrings(const QString& options) { m_execParamStrings = options; }
    // The user's current selection, handed to what an action starts.
    QStringList selectedFileList() const { return m_selectedFileList; }
    int selectedFileListFocusIndex() const { return m_selectedFileListFocusIndex; }
    void setSelectedFileList(const QStringList& paths, int focusIndex = 0)
    {
        m_selectedFileList = paths;
        m_selectedFileListFocusIndex = focusIndex;
    }

    // What the right pane shows, bottom first (a copy; the stack itself is viewStack()'s).
    QList<ViewStackEntryPtr> stackRightViewInfoArray() override;
    const QList<ViewStackEntryPtr>& stackRightViewInfoArray() const;

    // The shipped defaults; tests point it elsewhere.
    QString defaultSettingsFilePath() const;
    void setDefaultSettingsFilePath(const QString& path) { m_defaultSettingsFilePath = path; }
    // The built-in plug-ins folder beside the program; tests point it elsewhere.
    QString builtInPlugInsFolder() const;
    void setBuiltInPlugInsFolder(const QString& path) { m_builtInPlugInsFolder = path; }

    // The background proposal job has run (boot mode 2), and face sensing is done: together
    // with the analysis setting they decide when a background launch quits.
    bool proposalJobHasRun() const { return m_proposalJobHasRun; }
    void setProposalJobHasRun(bool ran) { m_proposalJobHasRun = ran; }
    bool isSensingCompleted() const { return m_sensingCompleted; }
    void setSensingCompleted(bool completed) { m_sensingCompleted = completed; }
    // Ends the application; the application's quit unless replaced.
    void quitApplication();
    void setQuitHandler(std::function<void()> quit) { m_quitHandler = std::move(quit); }

    // A launch request held back while the shown view could not take it runs when the user
    // agrees; its status, 0 when none waits.
    StatusCode runWaitingLaunchRequest();

    // --- The user interface's set-up, step by step ------------------------------------------
    // Loads the main window's layout (with the splash window) once; the set-up steps below
    // load it when it is not loaded yet.
    void loadWindow();
    // The settings, the main window with its frame and title, the split view and the tree.
    void initializeDiraVudeUIContents();
    // The split view as the main view, the window ordered in below the splash window.
    void showMainWindow();
    // On a first run (no user settings file) the modal welcome window asks for the folders.
    void showWelcomeWindow();
    void showSplashWindow();
    void hideSplashWindow();
    bool isSplashWindowVisible() const;
    // The navigation tree of the left pane is made by this factory when the split view is
    // built (none: the tree's place stays empty).
    using TreeFactory = std::function<std::unique_ptr<IGlobalMenuTree>(IGlobalMenuTreeHost& host)>;
    void setGlobalMenuTreeFactory(TreeFactory factory) { m_treeFactory = std::move(factory); }
    // What stands for the folder view (tests give it a selection); the placeholder by default.
    using FolderViewFactory = std::function<std::unique_ptr<FolderViewPlaceholder>(DiraVudeController& host)>;
    void setFolderViewFactory(FolderViewFactory factory) { m_folderViewFactory = std::move(factory); }
    // Where the user settings file is read and written; the user's own by default.
    void setUserSettingsPath(const QString& path) { m_userSettingsPath = path; }
    bool isAppDidFinishLaunching() const { return m_isAppDidFinishLaunching; }
    void setAppDidFinishLaunching(bool finished) { m_isAppDidFinishLaunching = finished; }

    // --- Launch, launch requests and quit (DiraVudeControllerLaunch.cpp, ...Quit.cpp) --------
    // Takes the single-instance connection; false when another instance holds it (the empty
    // request was handed to it): this process then ends at once.
    bool applicationWillFinishLaunching();
    // The rest of the start in the boot mode the options ask for; false when the start was
    // refused (its message shown).
    bool applicationDidFinishLaunching();
    // The shipped defaults are there; otherwise false and the message to show.
    bool isAcceptLaunch(qint32* message) const;
    // Defaults, then the user's preferences, and a fresh temporary folder for this run.
    bool initializePreferenceSettings();
    // A user settings file that cannot be read is moved aside (".damaged"), so that the start
    // is a new user's and the quit does not write the defaults over it; the user is told once
    // the main window shows. When it cannot be moved, this session saves no settings.
    void keepUnreadableSettingsAside();
    // What the start found and the user must hear of, shown over the main window once it is up.
    void showStartNotices();
    // Damage found in the catalog, said once in the window, with the way to a new catalog.
    void tellCatalogDamage(const QString& notice);
    // A catalog that could not be opened at all, asked once in the window after the start's
    // notices: quitting (the answer of Return) loses nothing, going on keeps nothing.
    void askAboutUnopenedCatalog();
    void keepCatalogOpenFailure(const QString& notice);
    // The text of a catalog notification handed to `take` in the event loop while this lives.
    void observeCatalogNotice(const char* notification, void (DiraVudeController::*take)(const QString&));
    void initializeDiraVudeContents();
    void initializeDatabase();
    // Boot mode 1: on a worker thread while the window answers, then baseInfoRegistered()
    // on the main thread; 2: here; 3: nothing.
    void registerDatabase();
    void registerBaseInfo();
    // The start-up scan is over: the background registration may start, and a folder shown
    // meanwhile is listed again when the scan changed the records.
    void baseInfoRegistered();
    void startRegisterDBInfoWithWaitTime(int ticks);
    void showDiraVudeUI(int optionMode);
    // The files the program was started with (handed over with startRequestWritten once the
    // start is over); the start decodes the first pictures of their folder ahead.
    void setStartRequestFiles(const QStringList& files) { m_startRequestFiles = files; }
    // A launch-option string that reached the connection (null: none).
    void dataWritten(const QString& received);
    // The request the program was started with (its files), acted on once the start is over:
    // a folder the start has just shown is not listed a second time.
    void startRequestWritten(const QString& received);
    unsigned reLaunchOption();
    unsigned reLaunchOptionOtherApp();
    bool canAcceptLaunchRequestDisplayingAddOnView();
    // 2 when the host or an add-on serves the current option string, else 0.
    int analyzeOptions();
    void analyzeDeviceOptions(const QString& options);
    // Hands the printer name to the print plug-in's dialogs; nothing when it does not load.
    void setDefaultPrinterName(const QString& printerName);
    // Selects every item of the folder view and opens its print dialog.
    void printAllOfFolderView();
    bool isDiraVudeSupportedOptions();
    bool launchLiaisonOption(const QString& options);
    bool launchFromScanUtil(const QString& listFile);
    bool startBackGroundProcess(bool* jobAlive);
    bool startPresentation(bool* jobAlive);
    bool arrangePresentation(bool* jobAlive);
    bool startOCR(bool* jobAlive);
    void surveyStartLMQFromLauncher();
    QString retainExecParamStrings() const { return m_retainExecParamStrings; }
    bool isReLaunchingOption() const { return m_isReLaunchingOption; }
    bool isShowaNavigationWindow() const { return m_isShowaNavigationWindow; }
    void setShowaNavigationWindow(bool show) { m_isShowaNavigationWindow = show; }
    // The connection's name; the application's own unless a test sets another.
    void setConnectionName(const QString& name) { m_connectionName = name; }
    MenuTrackingPause* menuTrackingPause() const { return m_menuTrackingPause.get(); }
    // 1 quit now, 0 an add-on or view refused.
    int applicationShouldTerminate();
    bool windowShouldClose();
    // Takes the system apart in its order; the preferences and layout are saved in it.
    void applicationWillTerminate();
    // After applicationWillTerminate: a worker was still held by a read when it gave up waiting.
    bool workerLeftReading() const { return m_workerLeftReading; }
    // The four writers of the user settings file, in their order.
    void saveUserSettings();
    // What a quit saves (the shown folder's scroll position, then the settings file), once the
    // start has run to its end; nothing before.
    void saveSettingsOfTheQuit();
    // From the start's end until the quit has saved: an exit of the process (Qt's, the moment
    // it finds its display gone, as at a logout) saves what the quit would have.
    void saveSettingsAtExit(bool on);
    void deleteTemporaryFolder();
    // Quits a background process whose jobs have all ended.
    void applicationTerminateIfNeeded();
    void showMessageWithSysErrnoOnMainWindow(int error);

    // --- Main window --------------------------------------------------------------------------
    MainWindow* mainWindowObject() const;
    MainWindowNib* mainWindowNib() const { return m_nib.get(); }
    // The main view (where the split view is shown) and its first subview.
    QWidget* mainView() const;
    QWidget* view() const;
    PlaceHolderView* placeControlView() const;
    QMenuBar* mainMenu() const;
    SimpleViewController* simpleViewController() const { return m_simpleViewController.get(); }
    FolderViewPlaceholder* folderView() const;
    DiraVudeSettings* diraVudeSettings() override { return m_diraVudeSettings.get(); }
    const DiraVudeSettings* diraVudeSettings() const { return m_diraVudeSettings.get(); }
    // What a save of the user settings takes from the window and the panes.
    DiraVudeSettings::LiveLayout liveLayout() const;
    // A message of the shared table or the host's own; 0 when nothing was shown.
    int showMessageWithID(qint32 messageID, QWidget* parentWindow = nullptr);

    void changeMainView(QWidget* view, int viewType);
    int currentViewType() const;
    void setCurrentViewType(int type);
    // 1 a liaison view over the current one, 2 a "Move" liaison, 3 "Modal"; 0 none.
    int addOnLiaisonMode() const { return m_addOnLiaisonMode; }
    void setAddOnLiaisonMode(int mode) { m_addOnLiaisonMode = mode; }
    // The control bar's areas for a left pane of that width.
    void resizeControllViewWithLeftViewSize(const QSizeF& leftViewSize);
    // Navigate, its menu and the information button show while the left pane does (the
    // information button also only while no add-on asked it away).
    void updateLeftPaneControls();
    void updateInfoButtonVisibility();
    void infoButtonAction();
    void setInfoButtonState(bool on);

    // --- Right pane ----------------------------------------------------------------------------
    RightPaneViewStack& viewStack() const { return *m_viewStack; }
    ViewManager& viewManager() const;
    void overwrapRightView(QWidget* view, int viewType);
    void displayRightView(QWidget* view);
    ViewStackEntryPtr displayingRightViewInfo() const;
    platform::Object* displayingRightViewInterface() const;
    platform::Object* displayingAddOnView() const;
    StatusCode createView(platform::Object* viewObject, const std::shared_ptr<AddOnData>& record, const QString& ifName);
    bool destroyDisplayingAddOnView();
    bool canDestroyAddOnView(platform::Object* viewObject);
    void setDestroyingViewInfo(platform::Object* viewObject, bool destroying);
    bool destroyAddOnView(platform::Object* viewObject, bool needsCanDestroy);
    bool canDestroyAll();
    // Selects and opens a node of the tree by add-on and key (the navigation window).
    StatusCode changeSelectNode(const QString& addOnId, const QString& nodeId);
    void changeSelectFinderTreePath(bool atStartup);
    void selectNodeFirstExec();
    void restoreSelectionNodePerform(bool executeSelectionDidChange);
    bool addWorkshopProjectNode(const QVariantMap& project, const QString& addOnId, bool selectionChange);
    // The tree's current node as the exec types need it.
    QString currentNodeProjectId() const;
    QString currentNodeGroupType() const;
    QString currentNodeGroupID() const;
    QString selectedNodeFullPath() const;

    // --- Add-on launch and what running add-ons ask (DiraVudeControllerAddOns.cpp) -----------
    AddOnLauncher& launcher() const { return *m_launcher; }
    StatusCode launchAddOn(const std::shared_ptr<ExecOptions>& execOptions, const std::shared_ptr<AddOnData>& record,
                           int execType);
    void incrementUsageCounter(const char* name);
    StatusCode execExecAddOn(platform::Object* execObject, AddOnData& record, int execType, platform::Object* delegate);
    // IDiraVudeAddOnController
    StatusCode requestDestroy(platform::Object* instance);
    StatusCode notifyAddOnEnd(platform::Object* execObject, const QVariant& result);
    StatusCode getAddOnIdWithInterface(QStringList* out, const QString& interfaceName);
    StatusCode requestCreateInterface(platform::Object** out, const QString& addOnId, const QString& interfaceName);
    StatusCode requestReleaseInterface(platform::Object* instance);

    // --- The main menu and its items (DiraVudeControllerMenus.cpp) ---------------------------
    // Disables (false) or gives back to their validation (true) every item of the main menu.
    void setEnabledMenuItem(bool enabled);
    bool isMenuItemsDisabled() const { return m_menusDisabled; }
    void setAddOnMenu(const QList<QPointer<QAction>>& menu);
    void removeAddOnMenu();
    void showNavigationWindow();
    bool isNavigationWindowShowAtStarted() const;
    void changeNavigationWindowShowSetting();
    void prefereceSettingAction();
    void showHelpAction();
    void aboutAction();
    void openFolderAction();
    void fullScreenAction();
    // How the manual's address is opened; the desktop's handler unless replaced.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_urlOpener = std::move(opener); }

    // --- IGlobalMenuTreeHost -------------------------------------------------------------------
    bool isOnlyBaseMenuDisplay() override;
    bool canDestroyDisplayingAddOnView() override;
    void changeMenu(const QList<QPointer<QAction>>& menu) override;
    void changeRightView(QWidget* view, int viewType) override;
    void changeControlView(QWidget* view) override;
    void destroyLiaisonView() override;
    QWidget* folderViewFrame() override;
    QWidget* folderViewControlView() override;
    QList<QPointer<QAction>> folderViewMenu() override;
    bool canAccessFolder(const QString& path, int mode, bool showAlert) override;
    void clearSelectionFolderView() override;
    void scrollFolderViewToOrigin() override;
    bool isFolderViewShowingDetailView() override;
    void endProcessDetailView() override;
    void updateFolderView() override;
    void selectFileWithFilePath(const QString& path) override;
    StatusCode loadAndExecAddOn(const QString& addOnId, const std::shared_ptr<ActionControl>& actionControl,
                                int execType, platform::Object* delegate) override;
    bool confirmWaitingLaunchRequest() override;
    void execreLaunchOption() override;
    StatusCode enumProjects(platform::Object* projectData, QVariantList* result) override;
    StatusCode enumThumbnailGroups(platform::Object* thumbnailGroup, const QString& groupType,
                                   QVariantList* groups) override;
    void appendStackRightViewInfo(const ViewStackEntryPtr& entry) override;
    void adjustSubViewMinSize() override;
    void clearFolderView() override;
    QPointF folderViewVisiblePoint() override;
    void updateFavoriteRate() override;
    void folderViewMenuPaste(const QString& folderPath) override;
    StatusCode operateProjectData(int operationType, const QString& addOnId, const QString& projectId,
                                  const QString& renamedProjectName, const QStringList& addFilePaths,
                                  const QList<int>& indexPath, QString* correctProjectName) override;
    StatusCode operateProjectDataOnView(int operationType, const QString& addOnId, const QString& projectId,
                                        const QString& renamedProjectName, const QStringList& addFilePaths,
                                        const QList<int>& indexPath, QString* correctProjectName) override;
    StatusCode operateThumbnailGroup(int operationType, const QString& groupType, const QString& groupId,
                                     const QString& addOnId, const QString& renameGroupName,
                                     QString* correctGroupName) override;
    StatusCode operateThumbnailGroupOnView(int operationType, const QString& groupType, const QString& groupId,
                                           const QString& addOnId, const QString& renameGroupName,
                                           QString* correctGroupName) override;
    StatusCode dragSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& dropItem,
                            int* dragOperation) override;
    StatusCode dropSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& dropItem) override;
    void didDropSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& dropItem) override;
    qint32 showMessage(qint32 messageId) override;
    qint32 askToTrashFolder(const QString& name) override;
    // Until the first thumbnails are painted, or kFirstScreenFallbackMs after the first call
    // when none come (a start into an empty folder or another view).
    void afterFirstScreen(QObject* context, std::function<void()> work) override;
    static constexpr int kFirstScreenFallbackMs = 1500;
    void showMessageWithSysErrno(int error) override;
    void showMessageText(const QString& text) override;

    // --- IDiraVudePrint ----------------------------------------------------------------------
    bool filePrintDialog(const QStringList& paths, quint32 focusIndex);
    bool workshopPrintDialog(platform::Object* printData);
    // --- IDiraVudePreferences ----------------------------------------------------------------
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out);
    // --- IDiraVudeInfoView -------------------------------------------------------------------
    void displayInfoView(const QVariantList& rows);
    // --- IDiraVudeViewController -------------------------------------------------------------
    void showLeftView();
    void hideLeftView();
    StatusCode requestDestroyAddOnView(platform::Object* view);
    void requestDisplayMode(int mode);
    void setEnabledMainWindow(bool enabled);
    bool displayApplicationManual();
    bool lockViewManagerIfNeeded();
    void unlockViewManager();
    // --- IDiraVudeLiaisonAction --------------------------------------------------------------
    StatusCode requestLiaison(const QString& actionType, const QString& flowType, platform::Object* delegate,
                              const QVariantList& liaisonParams, QVariant* resultParam, QWidget* sender);
    StatusCode notifyLiaisonEnd(platform::Object* delegate, const QVariant& liaisonParam, platform::Object* instance);
    StatusCode enumLiaisonAction(QVariantList* out);
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>* out);
    // 1 "Liaison", 2 "Move", 3 "Modal"; 0 for anything else.
    static int liaisonModeFromString(const QString& flowType);
    // Every liaison action of every add-on, available or not: {"ActionID", "FlowType"}.
    void createSupportedLiaisonList();
    // Swaps the overlaid view and the liaison view on the stack.
    void changeLiaisonView();
    // --- IDiraVudeGlobalMenu -----------------------------------------------------------------
    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo* attributes, const IDiraVudeGlobalMenuNodeInfo* sourceNode);
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode selectFolderNode(const QString& folderPath);
    // --- IDiraVudeNotifyAddOnView ------------------------------------------------------------
    void notifyChangeView();
    // --- IDiraVudeMessage --------------------------------------------------------------------
    int showMessage(const QString& text, const QString& defaultButton, const QString& alternateButton,
                    const QString& otherButton, int iconType);

    // --- Catalog changes, project and group operations, drops (their own sources) ------------
    // Observes the catalog's three change notifications; each change goes to
    // notifyDataBaseEventSequence on the thread that made it.
    void startObservingCatalogChanges();
    void stopObservingCatalogChanges();
    void notifyDataBaseEventSequence(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updates);
    // Tells the user, once for each reason, why face sensing stopped (a face engine that
    // cannot start, a face dictionary that cannot be written).
    void alertSensingStopped();
    // {"AddOnId", "NodeId", "FullPath"}, null where the node has none; empty without a node.
    static QVariantMap makeNodeInfoDictionary(const DirectoryInfoPtr& node);
    bool notifyProjectData(int operationType, const QString& addOnId, const QString& projectId);

private:
    void notYetAvailable(const char* operation) const;
    // The view objects of every stack entry that is not being destroyed, bottom first.
    QList<platform::Object*> liveAddOnViews() const;
    // The drop target of a node, and the interface object to hand back after the drop.
    class IDragDst* dropTargetOf(const DirectoryInfoPtr& node, std::shared_ptr<AddOnData>* owner,
                                 platform::Object** created);
    void releaseDropTarget(const std::shared_ptr<AddOnData>& owner, platform::Object* created);
    StatusCode deleteShownView(platform::Object* object, const std::function<StatusCode()>& remove);
    void awakeFromNib();
    IGlobalMenuTree* tree() const;
    // The tree's operation through the split view and the left pane; not available without
    // a tree.
    StatusCode treeOperation(const char* operation, const std::function<StatusCode(SimpleViewController&)>& call);
    DirectoryInfoPtr currentNode() const;

    std::unique_ptr<DiraVudeInterface> m_diraVudeInterface;
    std::unique_ptr<AddOnManager> m_addOnManager;
    std::unique_ptr<ExecAddOnHost> m_execAddOnHost;
    QList<std::shared_ptr<ActionControl>> m_actionControlList;
    std::shared_ptr<PreferenceSettings> m_preferenceSettings;
    mutable std::shared_ptr<PreferenceSettings> m_defaultPreferenceSettings;
    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_manualWindow;
    // The online help's check runs on a thread of its own; a quit cancels it instead of
    // waiting for its time-out (declared after the flag, so the pool is waited for first).
    std::atomic<bool> m_helpCheckCancelled {false};
    QThreadPool m_helpCheck;
    // The reasons face sensing stopped that were shown already (each once a run).
    std::mutex m_sensingAlertLock;
    QSet<QString> m_sensingAlertsShown;
    int m_bootMode = 1;
    QString m_execParamStrings;
    QStringList m_selectedFileList;
    int m_selectedFileListFocusIndex = 0;
    std::unique_ptr<RightPaneViewStack> m_viewStack;
    std::unique_ptr<AddOnLauncher> m_launcher;
    std::unique_ptr<MainWindowNib> m_nib;
    std::unique_ptr<DiraVudeSettings> m_diraVudeSettings;
    std::unique_ptr<SimpleViewController> m_simpleViewController;
    std::unique_ptr<SurveyWrapper> m_survey;
    TreeFactory m_treeFactory;
    FolderViewFactory m_folderViewFactory;
    std::function<bool(const QUrl&)> m_urlOpener;
    QString m_userSettingsPath;
    QStringList m_startNotices;
    // The user settings file could not be read nor moved aside: it is not written over.
    bool m_settingsUnwritable = false;
    int m_currentViewType = 0;
    int m_addOnLiaisonMode = 0;
    double m_controlBarLeftWidth = DiraVudeSettings::kDefaultLeftWidth;
    // An add-on asked for the display without the information panel (and its button).
    bool m_infoButtonHiddenByMode = false;
    bool m_isAppDidFinishLaunching = false;
    // The menu items disabled by setEnabledMenuItem(false), with the state each had.
    QList<QPair<QPointer<QAction>, bool>> m_disabledMenuItems;
    bool m_menusDisabled = false;
    QString m_defaultSettingsFilePath;
    QString m_builtInPlugInsFolder;
    // The requester of the liaison under way, until its end; not owned.
    platform::Object* m_liaisonDelegate = nullptr;
    QVariantList m_supportedLiaisonList;
    bool m_proposalJobHasRun = false;
    bool m_sensingCompleted = false;
    std::function<void()> m_quitHandler;
    // Launch and quit.
    std::unique_ptr<InterprocessMessageReceiver> m_messageReceiver;
    std::unique_ptr<DiraVudeLaunchSteps> m_launchSteps;
    std::unique_ptr<MenuTrackingPause> m_menuTrackingPause;
    QString m_connectionName;
    QString m_retainExecParamStrings;
    bool m_isReLaunchingOption = false;
    bool m_isStartRequest = false;
    bool m_needsTerminateCheck = true;
    bool m_isShowaNavigationWindow = false;
    bool m_catalogObserved = false;
    bool m_catalogDamageTold = false;
    // Why the catalog could not be opened, until the user has been asked.
    QString m_catalogOpenFailure;
    bool m_terminated = false;
    // Held while the controller lives: what a worker hands to the main thread checks it there.
    std::shared_ptr<int> m_lifeToken = std::make_shared<int>(0);
    // The first pictures of the folder the start will show, decoded ahead on workers
    // (GXThumbnailPrefetch) while the window is being made.
    void prefetchStartFolder();
    QStringList m_startRequestFiles;
    // What waits for the start's first screen (afterFirstScreen).
    void firstScreenShown();
    bool m_firstScreenWaited = false;
    bool m_firstScreenShown = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_afterFirstScreen;
    // The shown screen refused to give way the last time it was asked (the person chose to stay).
    bool m_leavingRefused = false;
    // The start ran to its end (the settings are saved at quit only then).
    bool m_startCompleted = false;
    bool m_workerLeftReading = false;
};
