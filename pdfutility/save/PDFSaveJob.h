// The save job of the PDF save dialog: writes image files made from images and PDF pages,
// copies of the sources in their own format, or PDFs through the capture engine (one per
// page, or one for all pages, possibly behind the pages of an existing PDF). Every output
// gets a name that no file has yet; nothing existing is overwritten or deleted.
//
// The job runs on the progress window's worker thread. It works on the dialog's values as
// they were at OK (captured into the job before it starts), reports progress and sees the
// user's cancel through a PDFSaveJobProgress, and lists the files it wrote, in order.
#pragma once

#include "common/util/FileUtility.h"
#include "pdfutility/capture/DRFCSaveInfo.h"
#include "pdfutility/settings/PDFSaveInfo.h"
#include "pdfutility/settings/PDFSaveSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The one error code a job hands back to the dialog.
enum PDFSaveError : int {
    kPDFSaveErrorNone = 0,
    kPDFSaveErrorDiskFull = 1,   // "IDS_ERROR_MSG_DISK_SPACE", critical
    kPDFSaveErrorFailed = 2,     // "IDS_ERROR_MSG_FAILED_TO_SAVE"
    kPDFSaveErrorTooLong = 3,    // "IDS_MSG_TOO_LONG_PATH_OR_FILENAME"
};

// File kinds of the dialog's pop-up.
enum PDFSaveFileKind : int {
    kFileKindJPEG = 0,
    kFileKindTIFF = 1,
    kFileKindPNG = 2,
    kFileKindPDFPerPage = 3,
    kFileKindPDFAdd = 4,
    kFileKindPDFAll = 5,
    kFileKindOriginal = 6,
};

// What the job is asked to do.
struct PDFSaveJobDictionary {
    int imageType = 0;                   // the file kind
    QString directoryPath;               // the target folder, with a dated sub-folder
    QList<PDFSaveInfo> sourceImages;     // one per file to write: image kinds only
    std::optional<DRFCSaveInfo> saveInfo; // the capture job: PDF kinds only
    int returnCode = kPDFSaveErrorNone;
    // The file that could not be written for want of space, with what it needed and what
    // its folder had; empty when the disk did not run full.
    QString failedPath;
    qint64 neededBytes = 0;
    qint64 freeBytes = -1;
};

// The progress window as the worker sees it. The job's capture jobs ask canceled() before
// each page.
class PDFSaveJobProgress {
public:
    virtual ~PDFSaveJobProgress() = default;
    virtual bool canceled() const = 0;
    virtual void incrementIndicator() = 0;
    virtual void setMessage1(const QString& message) = 0;
};

class PDFSaveJob {
public:
    // The dialog's values at OK.
    QString fileName;      // the name field's text
    bool useSourceName = false;
    PDFSaveSettings localSettings;
    QString cacheDirPath;  // the caller's temporary folder

    // Files written, in writing order; never a file that was not written.
    QStringList savedPathArray;

    // The worker: runs the job of the dictionary's kind and sets its returnCode.
    void run(PDFSaveJobDictionary& dictionary, PDFSaveJobProgress* progress);

    // Sources for the image kinds: a PDF item becomes one source per page (all kinds but 6).
    static int makeSaveDictionary(PDFSaveJobDictionary* dictionary, const QList<PDFSaveInfo>& items, int fileKind);
    // The capture job of the PDF kinds for the items.
    static DRFCSaveInfo createSaveInfo(const QString& pdfPath, const QList<PDFSaveInfo>& items, bool scanMode);
    // The first free path "name.ext", "name_0001.ext", ... from number `sequence`; null with
    // error 3 when a candidate is too long, error 2 when the numbers run out.
    static QString makeSequenceFilename(const QString& basePath, qint64 sequence, int* err);
    static QString sequenceCandidate(const QString& baseName, qint64 sequence);

    void saveToImageFile(PDFSaveJobDictionary& dictionary, int fileKind, PDFSaveJobProgress* progress,
                         int* err);
    bool doSaveImageToFileType(const PDFSaveInfo& item, const QString& path, int fileKind, int* err) const;
    void saveOriginalFormat(PDFSaveJobDictionary& dictionary, PDFSaveJobProgress* progress, int* err);
    bool saveSinglePDF(PDFSaveJobDictionary& dictionary, PDFSaveJobProgress* progress, int* err);
    void saveOnePDF(PDFSaveJobDictionary& dictionary);

    // What the outputs will take on disk, estimated from what the sources hold: a page kept
    // from a PDF its share of the file, a picture its file, a PDF page drawn as a picture its
    // pixels. Each output gets a margin for its own structure.
    static qint64 estimatedBytes(const QList<DRFCSavePage>& pages);
    static qint64 estimatedBytes(const PDFSaveInfo& source, int fileKind);
    // Free bytes where `path` (a file or folder, made or not yet) would lie; -1 when unknown.
    static qint64 freeBytes(const QString& path);
    // Replaces the free-space probe (null puts the real one back), for tests of a full disk.
    static void setFreeBytesProbe(std::function<qint64(const QString&)> probe);
    // False, with the file and the figures noted in the dictionary, when the folder of
    // `target` has less than `bytes` free.
    static bool hasRoomFor(const QString& target, qint64 bytes, PDFSaveJobDictionary& dictionary);
    // Notes `target` as the file a full disk stopped.
    static void noteDiskFull(const QString& target, PDFSaveJobDictionary& dictionary);

    // The file exists, is not hidden and is readable, and opens as a PDF or decodes as an image.
    static bool checkAvailable(const QString& path);
    static int checkSrcPDFSaveInfos(const QList<PDFSaveInfo>& sources);
    // Distinct source files that fail the check, each asked once; stops early on a cancel.
    static int checkSrcDRFCSavePages(const QList<DRFCSavePage>& pages, const PDFSaveJobProgress* progress);

    // A file error code (640 = out of space) and a capture save error as a save error.
    static int nsErrorToPDFSaveError(int code);
    // A writer's error: out of space or over quota is a full disk.
    static int nsErrorToPDFSaveError(const FileError& error);
    static int drfCaptureSaveErrorToPDFSaveError(int error);
    static float getJpegQualityValue(int jpegCompressionMode);
    QString drfCacheDirPath() const;
    // Message line 1 of the progress window: `done` files of `total`.
    static QString progressMessage(int done, int total);

private:
    void reportFile(PDFSaveJobProgress* progress, int done, int total, const QString& path);
};
