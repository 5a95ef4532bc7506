/*
 * Deletes an add-on's projects that were made from one theme. setPrintMain() supplies the project
 * manager and setLiaisonParameters() the theme, and both must come before execAddOn(), which runs
 * the pass behind a modal window. The worker loads one project after another, compares its theme,
 * has the main thread remove its node and then removes the folder. Two flags carry failures back:
 * one from the main thread to the worker for a single project, one from the worker to execAddOn()
 * for the whole pass.
 */
#include "editor/project/ProjectDeletionExecBase.h"

#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/ui/MessageWindowController.h"
#include "common/util/SafeFileOperations.h"
#include "editor/main/PrintMainBase.h"
#include "editor/project/ProjectFileManager.h"
#include "templates/theme/ThemeUtility.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"

#include <QDir>
#include <QFileInfo>

LUMENO_REGISTER_CLASS(ProjectDeletionExecBase, ExecAddOnBase)

ProjectDeletionExecBase::ProjectDeletionExecBase() = default;
ProjectDeletionExecBase::~ProjectDeletionExecBase() = default;

void ProjectDeletionExecBase::setPrintMain(PrintMainBase* printMain)
{
    m_printMain = printMain;
    if (!printMain)
        return;
    auto manager = std::make_shared<ProjectFileManager>(printMain);
    manager->setAddOnInfo(printMain->entryPluginPath());
    setProjectFileManager(manager);
}

std::shared_ptr<ProjectFileManager> ProjectDeletionExecBase::projectFileManager() const
{
    // The caller gets its own share under the lock, so a manager replaced meanwhile lives on until
    // its user is done.
    std::lock_guard guard(m_managerLock);
    return m_pjManager;
}

void ProjectDeletionExecBase::setProjectFileManager(const std::shared_ptr<ProjectFileManager>& manager)
{
    std::lock_guard guard(m_managerLock);
    m_pjManager = manager;
}

StatusCode ProjectDeletionExecBase::setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                                         const QVariantList& liaisonParams)
{
    const QString addOn = m_printMain ? m_printMain->addonName() : QString();
    // The name must not be empty, or a bare "Delete" would match. An add-on named "Foo" takes
    // "FooDelete" and nothing else.
    if (addOn.isEmpty() || actionType != addOn + QLatin1String("Delete") || delegate || liaisonParams.isEmpty())
        return kStatusInvalidArgument;
    const QVariant theme = liaisonParams.front().toMap().value(QStringLiteral("theme"));
    if (theme.typeId() == QMetaType::QString)
        m_targetTheme = theme.toString();
    return kStatusOK;
}

StatusCode ProjectDeletionExecBase::execAddOn(QWidget* ownerWindow)
{
    StatusCode status = ExecAddOnBase::execAddOn(ownerWindow);
    // The parameter hides the method of the same name, hence the this->.
    if (status == kStatusOK && !this->ownerWindow())
        status = kStatusInvalidArgument;
    const auto manager = projectFileManager();
    // Nothing is deleted for a call that failed, and there is nothing to delete without a
    // theme: every project was made from one.
    if (status != kStatusOK || !manager || m_targetTheme.isEmpty())
        return status;
    // The manager keeps the data root it read first; reading it anew makes the pass follow a
    // changed preference.
    manager->resetDataRoot();
    m_removalFailed = false;
    MessageWindowController window;
    window.setTitle(QString(), m_printMain->resSelector()->loadLocalizedString(QStringLiteral("WaitMessage")), QString());
    window.showCancelButton(false);
    window.showIndicator(false);
    window.setParentWindow(this->ownerWindow());
    window.runModalWithDelegate(this, {});
    return m_removalFailed ? kStatusFailure : kStatusOK;
}

void ProjectDeletionExecBase::messageWindowDoWork(MessageWindowController*, MessageWindowWorkerArgument*)
{
    const auto manager = projectFileManager();
    const QString work = manager ? manager->pathAddOnXPrintWork() : QString();
    if (work.isEmpty())
        return;
    // The names are collected before the first removal, so deleting folders does not disturb the
    // loop.
    const QStringList entries =
        QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : entries) {
        const QFileInfo info(work + QLatin1Char('/') + entry);
        if (info.suffix() != ProjectFileManager::kProjectExtension)
            continue;
        // Cleared for each entry, or one failed node would spare the projects after it as well.
        m_bDeleteFuncError = false;
        // Only what loads as a project can be one of the theme's: a folder whose identifier
        // file is damaged still holds the user's photographs.
        if (!info.isDir() || !manager->loadProject(info.completeBaseName()))
            continue;
        ThemeUtility themes;
        const auto theme = themes.getThemeFromDirectory(info.filePath());
        const QVariant themeId = theme ? theme->value(QStringLiteral("themeExInfo")).toMap().value(QStringLiteral("ID"))
                                       : QVariant();
        // The ID is compared as text, so a number 12 in the theme file matches the target "12". A
        // project without an ID never matches.
        if (!themeId.isValid() || themeId.toString() != m_targetTheme)
            continue;
        // loadProject() above made this entry the manager's current project, so this is its
        // identifier.
        const QString identifier = manager->currentIdentifier();
        // The flag tested next is set inside this call, so the call has to wait for the main
        // thread.
        platform::MainThread::call([this, identifier] { deleteNodesOnMainThread(identifier); });
        if (m_bDeleteFuncError)
            continue;
        // A folder that stays ends the whole pass, while a node that stays skips only its own
        // project.
        if (!SafeFileOperations::removeItem(info.filePath())) {
            m_removalFailed = true;
            return;
        }
    }
}

void ProjectDeletionExecBase::deleteNodesOnMainThread(const QString& projectIdentifier)
{
    IDiraVudeInterface* host = m_printMain ? m_printMain->diraVudeIF() : nullptr;
    auto* menu = host ? host->queryInterface<IDiraVudeGlobalMenu>(QStringLiteral("IDiraVudeGlobalMenu")) : nullptr;
    // No menu counts as a failure, so the worker keeps the folder and no node is left pointing at
    // nothing.
    if (!menu) {
        m_bDeleteFuncError = true;
        return;
    }
    DiraVudeGlobalMenuNodeInfo node;
    const QVariantMap attributes { { QStringLiteral("AddOnId"), m_printMain->addonName() },
                                   { QStringLiteral("Uniquekey"), projectIdentifier } };
    if (node.setAttribute(&attributes) == kStatusOK && menu->deleteNode(&node) != kStatusOK)
        m_bDeleteFuncError = true;
}
