// Writing a qpdf document through an AtomicFile, and the small qpdf helpers both engines
// share. Internal to the PDF layer.
#pragma once

#include <string>

class QPDF;

namespace platform::pdf {

enum class WriteResult { Written, DiskFull, Failed };

WriteResult writePdf(QPDF& pdf, const std::string& path);

} // namespace platform::pdf
