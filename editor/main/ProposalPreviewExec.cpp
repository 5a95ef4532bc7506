/*
 * Runs one liaison request on a worker thread. setLiaisonParameters stores the request and must
 * come before execAddOn, since the worker reads those members without a lock. The worker calls
 * run(), then finish() queues the end report for the main thread and clears the executing flag.
 * cancelAndWait waits for that flag before it joins.
 */
#include "editor/main/ProposalPreviewExec.h"

#include "editor/main/PrintMainBase.h"
#include "editor/main/WorkPagePreview.h"
#include "editor/model/EditDataManagerBase.h"

#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeLiaisonAction.h"
#include "platform/core/MainThread.h"
#include "workdocs/manager/WorkManager.h"

#include <QFileInfo>
#include <QImage>

ProposalPreviewExec::ProposalPreviewExec() = default;

ProposalPreviewExec::~ProposalPreviewExec()
{
    // Destroying a std::thread that is still joinable ends the program, so the join has to happen
    // here at the latest.
    cancelAndWait();
}

std::optional<int> ProposalPreviewExec::integer(const QVariantMap& params, const char* key)
{
    const QVariant v = params.value(QLatin1String(key));
    bool ok = false;
    const int n = v.toInt(&ok);
    // toInt() would turn the text "512" into 512, so the type is tested as well. A double passes
    // and is rounded.
    if (!v.isValid() || v.typeId() == QMetaType::QString || !ok)
        return std::nullopt;
    return n;
}

StatusCode ProposalPreviewExec::setLiaisonParameters(const QString& actionType, platform::Object* delegate,
                                                     const QVariantList& liaisonParams)
{
    if (actionType.isNull() || !delegate)
        return kStatusInvalidArgument;
    m_actionType = actionType;
    m_delegateObject = delegate;
    m_liaisonParams = liaisonParams;
    return kStatusOK;
}

StatusCode ProposalPreviewExec::execAddOn(QWidget*)
{
    // exchange() tests and sets in one step, so two calls at once cannot both start a worker.
    if (m_executing.exchange(true))
        return kStatusFailure;
    m_resultParam = false;
    const QVariantMap params = m_liaisonParams.isEmpty() ? QVariantMap() : m_liaisonParams.front().toMap();
    m_workThread = std::thread([this, params] {
        // Stored before finish(), which reads the result for the report.
        m_resultParam = !m_liaisonParams.isEmpty() && run(m_actionType, params);
        finish();
    });
    return kStatusOK;
}

void ProposalPreviewExec::finish()
{
    // The end report and the destruction request go to the main thread, holding the object
    // there; the object's release (which joins this thread) may already be waiting.
    std::shared_ptr<platform::Object> keep = m_printMain ? m_printMain->retainInterface(this) : nullptr;
    PrintMainBase* main = m_printMain;
    platform::Object* delegate = m_delegateObject;
    const bool result = m_resultParam.load();
    // Without a main object, or when the object cannot be retained, nothing is reported and only
    // the flag is cleared.
    if (main && keep) {
        platform::MainThread::run(
            [this, keep, main, delegate, result] {
                IDiraVudeInterface* host = main->diraVudeIF();
                if (!host)
                    return;
                if (auto* liaison = dynamic_cast<IDiraVudeLiaisonAction*>(host->getInterface(QStringLiteral("IDiraVudeLiaisonAction"))))
                    liaison->notifyLiaisonEnd(delegate, QVariant(result), this);
                // A cancelled run still reports its end, but its release is already under way, so
                // it must not ask for destruction too.
                if (m_cancelled.load())
                    return;
                if (auto* controller = dynamic_cast<IDiraVudeAddOnController*>(host->getInterface(QStringLiteral("IDiraVudeAddOnController"))))
                    controller->requestDestroy(this);
            },
            false);
    }
    // Cleared only after the report is queued. wake() follows so that a main thread waiting on the
    // flag looks at it again.
    m_executing = false;
    platform::MainThread::wake();
}

void ProposalPreviewExec::cancelAndWait()
{
    // Nothing was started, or it was joined before; this lets a subclass destructor and this
    // class's both call it.
    if (!m_workThread.joinable())
        return;
    // Set before the wait, because the end report may run during it and reads this flag.
    m_cancelled = true;
    // A bare join() would block the main thread while the worker may still need it to run
    // something.
    platform::MainThread::waitUntil([this] { return !m_executing.load(); });
    m_workThread.join();
}

bool ProposalPreviewExec::run(const QString& action, const QVariantMap& params)
{
    return action == previewAction() && makePreview(params);
}

bool ProposalPreviewExec::makePreview(const QVariantMap& params)
{
    const QString folder = params.value(QStringLiteral("vapPath")).toString();
    const auto size = integer(params, "imageSize");
    const QString target = params.value(QStringLiteral("previewImagePath")).toString();
    // Sizes from 1 to 4096 pass; `size` is tested for a value before it is dereferenced.
    if (folder.isEmpty() || !size || target.isEmpty() || *size < 1 || *size > kMaxPreviewSide || !QFileInfo(folder).isDir())
        return false;
    auto data = newPreviewDataManager();
    if (!data || !data->init() || !data->workManager())
        return false;
    WorkManager* work = data->workManager();
    work->setProjectFolderPath(folder);
    if (!work->loadWork())
        return false;
    const QImage image = WorkPagePreview::imageOfTopPage(*work, *size);
    // The format is named, so the target's extension does not matter.
    return !image.isNull() && image.save(target, "PNG");
}
