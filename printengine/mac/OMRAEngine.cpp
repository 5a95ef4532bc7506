#include "printengine/mac/OMRAEngine.h"

#include "printengine/mac/OMRABackendLoader.h"
#include "printengine/mac/OMRAPrintRenderer.h"
#include "printengine/mac/OMRAPrinterWait.h"

#include "platform/core/MainThread.h"

#include <QCoreApplication>
#include <QFile>

OMRAEngine::OMRAEngine()
    : m_backendName(OMRABackendLoader::configuredName())
{
}

OMRAEngine& OMRAEngine::shared()
{
    static OMRAEngine engine;
    return engine;
}

void OMRAEngine::setBackendName(const QString& name)
{
    if (name == m_backendName && m_loadTried)
        return;
    m_printers.clear();
    m_identities.clear();
    m_order.clear();
    m_enumerated = false;
    m_backend.reset();
    m_loadTried = false;
    m_backendError.clear();
    m_backendName = name;
}

OMRABackend* OMRAEngine::backend()
{
    if (!m_loadTried) {
        m_loadTried = true;
        m_backend = OMRABackendLoader::load(m_backendName, &m_backendError);
    }
    return m_backend.get();
}

int OMRAEngine::enumPrinters(unsigned mode, QStringList* names)
{
    if (!names)
        return OMRAResult::kNullArgument;
    names->clear();
    OMRABackend* back = backend();
    if (!back)
        return OMRAResult::kNoEngine;
    QStringList listed;
    const int result = back->enumPrinters(mode, &listed);
    if (result != OMRAResult::kSuccess)
        return result;
    // Drivers of printers that are still listed are kept, so that their current values
    // survive a new enumeration; those of printers that went away are dropped.
    QMap<QString, std::shared_ptr<Printer>> printers;
    QMap<QString, QString> identities;
    QStringList order;
    for (const QString& name : listed) {
        if (name.isEmpty() || printers.contains(name))
            continue;
        const QString identity = back->printerIdentity(name);
        std::shared_ptr<Printer> printer;
        if (m_identities.value(name) == identity)
            printer = m_printers.value(name);
        if (!printer) {
            std::unique_ptr<OMRAPrinterDriver> driver = back->openPrinter(name);
            if (!driver)
                continue;
            printer = std::make_shared<Printer>();
            printer->driver = std::move(driver);
        }
        // A printer whose read failed is asked again on its next use.
        if (printer->prepared != OMRAResult::kSuccess)
            printer->tried = false;
        printers.insert(name, printer);
        identities.insert(name, identity);
        order.append(name);
    }
    m_printers = printers;
    m_identities = identities;
    m_order = order;
    m_enumerated = true;
    *names = order;
    return OMRAResult::kSuccess;
}

int OMRAEngine::ensurePrepared(Printer& printer, bool again, QProgressDialog* panel)
{
    {
        std::lock_guard<std::mutex> guard(printer.lock);
        if (printer.driver->isPrepared())
            return OMRAResult::kSuccess;
    }
    if (printer.tried && !again)
        return printer.prepared;
    printer.tried = true;
    const QString text = QCoreApplication::translate("OMRAEngine", "Reading the settings of “%1”…")
                             .arg(printer.driver->printerName());
    OMRAPrinterDriver* driver = printer.driver.get();
    std::mutex* lock = &printer.lock;
    printer.prepared = OMRAPrinterWait::run(text, [driver, lock](const platform::print::PrinterWait& wait) {
        std::lock_guard<std::mutex> guard(*lock);
        return driver->prepare(wait);
    }, panel);
    return printer.prepared;
}

int OMRAEngine::prepare(const QString& printer)
{
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    return entry ? ensurePrepared(*entry, false) : OMRAResult::kUnknownPrinter;
}

int OMRAEngine::query(const QString& printer, OMRAItem item, OMRAItemValue* value)
{
    if (!value)
        return OMRAResult::kNullArgument;
    *value = OMRAItemValue();
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    if (!entry)
        return OMRAResult::kUnknownPrinter;
    ensurePrepared(*entry, false);
    std::lock_guard<std::mutex> guard(entry->lock);
    return entry->driver->query(item, value);
}

int OMRAEngine::enumerate(const QString& printer, OMRAItem item, OMRARange* range, OMRAItemValue* current)
{
    if (!range)
        return OMRAResult::kNullArgument;
    range->clear();
    if (current)
        *current = OMRAItemValue();
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    if (!entry)
        return OMRAResult::kUnknownPrinter;
    ensurePrepared(*entry, false);
    std::lock_guard<std::mutex> guard(entry->lock);
    return entry->driver->enumerate(item, range, current);
}

bool OMRAEngine::capability(const QString& printer, OMRACapability capability)
{
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    if (!entry)
        return false;
    ensurePrepared(*entry, false);
    std::lock_guard<std::mutex> guard(entry->lock);
    return entry->driver->capability(capability);
}

OMRAEngine::Snapshot OMRAEngine::snapshot(OMRAPrinterDriver* driver, OMRAItem item)
{
    Snapshot state;
    if (omraItemHasChoices(item))
        state.result = driver->enumerate(item, &state.range, &state.value);
    else
        state.result = driver->query(item, &state.value);
    return state;
}

void OMRAEngine::notify(const QString& printer, OMRAItem item, const Snapshot& state)
{
    if (!m_delegate)
        return;
    const QVariantMap current = state.value.toDictionary();
    const QVariantMap range = omraRangeDictionary(state.range);
    OMRAEngineDelegate* delegate = m_delegate;
    platform::MainThread::call([&] { return delegate->engineDidUpdateItem(printer, item, state.result, current, range); });
}

int OMRAEngine::set(const QString& printer, OMRAItem item, const OMRAItemValue& value)
{
    // Held by a shared pointer: a delegate that enumerates again meanwhile cannot pull the
    // driver away under this call.
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    if (!entry)
        return OMRAResult::kUnknownPrinter;
    ensurePrepared(*entry, false);
    OMRAPrinterDriver* driver = entry->driver.get();
    QMap<OMRAItem, Snapshot> before;
    QList<OMRAItem> dependents;
    {
        std::lock_guard<std::mutex> guard(entry->lock);
        for (int i = 0; i < kOMRAItemCount; ++i) {
            if (OMRAItem(i) != item)
                before.insert(OMRAItem(i), snapshot(driver, OMRAItem(i)));
        }
        const int result = driver->set(item, value, &dependents);
        if (result != OMRAResult::kSuccess)
            return result;
    }
    QList<OMRAItem> told;
    for (OMRAItem dependent : dependents) {
        if (dependent == item || told.contains(dependent))
            continue;
        told.append(dependent);
        Snapshot after;
        {
            std::lock_guard<std::mutex> guard(entry->lock);
            after = snapshot(driver, dependent);
        }
        if (!(after == before.value(dependent)))
            notify(printer, dependent, after);
    }
    return OMRAResult::kSuccess;
}

int OMRAEngine::startPrint(const QString& printer, OMRAPrintView* view)
{
    if (!view)
        return OMRAResult::kNullArgument;
    const std::shared_ptr<Printer> entry = printerEntry(printer);
    if (!entry)
        return OMRAResult::kUnknownPrinter;
    OMRAPrintRenderer renderer;
    OMRAPrintJob job;
    const int rendered = renderer.render(view, &job);
    if (rendered != OMRAResult::kSuccess)
        return rendered;
    // Sent off the main thread behind the renderer's panel, whose Cancel stops the sending.
    renderer.showSending();
    int result = renderer.wasCancelled() ? OMRAResult::kCancelled : ensurePrepared(*entry, true, renderer.panel());
    if (result == OMRAResult::kSuccess) {
        OMRAPrinterDriver* driver = entry->driver.get();
        std::mutex* lock = &entry->lock;
        result = OMRAPrinterWait::run(
            QCoreApplication::translate("OMRAPrintRenderer", "Sending the job to the printer…"),
            [driver, lock, &job](const platform::print::PrinterWait& wait) {
                std::lock_guard<std::mutex> guard(*lock);
                return driver->print(job, wait);
            },
            renderer.panel());
    }
    QFile::remove(job.documentPath);
    return result;
}
