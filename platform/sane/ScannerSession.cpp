/*
 * Wraps libsane so that one open device can have its options read and set and its pages scanned
 * into pictures. The library is started on the first call that lists or opens devices, and its
 * status is kept for the whole process. Option calls look a name up in the device's descriptors
 * afresh, so they follow changes that an earlier setting caused. A scanned page leaves its batch
 * open, so repeated scanPage() calls draw on the same feeder load until endBatch(), a failure, a
 * cancel or an empty feeder closes it. The cancel flag is the one piece of session state that
 * another thread writes.
 */
#include "platform/sane/ScannerSession.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// Guards the two variables below, so two threads that open their first session together still call
// sane_init() once.
std::mutex g_initLock;
bool g_initialised = false;
// The outcome of the single sane_init() call. A failure is remembered too, so later calls report
// the same reason and do not try again.
SANE_Status g_initStatus = SANE_STATUS_GOOD;

// Registered with atexit only after sane_init() succeeded, so sane_exit() does not follow a failed
// start.
void endSane()
{
    sane_exit();
}

// SANE starts once per process and ends at exit, after every session has closed.
bool startSane(QString* error)
{
    std::lock_guard guard(g_initLock);
    // Marked as initialised whatever the outcome. The status test further down therefore serves
    // both the first caller and the later ones.
    if (!g_initialised) {
        SANE_Int version = 0;
        g_initStatus = sane_init(&version, nullptr);
        g_initialised = true;
        if (g_initStatus == SANE_STATUS_GOOD)
            std::atexit(endSane);
    }
    if (g_initStatus != SANE_STATUS_GOOD) {
        if (error)
            *error = QStringLiteral("SANE cannot start: %1").arg(QString::fromUtf8(sane_strstatus(g_initStatus)));
        return false;
    }
    return true;
}

QString statusText(SANE_Status status)
{
    return QString::fromUtf8(sane_strstatus(status));
}

// The header stores the handle as void* so that its users need not include SANE's own headers.
SANE_Handle handleOf(void* h)
{
    return static_cast<SANE_Handle>(h);
}

// One frame's samples as 8-bit values: 16-bit samples are in the machine's byte order.
inline quint8 sample8(const uchar* row, int index, int depth)
{
    // The sample is copied out with memcpy because a row gives no promise of 16-bit alignment. The
    // high byte is kept: 0xABCD becomes 0xAB. `index` counts samples, not bytes, hence the factor
    // of two.
    if (depth == 16) {
        quint16 v;
        std::memcpy(&v, row + 2 * index, 2);
        return quint8(v >> 8);
    }
    return row[index];
}

} // namespace

// An empty list comes with a reason in `error` in each case: SANE did not start, the listing
// failed, or it worked and found nothing.
QList<ScannerDevice> ScannerSession::devices(QString* error)
{
    QList<ScannerDevice> result;
    if (!startSane(error))
        return result;
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for network scanners as well as local ones. The array stays SANE's property
    // and holds only until the next such call, so its strings are copied into the result and
    // nothing is freed here.
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        if (error)
            *error = QStringLiteral("the scanners cannot be listed: %1").arg(statusText(status));
        return result;
    }
    // The array ends with a null pointer; no count is given.
    for (int i = 0; list && list[i]; ++i) {
        const SANE_Device* d = list[i];
        result.append({ QString::fromUtf8(d->name), QString::fromUtf8(d->vendor), QString::fromUtf8(d->model),
                        QString::fromUtf8(d->type) });
    }
    if (result.isEmpty() && error)
        *error = QStringLiteral("no scanner was found");
    return result;
}

std::unique_ptr<ScannerSession> ScannerSession::open(const QString& deviceName, QString* error)
{
    if (!startSane(error))
        return nullptr;
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(deviceName.toUtf8().constData(), &handle);
    // A good status with a null handle counts as a failure too, so a session always has a handle
    // to close.
    if (status != SANE_STATUS_GOOD || !handle) {
        if (error)
            *error = QStringLiteral("the scanner %1 cannot be opened: %2").arg(deviceName, statusText(status));
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach. From here the session
    // owns the handle.
    return std::unique_ptr<ScannerSession>(new ScannerSession(handle, deviceName));
}

ScannerSession::ScannerSession(void* handle, QString deviceName)
    : m_handle(handle)
    , m_deviceName(std::move(deviceName))
{
}

ScannerSession::~ScannerSession()
{
    // A batch still running is cancelled before the handle goes; afterwards the handle must not be
    // used.
    endBatch();
    sane_close(handleOf(m_handle));
}

int ScannerSession::indexOf(const QString& name) const
{
    const QByteArray wanted = name.toUtf8();
    // By the SANE standard option 0 holds the number of options, so the search starts at 1. It
    // ends at the first index without a descriptor. Group headings may have no name, hence the
    // null test before the comparison.
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handleOf(m_handle), i);
        if (!d)
            return -1;
        if (d->name && wanted == d->name)
            return i;
    }
}

// Fills in what the descriptor says first and asks the device for the value last. An index without
// a descriptor gives a default option with an empty name. The value stays invalid for inactive
// options, buttons, groups, arrays and failed reads, and callers test for that.
ScannerOption ScannerSession::describe(int index) const
{
    ScannerOption o;
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handleOf(m_handle), index);
    if (!d)
        return o;
    o.index = index;
    o.name = QString::fromUtf8(d->name ? d->name : "");
    o.title = QString::fromUtf8(d->title ? d->title : "");
    o.description = QString::fromUtf8(d->desc ? d->desc : "");
    o.unit = int(d->unit);
    o.active = SANE_OPTION_IS_ACTIVE(d->cap);
    o.settable = SANE_OPTION_IS_SETTABLE(d->cap);
    switch (d->type) {
    case SANE_TYPE_BOOL: o.type = ScannerOption::Bool; break;
    case SANE_TYPE_INT: o.type = ScannerOption::Int; break;
    case SANE_TYPE_FIXED: o.type = ScannerOption::Fixed; break;
    case SANE_TYPE_STRING: o.type = ScannerOption::String; break;
    case SANE_TYPE_BUTTON: o.type = ScannerOption::Button; break;
    default: o.type = ScannerOption::Group; break;
    }
    const bool numeric = o.type == ScannerOption::Int || o.type == ScannerOption::Fixed;
    // A numeric option larger than one word is an array. Strings and the other kinds count as
    // scalar whatever their size.
    o.scalar = !numeric || d->size == SANE_Int(sizeof(SANE_Word));
    // Fixed values are 16.16 fixed-point words: 98304 stands for 1.5. Limits and list entries use
    // the same encoding as the value, so they go through the same conversion.
    const auto number = [&](SANE_Word w) { return o.type == ScannerOption::Fixed ? SANE_UNFIX(w) : double(w); };
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
        o.constraint = ScannerOption::Range;
        o.minimum = number(d->constraint.range->min);
        o.maximum = number(d->constraint.range->max);
        o.quantum = number(d->constraint.range->quant);
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
        o.constraint = ScannerOption::List;
        // The first word of a word list is its length: {3, 75, 150, 300} gives the choices 75, 150
        // and 300.
        for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
            o.choices.append(number(d->constraint.word_list[i]));
    } else if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST && d->constraint.string_list) {
        o.constraint = ScannerOption::List;
        for (int i = 0; d->constraint.string_list[i]; ++i)
            o.choices.append(QString::fromUtf8(d->constraint.string_list[i]));
    }
    if (!o.active || o.type == ScannerOption::Button || o.type == ScannerOption::Group || !o.scalar)
        return o;
    // Room for the option's value, but at least one word, so that the copy into `word` below stays
    // inside the buffer even for a very short string. The extra zero byte ends a string that fills
    // its whole size.
    std::vector<char> buffer(size_t(std::max<SANE_Int>(d->size, SANE_Int(sizeof(SANE_Word)))) + 1, 0);
    if (sane_control_option(handleOf(m_handle), index, SANE_ACTION_GET_VALUE, buffer.data(), nullptr)
        != SANE_STATUS_GOOD)
        return o;
    SANE_Word word = 0;
    std::memcpy(&word, buffer.data(), sizeof(word));
    switch (o.type) {
    case ScannerOption::Bool: o.value = word != SANE_FALSE; break;
    case ScannerOption::Int: o.value = int(word); break;
    case ScannerOption::Fixed: o.value = SANE_UNFIX(word); break;
    case ScannerOption::String: o.value = QString::fromUtf8(buffer.data()); break;
    default: break;
    }
    return o;
}

// Group headings and inactive options are included, in the device's order.
QList<ScannerOption> ScannerSession::options() const
{
    QList<ScannerOption> result;
    for (int i = 1;; ++i) {
        if (!sane_get_option_descriptor(handleOf(m_handle), i))
            break;
        result.append(describe(i));
    }
    return result;
}

// An unknown name gives a default option whose value is invalid. scanPage() relies on this for
// devices without a resolution option.
ScannerOption ScannerSession::option(const QString& name) const
{
    const int index = indexOf(name);
    return index < 0 ? ScannerOption() : describe(index);
}

bool ScannerSession::hasOption(const QString& name) const
{
    return indexOf(name) >= 0;
}

// The order of `wanted` decides, not the order of the device's list. The answer is in the device's
// own spelling, which setOption() needs because it compares strings exactly. With no match it is
// empty.
QString ScannerSession::choiceMatching(const QString& name, const QStringList& wanted) const
{
    const ScannerOption o = option(name);
    for (const QString& w : wanted) {
        for (const QVariant& choice : o.choices) {
            if (choice.toString().compare(w, Qt::CaseInsensitive) == 0)
                return choice.toString();
        }
    }
    return {};
}

bool ScannerSession::setOption(const QString& name, const QVariant& value, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(name, why);
        return false;
    };
    const int index = indexOf(name);
    if (index < 0)
        return fail(QStringLiteral("the scanner has no such option"));
    // Whether an option is active can depend on the others, for example on the chosen source or
    // mode, so it is read now and not remembered.
    const ScannerOption o = describe(index);
    if (!o.active || !o.settable)
        return fail(QStringLiteral("the option cannot be set now"));
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handleOf(m_handle), index);
    std::vector<char> buffer(size_t(std::max<SANE_Int>(d->size, SANE_Int(sizeof(SANE_Word)))) + 1, 0);
    SANE_Word word = 0;
    switch (o.type) {
    case ScannerOption::Bool:
        word = value.toBool() ? SANE_TRUE : SANE_FALSE;
        std::memcpy(buffer.data(), &word, sizeof(word));
        break;
    case ScannerOption::Int:
    case ScannerOption::Fixed: {
        if (!o.scalar)
            return fail(QStringLiteral("arrays are not set here"));
        bool ok = false;
        double v = value.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return fail(QStringLiteral("not a number"));
        if (o.constraint == ScannerOption::Range) {
            // First the value is held within the range, then it is moved to the nearest step
            // counted from the minimum. With a minimum of 50 and a quantum of 50, 118 is 1.36
            // steps up, rounds to 1 and becomes 100. A quantum of 0 means no steps.
            v = std::clamp(v, o.minimum, o.maximum);
            if (o.quantum > 0)
                v = o.minimum + std::round((v - o.minimum) / o.quantum) * o.quantum;
        } else if (o.constraint == ScannerOption::List && !o.choices.isEmpty()) {
            // The nearest listed number wins: for 200 among 75, 150 and 300 the distances are 125,
            // 50 and 100, so 150 is taken. On a tie the earlier entry stays, because only a
            // smaller distance replaces it.
            double best = o.choices.first().toDouble();
            for (const QVariant& c : o.choices) {
                if (std::abs(c.toDouble() - v) < std::abs(best - v))
                    best = c.toDouble();
            }
            v = best;
        }
        word = o.type == ScannerOption::Fixed ? SANE_FIX(v) : SANE_Word(std::lround(v));
        std::memcpy(buffer.data(), &word, sizeof(word));
        break;
    }
    case ScannerOption::String: {
        const QString text = value.toString();
        if (o.constraint == ScannerOption::List && !o.choices.contains(QVariant(text)))
            return fail(QStringLiteral("\"%1\" is not one of the offered values").arg(text));
        const QByteArray bytes = text.toUtf8();
        // The option's size includes the terminating zero, so a size of 6 takes at most 5 bytes of
        // UTF-8. The zero itself is already there, since the buffer starts out cleared.
        if (bytes.size() >= qsizetype(d->size))
            return fail(QStringLiteral("the value is too long"));
        std::memcpy(buffer.data(), bytes.constData(), size_t(bytes.size()));
        break;
    }
    // A button carries no value; setting it is the press, and a null pointer is passed below.
    case ScannerOption::Button:
        break;
    default:
        return fail(QStringLiteral("a group cannot be set"));
    }
    SANE_Int info = 0;
    const SANE_Status status = sane_control_option(handleOf(m_handle), index, SANE_ACTION_SET_VALUE,
                                                   o.type == ScannerOption::Button ? nullptr : buffer.data(), &info);
    if (status != SANE_STATUS_GOOD)
        return fail(statusText(status));
    return true;
}

// The flag is set before sane_cancel(), so the reading loop ends as cancelled even if the backend
// answers the interrupted read with some other error. `m_started` is left alone: it is not atomic
// and belongs to the scanning thread, which closes the batch itself.
void ScannerSession::cancel()
{
    m_cancelRequested.store(true);
    sane_cancel(handleOf(m_handle));
}

void ScannerSession::endBatch()
{
    // Does nothing when no batch is open, so it may be called repeatedly and from the destructor.
    if (m_started) {
        sane_cancel(handleOf(m_handle));
        m_started = false;
    }
}

// Reads frames until the device marks one as the last of the page, unpacks each into 8-bit planes,
// then interleaves the planes into one image. `*page` is written only on success. Every other
// outcome calls endBatch(), while a finished page leaves the batch open for the next sheet.
ScannerSession::PageResult ScannerSession::scanPage(QImage* page, double* dpi, QString* error, const Progress& progress)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        endBatch();
        return PageResult::Failed;
    };
    // Clears a cancel left from an earlier page, which would otherwise end this one at once.
    m_cancelRequested.store(false);
    // The page always carries its resolution, so that whatever writes it keeps its size.
    const ScannerOption r = option(QLatin1String(SANE_NAME_SCAN_RESOLUTION));
    // 0 stands for an unknown resolution; the image then keeps its default dots per metre.
    const double resolution = r.value.isValid() ? r.value.toDouble() : 0.0;
    if (dpi)
        *dpi = resolution;
    // The picture is put together from one frame (grey or RGB) or three (red, green, blue).
    int width = 0, height = 0, depth = 8;
    bool colour = false;
    std::vector<std::vector<quint8>> planes(3); // grey in 0, or R, G, B
    bool haveFrame[3] = { false, false, false };
    for (;;) {
        const SANE_Status started = sane_start(handleOf(m_handle));
        // Set even when sane_start() failed, so that the endBatch() on each way out does send its
        // sane_cancel().
        m_started = true;
        if (started == SANE_STATUS_NO_DOCS) {
            endBatch();
            return PageResult::NoMoreDocuments;
        }
        if (started == SANE_STATUS_CANCELLED || m_cancelRequested.load()) {
            endBatch();
            return PageResult::Cancelled;
        }
        if (started != SANE_STATUS_GOOD)
            return fail(QStringLiteral("the scan cannot start: %1").arg(statusText(started)));
        SANE_Parameters p;
        const SANE_Status got = sane_get_parameters(handleOf(m_handle), &p);
        if (got != SANE_STATUS_GOOD)
            return fail(QStringLiteral("the scanner gives no picture size: %1").arg(statusText(got)));
        if (p.depth != 1 && p.depth != 8 && p.depth != 16)
            return fail(QStringLiteral("samples of %1 bits are not read").arg(p.depth));
        if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0 || p.pixels_per_line > 100000)
            return fail(QStringLiteral("the scanner reports an unusable line length"));
        QByteArray data;
        // Some devices do not know the page length beforehand and report no positive line count.
        // The total is then 0 and the buffer grows as data arrives.
        const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : 0;
        if (expected > 0)
            data.reserve(qsizetype(expected));
        std::vector<SANE_Byte> chunk(256 * 1024);
        for (;;) {
            SANE_Int length = 0;
            const SANE_Status read = sane_read(handleOf(m_handle), chunk.data(), SANE_Int(chunk.size()), &length);
            // End of frame is tested before the cancel flag, so a cancel that comes after the last
            // byte does not throw the frame away. If another frame is due, the test after
            // sane_start() catches it.
            if (read == SANE_STATUS_EOF)
                break;
            if (read == SANE_STATUS_CANCELLED || m_cancelRequested.load()) {
                endBatch();
                return PageResult::Cancelled;
            }
            if (read != SANE_STATUS_GOOD)
                return fail(QStringLiteral("the scan stopped: %1").arg(statusText(read)));
            data.append(reinterpret_cast<const char*>(chunk.data()), length);
            // A page of more than 2 GiB is no page a picture can hold.
            if (data.size() > (qint64(1) << 31))
                return fail(QStringLiteral("the page is too large"));
            // Both numbers concern the current frame, so for a page sent as three colour frames
            // the count starts again with each.
            if (progress && !progress(data.size(), expected)) {
                cancel();
                endBatch();
                return PageResult::Cancelled;
            }
        }
        // The height comes from the bytes received, not from the announced line count. An
        // unfinished last line is dropped: 1050 bytes at 100 per line make 10 lines.
        const int lines = int(data.size() / p.bytes_per_line);
        if (lines <= 0)
            return fail(QStringLiteral("the scanner sent no lines"));
        width = p.pixels_per_line;
        // Frames of one page may differ in length; the shortest decides, so every plane has data
        // for each row of the picture.
        height = height == 0 ? lines : std::min(height, lines);
        depth = p.depth;
        // Copies one channel out of the frame into a plane of its own. `channels` is the number of
        // samples per pixel and `channel` the one wanted: green of pixel 2 in an RGB row is sample
        // 2 * 3 + 1 = 7.
        const auto unpack = [&](int plane, int channels, int channel) {
            std::vector<quint8>& out = planes[size_t(plane)];
            out.assign(size_t(width) * size_t(lines), 0);
            for (int y = 0; y < lines; ++y) {
                const auto* row = reinterpret_cast<const uchar*>(data.constData()) + qint64(y) * p.bytes_per_line;
                quint8* o = out.data() + size_t(y) * size_t(width);
                for (int x = 0; x < width; ++x) {
                    // Eight pixels share a byte, the leftmost in the highest bit: pixel 10 is in
                    // byte 1 under the mask 0x20.
                    if (depth == 1)
                        o[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0 : 255; // 1 is black
                    else
                        o[x] = sample8(row, x * channels + channel, depth);
                }
            }
        };
        switch (p.format) {
        case SANE_FRAME_GRAY:
            unpack(0, 1, 0);
            colour = false;
            // One grey frame is a complete page, so all three marks are set to pass the
            // completeness test after the loop.
            haveFrame[0] = haveFrame[1] = haveFrame[2] = true;
            break;
        case SANE_FRAME_RGB:
            if (depth == 1)
                return fail(QStringLiteral("one-bit colour is not read"));
            for (int c = 0; c < 3; ++c)
                unpack(c, 3, c);
            colour = true;
            haveFrame[0] = haveFrame[1] = haveFrame[2] = true;
            break;
        case SANE_FRAME_RED:
        case SANE_FRAME_GREEN:
        case SANE_FRAME_BLUE: {
            const int c = p.format == SANE_FRAME_RED ? 0 : p.format == SANE_FRAME_GREEN ? 1 : 2;
            unpack(c, 1, 0);
            haveFrame[c] = true;
            colour = true;
            break;
        }
        default:
            return fail(QStringLiteral("the scanner sends frames of an unknown kind"));
        }
        // Without this mark the page has more frames, and the next sane_start() fetches the
        // following colour, not a new sheet.
        if (p.last_frame)
            break;
    }
    if (!haveFrame[0] || !haveFrame[1] || !haveFrame[2])
        return fail(QStringLiteral("the scanner sent an incomplete colour picture"));
    QImage image(width, height, colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    if (image.isNull())
        return fail(QStringLiteral("there is no memory for the page"));
    // Copied row by row because QImage pads each line to a multiple of four bytes, while the
    // planes have no padding.
    for (int y = 0; y < height; ++y) {
        uchar* out = image.scanLine(y);
        const size_t offset = size_t(y) * size_t(width);
        if (!colour) {
            std::memcpy(out, planes[0].data() + offset, size_t(width));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            out[3 * x] = planes[0][offset + size_t(x)];
            out[3 * x + 1] = planes[1][offset + size_t(x)];
            out[3 * x + 2] = planes[2][offset + size_t(x)];
        }
    }
    if (resolution > 0) {
        // An inch is 0.0254 m, so 300 dpi becomes 11811 dots per metre, rounded to a whole number.
        const int dpm = int(std::lround(resolution / 0.0254));
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    *page = std::move(image);
    return PageResult::Page;
}

} // namespace platform
