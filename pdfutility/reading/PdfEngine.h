// The PDF engines of platform/pdf, loaded at the first PDF the framework reads or writes
// rather than linked: with Poppler, qpdf, Tesseract and Leptonica they are some twenty shared
// objects that the application's start would load for nothing.
#pragma once

#include "platform/pdf/PdfEngineFunctions.h"

#include <QString>

namespace pdfutility {

// The engines' functions, loaded once. When the engine library cannot be loaded (a broken
// installation) the reason is logged once and every function fails with the engines' own
// error codes (no file opens, no capture starts), which the callers already report.
const platform::pdfengine::Functions& pdfEngine();

// The functions of the engine library `libraryName`, loaded anew; the failing ones, with
// `problem` set, when it cannot be loaded. pdfEngine() is this for the shipped library.
const platform::pdfengine::Functions& loadPdfEngine(const char* libraryName, QString* problem);

} // namespace pdfutility
