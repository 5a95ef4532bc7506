#include "pdfutility/reading/PdfEngine.h"

#include "platform/core/LoadedLibraries.h"

#include <QtGlobal>

#include <mutex>

namespace pdfutility {

const platform::pdfengine::Functions& pdfEngine()
{
    static const platform::pdfengine::Functions* functions = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        // Found in this library's own folder (its run path).
        static platform::LoadedLibraries engines({ platform::pdfengine::kLibraryName }, QStringLiteral("the PDF engines"));
        functions = engines.entryTable<platform::pdfengine::Functions>(platform::pdfengine::kEntryPoint);
        if (!functions)
            qFatal("%s", qPrintable(engines.problem()));
    });
    return *functions;
}

} // namespace pdfutility
