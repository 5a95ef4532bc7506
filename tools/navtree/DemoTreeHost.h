// The host of the navigation-tree demo: real message boxes, folder access by the file's
// permissions, a right pane that lists the folder the tree shows, a log of every other request
// (add-on launches, project and group operations, drops), and drops of files on folder nodes
// offered as copies.
#pragma once

#include "app/tree/IGlobalMenuTreeHost.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

// Answers what the navigation tree asks of the program around it, so the tree can run inside one
// plain window. Requests arrive as virtual calls from the tree controller, which main builds with
// a pointer to this host. Simple ones are settled in place with a stored pointer, a fixed answer
// or a call on the file list. The shown folder, the file list, the log and the view stack are the
// state these calls share. The manager and the settings must outlive the host, and the host must
// outlive the tree controller.
class DemoTreeHost : public IGlobalMenuTreeHost {
public:
    DemoTreeHost(AddOnManager* manager, DiraVudeSettings* settings);
    ~DemoTreeHost() override;

    // The right pane: the shown folder's files above the log.
    QWidget* rightPane() const { return m_pane; }
    void log(const QString& line);

    AddOnManager* addOnManager() override { return m_manager; }
    DiraVudeSettings* diraVudeSettings() override { return m_settings; }
    // Returned by value, so a caller that alters the list changes its own copy; the host's stack
    // grows through appendStackRightViewInfo.
    QList<ViewStackEntryPtr> stackRightViewInfoArray() override { return m_stack; }
    void appendStackRightViewInfo(const ViewStackEntryPtr& entry) override { m_stack.append(entry); }
    bool isOnlyBaseMenuDisplay() override { return true; }
    bool canDestroyDisplayingAddOnView() override { return true; }
    // Menu and control-view changes are dropped, because the demo window has no place to put them.
    void changeMenu(const QList<QPointer<QAction>>&) override { }
    void changeRightView(QWidget*, int viewType) override;
    void changeControlView(QWidget*) override { }
    void destroyLiaisonView() override { }
    void adjustSubViewMinSize() override { }
    // The file list itself stands in for the folder view's frame, so whatever the tree does to
    // that widget happens to m_files.
    QWidget* folderViewFrame() override { return m_files; }
    // A null control view and an empty menu are normal answers here, so the tree has to cope with
    // both.
    QWidget* folderViewControlView() override { return nullptr; }
    QList<QPointer<QAction>> folderViewMenu() override { return {}; }
    bool canAccessFolder(const QString& path, int mode, bool showAlert) override;
    void clearSelectionFolderView() override { m_files->clearSelection(); }
    void clearFolderView() override;
    void scrollFolderViewToOrigin() override { m_files->scrollToTop(); }
    QPointF folderViewVisiblePoint() override { return {}; }
    bool isFolderViewShowingDetailView() override { return false; }
    void endProcessDetailView() override { }
    void updateFolderView() override;
    void updateFavoriteRate() override { }
    void selectFileWithFilePath(const QString& path) override;
    // No file is touched: the paste leaves one line in the log with the target folder.
    void folderViewMenuPaste(const QString& folder) override { log("folder view pastes into " + folder); }
    StatusCode loadAndExecAddOn(const QString& addOnId, const std::shared_ptr<ActionControl>& control, int execType,
                                platform::Object* delegate) override;
    bool confirmWaitingLaunchRequest() override { return false; }
    void execreLaunchOption() override { }
    // The result list is left as it was, so a caller must look at the status before it reads the
    // list.
    StatusCode enumProjects(platform::Object*, QVariantList*) override { return kStatusNotImplemented; }
    StatusCode enumThumbnailGroups(platform::Object*, const QString&, QVariantList*) override
    {
        return kStatusNotImplemented;
    }
    StatusCode operateProjectData(int operationType, const QString& addOnId, const QString& projectId,
                                  const QString& renamedProjectName, const QStringList&, const QList<int>&,
                                  QString* correctProjectName) override;
    StatusCode operateProjectDataOnView(int operationType, const QString& addOnId, const QString& projectId,
                                        const QString& renamedProjectName, const QStringList& files,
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
    void showMessageWithSysErrno(int error) override;
    void showMessageText(const QString& text) override;

private:
    void showFolder(const QString& path);

    // Borrowed, like the settings below: main passes the controller's manager and the address of a
    // local settings object, both declared before the host.
    AddOnManager* m_manager;
    DiraVudeSettings* m_settings;
    QList<ViewStackEntryPtr> m_stack;
    // Weak, because the splitter in main becomes the pane's parent and deletes it with the window;
    // the pointer then turns null instead of dangling.
    QPointer<QWidget> m_pane;
    QLabel* m_title;
    QListWidget* m_files;
    QPlainTextEdit* m_log;
    QString m_folder;
    quint64 m_observer = 0;
};
