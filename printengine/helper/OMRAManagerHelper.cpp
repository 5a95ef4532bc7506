/*
 * Keeps one counted manager behind a mutex and installs it as the shared engine's delegate, so
 * that item reports reach the stored callbacks. Listings come from the engine, and their names
 * decide which printer helpers stay in the map; getPrinter() adds one on demand. Each instance()
 * needs its own terminate(), since the last one deletes the object behind the plain pointer.
 */
#include "printengine/helper/OMRAManagerHelper.h"

#include <mutex>

namespace {

std::mutex g_lock;
OMRAManagerHelper* g_instance = nullptr;
int g_uses = 0;

} // namespace

OMRAManagerHelper* OMRAManagerHelper::instance()
{
    std::lock_guard guard(g_lock);
    if (!g_instance)
        g_instance = new OMRAManagerHelper;
    ++g_uses;
    // Done on each call, so the manager becomes the delegate again if another took its place.
    OMRAEngine::shared().setDelegate(g_instance);
    return g_instance;
}

int OMRAManagerHelper::terminate()
{
    OMRAManagerHelper* released = nullptr;
    {
        std::lock_guard guard(g_lock);
        if (g_uses > 0)
            --g_uses;
        if (g_uses == 0 && g_instance) {
            // A different delegate installed meanwhile stays.
            if (OMRAEngine::shared().delegate() == g_instance)
                OMRAEngine::shared().setDelegate(nullptr);
            // Deleted after the lock is released: the mutex is not recursive, and destroying the
            // callbacks may run code that calls back in here.
            released = g_instance;
            g_instance = nullptr;
        }
    }
    delete released;
    return OMRAResult::kSuccess;
}

int OMRAManagerHelper::useCount()
{
    std::lock_guard guard(g_lock);
    return g_uses;
}

QStringList OMRAManagerHelper::enumPrinters(bool refresh, int* result)
{
    OMRAEngine& engine = OMRAEngine::shared();
    if (result)
        *result = OMRAResult::kSuccess;
    if (!refresh && engine.hasEnumerated())
        return engine.printerNames();
    // Not under the lock: the listing turns the event loop while it waits for the system.
    QStringList names;
    const int listed = engine.enumPrinters(OMRAEngine::kEnumAllPrinters, &names);
    if (result)
        *result = listed;
    if (listed != OMRAResult::kSuccess)
        return {};
    std::lock_guard guard(g_lock);
    // Helpers of names still listed are kept. With A and B held and B and C listed, A is dropped,
    // B stays the same object and C is made; a caller holding A keeps it alive.
    for (auto it = m_printers.begin(); it != m_printers.end();) {
        if (names.contains(it.key()))
            ++it;
        else
            it = m_printers.erase(it);
    }
    for (const QString& name : names) {
        if (!m_printers.contains(name))
            m_printers.insert(name, std::make_shared<OMRAPrinterHelper>(name));
    }
    return names;
}

std::shared_ptr<OMRAPrinterHelper> OMRAManagerHelper::getPrinter(const QString& name)
{
    if (!OMRAEngine::shared().hasEnumerated())
        enumPrinters(true);
    if (!OMRAEngine::shared().hasPrinter(name))
        return nullptr;
    std::shared_ptr<OMRAPrinterHelper>& helper = m_printers[name];
    if (!helper)
        helper = std::make_shared<OMRAPrinterHelper>(name);
    return helper;
}

void OMRAManagerHelper::setCallback(OMRAItem item, ItemCallback callback)
{
    m_callbacks[size_t(item)] = std::move(callback);
}

bool OMRAManagerHelper::engineDidUpdateItem(const QString& printer, OMRAItem item, int result,
                                            const QVariantMap& current, const QVariantMap& range)
{
    (void)printer;
    // A copy: the callback may replace itself.
    const ItemCallback callback = m_callbacks[size_t(item)];
    // Without a callback the report counts as not taken.
    return callback ? callback(result, current, range) : false;
}
