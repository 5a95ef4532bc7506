// What the navigation tree asks of the host: the add-on registry and the settings, the view
// stack and the menus of the right pane, the folder view, the launch of an add-on's action,
// waiting launch requests and the enumerations of projects and thumbnail groups. The host
// controller implements it; tests give the tree a recording stand-in.
#pragma once

#include "app/controller/ViewStackEntry.h"

#include "common/contract/StatusCode.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <memory>

class ActionControl;
class AddOnManager;
class DiraVudeSettings;
class QWidget;

namespace platform {
class Object;
}

class IGlobalMenuTreeHost {
public:
    virtual ~IGlobalMenuTreeHost() = default;

    virtual AddOnManager* addOnManager() = 0;
    virtual DiraVudeSettings* diraVudeSettings() = 0;

    // Right pane: what it shows, bottom first, and the operations that change it.
    virtual QList<ViewStackEntryPtr> stackRightViewInfoArray() = 0;
    // True while the menu bar holds no add-on menu.
    virtual bool isOnlyBaseMenuDisplay() = 0;
    // The shown add-on view agrees to go (or none is shown).
    virtual bool canDestroyDisplayingAddOnView() = 0;
    virtual void changeMenu(const QList<QPointer<QAction>>& menu) = 0;
    virtual void changeRightView(QWidget* view, int viewType) = 0;
    virtual void changeControlView(QWidget* view) = 0;
    // Closes a view that a liaison laid over the pane, if one is shown.
    virtual void destroyLiaisonView() = 0;

    // Folder view.
    virtual QWidget* folderViewFrame() = 0;
    virtual QWidget* folderViewControlView() = 0;
    virtual QList<QPointer<QAction>> folderViewMenu() = 0;
    // Mode 4: may the folder be shown; with the alert, the user is told why not.
    virtual bool canAccessFolder(const QString& path, int mode, bool showAlert) = 0;
    virtual void clearSelectionFolderView() = 0;
    virtual void scrollFolderViewToOrigin() = 0;
    virtual bool isFolderViewShowingDetailView() = 0;
    virtual void endProcessDetailView() = 0;
    virtual void updateFolderView() = 0;
    virtual void selectFileWithFilePath(const QString& path) = 0;

    // Runs an add-on's action (no add-on id) or an add-on on the current project or group
    // node (no action control); 0 when it runs.
    virtual StatusCode loadAndExecAddOn(const QString& addOnId, const std::shared_ptr<ActionControl>& actionControl,
                                        int execType, platform::Object* delegate) = 0;

    // A launch request held back until the shown view could give way.
    virtual bool confirmWaitingLaunchRequest() = 0;
    virtual void execreLaunchOption() = 0;

    // The add-on's projects (launch status {"launching": YES}) and its thumbnail groups of one
    // type; 0 on success.
    virtual StatusCode enumProjects(platform::Object* projectData, QVariantList* result) = 0;
    virtual StatusCode enumThumbnailGroups(platform::Object* thumbnailGroup, const QString& groupType,
                                           QVariantList* groups) = 0;
};
