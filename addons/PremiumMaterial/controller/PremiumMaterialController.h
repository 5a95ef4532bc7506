// The one object the premium material add-on's two views share: the host interface, the two
// view controllers with their models, every material the add-on knows (also deleted ones),
// and the usage counters. Everything that reaches outside the add-on goes through it:
// liaisons to other add-ons, the navigation tree, the info view, messages, preferences.
//
// Threads: registering and undoing a material run on the download thread; the material
// dictionary has its own lock, and the manager's model hands its change to the main thread.
// Everything else runs on the main thread.
#pragma once

#include "addons/PremiumMaterial/model/MaterialManagerViewModel.h"
#include "addons/PremiumMaterial/model/MaterialWebViewModel.h"
#include "addons/PremiumMaterial/model/PremiumMaterialItem.h"

#include "common/contract/IAddOnLiaisonSrc.h"
#include "common/contract/StatusCode.h"
#include "platform/core/Object.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <mutex>

class IDiraVudeInterface;
class MaterialManagerViewController;
class MaterialWebViewController;
class PreferenceSettings;
class QDialog;
class SurveyWrapper;

class PremiumMaterialController : public platform::Object, public IAddOnLiaisonSrc {
public:
    // Add-on error codes, each shown with its message.
    enum ErrorCode {
        kInternalError = -999,
        kFailedDownload = -7,
        kMultipleSelection = -6,
        kAlreadyDownloaded = -3,
        kCanNotDisplayDownloadView = -2,
        // The print add-on refused to start a work from the material (its folder is gone or
        // damaged): the user is told why no work opens.
        kCanNotStartWork = -20,
    };

    static PremiumMaterialController* sharedController();

    static void initializeController();
    static void uninitializeController();
    static bool isInitialized();

    static IDiraVudeInterface* diraVudeInterface();
    static void setDiraVudeInterface(IDiraVudeInterface* host);
    static platform::Object* activeAddOnView();
    static void setActiveAddOnView(platform::Object* view);
    static MaterialWebViewController* webViewController();
    static MaterialManagerViewController* managerViewController();
    static void loadController();
    // The add-on is being unloaded: deletes the web screen even while a window still holds it
    // (its page must go before the web engine's profile does, which goes with the application
    // object), and the manager screen when no window holds it.
    static void releaseViews();
    static bool hasActiveView();

    // The message of an add-on error code; 0 for a code without one.
    static int showErrorDialog(int code);
    // A question or notice through the host; the button pressed (1 the default), 0 without a host.
    static int showMessage(const QString& text, const QString& defaultButton, const QString& alternateButton, int iconType);
    // Centres the dialog over the main window and runs it; its result code.
    static int runModalForWindow(QDialog* window);
    static void setShowInfoView(bool show);
    static void showInfoViewWithList(const QVariantList& rows);
    static std::unique_ptr<PreferenceSettings> preferenceSettings();

    static bool registerMaterial(const PremiumMaterialItemPtr& item);
    static bool rollbackRegisterMaterial(const PremiumMaterialItemPtr& item);
    static bool deleteMaterials(const QList<PremiumMaterialItemPtr>& items);
    static bool createWorkshopWithMaterial(const PremiumMaterialItemPtr& item, const QString& paperSizeId);

    static void incrementSurveyCountForTextKey(const char* key);
    static void flashSurveyLog();
    static void selectGlobalMenuNodeWithKey(const QString& key);

    // True for "<data root>/<print add-on>/template/<id>.lmq" with a plain id: the only kind of
    // folder the add-on ever deletes.
    static bool isMaterialFolder(const QString& path);

    MaterialWebViewModel* webViewModel() { return &m_webViewModel; }
    MaterialManagerViewModel* managerViewModel() { return &m_managerViewModel; }
    // Every known material, and one by theme id.
    QList<PremiumMaterialItemPtr> materials() const;
    PremiumMaterialItemPtr materialForThemeId(const QString& themeId) const;
    // Forgets the materials and the views' models (a new host, in tests).
    void reset();

    StatusCode responseLiaisonResult(const QVariant& result) override;
    bool useNotification() override { return false; }

private:
    PremiumMaterialController();
    ~PremiumMaterialController() override;

    void loadURL();
    void loadMaterialDictionary();
    bool registerMaterialInstance(const PremiumMaterialItemPtr& item);
    bool rollbackInstance(const PremiumMaterialItemPtr& item);
    bool deleteInstance(const QList<PremiumMaterialItemPtr>& items);
    // The "materials" observer: the alive ones become the manager's items.
    void materialsDidChange();

    IDiraVudeInterface* m_baseInterface = nullptr;
    platform::Object* m_activeAddOnView = nullptr;
    QPointer<MaterialWebViewController> m_webViewController;
    MaterialWebViewModel m_webViewModel;
    QPointer<MaterialManagerViewController> m_managerViewController;
    MaterialManagerViewModel m_managerViewModel;
    mutable std::recursive_mutex m_materialLock;
    QHash<QString, PremiumMaterialItemPtr> m_materialDictionary;
    std::unique_ptr<SurveyWrapper> m_surveyController;
};
