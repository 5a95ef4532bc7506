/*
 * Maps a language value and code page to the name of Tesseract's data by scanning a small constant
 * table, with no state kept between calls.
 */
#include "platform/pdf/OcrLanguage.h"

#include "platform/pdf/CaptureEngine.h"

namespace platform::pdf {

const char* tesseractLanguage(int32_t language, int32_t codePage)
{
    struct Entry {
        int32_t language;
        int32_t codePage;
        // Points to a string literal, so the returned name stays valid for the whole run and is
        // not the caller's to free.
        const char* data;
    };
    // The code page tells the scripts of one language value apart: 8 in Cyrillic is Russian.
    static constexpr Entry table[] = {
        {DRFC_LANG_ENGLISH, 0, "eng"},    {DRFC_LANG_JAPANESE, 0, "jpn"}, {DRFC_LANG_CHINESE, 0, "chi_sim"},
        {DRFC_LANG_FRENCH, 0, "fra"},     {DRFC_LANG_FRENCH, 3, "rus"},   {DRFC_LANG_ITALIAN, 0, "ita"},
        {DRFC_LANG_GERMAN, 0, "deu"},     {DRFC_LANG_SPANISH, 0, "spa"},  {DRFC_LANG_SPANISH, 1, "spa"},
        {DRFC_LANG_DUTCH, 0, "nld"},      {DRFC_LANG_PORTUGUESE, 0, "por"},
    };
    // Both numbers must match: 64 with code page 1 gives "spa", but 8 with 1 falls through to
    // null. No pair occurs twice, so row order does not matter.
    for (const Entry& e : table)
        if (e.language == language && e.codePage == codePage)
            return e.data;
    return nullptr;
}

} // namespace platform::pdf
