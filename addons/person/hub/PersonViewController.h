// The hub of the person add-on's view. PersonView creates it when the host opens the view. It
// shows one of four screens in its main area by the display mode (1 a registered person's
// photos, 2 the registered person list, 3 the unregistered clusters, 4 the ignored faces),
// owns the control bar, the function panel and the add-on menu, keeps the view settings and
// the usage counters, and is the one place where the add-on talks to the host's print,
// liaison, information-view, navigation-tree and view-controller services.
//
// Main thread, except notifyDataBaseEvent, which arrives on the thread that changed the
// catalog and is passed to the current screen on that thread.
#pragma once

#include "common/contract/PlaceHolderView.h"
#include <QWidget>

#include "addons/person/hub/IPersonMainViewController.h"

#include "common/contract/IAddOnLiaisonSrc.h"
#include "common/contract/StatusCode.h"

#include "platform/core/Object.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class IgnoredPersonViewController;
class IDiraVudeInterface;
class PersonControlViewController;
class PersonFuncViewController;
class PersonView;
class PersonViewDataManager;
class PersonViewMenuController;
class PersonViewResource;
class PersonViewSettings;
class QColor;
class QMimeData;
class RegisteredPersonGroupViewController;
class RegisteredPersonViewController;
class SurveyWrapper;
class UnregisteredPersonViewController;
class UpdateCorvexObjects;

class PersonViewController : public QObject, public platform::Object, public IAddOnLiaisonSrc {
    Q_OBJECT
public:
    // Group types, which are also the unique keys of the add-on's three fixed tree nodes.
    static constexpr const char* kRegisteredPersonGroup = "RegisteredPersonGroup";
    static constexpr const char* kUnregisteredPersonGroup = "UnregisteredPersonGroup";
    static constexpr const char* kIgnoredPersonGroup = "IgnoredPersonGroup";
    static constexpr const char* kAddOnId = "Person";
    static constexpr const char* kCounterFileName = "person.srv";
    // Status codes of the tree operations.
    static constexpr StatusCode kStatusGroupTypeUnknown = 0x80090001;
    static constexpr StatusCode kStatusGroupIdMissing = 0x80090002;
    static constexpr StatusCode kStatusDeleteDeclined = 0x80090006;

    enum DisplayMode : qint32 { kModeNone = 0, kModePersonPhotos = 1, kModePersonList = 2, kModeUnregistered = 3,
                                kModeIgnored = 4 };

    explicit PersonViewController(IDiraVudeInterface* host);
    ~PersonViewController() override;

    // --- Set by PersonView before createView ---
    void setResources(std::shared_ptr<PersonViewResource> resources);
    void setThumbnailView(PersonView* view) { m_thumbnailView = view; }
    void setGroupType(const QString& type) { m_groupType = type; }
    void setGroupId(const QString& id) { m_groupId = id; }

    // --- Life of the view ---
    QWidget* createView();
    bool canDestroyView();
    void destroyView();
    StatusCode notifyDataBaseEvent(const QString& state, const std::shared_ptr<UpdateCorvexObjects>& updates,
                                   platform::Object* view);

    // --- Modes and screens ---
    qint32 updateDisplayMode();
    void updateView(qint32 mode);
    void updateMainView(qint32 mode);
    void changeCurrentView(const QString& groupType, const QString& groupId);
    void updateControlState();
    void showActionButton(bool show);
    void displayThumbnailView();
    void displayDetailView();
    void setControlView(QWidget* view);
    void sliderValueChanged(double value);
    IPersonMainViewController* currentViewController() const;
    // The current screen's collection view (stack view in mode 3), or null.
    QWidget* currentView() const;

    // --- Actions of the function panel and the screens' menus ---
    void print(QObject* sender);
    void performMendra(QObject* sender);
    void performFilter(QObject* sender);
    void moveToPdfEdit(QObject* sender);
    void registerProfile(QObject* sender);
    void personSettings(QAbstractButton* sender);
    void actionPopupButtonMenuDidSelect(const QString& liaisonType);
    StatusCode liaisonWorkshop(const QString& action, const QStringList& files);
    StatusCode performAsyncLiaison(const QString& action, const QVariantList& parameters);
    StatusCode responseLiaisonResult(const QVariant& result) override;
    void responseLiaisonResultNotification(const QVariantMap& userInfo);

    // --- Information view and the tree ---
    void updateInfoViewForExpandView(const QString& path);
    // Rows {"Title", "Value", "Type"} as the host shows them.
    void displayInfoView(const QVariantList& rows);
    void clearInfoView();
    void selectFolderNodeAtPath(const QString& path);
    // The person's node of the navigation tree becomes the selected one (nothing opens).
    void selectPersonNode(qint64 personId);

    // --- Drags out of the screens (the payload of the display mode) ---
    StatusCode draggingViewWillDrag(QWidget* view, QMimeData* pasteboard);

    // --- Tree operations of the thumbnail-group interface ---
    static QVariantList enumThumbnailGroups();
    static StatusCode deleteThumbnailGroup(const QString& groupType, const QString& groupId);
    static StatusCode renameThumbnailGroup(const QString& groupType, const QString& groupId, const QString& groupName,
                                           QString* resultName, const PersonViewResource* resources);
    // The 16 x 16 node icon: a frame of the colour around the picture at 12 pixels.
    static QImage thumbnailNodeIcon(const QString& imagePath, const QColor& frameColor);

    // --- Accessors ---
    PersonFuncViewController* funcViewController() const { return m_funcViewController.get(); }
    PersonControlViewController* controlViewController() const { return m_controlViewController.get(); }
    PersonViewMenuController* menuController() const { return m_menuController.get(); }
    RegisteredPersonGroupViewController* registeredPersonGroupViewController() const
    {
        return m_registeredPersonGroupViewController.get();
    }
    RegisteredPersonViewController* registeredPersonViewController() const { return m_registeredPersonViewController.get(); }
    UnregisteredPersonViewController* unregisteredPersonViewController() const
    {
        return m_unregisteredPersonViewController.get();
    }
    IgnoredPersonViewController* ignoredPersonViewController() const { return m_ignoredPersonViewController.get(); }
    PersonViewSettings* settings() const { return m_settings.get(); }
    std::shared_ptr<PersonViewResource> resources() const { return m_resources; }
    PersonViewDataManager* personViewDataManager() const { return m_personViewDataManager.get(); }
    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    std::shared_ptr<SurveyWrapper> survey() const { return m_survey; }
    PlaceHolderView* oMainPlaceHolderView() const { return m_mainPlaceHolder; }
    PlaceHolderView* oFuncPlaceHolderView() const { return m_funcPlaceHolder; }
    PlaceHolderView* controlPlaceHolderView() const { return m_controlPlaceHolder; }
    QWidget* view() const { return m_view; }
    qint32 displayMode() const { return m_displayMode; }
    QString groupType() const { return m_groupType; }
    QString groupId() const { return m_groupId; }
    PersonView* thumbnailView() const { return m_thumbnailView; }
    bool destroyed() const { return m_destroyed; }
    void setDestroyed(bool destroyed) { m_destroyed = destroyed; }
    QStringList liaisonFilePathArray() const { return m_liaisonFilePathArray; }
    QString performingLiaisonType() const { return m_performingLiaisonType; }
    double sliderValue() const;

    // Lays the main area and the function panel out in the hub view.
    void layoutAreas();

private:
    void releaseScreens();

    IDiraVudeInterface* m_host;
    PersonView* m_thumbnailView = nullptr;
    QPointer<QWidget> m_view;
    PlaceHolderView* m_mainPlaceHolder = nullptr;
    PlaceHolderView* m_funcPlaceHolder = nullptr;
    // The control view handed to the host; the host's control area holds it.
    QPointer<PlaceHolderView> m_controlPlaceHolder;
    std::unique_ptr<PersonFuncViewController> m_funcViewController;
    std::unique_ptr<PersonControlViewController> m_controlViewController;
    std::unique_ptr<PersonViewMenuController> m_menuController;
    std::unique_ptr<RegisteredPersonGroupViewController> m_registeredPersonGroupViewController;
    std::unique_ptr<RegisteredPersonViewController> m_registeredPersonViewController;
    std::unique_ptr<UnregisteredPersonViewController> m_unregisteredPersonViewController;
    std::unique_ptr<IgnoredPersonViewController> m_ignoredPersonViewController;
    std::unique_ptr<PersonViewSettings> m_settings;
    std::shared_ptr<PersonViewResource> m_resources;
    std::unique_ptr<PersonViewDataManager> m_personViewDataManager;
    std::shared_ptr<SurveyWrapper> m_survey;
    QString m_groupType;
    QString m_groupId;
    QStringList m_liaisonFilePathArray;
    QString m_performingLiaisonType;
    qint32 m_displayMode = kModeNone;
    bool m_showsActionButton = true;
    bool m_destroyed = true;
    quint64 m_liaisonObserver = 0;
};
