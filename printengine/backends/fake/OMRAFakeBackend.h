// The engine's scripted back end: printers as a test describes them (OMRAFakeControl.h),
// every call recorded, printed documents kept. Until a test gives its own, it has a colour
// photo printer (the default) and an office printer.
#pragma once

#include "printengine/interface/OMRABackend.h"
#include "printengine/common/OMRAFakeControl.h"

#include "platform/core/Object.h"

#include <atomic>
#include <mutex>

class OMRAFakeBackend : public platform::Object, public OMRABackend, public OMRAFakeControl {
public:
    OMRAFakeBackend();

    std::unique_ptr<OMRAPrinterList> listPrinters(unsigned mode, const platform::print::PrinterWait& wait) override;
    void usePrinters(const OMRAPrinterList& list) override;
    std::unique_ptr<OMRAPrinterDriver> openPrinter(const QString& name) override;
    QString defaultPrinterName() const override;

    void setPrinters(const QList<OMRAFakePrinter>& printers) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_printers = printers;
    }
    QList<OMRAFakePrinter> printers() const override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_printers;
    }
    void setSilent(bool silent) override { m_silent = silent; }
    QList<OMRAFakePrinter> defaultPrinters() const override;
    QStringList calls() const override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls;
    }
    void clearCalls() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.clear();
    }
    QList<OMRAFakeJob> jobs() const override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_jobs;
    }
    void reset() override
    {
        setPrinters(defaultPrinters());
        m_silent = false;
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.clear();
        m_jobs.clear();
    }

    // For the drivers; jobs are printed on the engine's worker thread.
    OMRAFakePrinter* printer(const QString& name);
    void record(const QString& call)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.append(call);
    }
    void addJob(const OMRAFakeJob& job)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_jobs.append(job);
    }

private:
    mutable std::mutex m_lock;
    QList<OMRAFakePrinter> m_printers;
    std::atomic_bool m_silent {false};
    QString m_default;
    QStringList m_calls;
    QList<OMRAFakeJob> m_jobs;
};
