/*
 * Turns chosen images and PDF pages into image files, copies or PDFs, one output at a time. run
 * picks a branch by file kind once the sources are checked, and each output then takes the same
 * steps: find a free name, compare its estimated size with the free space, write it, list its
 * path. The order matters: the name search sees files already on disk, and the space check sees
 * what earlier outputs took. Errors end up as one code in the dictionary's returnCode, and a full
 * disk also leaves its path and figures there. A cancel ends the loops without an error.
 */
#include "pdfutility/save/PDFSaveJob.h"

#include "common/image/CGImageUtility.h"
#include "common/util/FileUtility.h"
#include "pdfutility/PdfUtilityFramework.h"
#include "pdfutility/capture/DRFCaptureUtility.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "platform/imageio/ImageProperties.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <QHash>
#include <QMutex>

#include <limits>
#include <sys/stat.h>

namespace {

// isValidPath answers with bits for the checks that failed, so a non-zero result under this mask
// means too long, not valid.
constexpr quint32 kNameChecks = kPathNameLength | kPathLength;
// Exclusive end of the name search: the highest number tried is 2147483646.
constexpr qint64 kLastSequence = std::numeric_limits<qint32>::max();

// Goes by the suffix alone and does not open the file: "A.PDF" counts as a PDF, "a.pdf.bak" does
// not.
bool isPdf(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

// The name must be relative: QDir::filePath returns an absolute one as it is, without the folder.
QString joined(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// A path taken by anything, a dangling link included.
bool taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

namespace ip = platform::imageprops;

// The image layer's type identifier of an image kind; null for the other kinds.
QString typeOfKind(int fileKind)
{
    switch (fileKind) {
    case kFileKindJPEG: return ip::kTypeJPEG;
    case kFileKindTIFF: return ip::kTypeTIFF;
    case kFileKindPNG: return ip::kTypePNG;
    default: return QString();
    }
}

// EXIF orientation of an item's turn (modulo 360, sign kept): 90/-270 -> 8, 180/-180 -> 3,
// 270/-90 -> 6, anything else 1.
int orientationOfAngle(int angle)
{
    // In C++ the remainder keeps the sign of the angle, hence the paired cases: 450 leaves 90 and
    // gives 8, -450 leaves -90 and gives 6. A turn such as 45 falls through to 1, which means no
    // turn.
    switch (angle % 360) {
    case 90:
    case -270:
        return 8;
    case 180:
    case -180:
        return 3;
    case 270:
    case -90:
        return 6;
    default:
        return 1;
    }
}

// Must cover the same kinds as typeOfKind: saveToImageFile stops on a null type but uses the
// extension unchecked. The dot is included because the result is appended straight to a base name.
QString extensionOfKind(int fileKind)
{
    switch (fileKind) {
    case kFileKindJPEG: return QStringLiteral(".jpg");
    case kFileKindTIFF: return QStringLiteral(".tif");
    case kFileKindPNG: return QStringLiteral(".png");
    default: return QString();
    }
}

// Room a written file needs beyond its pages: its header, tables and document information.
constexpr qint64 kOutputMargin = 64 * 1024;

// Guards freeBytesProbe, which one thread may replace while a worker reads it. The static is built
// on first use, and C++ makes that happen once even with several threads.
QMutex& probeLock()
{
    static QMutex lock;
    return lock;
}

// Hands out a reference to the one shared probe, so hold probeLock while reading or assigning it.
// An empty function means that the real disk is asked.
std::function<qint64(const QString&)>& freeBytesProbe()
{
    static std::function<qint64(const QString&)> probe;
    return probe;
}

// The nearest folder of `path` that exists: a dated sub-folder may not be made yet.
QString existingFolderOf(const QString& path)
{
    QFileInfo info(path);
    QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    // Climbs until a folder exists: for "/out/day/a.jpg" with only "/out" made, it starts at
    // "/out/day" and ends at "/out".
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        // At the root the parent is the root itself; without this stop, a root that is not there
        // would keep the loop going for ever.
        if (up == folder)
            break;
        folder = up;
    }
    return folder;
}

void setError(int* err, int code)
{
    if (err)
        *err = code;
}

// The save error of a write: a failure that the writer gave no reason for still fails.
int writeError(bool ok, const FileError& error)
{
    // Success wins over whatever the error object holds; the error is read only after a failed
    // write.
    if (ok)
        return kPDFSaveErrorNone;
    const int mapped = PDFSaveJob::nsErrorToPDFSaveError(error);
    return mapped == kPDFSaveErrorNone ? kPDFSaveErrorFailed : mapped;
}

} // namespace

// Number 0 keeps the plain name, 7 gives "name_0007" and 12345 gives "name_00012345". Zero padding
// keeps names of the same width in number order when sorted as text.
QString PDFSaveJob::sequenceCandidate(const QString& baseName, qint64 sequence)
{
    if (sequence == 0)
        return baseName;
    if (sequence <= 9999)
        return baseName + QString::asprintf("_%04lld", sequence);
    if (sequence <= 99999999)
        return baseName + QString::asprintf("_%08lld", sequence);
    return baseName + QString::asprintf("_%12lld", sequence);
}

// Nothing is created here, so two calls in a row give the same path; callers write one output
// before they search for the next name. err is required: with a null err the search does not run
// and the path is null.
QString PDFSaveJob::makeSequenceFilename(const QString& basePath, qint64 sequence, int* err)
{
    if (!err)
        return {};
    *err = kPDFSaveErrorNone;
    const QFileInfo info(basePath);
    const QString folder = info.path();
    // Only the last suffix is split off, so "scan.v2.pdf" is numbered as "scan.v2_0001.pdf".
    const QString baseName = info.completeBaseName();
    const QString extension = info.suffix();
    for (qint64 n = std::max<qint64>(sequence, 0); n < kLastSequence; ++n) {
        QString candidate = sequenceCandidate(baseName, n);
        if (!extension.isEmpty())
            candidate += QLatin1Char('.') + extension;
        // Tested again for each candidate because the number lengthens the name: a base that fits
        // alone may fail once "_0001" is added.
        if (FileUtility::isValidPath(folder, candidate, kNameChecks) & kNameChecks) {
            *err = kPDFSaveErrorTooLong;
            return {};
        }
        const QString path = joined(folder, candidate);
        if (!taken(path))
            return path;
    }
    *err = kPDFSaveErrorFailed;
    return {};
}

// A JPEG and a three-page PDF give 4 sources, or 2 for kFileKindOriginal, where the PDF stays
// whole. The page entries made here have no turn and no crop, and a PDF that reports no pages adds
// nothing. With a null dictionary only the count is returned.
int PDFSaveJob::makeSaveDictionary(PDFSaveJobDictionary* dictionary, const QList<PDFSaveInfo>& items, int fileKind)
{
    QList<PDFSaveInfo> sources;
    for (const PDFSaveInfo& item : items) {
        if (!isPdf(item.filePath()) || fileKind == kFileKindOriginal) {
            sources.append(item);
            continue;
        }
        const int count = VWNWUtility::pdfPageNum(item.filePath());
        for (int page = 1; page <= count; ++page)
            sources.append(PDFSaveInfo(item.filePath(), page));
    }
    if (dictionary)
        dictionary->sourceImages = sources;
    return int(sources.size());
}

// In scan mode a PDF item stands for the whole file and becomes one entry per page, while an image
// takes its turn and crop along. Otherwise each item gives exactly one entry, with its own page
// number and turn but without the crop.
DRFCSaveInfo PDFSaveJob::createSaveInfo(const QString& pdfPath, const QList<PDFSaveInfo>& items, bool scanMode)
{
    DRFCSaveInfo info;
    info.setFilepath(pdfPath);
    // The same value that saveOnePDF picks for "pdf". saveOnePDF sets the type anew from the final
    // name, while saveSinglePDF copies it to each page's job.
    info.setFileType(0);
    for (const PDFSaveInfo& item : items) {
        const bool pdf = isPdf(item.filePath());
        if (scanMode && pdf) {
            const int count = VWNWUtility::pdfPageNum(item.filePath());
            for (int page = 1; page <= count; ++page)
                info.addPage(DRFCSavePage(item.filePath(), page));
        } else if (scanMode) {
            info.addPage(DRFCSavePage(item.filePath(), 0, item.angle(), item.trimmingRect()));
        } else {
            info.addPage(DRFCSavePage(item.filePath(), pdf ? item.pdfPageNum() : 0, item.angle()));
        }
    }
    return info;
}

// The plain file tests come first, so a missing, hidden or unreadable file does not reach the PDF
// or image code. The suffix alone chooses between those two: PDF data in "x.jpg" is tried as an
// image.
bool PDFSaveJob::checkAvailable(const QString& path)
{
    if (!FileUtility::fileExistsAtPath(path) || FileUtility::isHiddenFileAtPath(path)
        || !FileUtility::hasReadablePermissionAtPath(path))
        return false;
    if (QFileInfo(path).suffix().toLower() == QLatin1String("pdf"))
        return VWNWUtility::isDRFPDF(path);
    return CGImageUtility::tryDecode(path);
}

// Counts per source, repeats included, so that run can compare the result with the list's size:
// for a, a, b with only a unusable the result is 2 of 3.
int PDFSaveJob::checkSrcPDFSaveInfos(const QList<PDFSaveInfo>& sources)
{
    int unusable = 0;
    for (const PDFSaveInfo& source : sources)
        unusable += checkAvailable(source.filePath()) ? 0 : 1;
    return unusable;
}

// Remembers the paths asked, so a 40-page PDF is opened for one check and adds at most 1. After a
// cancel the remaining files are uncounted and the result is only a lower bound.
int PDFSaveJob::checkSrcDRFCSavePages(const QList<DRFCSavePage>& pages, const PDFSaveJobProgress* progress)
{
    QSet<QString> asked;
    int unusable = 0;
    for (const DRFCSavePage& page : pages) {
        if (progress && progress->canceled())
            break;
        if (asked.contains(page.filePath()))
            continue;
        asked.insert(page.filePath());
        unusable += checkAvailable(page.filePath()) ? 0 : 1;
    }
    return unusable;
}

int PDFSaveJob::nsErrorToPDFSaveError(int code)
{
    if (code == 0)
        return kPDFSaveErrorNone;
    return code == 640 ? kPDFSaveErrorDiskFull : kPDFSaveErrorFailed;
}

// Codes of the file domain are mapped directly; codes of other domains go through changeErrCode
// first, since the same number may mean something else there.
int PDFSaveJob::nsErrorToPDFSaveError(const FileError& error)
{
    if (error.code == 0)
        return kPDFSaveErrorNone;
    if (error.domain == QLatin1String(FileError::kFileDomain))
        return nsErrorToPDFSaveError(int(error.code));
    const int code = FileUtility::changeErrCode(error);
    return code == FileUtility::kErrNoSpace || code == FileUtility::kErrQuota ? kPDFSaveErrorDiskFull
                                                                               : kPDFSaveErrorFailed;
}

// The capture engine has its own numbering: 1 is a full disk, and other non-zero codes become the
// general failure.
int PDFSaveJob::drfCaptureSaveErrorToPDFSaveError(int error)
{
    if (error == 0)
        return kPDFSaveErrorNone;
    return error == 1 ? kPDFSaveErrorDiskFull : kPDFSaveErrorFailed;
}

// Mode 1 and unknown modes share the middle quality 0.6, so an unexpected stored setting still
// gives a usable value.
float PDFSaveJob::getJpegQualityValue(int jpegCompressionMode)
{
    switch (jpegCompressionMode) {
    case 0: return 0.9f;
    case 2: return 0.3f;
    default: return 0.6f;
    }
}

// An empty cache folder stays empty; joined would otherwise make a relative "DRF" path under the
// working directory.
QString PDFSaveJob::drfCacheDirPath() const
{
    return cacheDirPath.isEmpty() ? QString() : joined(cacheDirPath, QStringLiteral("DRF"));
}

// A 1,000,000-byte PDF of 10 pages counts 100,001 bytes for each page taken; three of them plus
// the margin make 365,539. A PDF entry with page 0 counts the full file, as an image does.
qint64 PDFSaveJob::estimatedBytes(const QList<DRFCSavePage>& pages)
{
    QHash<QString, int> pageCounts;
    qint64 bytes = kOutputMargin;
    for (const DRFCSavePage& page : pages) {
        const QFileInfo info(page.filePath());
        if (isPdf(page.filePath()) && page.pdfPageNum() >= 1) {
            auto count = pageCounts.find(page.filePath());
            // The page count is looked up once per file, as reading it for each page would open
            // the PDF again and again. The lower limit of 1 keeps the division below valid when no
            // pages are reported.
            if (count == pageCounts.end())
                count = pageCounts.insert(page.filePath(), std::max(1, VWNWUtility::pdfPageNum(page.filePath())));
            // The added byte makes up for what integer division drops.
            bytes += info.size() / *count + 1;
        } else {
            bytes += info.size();
        }
    }
    return bytes;
}

qint64 PDFSaveJob::estimatedBytes(const PDFSaveInfo& source, int fileKind)
{
    if (fileKind == kFileKindOriginal || !isPdf(source.filePath()))
        return QFileInfo(source.filePath()).size() + kOutputMargin;
    // A PDF page drawn as a picture at 300 dpi: a JPEG takes about a byte a pixel at most, a
    // TIFF or PNG up to three.
    QSizeF size;
    // When the page size cannot be read, 612 x 792 points is assumed: 2550 x 3300 pixels, or
    // 8,415,000. That gives 8,480,536 bytes for a JPEG and 25,310,536 for a TIFF or PNG, margin
    // included.
    if (VWNWUtility::pageSizeAtPath(source.filePath(), std::max(1, source.pdfPageNum()), &size) != 0)
        size = QSizeF(612, 792);
    const double pixels = (size.width() / 72.0 * 300.0) * (size.height() / 72.0 * 300.0);
    return qint64(pixels * (fileKind == kFileKindJPEG ? 1.0 : 3.0)) + kOutputMargin;
}

// Asks about the nearest existing folder, because the target itself and its dated folder may not
// be made yet.
qint64 PDFSaveJob::freeBytes(const QString& path)
{
    const QString folder = existingFolderOf(path);
    {
        // The probe runs with the lock held, so it must not call freeBytes or setFreeBytesProbe:
        // QMutex is not recursive and the thread would wait for itself. The inner scope releases
        // the lock before the real disk is asked.
        QMutexLocker guard(&probeLock());
        if (freeBytesProbe())
            return freeBytesProbe()(folder);
    }
    return FileUtility::diskFreeBytes(folder);
}

void PDFSaveJob::setFreeBytesProbe(std::function<qint64(const QString&)> probe)
{
    QMutexLocker guard(&probeLock());
    freeBytesProbe() = std::move(probe);
}

bool PDFSaveJob::hasRoomFor(const QString& target, qint64 bytes, PDFSaveJobDictionary& dictionary)
{
    const qint64 free = freeBytes(target);
    // A negative figure means unknown and lets the write go ahead, leaving the writer to report a
    // full disk. Exactly enough space passes too.
    if (free < 0 || free >= bytes)
        return true;
    dictionary.failedPath = target;
    dictionary.neededBytes = bytes;
    dictionary.freeBytes = free;
    return false;
}

void PDFSaveJob::noteDiskFull(const QString& target, PDFSaveJobDictionary& dictionary)
{
    // The writer found the disk full part way: what the folder has now is told.
    dictionary.failedPath = target;
    // Zero, because hasRoomFor had already passed this file and its estimate does not explain the
    // failure.
    dictionary.neededBytes = 0;
    dictionary.freeBytes = freeBytes(target);
}

// Fills the markers by plain replacement, so a localized text that lacks one of them is simply
// left without that number. A total of 0 or 1 uses the first text.
QString PDFSaveJob::progressMessage(int done, int total)
{
    const QString key = total < 2 ? QStringLiteral("IDS_PROGRESS_MSG_SAVE") : QStringLiteral("IDS_PROGRESS_MSG_SAVE2");
    QString text = pdfutilityframework::localizedString(key);
    text.replace(QLatin1String("%1"), QString::number(done));
    text.replace(QLatin1String("%2"), QString::number(total));
    return text;
}

// Call it only after a finished write: it both lists the path and moves the indicator. The path is
// listed even when there is no progress window.
void PDFSaveJob::reportFile(PDFSaveJobProgress* progress, int done, int total, const QString& path)
{
    savedPathArray.append(path);
    if (progress) {
        progress->incrementIndicator();
        progress->setMessage1(progressMessage(done, total));
    }
}

// Loads, crops, turns and writes, each step working on the picture left by the one before. A step
// that yields a null image ends the call before anything is written. The path is used as given;
// finding a free one is the caller's part.
bool PDFSaveJob::doSaveImageToFileType(const PDFSaveInfo& item, const QString& path, int fileKind, int* err) const
{
    setError(err, kPDFSaveErrorNone);
    const QString type = typeOfKind(fileKind);
    QImage image = CGImageUtility::newCGImageAtPath(item.filePath(), nullptr);
    if (image.isNull() || type.isNull()) {
        setError(err, kPDFSaveErrorFailed);
        return false;
    }
    // The crop comes before the turn, so the rectangle is applied to the picture as loaded. With
    // the turn first it would cut out a different area.
    if (!item.trimmingRect().isNull()) {
        image = CGImageUtility::newTrimmedCGImage(image, item.trimmingRect(), image.height());
        if (image.isNull()) {
            setError(err, kPDFSaveErrorFailed);
            return false;
        }
    }
    QVariantMap metadata = CGImageUtility::appMergedMetadataWithPath(item.filePath(), true);
    // The pixels carry the user's turn; the written file says orientation 1.
    const int orientation = orientationOfAngle(item.angle());
    // A turn of 90 gives orientation 8: the pixels are turned and the metadata is reset to 1, or a
    // viewer would turn the picture a second time. Without a turn the metadata stays as merged.
    if (orientation != 1) {
        const QImage turned = CGImageUtility::newExifOrientedCGImage(image, orientation);
        if (turned.isNull()) {
            setError(err, kPDFSaveErrorFailed);
            return false;
        }
        image = turned;
        metadata = CGImageUtility::newOrientationMetadata(metadata, 1);
    }
    FileError error;
    const bool ok = type == ip::kTypeJPEG
        ? CGImageUtility::saveToJPEG(image, path, metadata, item.filePath(),
                                     getJpegQualityValue(localSettings.jpegCompressionMode()), &error)
        : CGImageUtility::saveToOriginalPath(image, path, type, metadata, item.filePath(), &error);
    setError(err, writeError(ok, error));
    return ok;
}

// Writes one file per entry of sourceImages and stops at the first failure; files written before
// it stay on disk and in savedPathArray.
void PDFSaveJob::saveToImageFile(PDFSaveJobDictionary& dictionary, int fileKind, PDFSaveJobProgress* progress,
                                 int* err)
{
    if (!err)
        return;
    *err = kPDFSaveErrorNone;
    const QString type = typeOfKind(fileKind);
    // PDF kinds and kFileKindOriginal have no image type: nothing is written and err stays at
    // none.
    if (type.isNull())
        return;
    const QString extension = extensionOfKind(fileKind);
    const QString folder = dictionary.directoryPath;
    QString basePath;
    // A typed name is the same for all sources, so it is checked and joined once, before the loop.
    if (!useSourceName) {
        const QString name = fileName + extension;
        if (FileUtility::isValidPath(folder, name, kNameChecks) & kNameChecks) {
            *err = kPDFSaveErrorTooLong;
            return;
        }
        basePath = joined(folder, name);
    }
    const QList<PDFSaveInfo>& sources = dictionary.sourceImages;
    const int total = int(sources.size());
    for (int i = 0; i < total && !(progress && progress->canceled()); ++i) {
        const PDFSaveInfo& source = sources.at(i);
        // With a shared name the search starts at the source's index, which skips numbers already
        // used: sources 0, 1, 2 become "name.jpg", "name_0001.jpg", "name_0002.jpg" in an empty
        // folder.
        qint64 start = i;
        if (useSourceName) {
            const QString name = QFileInfo(source.filePath()).completeBaseName() + extension;
            if (FileUtility::isValidPath(folder, name, kNameChecks) & kNameChecks) {
                *err = kPDFSaveErrorTooLong;
                return;
            }
            basePath = joined(folder, name);
            // With source names each search starts at the plain name. Three pages of "a.pdf" still
            // become "a.jpg", "a_0001.jpg" and "a_0002.jpg", since the earlier files are found on
            // disk.
            start = 0;
        }
        const QString target = makeSequenceFilename(basePath, start, err);
        if (target.isEmpty())
            return;
        // Asked for each file just before its write, so the free space already reflects the files
        // written so far.
        if (!hasRoomFor(target, estimatedBytes(source, fileKind), dictionary)) {
            *err = kPDFSaveErrorDiskFull;
            return;
        }
        bool ok = false;
        if (!isPdf(source.filePath())) {
            ok = doSaveImageToFileType(source, target, fileKind, err);
        } else {
            // Each file in a scope of its own: one page's pixels are gone before the next.
            QVariantMap metadata;
            const QImage page = VWNWUtility::newCGImageFromPDF(source.filePath(), source.pdfPageNum(), &metadata);
            if (page.isNull()) {
                *err = kPDFSaveErrorFailed;
                return;
            }
            FileError error;
            ok = type == ip::kTypeJPEG
                ? CGImageUtility::saveToJPEG(page, target, metadata, QString(),
                                             getJpegQualityValue(localSettings.jpegCompressionMode()), &error)
                : CGImageUtility::saveToOrgImgMetadata(page, target, type, metadata, nullptr, &error);
            *err = writeError(ok, error);
        }
        // The write has set err by now; only a full disk needs the extra note for the dialog.
        if (!ok) {
            if (*err == kPDFSaveErrorDiskFull)
                noteDiskFull(target, dictionary);
            return;
        }
        reportFile(progress, i + 1, total, target);
    }
}

// Images with a known suffix are written anew through doSaveImageToFileType, so their turn and
// crop take effect. Other sources, PDFs among them, are copied byte for byte under the first free
// name.
void PDFSaveJob::saveOriginalFormat(PDFSaveJobDictionary& dictionary, PDFSaveJobProgress* progress, int* err)
{
    if (!err)
        return;
    *err = kPDFSaveErrorNone;
    const QString folder = dictionary.directoryPath;
    const QList<PDFSaveInfo>& sources = dictionary.sourceImages;
    const int total = int(sources.size());
    for (int i = 0; i < total && !(progress && progress->canceled()); ++i) {
        const PDFSaveInfo& source = sources.at(i);
        const QString name = QFileInfo(source.filePath()).fileName();
        if (FileUtility::isValidPath(folder, name, kNameChecks) & kNameChecks) {
            *err = kPDFSaveErrorTooLong;
            return;
        }
        const QString target = makeSequenceFilename(joined(folder, name), 0, err);
        if (target.isEmpty())
            return;
        if (!hasRoomFor(target, estimatedBytes(source, kFileKindOriginal), dictionary)) {
            *err = kPDFSaveErrorDiskFull;
            return;
        }
        const QString extension = QFileInfo(source.filePath()).suffix().toLower();
        bool ok = false;
        if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
            ok = doSaveImageToFileType(source, target, kFileKindJPEG, err);
        } else if (extension == QLatin1String("tif") || extension == QLatin1String("tiff")) {
            ok = doSaveImageToFileType(source, target, kFileKindTIFF, err);
        } else if (extension == QLatin1String("png")) {
            ok = doSaveImageToFileType(source, target, kFileKindPNG, err);
        } else {
            // QFile::copy writes a temporary file in the target folder and renames it.
            ok = QDir().mkpath(folder) && QFile::copy(source.filePath(), target);
            if (ok) {
                QFile copy(target);
                if (copy.open(QIODevice::ReadWrite)) {
                    const QDateTime now = QDateTime::currentDateTime();
                    copy.setFileTime(now, QFileDevice::FileModificationTime);
                    copy.setFileTime(now, QFileDevice::FileBirthTime); // most file systems refuse; ignored
                }
                *err = kPDFSaveErrorNone;
            } else {
                // QFile::copy gives only true or false here, so the cause is inferred: less free
                // space than the source's size counts as a full disk. An unknown figure (-1) gives
                // the general failure.
                const qint64 free = FileUtility::diskFreeBytes(folder);
                *err = (free >= 0 && free < QFileInfo(source.filePath()).size()) ? kPDFSaveErrorDiskFull
                                                                                : kPDFSaveErrorFailed;
            }
        }
        if (!ok) {
            if (*err == kPDFSaveErrorDiskFull)
                noteDiskFull(target, dictionary);
            return;
        }
        reportFile(progress, i + 1, total, target);
        // Each written file adds a tenth of a second, so 50 files spend 5 seconds here.
        QThread::msleep(100);
    }
}

// Each page gets a capture job of its own, with the job in the dictionary as the template. A
// cancel returns true and leaves err at none; pages finished before it stay listed.
bool PDFSaveJob::saveSinglePDF(PDFSaveJobDictionary& dictionary, PDFSaveJobProgress* progress, int* err)
{
    if (!err)
        return false;
    *err = kPDFSaveErrorNone;
    if (!dictionary.saveInfo)
        return false;
    const DRFCSaveInfo& templateJob = *dictionary.saveInfo;
    const QList<DRFCSavePage>& pages = templateJob.pages();
    const int total = int(pages.size());
    for (int i = 0; i < total; ++i) {
        if (progress && progress->canceled())
            return true;
        const DRFCSavePage& page = pages.at(i);
        QString basePath = templateJob.filepath();
        // Numbering follows saveToImageFile: the page's index for a shared name, 0 when each page
        // is named after its source.
        qint64 start = i;
        if (useSourceName) {
            const QString folder = QFileInfo(templateJob.filepath()).path();
            const QString name = QFileInfo(page.filePath()).completeBaseName() + QLatin1String(".pdf");
            if (FileUtility::isValidPath(folder, name, kNameChecks) & kNameChecks) {
                *err = kPDFSaveErrorTooLong;
                return false;
            }
            basePath = joined(folder, name);
            start = 0;
        }
        const QString target = makeSequenceFilename(basePath, start, err);
        if (target.isEmpty())
            return false;
        if (!hasRoomFor(target, estimatedBytes({page}), dictionary)) {
            *err = kPDFSaveErrorDiskFull;
            return false;
        }
        // A fresh job per page, so only the settings copied here reach the engine; a new setting
        // that single-page files need must be added to this list.
        DRFCSaveInfo one;
        one.setFilepath(target);
        one.setFileType(templateJob.fileType());
        one.setDictpath(templateJob.dictpath());
        one.setRegion(templateJob.region());
        one.setExmodeType(templateJob.exmodeType());
        one.setExopenOption(templateJob.exopenOption());
        one.addPage(page);
        // The fresh job does not have the test that run put on the template, so it is set again;
        // without it a cancel would wait for the page to end.
        one.setCancelTest([progress] { return progress && progress->canceled(); });
        int captureError = 0;
        bool written = false;
        if (!DRFCaptureUtility::savePDF(one, drfCacheDirPath(), &captureError, &written)) {
            *err = drfCaptureSaveErrorToPDFSaveError(captureError);
            if (*err == kPDFSaveErrorDiskFull)
                noteDiskFull(target, dictionary);
            return false;
        }
        // A capture cancelled inside the engine wrote nothing and is not listed.
        if (!written)
            return true;
        reportFile(progress, i + 1, total, target);
    }
    return true;
}

// Sends all pages through the engine in one call and sets returnCode itself, so it has no err
// parameter.
void PDFSaveJob::saveOnePDF(PDFSaveJobDictionary& dictionary)
{
    if (!dictionary.saveInfo)
        return;
    DRFCSaveInfo& job = *dictionary.saveInfo;
    int err = 0;
    const QString target = makeSequenceFilename(job.filepath(), 0, &err);
    if (target.isEmpty()) {
        dictionary.returnCode = err;
        return;
    }
    // The numbered name is stored in the dictionary's job, where the engine reads it and the
    // caller can find it afterwards.
    job.setFilepath(target);
    const QString extension = QFileInfo(target).suffix();
    job.setFileType(extension == QLatin1String("txt") ? 1 : extension == QLatin1String("pdf") ? 0 : 2);
    // Before the pictures are recognised, which may take minutes.
    if (!hasRoomFor(target, estimatedBytes(job.pages()), dictionary)) {
        dictionary.returnCode = kPDFSaveErrorDiskFull;
        return;
    }
    int captureError = 0;
    bool written = false;
    // Success and a written file are told apart: a capture cancelled inside the engine reports no
    // error, yet there is no file to list.
    const bool ok = DRFCaptureUtility::savePDF(job, drfCacheDirPath(), &captureError, &written);
    dictionary.returnCode = drfCaptureSaveErrorToPDFSaveError(captureError);
    if (dictionary.returnCode == kPDFSaveErrorDiskFull)
        noteDiskFull(target, dictionary);
    if (ok && written)
        savedPathArray.append(target);
}

void PDFSaveJob::run(PDFSaveJobDictionary& dictionary, PDFSaveJobProgress* progress)
{
    // The test keeps the bare progress pointer inside the dictionary's job, so the progress object
    // must outlive every use of that job. A null pointer means never cancelled.
    if (dictionary.saveInfo)
        dictionary.saveInfo->setCancelTest([progress] { return progress && progress->canceled(); });
    dictionary.returnCode = kPDFSaveErrorNone;
    const int kind = dictionary.imageType;
    int err = 0;
    switch (kind) {
    case kFileKindJPEG:
    case kFileKindTIFF:
    case kFileKindPNG:
    case kFileKindOriginal:
        // Fails only if no source is usable. An empty list fails as well, since 0 equals 0.
        if (checkSrcPDFSaveInfos(dictionary.sourceImages) == dictionary.sourceImages.size()) {
            dictionary.returnCode = kPDFSaveErrorFailed;
            break;
        }
        if (kind == kFileKindOriginal)
            saveOriginalFormat(dictionary, progress, &err);
        else
            saveToImageFile(dictionary, kind, progress, &err);
        dictionary.returnCode = err;
        break;
    case kFileKindPDFPerPage: {
        const QList<DRFCSavePage> pages = dictionary.saveInfo ? dictionary.saveInfo->pages() : QList<DRFCSavePage>();
        // Without a capture job the list is empty and 0 equals 0, so saveSinglePDF is not reached.
        // A cancel during the check leaves at least one page uncounted, so the two cannot be
        // equal, and saveSinglePDF then ends at its own cancel test without an error.
        if (checkSrcDRFCSavePages(pages, progress) == pages.size()) {
            dictionary.returnCode = kPDFSaveErrorFailed;
            break;
        }
        saveSinglePDF(dictionary, progress, &err);
        dictionary.returnCode = err;
        break;
    }
    case kFileKindPDFAdd:
    case kFileKindPDFAll: {
        const QList<DRFCSavePage> pages = dictionary.saveInfo ? dictionary.saveInfo->pages() : QList<DRFCSavePage>();
        // All pages go into one document, so a single unusable source fails the job. Null is
        // passed for the progress so that a cancel cannot cut the check short and let an unchecked
        // file count as usable.
        if (!dictionary.saveInfo || checkSrcDRFCSavePages(pages, nullptr) > 0) {
            dictionary.returnCode = kPDFSaveErrorFailed;
            break;
        }
        saveOnePDF(dictionary);
        break;
    }
    // An unknown kind writes nothing and keeps kPDFSaveErrorNone.
    default:
        break;
    }
}
