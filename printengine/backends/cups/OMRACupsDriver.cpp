/*
 * Translates between a CUPS printer's IPP attributes and the engine's numbered items, in both
 * directions. A successful prepare() stores the capabilities and has build() turn them into ranges
 * and starting values; set() then changes values and refreshes those that hang on the sheet, and
 * print() has currentOptions() turn the values back into IPP keywords and enums. The current paper
 * size ties these steps together: it selects the sheet entry from which borderless availability,
 * preview margins and the job's media are taken. Until a read has succeeded, the item calls do not
 * touch the item store.
 */
#include "printengine/backends/cups/OMRACupsDriver.h"

#include "printengine/common/OMRAKeywordTable.h"
#include "printengine/common/OMRAPaperSizeTable.h"

#include <algorithm>

using platform::print::MediaSizeVariant;
using platform::print::PrintJobOptions;

namespace {

// Filled by position, in the order bottom, left, right, top.
OMRAMargins marginsOf(const MediaSizeVariant& m)
{
    return {m.bottom, m.left, m.right, m.top};
}

// print-quality enums and the engine's quality IDs: 1 high, 2 standard, 3 fast.
quint32 qualityID(int quality)
{
    // An unlisted value gives 0, which callers take as "no such quality" and skip.
    switch (quality) {
    case 5:
        return 1;
    case 4:
        return 2;
    case 3:
        return 3;
    default:
        return 0;
    }
}

// Inverse of qualityID(): ID 1 gives 6 - 1 = 5 and ID 3 gives 3. An ID outside 1 to 3 gives 0.
int qualityEnum(quint32 id)
{
    return id >= 1 && id <= 3 ? int(6 - id) : 0;
}

// The prefix covers both the long-edge and the short-edge keyword.
bool isTwoSided(const QString& sides)
{
    return sides.startsWith(QLatin1String("two-sided"));
}

QString nameOr(const QString& given, const QString& keyword, const QString& fallback)
{
    // libcups answers the keyword itself when it has no text for it.
    return given.isEmpty() || given == keyword ? fallback : given;
}

} // namespace

OMRACupsDriver::OMRACupsDriver(std::unique_ptr<platform::print::CupsPrinter> printer)
    : m_printer(std::move(printer))
{
}

QString OMRACupsDriver::printerName() const
{
    return m_printer->name();
}

int OMRACupsDriver::prepare(const platform::print::PrinterWait& wait)
{
    // Only success is remembered. After a failed read m_loaded stays false, so the next call asks
    // the printer again and may replace the stored reason.
    if (m_loaded)
        return OMRAResult::kSuccess;
    platform::print::PrintOutcome why = platform::print::PrintOutcome::Unreachable;
    const auto caps = m_printer->capabilities(nullptr, wait, &why);
    if (caps) {
        // Has to be stored before build(), which takes everything it needs from m_caps.
        m_caps = *caps;
        m_loaded = true;
        m_loadResult = OMRAResult::kSuccess;
        build();
    } else {
        m_loadResult = engineResult(why);
    }
    return m_loadResult;
}

int OMRACupsDriver::engineResult(platform::print::PrintOutcome outcome)
{
    switch (outcome) {
    case platform::print::PrintOutcome::Printed:
        return OMRAResult::kSuccess;
    case platform::print::PrintOutcome::Unreachable:
        return OMRAResult::kNoPrinter;
    case platform::print::PrintOutcome::NotAnswering:
        return OMRAResult::kNotAnswering;
    case platform::print::PrintOutcome::Busy:
        return OMRAResult::kBusy;
    case platform::print::PrintOutcome::SettingsRefused:
        return OMRAResult::kPrinterChanged;
    case platform::print::PrintOutcome::Cancelled:
        return OMRAResult::kCancelled;
    // Leaves the switch for the general failure below, which also covers a value outside the
    // enumeration.
    case platform::print::PrintOutcome::Failed:
        break;
    }
    return OMRAResult::kFailed;
}

// Runs once, after m_caps is filled. The order matters: the paper size is set before
// updateMedia(), which looks up the current sheet, and updatePreview() comes last because it reads
// size, orientation and edge-to-edge together.
void OMRACupsDriver::build()
{
    // Paper sizes, in the printer's order, with their bordered and borderless variants.
    OMRARange sizes;
    for (const MediaSizeVariant& variant : std::as_const(m_caps.media)) {
        // One medium can match several table sizes; each gets its own sheet entry pointing at the
        // same variant. A medium the table does not know adds nothing.
        for (const OMRAPaperSize* size : OMRAPaperSizeTable::forMedia(variant.name, variant.width, variant.length)) {
            Sheet& sheet = m_sheets[size->itemID];
            // The first variant of each kind wins; later ones for the same size, with other
            // margins for example, are ignored. Each entry created here therefore ends up with at
            // least one variant, which updatePreview() relies on.
            if (variant.isBorderless()) {
                if (!sheet.borderless)
                    sheet.borderless = variant;
            } else if (!sheet.bordered) {
                sheet.bordered = variant;
            }
            if (!omraRangeContains(sizes, size->itemID)) {
                OMRAChoice choice;
                choice.itemID = size->itemID;
                choice.name = nameOr(m_caps.mediaNames.value(variant.name), variant.name, size->paperName);
                choice.cdrAvailable = false;
                sizes.append(choice);
            }
        }
    }
    // Done after all variants are collected, since a borderless one may follow the bordered one.
    // Where a borderless variant exists, the smallest margins are the default-constructed ones.
    for (auto it = m_sheets.begin(); it != m_sheets.end(); ++it) {
        Sheet& sheet = it.value();
        const OMRAMargins bordered = sheet.bordered ? marginsOf(*sheet.bordered) : OMRAMargins();
        sheet.smallest = sheet.borderless ? OMRAMargins() : bordered;
    }
    // A second pass for the same reason: a choice is created at the first variant of its size,
    // when a later borderless one has not been seen yet.
    for (OMRAChoice& choice : sizes)
        choice.e2eAvailable = m_sheets.value(choice.itemID).borderless.has_value();
    if (sizes.isEmpty()) {
        m_items.setUnsupported(OMRAItem::PaperSize);
    } else {
        // The default is known by name only, hence the zero dimensions. It is taken only if its
        // first table match is among the sizes on offer.
        const QList<const OMRAPaperSize*> byDefault = OMRAPaperSizeTable::forMedia(m_caps.defaultMedia, 0, 0);
        if (!byDefault.isEmpty() && omraRangeContains(sizes, byDefault.first()->itemID))
            m_items.setValue(OMRAItem::PaperSize, OMRAItemValue::withID(byDefault.first()->itemID));
        m_items.setRange(OMRAItem::PaperSize, sizes);
    }

    updateMedia();
    // A printer (or a queue, whose scheduler names none) without a default type prints on
    // plain paper where it has it.
    const QString defaultType = !m_caps.defaultMediaType.isEmpty() ? m_caps.defaultMediaType
        : m_caps.mediaTypes.contains(QStringLiteral("stationery"))  ? QStringLiteral("stationery")
                                                                    : QString();
    // The range to check against was made by updateMedia() just above. A default type that is
    // unknown to the table or not on offer leaves the media value as it was.
    if (const OMRAKeywordEntry* type = OMRAKeywordTable::mediaTypes().forKeyword(defaultType)) {
        if (omraRangeContains(m_items.entry(OMRAItem::Media).range, type->itemID))
            m_items.accept(OMRAItem::Media, OMRAItemValue::withID(type->itemID));
    }

    OMRARange sources;
    for (const QString& keyword : std::as_const(m_caps.mediaSources)) {
        // Sources without a table entry are left out, as there is no item ID to offer them under.
        if (const OMRAKeywordEntry* source = OMRAKeywordTable::paperSources().forKeyword(keyword)) {
            OMRAChoice choice;
            choice.itemID = source->itemID;
            choice.name = nameOr(m_caps.valueNames.value(QStringLiteral("media-source/") + keyword), keyword, source->name);
            sources.append(choice);
        }
    }
    if (sources.isEmpty()) {
        m_items.setUnsupported(OMRAItem::PaperSource);
    } else {
        if (const OMRAKeywordEntry* source = OMRAKeywordTable::paperSources().forKeyword(m_caps.defaultMediaSource))
            m_items.setValue(OMRAItem::PaperSource, OMRAItemValue::withID(source->itemID));
        m_items.setRange(OMRAItem::PaperSource, sources);
    }

    // Qualities carry no name: the print plug-in names its three levels itself.
    OMRARange qualities;
    // Sorted on a copy, highest enum first, so that the IDs ascend: levels {3, 5, 4} become 5, 4,
    // 3 and are offered as 1, 2, 3.
    QList<int> levels = m_caps.qualities;
    std::sort(levels.begin(), levels.end(), std::greater<int>());
    for (int level : levels) {
        if (const quint32 id = qualityID(level))
            qualities.append(OMRAChoice {id, {}, {}, {}});
    }
    if (qualities.isEmpty()) {
        m_items.setUnsupported(OMRAItem::Quality);
    } else {
        if (const quint32 id = qualityID(m_caps.defaultQuality))
            m_items.setValue(OMRAItem::Quality, OMRAItemValue::withID(id));
        m_items.setRange(OMRAItem::Quality, qualities);
    }

    // These two ranges hold a single choice each, so enumerating them offers no alternative.
    m_items.setRange(OMRAItem::EdgeOver, {OMRAChoice {kOMRAEdgeOverDefault, {}, {}, {}}});
    m_items.setRange(OMRAItem::ColorCorrection, {OMRAChoice {0, {}, {}, {}}});
    m_items.setUnsupported(OMRAItem::Cartridge);
    m_items.setUnsupported(OMRAItem::GrayBalance);

    // One two-sided keyword is enough to offer duplex. The starting value follows the printer's
    // default: 1 for either two-sided keyword, 0 otherwise.
    const bool twoSided = std::any_of(m_caps.sides.begin(), m_caps.sides.end(), isTwoSided);
    if (twoSided)
        m_items.setValue(OMRAItem::Duplex, OMRAItemValue::withID(isTwoSided(m_caps.defaultSides) ? 1 : 0));
    else
        m_items.setUnsupported(OMRAItem::Duplex);

    // Grayscale is a choice only where the printer prints both.
    const bool mono = m_caps.colorModes.contains(QStringLiteral("monochrome"));
    // "auto" counts as colour too; currentOptions() falls back to it when "color" is not
    // advertised.
    const bool colour = m_caps.colorModes.contains(QStringLiteral("color")) || m_caps.colorModes.contains(QStringLiteral("auto"));
    if (mono && colour) {
        m_items.setValue(OMRAItem::GrayscalePrint,
                         OMRAItemValue::withID(m_caps.defaultColorMode == QLatin1String("monochrome") ? 1 : 0));
        m_items.setUnsupported(OMRAItem::DirectGrayscale, OMRAResult::kDirectGrayscaleOpen);
    } else {
        m_items.setUnsupported(OMRAItem::GrayscalePrint);
        m_items.setUnsupported(OMRAItem::DirectGrayscale);
    }

    // Portrait is offered whatever the printer lists. Landscape needs the IPP value 4 in the list,
    // and a default of 4 counts only then: default 4 with a list of just 3 starts in portrait.
    OMRARange orientations {OMRAChoice {kOMRAPortrait, {}, {}, {}}};
    if (m_caps.orientations.contains(4))
        orientations.append(OMRAChoice {kOMRALandscape, {}, {}, {}});
    m_items.setValue(OMRAItem::Orientation,
                     OMRAItemValue::withID(m_caps.defaultOrientation == 4 && orientations.size() > 1 ? kOMRALandscape
                                                                                                  : kOMRAPortrait));
    m_items.setRange(OMRAItem::Orientation, orientations);

    // Decided for the printer as a whole and initially off. Whether the current sheet can do it is
    // checked in set() and capability().
    if (m_caps.hasBorderless())
        m_items.setValue(OMRAItem::EdgeToEdge, OMRAItemValue::withFlag(false));
    else
        m_items.setUnsupported(OMRAItem::EdgeToEdge);

    // A missing or zero maximum still allows one copy.
    m_items.setMaxCopies(quint32(std::max(1, m_caps.copiesMax)));
    m_items.setValue(OMRAItem::Copies, OMRAItemValue::withID(1));
    updatePreview();
}

// Rebuilds the media range for the current sheet. The types stay the same, but the borderless flag
// of each choice follows the paper size, so this runs again after each size change.
void OMRACupsDriver::updateMedia()
{
    const bool borderless = sheetHasBorderless();
    OMRARange media;
    for (const QString& keyword : std::as_const(m_caps.mediaTypes)) {
        if (const OMRAKeywordEntry* type = OMRAKeywordTable::mediaTypes().forKeyword(keyword)) {
            // Two keywords can share an item ID; the first one listed supplies the name.
            if (omraRangeContains(media, type->itemID))
                continue;
            OMRAChoice choice;
            choice.itemID = type->itemID;
            choice.name = nameOr(m_caps.valueNames.value(QStringLiteral("media-type/") + keyword), keyword, type->name);
            choice.e2eAvailable = borderless;
            choice.cdrAvailable = false;
            media.append(choice);
        }
    }
    // A printer that names no media type prints on what it has: plain paper, without a type
    // in the job.
    if (media.isEmpty()) {
        // Depends on the media table having an entry for item 0, whose name is used here.
        const OMRAKeywordEntry* plain = OMRAKeywordTable::mediaTypes().forItemID(0);
        media.append(OMRAChoice {0, plain->name, borderless, false});
    }
    m_items.setRange(OMRAItem::Media, media);
    // Writes the current value back with its selection kept; only the CD-R flag is changed.
    OMRAItemValue value = m_items.entry(OMRAItem::Media).value;
    value.cdrAvailable = false;
    m_items.setValue(OMRAItem::Media, value);
}

// A size without an entry yields an empty Sheet, and so false.
bool OMRACupsDriver::sheetHasBorderless() const
{
    return m_sheets.value(m_items.currentID(OMRAItem::PaperSize)).borderless.has_value();
}

bool OMRACupsDriver::edgeToEdgeOn() const
{
    return m_items.exists(OMRAItem::EdgeToEdge) && m_items.currentFlag(OMRAItem::EdgeToEdge);
}

// Recomputes the preview from the current size, orientation and edge-to-edge flag. It must run
// after a change to any of them, because the result is stored, not derived on query.
void OMRACupsDriver::updatePreview()
{
    const auto it = m_sheets.constFind(m_items.currentID(OMRAItem::PaperSize));
    if (it == m_sheets.constEnd()) {
        m_items.setUnsupported(OMRAItem::PreviewInfo);
        return;
    }
    const Sheet& sheet = it.value();
    // Supplies only the sheet's dimensions, so either variant will do; the bordered one is
    // preferred.
    const MediaSizeVariant& any = sheet.bordered ? *sheet.bordered : *sheet.borderless;
    // The guaranteed margins stay those of the bordered variant even with edge-to-edge on; only
    // the imageable margins change with the flag.
    const OMRAMargins guaranteed = sheet.bordered ? marginsOf(*sheet.bordered) : OMRAMargins();
    const OMRAMargins imageable = edgeToEdgeOn() ? OMRAMargins() : guaranteed;
    // An unknown horizontal resolution becomes 300, and an unknown vertical one copies the
    // horizontal: 600 and 0 give 600 by 600.
    const int rx = m_caps.resolutionX > 0 ? m_caps.resolutionX : 300;
    const int ry = m_caps.resolutionY > 0 ? m_caps.resolutionY : rx;
    OMRAItemValue value;
    value.previewInfo = OMRAPreviewGeometry::previewInfo(any.width, any.length, sheet.smallest, guaranteed, imageable, rx,
                                                         ry, m_items.currentID(OMRAItem::Orientation) == kOMRALandscape);
    m_items.setValue(OMRAItem::PreviewInfo, value);
}

// Asks the printer whether two-sided output conflicts with the settings as they stand, so the
// answer can change with the sheet or another item.
bool OMRACupsDriver::duplexAvailable()
{
    if (!m_items.exists(OMRAItem::Duplex))
        return false;
    return !m_printer->conflicts(currentOptions(), QStringLiteral("sides"), QStringLiteral("two-sided-long-edge"));
}

int OMRACupsDriver::query(OMRAItem item, OMRAItemValue* value)
{
    // ensureLoaded() only tests the flag and never starts a read. Before the first prepare() the
    // answer is the initial kNoPrinter.
    return ensureLoaded() ? m_items.query(item, value) : m_loadResult;
}

int OMRACupsDriver::enumerate(OMRAItem item, OMRARange* range, OMRAItemValue* current)
{
    return ensureLoaded() ? m_items.enumerate(item, range, current) : m_loadResult;
}

int OMRACupsDriver::set(OMRAItem item, const OMRAItemValue& value, QList<OMRAItem>* dependents)
{
    if (!ensureLoaded())
        return m_loadResult;
    // The flag takes precedence over the ID, where any nonzero value means on. With neither
    // present the request counts as off.
    const bool on = value.currentFlag ? *value.currentFlag : value.currentID.value_or(0) != 0;
    // Both checks come before accept(), so a refused request leaves the current value and the
    // dependents list untouched. Switching off is not held back by them.
    if (item == OMRAItem::EdgeToEdge && on && !sheetHasBorderless())
        return OMRAResult::kNotInRange;
    if (item == OMRAItem::Duplex && on && !duplexAvailable())
        return OMRAResult::kNotInRange;
    const int result = m_items.accept(item, value);
    if (result != OMRAResult::kSuccess)
        return result;
    QList<OMRAItem> changed;
    switch (item) {
    case OMRAItem::PaperSize:
        // The new sheet may have no borderless variant. The flag has to drop before
        // updatePreview(), which would otherwise compute the image area as edge-to-edge.
        if (edgeToEdgeOn() && !sheetHasBorderless())
            m_items.accept(OMRAItem::EdgeToEdge, OMRAItemValue::withFlag(false));
        updateMedia();
        updatePreview();
        // Duplex is listed because its availability is asked with the sheet now selected.
        changed = {OMRAItem::Media, OMRAItem::EdgeToEdge, OMRAItem::PreviewInfo, OMRAItem::Duplex};
        break;
    case OMRAItem::EdgeToEdge:
        updatePreview();
        changed = {OMRAItem::PreviewInfo, OMRAItem::Duplex};
        break;
    case OMRAItem::Orientation:
        updatePreview();
        changed = {OMRAItem::PreviewInfo};
        break;
    default:
        break;
    }
    // Replaces the caller's list, with an empty one for items that affect no others.
    if (dependents)
        *dependents = changed;
    return OMRAResult::kSuccess;
}

bool OMRACupsDriver::capability(OMRACapability capability)
{
    if (!ensureLoaded())
        return false;
    // "Supported" speaks of the printer, "available" of the current settings: a printer with
    // borderless A4 only supports edge-to-edge but does not have it available while another size
    // is selected.
    switch (capability) {
    case OMRACapability::EdgeToEdgeSupported:
        return m_items.exists(OMRAItem::EdgeToEdge);
    case OMRACapability::EdgeToEdgeAvailable:
        return m_items.exists(OMRAItem::EdgeToEdge) && sheetHasBorderless();
    case OMRACapability::DuplexSupported:
        return m_items.exists(OMRAItem::Duplex);
    case OMRACapability::DuplexAvailable:
        return duplexAvailable();
    case OMRACapability::CDRGuideMessage:
        return false;
    }
    return false;
}

// Builds the job settings afresh from the current values. Items the printer does not have are
// skipped, so their fields keep the defaults of PrintJobOptions.
PrintJobOptions OMRACupsDriver::currentOptions()
{
    PrintJobOptions o;
    const Sheet sheet = m_sheets.value(m_items.currentID(OMRAItem::PaperSize));
    // The borderless variant is used when edge-to-edge is on, or as the fallback for a sheet that
    // has no bordered one. If the size has no entry at all, the media fields stay unset.
    const std::optional<MediaSizeVariant>& chosen = edgeToEdgeOn() && sheet.borderless ? sheet.borderless : sheet.bordered;
    const std::optional<MediaSizeVariant>& variant = chosen ? chosen : sheet.borderless;
    if (variant) {
        o.media = variant->name;
        o.width = variant->width;
        o.length = variant->length;
        o.bottom = variant->bottom;
        o.left = variant->left;
        o.right = variant->right;
        o.top = variant->top;
    }
    if (const OMRAKeywordEntry* type = OMRAKeywordTable::mediaTypes().forItemID(m_items.currentID(OMRAItem::Media))) {
        // The type is sent only if the printer advertises this keyword, so the plain-paper choice
        // made for a printer without media types adds none to the job.
        if (m_caps.mediaTypes.contains(type->keyword))
            o.mediaType = type->keyword;
    }
    if (m_items.exists(OMRAItem::PaperSource)) {
        if (const OMRAKeywordEntry* source = OMRAKeywordTable::paperSources().forItemID(m_items.currentID(OMRAItem::PaperSource)))
            o.mediaSource = source->keyword;
    }
    if (m_items.exists(OMRAItem::Quality))
        o.quality = qualityEnum(m_items.currentID(OMRAItem::Quality));
    // Two-sided jobs go out as long-edge, the same keyword duplexAvailable() checks for conflicts.
    if (m_items.exists(OMRAItem::Duplex))
        o.sides = m_items.currentFlag(OMRAItem::Duplex) ? QStringLiteral("two-sided-long-edge") : QStringLiteral("one-sided");
    if (m_items.exists(OMRAItem::GrayscalePrint)) {
        const bool gray = m_items.currentFlag(OMRAItem::GrayscalePrint);
        o.colorMode = gray ? QStringLiteral("monochrome")
                           : (m_caps.colorModes.contains(QStringLiteral("color")) ? QStringLiteral("color") : QStringLiteral("auto"));
    }
    // IPP numbers portrait 3 and landscape 4. Nothing is sent to a printer that lists no
    // orientations, although the engine still offers portrait.
    if (!m_caps.orientations.isEmpty())
        o.orientation = m_items.currentID(OMRAItem::Orientation) == kOMRALandscape ? 4 : 3;
    // A copies value of 0 is raised to 1.
    o.copies = int(std::max<quint32>(1, m_items.currentID(OMRAItem::Copies)));
    return o;
}

int OMRACupsDriver::print(const OMRAPrintJob& job, const platform::print::PrinterWait& wait)
{
    if (!ensureLoaded())
        return m_loadResult;
    PrintJobOptions options = currentOptions();
    options.title = job.title;
    options.documentName = job.title;
    const platform::print::PrintSubmission sent = m_printer->submitPdf(job.documentPath, options, wait);
    // Has to precede the general mapping, which would report kNotAnswering and lose the fact that
    // a job was left behind.
    if (sent.outcome() == platform::print::PrintOutcome::NotAnswering && sent.jobLeft)
        return OMRAResult::kJobLeft;
    return engineResult(sent.outcome());
}
