// The engine's scripted back end: printers as a test describes them (OMRAFakeControl.h),
// every call recorded, printed documents kept. Until a test gives its own, it has a colour
// photo printer (the default) and an office printer.
#pragma once

#include "printengine/interface/OMRABackend.h"
#include "printengine/common/OMRAFakeControl.h"

#include "platform/core/Object.h"

#include <mutex>

class OMRAFakeBackend : public platform::Object, public OMRABackend, public OMRAFakeControl {
public:
    OMRAFakeBackend();

    int enumPrinters(unsigned mode, QStringList* names) override;
    std::unique_ptr<OMRAPrinterDriver> openPrinter(const QString& name) override;
    QString defaultPrinterName() const override;

    void setPrinters(const QList<OMRAFakePrinter>& printers) override { m_printers = printers; }
    QList<OMRAFakePrinter> printers() const override { return m_printers; }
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
    QStringList m_calls;
    QList<OMRAFakeJob> m_jobs;
};
