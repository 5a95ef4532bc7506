// Capture engine over Tesseract, Leptonica and qpdf.
//
// Each PDF page is built here: its picture (JPEG for grey and colour, CCITT G4 for black
// and white, encoded by Leptonica) drawn over the whole page, and, for searchable output,
// the invisible text layer that Tesseract's PDF renderer writes in text-only mode into a
// private temporary file, copied in as a second content stream with the renderer's
// glyph-less font. Pages are kept in a qpdf document in memory and the file is written
// once, atomically, when the job closes.
#include "platform/pdf/CaptureEngine.h"

#include "platform/pdf/AtomicFile.h"
#include "platform/pdf/OcrLanguage.h"
#include "platform/pdf/PixConvert.h"
#include "platform/pdf/QpdfOutput.h"

#include "platform/core/TemporaryFolder.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/renderer.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using platform::pdf::pixFromRecord;
using platform::pdf::recordFromPix;

// A page in high compression mode is encoded at the lower of these two JPEG qualities; the value
// is fixed by DRFC_exmodeset for the whole job.
constexpr int kJpegQualityNormal = 85;
constexpr int kJpegQualityHigh = 50;
// Readings below these two confidences count as not measured: the caller gets zero and is told so,
// rather than turning a page on a weak guess.
constexpr float kMinOrientationConfidence = 2.0f;
constexpr float kMinSkewConfidence = 3.0f;
constexpr const char* kSystemTessdata = "/usr/share/tesseract-ocr/5/tessdata";

// pixDestroy takes the address of the pointer and gives up one reference, so a PixPtr may hold
// either a new picture or a pixClone of one that is owned elsewhere too.
struct PixDeleter {
    void operator()(Pix* p) const { pixDestroy(&p); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

bool isFolder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string s)
{
    if (s.empty() || s.back() != '/')
        s.push_back('/');
    return s;
}

// The environment variable counts only when it names an existing folder. The built-in path is
// returned unchecked, because folderWith looks for the wanted file itself.
std::string systemTessdata()
{
    if (const char* env = std::getenv("TESSDATA_PREFIX"); env && isFolder(env))
        return withSlash(env);
    return withSlash(kSystemTessdata);
}

// The folder holding `file`: the dictionary folder, its "tessdata" sub-folder, or the system's.
std::string folderWith(const std::string& dictionaryFolder, const std::string& file)
{
    // The order gives the caller's own data precedence over the system's. Folder and file name are
    // simply joined, so a folder passed in must end with a slash.
    for (const std::string& folder : {dictionaryFolder, dictionaryFolder + "tessdata/", systemTessdata()})
        if (!folder.empty() && isFile(folder + file))
            return folder;
    return {};
}

// PDF numbers have no exponent form and need a point whatever the locale, which fixed to_chars
// provides: 595.2 becomes "595.2000".
std::string number(double v)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 4);
    return std::string(buffer, result.ptr);
}

// The message level is global to Leptonica, so it is set once per process; call_once lets entry
// points on different threads race here.
void initialiseLeptonica()
{
    static std::once_flag once;
    std::call_once(once, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

// --- recognition ------------------------------------------------------------------------

// One recogniser kept across jobs: loading the language models costs more than a page.
// Used only by the thread that holds the job.
struct Recogniser {
    std::unique_ptr<tesseract::TessBaseAPI> api;
    std::string folder;
    std::string language;

    // Returns the loaded recogniser when folder and language both match, else loads a new one. The
    // pointer stays owned by this struct and is valid until a call with another pair.
    tesseract::TessBaseAPI* get(const std::string& wantFolder, const std::string& wantLanguage)
    {
        if (api && folder == wantFolder && language == wantLanguage)
            return api.get();
        // The old models go before the new ones load, so the two sets are not in memory together.
        // If Init fails, api stays null and the next call tries again, whatever folder and
        // language still say.
        api.reset();
        auto fresh = std::make_unique<tesseract::TessBaseAPI>();
        if (fresh->Init(wantFolder.c_str(), wantLanguage.c_str(), tesseract::OEM_DEFAULT) != 0)
            return nullptr;
        // Keeps Tesseract's diagnostic output off the program's standard error.
        fresh->SetVariable("debug_file", "/dev/null");
        fresh->SetPageSegMode(tesseract::PSM_AUTO);
        api = std::move(fresh);
        folder = wantFolder;
        language = wantLanguage;
        return api.get();
    }
};

// --- the job ----------------------------------------------------------------------------

struct PendingThumbnail {
    std::string jpeg;
    int width = 0, height = 0, components = 0;
};

// What finishPdf needs to assemble one page later. The handles belong to the job's output
// document, while textPage is an index into the separate text layer file, which is read only at
// close.
struct PageEntry {
    QPDFObjectHandle image;
    double width = 0, height = 0;      // points
    double textScaleX = 1, textScaleY = 1;
    int textPage = -1;                  // page of the text layer file, -1 for none
    QPDFObjectHandle thumbnail;         // uninitialised when none
};

// Steps run in this order, and each entry point checks the stage. A failure before Open ends the
// job at once; from Open on, the job stays until DRFC_exclose, which has to be called even after
// an error.
enum class Stage { Started, ModeSet, Open };

// All state of one capture run. Only the owner thread changes it once it is in g_job, so the
// fields need no lock of their own.
struct Job {
    std::thread::id owner;
    Stage stage = Stage::Started;
    std::string dictionaryFolder;
    std::string language;     // Tesseract's name
    std::string dataFolder;   // where its data lives
    int jpegQuality = kJpegQualityNormal;
    bool haveSubmode0 = false, haveSubmode30 = false;
    int option = 0;
    std::string outputPath;
    bool pdf = false;
    // Set when a page fails and never cleared: DRFC_exclose then writes nothing and reports an
    // error, so a document with a page missing is not produced.
    bool failed = false;
    int pageCount = 0;
    std::optional<std::string> creator, producer;
    std::optional<PendingThumbnail> thumbnail;
    // Declared before pages: members are destroyed in reverse order, so the page handles go before
    // the document they belong to.
    std::unique_ptr<QPDF> out;
    std::vector<PageEntry> pages;
    QString tempFolder;
    std::unique_ptr<tesseract::TessPDFRenderer> textRenderer;
    std::string textBase;
    int textPages = 0;
    std::string text;
    DRFC_CANCELTEST canceled = nullptr;
    void* cancelContext = nullptr;
};

// Guards the g_job slot, which holds one job for the whole process. It is not held while pages are
// processed; a thread that wants to start a job waits on g_jobEnded until the slot is empty.
std::mutex g_jobLock;
std::condition_variable g_jobEnded;
std::unique_ptr<Job> g_job;
// Never destroyed: Tesseract shares its dictionaries through a cache of its own that may
// be gone before our statics are, so the recognisers live until the process ends.
Recogniser& g_recogniser = *new Recogniser;

void removeTempFolder(Job& job)
{
    // Destroying the renderer closes its file before the folder around it is deleted. Calling this
    // again, or for a job that never opened, does nothing.
    job.textRenderer.reset();
    if (!job.tempFolder.isEmpty()) {
        QDir(job.tempFolder).removeRecursively();
        job.tempFolder.clear();
    }
}

// The calling thread's job, or null.
Job* ownJob()
{
    // The pointer remains valid after the lock is released, since only the owner thread can remove
    // its job, through endJob or a new DRFC_changepath.
    std::lock_guard guard(g_jobLock);
    if (g_job && g_job->owner == std::this_thread::get_id())
        return g_job.get();
    return nullptr;
}

// Takes the job out of the slot under the lock but deletes its files after releasing it, so slow
// disk work does not hold up other threads. Any Job pointer the caller still has is dangling
// afterwards.
void endJob()
{
    std::unique_ptr<Job> job;
    {
        std::lock_guard guard(g_jobLock);
        if (!g_job || g_job->owner != std::this_thread::get_id())
            return;
        job = std::move(g_job);
    }
    removeTempFolder(*job);
    g_jobEnded.notify_all();
}

// Ends the job when a step before the open fails: the caller stops without closing.
int32_t failBeforeOpen(int32_t code)
{
    endJob();
    return code;
}

// Checks a parameter block: a 16-bit 1, a 16-bit size in bytes, then `count` 32-bit values that
// must equal `expected`. The size covers the four bytes of the head, so one value gives 8, two
// give 12 and three give 16.
bool validBlock(const void* block, int16_t size, const int32_t* expected, int count)
{
    int16_t head[2];
    std::memcpy(head, block, sizeof head);
    if (head[0] != 1 || head[1] != size)
        return false;
    for (int i = 0; i < count; ++i) {
        int32_t v;
        // Copied out byte by byte, because the caller's block need not be aligned for 32-bit
        // reads.
        std::memcpy(&v, static_cast<const unsigned char*>(block) + 4 + 4 * i, sizeof v);
        if (v != expected[i])
            return false;
    }
    return true;
}

// Width, height and component count from the frame header of a JPEG file.
bool jpegFrame(const unsigned char* p, std::size_t n, int* width, int* height, int* components)
{
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return false;
    std::size_t i = 2;
    while (i + 4 <= n) {
        if (p[i] != 0xFF)
            return false;
        const unsigned char marker = p[i + 1];
        // A marker may be preceded by extra 0xFF fill bytes; stepping one byte tries the next one
        // as the marker.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // These markers stand alone with no length field, so reading one would take unrelated
        // bytes for a size.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;
            continue;
        }
        // The length is big-endian and counts its own two bytes but not the marker. A segment at i
        // with length 16 therefore ends at i + 18, which is where the next marker is looked for.
        const std::size_t length = (std::size_t(p[i + 2]) << 8) | p[i + 3];
        if (length < 2 || i + 2 + length > n)
            return false;
        // The range C0 to CF holds the frame headers, except C4, C8 and CC, which mark other
        // segments.
        const bool frame = (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The component count is read at p[i + 9], the last byte that a length of 8 covers.
            // Height comes before width, each in two bytes: 0x01 0x2C is 300.
            if (length < 8)
                return false;
            *height = (p[i + 5] << 8) | p[i + 6];
            *width = (p[i + 7] << 8) | p[i + 8];
            *components = p[i + 9];
            return *width > 0 && *height > 0 && (*components == 1 || *components == 3);
        }
        // Image data or the end of the file follows here, so a frame header that has not turned up
        // by now is taken as absent.
        if (marker == 0xD9 || marker == 0xDA)
            return false;
        i += 2 + length;
    }
    return false;
}

// Encodes the picture and wraps it as an image object in `out`; a null object means that it could
// not be encoded. One-bit pictures become G4, all other depths JPEG, and `jpegQuality` matters for
// the latter alone.
QPDFObjectHandle imageStream(QPDF& out, Pix* pix, int jpegQuality)
{
    const int depth = pixGetDepth(pix);
    L_COMP_DATA* cid = nullptr;
    if (pixGenerateCIData(pix, depth == 1 ? L_G4_ENCODE : L_JPEG_ENCODE, jpegQuality, 0, &cid) != 0 || !cid)
        return QPDFObjectHandle::newNull();
    std::unique_ptr<L_COMP_DATA, void (*)(L_COMP_DATA*)> guard(cid, [](L_COMP_DATA* c) { l_CIDataDestroy(&c); });
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&out);
    QPDFObjectHandle parms = QPDFObjectHandle::newNull();
    QPDFObjectHandle filter;
    // The filter follows the type the encoder reports, not the one asked for, so that the
    // dictionary always describes the bytes actually stored.
    if (cid->type == L_G4_ENCODE) {
        filter = QPDFObjectHandle::newName("/CCITTFaxDecode");
        parms = QPDFObjectHandle::newDictionary();
        // A negative K selects Group 4 coding. The decoder also needs Columns to split the data
        // into rows, as its default width is 1728.
        parms.replaceKey("/K", QPDFObjectHandle::newInteger(-1));
        parms.replaceKey("/Columns", QPDFObjectHandle::newInteger(cid->w));
        parms.replaceKey("/Rows", QPDFObjectHandle::newInteger(cid->h));
        // Without this key a PDF reader decodes black pixels as 0 bits.
        if (cid->minisblack)
            parms.replaceKey("/BlackIs1", QPDFObjectHandle::newBool(true));
    } else if (cid->type == L_JPEG_ENCODE) {
        filter = QPDFObjectHandle::newName("/DCTDecode");
    } else {
        return QPDFObjectHandle::newNull();
    }
    // The string takes a copy of the encoded bytes, so the guard may free Leptonica's buffer on
    // return.
    stream.replaceStreamData(std::string(reinterpret_cast<const char*>(cid->datacomp), cid->nbytescomp), filter, parms);
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(cid->w));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(cid->h));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(cid->bps));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(cid->spp == 3 ? "/DeviceRGB" : "/DeviceGray"));
    return stream;
}

QPDFObjectHandle contentStream(QPDF& out, const std::string& text)
{
    return QPDFObjectHandle::newStream(&out, text);
}

// Builds the pages in order and writes the file.
int32_t finishPdf(Job& job)
{
    QPDF& out = *job.out;
    std::unique_ptr<QPDF> textPdf;
    std::vector<QPDFPageObjectHelper> textPages;
    if (job.textRenderer) {
        // The text file is complete only after EndDocument has written its tail, so this must come
        // before the renderer is dropped and the file is read back.
        const bool ended = job.textRenderer->EndDocument() && job.textRenderer->happy();
        job.textRenderer.reset(); // closes the file
        if (!ended)
            return DRFC_ERR_WRITE;
        // Lives to the end of the function on purpose: streams copied from another document may
        // fetch their data only when the output is written.
        textPdf = std::make_unique<QPDF>();
        textPdf->setSuppressWarnings(true);
        textPdf->processFile((job.textBase + ".pdf").c_str());
        textPages = QPDFPageDocumentHelper(*textPdf).getAllPages();
        // Every textPage index was handed out by counting up job.textPages, so an equal count
        // guarantees that the lookups below stay in range.
        if (int(textPages.size()) != job.textPages)
            return DRFC_ERR_WRITE;
    }
    QPDFPageDocumentHelper outPages(out);
    for (PageEntry& entry : job.pages) {
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, entry.width, entry.height)));
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/Im1", entry.image);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        QPDFObjectHandle contents = QPDFObjectHandle::newArray();
        // An image is drawn into a unit square, so the matrix stretches it to the page: "595.2000
        // 0 0 841.9200 0 0 cm" fills a page of that many points.
        contents.appendItem(contentStream(out, "q " + number(entry.width) + " 0 0 " + number(entry.height) + " 0 0 cm /Im1 Do Q\n"));
        if (entry.textPage >= 0) {
            QPDFObjectHandle textPage = textPages[std::size_t(entry.textPage)].getObjectHandle();
            QPDFObjectHandle fonts = textPage.getKey("/Resources").getKey("/Font");
            QPDFObjectHandle textContents = textPage.getKey("/Contents");
            // copyForeignObject accepts indirect objects only, so a text page built in some other
            // way ends the job with an error instead of an exception.
            if (!fonts.isDictionary() || !textContents.isIndirect())
                return DRFC_ERR_WRITE;
            QPDFObjectHandle fontCopy = QPDFObjectHandle::newDictionary();
            for (const auto& key : fonts.getKeys())
                fontCopy.replaceKey(key, out.copyForeignObject(fonts.getKey(key)));
            resources.replaceKey("/Font", fontCopy);
            // A reader joins the content streams of a page, so q here and Q after the copied text
            // enclose it, and the scale applies to the text alone. The line break before Q keeps
            // it apart from the last token of the copy.
            contents.appendItem(contentStream(out, "q " + number(entry.textScaleX) + " 0 0 " + number(entry.textScaleY) + " 0 0 cm\n"));
            contents.appendItem(out.copyForeignObject(textContents));
            contents.appendItem(contentStream(out, "\nQ\n"));
        }
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", contents);
        if (entry.thumbnail.isInitialized() && entry.thumbnail.isStream())
            page.replaceKey("/Thumb", entry.thumbnail);
        outPages.addPage(QPDFPageObjectHelper(out.makeIndirectObject(page)), false);
    }
    if (job.creator || job.producer) {
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        if (job.creator)
            info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString(*job.creator));
        if (job.producer)
            info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(*job.producer));
        out.getTrailer().replaceKey("/Info", out.makeIndirectObject(info));
    }
    switch (platform::pdf::writePdf(out, job.outputPath)) {
    case platform::pdf::WriteResult::Written:
        return DRFC_OK;
    case platform::pdf::WriteResult::DiskFull:
        return DRFC_ERR_DISK_FULL;
    case platform::pdf::WriteResult::Failed:
        break;
    }
    return DRFC_ERR_WRITE;
}

// The recognised text is written in one piece at close. When a step fails, the error that the file
// object remembers tells a full disk from other faults.
int32_t finishText(Job& job)
{
    platform::pdf::AtomicFile file;
    if (!file.open(job.outputPath) || !file.write(job.text.data(), job.text.size()) || !file.commit())
        return file.diskFull() ? DRFC_ERR_DISK_FULL : DRFC_ERR_WRITE;
    return DRFC_OK;
}

// Recognises `pix` with the job's recogniser; the results stay in the recogniser.
// Recognises the page's text; null when it failed or the job's cancel test stopped it
// (`*stopped` then true).
tesseract::TessBaseAPI* recognise(Job& job, Pix* pix, int ppi, bool* stopped)
{
    *stopped = false;
    tesseract::TessBaseAPI* api = g_recogniser.get(job.dataFolder, job.language);
    if (!api)
        return nullptr;
    // SetImage also drops the results of the previous page; the resolution has to follow it, since
    // it applies to the image that is set.
    api->SetImage(pix);
    api->SetSourceResolution(ppi);
    // The recogniser asks between words: a page of dense text stops within a moment.
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = [](void* context, int) {
        const Job* asked = static_cast<const Job*>(context);
        return asked->canceled && asked->canceled(asked->cancelContext) != 0;
    };
    monitor.cancel_this = &job;
    const int result = api->Recognize(job.canceled ? &monitor : nullptr);
    // The test is asked once more after Recognize, so a cancellation counts even if recognition
    // ran to its end, and it is told apart from a plain failure.
    if (job.canceled && job.canceled(job.cancelContext) != 0) {
        *stopped = true;
        api->Clear();
        return nullptr;
    }
    if (result != 0)
        return nullptr;
    return api;
}

// --- orientation detection --------------------------------------------------------------

std::mutex g_osdLock;
// Orientation has its own instance and lock because DRFD_spdetect needs no job and may run on any
// thread. It is never destroyed, for the same reason as g_recogniser.
std::unique_ptr<tesseract::TessBaseAPI>& g_osd = *new std::unique_ptr<tesseract::TessBaseAPI>;
std::string g_osdFolder;

// Clockwise turn that makes the page upright, 0 when unsure.
int uprightTurn(Pix* grey, int ppi, bool* measured)
{
    *measured = false;
    std::string folder;
    {
        // The folder is copied under the job lock, which is released before g_osdLock is taken.
        // The two are never held together, so they cannot deadlock, and a long detection does not
        // block the job calls.
        std::lock_guard guard(g_jobLock);
        folder = folderWith(g_job ? g_job->dictionaryFolder : std::string(), "osd.traineddata");
    }
    if (folder.empty())
        return 0;
    std::lock_guard guard(g_osdLock);
    if (!g_osd || g_osdFolder != folder) {
        g_osd.reset();
        auto api = std::make_unique<tesseract::TessBaseAPI>();
        // The orientation data holds a model for the older engine only, hence the explicit engine
        // mode.
        if (api->Init(folder.c_str(), "osd", tesseract::OEM_TESSERACT_ONLY) != 0)
            return 0;
        api->SetVariable("debug_file", "/dev/null");
        api->SetPageSegMode(tesseract::PSM_OSD_ONLY);
        g_osd = std::move(api);
        g_osdFolder = folder;
    }
    g_osd->SetImage(grey);
    g_osd->SetSourceResolution(ppi);
    int degrees = 0;
    float confidence = 0, scriptConfidence = 0;
    const char* script = nullptr;
    const bool found = g_osd->DetectOrientationScript(&degrees, &confidence, &script, &scriptConfidence);
    g_osd->Clear();
    if (!found || confidence < kMinOrientationConfidence)
        return 0;
    *measured = true;
    // Tesseract reports how far the page was turned clockwise; the cure turns it back.
    return (360 - (degrees % 360)) % 360;
}

double skewOf(Pix* grey, bool* measured)
{
    *measured = false;
    // The skew search works on one-bit pictures; grey values below 128 become black.
    PixPtr binary(pixConvertTo1(grey, 128));
    if (!binary)
        return 0;
    l_float32 angle = 0, confidence = 0;
    if (pixFindSkew(binary.get(), &angle, &confidence) != 0 || confidence < kMinSkewConfidence)
        return 0;
    *measured = true;
    // Leptonica gives the clockwise rotation that straightens the page, in degrees: the
    // tilt of the lines counter-clockwise.
    return double(angle) * M_PI / 180.0;
}

// Maps any multiple of 90 into 0 to 270 and returns -1 for the rest. The remainder of a negative
// number is negative in C++, hence the added 360: -90 gives 270, and 450 gives 90.
int normalisedTurn(int32_t degrees)
{
    if (degrees % 90 != 0)
        return -1;
    return ((degrees % 360) + 360) % 360;
}

} // namespace

// Starts a job for the calling thread and blocks while another thread's job is running.
int32_t DRFC_changepath(const char* dictionaryFolder)
{
    if (!dictionaryFolder)
        return DRFC_ERR_PARAM;
    initialiseLeptonica();
    const std::string folder = withSlash(dictionaryFolder);
    std::unique_ptr<Job> dropped;
    {
        // A thread's own earlier job must leave the slot before the wait, or the thread would wait
        // for itself forever.
        std::unique_lock lock(g_jobLock);
        if (g_job && g_job->owner == std::this_thread::get_id())
            dropped = std::move(g_job); // this thread starts over
        g_jobEnded.wait(lock, [] { return !g_job; });
        if (!isFolder(folder))
            return DRFC_ERR_PARAM;
        g_job = std::make_unique<Job>();
        g_job->owner = std::this_thread::get_id();
        g_job->dictionaryFolder = folder;
    }
    if (dropped)
        removeTempFolder(*dropped);
    return DRFC_OK;
}

// Second step: picks language data and JPEG quality. Any failure ends the job, and so does a call
// at a later stage; the caller then has to begin again with DRFC_changepath.
int32_t DRFC_exmodeset(int32_t modeType, int32_t language, int32_t codePage)
{
    Job* job = ownJob();
    if (!job || job->stage != Stage::Started)
        return job ? failBeforeOpen(DRFC_ERR_STATE) : DRFC_ERR_STATE;
    if (modeType < DRFC_MODE_NORMAL || modeType > DRFC_MODE_HIGH_COMPRESSION)
        return failBeforeOpen(DRFC_ERR_PARAM);
    const char* data = platform::pdf::tesseractLanguage(language, codePage);
    if (!data)
        return failBeforeOpen(DRFC_ERR_PARAM);
    const std::string folder = folderWith(job->dictionaryFolder, std::string(data) + ".traineddata");
    if (folder.empty())
        return failBeforeOpen(DRFC_ERR_DATA);
    job->language = data;
    job->dataFolder = folder;
    job->jpegQuality = modeType == DRFC_MODE_HIGH_COMPRESSION ? kJpegQualityHigh : kJpegQualityNormal;
    job->stage = Stage::ModeSet;
    return DRFC_OK;
}

// Submodes 0 and 30 must both be given before the open, and DRFC_exopen checks for them. Submode
// 150 comes after the open and before the first page, since it switches the job from text to PDF
// output.
int32_t DRFC_submodeset(int32_t subMode, const void* block)
{
    Job* job = ownJob();
    if (!job)
        return DRFC_ERR_STATE;
    const bool open = job->stage == Stage::Open;
    // Before the open an error ends the job; after it the job is kept, so that the caller can
    // still close it.
    auto fail = [open](int32_t code) { return open ? code : failBeforeOpen(code); };
    if (!block)
        return fail(DRFC_ERR_PARAM);
    switch (subMode) {
    case DRFC_SUBMODE_0: {
        static constexpr int32_t values[] = {5};
        if (open || !validBlock(block, 8, values, 1))
            return fail(open ? DRFC_ERR_STATE : DRFC_ERR_PARAM);
        job->haveSubmode0 = true;
        return DRFC_OK;
    }
    case DRFC_SUBMODE_30: {
        static constexpr int32_t values[] = {1024, 0};
        if (open || !validBlock(block, 12, values, 2))
            return fail(open ? DRFC_ERR_STATE : DRFC_ERR_PARAM);
        job->haveSubmode30 = true;
        return DRFC_OK;
    }
    case DRFC_SUBMODE_150: {
        static constexpr int32_t values[] = {17, 0, 0};
        if (!open || job->pageCount > 0)
            return fail(DRFC_ERR_STATE);
        // The job is known to be open here, so the error is returned without ending it.
        if (!validBlock(block, 16, values, 3))
            return DRFC_ERR_PARAM;
        job->pdf = true;
        return DRFC_OK;
    }
    default:
        return fail(DRFC_ERR_PARAM);
    }
}

// Checks the target's folder and prepares an empty document and a temporary folder. The target
// itself is not touched until DRFC_exclose writes it.
int32_t DRFC_exopen(const char* path, int32_t option, int32_t)
{
    Job* job = ownJob();
    if (!job)
        return DRFC_ERR_STATE;
    if (job->stage != Stage::ModeSet || !job->haveSubmode0 || !job->haveSubmode30)
        return failBeforeOpen(DRFC_ERR_STATE);
    if (!path || !*path)
        return failBeforeOpen(DRFC_ERR_PARAM);
    std::string target = path;
    const auto slash = target.rfind('/');
    // "scan.pdf" is looked up in ".", "/scan.pdf" in "/" and "a/scan.pdf" in "a".
    if (target.back() == '/' || !isFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash)))
        return failBeforeOpen(DRFC_ERR_OPEN);
    job->tempFolder = platform::TemporaryFolder::createFolder(QStringLiteral("capture"));
    if (job->tempFolder.isEmpty())
        return failBeforeOpen(DRFC_ERR_OPEN);
    try {
        job->out = std::make_unique<QPDF>();
        job->out->emptyPDF();
    } catch (const std::exception&) {
        return failBeforeOpen(DRFC_ERR_MEMORY);
    }
    job->outputPath = target;
    job->option = option;
    job->stage = Stage::Open;
    return DRFC_OK;
}

// Needs PDF output to be selected first. The strings are copied and go into the document
// information at close; a later call replaces them.
int32_t DRFC_PDFcreator(const char* creator, const char* producer)
{
    Job* job = ownJob();
    if (!job || job->stage != Stage::Open || !job->pdf)
        return DRFC_ERR_STATE;
    if (!creator || !producer)
        return DRFC_ERR_PARAM;
    job->creator = std::string(creator);
    job->producer = std::string(producer);
    return DRFC_OK;
}

// Keeps a JPEG for the next page made; a second call before that page replaces the first. The size
// stored comes from the JPEG's own header, while the width and height passed in only have to be
// positive.
int32_t DRFC_PDFthumbnail(const unsigned char* jpeg, int32_t byteCount, int32_t width, int32_t height, int32_t,
                          int32_t)
{
    Job* job = ownJob();
    if (!job || job->stage != Stage::Open || !job->pdf)
        return DRFC_ERR_STATE;
    if (!jpeg || byteCount <= 0 || width <= 0 || height <= 0)
        return DRFC_ERR_PARAM;
    PendingThumbnail thumb;
    if (!jpegFrame(jpeg, std::size_t(byteCount), &thumb.width, &thumb.height, &thumb.components))
        return DRFC_ERR_IMAGE;
    thumb.jpeg.assign(reinterpret_cast<const char*>(jpeg), std::size_t(byteCount));
    job->thumbnail = std::move(thumb);
    return DRFC_OK;
}

// The context pointer is stored as it is and used during recognition in later page calls, so it
// must stay valid until it is replaced or the job ends. A null function turns the test off.
int32_t DRFC_setcanceltest(DRFC_CANCELTEST canceled, void* context)
{
    Job* job = ownJob();
    if (!job || job->stage != Stage::Open)
        return DRFC_ERR_STATE;
    job->canceled = canceled;
    job->cancelContext = context;
    return DRFC_OK;
}

// Takes effect from the next page, as DRFC_spmake reads the option anew for each one; searchable
// and picture-only pages can be mixed in one file.
int32_t DRFC_changeoption(int32_t option)
{
    Job* job = ownJob();
    if (!job || job->stage != Stage::Open)
        return DRFC_ERR_STATE;
    job->option = option;
    return DRFC_OK;
}

// Adds one page: recognised text for a text job, otherwise a picture with an optional text layer
// and thumbnail. Nothing reaches the target yet. A picture, recognition or memory failure marks
// the whole job as failed, while a wrong call order or a null image does not.
int32_t DRFC_spmake(const DRTIMG* image, int32_t)
{
    Job* job = ownJob();
    if (!job || job->stage != Stage::Open)
        return DRFC_ERR_STATE;
    if (!image)
        return DRFC_ERR_PARAM;
    PixPtr pix(pixFromRecord(*image));
    if (!pix) {
        job->failed = true;
        return DRFC_ERR_IMAGE;
    }
    int xres = image->xResolution > 0 ? image->xResolution : 72;
    int yres = image->yResolution > 0 ? image->yResolution : 72;
    if (job->pdf && (job->option & DRFC_OPT_LANDSCAPE)) {
        // Recognition and the page both want the page as it is read.
        pix.reset(pixRotateOrth(pix.get(), 1));
        if (!pix) {
            job->failed = true;
            return DRFC_ERR_MEMORY;
        }
        // After a quarter turn the old vertical resolution lies along the new width.
        std::swap(xres, yres);
    }
    // Tesseract wants a plausible resolution; the text layer is scaled to the page anyway.
    const int ppi = std::clamp(yres, 70, 2400);
    try {
        if (!job->pdf) {
            bool stopped = false;
            tesseract::TessBaseAPI* api = recognise(*job, pix.get(), ppi, &stopped);
            if (!api) {
                job->failed = true;
                return stopped ? DRFC_ERR_CANCELED : DRFC_ERR_RECOGNIZE;
            }
            // The caller owns the returned array. It is fetched before Clear, which discards the
            // results.
            std::unique_ptr<char[]> text(api->GetUTF8Text());
            api->Clear();
            // Pages are separated by a line break, added only when earlier text exists, so leading
            // empty pages leave none.
            if (!job->text.empty())
                job->text += '\n';
            if (text)
                job->text += text.get();
            ++job->pageCount;
            return DRFC_OK;
        }
        PageEntry entry;
        // Pixels become points at 72 to the inch: 2480 pixels at 300 per inch give 595.2.
        entry.width = pixGetWidth(pix.get()) * 72.0 / xres;
        entry.height = pixGetHeight(pix.get()) * 72.0 / yres;
        entry.image = imageStream(*job->out, pix.get(), job->jpegQuality);
        if (entry.image.isNull()) {
            job->failed = true;
            return DRFC_ERR_IMAGE;
        }
        if (job->option & DRFC_OPT_SEARCHABLE) {
            // Created at the first searchable page and kept, so that all text pages land in one
            // file with one font; the last argument asks for text without the picture.
            if (!job->textRenderer) {
                const std::string fontFolder = folderWith(job->dataFolder, "pdf.ttf");
                job->textBase = QFile::encodeName(job->tempFolder).toStdString() + "/text";
                job->textRenderer = std::make_unique<tesseract::TessPDFRenderer>(
                    job->textBase.c_str(), (fontFolder.empty() ? job->dataFolder : fontFolder).c_str(), true);
                if (!job->textRenderer->happy() || !job->textRenderer->BeginDocument("")) {
                    job->failed = true;
                    return DRFC_ERR_OPEN;
                }
            }
            bool stopped = false;
            tesseract::TessBaseAPI* api = recognise(*job, pix.get(), ppi, &stopped);
            // AddImage reads the results still held by the recogniser, so Clear has to wait until
            // after it.
            const bool added = api && job->textRenderer->AddImage(api);
            if (api)
                api->Clear();
            if (!added) {
                job->failed = true;
                return stopped ? DRFC_ERR_CANCELED : DRFC_ERR_RECOGNIZE;
            }
            // Counted apart from pageCount, because picture-only pages add nothing to the text
            // file: searchable, plain, searchable gives 0, -1, 1.
            entry.textPage = job->textPages++;
            // The text layer has one resolution for both axes, the page may have two. With 1600
            // pixels at 200 across and 100 down, the page is 576 points wide and the text layer
            // 1152, so textScaleX is 0.5 while textScaleY is 1.
            const double textW = pixGetWidth(pix.get()) * 72.0 / ppi;
            const double textH = pixGetHeight(pix.get()) * 72.0 / ppi;
            entry.textScaleX = entry.width / textW;
            entry.textScaleY = entry.height / textH;
        }
        if (job->thumbnail) {
            const PendingThumbnail& t = *job->thumbnail;
            QPDFObjectHandle thumb = QPDFObjectHandle::newStream(job->out.get());
            // The JPEG bytes are stored as received, without encoding them again.
            thumb.replaceStreamData(t.jpeg, QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
            QPDFObjectHandle dict = thumb.getDict();
            dict.replaceKey("/Width", QPDFObjectHandle::newInteger(t.width));
            dict.replaceKey("/Height", QPDFObjectHandle::newInteger(t.height));
            dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
            dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(t.components == 3 ? "/DeviceRGB" : "/DeviceGray"));
            entry.thumbnail = thumb;
            // Cleared so that the thumbnail belongs to this page alone.
            job->thumbnail.reset();
        }
        job->pages.push_back(std::move(entry));
        ++job->pageCount;
        return DRFC_OK;
    } catch (const std::bad_alloc&) {
        job->failed = true;
        return DRFC_ERR_MEMORY;
    } catch (const std::exception&) {
        job->failed = true;
        return DRFC_ERR_WRITE;
    }
}

// Writes the output and ends the job whatever the result. A failed job reports an error even when
// discarding; an open job without pages, or a discarded one, succeeds and writes no file.
int32_t DRFC_exclose(int32_t discard)
{
    Job* job = ownJob();
    if (!job)
        return DRFC_ERR_STATE;
    int32_t result = DRFC_OK;
    if (job->stage != Stage::Open) {
        result = DRFC_ERR_STATE;
    } else if (job->failed) {
        result = DRFC_ERR_WRITE;
    } else if (discard == 0 && job->pageCount > 0) {
        try {
            result = job->pdf ? finishPdf(*job) : finishText(*job);
        } catch (const std::bad_alloc&) {
            result = DRFC_ERR_MEMORY;
        } catch (const std::exception&) {
            result = DRFC_ERR_WRITE;
        }
    }
    endJob();
    return result;
}

// Either output pointer may be null to skip that measurement. Returns 0 when everything asked for
// was measured and 1 when something was not, in which case its output is 0.
int32_t DRFD_spdetect(const DRTIMG* image, int32_t* orientation, double* skew)
{
    if (!image)
        return DRFC_ERR_PARAM;
    initialiseLeptonica();
    PixPtr pix(pixFromRecord(*image));
    if (!pix)
        return DRFC_ERR_IMAGE;
    // pixClone only adds a reference, so both smart pointers can release the same picture.
    PixPtr grey(pixGetDepth(pix.get()) == 8 ? pixClone(pix.get()) : pixConvertTo8(pix.get(), 0));
    if (!grey)
        return DRFC_ERR_MEMORY;
    const int ppi = std::clamp(image->yResolution > 0 ? image->yResolution : 72, 70, 2400);
    int32_t result = 0;
    int turn = 0;
    if (orientation) {
        bool measured = false;
        turn = uprightTurn(grey.get(), ppi, &measured);
        *orientation = turn;
        if (!measured)
            result = 1;
    }
    if (skew) {
        // Lines are found on the page as it will stand after the turn.
        PixPtr upright(turn ? pixRotateOrth(grey.get(), turn / 90) : pixClone(grey.get()));
        bool measured = false;
        *skew = upright ? skewOf(upright.get(), &measured) : 0.0;
        if (!measured)
            result = 1;
    }
    return result;
}

// Applies the turn first and then the skew in radians, matching the order in which DRFD_spdetect
// measures them. The result is a new picture that the caller releases with DRFF_spfreeimage.
int32_t DRFF_spcorrect(const DRTIMG* source, DRTIMG* destination, int32_t turnDegrees, double skew)
{
    if (!source || !destination)
        return DRFC_ERR_PARAM;
    // Emptied before the other checks, so the caller can pass the destination to DRFF_spfreeimage
    // after a failure as well.
    std::memset(destination, 0, sizeof(DRTIMG));
    const int turn = normalisedTurn(turnDegrees);
    // normalisedTurn gives -1 for anything but quarter turns. Skew beyond 45 degrees either way is
    // refused.
    if (turn < 0 || !std::isfinite(skew) || std::fabs(skew) > M_PI / 4)
        return DRFC_ERR_PARAM;
    initialiseLeptonica();
    PixPtr pix(pixFromRecord(*source));
    if (!pix)
        return DRFC_ERR_IMAGE;
    int xres = source->xResolution, yres = source->yResolution;
    if (turn != 0) {
        pix.reset(pixRotateOrth(pix.get(), turn / 90));
        if (!pix)
            return DRFC_ERR_MEMORY;
        // A quarter turn exchanges the axes and with them the resolutions; a half turn leaves them
        // in place.
        if (turn != 180)
            std::swap(xres, yres);
    }
    if (std::fabs(skew) > 1e-6) {
        // Area mapping blends neighbouring pixels into grey levels, which a one-bit picture cannot
        // hold, so that one is sampled instead. Corners uncovered by the rotation are filled with
        // white.
        const int type = pixGetDepth(pix.get()) == 1 ? L_ROTATE_SAMPLING : L_ROTATE_AREA_MAP;
        pix.reset(pixRotate(pix.get(), float(skew), type, L_BRING_IN_WHITE, 0, 0));
        if (!pix)
            return DRFC_ERR_MEMORY;
    }
    pixSetResolution(pix.get(), xres, yres);
    if (!recordFromPix(pix.get(), source->pixelType, destination))
        return DRFC_ERR_MEMORY;
    return DRFC_OK;
}

// The pixel data must come from the C allocator. Clearing the record afterwards makes a second
// call harmless, since free accepts null.
int32_t DRFF_spfreeimage(DRTIMG* image)
{
    if (!image)
        return DRFC_ERR_PARAM;
    std::free(image->data);
    std::memset(image, 0, sizeof(DRTIMG));
    return DRFC_OK;
}
