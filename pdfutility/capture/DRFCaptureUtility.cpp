/*
 * Turns a list of pages into one output file through a shared capture engine. A save first sorts
 * the pages: PDF pages that can be copied are set aside, the others are captured into a cache PDF
 * in a private working folder. The edit library then joins both kinds in the job's order. Within
 * the capture, paths and modes are set before the output is opened; from then on every way out
 * passes the closing call, which keeps or discards the file. The size and creator checks decide
 * whether the output may take the system's own form.
 */
#include "pdfutility/capture/DRFCaptureUtility.h"

#include "common/image/CGImageUtility.h"
#include "pdfutility/capture/PDFCreatorInfo.h"
#include "pdfutility/reading/PdfEngine.h"
#include "pdfutility/reading/VWNWUtility.h"
#include "platform/core/Bundle.h"
#include "platform/core/StandardFolders.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/pdf/CaptureEngine.h"
#include "platform/pdf/PageImageLibrary.h"
#include "platform/imageio/ImageProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Half a degree: smaller skews are left alone.
constexpr double kSkewThreshold = 0.0087266;
constexpr int kOptionOwnForm = 0x100;
constexpr int kOptionLandscape = 0x200;
constexpr int kThumbnailSide = 106;

// Looser than hasPdfExtension: a suffix that merely ends in "pdf" is enough, so "a.xpdf" matches
// here but not there. Case does not matter in either.
bool isPdfPath(const QString& path)
{
    return QFileInfo(path).suffix().toLower().endsWith(QLatin1String("pdf"));
}

bool hasPdfExtension(const QString& path)
{
    return QFileInfo(path).suffix().toLower() == QLatin1String("pdf");
}

// Both limits are inclusive: 16 x 9600 gives 0. A side of 10000 gives 2, and 10501 gives 3 even
// when the other side is too small, because the upper limit is tested on its own.
int sizeCheck(double w, double h)
{
    if (w >= 16 && w <= 9600 && h >= 16 && h <= 9600)
        return 0;
    return (w > 10500 || h > 10500) ? 3 : 2;
}

// The resolution of a picture's metadata as whole dots per inch. Formats that store pixels
// per metre give 300 dpi back as 299.9994: rounding keeps it 300.
QSize wholeResolution(const QVariantMap& metadata)
{
    const QSizeF dpi = CGImageUtility::getResolution(metadata);
    return QSize(int(std::lround(dpi.width())), int(std::lround(dpi.height())));
}

// A file of one-bit pixels. The image utilities hand such pictures out as 8-bit grey.
bool isBilevel(const QVariantMap& metadata)
{
    // Metadata without a depth entry reads as 0 and so counts as not bilevel.
    return metadata.value(platform::imageprops::kDepth).toInt() == 1;
}

// The grey picture that orientation and skew detection look at: transparent parts count as
// white paper, not as the black that a plain grey conversion makes of them.
QImage detectionGrey(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return CGImageUtility::newDepthConvertedCGImage(picture, CGImageUtility::kDepth40);
    QImage flat(picture.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return {};
    // A new QImage holds uninitialised pixels, so the white must be laid down before the picture
    // is drawn over it.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return CGImageUtility::newDepthConvertedCGImage(flat, CGImageUtility::kDepth40);
}

// A page image together with the way it is given back.
class PageImage {
public:
    PageImage() = default;
    PageImage(DRTIMG* record, int kind) : m_record(record), m_kind(kind) {}
    ~PageImage() { reset(); }
    // Copying is barred because two holders would release the same record twice.
    PageImage(const PageImage&) = delete;
    PageImage& operator=(const PageImage&) = delete;

    DRTIMG* get() const { return m_record; }
    explicit operator bool() const { return m_record != nullptr; }
    // Gives the held record back by its own kind before taking the new one. A replacement made
    // from the held record must therefore be complete before this call, and the held record itself
    // must not be passed in.
    void reset(DRTIMG* record = nullptr, int kind = 0)
    {
        if (m_record)
            DRFCaptureUtility::releaseDRTIMG(m_record, m_kind);
        m_record = record;
        m_kind = kind;
    }

private:
    DRTIMG* m_record = nullptr;
    int m_kind = 0;
};

// `source` corrected into a new engine block; null when the engine refuses.
DRTIMG* corrected(const DRTIMG* source, int turn, double skew)
{
    // Zeroed memory, so that after a refusal the engine's free function finds no stray pointers in
    // fields it never filled.
    auto* block = static_cast<DRTIMG*>(std::calloc(1, sizeof(DRTIMG)));
    if (!block)
        return nullptr;
    if (pdfutility::pdfEngine().DRFF_spcorrect(source, block, turn, skew) != DRFC_OK) {
        pdfutility::pdfEngine().DRFF_spfreeimage(block);
        std::free(block);
        return nullptr;
    }
    return block;
}

// The job's private working folder: inside the given cache folder when that lies in our
// own temporary folder, else in the temporary folder itself; never a fixed name in a
// folder that others can write.
class WorkFolder {
public:
    // Leaves the path empty when there is no temporary folder or the new folder cannot be made;
    // users of the class have to test for that.
    explicit WorkFolder(const QString& cacheDirectory)
    {
        const QString base = platform::TemporaryFolder::path();
        if (base.isEmpty())
            return;
        QString parent = base;
        if (!cacheDirectory.isEmpty() && platform::TemporaryFolder::contains(cacheDirectory)
            && QDir().mkpath(cacheDirectory))
            parent = cacheDirectory;
        // mkdtemp writes the chosen name over the X's, so it needs this modifiable buffer. It
        // creates the folder with access for the owner alone.
        QByteArray pattern = QFile::encodeName(parent + QLatin1String("/DRF.XXXXXX"));
        if (char* made = mkdtemp(pattern.data()))
            m_path = QFile::decodeName(made);
    }
    ~WorkFolder()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    QString path() const { return m_path; }

private:
    QString m_path;
};

} // namespace

// A null `dictpath` falls back to the bundle's resources and, if that is no directory, to the
// application folder. The result ends in a slash either way: "/data/dict" becomes "/data/dict/".
QString DRFCaptureUtility::dictionaryFolder(const DRFCSaveInfo& info)
{
    QString folder = info.dictpath();
    if (folder.isNull()) {
        folder = platform::Bundle::mainBundle()->resourcePath();
        if (!QFileInfo(folder).isDir())
            folder = platform::StandardFolders::applicationFolder();
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The remainder keeps the sign of the angle in C++, hence the negative cases: 450 becomes 90 and
// gives 3, -450 becomes -90 and gives 1. An angle that is no quarter turn, such as 45, gives 0.
int DRFCaptureUtility::quarterTurnCode(int angle)
{
    switch (angle % 360) {
    case 90:
    case -270:
        return 3;
    case 180:
    case -180:
        return 2;
    case 270:
    case -90:
        return 1;
    default:
        return 0;
    }
}

// `imageType` must name the way the record was made, since each maker has its own release. An
// unknown type releases nothing.
void DRFCaptureUtility::releaseDRTIMG(DRTIMG* image, int imageType)
{
    if (!image)
        return;
    switch (imageType) {
    case kImageNative:
        VWNWUtility::releaseNativeDRTIMG(image);
        break;
    case kImageBuilt:
        VWNWUtility::releaseDRTIMG(image);
        break;
    case kImageCorrected:
        // The engine first frees what the record holds; the block itself came from calloc in
        // corrected() and is freed after that.
        pdfutility::pdfEngine().DRFF_spfreeimage(image);
        std::free(image);
        break;
    default:
        break;
    }
}

// Regions that are not listed get language 2 and codepage 0. Some regions share a language and
// differ only in the codepage: 1 gives 8 and 0, 49 gives 8 and 3. Either output pointer may be
// null.
void DRFCaptureUtility::languageOfRegionCode(int regionCode, int* outLanguage, int* outCodepage)
{
    int language = 2;
    int codepage = 0;
    switch (regionCode) {
    case 1: case 18: case 91: language = 8; break;
    case 3: case 19: language = 32; break;
    case 4: language = 16; break;
    case 5: case 6: language = 128; break;
    case 8: case 86: language = 64; break;
    case 10: language = 256; break;
    case 14: language = 3; break;
    case 49: language = 8; codepage = 3; break;
    case 52: language = 4; break;
    case 88: language = 64; codepage = 1; break;
    default: break;
    }
    if (outLanguage)
        *outLanguage = language;
    if (outCodepage)
        *outCodepage = codepage;
}

// Runs the whole engine job: set up, open, then load, correct and make each page, and close. A
// cancel noticed between pages or during recognition answers true, so callers must look at
// `canceled` before they take the output as written. The engine's cancel test is given the address
// of `info`, which therefore has to stay alive throughout the call.
bool DRFCaptureUtility::execDRFCapture(const DRFCSaveInfo& info, const QString& cacheDirectory, bool* canceled)
{
    if (canceled)
        *canceled = false;
    // Until the output is opened there is nothing to close, so the failures up to that point
    // simply return.
    if (pdfutility::pdfEngine().DRFC_changepath(QFile::encodeName(dictionaryFolder(info)).constData()) != DRFC_OK)
        return false;
    int language = 0;
    int codepage = 0;
    languageOfRegionCode(info.region(), &language, &codepage);
    if (pdfutility::pdfEngine().DRFC_exmodeset(info.exmodeType(), language, codepage) != DRFC_OK)
        return false;
    const DRFCSUBMODE0 block0;
    const DRFCSUBMODE30 block30;
    // The submode calls report failure by a negative value, unlike their neighbours, which are
    // compared with DRFC_OK.
    if (pdfutility::pdfEngine().DRFC_submodeset(DRFC_SUBMODE_0, &block0) < 0 || pdfutility::pdfEngine().DRFC_submodeset(DRFC_SUBMODE_30, &block30) < 0)
        return false;

    const QList<DRFCSavePage>& pages = info.pages();
    // The own form is all or nothing: one page of a wrong size or one PDF of another creator
    // switches it off for the whole output.
    bool ownForm = info.fileType() == 0 && info.ownFormAllowed();
    if (ownForm) {
        for (const DRFCSavePage& page : pages) {
            // The mask catches the answers 2 and 3 but not kUnreadable (0x10). An unreadable page
            // does not decide the form here; it ends the job later, when it fails to load.
            if (isValidSizeAtPath(page.filePath(), page.pdfPageNum(), true) & kSizeTooSmallOrLarge) {
                ownForm = false;
                break;
            }
        }
    }
    if (ownForm) {
        for (const DRFCSavePage& page : pages) {
            if (!isCompatiblePDF(page.filePath())) {
                ownForm = false;
                break;
            }
        }
    }

    int option = info.exopenOption() | (ownForm ? kOptionOwnForm | kOptionLandscape : 0);
    if (pdfutility::pdfEngine().DRFC_exopen(QFile::encodeName(info.filepath()).constData(), option, 0) != DRFC_OK)
        return false;
    // A cancel stops the page whose text is being recognised, not only the next page.
    pdfutility::pdfEngine().DRFC_setcanceltest(
        [](void* context) -> int32_t { return static_cast<const DRFCSaveInfo*>(context)->canceled() ? 1 : 0; },
        const_cast<DRFCSaveInfo*>(&info));
    if (info.fileType() == 0) {
        // Needs the opened output and applies to PDF output only, so it cannot join the other
        // submodes above.
        const DRFCSUBMODE150 block150;
        bool ok = pdfutility::pdfEngine().DRFC_submodeset(DRFC_SUBMODE_150, &block150) >= 0;
        if (ok && ownForm) {
            PDFCreatorInfo creator;
            // The flags make up the creator entry that isCompatiblePDF looks for later. Mode type
            // 2 with searchable text gives 0x1000 + 0x800 + 0x10 + 0x2, written as "Ralvo SC1812".
            creator.isCompress = info.exmodeType() == 2;
            creator.isPlain = !creator.isCompress;
            creator.isSearchable = (info.exopenOption() & DRFCSaveInfo::kOptionSearchable) != 0;
            creator.isEdit = true;
            ok = pdfutility::pdfEngine().DRFC_PDFcreator(creator.creatorString().toUtf8().constData(),
                                 PDFCreatorInfo::producerString().toUtf8().constData())
                == DRFC_OK;
        }
        if (!ok) {
            // The output is already open at this point, so a failed set-up must close it with the
            // discard value 1.
            pdfutility::pdfEngine().DRFC_exclose(1);
            return false;
        }
    }

    bool answer = true;
    bool stopped = false;
    for (const DRFCSavePage& page : pages) {
        if (info.canceled()) {
            stopped = true;
            break;
        }
        // Declared inside the loop so that the record is released at the end of each page and on
        // every break.
        PageImage image;
        QImage picture;
        if (isPdfPath(page.filePath())) {
            image.reset(VWNWUtility::newDRTIMGFromPDF(page.filePath(), page.pdfPageNum()), kImageNative);
        } else {
            QVariantMap metadata;
            picture = CGImageUtility::newCGImageAtPath(page.filePath(), &metadata);
            // Trimming comes before the one-bit conversion, so it works on the picture as it was
            // loaded. A null rectangle means the whole picture.
            if (!picture.isNull() && !page.trimmingRect().isNull())
                picture = CGImageUtility::newTrimmedCGImage(picture, page.trimmingRect(), picture.height());
            // A bilevel scan goes to the engine as one bit per pixel, which it writes losslessly.
            if (!picture.isNull() && isBilevel(metadata))
                picture = picture.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
            if (!picture.isNull()) {
                const QSize dpi = wholeResolution(metadata);
                image.reset(VWNWUtility::newDRTIMGFromCGImage(picture, dpi.width(), dpi.height()), kImageBuilt);
            }
        }
        // A page that yields no image fails the whole job instead of being left out of the output.
        if (info.canceled() || !image) {
            stopped = info.canceled();
            answer = bool(image);
            break;
        }
        DRTIMG* record = image.get();
        // One missing value replaces both: 300 x 0 becomes 72 x 72, so the two directions stay
        // equal.
        if (record->xResolution == 0 || record->yResolution == 0) {
            record->xResolution = 72;
            record->yResolution = 72;
        }

        if (option & (DRFCSaveInfo::kOptionSkew | DRFCSaveInfo::kOptionOrientation)) {
            // A rendered PDF page has no picture yet, so one is made from its record for the
            // detection.
            if (picture.isNull())
                picture = VWNWUtility::newCGImageFromDRTIMG(record);
            DRTIMG* greyRecord = VWNWUtility::newDRTIMGFromCGImage(detectionGrey(picture), record->xResolution,
                                                                   record->yResolution);
            int32_t orientation = 0;
            double skew = 0;
            int detected = -1;
            // Without a grey record `detected` stays -1 and the page goes on uncorrected; a failed
            // detection is not a failed job.
            if (greyRecord) {
                // A null pointer stands for a value the job did not ask for.
                detected = pdfutility::pdfEngine().DRFD_spdetect(greyRecord, (option & DRFCSaveInfo::kOptionOrientation) ? &orientation : nullptr,
                                         (option & DRFCSaveInfo::kOptionSkew) ? &skew : nullptr);
                releaseDRTIMG(greyRecord, kImageBuilt);
            }
            if (detected >= 0) {
                if (!(option & DRFCSaveInfo::kOptionOrientation))
                    orientation = 0;
                // The skew is in radians: 0.005, about 0.3 degrees, is dropped, while 0.02, about
                // 1.1 degrees, is corrected.
                if (!(option & DRFCSaveInfo::kOptionSkew) || std::fabs(skew) < kSkewThreshold)
                    skew = 0;
                // Skews of either sign are straightened.
                if (orientation != 0 || skew != 0) {
                    // If the engine refuses, the uncorrected image stays in use. On success the
                    // reset frees the old record, so `record` is dangling from here on and later
                    // steps must go through image.get().
                    if (DRTIMG* fixed = corrected(image.get(), orientation, skew))
                        image.reset(fixed, kImageCorrected);
                }
            }
        }
        // Drops the decoded pixels before recognition, as the engine works from the record alone.
        picture = QImage();

        // Measured after the correction, because a quarter turn swaps the sides.
        const bool landscape = ownForm && image.get()->width > image.get()->height;
        if (ownForm) {
            // With orientation detection on, the image is already upright and the user's angle is
            // left out, just as savePDF leaves it out for captured pages.
            const int thumbAngle = (option & DRFCSaveInfo::kOptionOrientation) ? 0 : page.angle() % 360;
            if (!createPDFThumbnail(image.get(), cacheDirectory, thumbAngle)) {
                answer = false;
                break;
            }
        }
        pdfutility::pdfEngine().DRFC_changeoption(option & ~(DRFCSaveInfo::kOptionSkew | DRFCSaveInfo::kOptionOrientation));
        if (info.fileType() == 0) {
            bool turned = false;
            if (landscape) {
                if (DRTIMG* portrait = corrected(image.get(), 270, 0)) {
                    image.reset(portrait, kImageCorrected);
                    turned = true;
                }
            }
            // `option` carries over from page to page, so the landscape bit must be set or cleared
            // each time. A 3300 x 2550 page in the own form is turned by 270 and sets it; a
            // portrait page after it clears it again.
            option = turned ? (option | kOptionLandscape) : (option & ~kOptionLandscape);
            pdfutility::pdfEngine().DRFC_changeoption(option);
        }
        const int made = pdfutility::pdfEngine().DRFC_spmake(image.get(), 0);
        pdfutility::pdfEngine().DRFC_changeoption(option);
        if (made != DRFC_OK) {
            // The engine may report the cancel itself, or fail for another reason after the user
            // has cancelled; both count as a cancel, not as an error.
            stopped = made == DRFC_ERR_CANCELED || info.canceled();
            answer = stopped;
            break;
        }
    }
    // A cancelled or failed job leaves no output behind.
    const bool discard = stopped || !answer;
    // A closing error matters only when the output was wanted.
    if (pdfutility::pdfEngine().DRFC_exclose(discard ? 1 : 0) != DRFC_OK && !discard)
        answer = false;
    if (canceled)
        *canceled = stopped;
    return answer;
}

// `info` is changed for the length of the call: its `filepath` points to the cache while the
// capture runs and is put back before any result is examined.
QString DRFCaptureUtility::createCachePDF(DRFCSaveInfo& info, const QString& cacheDirectory, bool* canceled)
{
    if (canceled)
        *canceled = false;
    // Only inside our own temporary folder: elsewhere a fixed name could be planted.
    QString folder = cacheDirectory;
    if (folder.isEmpty() || !platform::TemporaryFolder::contains(folder) || !QDir().mkpath(folder))
        folder = platform::TemporaryFolder::createFolder(QStringLiteral("DRF"));
    if (folder.isEmpty())
        return {};
    const QString cachePath = QDir(folder).filePath(QStringLiteral("cache.pdf"));
    // With an older cache gone, the existence check after the capture proves that this run wrote
    // the file.
    QFile::remove(cachePath);
    const QString target = info.filepath();
    info.setFilepath(cachePath);
    bool stopped = false;
    const bool ok = execDRFCapture(info, folder, &stopped);
    info.setFilepath(target);
    if (canceled)
        *canceled = stopped;
    if (!ok || stopped || !QFileInfo::exists(cachePath)) {
        QFile::remove(cachePath);
        return {};
    }
    return cachePath;
}

// For PDF output, page 3 of "a.pdf" is kept, while a picture, or a PDF entry with page number 0,
// is captured. For any other file type no page is kept. savePDF asks this in several places, and
// the answers must agree or the cache page numbers would shift.
bool DRFCaptureUtility::isKeptPage(const DRFCSaveInfo& info, const DRFCSavePage& page)
{
    return info.fileType() == 0 && hasPdfExtension(page.filePath()) && page.pdfPageNum() >= 1;
}

bool DRFCaptureUtility::savePDF(DRFCSaveInfo& info, const QString& cacheDirectory, int* err, bool* written)
{
    if (err)
        *err = kDRFCaptureSaveErrorNone;
    if (written)
        *written = false;
    const QList<DRFCSavePage> pages = info.pages();
    // Only what has no PDF page of its own goes through the capture: drawing a PDF page anew
    // would turn its text and fonts into a picture many times its size.
    QList<DRFCSavePage> madePages;
    for (const DRFCSavePage& page : pages) {
        if (!isKeptPage(info, page))
            madePages.append(page);
    }
    // Lives until the function ends, so its destructor clears the folder on every return.
    WorkFolder work(cacheDirectory);
    QString cachePath;
    // A job made only of kept pages never starts the engine.
    if (!madePages.isEmpty() || pages.isEmpty()) {
        bool canceled = false;
        // The page list and own-form permission are changed on a copy, which leaves the caller's
        // job as it was.
        DRFCSaveInfo capture = info;
        capture.setPages(madePages);
        // The output is in the system's own form only when every page of it is: a page of
        // another program's PDF among them leaves the pictures without creator and thumbnails.
        QHash<QString, QList<QSizeF>> sizesOfFile;
        for (const DRFCSavePage& page : pages) {
            if (!isKeptPage(info, page))
                continue;
            auto sizes = sizesOfFile.find(page.filePath());
            if (sizes == sizesOfFile.end()) {
                // Each file is read once, whatever number of its pages the output holds.
                if (!isCompatiblePDF(page.filePath())) {
                    capture.setOwnFormAllowed(false);
                    break;
                }
                sizes = sizesOfFile.insert(page.filePath(), VWNWUtility::pageSizesOfPDF(page.filePath()));
            }
            // Page numbers start at 1, list positions at 0. A number past the end yields a default
            // QSizeF, which is invalid and so also rules out the own form.
            const QSizeF size = sizes->value(page.pdfPageNum() - 1);
            if (!size.isValid() || sizeCheck(size.width(), size.height()) != 0) {
                capture.setOwnFormAllowed(false);
                break;
            }
        }
        cachePath = work.path().isEmpty() ? QString() : createCachePDF(capture, work.path(), &canceled);
        // A cancel is no error: the answer is true, `err` stays 0 and `written` stays false.
        if (canceled)
            return true;
        if (cachePath.isEmpty()) {
            if (err)
                *err = kDRFCaptureSaveErrorFailed;
            return false;
        }
    }

    // Must be asked before the edit starts, since afterwards a new file could not be told from the
    // user's old one.
    const bool targetExisted = QFileInfo::exists(info.filepath());
    std::vector<VWNWADDPAGE> entries(std::size_t(pages.size()));
    QHash<QString, VWNWHANDLE> readers;
    bool canceled = false;
    bool unreadable = false;
    int madeNumber = 0;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (info.canceled()) {
            canceled = true;
            break;
        }
        const DRFCSavePage& page = pages.at(i);
        const bool kept = isKeptPage(info, page);
        const QString source = kept ? page.filePath() : cachePath;
        // One reader per source file, shared by all entries that use it. The reference points into
        // the hash and is valid only until the next insertion.
        VWNWHANDLE& reader = readers[source];
        if (!reader) {
            int32_t error = 0;
            reader = pdfutility::pdfEngine().VWNWread_open(QFile::encodeName(source).constData(), 0, 0, &error);
            if (!reader || error != 0) {
                unreadable = true;
                break;
            }
        }
        VWNWADDPAGE& entry = entries[std::size_t(i)];
        entry = VWNWADDPAGE{};
        entry.reader = reader;
        entry.flags = VWNW_ADDPAGE_TURN;
        // A kept page was never turned upright by the capture: the user's turn applies.
        if (kept || !(info.exopenOption() & DRFCSaveInfo::kOptionOrientation))
            entry.flags |= uint32_t(quarterTurnCode(page.angle()));
        // Cache pages are numbered in the order they were captured. For picture, page 5 of a PDF,
        // picture, the entries take cache page 1, PDF page 5 and cache page 2.
        const int number = kept ? page.pdfPageNum() : ++madeNumber;
        entry.page = uint16_t(number);
        entry.page2 = uint16_t(number);
    }
    int result = 0;
    if (unreadable) {
        result = VWNW_ERR_OPEN;
    } else if (!canceled) {
        VWNWEDITHANDLE edit = pdfutility::pdfEngine().VWNWedit_start(QFile::encodeName(info.filepath()).constData(), 0);
        pdfutility::pdfEngine().VWNWedit_addpage(edit, entries.data(), int32_t(entries.size()));
        result = pdfutility::pdfEngine().VWNWedit_end(&edit, 0);
    }
    // The entries refer to the readers, so these are closed only after the edit has ended. A
    // reader that failed to open is null in the hash.
    for (VWNWHANDLE reader : std::as_const(readers)) {
        if (reader)
            pdfutility::pdfEngine().VWNWread_close(&reader);
    }
    if (!cachePath.isEmpty())
        QFile::remove(cachePath);
    const int error = vwnwErrorToDRFCaptureSaveError(result);
    if (err)
        *err = error;
    if (error != kDRFCaptureSaveErrorNone) {
        // The library writes beside the target and renames only when complete, so nothing
        // partial is left; a file that was there before is the user's and stays.
        if (!targetExisted)
            QFile::remove(info.filepath());
        return false;
    }
    if (written)
        *written = !canceled;
    return true;
}

// The disk-full code is recognised with either sign.
int DRFCaptureUtility::vwnwErrorToDRFCaptureSaveError(int result)
{
    if (result == 0)
        return kDRFCaptureSaveErrorNone;
    if (result == 3005 || result == -3005)
        return kDRFCaptureSaveErrorDiskFull;
    return kDRFCaptureSaveErrorFailed;
}

// `page` matters for PDFs only. A PDF that is not to be included answers 0 without being opened.
int DRFCaptureUtility::isValidSizeAtPath(const QString& path, int page, bool includePDF)
{
    double w = 0;
    double h = 0;
    if (hasPdfExtension(path)) {
        if (!includePDF)
            return 0;
        QSizeF size;
        if (VWNWUtility::pageSizeAtPath(path, page, &size) != 0)
            return kUnreadable;
        w = size.width();
        h = size.height();
    } else {
        // Read without a size limit, because the true sides are what is being judged.
        const QImage image = CGImageUtility::newCGImageAtPath(path, nullptr, false, CGImageUtility::kNoSizeLimit);
        if (image.isNull())
            return kUnreadable;
        w = image.width();
        h = image.height();
    }
    return sizeCheck(w, h);
}

int DRFCaptureUtility::isValidSizeAtPath(const QString& path, bool includePDF)
{
    if (!hasPdfExtension(path))
        return isValidSizeAtPath(path, 0, includePDF);
    if (!includePDF)
        return 0;
    // Every page from one reading of the file, as the page-by-page check would answer.
    for (const QSizeF& size : VWNWUtility::pageSizesOfPDF(path)) {
        // The first page with a non-zero answer decides, and later pages are not looked at.
        if (const int check = !size.isValid() ? kUnreadable : sizeCheck(size.width(), size.height()))
            return check;
    }
    return 0;
}

int DRFCaptureUtility::isValidPdfImage(const QString& path)
{
    if (!hasPdfExtension(path))
        return 0;
    // A file that does not open has no page to fail.
    return VWNWUtility::firstPageWithoutImageInPDF(path) > 0 ? kUnreadable : 0;
}

int DRFCaptureUtility::isValidImageAtPath(const QString& path, int flags, bool includePDF)
{
    auto bitsOf = [](int width, int height, int xdpi, int ydpi, bool bilevel) {
        int bits = 0;
        if (bilevel)
            bits |= 0x8;
        // Sets the bit only when both directions are too low or both too high: 72 x 72 sets it, 72
        // x 300 does not.
        if (std::max(xdpi, ydpi) < 75 || std::min(xdpi, ydpi) > 600)
            bits |= 0x4;
        if (width > 10500 || height > 10500)
            bits |= 0x1;
        return bits;
    };
    if (hasPdfExtension(path)) {
        if (!includePDF)
            return 0;
        int collected = 0;
        const int count = VWNWUtility::pdfPageNum(path);
        for (int page = 1; page <= count; ++page) {
            DRTIMG* record = VWNWUtility::newDRTIMGFromPDF(path, page);
            if (!record)
                return kUnreadable;
            collected |= bitsOf(record->width, record->height, record->xResolution, record->yResolution,
                                record->pixelType == DRTIMG_PIXEL_MONO1)
                & flags;
            VWNWUtility::releaseNativeDRTIMG(record);
            // Once every requested bit is found, more pages cannot change the answer. With flags
            // 0x9, a bilevel page 1 and an oversized page 2 end the loop after page 2.
            if (collected == flags)
                return flags;
        }
        return collected;
    }
    QVariantMap metadata;
    const QImage image = CGImageUtility::newCGImageAtPath(path, &metadata);
    if (image.isNull())
        return kUnreadable;
    const QSize dpi = wholeResolution(metadata);
    return bitsOf(image.width(), image.height(), dpi.width(), dpi.height(), isBilevel(metadata));
}

// Anything without a PDF extension counts as compatible. The creator must have exactly four
// characters after the prefix, the first not "0": "Ralvo SC1811" passes and "Ralvo SC0811" does
// not. This matches creatorFlag, whose base of 0x1000 keeps the first digit from being zero.
bool DRFCaptureUtility::isCompatiblePDF(const QString& path)
{
    if (!hasPdfExtension(path))
        return true;
    const QString creator = VWNWUtility::pdfMetadata(path, 0);
    static const QString prefix = QStringLiteral("Ralvo SC");
    if (!creator.startsWith(prefix))
        return false;
    const QString rest = creator.mid(prefix.size());
    return rest.size() == 4 && rest.at(0) != QLatin1Char('0');
}

bool DRFCaptureUtility::createPDFThumbnail(const DRTIMG* image, const QString&, int angle)
{
    if (!image)
        return false;
    QImage picture = VWNWUtility::newCGImageFromDRTIMG(image);
    if (picture.isNull())
        return false;
    if (picture.width() > kThumbnailSide || picture.height() > kThumbnailSide) {
        const int longer = std::max(picture.width(), picture.height());
        // 2550 x 3300 becomes 81 x 106. The lower bound of 1 keeps very narrow pages alive: 5000 x
        // 20 would otherwise get a height of 0.
        const int w = std::max(1, int(double(picture.width()) * kThumbnailSide / longer));
        const int h = std::max(1, int(double(picture.height()) * kThumbnailSide / longer));
        picture = CGImageUtility::newResizedCGImage(picture, QSizeF(w, h));
        if (picture.isNull())
            return false;
    }
    const int width = picture.width();
    const int height = picture.height();
    // A turn that fails is tolerated, and the thumbnail is used unturned.
    if (angle != 0) {
        const QImage turned = CGImageUtility::newRotatedCGImage(picture, angle, false);
        if (!turned.isNull())
            picture = turned;
    }
    // Encoded in memory: no file under a fixed name is needed for the engine.
    const QByteArray jpeg = CGImageUtility::newEncodedData(
        picture, platform::imageprops::kTypeJPEG, {{platform::imageprops::kLossyCompressionQuality, 1.0}});
    if (jpeg.isEmpty())
        return false;
    return pdfutility::pdfEngine().DRFC_PDFthumbnail(reinterpret_cast<const unsigned char*>(jpeg.constData()), int32_t(jpeg.size()), width,
                             height, 1, 1)
        == DRFC_OK;
}
