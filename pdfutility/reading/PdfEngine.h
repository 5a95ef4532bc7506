// The PDF engines of platform/pdf, loaded at the first PDF the framework reads or writes
// rather than linked: with Poppler, qpdf, Tesseract and Leptonica they are some twenty shared
// objects that the application's start would load for nothing.
#pragma once

#include "platform/pdf/PdfEngineFunctions.h"

namespace pdfutility {

// The engines' functions. The engine library ships beside this one; a folder without it is a
// broken installation, and the process stops with the reason (as the loader would have
// refused to start it before).
const platform::pdfengine::Functions& pdfEngine();

} // namespace pdfutility
