/*
 * Builds the function table once, on the first call, and answers the address of that same static
 * table to each later caller.
 */
#include "platform/pdf/PdfEngineFunctions.h"

extern "C" __attribute__((visibility("default"))) const platform::pdfengine::Functions* lumenoPdfEngineFunctions()
{
    static const platform::pdfengine::Functions functions = [] {
        platform::pdfengine::Functions table;
#define LUMENO_PDF_ENGINE_ENTRY(name) table.name = &::name;
        LUMENO_PDF_ENGINE_FUNCTIONS(LUMENO_PDF_ENGINE_ENTRY)
#undef LUMENO_PDF_ENGINE_ENTRY
        return table;
    }();
    return &functions;
}
