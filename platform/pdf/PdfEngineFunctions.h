// The PDF engines' plain functions as one table, which this library hands out by a C entry
// point. The PDF framework loads this library (and Poppler, qpdf, Tesseract and Leptonica
// with it) at its first PDF instead of linking it, so that a program that links the
// framework without touching a PDF, the application's start among them, does not load them.
#pragma once

#include "platform/pdf/CaptureEngine.h"
#include "platform/pdf/PageImageLibrary.h"

// X(name) for every function the table holds.
#define LUMENO_PDF_ENGINE_FUNCTIONS(X)                                                                               \
    X(DRFC_changepath) X(DRFC_exmodeset) X(DRFC_submodeset) X(DRFC_exopen) X(DRFC_PDFcreator) X(DRFC_PDFthumbnail)   \
    X(DRFC_changeoption) X(DRFC_spmake) X(DRFC_exclose) X(DRFC_setcanceltest) X(DRFD_spdetect) X(DRFF_spcorrect)      \
    X(DRFF_spfreeimage)                                                                                              \
    X(VWNWread_open) X(VWNWread_close) X(VWNWread_pagenum) X(VWNWread_seek) X(VWNWread_pagesize)                    \
    X(VWNWread_pageimage) X(VWNWread_pagecheck) X(VWNWread_metadata) X(VWNWread_cryptinfo) X(VWNW_memfree)          \
    X(VWNWedit_start) X(VWNWedit_addpage) X(VWNWedit_end)

namespace platform::pdfengine {

struct Functions {
#define LUMENO_PDF_ENGINE_POINTER(name) decltype(&::name) name = nullptr;
    LUMENO_PDF_ENGINE_FUNCTIONS(LUMENO_PDF_ENGINE_POINTER)
#undef LUMENO_PDF_ENGINE_POINTER
};

// The library file and the entry point that answers the table.
constexpr const char* kLibraryName = "libLumenoPlatformPdf.so";
constexpr const char* kEntryPoint = "lumenoPdfEngineFunctions";
using EntryFunction = const Functions* (*)();

} // namespace platform::pdfengine

extern "C" const platform::pdfengine::Functions* lumenoPdfEngineFunctions();
