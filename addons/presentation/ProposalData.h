// The proposal run as a background job: on its own thread the slideshow list and then the
// proposed works, each step's outcome sent as a status code to the outside launcher's
// connection; the print add-ons' liaisons are asked for on the main thread.
#pragma once

#include "addons/presentation/ProposalWorkDelegate.h"
#include "addons/presentation/ScenarioManager.h"
#include "addons/presentation/PresentationExec.h"
#include "common/contract/IAddOnLiaisonSrc.h"

#include <QDateTime>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class IDiraVudeInterface;
class InterprocessMessageSender;

class ProposalData : public PresentationExec, public IAddOnLiaisonSrc, public ProposalWorkDelegate {
public:
    enum Status : qint32 {
        kSlideshowWritten = 1,
        kSlideshowFailed = -1,
        kSlideshowCancelled = 3,
        kProposalsDone = 2,
        kProposalsFailed = -2,
        kProposalsCancelled = 4,
    };

    ProposalData();
    ~ProposalData() override;

    // The connection the outside launcher listens on.
    static QString statusConnectionName();
    // Logs that a run found no launcher on `connectionName` and so makes nothing: the hand-over
    // that started it succeeded, the run did not.
    static void sayNobodyListens(const QString& runName, const QString& connectionName);
    // The folder of the user's application data ("Showcase", "AddOn" below it).
    static QString userDataFolder();

    // Where the run works; the user's folders and the installed add-on folder unless set.
    void setFolders(const QString& userDataFolder, const QString& addOnFolder);
    void setStatusConnectionName(const QString& name) { m_connectionName = name; }
    // The run date of the selection; now unless set.
    void setProcessDate(const QDateTime& date) { m_processDate = date; }
    void setRegion(const QString& region) { m_region = region; }
    // The catalog source of the run; the open catalog unless set.
    void setCatalogReader(ScenarioManager::CatalogReader reader) { m_reader = std::move(reader); }

    StatusCode execAddOn(QWidget* ownerWindow) override;
    bool isAsynchronousAddOn() override { return true; }

    bool completeWorkData(int workType, const QVariantList& paramList) override;
    bool createWorkPreviewImage(int workType, const QVariantList& paramList) override;

    StatusCode responseLiaisonResult(const QVariant& result) override;
    bool useNotification() override { return false; }

private:
    void run();
    bool liaison(const QString& actionType, const QVariantList& paramList);
    void createData(const QString& actionType, const QVariantList& paramList);
    void wakeWorker() override { m_resultArrived.notify_all(); }

    QString m_userDataFolder;
    QString m_addOnFolder;
    QString m_connectionName;
    QString m_region;
    QDateTime m_processDate;
    ScenarioManager::CatalogReader m_reader;
    // The run's sender, used by the worker thread only.
    InterprocessMessageSender* m_sender = nullptr;
    // The pending liaison's answer, set on the main thread and awaited by the worker.
    std::mutex m_resultLock;
    std::condition_variable m_resultArrived;
    bool m_isSignal = false;
    std::optional<QVariant> m_resultParam;
};
