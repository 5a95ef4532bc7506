#include "printengine/mac/OMRAEngine.h"

#include "printengine/mac/OMRABackendLoader.h"
#include "printengine/mac/OMRAPrintRenderer.h"

#include "platform/core/MainThread.h"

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
    QMap<QString, std::shared_ptr<OMRAPrinterDriver>> printers;
    QMap<QString, QString> identities;
    QStringList order;
    for (const QString& name : listed) {
        if (name.isEmpty() || printers.contains(name))
            continue;
        const QString identity = back->printerIdentity(name);
        std::shared_ptr<OMRAPrinterDriver> driver;
        if (m_identities.value(name) == identity)
            driver = m_printers.value(name);
        if (!driver)
            driver = back->openPrinter(name);
        if (!driver)
            continue;
        printers.insert(name, driver);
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

int OMRAEngine::query(const QString& printer, OMRAItem item, OMRAItemValue* value)
{
    if (!value)
        return OMRAResult::kNullArgument;
    *value = OMRAItemValue();
    const std::shared_ptr<OMRAPrinterDriver> driver = m_printers.value(printer);
    return driver ? driver->query(item, value) : OMRAResult::kUnknownPrinter;
}

int OMRAEngine::enumerate(const QString& printer, OMRAItem item, OMRARange* range, OMRAItemValue* current)
{
    if (!range)
        return OMRAResult::kNullArgument;
    range->clear();
    if (current)
        *current = OMRAItemValue();
    const std::shared_ptr<OMRAPrinterDriver> driver = m_printers.value(printer);
    return driver ? driver->enumerate(item, range, current) : OMRAResult::kUnknownPrinter;
}

bool OMRAEngine::capability(const QString& printer, OMRACapability capability)
{
    const std::shared_ptr<OMRAPrinterDriver> driver = m_printers.value(printer);
    return driver && driver->capability(capability);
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
    const std::shared_ptr<OMRAPrinterDriver> driver = m_printers.value(printer);
    if (!driver)
        return OMRAResult::kUnknownPrinter;
    QMap<OMRAItem, Snapshot> before;
    for (int i = 0; i < kOMRAItemCount; ++i) {
        if (OMRAItem(i) != item)
            before.insert(OMRAItem(i), snapshot(driver.get(), OMRAItem(i)));
    }
    QList<OMRAItem> dependents;
    const int result = driver->set(item, value, &dependents);
    if (result != OMRAResult::kSuccess)
        return result;
    QList<OMRAItem> told;
    for (OMRAItem dependent : dependents) {
        if (dependent == item || told.contains(dependent))
            continue;
        told.append(dependent);
        const Snapshot after = snapshot(driver.get(), dependent);
        if (!(after == before.value(dependent)))
            notify(printer, dependent, after);
    }
    return OMRAResult::kSuccess;
}

int OMRAEngine::startPrint(const QString& printer, OMRAPrintView* view)
{
    if (!view)
        return OMRAResult::kNullArgument;
    const std::shared_ptr<OMRAPrinterDriver> driver = m_printers.value(printer);
    if (!driver)
        return OMRAResult::kUnknownPrinter;
    OMRAPrintRenderer renderer;
    OMRAPrintJob job;
    const int rendered = renderer.render(view, &job);
    if (rendered != OMRAResult::kSuccess)
        return rendered;
    renderer.showSending();
    const int result = renderer.wasCancelled() ? OMRAResult::kCancelled : driver->print(job);
    QFile::remove(job.documentPath);
    return result;
}
