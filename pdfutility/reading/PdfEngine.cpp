/*
 * Gives the callers one table of function pointers through which PDF work reaches the engine
 * library. loadPdfEngine() asks a library for its table and falls back to failingEngine(), whose
 * entries answer with error codes or null. pdfEngine() does this once for the shipped library,
 * logs the reason for a failure and keeps the chosen reference. Callers can thus call straight
 * through the table and treat a missing engine like a file that does not open.
 */
#include "pdfutility/reading/PdfEngine.h"

#include "platform/core/LoadedLibraries.h"

#include <QLoggingCategory>


Q_LOGGING_CATEGORY(lcPdfEngine, "lumeno.pdf.engine")

namespace pdfutility {

namespace {

using platform::pdfengine::Functions;

// What the functions answer without an engine: nothing opens, so nothing else is reached
// with a handle; the set-up calls before an opening fail as out of order.
const Functions& failingEngine()
{
    // Built on first use and then shared. The lambdas capture nothing, so they convert to plain
    // function pointers. An entry added to Functions needs a line here too, since callers do not
    // test a pointer before calling it.
    static const Functions functions = [] {
        Functions f;
        f.DRFC_changepath = [](const char*) { return DRFC_ERR_STATE; };
        f.DRFC_exmodeset = [](int32_t, int32_t, int32_t) { return DRFC_ERR_STATE; };
        f.DRFC_submodeset = [](int32_t, const void*) { return DRFC_ERR_STATE; };
        f.DRFC_exopen = [](const char*, int32_t, int32_t) { return DRFC_ERR_OPEN; };
        f.DRFC_PDFcreator = [](const char*, const char*) { return DRFC_ERR_STATE; };
        f.DRFC_PDFthumbnail = [](const unsigned char*, int32_t, int32_t, int32_t, int32_t, int32_t) { return DRFC_ERR_STATE; };
        f.DRFC_changeoption = [](int32_t) { return DRFC_ERR_STATE; };
        f.DRFC_spmake = [](const DRTIMG*, int32_t) { return DRFC_ERR_STATE; };
        f.DRFC_exclose = [](int32_t) { return DRFC_ERR_STATE; };
        f.DRFC_setcanceltest = [](DRFC_CANCELTEST, void*) { return DRFC_ERR_STATE; };
        f.DRFD_spdetect = [](const DRTIMG*, int32_t*, double*) { return DRFC_ERR_STATE; };
        f.DRFF_spcorrect = [](const DRTIMG*, DRTIMG*, int32_t, double) { return DRFC_ERR_STATE; };
        f.DRFF_spfreeimage = [](DRTIMG*) { return DRFC_OK; };
        // The return type is spelled out because a bare nullptr would deduce std::nullptr_t, and
        // the lambda would not fit the pointer type.
        f.VWNWread_open = [](const char*, int32_t, int32_t, int32_t* error) -> VWNWHANDLE {
            if (error)
                *error = VWNW_ERR_OPEN;
            return nullptr;
        };
        f.VWNWread_close = [](VWNWHANDLE*) { return VWNW_ERR_PARAM; };
        f.VWNWread_pagenum = [](VWNWHANDLE, int32_t*) { return VWNW_ERR_PARAM; };
        f.VWNWread_seek = [](VWNWHANDLE, int32_t) { return VWNW_ERR_PARAM; };
        f.VWNWread_pagesize = [](VWNWHANDLE, float*, float*) { return VWNW_ERR_PARAM; };
        f.VWNWread_pageimage = [](VWNWHANDLE, int32_t, int32_t, int32_t* error) -> DRTIMG* {
            if (error)
                *error = VWNW_ERR_PARAM;
            return nullptr;
        };
        f.VWNWread_pagecheck = [](VWNWHANDLE) { return VWNW_ERR_PARAM; };
        f.VWNWread_metadata = [](VWNWHANDLE, int32_t, char32_t**) { return VWNW_ERR_PARAM; };
        f.VWNWread_cryptinfo = [](VWNWHANDLE, VWNWCRYPTINFO*) { return VWNW_ERR_PARAM; };
        // Nothing to release: the entries above hand out no memory.
        f.VWNW_memfree = [](void*) {};
        f.VWNWedit_start = [](const char*, int32_t) -> VWNWEDITHANDLE { return nullptr; };
        f.VWNWedit_addpage = [](VWNWEDITHANDLE, const VWNWADDPAGE*, int32_t) { return VWNW_ERR_PARAM; };
        f.VWNWedit_end = [](VWNWEDITHANDLE*, int32_t) { return VWNW_ERR_PARAM; };
        return f;
    }();
    return functions;
}

} // namespace

const Functions& loadPdfEngine(const char* libraryName, QString* problem)
{
    // Kept loaded for the process: the table points into it.
    auto* engines = new platform::LoadedLibraries({ libraryName }, QStringLiteral("the PDF engines"));
    // On success `problem` stays untouched, which is how pdfEngine() tells the two outcomes apart.
    if (const Functions* table = engines->entryTable<Functions>(platform::pdfengine::kEntryPoint))
        return *table;
    if (problem)
        *problem = engines->problem();
    // Deleted after the reason has been copied out; the failing table does not depend on this
    // object.
    delete engines;
    return failingEngine();
}

const Functions& pdfEngine()
{
    // Found in this library's own folder (its run path).
    static const Functions& functions = [] () -> const Functions& {
        // Runs during the initialisation of the static, so simultaneous first callers wait for one
        // load and the failure is logged once. The explicit reference return type avoids copying
        // the table.
        QString problem;
        const Functions& loaded = loadPdfEngine(platform::pdfengine::kLibraryName, &problem);
        if (!problem.isEmpty())
            qCCritical(lcPdfEngine).noquote() << problem << "- no PDF can be read or written";
        return loaded;
    }();
    return functions;
}

} // namespace pdfutility
