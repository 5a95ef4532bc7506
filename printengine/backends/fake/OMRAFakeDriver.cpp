/*
 * Answers the engine's calls for one printer out of the script entry that the back end holds under
 * its name. The driver has no settings of its own: script() looks the entry up anew for each call,
 * so a driver left open follows a replaced script and answers kNoPrinter, or no capability, once
 * its name is gone. Queries, enumerations, sets, prepare and print are recorded before that
 * lookup, so failed calls are in the log too. A set changes the entry, print stores a copy of its
 * items with the job, and the preview information is computed when it is queried.
 */
#include "printengine/backends/fake/OMRAFakeDriver.h"

#include "printengine/backends/fake/OMRAFakeBackend.h"
#include "printengine/common/OMRAPaperSizeTable.h"
#include "printengine/common/OMRAPreviewGeometry.h"

#include <QElapsedTimer>
#include <QThread>

#include <QFile>

namespace {

QString describe(OMRAItem item, const OMRAItemValue& value)
{
    QString text = QStringLiteral("set %1").arg(QLatin1String(omraItemName(item)));
    // The most specific form comes first: a full triple gives "0,0,0", then a flag gives "on" or
    // "off", then an ID its number. A value with none of these is logged by the item's name alone.
    if (value.value1 && value.value2 && value.value3)
        return text + QStringLiteral(" %1,%2,%3").arg(*value.value1).arg(*value.value2).arg(*value.value3);
    if (value.currentFlag)
        return text + (*value.currentFlag ? QStringLiteral(" on") : QStringLiteral(" off"));
    if (value.currentID)
        return text + QLatin1Char(' ') + QString::number(*value.currentID);
    return text;
}

constexpr int kFakeMargin = 300; // hundredths of a millimetre on every side

} // namespace

OMRAFakeDriver::OMRAFakeDriver(OMRAFakeBackend* backend, const QString& name)
    : m_backend(backend)
    , m_name(name)
{
}

OMRAFakePrinter* OMRAFakeDriver::script() const
{
    return m_backend->printer(m_name);
}

// Rebuilds the preview item from the current paper size, orientation and borderless setting. It
// goes through setValue because accept refuses this item.
void OMRAFakeDriver::updatePreview(OMRAFakePrinter* printer) const
{
    OMRASettingItems& items = printer->items;
    const OMRAPaperSize* size = OMRAPaperSizeTable::forItemID(items.currentID(OMRAItem::PaperSize));
    // A size the table does not know is drawn as an upright A4 sheet, 210 by 297 mm.
    const int width = size ? size->width : 21000;
    const int height = size ? size->height : 29700;
    const OMRAMargins bordered {kFakeMargin, kFakeMargin, kFakeMargin, kFakeMargin};
    const bool borderless = items.exists(OMRAItem::EdgeToEdge) && items.currentFlag(OMRAItem::EdgeToEdge);
    const bool canBorderless = printer->borderlessPaperSizes.contains(items.currentID(OMRAItem::PaperSize));
    OMRAItemValue value;
    // The printable area depends on what the paper size allows, the imageable area on what is
    // switched on. For a borderless size with the setting off, the first has no margins and the
    // second has 300 on each side.
    value.previewInfo = OMRAPreviewGeometry::previewInfo(
        width, height, canBorderless ? OMRAMargins() : bordered, bordered, borderless ? OMRAMargins() : bordered,
        printer->resolution, printer->resolution, items.currentID(OMRAItem::Orientation) == kOMRALandscape);
    items.setValue(OMRAItem::PreviewInfo, value);
}

int OMRAFakeDriver::query(OMRAItem item, OMRAItemValue* value)
{
    m_backend->record(QStringLiteral("query %1").arg(QLatin1String(omraItemName(item))));
    OMRAFakePrinter* printer = script();
    if (!printer)
        return OMRAResult::kNoPrinter;
    // Sets do not refresh the preview, so it has to be brought up to date before it is read.
    if (item == OMRAItem::PreviewInfo)
        updatePreview(printer);
    return printer->items.query(item, value);
}

int OMRAFakeDriver::enumerate(OMRAItem item, OMRARange* range, OMRAItemValue* current)
{
    m_backend->record(QStringLiteral("enumerate %1").arg(QLatin1String(omraItemName(item))));
    OMRAFakePrinter* printer = script();
    if (!printer)
        return OMRAResult::kNoPrinter;
    return printer->items.enumerate(item, range, current);
}

// Checks run from the script's forced answers through capabilities to the item's own range, and
// the first refusal ends the call. The dependents list is written only on success, so a caller
// must not read it after an error.
int OMRAFakeDriver::set(OMRAItem item, const OMRAItemValue& value, QList<OMRAItem>* dependents)
{
    m_backend->record(describe(item, value));
    OMRAFakePrinter* printer = script();
    if (!printer)
        return OMRAResult::kNoPrinter;
    // A forced answer ends the call before anything is stored, so even a forced kSuccess leaves
    // the setting as it was.
    if (printer->setResults.contains(item))
        return printer->setResults.value(item);
    OMRASettingItems& items = printer->items;
    // A flag outweighs an ID when both are given. Only switching on needs the capability;
    // switching off goes straight to accept.
    const bool on = value.currentFlag ? *value.currentFlag : value.currentID.value_or(0) != 0;
    if (item == OMRAItem::EdgeToEdge && on && !capability(OMRACapability::EdgeToEdgeAvailable))
        return OMRAResult::kNotInRange;
    if (item == OMRAItem::Duplex && on && !capability(OMRACapability::DuplexAvailable))
        return OMRAResult::kNotInRange;
    const int result = items.accept(item, value);
    if (result != OMRAResult::kSuccess)
        return result;
    QList<OMRAItem> changed;
    if (item == OMRAItem::PaperSize) {
        // The new size is already stored here, and the dependencies below follow from it.
        const quint32 size = items.currentID(OMRAItem::PaperSize);
        // setRange keeps the current medium if the new list has it, else takes the first. With the
        // default photo printer, going from size 3 with medium 0 to size 52 makes medium 22
        // current.
        if (printer->mediaByPaperSize.contains(size))
            items.setRange(OMRAItem::Media, printer->mediaByPaperSize.value(size));
        // Borderless must not stay on for a size that cannot do it: moving from size 3 to size 5
        // on the photo printer switches it off.
        if (items.exists(OMRAItem::EdgeToEdge) && items.currentFlag(OMRAItem::EdgeToEdge)
            && !printer->borderlessPaperSizes.contains(size))
            items.accept(OMRAItem::EdgeToEdge, OMRAItemValue::withFlag(false));
        // Names what may have changed; the medium is listed even when it stayed the same.
        changed = {OMRAItem::Media, OMRAItem::EdgeToEdge, OMRAItem::PreviewInfo};
    } else if (item == OMRAItem::EdgeToEdge || item == OMRAItem::Orientation) {
        changed = {OMRAItem::PreviewInfo};
    }
    if (dependents)
        *dependents = changed;
    return OMRAResult::kSuccess;
}

bool OMRAFakeDriver::capability(OMRACapability capability)
{
    const OMRAFakePrinter* printer = script();
    if (!printer)
        return false;
    const OMRASettingItems& items = printer->items;
    const bool borderless = !printer->borderlessPaperSizes.isEmpty() && items.exists(OMRAItem::EdgeToEdge);
    // The "Supported" answers concern the printer as a whole, the "Available" ones the current
    // paper size or medium, so the latter can change after a set.
    switch (capability) {
    case OMRACapability::EdgeToEdgeSupported:
        return borderless;
    case OMRACapability::EdgeToEdgeAvailable:
        return borderless && printer->borderlessPaperSizes.contains(items.currentID(OMRAItem::PaperSize));
    case OMRACapability::DuplexSupported:
        return printer->duplexSupported;
    case OMRACapability::DuplexAvailable:
        return printer->duplexSupported
            && (printer->duplexMedia.isEmpty() || printer->duplexMedia.contains(items.currentID(OMRAItem::Media)));
    case OMRACapability::CDRGuideMessage:
        return printer->cdrGuide;
    }
    return false;
}

bool OMRAFakeDriver::isPrepared() const
{
    const OMRAFakePrinter* printer = script();
    // A missing script counts as prepared; the next call that needs it reports kNoPrinter.
    return !printer || printer->prepareResult == OMRAResult::kSuccess;
}

int OMRAFakeDriver::prepare(const platform::print::PrinterWait& wait)
{
    (void)wait;
    m_backend->record(QStringLiteral("prepare"));
    const OMRAFakePrinter* printer = script();
    // Nothing is remembered from this call, so a script with a failing result fails again on each
    // try.
    return printer ? printer->prepareResult : OMRAResult::kNoPrinter;
}

int OMRAFakeDriver::print(const OMRAPrintJob& job, const platform::print::PrinterWait& wait)
{
    m_backend->record(QStringLiteral("print %1 pages=%2").arg(job.title).arg(job.pageCount));
    OMRAFakePrinter* printer = script();
    if (!printer)
        return OMRAResult::kNoPrinter;
    // The silence comes before the scripted print result, which such a printer never gets to
    // report.
    if (!printer->answersPrint) {
        QElapsedTimer quiet;
        quiet.start();
        while (!wait.isCancelled() && quiet.elapsed() < wait.timeoutMsec)
            QThread::msleep(10);
        // Cancelling is read once more after the loop, so a cancel that arrives just as time runs
        // out is still reported as one.
        return wait.isCancelled() ? OMRAResult::kCancelled : OMRAResult::kNotAnswering;
    }
    if (printer->printResult != OMRAResult::kSuccess)
        return printer->printResult;
    OMRAFakeJob kept;
    kept.printer = m_name;
    kept.title = job.title;
    kept.pageCount = job.pageCount;
    QFile document(job.documentPath);
    // A document that cannot be opened leaves the bytes empty, yet the job is kept and counts as
    // printed.
    if (document.open(QIODevice::ReadOnly))
        kept.document = document.readAll();
    // A copy, so later sets on the printer do not alter the settings kept with this job.
    kept.settings = printer->items;
    m_backend->addJob(kept);
    return OMRAResult::kSuccess;
}
