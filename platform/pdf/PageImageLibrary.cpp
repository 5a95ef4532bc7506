// Reading half over Poppler's C++ interface, writing half over qpdf. A reader keeps the
// Poppler document for page counts, sizes and metadata, and opens the same file with
// Poppler's core (for rendering) and with qpdf only when that is asked of it.
#include "platform/pdf/PageImageLibrary.h"

#include "platform/pdf/QpdfOutput.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

// The C++ interface draws every page with a new output device, which loads every font of
// the page anew and rasterises every glyph again; the core keeps one device per document.
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <goo/GooString.h>
#include <splash/SplashBitmap.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Splash's device with a bound on what one drawing may cost. Splash reads every sample of a
// picture whatever size it is drawn at, so a short file that declares a picture of 60,000 x
// 60,000 samples costs many seconds at any resolution: the pictures of one drawing may hold
// kMaxPictureSamples together, and past that the drawing stops. Any drawing also stops at
// its time limit (the content is checked every few operators).
class BoundedDevice : public SplashOutputDev {
public:
    static constexpr double kMaxPictureSamples = 256.0 * 1024 * 1024;
    static constexpr auto kTimeLimit = std::chrono::seconds(2);
    enum class Refusal { None, TooLarge, TooLong };

    using SplashOutputDev::SplashOutputDev;

    void startDrawing()
    {
        m_samples = 0;
        m_refusal = Refusal::None;
        m_deadline = std::chrono::steady_clock::now() + kTimeLimit;
    }
    Refusal refusal() const { return m_refusal; }
    // Poppler's abort check: true ends the drawing.
    static bool stopCheck(void* data)
    {
        auto* device = static_cast<BoundedDevice*>(data);
        if (device->m_refusal == Refusal::None && std::chrono::steady_clock::now() > device->m_deadline)
            device->m_refusal = Refusal::TooLong;
        return device->m_refusal != Refusal::None;
    }

    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                   bool interpolate, const int* maskColors, bool inlineImg) override
    {
        if (admit(width, height))
            SplashOutputDev::drawImage(state, ref, str, width, height, colorMap, interpolate, maskColors, inlineImg);
    }
    void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                       bool inlineImg) override
    {
        if (admit(width, height))
            SplashOutputDev::drawImageMask(state, ref, str, width, height, invert, interpolate, inlineImg);
    }
    void setSoftMaskFromImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                                  bool inlineImg, double* baseMatrix) override
    {
        if (admit(width, height))
            SplashOutputDev::setSoftMaskFromImageMask(state, ref, str, width, height, invert, inlineImg, baseMatrix);
    }
    void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                         bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                         bool maskInterpolate) override
    {
        if (admit(width, height) && admit(maskWidth, maskHeight))
            SplashOutputDev::drawMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr, maskWidth,
                                             maskHeight, maskInvert, maskInterpolate);
    }
    void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                             GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                             int maskHeight, GfxImageColorMap* maskColorMap, bool maskInterpolate) override
    {
        if (admit(width, height) && admit(maskWidth, maskHeight))
            SplashOutputDev::drawSoftMaskedImage(state, ref, str, width, height, colorMap, interpolate, maskStr,
                                                 maskWidth, maskHeight, maskColorMap, maskInterpolate);
    }

private:
    // A picture left out is never drawn in part: its inline data is skipped by Poppler,
    // which looks for the end of the picture itself.
    bool admit(int width, int height)
    {
        if (m_refusal != Refusal::None)
            return false;
        m_samples += double(std::max(width, 0)) * double(std::max(height, 0));
        if (m_samples > kMaxPictureSamples)
            m_refusal = Refusal::TooLarge;
        return m_refusal == Refusal::None;
    }

    double m_samples = 0;
    Refusal m_refusal = Refusal::None;
    std::chrono::steady_clock::time_point m_deadline;
};

} // namespace

// The document opened once more for drawing, with the device that keeps its fonts and
// glyphs from page to page.
struct PageDrawer {
    GlobalParamsIniter params { [](ErrorCategory, Goffset, const char*) {} };
    std::unique_ptr<PDFDoc> doc;
    std::unique_ptr<BoundedDevice> device;
};

struct VWNWReader {
    std::string path;
    std::unique_ptr<poppler::document> doc;
    bool locked = false;
    int pageCount = 0;
    int selected = 0; // 1-based; 0 = none
    std::shared_ptr<QPDF> qpdf; // opened on demand
    bool qpdfFailed = false;
    std::unique_ptr<PageDrawer> drawer; // opened on demand
};

struct VWNWEditor {
    std::string path;
    QPDF out;
    // Sources stay open until the output is written: qpdf copies stream data lazily.
    std::vector<std::shared_ptr<QPDF>> sources;
    // One untouched local copy per foreign page; each use adds a shallow copy of it.
    std::map<std::pair<QPDF*, int>, QPDFObjectHandle> pristine;
    bool infoTaken = false;
    // The first failure of VWNWedit_addpage; the end then writes nothing and answers it,
    // so that a document missing pages is never reported as written.
    int32_t failure = VWNW_OK;
};

namespace {

constexpr double kDefaultDpi = 300.0;
constexpr double kMaxSidePixels = 10500.0;
// Splash's bitmap (4 bytes a pixel) and the record (up to 3) are held at once, and so are the
// record and an image made of it: 48 megapixels keep a drawing near 350 MB.
constexpr double kMaxPixels = 48.0 * 1024 * 1024;
constexpr double kMinNativeDpi = 50.0;
constexpr double kMaxNativeDpi = 1200.0;

void quietPoppler(const std::string&, void*) {}

void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(quietPoppler, nullptr); });
}

bool isRegularFile(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

std::shared_ptr<QPDF> qpdfOf(VWNWReader* reader)
{
    if (reader->qpdf || reader->qpdfFailed)
        return reader->qpdf;
    try {
        auto pdf = std::make_shared<QPDF>();
        pdf->setSuppressWarnings(true);
        pdf->processFile(reader->path.c_str());
        // Pages copied one by one must carry what they inherit from the page tree.
        QPDFPageDocumentHelper(*pdf).pushInheritedAttributesToPage();
        reader->qpdf = pdf;
    } catch (const std::exception&) {
        reader->qpdfFailed = true;
    }
    return reader->qpdf;
}

// Resolution of the page's one picture when the page is a single picture (a scan);
// 0 otherwise. `bilevel` tells a picture of 1 bit per pixel.
double nativeDpi(VWNWReader* reader, int pageIndex, double pageW, double pageH, bool* bilevel)
{
    *bilevel = false;
    auto pdf = qpdfOf(reader);
    if (!pdf || pageW <= 0 || pageH <= 0)
        return 0;
    try {
        auto pages = QPDFPageDocumentHelper(*pdf).getAllPages();
        if (pageIndex < 0 || std::size_t(pageIndex) >= pages.size())
            return 0;
        auto images = pages[std::size_t(pageIndex)].getImages();
        if (images.size() != 1)
            return 0;
        auto dict = images.begin()->second.getDict();
        if (!dict.getKey("/Width").isInteger() || !dict.getKey("/Height").isInteger())
            return 0;
        auto bits = dict.getKey("/BitsPerComponent");
        *bilevel = dict.getKey("/ImageMask").isBool() ? dict.getKey("/ImageMask").getBoolValue()
                                                       : bits.isInteger() && bits.getIntValue() == 1;
        const double iw = double(dict.getKey("/Width").getIntValue());
        const double ih = double(dict.getKey("/Height").getIntValue());
        // The picture may be drawn across either way; match the longer sides.
        const double longImg = std::max(iw, ih), shortImg = std::min(iw, ih);
        const double longPage = std::max(pageW, pageH), shortPage = std::min(pageW, pageH);
        const double dpi = std::max(longImg / longPage, shortImg / shortPage) * 72.0;
        if (!std::isfinite(dpi) || dpi < kMinNativeDpi || dpi > kMaxNativeDpi)
            return 0;
        return std::round(dpi);
    } catch (const std::exception&) {
        return 0;
    }
}

std::unique_ptr<poppler::page> selectedPage(VWNWReader* reader)
{
    if (!reader || reader->locked || reader->selected < 1 || reader->selected > reader->pageCount)
        return nullptr;
    return std::unique_ptr<poppler::page>(reader->doc->create_page(reader->selected - 1));
}

void shownSize(const poppler::page& page, double* w, double* h)
{
    const poppler::rectf box = page.page_rect(poppler::crop_box);
    *w = box.width();
    *h = box.height();
    const auto o = page.orientation();
    if (o == poppler::page::landscape || o == poppler::page::seascape)
        std::swap(*w, *h);
}

DRTIMG* allocateRecord(int32_t width, int32_t height, int32_t rowBytes)
{
    const std::size_t header = (sizeof(DRTIMG) + 15) & ~std::size_t(15);
    const std::size_t bytes = std::size_t(rowBytes) * std::size_t(height);
    void* block = std::malloc(header + bytes);
    if (!block)
        return nullptr;
    auto* rec = static_cast<DRTIMG*>(block);
    std::memset(rec, 0, sizeof(DRTIMG));
    rec->data = static_cast<unsigned char*>(block) + header;
    rec->rowBytes = rowBytes;
    rec->width = width;
    rec->height = height;
    return rec;
}

PageDrawer* drawerOf(VWNWReader* reader)
{
    if (!reader->drawer) {
        auto drawer = std::make_unique<PageDrawer>();
        drawer->doc = std::make_unique<PDFDoc>(std::make_unique<GooString>(reader->path));
        if (!drawer->doc->isOk())
            return nullptr;
        SplashColor paper = { 0xff, 0xff, 0xff, 0xff };
        drawer->device = std::make_unique<BoundedDevice>(splashModeXBGR8, 4, false, paper);
        drawer->device->setFontAntialias(true);
        drawer->device->setVectorAntialias(true);
        drawer->device->startDoc(drawer->doc.get());
        reader->drawer = std::move(drawer);
    }
    return reader->drawer.get();
}

// Converts Splash's XBGR rendering (bytes B, G, R, X per pixel) into the smallest record that
// holds it without loss. A page that is one black-and-white picture stays black and white:
// the smoothing grey at its edges is thresholded away.
DRTIMG* recordFromRendering(const SplashBitmap& bitmap, int32_t xdpi, int32_t ydpi, bool bilevel)
{
    const int w = bitmap.getWidth(), h = bitmap.getHeight();
    const int stride = bitmap.getRowSize();
    const unsigned char* base = bitmap.getDataPtr();
    bool grey = true, mono = true;
    for (int y = 0; y < h && grey; ++y) {
        const unsigned char* p = base + std::size_t(y) * std::size_t(stride);
        for (int x = 0; x < w; ++x, p += 4) {
            if (p[0] != p[1] || p[1] != p[2]) {
                grey = false;
                mono = false;
                break;
            }
            if (p[0] != 0 && p[0] != 255 && !bilevel)
                mono = false;
        }
    }
    DRTIMG* rec = nullptr;
    if (mono) {
        rec = allocateRecord(w, h, ((w + 7) / 8 + 1) & ~1);
        if (!rec)
            return nullptr;
        rec->pixelType = DRTIMG_PIXEL_MONO1;
        for (int y = 0; y < h; ++y) {
            const unsigned char* p = base + std::size_t(y) * std::size_t(stride);
            unsigned char* d = rec->data + std::size_t(y) * std::size_t(rec->rowBytes);
            std::memset(d, 0, std::size_t(rec->rowBytes));
            for (int x = 0; x < w; ++x, p += 4)
                if (p[0] < 128)
                    d[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
        }
    } else if (grey) {
        rec = allocateRecord(w, h, (w + 1) & ~1);
        if (!rec)
            return nullptr;
        rec->pixelType = DRTIMG_PIXEL_GRAY8;
        for (int y = 0; y < h; ++y) {
            const unsigned char* p = base + std::size_t(y) * std::size_t(stride);
            unsigned char* d = rec->data + std::size_t(y) * std::size_t(rec->rowBytes);
            for (int x = 0; x < w; ++x, p += 4)
                d[x] = p[0];
        }
    } else {
        rec = allocateRecord(w, h, (3 * w + 1) & ~1);
        if (!rec)
            return nullptr;
        rec->pixelType = DRTIMG_PIXEL_BGR24;
        for (int y = 0; y < h; ++y) {
            const unsigned char* p = base + std::size_t(y) * std::size_t(stride);
            unsigned char* d = rec->data + std::size_t(y) * std::size_t(rec->rowBytes);
            for (int x = 0; x < w; ++x, p += 4, d += 3) {
                d[0] = p[0];
                d[1] = p[1];
                d[2] = p[2];
            }
        }
    }
    rec->xResolution = xdpi;
    rec->yResolution = ydpi;
    return rec;
}

char32_t* utf32FromPoppler(const poppler::ustring& s)
{
    std::vector<char32_t> out;
    out.reserve(s.size() + 1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate
        }
        out.push_back(c);
    }
    out.push_back(0);
    auto* buffer = static_cast<char32_t*>(std::malloc(out.size() * sizeof(char32_t)));
    if (buffer)
        std::memcpy(buffer, out.data(), out.size() * sizeof(char32_t));
    return buffer;
}

QPDFObjectHandle copiedInfo(QPDF& out, QPDF& source)
{
    auto dict = QPDFObjectHandle::newDictionary();
    auto info = source.getTrailer().getKey("/Info");
    if (info.isDictionary()) {
        for (const auto& key : info.getKeys()) {
            auto value = info.getKey(key);
            if (value.isString() || value.isName())
                dict.replaceKey(key, value.isString() ? QPDFObjectHandle::newString(value.getStringValue())
                                                      : QPDFObjectHandle::newName(value.getName()));
        }
    }
    return out.makeIndirectObject(dict);
}

} // namespace

VWNWHANDLE VWNWread_open(const char* path, int32_t, int32_t, int32_t* error)
{
    if (!error)
        return nullptr;
    *error = VWNW_ERR_PARAM;
    if (!path || !*path)
        return nullptr;
    initialise();
    if (!isRegularFile(path)) {
        *error = VWNW_ERR_OPEN;
        return nullptr;
    }
    try {
        std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
        if (!doc) {
            // Poppler says nothing about why; a file we could not read at all is an open error.
            *error = ::access(path, R_OK) == 0 ? VWNW_ERR_FORMAT : VWNW_ERR_OPEN;
            return nullptr;
        }
        auto* reader = new VWNWReader;
        reader->path = path;
        reader->locked = doc->is_locked();
        reader->doc = std::move(doc);
        if (reader->locked) {
            *error = VWNW_ERR_PASSWORD;
            return reader;
        }
        reader->pageCount = reader->doc->pages();
        if (reader->pageCount <= 0) {
            // Nothing could be recovered: a damaged file, treated as unreadable.
            delete reader;
            *error = VWNW_ERR_FORMAT;
            return nullptr;
        }
        reader->selected = 1;
        *error = VWNW_OK;
        return reader;
    } catch (const std::exception&) {
        *error = VWNW_ERR_MEMORY;
        return nullptr;
    }
}

int32_t VWNWread_close(VWNWHANDLE* handle)
{
    if (!handle)
        return VWNW_ERR_PARAM;
    delete *handle;
    *handle = nullptr;
    return VWNW_OK;
}

int32_t VWNWread_pagenum(VWNWHANDLE handle, int32_t* count)
{
    if (!handle || !count)
        return VWNW_ERR_PARAM;
    if (handle->locked)
        return VWNW_ERR_PASSWORD;
    *count = handle->pageCount;
    return VWNW_OK;
}

int32_t VWNWread_seek(VWNWHANDLE handle, int32_t page)
{
    if (!handle)
        return VWNW_ERR_PARAM;
    handle->selected = 0;
    if (handle->locked)
        return VWNW_ERR_PASSWORD;
    if (page < 1 || page > handle->pageCount)
        return VWNW_ERR_PAGE;
    handle->selected = page;
    return VWNW_OK;
}

int32_t VWNWread_pagesize(VWNWHANDLE handle, float* width, float* height)
{
    if (!handle || !width || !height)
        return VWNW_ERR_PARAM;
    try {
        auto page = selectedPage(handle);
        if (!page)
            return handle->locked ? VWNW_ERR_PASSWORD : VWNW_ERR_PAGE;
        double w = 0, h = 0;
        shownSize(*page, &w, &h);
        *width = float(w);
        *height = float(h);
        return VWNW_OK;
    } catch (const std::exception&) {
        return VWNW_ERR_MEMORY;
    }
}

// The shown size of the selected page when a rendering at the library's own resolution can
// hold it: VWNW_ERR_RENDER for a page without area, VWNW_ERR_MEMORY for one so large that not
// even 1 dpi fits the largest page. Poppler draws what it can of damaged content and reports
// nothing, so these (and a lack of memory) are the only ways such a rendering fails.
int32_t drawableSize(VWNWHANDLE handle, std::unique_ptr<poppler::page>* page, double* w, double* h)
{
    *page = selectedPage(handle);
    if (!*page)
        return handle->locked ? VWNW_ERR_PASSWORD : VWNW_ERR_PAGE;
    shownSize(**page, w, h);
    if (!(*w > 0) || !(*h > 0))
        return VWNW_ERR_RENDER;
    if (std::max(*w, *h) / 72.0 > kMaxSidePixels || (*w / 72.0) * (*h / 72.0) > kMaxPixels)
        return VWNW_ERR_MEMORY;
    return VWNW_OK;
}

DRTIMG* VWNWread_pageimage(VWNWHANDLE handle, int32_t xdpi, int32_t ydpi, int32_t* error)
{
    if (!error)
        return nullptr;
    *error = VWNW_ERR_PARAM;
    if (!handle || xdpi < 0 || ydpi < 0)
        return nullptr;
    try {
        std::unique_ptr<poppler::page> page;
        double w = 0, h = 0;
        if ((*error = drawableSize(handle, &page, &w, &h)) != VWNW_OK)
            return nullptr;
        double dx = xdpi, dy = ydpi;
        bool bilevel = false;
        if (dx == 0 || dy == 0) {
            const double native = nativeDpi(handle, handle->selected - 1, w, h, &bilevel);
            bilevel = bilevel && native > 0;
            const double dpi = native > 0 ? native : kDefaultDpi;
            dx = dx == 0 ? dpi : dx;
            dy = dy == 0 ? dpi : dy;
        }
        // No side beyond the largest page the capture engine accepts, and no more pixels than
        // a drawing may hold.
        const double sideX = w * dx / 72.0, sideY = h * dy / 72.0;
        const double scale = std::min({1.0, kMaxSidePixels / sideX, kMaxSidePixels / sideY,
                                       std::sqrt(kMaxPixels / (sideX * sideY))});
        dx = std::floor(dx * scale);
        dy = std::floor(dy * scale);
        if (dx < 1 || dy < 1) {
            *error = VWNW_ERR_MEMORY;
            return nullptr;
        }
        PageDrawer* drawer = drawerOf(handle);
        if (!drawer) {
            *error = VWNW_ERR_RENDER;
            return nullptr;
        }
        drawer->device->startDrawing();
        drawer->doc->displayPageSlice(drawer->device.get(), handle->selected, dx, dy, 0, false, true, false, -1, -1, -1,
                                      -1, &BoundedDevice::stopCheck, drawer->device.get());
        // Taken, so that a reader kept open does not hold the last page's pixels.
        const std::unique_ptr<SplashBitmap> bitmap(drawer->device->takeBitmap());
        if (drawer->device->refusal() != BoundedDevice::Refusal::None) {
            *error = drawer->device->refusal() == BoundedDevice::Refusal::TooLarge ? VWNW_ERR_MEMORY : VWNW_ERR_RENDER;
            return nullptr;
        }
        if (!bitmap || bitmap->getMode() != splashModeXBGR8 || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0) {
            *error = VWNW_ERR_RENDER;
            return nullptr;
        }
        DRTIMG* rec = recordFromRendering(*bitmap, int32_t(dx), int32_t(dy), bilevel);
        *error = rec ? VWNW_OK : VWNW_ERR_MEMORY;
        return rec;
    } catch (const std::bad_alloc&) {
        *error = VWNW_ERR_MEMORY;
        return nullptr;
    } catch (const std::exception&) {
        *error = VWNW_ERR_RENDER;
        return nullptr;
    }
}

int32_t VWNWread_pagecheck(VWNWHANDLE handle)
{
    if (!handle)
        return VWNW_ERR_PARAM;
    try {
        std::unique_ptr<poppler::page> page;
        double w = 0, h = 0;
        return drawableSize(handle, &page, &w, &h);
    } catch (const std::exception&) {
        return VWNW_ERR_MEMORY;
    }
}

int32_t VWNWread_metadata(VWNWHANDLE handle, int32_t type, char32_t** value)
{
    if (!handle || !value)
        return VWNW_ERR_PARAM;
    *value = nullptr;
    if (handle->locked)
        return VWNW_ERR_PASSWORD;
    if (type != VWNW_META_CREATOR)
        return VWNW_ERR_NOT_FOUND;
    try {
        const poppler::ustring creator = handle->doc->get_creator();
        if (creator.empty())
            return VWNW_ERR_NOT_FOUND;
        *value = utf32FromPoppler(creator);
        return *value ? VWNW_OK : VWNW_ERR_MEMORY;
    } catch (const std::exception&) {
        return VWNW_ERR_MEMORY;
    }
}

int32_t VWNWread_cryptinfo(VWNWHANDLE handle, VWNWCRYPTINFO* info)
{
    if (!handle || !info)
        return VWNW_ERR_PARAM;
    *info = VWNWCRYPTINFO{};
    if (handle->locked) {
        info->encrypted = 1;
        info->needsUserPassword = 1;
        info->passwordType = VWNW_PASSWORD_USER;
        info->denied = VWNW_DENIES_PRINT | VWNW_DENIES_CHANGE | VWNW_DENIES_COPY | VWNW_DENIES_ASSEMBLE;
    } else if (handle->doc->is_encrypted()) {
        info->encrypted = 1;
        info->passwordType = VWNW_PASSWORD_OWNER;
        const poppler::document& doc = *handle->doc;
        info->denied = (doc.has_permission(poppler::perm_print) ? 0 : VWNW_DENIES_PRINT)
            | (doc.has_permission(poppler::perm_change) ? 0 : VWNW_DENIES_CHANGE)
            | (doc.has_permission(poppler::perm_copy) ? 0 : VWNW_DENIES_COPY)
            | (doc.has_permission(poppler::perm_assemble) ? 0 : VWNW_DENIES_ASSEMBLE);
    }
    return VWNW_OK;
}

void VWNW_memfree(void* pointer)
{
    std::free(pointer);
}

VWNWEDITHANDLE VWNWedit_start(const char* path, int32_t)
{
    if (!path || !*path)
        return nullptr;
    try {
        auto* edit = new VWNWEditor;
        edit->path = path;
        edit->out.emptyPDF();
        return edit;
    } catch (const std::exception&) {
        return nullptr;
    }
}

namespace {

int32_t addPages(VWNWEditor* edit, const VWNWADDPAGE* entries, int32_t count)
{
    try {
        QPDFPageDocumentHelper outPages(edit->out);
        for (int32_t i = 0; i < count; ++i) {
            const VWNWADDPAGE& entry = entries[i];
            if (!entry.reader)
                return VWNW_ERR_PARAM;
            if (entry.reader->locked)
                return VWNW_ERR_PASSWORD;
            auto source = qpdfOf(entry.reader);
            if (!source)
                return VWNW_ERR_FORMAT;
            auto pages = QPDFPageDocumentHelper(*source).getAllPages();
            if (entry.page < 1 || entry.page > pages.size())
                return VWNW_ERR_PAGE;
            if (std::find(edit->sources.begin(), edit->sources.end(), source) == edit->sources.end())
                edit->sources.push_back(source);
            const auto key = std::make_pair(source.get(), int(entry.page));
            auto found = edit->pristine.find(key);
            if (found == edit->pristine.end())
                found = edit->pristine.emplace(key, edit->out.copyForeignObject(pages[entry.page - 1].getObjectHandle())).first;
            QPDFObjectHandle page = edit->out.makeIndirectObject(found->second.shallowCopy());
            QPDFPageObjectHelper helper(page);
            const int quarters = int(entry.flags & VWNW_ADDPAGE_QUARTER_MASK);
            if (quarters != 0)
                helper.rotatePage(90 * quarters, true);
            outPages.addPage(helper, false);
            if (!edit->infoTaken) {
                edit->out.getTrailer().replaceKey("/Info", copiedInfo(edit->out, *source));
                edit->infoTaken = true;
            }
        }
        return VWNW_OK;
    } catch (const std::bad_alloc&) {
        return VWNW_ERR_MEMORY;
    } catch (const std::exception&) {
        return VWNW_ERR_FORMAT;
    }
}

} // namespace

int32_t VWNWedit_addpage(VWNWEDITHANDLE edit, const VWNWADDPAGE* entries, int32_t count)
{
    if (!edit)
        return VWNW_ERR_PARAM;
    const int32_t result = count < 0 || (count > 0 && !entries) ? VWNW_ERR_PARAM : addPages(edit, entries, count);
    if (result != VWNW_OK && edit->failure == VWNW_OK)
        edit->failure = result;
    return result;
}

int32_t VWNWedit_end(VWNWEDITHANDLE* edit, int32_t discard)
{
    if (!edit || !*edit)
        return VWNW_ERR_PARAM;
    std::unique_ptr<VWNWEditor> job(*edit);
    *edit = nullptr;
    if (discard != 0)
        return VWNW_OK;
    if (job->failure != VWNW_OK)
        return job->failure;
    try {
        if (QPDFPageDocumentHelper(job->out).getAllPages().empty())
            return VWNW_ERR_PARAM;
        switch (platform::pdf::writePdf(job->out, job->path)) {
        case platform::pdf::WriteResult::Written:
            return VWNW_OK;
        case platform::pdf::WriteResult::DiskFull:
            return VWNW_ERR_DISK_FULL;
        case platform::pdf::WriteResult::Failed:
            break;
        }
        return VWNW_ERR_WRITE;
    } catch (const std::exception&) {
        return VWNW_ERR_WRITE;
    }
}
