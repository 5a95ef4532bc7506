/*
 * Recognises the images of a list file on a thread of its own. setExecParameters() reads the list
 * and prepares the controller, execAddOn() starts the thread, and run() ends by asking the host to
 * destroy this object. The two atomic flags link the threads: m_cancel stops the work, m_executing
 * tells whether it is still going.
 */
#include "addons/ocrlink/OCROptionExec.h"

#include "addons/ocrlink/OCRLinkController.h"

#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/launch/AnalyzeOption.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/MainThread.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

LUMENO_REGISTER_CLASS(OCROptionExec, ExecAddOnBase)

OCROptionExec::OCROptionExec() = default;

OCROptionExec::~OCROptionExec()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    cancelAndWait();
}

StatusCode OCROptionExec::setExecParameters(const QString& launchOptions)
{
    ExecAddOnBase::setExecParameters(launchOptions);
    const QStringList items = AnalyzeOption::divideExecOption(launchOptions);
    if (items.isEmpty())
        return kStatusInvalidArgument;
    const QString listPath = AnalyzeOption::optionParameter(items, QStringLiteral("d"));
    if (listPath.isEmpty())
        return kStatusInvalidArgument;
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly))
        return kStatusInvalidArgument;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(list.readAll());
    // One invalid byte sequence refuses the whole list, so no path is used in a damaged form.
    if (decoder.hasError())
        return kStatusInvalidArgument;
    QStringList paths;
    // A Windows line end gives an empty piece between \r and \n, which is skipped:
    // "a.png\r\nb.png" yields two paths.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
        paths.append(line);
    if (paths.isEmpty())
        return kStatusInvalidArgument;
    m_controller = std::make_unique<OCRLinkController>();
    m_controller->setDiraVudeIF(m_host);
    m_controller->setIsOptionExec(true);
    QStringList usable;
    if (!m_controller->checkImageFiles(paths, &usable))
        return kStatusFailure;
    m_controller->setImagePathArray(usable);
    return kStatusOK;
}

StatusCode OCROptionExec::execAddOn(QWidget* ownerWindow)
{
    ExecAddOnBase::execAddOn(ownerWindow);
    // A finished thread stays joinable until cancelAndWait() joins it, so an object runs once
    // unless that was called in between.
    if (!m_controller || m_workThread.joinable())
        return kStatusFailure;
    m_cancel = false;
    // Set before the thread starts, so isExecuting() is already true when this method returns.
    m_executing = true;
    m_workThread = std::thread([this] { run(); });
    return kStatusOK;
}

void OCROptionExec::run()
{
    m_controller->execOptionOCR([this] { return m_cancel.load(); });
    const bool canceled = m_cancel.load();
    IDiraVudeInterface* host = m_host;
    std::weak_ptr<int> alive = m_alive;
    // Ends the wait in cancelAndWait(); the wake-up makes a waiting main thread look at the flag
    // again.
    m_executing = false;
    platform::MainThread::wake();
    if (canceled || !host)
        return;
    // The request runs on the main thread, where the host also releases its objects, so it
    // never meets a release already under way.
    platform::MainThread::run(
        [this, host, alive] {
            if (alive.expired())
                return;
            if (auto* controller = host->queryInterface<IDiraVudeAddOnController>(QStringLiteral("IDiraVudeAddOnController")))
                controller->requestDestroy(this);
        },
        false);
}

void OCROptionExec::cancelAndWait()
{
    m_cancel = true;
    if (!m_workThread.joinable())
        return;
    // A thread cannot join itself, so it is let go instead.
    if (m_workThread.get_id() == std::this_thread::get_id()) {
        m_workThread.detach();
        return;
    }
    // The thread may be waiting for the main thread (a message box): keep serving it.
    if (platform::MainThread::isCurrent())
        platform::MainThread::waitUntil([this] { return !m_executing.load(); });
    m_workThread.join();
}
