// The system's only way into PDF files: whether a file opens, its page count, page size,
// creator entry and password type, and pages as images or as page-image records. Every
// call opens the file, does its work and closes it again, except that page-image records
// keep each thread's last file open for its next page until closeKeptReaders(); any thread
// may call at any time.
//
// Images are QImage values (a null image stands for "none"). Page-image records come in two
// kinds that are given back differently: one rendered by the page-image library
// (newDRTIMGFromPDF, given back with releaseNativeDRTIMG) and one built here from an image
// (newDRTIMGFromCGImage, given back with releaseDRTIMG).
#pragma once

#include "platform/pdf/DRTIMG.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <functional>

class VWNWUtility {
public:
    VWNWUtility() = delete;

    // Keys of the page metadata of newCGImageFromPDF (the image properties' DPI keys).
    static const QString kDPIWidthKey;  // "DPIWidth"
    static const QString kDPIHeightKey; // "DPIHeight"

    // Closes the files threads keep open for their next page; later calls open and close their
    // file each time. Called at the program's end, once the pools that draw pages have
    // stopped and while the PDF engine is whole: a thread ending later would otherwise close
    // its file after the engine's globals are gone.
    static void closeKeptReaders();
    // Closes the file the calling thread keeps open. For page drawings on a thread the program
    // does not end itself (a shared pool's, which may end after the PDF engine is gone).
    static void closeThreadReader();

    // Told, on the reading thread, of every opening of a PDF and every page drawn, with the
    // file's path; for tests that look at which thread reads. None (the default) costs nothing.
    using ReadingObserver = std::function<void(const QString& path)>;
    static void setReadingObserver(ReadingObserver observer);

    static bool isDRFPDF(const QString& path);
    // Whether the page can be rendered as a page image; the library answers without drawing it.
    static bool canCreatePageImageFromPDF(const QString& path, int page);
    // The number of the first page that cannot be rendered, 0 when every page can, -1 when the
    // file does not open; one reading of the file for all its pages.
    static int firstPageWithoutImageInPDF(const QString& path);
    // -1 when the file does not open.
    static int pdfPageNum(const QString& path);
    // The entry as text; null when the file does not open or the entry is missing, empty or
    // not valid text. Type 0 is the creator.
    static QString pdfMetadata(const QString& path, int type);
    // 0 and the size in points as the page is shown; -1 (size untouched) otherwise.
    static int pageSizeAtPath(const QString& path, int page, QSizeF* pageSize);
    // Every page's size as pageSizeAtPath gives it, in page order, from one reading of the file
    // (an invalid size for a page whose size cannot be read); empty when the file does not open.
    static QList<QSizeF> pageSizesOfPDF(const QString& path);
    // 0 none, positive protected; -1 for an empty path or when the crypt info is not known.
    static int pdfPasswordType(const QString& path);
    // What the owner's permissions refuse: kDeniesPrinting | kDeniesChanges, 0 for a file
    // that allows all (or is not protected), -1 when it cannot be read. Turning, taking out or
    // putting its pages into another PDF counts as a change; a file that needs its open
    // password denies both.
    static constexpr int kDeniesPrinting = 0x1;
    static constexpr int kDeniesChanges = 0x2;
    static int pdfDeniedPermissions(const QString& path);

    static QImage newCGImageFromPDF(const QString& path, int page);
    // `outMetadata`, when given, receives exactly the two DPI keys of the rendering.
    static QImage newCGImageFromPDF(const QString& path, int page, QVariantMap* outMetadata);
    static QImage newNSImageFromPDF(const QString& path, int page);
    // Resized so that the longer side has `pixel` pixels.
    static QImage newNSImageFromPDF(const QString& path, int page, int pixel);

    static QImage newCGImageFromDRTIMG(const DRTIMG* record);
    static DRTIMG* newDRTIMGFromPDF(const QString& path, int page);
    // Rendered at the whole resolution that makes the longer side at least `pixel` pixels: a
    // picture of the size it is shown at, not of the size it is printed at.
    static DRTIMG* newDRTIMGFromPDF(const QString& path, int page, int pixel);
    static DRTIMG* newDRTIMGFromCGImage(const QImage& image, int xdpi, int ydpi);
    static void releaseDRTIMG(DRTIMG* record);
    static void releaseNativeDRTIMG(DRTIMG* record);

    // Redraws the image at its pixel size, shrunk so that neither side exceeds `limit`.
    static void scaleDownImageWithQuality(QImage* image, float limit);
};
