// Creates PDF and text files from a list of pages through the capture engine: each page is
// rendered or loaded, optionally turned upright and straightened, recognised in the job's
// language and written. PDFs written from image files and from the system's own PDFs carry
// the creator entry "Ralvo SC%04X", the producer "Lumeno" and page thumbnails; only such
// PDFs (besides image files) count as the system's own material when pages are added later.
// The same class checks files against the engine's size and resolution limits.
//
// The engine runs one job at a time (a second thread waits for the first). Intermediate
// files live in private folders inside the process's temporary folder and are removed
// before an operation returns.
#pragma once

#include "pdfutility/capture/DRFCaptureSaveError.h"
#include "pdfutility/capture/DRFCSaveInfo.h"
#include "platform/pdf/DRTIMG.h"

#include <QString>

class DRFCaptureUtility {
public:
    DRFCaptureUtility() = delete;

    // How a page image is given back.
    static constexpr int kImageNative = 0;    // rendered by the page-image library
    static constexpr int kImageBuilt = 1;     // built from an image here
    static constexpr int kImageCorrected = 2; // made by the engine's correction

    // Check bits.
    static constexpr int kSizeTooSmallOrLarge = 0x2; // a side outside 16..9600
    static constexpr int kSizeOverLimit = 0x1;       // with 0x2: a side over 10500
    static constexpr int kUnreadable = 0x10;

    // Writes the job's PDF: the pages that must be made anew (pictures) are captured into a
    // cache PDF, then every page is assembled in order with the user's turns. For a PDF
    // output a page of a PDF file is copied as it is, with its content, text, fonts and size;
    // recognition and corrections apply to the pictures only. `err` receives a capture save
    // error. A job cancelled through its cancel test writes nothing and answers true with
    // error 0; `written` tells whether a file was written, so that callers never list a
    // cancelled output as saved.
    static bool savePDF(DRFCSaveInfo& info, const QString& cacheDirectory, int* err, bool* written = nullptr);
    // Whether the job's page is copied from its PDF as it is (true) or made anew from a
    // rendering or a picture by the capture (false).
    static bool isKeptPage(const DRFCSaveInfo& info, const DRFCSavePage& page);
    // The capture into a cache PDF in a private folder; its path, or null. `canceled` tells
    // whether the job was cancelled (then nothing is written either).
    static QString createCachePDF(DRFCSaveInfo& info, const QString& cacheDirectory, bool* canceled = nullptr);
    // The capture itself into the job's `filepath`. A cancelled job writes nothing and
    // answers true.
    static bool execDRFCapture(const DRFCSaveInfo& info, const QString& cacheDirectory, bool* canceled = nullptr);
    // Hands the engine a JPEG thumbnail (longer side 106) of the page for the next page.
    static bool createPDFThumbnail(const DRTIMG* image, const QString& cacheDirectory, int angle);
    static void releaseDRTIMG(DRTIMG* image, int imageType);
    static void languageOfRegionCode(int regionCode, int* outLanguage, int* outCodepage);

    // 0 when both sides are 16..9600, 3 when one exceeds 10500, else 2; 16 unreadable.
    static int isValidSizeAtPath(const QString& path, int page, bool includePDF);
    static int isValidSizeAtPath(const QString& path, bool includePDF);
    // 0x8 bilevel, 0x4 resolution outside 75..600, 0x1 a side over 10500; 16 unreadable.
    static int isValidImageAtPath(const QString& path, int flags, bool includePDF);
    static int isValidPdfImage(const QString& path);
    static bool isCompatiblePDF(const QString& path);
    static int vwnwErrorToDRFCaptureSaveError(int result);

    // Quarter-turn code of an add-page entry for a page angle: 3 for 90, 2 for 180, 1 for 270.
    static int quarterTurnCode(int angle);
    // The recognition data folder of a job: its `dictpath` or the application's resources.
    static QString dictionaryFolder(const DRFCSaveInfo& info);
};
