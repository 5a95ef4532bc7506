// The automatic image-correction engine's C interface.
//
// A run: ImageProcessStartUp() opens the engine's window over the owner window and returns at
// once; from then on the engine asks its host for everything through the callback table (the
// images, their EXIF data and sizes), hands every corrected image back through
// MRAPI_SaveImage, stores its window position and ends the run with MRAPI_ImageProcess_End.
// All callbacks are made on the thread that started the run (the main thread).
//
// One image: Mendra() corrects a bitmap in place, for printing and the print-project editor.
//
// Pictures cross as a BITMAPINFOHEADER and a pixel buffer: top-down rows of 8-bit samples,
// 24 bits per pixel (R, G, B) or 32 (R, G, B, A), each row padded to four bytes.
#pragma once

#include "platform/mendra/BitmapInfoHeader.h"

#include <cstdint>

extern "C" {

// The engine window's place in the engine's coordinates: X and Y from the left and the top of
// the main screen. All zero: no place is known.
struct MendraWindowPos {
    int32_t X;
    int32_t Y;
    int32_t cx;
    int32_t cy;
};

// The per-image record of MRAPI_GetImage and MRAPI_SaveImage (24 bytes).
struct MendraImageData {
    uint32_t width;         // wanted (GetImage: 0 for full size) or given width in pixels
    uint32_t height;
    uint32_t reserved8;     // 8 when an image is delivered
    uint32_t reserved12;    // 0 when an image is delivered
    uint32_t index;         // the image's index when delivered
    uint8_t customProcessed; // non-zero: the saved image is marked custom processed in its EXIF
    uint8_t padding[3];
};
static_assert(sizeof(MendraImageData) == 24, "the image record is 24 bytes");

// The platform's file-system reference record; no profile is offered, so it stays opaque.
struct MendraProfileRef {
    uint8_t hidden[80];
};

typedef uint32_t (*MRAPI_GetImageCountProc)(uint32_t* count);
typedef uint32_t (*MRAPI_GetImageFileNameProc)(uint32_t index, char** name, char** path);
typedef uint32_t (*MRAPI_ReleaseImageFileNameProc)(uint32_t index, char* name, char* path);
typedef uint32_t (*MRAPI_GetImageProc)(uint32_t index, MendraImageData* data, BITMAPINFOHEADER** header,
                                       void** pixels);
typedef uint32_t (*MRAPI_SaveImageProc)(uint32_t index, const char* name, const char* folder, uint32_t format,
                                        MendraImageData* data, BITMAPINFOHEADER* header, void* pixels);
typedef uint32_t (*MRAPI_ReleaseImageProc)(uint32_t index);
typedef uint32_t (*MRAPI_GetSourceProfileNameProc)(uint32_t index, MendraProfileRef* profile);
typedef uint32_t (*MRAPI_ReleaseSourceProfileNameProc)(uint32_t index, MendraProfileRef profile);
typedef uint32_t (*MRAPI_GetExifHeaderProc)(uint32_t index, void** data, uint32_t* size);
typedef uint32_t (*MRAPI_ReleaseExifHeaderProc)(uint32_t index, void* data);
typedef uint32_t (*MRAPI_GetImageSizeProc)(uint32_t index, uint32_t* width, uint32_t* height, uint32_t* xRes,
                                           uint32_t* yRes);
typedef uint32_t (*MRAPI_ImageProcess_EndProc)(void);
typedef uint32_t (*MRAPI_ProcessEventProc)(void* event);
typedef uint32_t (*MRAPI_SaveWindowPosProc)(MendraWindowPos* position);
typedef uint32_t (*MRAPI_GetErrorStatusProc)(uint32_t code, uint32_t* type, char** message, char** caption);
typedef uint32_t (*MRAPI_GetDefaultSavePathProc)(uint32_t index, char** name, char** path);
typedef uint32_t (*MRAPI_ReleaseDefaultSavePathProc)(uint32_t index, char* name, char* path);
typedef uint32_t (*MRAPI_SetImageFileNameProc)(uint32_t index, const char* name, const char* path);
typedef uint32_t (*MRAPI_GetImageExProc)(uint32_t index, MendraImageData* data, BITMAPINFOHEADER** header,
                                         void** pixels, const char* path);
typedef uint32_t (*MRAPI_ReleaseImageExProc)(uint32_t index);
typedef uint32_t (*MRAPI_OpenHelpProc)(char** text, uint32_t errorCode, uint32_t helpId);
typedef void (*MRAPI_ImageProcess_EndExProc)(uint32_t flag);

// 24 slots in this order; slots 20 and 21 are null.
struct MendraCallbackTable {
    MRAPI_GetImageCountProc getImageCount;                 // 0
    MRAPI_GetImageFileNameProc getImageFileName;           // 1
    MRAPI_ReleaseImageFileNameProc releaseImageFileName;   // 2
    MRAPI_GetImageProc getImage;                           // 3
    MRAPI_SaveImageProc saveImage;                         // 4
    MRAPI_ReleaseImageProc releaseImage;                   // 5
    MRAPI_GetSourceProfileNameProc getSourceProfileName;   // 6
    MRAPI_ReleaseSourceProfileNameProc releaseSourceProfileName; // 7
    MRAPI_GetExifHeaderProc getExifHeader;                 // 8
    MRAPI_ReleaseExifHeaderProc releaseExifHeader;         // 9
    MRAPI_GetImageSizeProc getImageSize;                   // 10
    MRAPI_ImageProcess_EndProc imageProcessEnd;            // 11
    MRAPI_ProcessEventProc processEvent;                   // 12
    MRAPI_SaveWindowPosProc saveWindowPos;                 // 13
    MRAPI_GetErrorStatusProc getErrorStatus;               // 14
    MRAPI_GetDefaultSavePathProc getDefaultSavePath;       // 15
    MRAPI_ReleaseDefaultSavePathProc releaseDefaultSavePath; // 16
    MRAPI_SetImageFileNameProc setImageFileName;           // 17
    MRAPI_GetImageExProc getImageEx;                       // 18
    MRAPI_ReleaseImageExProc releaseImageEx;               // 19
    void* reserved20;                                      // 20
    void* reserved21;                                      // 21
    MRAPI_OpenHelpProc openHelp;                           // 22
    MRAPI_ImageProcess_EndExProc imageProcessEndEx;        // 23
};
static_assert(sizeof(MendraCallbackTable) == 24 * sizeof(void*), "the callback table has 24 slots");

// Mode flags of a run.
enum : uint32_t {
    kMendraFlagCorrect = 6,     // correction, started from the library
    kMendraFlagCorrectWS = 7,   // correction, asked for by a print project
    kMendraFlagEffect = 8,      // effects, from the library
    kMendraFlagEffectWS = 9,    // effects, from a print project
};

// Save formats of MRAPI_SaveImage: 4 TIFF, anything else JPEG.
enum : uint32_t { kMendraSaveJPEG = 2, kMendraSaveTIFF = 4 };

// Flags of the one-image function.
enum : uint32_t {
    kMendraCorrect = 0x1,   // automatic correction
    kMendraRedEye = 0x2,    // red-eye removal
    kMendraUseExif = 0x4,   // temper the correction by the EXIF data (manual white balance, night scene)
};

// Results.
enum : uint32_t {
    kMendraOK = 0,
    kMendraFailed = 1,
    kMendraBusy = 2,        // a run is open already
    kMendraBadArgument = 3,
};

// Opens the engine's window and starts a run; kMendraOK when it started. `owner` is the
// window the engine runs over (a QWidget*, may be null). The table and the position record
// must stay valid until MRAPI_ImageProcess_End.
uint32_t ImageProcessStartUp(void* owner, MendraWindowPos* position, MendraCallbackTable* table, uint32_t flag);

// Corrects the bitmap in place. `object` is unused (it carried the caller's window); `bits`
// the bits per sample (8); `rgb` unused; the EXIF block (may be null) an APP1 segment;
// `noise` and `vivid` add noise reduction and more saturation; `ratio` the strength in
// percent (100 full); `process` unused.
uint32_t Mendra(void* object, uint32_t flag, uint32_t bits, uint32_t rgb, BITMAPINFOHEADER* header, void* pixels,
                const void* exif, uint32_t exifSize, uint32_t noise, uint32_t vivid, uint32_t ratio,
                uint32_t process);
}
