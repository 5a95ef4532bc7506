/*
 * Keeps parameter and engine states in one process-wide table and hands out counter values as
 * their handles. One mutex covers the counter and the three maps, but not the contents of the
 * states. Lookups return shared pointers, so a state fetched before its handle is closed lives on
 * until the last holder drops it.
 */
#include "platform/tqv/EngineRegistry.h"

#include <map>
#include <mutex>

namespace tqv {

namespace {

struct Registry {
    std::mutex lock;
    // Both kinds of handle draw on this counter, so a parameter token finds nothing among the
    // engines. It starts above zero, so a null handle is unknown too.
    uintptr_t next = 0x1000;
    std::map<uintptr_t, std::shared_ptr<ParamState>> params;
    std::map<uintptr_t, std::shared_ptr<EngineState>> engines;
    std::map<const TLB*, uintptr_t> engineOf;
};

Registry& registry()
{
    static Registry r;
    return r;
}

uintptr_t token(const void* handle)
{
    return reinterpret_cast<uintptr_t>(handle);
}

} // namespace

TLBParamHandle EngineRegistry::openParam()
{
    auto state = std::make_shared<ParamState>();
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const uintptr_t id = r.next++;
    r.params.emplace(id, std::move(state));
    return reinterpret_cast<TLBParamHandle>(id);
}

void EngineRegistry::closeParam(TLBParamHandle handle)
{
    // Declared before the guard and so destroyed after it: if this is the last reference, the
    // state is freed with the mutex already released.
    std::shared_ptr<ParamState> gone;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.params.find(token(handle));
    if (it == r.params.end())
        return;
    gone = std::move(it->second);
    r.params.erase(it);
}

std::shared_ptr<ParamState> EngineRegistry::param(TLBParamHandle handle)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.params.find(token(handle));
    return it == r.params.end() ? nullptr : it->second;
}

TLBHandle EngineRegistry::openEngine(const TLB* owner)
{
    auto state = std::make_shared<EngineState>();
    state->owner = owner;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // An owner has one engine at a time; opening again makes its earlier token unknown.
    if (auto old = r.engineOf.find(owner); old != r.engineOf.end())
        r.engines.erase(old->second);
    const uintptr_t id = r.next++;
    r.engines.emplace(id, std::move(state));
    r.engineOf[owner] = id;
    return reinterpret_cast<TLBHandle>(id);
}

void EngineRegistry::closeEngine(TLBHandle handle)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.engines.find(token(handle));
    if (it == r.engines.end())
        return;
    // Must precede the erase below, which may free the state holding the owner. The entry goes
    // only if it still names this token.
    if (auto own = r.engineOf.find(it->second->owner); own != r.engineOf.end() && own->second == it->first)
        r.engineOf.erase(own);
    r.engines.erase(it);
}

std::shared_ptr<EngineState> EngineRegistry::engine(const TLB* owner)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    auto own = r.engineOf.find(owner);
    if (own == r.engineOf.end())
        return nullptr;
    auto it = r.engines.find(own->second);
    return it == r.engines.end() ? nullptr : it->second;
}

} // namespace tqv
