/*
 * Keeps the life cycle of an add-on's main object: a counter of initialize() calls gates the
 * creating and releasing of interface objects, and a list of shared pointers owns those created.
 * Callers get raw pointers, which the other methods look up in the list by address. The entry data
 * comes separately, from a sibling bundle. m_lock guards the list and the entry data, while the
 * counter and the host pointer are atomics.
 */
#include "common/contract/AddOnMainBasic.h"

#include "common/contract/AddOnEntry.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QFileInfo>

#include <algorithm>

LUMENO_REGISTER_CLASS(AddOnMainBasic, platform::Object)

AddOnMainBasic::AddOnMainBasic() = default;
AddOnMainBasic::~AddOnMainBasic() = default;

// Returns the count after the call. Only a call that finds the count at 0 can store the host:
// initialize(A) gives 1 and keeps A, then initialize(B) gives 2 and still keeps A.
qint32 AddOnMainBasic::initialize(IDiraVudeInterface* host)
{
    const qint32 before = m_counter.fetch_add(1);
    if (before == 0 && host && host != m_host.load())
        m_host.store(host);
    return before + 1;
}

platform::Object* AddOnMainBasic::createInterface(const QString& className)
{
    if (m_counter.load() <= 0 || className.isEmpty() || !platform::ClassRegistry::classExists(className))
        return nullptr;
    // The mutex is recursive, so a constructor that calls back into this object on the same thread
    // does not deadlock.
    std::lock_guard guard(m_lock);
    std::shared_ptr<platform::Object> object = platform::ClassRegistry::create(className);
    if (!object)
        return nullptr;
    // Taken before the move below, which leaves `object` null.
    platform::Object* created = object.get();
    m_createdInterfaces.push_back(std::move(object));
    return created;
}

StatusCode AddOnMainBasic::releaseInterface(platform::Object* object)
{
    if (m_counter.load() <= 0)
        return kStatusNotInitialized;
    if (!object)
        return kStatusInvalidArgument;
    std::shared_ptr<platform::Object> released;
    {
        std::lock_guard guard(m_lock);
        auto it = std::find_if(m_createdInterfaces.begin(), m_createdInterfaces.end(),
                               [object](const auto& kept) { return kept.get() == object; });
        if (it == m_createdInterfaces.end())
            return kStatusInvalidArgument;
        released = std::move(*it);
        m_createdInterfaces.erase(it);
    }
    // Destroyed outside the lock: an interface object may call back into its main object.
    released.reset();
    return kStatusOK;
}

qint32 AddOnMainBasic::unInitialize()
{
    qint32 value = m_counter.load();
    // A failed exchange reloads `value`, so the zero test runs again on the current count and the
    // counter cannot go negative. On success `value` still holds the old count: 2 gives a result
    // of 1.
    while (value > 0 && !m_counter.compare_exchange_weak(value, value - 1)) {
    }
    return value > 0 ? value - 1 : 0;
}

std::shared_ptr<AddOnEntryData> AddOnMainBasic::addOnEntryData() const
{
    std::lock_guard guard(m_lock);
    return m_entryData;
}

void AddOnMainBasic::initAddOnEntryData(const QString& addOnName)
{
    {
        std::lock_guard guard(m_lock);
        // Cleared first, so that a failed load leaves null and not the data of an earlier call.
        m_entryData.reset();
    }
    const auto mainBundle = platform::Bundle::bundleForClass(className());
    if (!mainBundle || addOnName.isEmpty())
        return;
    const QString folder = QFileInfo(mainBundle->bundlePath()).absolutePath();
    const QString entryPath = folder + QLatin1String("/kslmq") + addOnName.toLower() + QLatin1String(".plugin");
    // The bundle is loaded without the lock; it is taken only to store the result.
    if (const auto dictionary = loadAddOnEntryData(entryPath)) {
        std::lock_guard guard(m_lock);
        m_entryData = AddOnEntryData::initWithAddOnEntryData(dictionary);
    }
}

std::optional<QVariantMap> AddOnMainBasic::loadAddOnEntryData(const QString& entryBundlePath)
{
    const auto bundle = platform::Bundle::open(entryBundlePath);
    if (!bundle)
        return std::nullopt;
    // Declared after `bundle`, so the entry object is destroyed before the bundle handle. Only the
    // dictionary leaves this method.
    std::unique_ptr<platform::Object> principal = bundle->createPrincipalObject();
    auto* entry = dynamic_cast<AddOnEntry*>(principal.get());
    if (!entry)
        return std::nullopt;
    return entry->getAddOnEntryData();
}

std::shared_ptr<platform::Object> AddOnMainBasic::retainInterface(const platform::Object* object) const
{
    if (!object)
        return nullptr;
    std::lock_guard guard(m_lock);
    auto it = std::find_if(m_createdInterfaces.begin(), m_createdInterfaces.end(),
                           [object](const auto& kept) { return kept.get() == object; });
    // The shared pointer is copied while the lock is held, so a concurrent releaseInterface()
    // cannot drop the object in between.
    return it == m_createdInterfaces.end() ? nullptr : *it;
}

// The argument is only compared by address, not dereferenced.
bool AddOnMainBasic::isContainsInstance(const platform::Object* object) const
{
    if (!object)
        return false;
    std::lock_guard guard(m_lock);
    return std::any_of(m_createdInterfaces.begin(), m_createdInterfaces.end(),
                       [object](const auto& kept) { return kept.get() == object; });
}
