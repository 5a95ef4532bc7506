/*
 * Plays the host application for the navigation tree: a small pane shows the current folder's
 * files and a log of what the tree requested. Folder changes arrive as notifications and refill
 * the list, while launch, project, group and drop requests are logged and answered with kStatusOK,
 * without touching any project data. Access checks and message boxes do go through the shared
 * utilities. The last folder shown is remembered, so a refresh can list it again after the view
 * was cleared.
 */
#include "DemoTreeHost.h"

#include "app/tree/GlobalMenuPasteboard.h"

#include "common/ui/MessageUtility.h"
#include "common/util/FileUtility.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXFontColors.h"

#include "platform/core/Bundle.h"
#include "platform/core/NotificationCenter.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QVBoxLayout>

DemoTreeHost::DemoTreeHost(AddOnManager* manager, DiraVudeSettings* settings)
    : m_manager(manager)
    , m_settings(settings)
{
    m_pane = new QWidget;
    QPalette colours = m_pane->palette();
    colours.setColor(QPalette::Window, GXBasicWindowColors::baseColor());
    colours.setColor(QPalette::Base, GXBasicWindowColors::baseColor().lighter(130));
    colours.setColor(QPalette::WindowText, GXFontColors::normalColor());
    colours.setColor(QPalette::Text, GXFontColors::normalColor());
    m_pane->setPalette(colours);
    // A plain QWidget placed inside another window does not paint its Window colour unless this is
    // on.
    m_pane->setAutoFillBackground(true);
    // The layout belongs to the pane, so widgets added to it become the pane's children and are
    // deleted with it.
    auto* layout = new QVBoxLayout(m_pane);
    m_title = new QLabel(QStringLiteral("No folder shown"));
    m_files = new QListWidget;
    m_files->setFrameShape(QFrame::NoFrame);
    m_log = new QPlainTextEdit;
    m_log->setReadOnly(true);
    m_log->setMaximumHeight(170);
    m_log->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_title);
    layout->addWidget(m_files, 1);
    layout->addWidget(new QLabel(QStringLiteral("What the tree asked of the host")));
    layout->addWidget(m_log);
    // The tree shows a folder by this notice; the folder view would reload from it.
    m_observer = platform::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("Notification_FolderSelectDidChange"), nullptr, [this](const platform::Notification& n) {
            // The path is copied out before the call is handed over, because the notification is
            // only borrowed. invokeMethod runs showFolder at once when posted from the pane's own
            // thread and queues it there otherwise, so the widgets are touched on their own thread
            // only.
            const QString path = n.userInfo.value(QStringLiteral("FolderPath")).toString();
            QMetaObject::invokeMethod(m_pane.data(), [this, path] { showFolder(path); });
        });
}

// The observer goes first, so no new notice can reach a pane that is being deleted. Deleting the
// pane then also discards queued showFolder calls, which hold a pointer to this object.
DemoTreeHost::~DemoTreeHost()
{
    platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
    delete m_pane.data();
}

void DemoTreeHost::log(const QString& line)
{
    m_log->appendPlainText(line);
}

// Lists plain files by name, without subfolders. The path "DirEmpty" stands for no folder and
// changes the title accordingly.
void DemoTreeHost::showFolder(const QString& path)
{
    m_folder = path;
    m_files->clear();
    m_title->setText(path == QLatin1String("DirEmpty") ? QStringLiteral("No folder shown") : path);
    for (const QFileInfo& entry : QDir(path).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        m_files->addItem(entry.fileName());
}

void DemoTreeHost::changeRightView(QWidget*, int viewType)
{
    log(QStringLiteral("right pane: view type %1").arg(viewType));
}

// Permission is asked for only when the path is an existing folder. A refusal therefore has two
// messages: 0x40000009 for a folder without the wanted access, 0x40100006 for a path that is no
// folder. With showAlert false the caller just gets the answer.
bool DemoTreeHost::canAccessFolder(const QString& path, int mode, bool showAlert)
{
    const bool folder = QFileInfo(path).isDir();
    const bool granted = folder && FileUtility::hasPermission(path, mode);
    if (!granted && showAlert)
        MessageUtility::showMessageWithID(folder ? 0x40000009 : 0x40100006, m_pane->window());
    return granted;
}

// Leaves m_folder alone, so updateFolderView can bring the same folder back.
void DemoTreeHost::clearFolderView()
{
    m_files->clear();
    m_title->setText(QStringLiteral("No folder shown"));
}

void DemoTreeHost::updateFolderView()
{
    showFolder(m_folder);
}

void DemoTreeHost::selectFileWithFilePath(const QString& path)
{
    // Only the file name is compared, since the list holds no paths; the directory part of the
    // argument is ignored. Without a match the current selection stays.
    const QList<QListWidgetItem*> items = m_files->findItems(QFileInfo(path).fileName(), Qt::MatchExactly);
    if (!items.isEmpty())
        m_files->setCurrentItem(items.first());
}

StatusCode DemoTreeHost::loadAndExecAddOn(const QString& addOnId, const std::shared_ptr<ActionControl>& control,
                                          int execType, platform::Object*)
{
    log(QStringLiteral("launch %1 (exec type %2%3)")
            .arg(addOnId.isEmpty() ? QStringLiteral("the node's action") : addOnId)
            .arg(execType)
            .arg(control ? QStringLiteral(", with its action control") : QString()));
    // Nothing is started, but the file list is emptied as part of every launch request.
    clearFolderView();
    return kStatusOK;
}

StatusCode DemoTreeHost::operateProjectData(int operationType, const QString& addOnId, const QString& projectId,
                                            const QString& name, const QStringList&, const QList<int>&,
                                            QString* correctProjectName)
{
    // The three strings go into one arg call, which fills them in a single pass. A project name
    // that itself contains "%4" is thus logged as typed.
    log(QStringLiteral("project operation %1 on %2/%3 %4").arg(operationType).arg(addOnId, projectId, name));
    // The output is optional. The caller gets back the name with outer spaces removed, so " Trip "
    // becomes "Trip".
    if (correctProjectName)
        *correctProjectName = name.trimmed();
    return kStatusOK;
}

StatusCode DemoTreeHost::operateProjectDataOnView(int operationType, const QString& addOnId, const QString& projectId,
                                                  const QString& name, const QStringList& files,
                                                  const QList<int>& indexPath, QString* correctProjectName)
{
    return operateProjectData(operationType, addOnId, projectId, name, files, indexPath, correctProjectName);
}

StatusCode DemoTreeHost::operateThumbnailGroup(int operationType, const QString& groupType, const QString& groupId,
                                               const QString& addOnId, const QString& name, QString* correctGroupName)
{
    log(QStringLiteral("group operation %1 on %2 %3/%4 %5").arg(operationType).arg(addOnId, groupType, groupId, name));
    if (correctGroupName)
        *correctGroupName = name.trimmed();
    return kStatusOK;
}

StatusCode DemoTreeHost::operateThumbnailGroupOnView(int operationType, const QString& groupType,
                                                     const QString& groupId, const QString& addOnId,
                                                     const QString& name, QString* correctGroupName)
{
    return operateThumbnailGroup(operationType, groupType, groupId, addOnId, name, correctGroupName);
}

// Refusal is reported through operation, not the status: 0 when the pasteboard has no readable
// payload, the node is null or it is not a Finder node.
StatusCode DemoTreeHost::dragSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& node, int* operation)
{
    const std::optional<QVariantMap> payload = GlobalMenuPasteboard::readPayload(info.pasteboard);
    // Files onto a folder: offered as a copy (the folder view's handler decides in the application).
    *operation = payload && node && node->isFinder() ? 1 : 0;
    return kStatusOK;
}

StatusCode DemoTreeHost::dropSequence(const GlobalMenuDraggingInfo& info, const DirectoryInfoPtr& node)
{
    const std::optional<QVariantMap> payload = GlobalMenuPasteboard::readPayload(info.pasteboard);
    const QVariantList entries = payload ? payload->value(QStringLiteral("TypeInfoList")).toList() : QVariantList();
    // Counts the Content of the first entry only. If the first entry holds three items and a
    // second holds two, the log says 3; a missing payload or empty list gives 0.
    const int count = entries.isEmpty() ? 0 : int(entries.first().toMap().value(QStringLiteral("Content")).toList().size());
    log(QStringLiteral("drop of %1 item(s) from %2 on %3")
            .arg(count)
            .arg(payload ? payload->value(QStringLiteral("Source")).toString() : QStringLiteral("?"),
                 node ? node->displayName() : QStringLiteral("?")));
    return kStatusOK;
}

void DemoTreeHost::didDropSequence(const GlobalMenuDraggingInfo&, const DirectoryInfoPtr& node)
{
    if (node)
        log(QStringLiteral("the drag from the other program has ended (%1)").arg(node->displayName()));
}

// The message table is tried first, and its answer is returned unless it reports kNotInTable. Only
// then does the general tree text appear, whatever the id was.
qint32 DemoTreeHost::showMessage(qint32 messageId)
{
    const qint32 answer = MessageUtility::showMessageWithID(messageId, m_pane->window());
    if (answer != MessageUtility::kNotInTable)
        return answer;
    // The host's own message of the tree.
    const auto bundle = platform::Bundle::mainBundle();
    return MessageUtility::showMessage(bundle->localizedString(QStringLiteral("TreeView_00015")), QString(), QString(),
                                       QString(), MessageUtility::kIconWarning, m_pane->window());
}

void DemoTreeHost::showMessageText(const QString& text)
{
    MessageUtility::showMessage(text, QString(), QString(), QString(), MessageUtility::kIconWarning, m_pane->window());
}

void DemoTreeHost::showMessageWithSysErrno(int error)
{
    // An errno of 0 means no error, so no box is shown.
    if (error != 0)
        MessageUtility::showMessageWithSysErrno(error, m_pane->window());
}
