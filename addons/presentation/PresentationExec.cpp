#include "addons/presentation/PresentationExec.h"

#include "common/contract/IDiraVudeAddOnController.h"
#include "common/contract/IDiraVudeInterface.h"
#include "platform/core/MainThread.h"

PresentationExec::~PresentationExec()
{
    cancelAndWait();
}

bool PresentationExec::startWorker(std::function<void()> work, std::function<void()> atEnd)
{
    if (m_workThread.joinable())
        return false;
    m_cancel = false;
    m_executing = true;
    m_workThread = std::thread([this, work = std::move(work), atEnd = std::move(atEnd)] {
        work();
        std::weak_ptr<int> alive = m_alive;
        if (atEnd)
            platform::MainThread::run([alive, &atEnd] {
                if (!alive.expired())
                    atEnd();
            });
        const bool wasCancelled = cancelled();
        IDiraVudeInterface* host = m_host;
        m_executing = false;
        platform::MainThread::wake();
        if (wasCancelled || !host)
            return;
        platform::MainThread::run(
            [this, host, alive] {
                // Cancelled since: whoever cancelled is taking the add-on down and may be
                // waiting for this worker in the main loop right now.
                if (alive.expired() || cancelled())
                    return;
                if (auto* controller =
                        host->queryInterface<IDiraVudeAddOnController>(QStringLiteral("IDiraVudeAddOnController")))
                    controller->requestDestroy(this);
            },
            false);
    });
    return true;
}

void PresentationExec::cancelAndWait()
{
    m_cancel = true;
    wakeWorker();
    if (!m_workThread.joinable())
        return;
    if (m_workThread.get_id() == std::this_thread::get_id()) {
        m_workThread.detach();
        return;
    }
    if (platform::MainThread::isCurrent())
        platform::MainThread::waitUntil([this] { return !m_executing.load(); });
    // The wait ran the main loop, where another call may have joined the worker already.
    if (m_workThread.joinable())
        m_workThread.join();
}
