// The background run of a "ZUL_OCR" launch: the images named in a list file are recognised
// on a thread of this object's own; only message boxes are shown.
#pragma once

#include "common/contract/ExecAddOnBase.h"

#include <atomic>
#include <memory>
#include <thread>

class IDiraVudeInterface;
class OCRLinkController;

class OCROptionExec : public ExecAddOnBase {
public:
    OCROptionExec();
    ~OCROptionExec() override;
    // -d="<list file>": one image path a line (UTF-8).
    StatusCode setExecParameters(const QString& launchOptions) override;
    StatusCode execAddOn(QWidget* ownerWindow) override;
    bool isAsynchronousAddOn() override { return true; }

    // Asks the thread to stop after its current image and waits for it to end.
    void cancelAndWait();
    bool isExecuting() const { return m_executing.load(); }
    OCRLinkController* ocrLinkController() const { return m_controller.get(); }
    void setDiraVudeIF(IDiraVudeInterface* host) { m_host = host; }

private:
    void run();

    IDiraVudeInterface* m_host = nullptr;
    std::unique_ptr<OCRLinkController> m_controller;
    std::thread m_workThread;
    std::atomic<bool> m_executing { false };
    std::atomic<bool> m_cancel { false };
    // Lives as long as the object: a destruction request queued by the ending thread is
    // dropped when the object was released first.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
