// What the navigation tree asks of the host: the add-on registry and the settings, the view
// stack and the menus of the right pane, the folder view, the launch of an add-on's action,
// waiting launch requests, the enumerations of projects and thumbnail groups, the project
// and group operations of the tree's commands, the drop sequence and the messages. The host
// controller implements it; tests give the tree a recording stand-in.
#pragma once

#include "app/controller/ViewStackEntry.h"
#include "app/tree/DirectoryInfo.h"
#include "app/tree/GlobalMenuDraggingInfo.h"

#include "common/contract/StatusCode.h"

#include <QAction>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>

#include <functional>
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
    // Puts an entry on top of the stack (the folder view brought back by a folder selection).
    virtual void appendStackRightViewInfo(const ViewStackEntryPtr& entry) = 0;
    // True while the menu bar holds no add-on menu.
    virtual bool isOnlyBaseMenuDisplay() = 0;
    // The shown add-on view agrees to go (or none is shown).
    virtual bool canDestroyDisplayingAddOnView() = 0;
    virtual void changeMenu(const QList<QPointer<QAction>>& menu) = 0;
    virtual void changeRightView(QWidget* view, int viewType) = 0;
    virtual void changeControlView(QWidget* view) = 0;
    // Closes a view that a liaison laid over the pane, if one is shown.
    virtual void destroyLiaisonView() = 0;
    // The left pane keeps its divider inside its limits after the tree's rows changed.
    virtual void adjustSubViewMinSize() = 0;

    // Folder view.
    virtual QWidget* folderViewFrame() = 0;
    virtual QWidget* folderViewControlView() = 0;
    virtual QList<QPointer<QAction>> folderViewMenu() = 0;
    // Mode 4 read, 2 write: may the folder be used; with the alert, the user is told why not.
    virtual bool canAccessFolder(const QString& path, int mode, bool showAlert) = 0;
    virtual void clearSelectionFolderView() = 0;
    // The folder view shows nothing (a node that is no folder is selected).
    virtual void clearFolderView() = 0;
    virtual void scrollFolderViewToOrigin() = 0;
    // The visible point of the folder view's scroll area, kept per folder by the settings.
    virtual QPointF folderViewVisiblePoint() = 0;
    virtual bool isFolderViewShowingDetailView() = 0;
    virtual void endProcessDetailView() = 0;
    virtual void updateFolderView() = 0;
    // The folder view reads its ratings again (after a folder's name changed).
    virtual void updateFavoriteRate() = 0;
    virtual void selectFileWithFilePath(const QString& path) = 0;
    // The folder view pastes the files it copied into that folder (its own folder when empty).
    virtual void folderViewMenuPaste(const QString& folderPath) = 0;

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

    // Project operations of the tree's commands (0 delete, 1 rename, 2 duplicate), on a fresh
    // interface object or on the view on screen; `correctProjectName` receives the name the
    // add-on settled on.
    virtual StatusCode operateProjectData(int operationType, const QString& addOnId, const QString& projectId,
                                          const QString& renamedProjectName, const QStringList& addFilePaths,
                                          const QList<int>& indexPath, QString* correctProjectName) = 0;
    virtual StatusCode operateProjectDataOnView(int operationType, const QString& addOnId, const QString& projectId,
                                                const QString& renamedProjectName, const QStringList& addFilePaths,
                                                const QList<int>& indexPath, QString* correctProjectName) = 0;
    // Group operations (0 rename, 1 delete).
    virtual StatusCode operateThumbnailGroup(int operationType, const QString& groupType, const QString& groupId,
                                             const QString& addOnId, const QString& renameGroupName,
                                             QString* correctGroupName) = 0;
    virtual StatusCode operateThumbnailGroupOnView(int operationType, const QString& groupType, const QString& groupId,
                                                   const QString& addOnId, const QString& renameGroupName,
                                                   QString* correctGroupName) = 0;

    // The drop sequence on a node: may it be dropped there (0, with the drag operation: 0
    // none, 1 copy, 16 move), carry it out (0 when done), and the late step after a drag
    // from another program has ended.
    virtual StatusCode dragSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& dropItem,
                                    int* dragOperation) = 0;
    virtual StatusCode dropSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& dropItem) = 0;
    virtual void didDropSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& dropItem) = 0;

    // Messages: of the shared table or the host's own by identifier (the button answered:
    // 1 the default, 0 the alternate), and the message for an error code (nothing for 0).
    virtual qint32 showMessage(qint32 messageId) = 0;
    virtual void showMessageWithSysErrno(int error) = 0;
    // A warning in the tree's own words, with OK (why a folder cannot go to the Trash).
    virtual void showMessageText(const QString& text) = 0;
    // The question before a folder goes to the Trash (0x40000005), naming the folder; the
    // host's says what goes with it.
    virtual qint32 askToTrashFolder(const QString& name)
    {
        (void)name;
        return showMessage(0x40000005);
    }
    // Runs `work` (on the main thread, unless `context` is gone) once the start's first screen
    // is up, so that what can wait (the add-ons' works listed, nodes opened again) does not
    // hold up its first thumbnails; without a start under way, at the next turn of the loop.
    virtual void afterFirstScreen(QObject* context, std::function<void()> work)
    {
        QTimer::singleShot(0, context, std::move(work));
    }
};
