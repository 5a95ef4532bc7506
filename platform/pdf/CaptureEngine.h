// The capture engine: turns page images into a searchable PDF (a picture of each page with
// an invisible text layer from Tesseract) or into a UTF-8 text file, detects a page's
// orientation (Tesseract's orientation data) and skew (Leptonica), corrects both, and
// embeds page thumbnails and the creator and producer entries.
//
// A job is the sequence DRFC_changepath, DRFC_exmodeset, DRFC_submodeset (0 and 30),
// DRFC_exopen, [DRFC_submodeset 150 for PDF output, DRFC_PDFcreator], per page
// [DRFC_PDFthumbnail, DRFC_changeoption, DRFC_spmake], DRFC_exclose. The engine keeps one
// job's state without a handle, so it runs one job at a time: DRFC_changepath waits until
// the job of another thread has ended (a thread that starts again drops its own old job).
// A failing step before DRFC_exopen, or a failing DRFC_exopen, ends the job; after a
// successful open the caller closes it. The output appears only at DRFC_exclose, complete,
// and nothing is written when a page failed or the close asks to discard. Temporary files
// live in the process's private temporary folder. DRFD_spdetect, DRFF_spcorrect and
// DRFF_spfreeimage work on their arguments alone and may be called at any time.
//
// Every operation answers DRFC_OK (0) or a negative DRFC_ERR_ code, except DRFD_spdetect,
// which answers 0 or above when it wrote its values.
#pragma once

#include "platform/pdf/DRTIMG.h"

#include <cstdint>

constexpr int32_t DRFC_OK = 0;
constexpr int32_t DRFC_ERR_PARAM = -1;     // a null or malformed argument
constexpr int32_t DRFC_ERR_STATE = -2;     // out of order, or no job of this thread
constexpr int32_t DRFC_ERR_DATA = -3;      // the recognition data for the language is missing
constexpr int32_t DRFC_ERR_OPEN = -4;      // the output cannot be created
constexpr int32_t DRFC_ERR_IMAGE = -5;     // a page image that cannot be used
constexpr int32_t DRFC_ERR_RECOGNIZE = -6; // text recognition failed
constexpr int32_t DRFC_ERR_WRITE = -7;     // the output could not be written
constexpr int32_t DRFC_ERR_DISK_FULL = -8; // the output could not be written: no space left
constexpr int32_t DRFC_ERR_MEMORY = -9;

// Mode types of DRFC_exmodeset.
constexpr int32_t DRFC_MODE_NORMAL = 0;
constexpr int32_t DRFC_MODE_OCR = 1;              // as the OCR add-on passes it; same as normal
constexpr int32_t DRFC_MODE_HIGH_COMPRESSION = 2; // stronger JPEG compression of page pictures

// Language values of DRFC_exmodeset, with code page 0 unless noted.
constexpr int32_t DRFC_LANG_ENGLISH = 2;
constexpr int32_t DRFC_LANG_JAPANESE = 3;
constexpr int32_t DRFC_LANG_CHINESE = 4;    // simplified
constexpr int32_t DRFC_LANG_FRENCH = 8;     // with code page 3: Russian
constexpr int32_t DRFC_LANG_ITALIAN = 16;
constexpr int32_t DRFC_LANG_GERMAN = 32;
constexpr int32_t DRFC_LANG_SPANISH = 64;   // code page 0 or 1
constexpr int32_t DRFC_LANG_DUTCH = 128;
constexpr int32_t DRFC_LANG_PORTUGUESE = 256;

// Option word of DRFC_exopen and DRFC_changeoption. Bits the engine does not name are
// carried and ignored.
constexpr int32_t DRFC_OPT_SEARCHABLE = 0x1;   // add the invisible text layer
constexpr int32_t DRFC_OPT_SKEW = 0x2;         // the caller corrects skew (no effect here)
constexpr int32_t DRFC_OPT_ORIENTATION = 0x4;  // the caller corrects orientation (no effect here)
constexpr int32_t DRFC_OPT_OWN_FORM = 0x100;   // written in the system's own form
constexpr int32_t DRFC_OPT_LANDSCAPE = 0x200;  // this page image was turned a quarter left to
                                               // portrait; it is written in its landscape position

// Sub-mode parameter blocks: int16 version 1, int16 size of the block, int32 values.
struct DRFCSUBMODE0 {
    int16_t version = 1;
    int16_t size = 8;
    int32_t values[1] = {5};
};
struct DRFCSUBMODE30 {
    int16_t version = 1;
    int16_t size = 12;
    int32_t values[2] = {1024, 0};
};
struct DRFCSUBMODE150 {
    int16_t version = 1;
    int16_t size = 16;
    int32_t values[3] = {17, 0, 0};
};
constexpr int32_t DRFC_SUBMODE_0 = 0;
constexpr int32_t DRFC_SUBMODE_30 = 30;
constexpr int32_t DRFC_SUBMODE_150 = 150; // after DRFC_exopen: the output is a PDF

// Starts a job. `dictionaryFolder` ends in "/" and must be an existing folder; recognition
// data found there (or in its "tessdata" sub-folder) is preferred to the system's.
int32_t DRFC_changepath(const char* dictionaryFolder);
// Mode type, language value and code page; fails when the language has no data.
int32_t DRFC_exmodeset(int32_t modeType, int32_t language, int32_t codePage);
// One of the three sub-modes with its block; the values are checked, not used.
int32_t DRFC_submodeset(int32_t subMode, const void* block);
// Opens the output at `path` with the option word; `reserved` is 0. Without a later
// DRFC_submodeset 150 the output is a UTF-8 text file of the recognised text.
int32_t DRFC_exopen(const char* path, int32_t option, int32_t reserved);
// Creator and producer entries of the PDF output (UTF-8); without this call the output
// carries neither.
int32_t DRFC_PDFcreator(const char* creator, const char* producer);
// Thumbnail of the next page: the bytes of a baseline JPEG file and its size in pixels;
// the last two arguments are 1 and 1.
int32_t DRFC_PDFthumbnail(const unsigned char* jpeg, int32_t byteCount, int32_t width, int32_t height,
                          int32_t reserved1, int32_t reserved2);
// Replaces the option word for the pages that follow. No result to use.
int32_t DRFC_changeoption(int32_t option);
// Writes one page from `image` (any of the three pixel types; a resolution of 0 counts as
// 72 dpi); `reserved` is 0.
int32_t DRFC_spmake(const DRTIMG* image, int32_t reserved);
// Ends the job; with `discard` 0 the output is written, otherwise it is dropped.
int32_t DRFC_exclose(int32_t discard);
// After DRFC_exopen: `canceled(context)` is asked, from the job's thread, while a page's text
// is recognised; a non-zero answer stops the page at once, and DRFC_spmake answers
// DRFC_ERR_CANCELED (the caller then closes the job, discarding it). Null: no test.
constexpr int32_t DRFC_ERR_CANCELED = -10;
using DRFC_CANCELTEST = int32_t (*)(void* context);
int32_t DRFC_setcanceltest(DRFC_CANCELTEST canceled, void* context);

// Orientation and skew of a page. `orientation` receives the clockwise turn in degrees
// (0, 90, 180 or 270) that makes the page upright, `skew` the tilt of its lines in radians,
// counter-clockwise positive; either may be null when not wanted. A value that cannot be
// measured (a page without text) is reported as 0. Answers 0 or above when the values were
// written, a negative DRFC_ERR_ code otherwise. The skew is measured on the page as the
// orientation would turn it.
int32_t DRFD_spdetect(const DRTIMG* image, int32_t* orientation, double* skew);
// Fills `destination` (a block of sizeof(DRTIMG), not yet initialised) with a new record:
// `source` turned clockwise by `turnDegrees` (0, 90, 180, 270, or their negatives), then
// rotated clockwise by `skew` radians, which straightens a page whose detected skew it is.
// The pixel type and resolution are kept (swapped for quarter turns); new corners are white.
int32_t DRFF_spcorrect(const DRTIMG* source, DRTIMG* destination, int32_t turnDegrees, double skew);
// Frees what DRFF_spcorrect put into the block and clears it; the block is the caller's.
int32_t DRFF_spfreeimage(DRTIMG* image);
