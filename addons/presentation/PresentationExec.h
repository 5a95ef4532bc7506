// The common life of the add-on's background jobs: one worker thread per job, a cancel flag
// it checks, and at its end (unless cancelled) a request to the host, on the main thread, to
// release the job.
#pragma once

#include "common/contract/ExecAddOnBase.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class IDiraVudeInterface;

class PresentationExec : public ExecAddOnBase {
public:
    ~PresentationExec() override;

    void setDiraVudeInterface(IDiraVudeInterface* host) { m_host = host; }
    IDiraVudeInterface* diraVudeInterface() const { return m_host; }
    bool isExecuting() const { return m_executing.load(); }
    // Stops the worker at its next check and waits for it (serving the main thread meanwhile).
    void cancelAndWait();

protected:
    // Runs `work` on the worker thread, then `atEnd` on the main thread (waited for), then asks
    // for the release. False when a worker already runs.
    bool startWorker(std::function<void()> work, std::function<void()> atEnd = {});
    bool cancelled() const { return m_cancel.load(); }
    // Called first by a subclass's destructor, while its members still exist.
    void stopWorker() { cancelAndWait(); }
    // Lets a waiting worker see the cancellation at once.
    virtual void wakeWorker() {}

    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

private:
    IDiraVudeInterface* m_host = nullptr;
    std::thread m_workThread;
    std::atomic<bool> m_executing {false};
    std::atomic<bool> m_cancel {false};
};
