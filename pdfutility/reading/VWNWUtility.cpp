/*
 * Answers questions about PDF files and converts pages between engine records and QImage, reaching
 * the files through pdfEngine(). Queries open a Reader that lives for one call. Page drawing goes
 * through the calling thread's KeptReader, under that reader's lock, until closeKeptReaders() sets
 * a flag that sends later drawings to a Reader of their own. A drawn record is copied into a
 * QImage and returned to the engine, while records built from a QImage come from malloc and have
 * their own release. The observer and the set of kept readers are shared between threads, each
 * behind its own mutex.
 */
#include "pdfutility/reading/VWNWUtility.h"

#include "pdfutility/reading/PdfEngine.h"

#include "platform/pdf/PageImageLibrary.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <set>

const QString VWNWUtility::kDPIWidthKey = QStringLiteral("DPIWidth");
const QString VWNWUtility::kDPIHeightKey = QStringLiteral("DPIHeight");

namespace {

std::mutex g_observerLock;
// Lets a reading skip the mutex while no observer is set. Relaxed order is enough because the
// function itself is looked at again under the lock.
std::atomic<bool> g_observed { false };
VWNWUtility::ReadingObserver g_observer;

void noteReading(const QString& path)
{
    if (!g_observed.load(std::memory_order_relaxed))
        return;
    // The observer runs with the lock held, so it must not read a PDF through this class or set
    // another observer: the mutex is not recursive.
    std::lock_guard guard(g_observerLock);
    if (g_observer)
        g_observer(path);
}

// A reader that is closed on every path out of a call.
class Reader {
public:
    explicit Reader(const QString& path)
    {
        noteReading(path);
        const QByteArray native = path.toUtf8();
        // An empty path does not reach the engine; it leaves a null handle and a parameter error.
        m_handle = path.isEmpty() ? nullptr : pdfutility::pdfEngine().VWNWread_open(native.constData(), 0, 0, &m_error);
        if (path.isEmpty())
            m_error = VWNW_ERR_PARAM;
    }
    ~Reader()
    {
        // Tests the handle and not the error, because an opening can report an error and still
        // return a handle that has to be closed.
        if (m_handle)
            pdfutility::pdfEngine().VWNWread_close(&m_handle);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool opened() const { return m_handle && m_error == VWNW_OK; }
    VWNWHANDLE handle() const { return m_handle; }

private:
    VWNWHANDLE m_handle = nullptr;
    int32_t m_error = VWNW_ERR_OPEN;
};

// The reader of the file this thread drew a page of last, kept while the file stays the same:
// the pages of one file are drawn one after another (a page list's thumbnails), and an open
// reader keeps the fonts and glyphs the earlier pages loaded. Every kept reader is known, so
// that the program's end can close them all while the PDF engine is still whole (a thread's
// exit during exit() would close its reader after the engine's globals are gone).
class KeptReader;

// `lock` guards the set, while `closed` is atomic because drawings read it without that lock.
// Where both locks are needed, this one is taken before a reader's own; the reverse order could
// deadlock with closeAll().
struct KeptReaders {
    std::mutex lock;
    std::set<KeptReader*> readers;
    std::atomic<bool> closed { false };
};

// Never destroyed: threads may end after the static objects are gone.
KeptReaders& keptReaders()
{
    static auto* readers = new KeptReaders;
    return *readers;
}

class KeptReader {
public:
    // Runs at a thread's first use of its reader and makes it known to closeAll().
    KeptReader()
    {
        std::lock_guard guard(keptReaders().lock);
        keptReaders().readers.insert(this);
    }
    ~KeptReader()
    {
        // The set stays locked until the handle is closed, so closeAll() cannot meet a reader that
        // is half destroyed.
        std::lock_guard guard(keptReaders().lock);
        keptReaders().readers.erase(this);
        std::lock_guard own(m_lock);
        close();
    }

    void closeOwn()
    {
        std::lock_guard own(m_lock);
        close();
    }

    // Held while the handle is used, so that closeAll() never closes it under a drawing.
    std::mutex& lock() { return m_lock; }

    // The caller must hold lock() for as long as it uses the result. A failed opening leaves no
    // handle, so the next call tries again.
    VWNWHANDLE handleFor(const QString& path)
    {
        const QFileInfo file(path);
        // Taken before the opening: if the file is replaced in between, the next call sees a
        // different identity and reopens it. A file saved again under the same path, say from 4096
        // to 4200 bytes, is likewise reopened. The metadata change time also catches a replacement
        // with equal size and modification time.
        const Identity identity { file.size(), file.lastModified(), file.metadataChangeTime() };
        if (m_handle && (path != m_path || !(identity == m_identity)))
            close();
        if (!m_handle && !path.isEmpty()) {
            int32_t error = VWNW_ERR_OPEN;
            m_handle = pdfutility::pdfEngine().VWNWread_open(path.toUtf8().constData(), 0, 0, &error);
            // A file that opens with an error, such as a protected one, is not drawn from. The
            // code relies on VWNWread_close clearing the handle through its pointer, here and in
            // the test before opening.
            if (m_handle && error != VWNW_OK)
                close();
            m_path = path;
            m_identity = identity;
        }
        return m_handle;
    }

    static void closeAll()
    {
        KeptReaders& all = keptReaders();
        std::lock_guard guard(all.lock);
        // Set before the readers are closed. A drawing already under way finishes first, because
        // its reader's lock is awaited below; one that takes the lock after its reader was closed
        // sees the flag and does not reopen the kept file.
        all.closed = true;
        for (KeptReader* reader : all.readers) {
            std::lock_guard own(reader->m_lock);
            reader->close();
        }
    }

private:
    struct Identity {
        qint64 size = -1;
        QDateTime modified, changed;
        bool operator==(const Identity&) const = default;
    };
    void close()
    {
        if (m_handle)
            pdfutility::pdfEngine().VWNWread_close(&m_handle);
    }

    std::mutex m_lock;
    VWNWHANDLE m_handle = nullptr;
    QString m_path;
    Identity m_identity;
};

// One per thread, destroyed at the thread's end, which closes a file still open.
thread_local KeptReader t_keptReader;

// The longer side becomes `pixel`, the other follows the ratio, both cut to whole numbers.
QImage resizedToLongerSide(const QImage& image, int pixel)
{
    if (image.isNull() || pixel <= 0)
        return {};
    // For `pixel` 300, a 2000 x 1000 image has ratio 2 and becomes 300 x 150; a 1000 x 3000 one
    // becomes 100 x 300.
    const double ratio = double(image.width()) / double(image.height());
    const int w = ratio > 1 ? pixel : int(pixel * ratio);
    const int h = ratio > 1 ? int(pixel / ratio) : pixel;
    // A very narrow image can lose its shorter side: 10 x 2000 at `pixel` 100 gives a width of
    // int(0.5), which is 0, and so a null image.
    if (w <= 0 || h <= 0)
        return {};
    QImage out(w, h, QImage::Format_RGBA8888_Premultiplied);
    if (out.isNull())
        return {};
    // A new QImage holds undefined pixels, and drawing blends onto what is there.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, w, h), image);
    return out;
}

bool validCodePoints(const char32_t* text, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i) {
        const char32_t c = text[i];
        // Refuses values beyond Unicode's range and surrogates, which are not characters in
        // UTF-32: 0x1F600 passes, 0xD83D does not. One bad value rejects the whole text.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
    }
    return true;
}

} // namespace

void VWNWUtility::closeKeptReaders()
{
    KeptReader::closeAll();
}

void VWNWUtility::closeThreadReader()
{
    // Sets no flag, so a later drawing on this thread opens and keeps a file again.
    t_keptReader.closeOwn();
}

void VWNWUtility::setReadingObserver(ReadingObserver observer)
{
    // Waits for an observer call in progress, so once this returns the previous observer is no
    // longer running. An empty function turns reporting off.
    std::lock_guard guard(g_observerLock);
    g_observer = std::move(observer);
    g_observed = bool(g_observer);
}

bool VWNWUtility::isDRFPDF(const QString& path)
{
    // A file that yields a handle together with an error counts as not opened.
    return Reader(path).opened();
}

bool VWNWUtility::canCreatePageImageFromPDF(const QString& path, int page)
{
    Reader reader(path);
    if (!reader.opened())
        return false;
    pdfutility::pdfEngine().VWNWread_seek(reader.handle(), page);
    return pdfutility::pdfEngine().VWNWread_pagecheck(reader.handle()) == VWNW_OK;
}

int VWNWUtility::firstPageWithoutImageInPDF(const QString& path)
{
    Reader reader(path);
    int32_t count = 0;
    if (!reader.opened() || pdfutility::pdfEngine().VWNWread_pagenum(reader.handle(), &count) != VWNW_OK)
        return -1;
    // Pages count from 1, which leaves 0 free to mean that no page failed. If page 3 of 5 is the
    // first to fail the check, the answer is 3 and pages 4 and 5 are not looked at.
    for (int32_t page = 1; page <= count; ++page) {
        pdfutility::pdfEngine().VWNWread_seek(reader.handle(), page);
        if (pdfutility::pdfEngine().VWNWread_pagecheck(reader.handle()) != VWNW_OK)
            return page;
    }
    return 0;
}

int VWNWUtility::pdfPageNum(const QString& path)
{
    Reader reader(path);
    if (!reader.opened())
        return -1;
    int32_t count = 0;
    // A failed count also gives -1, so that it is not mistaken for a file with 0 pages.
    if (pdfutility::pdfEngine().VWNWread_pagenum(reader.handle(), &count) != VWNW_OK)
        return -1;
    return count;
}

QString VWNWUtility::pdfMetadata(const QString& path, int type)
{
    Reader reader(path);
    if (!reader.opened())
        return {};
    // Starts as null so that the release on the failure path has a defined value to pass on.
    char32_t* value = nullptr;
    if (pdfutility::pdfEngine().VWNWread_metadata(reader.handle(), type, &value) != VWNW_OK) {
        pdfutility::pdfEngine().VWNW_memfree(value);
        return {};
    }
    QString text;
    if (value) {
        // Counts up to the terminating zero, which the engine's text must have.
        const qsizetype length = qsizetype(std::char_traits<char32_t>::length(value));
        // Straight from UTF-32: no process-wide locale is touched, and every character
        // converts, not only those of the user's locale.
        if (length > 0 && validCodePoints(value, length))
            text = QString::fromUcs4(value, length);
    }
    // The engine allocated the text, so the engine frees it, after fromUcs4() has made its own
    // copy.
    pdfutility::pdfEngine().VWNW_memfree(value);
    return text.isEmpty() ? QString() : text;
}

int VWNWUtility::pageSizeAtPath(const QString& path, int page, QSizeF* pageSize)
{
    Reader reader(path);
    if (!reader.opened() || pdfutility::pdfEngine().VWNWread_seek(reader.handle(), page) != VWNW_OK)
        return -1;
    // Read into locals so that a failure leaves the caller's size as it was.
    float width = 0;
    float height = 0;
    if (pdfutility::pdfEngine().VWNWread_pagesize(reader.handle(), &width, &height) != VWNW_OK)
        return -1;
    if (pageSize)
        *pageSize = QSizeF(width, height);
    return 0;
}

QList<QSizeF> VWNWUtility::pageSizesOfPDF(const QString& path)
{
    Reader reader(path);
    int32_t count = 0;
    if (!reader.opened() || pdfutility::pdfEngine().VWNWread_pagenum(reader.handle(), &count) != VWNW_OK)
        return {};
    QList<QSizeF> sizes;
    sizes.reserve(count);
    for (int32_t page = 1; page <= count; ++page) {
        float width = 0;
        float height = 0;
        // The size is asked for only after a successful seek, so that a page is not given the size
        // of another. An unreadable page still gets an entry, which keeps index i matched to page
        // i + 1.
        const bool read = pdfutility::pdfEngine().VWNWread_seek(reader.handle(), page) == VWNW_OK
            && pdfutility::pdfEngine().VWNWread_pagesize(reader.handle(), &width, &height) == VWNW_OK;
        sizes.append(read ? QSizeF(width, height) : QSizeF());
    }
    return sizes;
}

namespace {

// The handle decides here, not the error: a protected file reports an error on opening yet
// still answers its crypt info.
bool readCryptInfo(const QString& path, VWNWCRYPTINFO* info)
{
    // Returns before a Reader is made, so the observer hears nothing of an empty path.
    if (path.isEmpty())
        return false;
    Reader reader(path);
    return reader.handle() && pdfutility::pdfEngine().VWNWread_cryptinfo(reader.handle(), info) == VWNW_OK;
}

} // namespace

int VWNWUtility::pdfPasswordType(const QString& path)
{
    VWNWCRYPTINFO info{};
    return readCryptInfo(path, &info) ? info.passwordType : -1;
}

int VWNWUtility::pdfDeniedPermissions(const QString& path)
{
    VWNWCRYPTINFO info{};
    if (!readCryptInfo(path, &info))
        return -1;
    // Translates the engine's bits into this class's two. Refusing either changes or assembly
    // counts as refusing changes: a file that denies printing and assembly gives 0x1 | 0x2 = 3.
    return ((info.denied & VWNW_DENIES_PRINT) ? kDeniesPrinting : 0)
        | ((info.denied & (VWNW_DENIES_CHANGE | VWNW_DENIES_ASSEMBLE)) ? kDeniesChanges : 0);
}

QImage VWNWUtility::newCGImageFromPDF(const QString& path, int page)
{
    return newCGImageFromPDF(path, page, nullptr);
}

QImage VWNWUtility::newCGImageFromPDF(const QString& path, int page, QVariantMap* outMetadata)
{
    DRTIMG* record = newDRTIMGFromPDF(path, page);
    if (!record)
        return {};
    QImage image = newCGImageFromDRTIMG(record);
    // Without an image the caller's map keeps its contents; otherwise it is replaced as a whole.
    if (outMetadata && !image.isNull()) {
        QVariantMap metadata;
        metadata.insert(kDPIWidthKey, int(record->xResolution));
        metadata.insert(kDPIHeightKey, int(record->yResolution));
        *outMetadata = metadata;
    }
    // The image holds its own copy of the pixels by now, and the resolutions have been read, so
    // the record can go.
    releaseNativeDRTIMG(record);
    return image;
}

QImage VWNWUtility::newNSImageFromPDF(const QString& path, int page)
{
    return newCGImageFromPDF(path, page);
}

QImage VWNWUtility::newNSImageFromPDF(const QString& path, int page, int pixel)
{
    // The page is drawn at the engine's own resolution first and then scaled smoothly to the
    // wanted size.
    return resizedToLongerSide(newCGImageFromPDF(path, page), pixel);
}

QImage VWNWUtility::newCGImageFromDRTIMG(const DRTIMG* record)
{
    if (!record || !record->data || record->width <= 0 || record->height <= 0 || record->rowBytes <= 0)
        return {};
    const int width = record->width;
    const int height = record->height;
    // Kept in 64 bits so that `y * rowBytes` cannot overflow: row 30000 at 90000 bytes a row
    // starts at 2.7 billion, beyond a 32-bit int.
    const qint64 rowBytes = record->rowBytes;
    QImage image;
    switch (record->pixelType) {
    case DRTIMG_PIXEL_GRAY8:
        if (rowBytes < width)
            return {};
        image = QImage(width, height, QImage::Format_Grayscale8);
        if (image.isNull())
            return {};
        // Copied row by row because the strides differ: QImage aligns rows to 4 bytes, so a width
        // of 101 takes 104 there, while the record has its own `rowBytes`.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), record->data + y * rowBytes, std::size_t(width));
        break;
    case DRTIMG_PIXEL_BGR24:
        if (rowBytes < qint64(width) * 3)
            return {};
        image = QImage(width, height, QImage::Format_RGBA8888_Premultiplied);
        if (image.isNull())
            return {};
        for (int y = 0; y < height; ++y) {
            const unsigned char* src = record->data + y * rowBytes;
            unsigned char* dst = image.scanLine(y);
            for (int x = 0; x < width; ++x, src += 3, dst += 4) {
                // Blue, green, red becomes red, green, blue. With alpha at 255 the premultiplied
                // values equal the plain ones.
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
                dst[3] = 255;
            }
        }
        break;
    case DRTIMG_PIXEL_MONO1: {
        // Eight pixels to a byte, rounded up: a width of 10 needs (10 + 7) / 8 = 2 bytes.
        const qint64 needed = (qint64(width) + 7) / 8;
        if (rowBytes < needed)
            return {};
        // Device grey at one bit: 0 black, 1 white; the record's set bits are black.
        image = QImage(width, height, QImage::Format_Mono);
        if (image.isNull())
            return {};
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        const int copy = int(std::min<qint64>(needed, image.bytesPerLine()));
        for (int y = 0; y < height; ++y) {
            const unsigned char* src = record->data + y * rowBytes;
            unsigned char* dst = image.scanLine(y);
            // Turns the record's black bits into index 0 of the colour table: 0x80, a black
            // leftmost pixel, becomes 0x7F.
            for (int i = 0; i < copy; ++i)
                dst[i] = static_cast<unsigned char>(~src[i]);
        }
        break;
    }
    default:
        return {};
    }
    if (record->xResolution > 0 && record->yResolution > 0) {
        // From dots per inch to dots per metre: 300 / 0.0254 rounds to 11811. With either
        // resolution missing, QImage keeps its default.
        image.setDotsPerMeterX(qRound(record->xResolution / 0.0254));
        image.setDotsPerMeterY(qRound(record->yResolution / 0.0254));
    }
    return image;
}

DRTIMG* VWNWUtility::newDRTIMGFromPDF(const QString& path, int page)
{
    return newDRTIMGFromPDF(path, page, 0);
}

DRTIMG* VWNWUtility::newDRTIMGFromPDF(const QString& path, int page, int pixel)
{
    noteReading(path);
    // Held until the return, rendering included, so that closeAll() on another thread waits for
    // this page.
    std::lock_guard hold(t_keptReader.lock());
    // Once the kept readers are closed, a late drawing opens its file for itself alone.
    std::optional<Reader> own;
    if (keptReaders().closed)
        own.emplace(path);
    const VWNWHANDLE reader = own ? (own->opened() ? own->handle() : nullptr) : t_keptReader.handleFor(path);
    if (!reader)
        return nullptr;
    pdfutility::pdfEngine().VWNWread_seek(reader, page);
    int32_t dpi = 0; // the library's own resolution
    float width = 0, height = 0;
    if (pixel > 0 && pdfutility::pdfEngine().VWNWread_pagesize(reader, &width, &height) == VWNW_OK && std::max(width, height) > 0)
        dpi = int32_t(std::clamp(std::ceil(pixel * 72.0 / std::max(width, height)), 1.0, 1200.0));
    int32_t error = VWNW_ERR_RENDER;
    DRTIMG* record = pdfutility::pdfEngine().VWNWread_pageimage(reader, dpi, dpi, &error);
    if (error != VWNW_OK) {
        pdfutility::pdfEngine().VWNW_memfree(record);
        return nullptr;
    }
    return record;
}

DRTIMG* VWNWUtility::newDRTIMGFromCGImage(const QImage& image, int xdpi, int ydpi)
{
    if (image.isNull())
        return nullptr;
    // Zeroed, and from the C allocator, because releaseDRTIMG() gives it back with free().
    auto* record = static_cast<DRTIMG*>(std::calloc(1, sizeof(DRTIMG)));
    if (!record)
        return nullptr;
    const int width = image.width();
    const int height = image.height();
    // An 8-bit image with a coloured palette is not grey and takes the three-byte branch below.
    const bool grey = image.depth() == 8 && image.isGrayscale();
    const bool mono = image.depth() == 1;
    qint64 row = 0;
    QImage context;
    if (grey) {
        record->pixelType = DRTIMG_PIXEL_GRAY8;
        row = width;
        context = image.convertToFormat(QImage::Format_Grayscale8);
    } else if (mono) {
        // One-bit pictures are drawn into an 8-bit grey context and packed from there.
        record->pixelType = DRTIMG_PIXEL_MONO1;
        row = (qint64(width) + 7) / 8;
        context = image.convertToFormat(QImage::Format_Grayscale8);
    } else {
        record->pixelType = DRTIMG_PIXEL_BGR24;
        row = qint64(width) * 3;
        // The alpha byte is dropped later, so premultiplied colours make transparent parts come
        // out as if drawn over black.
        context = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }
    if (context.isNull()) {
        std::free(record);
        return nullptr;
    }
    // Rounds a row up to an even number of bytes: 15 becomes 16, 16 stays 16. At most one padding
    // byte is added.
    const qint64 rowBytes = (row + 1) & ~qint64(1);
    // The record stores the row length in 32 bits, so a longer row is refused here, before the
    // cast below.
    if (rowBytes > std::numeric_limits<int32_t>::max()) {
        std::free(record);
        return nullptr;
    }
    auto* pixels = static_cast<unsigned char*>(std::malloc(std::size_t(rowBytes) * std::size_t(height)));
    if (!pixels) {
        std::free(record);
        return nullptr;
    }
    record->data = pixels;
    record->rowBytes = int32_t(rowBytes);
    record->width = width;
    record->height = height;
    record->xResolution = xdpi;
    record->yResolution = ydpi;
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = context.constScanLine(y);
        unsigned char* dst = pixels + y * rowBytes;
        switch (record->pixelType) {
        case DRTIMG_PIXEL_GRAY8:
            std::memcpy(dst, src, std::size_t(width));
            // Padding is cleared because malloc() leaves it undefined.
            if (rowBytes > width)
                dst[width] = 0;
            break;
        case DRTIMG_PIXEL_BGR24:
            for (int x = 0; x < width; ++x, src += 4, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
            }
            // The loop has moved `dst` just past the last pixel, which is where the padding byte
            // lies.
            if (rowBytes > row)
                *dst = 0;
            break;
        default: // mono: a bit is 1 exactly where the grey is 0; beyond the width is white
            std::memset(dst, 0, std::size_t(rowBytes));
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1. A
                // grey of 1 or more stays white.
                if (src[x] == 0)
                    dst[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
            }
            break;
        }
    }
    return record;
}

void VWNWUtility::releaseDRTIMG(DRTIMG* record)
{
    if (!record)
        return;
    // The pixels go first, since their pointer is stored in the record. This fits records from
    // newDRTIMGFromCGImage(), which allocates the two blocks separately.
    std::free(record->data);
    std::free(record);
}

void VWNWUtility::releaseNativeDRTIMG(DRTIMG* record)
{
    // For records from newDRTIMGFromPDF(), whose memory belongs to the engine's allocator; free()
    // must not be used on them.
    pdfutility::pdfEngine().VWNW_memfree(record);
}

void VWNWUtility::scaleDownImageWithQuality(QImage* image, float limit)
{
    if (!image || image->isNull())
        return;
    const double w = image->width();
    const double h = image->height();
    double newW = w;
    double newH = h;
    if (w > limit || h > limit) {
        // The side furthest over the limit sets the factor for both: 400 x 200 with limit 100
        // gives 4, so 100 x 50. For 4000 x 10 the factor is 40 and the height of 0.25 is raised to
        // 1.
        const double factor = std::max(w / limit, h / limit);
        newW = std::max(1.0, w / factor);
        newH = std::max(1.0, h / factor);
    }
    // An image within the limit is redrawn as well, at its own size, and so also ends up in this
    // format. If the allocation fails, the caller's image stays as it was.
    QImage scaled(int(std::lround(newW)), int(std::lround(newH)), QImage::Format_ARGB32_Premultiplied);
    if (scaled.isNull())
        return;
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QRectF(0, 0, scaled.width(), scaled.height()), *image,
                      QRectF(0, 0, std::lround(w), std::lround(h)));
    // Painting must end before the image is handed over, because QImage shares its pixel data on
    // assignment.
    painter.end();
    *image = scaled;
}
