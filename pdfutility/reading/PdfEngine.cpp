#include "pdfutility/reading/PdfEngine.h"

#include <QtGlobal>

#include <mutex>

#include <dlfcn.h>

namespace pdfutility {

const platform::pdfengine::Functions& pdfEngine()
{
    static const platform::pdfengine::Functions* functions = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        // Found in this library's own folder (its run path).
        void* handle = ::dlopen(platform::pdfengine::kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            qFatal("The PDF engines cannot be loaded: %s", ::dlerror());
        const auto entry = reinterpret_cast<platform::pdfengine::EntryFunction>(
            ::dlsym(handle, platform::pdfengine::kEntryPoint));
        if (!entry)
            qFatal("%s has no %s", platform::pdfengine::kLibraryName, platform::pdfengine::kEntryPoint);
        functions = entry();
    });
    return *functions;
}

} // namespace pdfutility
