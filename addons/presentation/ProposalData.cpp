/*
 * Runs the proposal job on a worker thread and reports to an outside listener over one connection.
 * The run connects, makes the slideshow list and sends its status, and only when the list was
 * written and the status delivered can it go on to the works, their status and the history.
 * Meanwhile the manager can call back through the delegate methods, which post a request to the
 * main thread and block the worker until responseLiaisonResult hands over the answer. That
 * exchange shares m_isSignal and m_resultParam under m_resultLock.
 */
#include "addons/presentation/ProposalData.h"

#include "addons/presentation/PresentationManager.h"
#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "common/launch/InterprocessMessageSender.h"
#include "common/settings/GXFolderPath.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProposal, "lumeno.proposal", QtInfoMsg)

LUMENO_REGISTER_CLASS(ProposalData, ExecAddOnBase)

namespace {

// Bounds the wait: wakeWorker notifies without taking m_resultLock, so a cancel can fall between
// the check and the wait and is then noticed at the next poll.
constexpr auto kLiaisonPoll = std::chrono::seconds(1);

} // namespace

ProposalData::ProposalData()
    : m_connectionName(statusConnectionName())
{
}

ProposalData::~ProposalData()
{
    // Stopped here, not in a base destructor: by then the members the worker uses would be gone
    // and wakeWorker would no longer reach this class.
    stopWorker();
}

QString ProposalData::statusConnectionName()
{
    return GXFolderPath::applicationIdentifier() + QStringLiteral("0001");
}

void ProposalData::sayNobodyListens(const QString& runName, const QString& connectionName)
{
    qCInfo(lcProposal).noquote() << runName << "made nothing: no launcher listens on its status connection"
                                 << connectionName << "(Lumeno does not include one).";
}

QString ProposalData::userDataFolder()
{
    return QFileInfo(GXFolderPath::usersShowcaseFolderPath()).absolutePath();
}

void ProposalData::setFolders(const QString& userDataFolder, const QString& addOnFolder)
{
    m_userDataFolder = userDataFolder;
    m_addOnFolder = addOnFolder;
}

StatusCode ProposalData::execAddOn(QWidget* ownerWindow)
{
    ExecAddOnBase::execAddOn(ownerWindow);
    startWorker([this] { run(); });
    return kStatusOK;
}

void ProposalData::run()
{
    {
        InterprocessMessageSender sender;
        // Without a listener the run leaves every file as it is.
        if (sender.connectServer(m_connectionName) != InterprocessMessageSender::kConnected) {
            sayNobodyListens(QStringLiteral("The proposal run"), m_connectionName);
        } else {
            m_sender = &sender;
            const QString user = m_userDataFolder.isEmpty() ? userDataFolder() : m_userDataFolder;
            const QString addOn = m_addOnFolder.isEmpty()
                ? QDir(GXFolderPath::appAddOnFolderPath()).filePath(QStringLiteral("Presentation"))
                : m_addOnFolder;
            if (!user.isEmpty() && !addOn.isEmpty()) {
                PresentationManager manager(user, addOn);
                manager.setDelegate(this);
                manager.setCancelCheck([this] { return cancelled(); });
                if (!m_region.isNull())
                    manager.setRegion(m_region);
                if (m_processDate.isValid())
                    manager.setProcessDate(m_processDate);
                if (m_reader)
                    manager.setCatalogReader(m_reader);
                const bool listed = manager.createSlideshowList();
                // A cancel outranks the result: a list that was written still reports 3 if the run
                // was cancelled meanwhile.
                qint32 status = cancelled() ? kSlideshowCancelled : listed ? kSlideshowWritten : kSlideshowFailed;
                bool delivered = sender.sendIntegerValue(status) == InterprocessMessageSender::kDelivered;
                // The works also need the host's liaison interface; without it the run ends after
                // the first status.
                if (status == kSlideshowWritten && delivered
                    && diraVudeInterface() && diraVudeInterface()->getInterface(QStringLiteral("IDiraVudeLiaisonAction"))) {
                    const bool made = manager.createPresentationData();
                    status = cancelled() ? kProposalsCancelled : made ? kProposalsDone : kProposalsFailed;
                    delivered = sender.sendIntegerValue(status) == InterprocessMessageSender::kDelivered;
                    // Decided by made, not by status: if the works succeeded but a cancel came in,
                    // 4 is sent and the history is still saved.
                    if (made && delivered)
                        manager.saveProposalHistory();
                }
            }
        }
        // The sender is a local about to go out of scope, so the pointer must not outlive it.
        m_sender = nullptr;
    }
}

bool ProposalData::completeWorkData(int workType, const QVariantList& paramList)
{
    if (workType != 2)
        return true;
    return liaison(QStringLiteral("Calendar_Work"), paramList);
}

bool ProposalData::createWorkPreviewImage(int workType, const QVariantList& paramList)
{
    const QString action = workType == 2 ? QStringLiteral("Calendar_PreviewImage")
                         : workType == 1 ? QStringLiteral("Card_PreviewImage")
                                         : QStringLiteral("Collage_PreviewImage");
    return liaison(action, paramList);
}

bool ProposalData::liaison(const QString& actionType, const QVariantList& paramList)
{
    {
        // Clears the previous answer, which would otherwise end the wait below at once.
        std::lock_guard lock(m_resultLock);
        m_isSignal = false;
        m_resultParam.reset();
    }
    if (cancelled())
        return false;
    // The posted call may run after this object is gone, for instance when a cancel ended the
    // wait; the weak pointer then makes it do nothing.
    std::weak_ptr<int> alive = m_alive;
    platform::MainThread::run(
        [this, alive, actionType, paramList] {
            if (!alive.expired())
                createData(actionType, paramList);
        },
        false);
    std::unique_lock lock(m_resultLock);
    while (!m_isSignal && !cancelled())
        m_resultArrived.wait_for(lock, kLiaisonPoll);
    // An invalid answer fails here, while a valid one that is not a boolean, such as the integer
    // 0, passes the last test.
    if (cancelled() || !m_sender || !m_sender->bServerConnected() || !m_resultParam || !m_resultParam->isValid())
        return false;
    // The targets answer a boolean: only an explicit no is a refusal.
    return !(m_resultParam->typeId() == QMetaType::Bool && !m_resultParam->toBool());
}

void ProposalData::createData(const QString& actionType, const QVariantList& paramList)
{
    // No answer is needed here, as the waiting loop ends on a cancel too.
    if (cancelled())
        return;
    auto* action = diraVudeInterface() ? diraVudeInterface()->queryInterface<IDiraVudeLiaisonAction>(QStringLiteral("IDiraVudeLiaisonAction"))
                          : nullptr;
    // A refused request never ends with a result: the worker hears of it at once.
    if (!action || action->requestLiaison(actionType, QStringLiteral("Liaison"), this, paramList, nullptr, nullptr) != kStatusOK)
        responseLiaisonResult(QVariant());
}

StatusCode ProposalData::responseLiaisonResult(const QVariant& result)
{
    {
        // Value and flag change together under the lock, so the worker never sees the flag without
        // its value.
        std::lock_guard lock(m_resultLock);
        m_resultParam = result;
        m_isSignal = true;
    }
    m_resultArrived.notify_all();
    return kStatusOK;
}
