// The calendar add-on's service to the proposal add-on, one request per object on a worker
// thread of its own: "Calendar_Work" finishes a freshly copied calendar work (its pages for
// the months asked for, the calendar texts, its settings file) and "Calendar_PreviewImage"
// writes a PNG of the work's first page. The end goes back to the requester with true only
// when the work was done; the object then asks the host to destroy it, unless its release is
// already under way (which waits for the worker to end).
#pragma once

#include "common/contract/ExecAddOnBase.h"
#include "common/contract/IAddOnLiaisonDst.h"
#include "editor/main/IPrintMainClient.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <thread>

class CalendarPrintDataManager;

class CalendarProposalData : public ExecAddOnBase, public IAddOnLiaisonDst, public IPrintMainClient {
public:
    static inline const QString kWorkAction = QStringLiteral("Calendar_Work");
    static inline const QString kPreviewAction = QStringLiteral("Calendar_PreviewImage");
    static constexpr int kMaxPreviewSide = 4096;

    CalendarProposalData();
    ~CalendarProposalData() override;

    void setPrintMain(PrintMainBase* printMain) override { m_printMain = printMain; }
    PrintMainBase* printMain() const override { return m_printMain; }

    StatusCode setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                    const QVariantList& liaisonParams) override;
    QVariant getLiaisonResult() override { return {}; }
    bool isLiaisonWithViewChange() override { return false; }
    StatusCode execAddOn(QWidget* ownerWindow) override;

    bool isExecuting() const { return m_executing.load(); }
    // Marks the run cancelled and returns once its worker has ended (the main thread keeps
    // running what workers hand it meanwhile).
    void cancelAndWait();
    bool resultParam() const { return m_resultParam.load(); }

    // The request's work, on the calling thread; whether it was done.
    bool run(const QString& action, const QVariantMap& params);

protected:
    // A data manager of the calendar with its work manager; tests give their own.
    virtual std::unique_ptr<CalendarPrintDataManager> newDataManager() const;

private:
    bool makeWork(const QVariantMap& params);
    bool makePreview(const QVariantMap& params);
    void finish();

    PrintMainBase* m_printMain = nullptr;
    QString m_actionType;
    platform::Object* m_delegateObject = nullptr;
    QVariantList m_liaisonParams;
    std::atomic<bool> m_resultParam { false };
    std::atomic<bool> m_executing { false };
    std::atomic<bool> m_cancelled { false };
    std::thread m_workThread;
};
