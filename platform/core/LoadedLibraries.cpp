#include "platform/core/LoadedLibraries.h"

#include <dlfcn.h>

namespace platform {

LoadedLibraries::LoadedLibraries(std::initializer_list<const char*> names, const QString& what)
    : m_what(what)
{
    for (const char* name : names) {
        // Local: the functions are reached through the tables, and a library loaded into the
        // global scope would be searched by every add-on bundle loaded after it.
        void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            m_problem = what + QStringLiteral(" cannot be loaded: ") + QString::fromLocal8Bit(::dlerror());
            return;
        }
        m_handles.push_back(handle);
    }
}

void* LoadedLibraries::find(const char* symbol) const
{
    if (!isComplete())
        return nullptr;
    for (void* handle : m_handles) {
        if (void* found = ::dlsym(handle, symbol))
            return found;
    }
    return nullptr;
}

} // namespace platform
