// A stand-in for the host as the navigation tree sees it: it answers from settable values
// and writes down every call that the tests look at (messages, add-on launches, project and
// group operations, drop sequences, the folder view's refreshes and the folder notices).
#pragma once

#include "app/controller/ViewStackEntry.h"
#include "app/tree/GlobalMenuPasteboard.h"
#include "app/tree/IGlobalMenuTreeHost.h"

#include "common/util/FileUtility.h"

#include "platform/core/NotificationCenter.h"

#include <QFileInfo>
#include <QMimeData>
#include <QStringList>

#include <functional>
#include <optional>

// Lets navigation tree tests run without a real host: a test sets the answer fields, drives the
// tree, then reads the recorded lists. Overrides return the preset values, and those that tests
// look at also leave an entry in the order they were called. Plain actions share one list of text
// lines, so their relative order can be checked, while messages, drops and folder notices go to
// lists of their own and can't be ordered against those lines. Folder notices arrive through the
// process-wide notification center rather than an override, so they are recorded only while the
// object lives.
class RecordingTreeHost : public IGlobalMenuTreeHost {
public:
    // One step of a drag and drop as the host received it, copied into plain values so that a test
    // can compare it after the dragging info and the node are gone.
    struct DropCall {
        QString phase; // "drag", "drop" or "didDrop"
        QVariantMap payload;
        QString nodePath;
        QString nodeId;
        bool fromThisProcess = false;
    };

    RecordingTreeHost()
    {
        // The callback holds this, so the host must stay at its address until the destructor
        // removes the observer. The center is shared by the process: a matching notice posted by
        // other code lands in shownFolders too, and one without a FolderPath adds an empty string.
        m_observer = platform::NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("Notification_FolderSelectDidChange"), nullptr,
            [this](const platform::Notification& n) { shownFolders.append(n.userInfo.value("FolderPath").toString()); });
    }
    ~RecordingTreeHost() override { platform::NotificationCenter::defaultCenter().removeObserver(m_observer); }

    // --- What the tests set ---
    AddOnManager* manager = nullptr;
    // Borrowed, like manager and folderFrame: the host deletes none of them.
    DiraVudeSettings* settings = nullptr;
    // By default a path must be an existing directory and grant the mode, so a plain file is
    // refused even when it is readable. A replacement must be callable, since canAccessFolder
    // calls it without checking.
    std::function<bool(const QString&, int)> access = [](const QString& path, int mode) {
        return QFileInfo(path).isDir() && FileUtility::hasPermission(path, mode);
    };
    bool onlyBaseMenu = true;
    bool viewMayClose = true;
    StatusCode launchStatus = kStatusOK;
    // Answers to showMessage in turn; 1 (the default button) when the list is used up.
    QList<qint32> messageAnswers;
    StatusCode dragStatus = kStatusOK;
    int dragOperation = 1;
    StatusCode dropStatus = kStatusOK;
    StatusCode operateStatus = kStatusOK;
    QString operateCorrectName;
    QList<ViewStackEntryPtr> stack;
    QWidget* folderFrame = nullptr;

    // --- What the tree did ---
    QList<qint32> messages;
    QList<int> errnoMessages;
    QStringList textMessages;
    QStringList calls;
    QStringList shownFolders;
    QList<DropCall> drops;

    AddOnManager* addOnManager() override { return manager; }
    DiraVudeSettings* diraVudeSettings() override { return settings; }
    // Returns the list by value: entries appended later don't show up in a list the caller already
    // holds.
    QList<ViewStackEntryPtr> stackRightViewInfoArray() override { return stack; }
    void appendStackRightViewInfo(const ViewStackEntryPtr& entry) override
    {
        stack.append(entry);
        calls << QStringLiteral("appendStack");
    }
    bool isOnlyBaseMenuDisplay() override { return onlyBaseMenu; }
    bool canDestroyDisplayingAddOnView() override
    {
        // Recorded before the answer, so a refused close leaves an entry as well.
        calls << QStringLiteral("canDestroyDisplayingAddOnView");
        return viewMayClose;
    }
    void changeMenu(const QList<QPointer<QAction>>&) override { calls << QStringLiteral("changeMenu"); }
    void changeRightView(QWidget*, int viewType) override { calls << QStringLiteral("changeRightView %1").arg(viewType); }
    void changeControlView(QWidget*) override { calls << QStringLiteral("changeControlView"); }
    // Leaves no trace, like the other empty overrides here, so a test can't tell from the lists
    // whether it was called.
    void destroyLiaisonView() override { }
    void adjustSubViewMinSize() override { }
    QWidget* folderViewFrame() override { return folderFrame; }
    QWidget* folderViewControlView() override { return nullptr; }
    QList<QPointer<QAction>> folderViewMenu() override { return {}; }
    bool canAccessFolder(const QString& path, int mode, bool) override { return access(path, mode); }
    void clearSelectionFolderView() override { }
    void clearFolderView() override { calls << QStringLiteral("clearFolderView"); }
    void scrollFolderViewToOrigin() override { }
    QPointF folderViewVisiblePoint() override { return {}; }
    bool isFolderViewShowingDetailView() override { return false; }
    void endProcessDetailView() override { }
    void updateFolderView() override { calls << QStringLiteral("updateFolderView"); }
    void updateFavoriteRate() override { }
    void selectFileWithFilePath(const QString& path) override { calls << QStringLiteral("selectFile ") + path; }
    void folderViewMenuPaste(const QString& folder) override { calls << QStringLiteral("folderViewPaste ") + folder; }
    StatusCode loadAndExecAddOn(const QString& addOnId, const std::shared_ptr<ActionControl>& control, int execType,
                                platform::Object*) override
    {
        // A null control is written as "-": add-on "A" without a control and with execType 2 gives
        // "launch A - 2". The entry is made even when launchStatus reports a failure.
        calls << QStringLiteral("launch %1 %2 %3").arg(addOnId, control ? QStringLiteral("action") : QStringLiteral("-")).arg(execType);
        return launchStatus;
    }
    bool confirmWaitingLaunchRequest() override { return false; }
    void execreLaunchOption() override { }
    StatusCode enumProjects(platform::Object*, QVariantList* result) override
    {
        *result = projects;
        return kStatusOK;
    }
    StatusCode enumThumbnailGroups(platform::Object*, const QString& groupType, QVariantList* result) override
    {
        // Cleared first because matches are appended: with groups of types "a", "b", "a", asking
        // for "a" gives the first and third, whatever the list held before. A group without a Type
        // matches only an empty groupType.
        result->clear();
        for (const QVariant& group : groups) {
            if (group.toMap().value("Type").toString() == groupType)
                result->append(group);
        }
        return kStatusOK;
    }
    StatusCode operateProjectData(int op, const QString& addOnId, const QString& projectId, const QString& name,
                                  const QStringList&, const QList<int>&, QString* correct) override
    {
        // The first arg fills %1 and the second call fills the rest together: op 3 with "A", "P",
        // "New" gives "project 3 A P New". An empty field leaves two spaces in a row, which
        // expected strings must repeat. Files and path aren't recorded.
        calls << QStringLiteral("project %1 %2 %3 %4").arg(op).arg(addOnId, projectId, name);
        if (correct)
            *correct = operateCorrectName;
        return operateStatus;
    }
    StatusCode operateProjectDataOnView(int op, const QString& addOnId, const QString& projectId, const QString& name,
                                        const QStringList& files, const QList<int>& path, QString* correct) override
    {
        // Adds two entries, "onView" and then the "project" line, so a test can tell this route
        // from a direct call.
        calls << QStringLiteral("onView");
        return operateProjectData(op, addOnId, projectId, name, files, path, correct);
    }
    StatusCode operateThumbnailGroup(int op, const QString& groupType, const QString& groupId, const QString& addOnId,
                                     const QString& name, QString* correct) override
    {
        calls << QStringLiteral("group %1 %2 %3 %4 %5").arg(op).arg(groupType, groupId, addOnId, name);
        // The corrected name is optional for the caller, and is filled in whatever operateStatus
        // says.
        if (correct)
            *correct = operateCorrectName;
        return operateStatus;
    }
    StatusCode operateThumbnailGroupOnView(int op, const QString& groupType, const QString& groupId,
                                           const QString& addOnId, const QString& name, QString* correct) override
    {
        calls << QStringLiteral("onView");
        return operateThumbnailGroup(op, groupType, groupId, addOnId, name, correct);
    }
    StatusCode dragSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& node, int* operation) override
    {
        // The operation is written even when dragStatus is a failure, and the pointer must not be
        // null.
        record("drag", info, node);
        *operation = dragOperation;
        return dragStatus;
    }
    StatusCode dropSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& node) override
    {
        record("drop", info, node);
        return dropStatus;
    }
    void didDropSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& node) override
    {
        record("didDrop", info, node);
    }
    qint32 showMessage(qint32 id) override
    {
        // Answers are used up from the front: with 0 and 2 queued, three messages get 0, 2 and
        // then 1.
        messages.append(id);
        return messageAnswers.isEmpty() ? 1 : messageAnswers.takeFirst();
    }
    void showMessageWithSysErrno(int error) override { errnoMessages.append(error); }
    void showMessageText(const QString& text) override { textMessages.append(text); }

    QVariantList projects;
    QVariantList groups;

private:
    void record(const char* phase, const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& node)
    {
        DropCall call;
        call.phase = QString::fromLatin1(phase);
        // A pasteboard without a readable payload is stored as an empty map, so both cases look
        // the same in drops.
        call.payload = GlobalMenuPasteboard::readPayload(info.pasteboard).value_or(QVariantMap());
        // A null node is accepted and leaves the path and the id empty.
        call.nodePath = node ? node->fullName() : QString();
        call.nodeId = node ? node->nodeId() : QString();
        // A drag counts as coming from this process when the info carries a source object.
        call.fromThisProcess = !info.source.isNull();
        drops.append(call);
    }

    platform::ObserverId m_observer = 0;
};
