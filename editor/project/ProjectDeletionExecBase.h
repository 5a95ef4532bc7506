// The target of the "Modal" liaison "<add-on name>Delete" with which another add-on (the one
// that removes downloaded themes) asks a print-project add-on to delete its projects made from
// one theme: the projects go on a worker thread behind a progress window, each after its node
// left the host's navigation tree. A folder that does not load as a project is never touched,
// and a project whose node cannot be removed keeps its folder. Each add-on declares it under a
// class name of its own (subclasses add nothing).
#pragma once

#include "common/contract/ExecAddOnBase.h"
#include "common/contract/IAddOnLiaisonDst.h"
#include "common/ui/MessageWindowWorkerArgument.h"
#include "editor/main/IPrintMainClient.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class ProjectFileManager;

class ProjectDeletionExecBase : public ExecAddOnBase,
                                public IAddOnLiaisonDst,
                                public IPrintMainClient,
                                public IMessageWindowDelegate {
public:
    ProjectDeletionExecBase();
    ~ProjectDeletionExecBase() override;

    // Accepted (0) for the action "<add-on name>Delete" without a delegate and with at least
    // one parameter dictionary, whose "theme" names the theme; else 0x80000001.
    StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                    const QVariantList& liaisonParams) override;
    QVariant getLiaisonResult() override { return {}; }
    bool isLiaisonWithViewChange() override { return false; }
    // 0x80000002 before initialize(), 0x80000001 without an owner window (nothing is deleted
    // then); 0x8000ffff when a project folder could not be removed.
    StatusCode execAddOn(QWidget* ownerWindow) override;
    // The pass (on the progress window's worker).
    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;
    // Main thread: removes the project's node; a failure keeps the project's folder.
    void deleteNodesOnMainThread(const QString& projectIdentifier);

    void setPrintMain(PrintMainBase* printMain) override;
    PrintMainBase* printMain() const override { return m_printMain; }
    std::shared_ptr<ProjectFileManager> projectFileManager() const;
    void setProjectFileManager(const std::shared_ptr<ProjectFileManager>& manager);
    const QString& targetTheme() const { return m_targetTheme; }

private:
    PrintMainBase* m_printMain = nullptr;
    QString m_targetTheme;
    mutable std::mutex m_managerLock;
    std::shared_ptr<ProjectFileManager> m_pjManager;
    std::atomic<bool> m_bDeleteFuncError { false };
    bool m_removalFailed = false;
};
