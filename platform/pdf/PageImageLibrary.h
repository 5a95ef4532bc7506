// The page-image library: opens PDF files, reports page counts, sizes, the creator entry
// and the encryption, renders pages into page-image records, and writes a PDF made of
// pages of other PDFs. Reading goes through Poppler, writing through qpdf.
//
// Paths are UTF-8 file-system paths. Every operation answers 0 (VWNW_OK) for success and
// one of the VWNW_ERR_ codes otherwise; no exception leaves the library. A reader handle
// belongs to one thread at a time; different handles may be used on different threads.
#pragma once

#include "platform/pdf/DRTIMG.h"

#include <cstdint>

struct VWNWReader;
struct VWNWEditor;
using VWNWHANDLE = VWNWReader*;
using VWNWEDITHANDLE = VWNWEditor*;

// Result codes.
constexpr int32_t VWNW_OK = 0;
constexpr int32_t VWNW_ERR_PARAM = -1;       // null handle, null out-address or bad argument
constexpr int32_t VWNW_ERR_OPEN = 1;         // the file is missing or cannot be read
constexpr int32_t VWNW_ERR_FORMAT = 2;       // not a PDF, or damaged beyond repair (no pages)
constexpr int32_t VWNW_ERR_PASSWORD = 3;     // needs a password to open; the handle still comes back
constexpr int32_t VWNW_ERR_PAGE = 4;         // no such page, or no page selected
constexpr int32_t VWNW_ERR_RENDER = 5;       // the page could not be rendered
constexpr int32_t VWNW_ERR_NOT_FOUND = 6;    // the metadata entry is missing or empty
constexpr int32_t VWNW_ERR_MEMORY = 7;       // an allocation failed or a page is too large
constexpr int32_t VWNW_ERR_WRITE = 8;        // the output could not be written
constexpr int32_t VWNW_ERR_DISK_FULL = 3005; // the output could not be written: no space left

// Metadata entry types of VWNWread_metadata.
constexpr int32_t VWNW_META_CREATOR = 0;

// Crypt-info record. Clear it before the call.
struct VWNWCRYPTINFO {
    int32_t encrypted;         // 1 when the file is encrypted
    int32_t needsUserPassword; // 1 when it cannot be opened without a password
    int32_t denied;            // VWNW_DENIES_ bits: what the owner's permissions refuse
    int32_t reserved2;
    int32_t passwordType;      // VWNW_PASSWORD_ value
};

constexpr int32_t VWNW_PASSWORD_NONE = 0;
constexpr int32_t VWNW_PASSWORD_USER = 1;  // an open password is needed
constexpr int32_t VWNW_PASSWORD_OWNER = 2; // encrypted with permissions only; opens without one

// Bits of VWNWCRYPTINFO::denied. A file that needs its open password denies all.
constexpr int32_t VWNW_DENIES_PRINT = 0x1;    // no printing
constexpr int32_t VWNW_DENIES_CHANGE = 0x2;   // no changes to the document
constexpr int32_t VWNW_DENIES_COPY = 0x4;     // no copying of its text and pictures
constexpr int32_t VWNW_DENIES_ASSEMBLE = 0x8; // no pages inserted, turned or taken out

// One output page of VWNWedit_addpage.
struct VWNWADDPAGE {
    VWNWHANDLE reader;    // source PDF, open with VWNWread_open
    uint32_t flags;       // VWNW_ADDPAGE_TURN | clockwise quarter turns (0 to 3)
    uint16_t page;        // source page, 1-based
    uint16_t page2;       // the same page number again
    uint8_t reserved[12]; // zero
};

constexpr uint32_t VWNW_ADDPAGE_TURN = 4;
constexpr uint32_t VWNW_ADDPAGE_QUARTER_MASK = 3;

// --- reading ---------------------------------------------------------------------------

// Opens `path`. `reserved1` and `reserved2` are 0. The error is VWNW_OK when the file opened.
// A file that needs a password answers VWNW_ERR_PASSWORD together with a handle, so that its
// crypt info can still be read. A handle that comes back is always closed again.
VWNWHANDLE VWNWread_open(const char* path, int32_t reserved1, int32_t reserved2, int32_t* error);
// Closes the reader and clears the handle.
int32_t VWNWread_close(VWNWHANDLE* handle);
int32_t VWNWread_pagenum(VWNWHANDLE handle, int32_t* count);
// Selects page `page` (1-based). A failed selection leaves no page selected.
int32_t VWNWread_seek(VWNWHANDLE handle, int32_t page);
// Width and height of the selected page in points as it is shown (its /Rotate applied).
int32_t VWNWread_pagesize(VWNWHANDLE handle, float* width, float* height);
// Renders the selected page. `xdpi` and `ydpi` of 0 let the library choose: a page that is
// one full-page picture is rendered at that picture's resolution, any other at 300 dpi.
// Either way the resolution is lowered so that no side exceeds 10500 pixels and the whole
// holds at most 48 megapixels. Pages of plain black and white become 1-bit records, grey
// pages 8-bit grey, others 24-bit colour. The record is freed with VWNW_memfree.
// A drawing is bounded in time and work: VWNW_ERR_MEMORY when the page's pictures declare
// more than 256 million samples together (drawing them would take many seconds, however
// short the file), VWNW_ERR_RENDER when the drawing takes longer than 2 seconds.
DRTIMG* VWNWread_pageimage(VWNWHANDLE handle, int32_t xdpi, int32_t ydpi, int32_t* error);
// Whether VWNWread_pageimage can render the selected page at the library's own resolution,
// answered without drawing it: VWNW_OK, or the error that rendering would give (a lack of
// memory, pictures too large and a drawing too long are not foreseen).
int32_t VWNWread_pagecheck(VWNWHANDLE handle);
// The entry as a zero-terminated string of 32-bit characters, freed with VWNW_memfree.
int32_t VWNWread_metadata(VWNWHANDLE handle, int32_t type, char32_t** value);
int32_t VWNWread_cryptinfo(VWNWHANDLE handle, VWNWCRYPTINFO* info);
// Frees a record of VWNWread_pageimage or a string of VWNWread_metadata; null is ignored.
void VWNW_memfree(void* pointer);

// --- writing ---------------------------------------------------------------------------

// Starts a new output PDF at `path`; `reserved` is 0. Null when `path` is empty.
VWNWEDITHANDLE VWNWedit_start(const char* path, int32_t reserved);
// Appends the pages in array order, each turned clockwise by its quarter turns. The output
// takes the document information (creator, producer, ...) of the first source used.
// After a failure here the job writes nothing: VWNWedit_end answers that failure.
int32_t VWNWedit_addpage(VWNWEDITHANDLE edit, const VWNWADDPAGE* entries, int32_t count);
// With `discard` 0, writes the output: into a new file beside the target, renamed over it
// only when complete, so a failure leaves an existing file as it was. Any other `discard`
// value drops the job without writing. A job without pages, or one whose VWNWedit_addpage
// failed, writes nothing and answers an error. The handle is cleared either way. The source
// readers may be closed only after this call.
int32_t VWNWedit_end(VWNWEDITHANDLE* edit, int32_t discard);
