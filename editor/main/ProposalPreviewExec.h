// A print add-on's service to the proposal add-on, one request per object on a worker thread
// of its own: the add-on's preview action writes a PNG of a work's first page; subclasses may
// serve further actions. The end goes back to the requester with true only when the work was
// done; the object then asks the host to destroy it, unless its release is already under way
// (the main object's release waits for the worker to end).
#pragma once

#include "common/contract/ExecAddOnBase.h"
#include "common/contract/IAddOnLiaisonDst.h"
#include "editor/main/IPrintMainClient.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class EditDataManagerBase;

class ProposalPreviewExec : public ExecAddOnBase, public IAddOnLiaisonDst, public IPrintMainClient {
public:
    static constexpr int kMaxPreviewSide = 4096;

    ProposalPreviewExec();
    // Subclasses that serve actions of their own call cancelAndWait() in their destructor too,
    // so that no worker runs into a half-destroyed object.
    ~ProposalPreviewExec() override;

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

    // The request's work, on the calling thread; whether it was done. Here only the preview.
    virtual bool run(const QString& action, const QVariantMap& params);
    // The liaison action that asks for a preview ("Card_PreviewImage").
    virtual QString previewAction() const = 0;

protected:
    // A fresh data manager of the add-on, not yet initialised; tests give their own.
    virtual std::unique_ptr<EditDataManagerBase> newPreviewDataManager() const = 0;
    // "vapPath", "imageSize" and "previewImagePath": the first page, its longer side imageSize
    // pixels, written as PNG.
    bool makePreview(const QVariantMap& params);
    // An integer parameter: present and a number, not a text.
    static std::optional<int> integer(const QVariantMap& params, const char* key);

private:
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
