// The host controller: it owns the host interface object that add-ons talk to, the add-on
// registry and the action controls of all add-ons, and it carries out every operation of the
// ten host interfaces (DiraVudeInterface only forwards here). The parts of the host that live
// in their own classes (the exec add-ons in ExecAddOnHost, ...) hang off this object, and the
// launch sequence fills in what they share: the preferences, the main window, the current
// launch options and selection.
//
// Operations whose part of the host is not built yet answer kStatusNotImplemented (or false,
// or do nothing for those without an answer) and log the first call; none pretends to work.
#pragma once

#include "app/controller/ViewStackEntry.h"

#include "common/contract/StatusCode.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>

class ActionControl;
class AddOnData;
class AddOnManager;
class DiraVudeInterface;
class ExecAddOnHost;
class IDiraVudeGlobalMenuNodeInfo;
class PreferenceSettings;

namespace platform {
class Object;
}

class DiraVudeController {
public:
    static constexpr const char* kInfoViewNotification = "Notification_InfoView_updateInfoView";
    static constexpr const char* kInfoViewRowsKey = "updateInfoViewArray";

    // Makes the host interface object; the registry comes with createAddOnManager().
    DiraVudeController();
    ~DiraVudeController();
    DiraVudeController(const DiraVudeController&) = delete;
    DiraVudeController& operator=(const DiraVudeController&) = delete;

    // --- Set-up by the launch sequence -------------------------------------------------------
    // Scans `addOnFolder` (AddOnManager::trustedAddOnFolder() in the application).
    void createAddOnManager(const QString& addOnFolder);
    // The action controls of every available add-on, in registry and declaration order.
    void collectActionControl();

    DiraVudeInterface* diraVudeInterface() const { return m_diraVudeInterface.get(); }
    AddOnManager* addOnManager() const { return m_addOnManager.get(); }
    ExecAddOnHost& execAddOnHost() const { return *m_execAddOnHost; }
    const QList<std::shared_ptr<ActionControl>>& actionControlList() const { return m_actionControlList; }

    std::shared_ptr<PreferenceSettings> preferenceSettings() const { return m_preferenceSettings; }
    void setPreferenceSettings(const std::shared_ptr<PreferenceSettings>& settings) { m_preferenceSettings = settings; }
    std::shared_ptr<PreferenceSettings> defaultPreferenceSettings() const { return m_defaultPreferenceSettings; }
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

    // What the right pane shows, bottom first.
    QList<ViewStackEntryPtr>& stackRightViewInfoArray() { return m_stackRightViewInfoArray; }
    const QList<ViewStackEntryPtr>& stackRightViewInfoArray() const { return m_stackRightViewInfoArray; }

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
    // --- IDiraVudeGlobalMenu -----------------------------------------------------------------
    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo* attributes, const IDiraVudeGlobalMenuNodeInfo* sourceNode);
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node);
    StatusCode selectFolderNode(const QString& folderPath);
    // --- IDiraVudeAddOnController ------------------------------------------------------------
    StatusCode requestDestroy(platform::Object* instance);
    StatusCode notifyAddOnEnd(platform::Object* execObject, const QVariant& result);
    StatusCode getAddOnIdWithInterface(QStringList* out, const QString& interfaceName);
    StatusCode requestCreateInterface(platform::Object** out, const QString& addOnId, const QString& interfaceName);
    StatusCode requestReleaseInterface(platform::Object* instance);
    // --- IDiraVudeNotifyAddOnView ------------------------------------------------------------
    void notifyChangeView();
    // --- IDiraVudeMessage --------------------------------------------------------------------
    int showMessage(const QString& text, const QString& defaultButton, const QString& alternateButton,
                    const QString& otherButton, int iconType);

    // --- Exec add-ons ------------------------------------------------------------------------
    StatusCode execExecAddOn(platform::Object* execObject, AddOnData& record, int execType, platform::Object* delegate);

private:
    void notYetAvailable(const char* operation) const;

    std::unique_ptr<DiraVudeInterface> m_diraVudeInterface;
    std::unique_ptr<AddOnManager> m_addOnManager;
    std::unique_ptr<ExecAddOnHost> m_execAddOnHost;
    QList<std::shared_ptr<ActionControl>> m_actionControlList;
    std::shared_ptr<PreferenceSettings> m_preferenceSettings;
    std::shared_ptr<PreferenceSettings> m_defaultPreferenceSettings;
    QPointer<QWidget> m_mainWindow;
    int m_bootMode = 1;
    QString m_execParamStrings;
    QStringList m_selectedFileList;
    int m_selectedFileListFocusIndex = 0;
    QList<ViewStackEntryPtr> m_stackRightViewInfoArray;
    QString m_defaultSettingsFilePath;
    QString m_builtInPlugInsFolder;
    bool m_proposalJobHasRun = false;
    bool m_sensingCompleted = false;
    std::function<void()> m_quitHandler;
};
