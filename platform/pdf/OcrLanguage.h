// The capture engine's language values (with their code page) and the Tesseract language
// data that recognises each. Internal to the PDF layer; the values are those that the
// recognition-language table of the creation utility produces.
#pragma once

#include <cstdint>

namespace platform::pdf {

// Tesseract's name of the language data ("eng", "fra", ...), null for an unknown pair.
const char* tesseractLanguage(int32_t language, int32_t codePage);

} // namespace platform::pdf
