// The one object through which add-ons reach the host. It answers the ten host interfaces
// and forwards every operation to the host controller, which does the work; it adds nothing
// but the forwarding. getInterface() hands out the object itself for the name of an interface
// it answers, so an add-on asks for a service by name and casts to that interface.
#pragma once

#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudeNotifyAddOnView.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudePrint.h"
#include "common/contract/IDiraVudeViewController.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/Object.h"

class DiraVudeController;

class DiraVudeInterface : public platform::Object,
                          public IDiraVudeInterface,
                          public IDiraVudePrint,
                          public IDiraVudePreferences,
                          public IDiraVudeInfoView,
                          public IDiraVudeViewController,
                          public IDiraVudeLiaisonAction,
                          public IDiraVudeGlobalMenu,
                          public IDiraVudeAddOnController,
                          public IDiraVudeNotifyAddOnView,
                          public IDiraVudeMessage {
public:
    // An add-on posts this, with this object as sender, after it changed its own view.
    static constexpr const char* kChangeViewNotification = "DiraVudeNotifyAddOnviewChangeView";

    DiraVudeInterface();
    ~DiraVudeInterface() override;
    DiraVudeInterface(const DiraVudeInterface&) = delete;
    DiraVudeInterface& operator=(const DiraVudeInterface&) = delete;

    // Not owned; without a controller every service answers as unavailable.
    void setDiraVudeController(DiraVudeController* controller) { m_controller = controller; }
    DiraVudeController* diraVudeController() const { return m_controller; }

    // IDiraVudeInterface
    platform::Object* getInterface(const QString& interfaceName) override;

    // IDiraVudePrint
    bool filePrintDialog(const QStringList& paths, quint32 focusIndex) override;
    bool workshopPrintDialog(platform::Object* printData) override;

    // IDiraVudePreferences
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) override;

    // IDiraVudeInfoView
    void displayInfoView(const QVariantList& rows) override;

    // IDiraVudeViewController
    void showLeftView() override;
    void hideLeftView() override;
    StatusCode requestDestroyAddOnView(platform::Object* view) override;
    void requestDisplayMode(int mode) override;
    void setEnabledMainWindow(bool enabled) override;
    bool displayApplicationManual() override;
    bool lockViewManagerIfNeeded() override;
    void unlockViewManager() override;

    // IDiraVudeLiaisonAction
    StatusCode requestLiaison(const QString& actionType, const QString& flowType, platform::Object* delegate,
                              const QVariantList& liaisonParams, QVariant* resultParam, QWidget* sender) override;
    StatusCode notifyLiaisonEnd(platform::Object* delegate, const QVariant& liaisonParam,
                                platform::Object* instance) override;
    StatusCode enumLiaisonAction(QVariantList* out) override;
    StatusCode enumActionControl(QList<std::shared_ptr<ActionControl>>* out) override;

    // IDiraVudeGlobalMenu
    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo* attributes,
                          const IDiraVudeGlobalMenuNodeInfo* sourceNode) override;
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode selectFolderNode(const QString& folderPath) override;

    // IDiraVudeAddOnController
    StatusCode requestDestroy(platform::Object* instance) override;
    StatusCode notifyAddOnEnd(platform::Object* execObject, const QVariant& result) override;
    StatusCode getAddOnIdWithInterface(QStringList* out, const QString& interfaceName) override;
    StatusCode requestCreateInterface(platform::Object** out, const QString& addOnId,
                                      const QString& interfaceName) override;
    StatusCode requestReleaseInterface(platform::Object* instance) override;

    // IDiraVudeNotifyAddOnView
    void notifyChangeView() override;

    // IDiraVudeMessage
    int showMessage(const QString& text, const QString& defaultButton, const QString& alternateButton,
                    const QString& otherButton, int iconType) override;

private:
    DiraVudeController* m_controller = nullptr;
    platform::ObserverId m_changeViewObserver = 0;
};
