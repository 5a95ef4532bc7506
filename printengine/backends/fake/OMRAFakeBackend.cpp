/*
 * Keeps a list of scripted printers and serves the engine from it without touching a real device.
 * Listing copies the printers' names out, usePrinters stores the default name of such a list, and
 * openPrinter hands out a driver that holds just a name and a pointer back here. Settings changed
 * through a driver land in the entry of m_printers, so they outlast the driver and show in a later
 * printers() call. m_lock guards the call log, the jobs and the default name; m_silent is atomic
 * so that a waiting listing can watch it without the lock.
 */
#include "printengine/backends/fake/OMRAFakeBackend.h"

#include "printengine/backends/fake/OMRAFakeDriver.h"
#include "printengine/common/OMRAPaperSizeTable.h"

#include "platform/core/ClassRegistry.h"

#include <QElapsedTimer>
#include <QThread>

LUMENO_REGISTER_CLASS(OMRAFakeBackend, platform::Object)

namespace {

// An ID missing from the paper-size table still gives a usable choice: its name is the number
// itself and it does not count as a disc.
OMRAChoice size(quint32 id, bool borderless)
{
    const OMRAPaperSize* entry = OMRAPaperSizeTable::forItemID(id);
    return OMRAChoice {id, entry ? entry->paperName : QString::number(id), borderless, entry && entry->cdr};
}

OMRAChoice named(quint32 id, const char* name)
{
    return OMRAChoice {id, QString::fromLatin1(name), {}, {}};
}

// Borderless is the opposite of disc here: medium 31, given with cdr true, is the one medium below
// marked as not borderless.
OMRAChoice medium(quint32 id, const char* name, bool cdr = false)
{
    return OMRAChoice {id, QString::fromLatin1(name), !cdr, cdr};
}

OMRAChoice plain(quint32 id)
{
    return OMRAChoice {id, {}, {}, {}};
}

} // namespace

OMRAFakeBackend::OMRAFakeBackend()
    : m_printers(defaultPrinters())
{
}

QList<OMRAFakePrinter> OMRAFakeBackend::defaultPrinters() const
{
    OMRAFakePrinter photo;
    photo.name = QStringLiteral("Fake Photo Printer");
    photo.isDefault = true;
    OMRASettingItems& p = photo.items;
    // setRange makes the first choice current when none was set, so the printer starts with paper
    // size 3.
    p.setRange(OMRAItem::PaperSize, {size(3, true), size(13, true), size(52, true), size(50, true), size(51, true),
                                     size(55, true), size(20, true), size(5, false), size(93, false)});
    const OMRARange sheetMedia {medium(0, "Plain Paper"), medium(22, "Glossy Photo Paper"),
                                medium(42, "Semi-gloss Photo Paper"), medium(28, "Matte Photo Paper")};
    const OMRARange photoMedia {medium(22, "Glossy Photo Paper"), medium(42, "Semi-gloss Photo Paper"),
                                medium(28, "Matte Photo Paper")};
    // Must match the media listed for size 3 below, because the dependency is applied when a paper
    // size is set, not at start.
    p.setRange(OMRAItem::Media, sheetMedia);
    photo.mediaByPaperSize = {{3, sheetMedia},
                              {13, sheetMedia},
                              {5, sheetMedia},
                              {52, photoMedia},
                              {50, photoMedia},
                              {51, photoMedia},
                              {55, photoMedia},
                              {20, {medium(0, "Plain Paper"), medium(27, "Inkjet Postcard")}},
                              {93, {medium(31, "Printable Disc", true)}}};
    photo.borderlessPaperSizes = {3, 13, 52, 50, 51, 55, 20};
    p.setRange(OMRAItem::PaperSource, {named(0, "Automatic"), named(4, "Rear Tray"), named(1, "Main Tray")});
    p.setRange(OMRAItem::Quality, {plain(1), plain(2), plain(3), plain(4), plain(6), plain(8)});
    // setRange has just made quality 1 current; this moves it to 2, which has to be one of the
    // choices above.
    p.setValue(OMRAItem::Quality, OMRAItemValue::withID(2));
    p.setRange(OMRAItem::Cartridge, {named(0, "Colour and Black"), named(1, "Photo Black")});
    p.setRange(OMRAItem::EdgeOver, {plain(0), plain(1), plain(2), plain(3), plain(kOMRAEdgeOverDefault)});
    p.setValue(OMRAItem::EdgeOver, OMRAItemValue::withID(kOMRAEdgeOverDefault));
    p.setRange(OMRAItem::Orientation, {plain(kOMRAPortrait), plain(kOMRALandscape)});
    p.setRange(OMRAItem::ColorCorrection, {plain(0), plain(1)});
    p.setValue(OMRAItem::Duplex, OMRAItemValue::withID(0));
    p.setValue(OMRAItem::GrayscalePrint, OMRAItemValue::withID(0));
    p.setValue(OMRAItem::DirectGrayscale, OMRAItemValue::withFlag(false));
    OMRAItemValue balance;
    // All three values have to be present, even as zeros: a gray balance is described and accepted
    // as a triple.
    balance.value1 = balance.value2 = balance.value3 = 0;
    p.setValue(OMRAItem::GrayBalance, balance);
    p.setValue(OMRAItem::EdgeToEdge, OMRAItemValue::withFlag(false));
    p.setValue(OMRAItem::Copies, OMRAItemValue::withID(1));
    p.setMaxCopies(99);
    photo.duplexSupported = true;
    // Two-sided printing is open to medium 0 alone, so switching it on while medium 22 is current
    // is refused.
    photo.duplexMedia = {0};
    photo.resolution = 360;

    OMRAFakePrinter office;
    office.name = QStringLiteral("Fake Office Printer");
    OMRASettingItems& o = office.items;
    o.setRange(OMRAItem::PaperSize, {size(3, false), size(13, false)});
    o.setRange(OMRAItem::Media, {medium(0, "Plain Paper")});
    o.setRange(OMRAItem::PaperSource, {named(1, "Main Tray")});
    o.setRange(OMRAItem::Quality, {plain(2), plain(3)});
    o.setRange(OMRAItem::Cartridge, {named(0, "Black")});
    o.setRange(OMRAItem::EdgeOver, {plain(kOMRAEdgeOverDefault)});
    o.setRange(OMRAItem::Orientation, {plain(kOMRAPortrait), plain(kOMRALandscape)});
    o.setRange(OMRAItem::ColorCorrection, {plain(0)});
    o.setValue(OMRAItem::Copies, OMRAItemValue::withID(1));
    o.setMaxCopies(99);
    office.resolution = 600;
    return {photo, office};
}

// The pointer leads into m_printers, so it is good only until the printers are replaced. Walking
// the non-const list first detaches it from copies that printers() gave out, and changes made
// through the pointer leave those copies as they were.
OMRAFakePrinter* OMRAFakeBackend::printer(const QString& name)
{
    for (OMRAFakePrinter& p : m_printers) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

std::unique_ptr<OMRAPrinterList> OMRAFakeBackend::listPrinters(unsigned mode, const platform::print::PrinterWait& wait)
{
    // record takes m_lock itself and the mutex is not recursive, so this has to come before the
    // guard below.
    record(QStringLiteral("enumPrinters %1").arg(mode, 0, 16));
    auto list = std::make_unique<OMRAPrinterList>();
    QElapsedTimer quiet;
    quiet.start();
    // Polls without holding m_lock, so other threads can still script the back end meanwhile.
    // Cancelling is tested before the time-out and wins when both apply; a time-out of 0 gives up
    // on the first pass.
    while (m_silent) {
        if (wait.isCancelled()) {
            list->result = OMRAResult::kCancelled;
            return list;
        }
        if (quiet.elapsed() >= wait.timeoutMsec) {
            list->result = OMRAResult::kNotAnswering;
            return list;
        }
        QThread::msleep(5);
    }
    std::lock_guard<std::mutex> guard(m_lock);
    for (const OMRAFakePrinter& p : std::as_const(m_printers)) {
        // The default printer goes to the front wherever it stands in the script. If several are
        // marked, the last one is both first in the list and the default name.
        if (p.isDefault) {
            list->names.prepend(p.name);
            list->defaultName = p.name;
        } else {
            list->names.append(p.name);
        }
    }
    return list;
}

void OMRAFakeBackend::usePrinters(const OMRAPrinterList& list)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Until this has run, defaultPrinterName answers an empty string, even though the script marks
    // a default.
    m_default = list.defaultName;
}

QString OMRAFakeBackend::defaultPrinterName() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_default;
}

// Gives null for an unknown name. The driver keeps a plain pointer to this object, so the back end
// must outlive it.
std::unique_ptr<OMRAPrinterDriver> OMRAFakeBackend::openPrinter(const QString& name)
{
    if (!printer(name))
        return nullptr;
    return std::make_unique<OMRAFakeDriver>(this, name);
}
