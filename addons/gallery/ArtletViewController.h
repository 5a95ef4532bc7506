// The gallery screen: the add-on buttons above, the grouped projects in the middle, the Edit
// and Copy-edit buttons below; the zoom bar and the menu go to the host. It routes the panels'
// messages, loads the settings when it is made and saves them when the view goes.
#pragma once

#include "addons/gallery/ArtletMainViewItemInfo.h"

#include <QWidget>

#include <memory>
#include <vector>

class ArtletControlViewController;
class ArtletFunctionViewController;
class ArtletMainViewController;
class ArtletMenuController;
class ArtletSettings;
class ArtletTopViewController;
class IDiraVudeInterface;
class QMenu;

namespace platform {
class Object;
}

class ArtletViewController : public QWidget {
    Q_OBJECT
public:
    explicit ArtletViewController(IDiraVudeInterface* host);
    ~ArtletViewController() override;

    void notifyViewAdded();
    void destroyView();
    void sliderValueDidChange(double exponent);
    void itemDidSelectionChange(const std::vector<std::shared_ptr<ArtletMainViewItemInfo>>& items);
    void didDeleteProject(const QString& projectId, const QString& addOnId);
    void didRenameProject(const QString& projectId, const QString& addOnId);
    void didDuplicateProject(const QString& projectId, const QString& addOnId);
    bool validateMenuItem(quint32 tag, bool ownTarget, bool* checked = nullptr) const;
    void menuItemActionWithTag(quint32 tag);
    // Starts a new project in the add-on through its "Move" liaison; closes the gallery when
    // the add-on's view is shown.
    void performMoveLiaison(const QString& addOnId);

    IDiraVudeInterface* diraVudeIF() const { return m_host; }
    platform::Object* addOnView() const { return m_addOnView; }
    void setAddOnView(platform::Object* view) { m_addOnView = view; }
    ArtletTopViewController* topViewController() const { return m_topViewController; }
    ArtletMainViewController* mainViewController() const { return m_mainViewController; }
    ArtletFunctionViewController* funcViewController() const { return m_funcViewController; }
    ArtletControlViewController* controlViewController() const { return m_controlViewController.get(); }
    ArtletMenuController* menuController() const { return m_menuController.get(); }
    ArtletSettings* settings() const { return m_settings.get(); }
    QMenu* menu() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    IDiraVudeInterface* m_host = nullptr;
    platform::Object* m_addOnView = nullptr;
    ArtletTopViewController* m_topViewController = nullptr;
    ArtletMainViewController* m_mainViewController = nullptr;
    ArtletFunctionViewController* m_funcViewController = nullptr;
    std::unique_ptr<ArtletControlViewController> m_controlViewController;
    std::unique_ptr<ArtletMenuController> m_menuController;
    std::unique_ptr<ArtletSettings> m_settings;
};
