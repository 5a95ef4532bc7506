/*
 * Turns the lists reported by the print engine into the choices offered in the settings tree. Each
 * setter drops unusable entries, narrows or names the rest and puts the result into the array
 * controller of its pop-up. Paper sizes and media go through a filter picked by the print mode,
 * and these filters read the raw media list, the print content or the chosen paper size. That
 * state therefore has to be in place before the matching setter runs. Qualities are kept twice, as
 * a short list for the pop-up and a full list for validation.
 */
#include "printplugin/tree/PrinterSettingTreeRange.h"

#include "printplugin/base/PrintHelperBundle.h"
#include "printplugin/content/PrintContentInfo.h"
#include "printplugin/paper/GXPaperSizeResources.h"
#include "printplugin/paper/GXPaperTypeResources.h"
#include "printplugin/tree/PrinterSettingTreeController.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"
#include "printplugin/tree/QualityViewController.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "printengine/helper/OMRAPrinterHelper.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

const QString kItemID = QStringLiteral("ItemID");
const QString kItemName = QStringLiteral("ItemName");
const QString kE2E = QStringLiteral("ItemE2EAvailable");
const QString kCDR = QStringLiteral("ItemCDRAvailable");

// An entry without an ID reads as 0, which is also a real ID for edge-over amounts, so callers
// that must tell the two apart have to test the key first.
quint32 idOf(const QVariant& entry)
{
    return quint32(entry.toMap().value(kItemID).toULongLong());
}

// The entries that carry all four keys, in the engine's order.
QVariantList complete(const QVariantList& range)
{
    QVariantList kept;
    for (const QVariant& entry : range) {
        const QVariantMap e = entry.toMap();
        // Only the presence of the keys is tested, so an entry with an empty name still passes.
        if (e.contains(kItemID) && e.contains(kItemName) && e.contains(kE2E) && e.contains(kCDR))
            kept.append(entry);
    }
    return kept;
}

QVariantMap choice(quint32 id, const QString& name)
{
    // The result has just the two keys, so it would not pass complete(); it is meant for edge-over
    // and quality lists, which are not checked that way.
    return {{kItemID, qulonglong(id)}, {kItemName, name}};
}

} // namespace

PrinterSettingTreeRange::PrinterSettingTreeRange() = default;

void PrinterSettingTreeRange::setSupportedPrinters(const QVariantList& printers)
{
    QVariantList names;
    for (const QVariant& printer : printers) {
        if (printer.typeId() == QMetaType::QString)
            names.append(printer);
    }
    // Content is replaced only when the names differ, so repeating the same list does not reset
    // the controller.
    if (names != m_supportedPrinters.arrangedObjects())
        m_supportedPrinters.setContent(names);
}

void PrinterSettingTreeRange::setCartrdigeRange(const QVariantList& range)
{
    if (range != m_cartridges.arrangedObjects())
        m_cartridges.setContent(range);
}

void PrinterSettingTreeRange::setPaperSourceRange(const QVariantList& range)
{
    if (range != m_paperSources.arrangedObjects())
        m_paperSources.setContent(range);
}

void PrinterSettingTreeRange::setPaperSizeRange(const QVariantList& range)
{
    // There is no test for an unchanged list here, because the result also depends on the print
    // mode, the raw media and the content, which may have changed while the engine's list stayed
    // the same.
    const QVariantList entries = complete(range);
    QVariantList filtered;
    switch (m_printMode) {
    case 0:
        filterPaperSizeRangeByImagePrintMode(entries, &filtered);
        break;
    case 1:
        filterPaperSizeRangeByWorkshopPrintMode(entries, &filtered);
        break;
    case 2:
        filterPaperSizeRangeByPdfPrintMode(entries, &filtered);
        break;
    // With the initial mode -1 nothing is filtered in, so the pop-up becomes empty.
    default:
        break;
    }
    m_paperSizes.setContent(filtered);
}

void PrinterSettingTreeRange::setMediaRange(const QVariantList& range)
{
    // In mode 0 the filter reads the chosen paper size, so call this again after that size
    // changes. An unknown mode leaves the filtered list empty, and all complete media are then
    // offered.
    const QVariantList entries = complete(range);
    QVariantList filtered;
    switch (m_printMode) {
    case 0:
        filterMediaRangeByImagePrintMode(entries, &filtered);
        break;
    case 1:
        filterMediaRangeByWorkshopPrintMode(entries, &filtered);
        break;
    case 2:
        filterMediaRangeByPdfPrintMode(entries, &filtered);
        break;
    default:
        break;
    }
    // A filter that keeps nothing shows all the complete media instead.
    m_media.setContent(filtered.isEmpty() ? entries : filtered);
}

// A size is kept when it belongs to the tables for mode 0 and at least one medium the tables allow
// on it is in the raw media list. An empty raw media list therefore removes every size.
unsigned PrinterSettingTreeRange::filterPaperSizeRangeByImagePrintMode(const QVariantList& range, QVariantList* out) const
{
    if (!out)
        return 0;
    QList<quint32> candidates;
    for (const std::shared_ptr<GXPaperSize>& size : GXPaperSizeResources::paperSizesByPrintMode(0))
        candidates.append(size->itemID());
    QList<quint32> raw;
    for (const QVariant& medium : m_rawMediaList)
        raw.append(idOf(medium));
    out->clear();
    for (const QVariant& entry : range) {
        const quint32 id = idOf(entry);
        if (!candidates.contains(id))
            continue;
        const QList<quint32> media = GXPaperTypeResources::paperTypesByPaperSize(id);
        if (std::any_of(media.begin(), media.end(), [&](quint32 m) { return raw.contains(m); }))
            out->append(entry);
    }
    return unsigned(out->size());
}

unsigned PrinterSettingTreeRange::filterPaperSizeRangeByWorkshopPrintMode(const QVariantList& range, QVariantList* out)
{
    if (!out)
        return 0;
    out->clear();
    // The disc size is settled before the content is looked at, so getActualPaperSize() is up to
    // date even when the method leaves early. If the first entry with the disc flag has ID 53, the
    // marker 0xFFFFFFFF maps to 53; if there is none, the marker maps to itself.
    m_paperSizeDiscActual = kDiscPaperSize;
    for (const QVariant& entry : range) {
        if (entry.toMap().value(kCDR).toBool()) {
            m_paperSizeDiscActual = idOf(entry);
            break;
        }
    }
    const std::shared_ptr<PrintContentInfo> content = m_treeController ? m_treeController->printContentInfo() : nullptr;
    if (!content || !content->contentPaperSize())
        return 0;
    // The content may ask for the disc marker, which has to become the printer's own ID before it
    // is searched for in the engine's list.
    const quint32 target = getActualPaperSize(content->contentPaperSize()->itemID());
    const QString displayName = content->contentPaperSize()->displayName();
    QVariantList matches;
    for (const QVariant& entry : range) {
        if (idOf(entry) == target)
            matches.append(entry);
    }
    // The list ends up with one entry under the content's own size name. A single match lends its
    // ID and flags; no match, or more than one, gives the entry the ID 0xFFFFFFFE, which
    // setPaperSizeValue() stores but does not report.
    if (matches.size() == 1) {
        const QVariantMap found = matches.first().toMap();
        out->append(QVariantMap {{kItemID, found.value(kItemID)},
                                 {kItemName, displayName},
                                 {kE2E, found.value(kE2E)},
                                 {kCDR, found.value(kCDR)}});
    } else {
        out->append(QVariantMap {{kItemID, qulonglong(kNotOfferedPaperSize)}, {kItemName, displayName}, {kE2E, false}, {kCDR, false}});
    }
    return unsigned(out->size());
}

unsigned PrinterSettingTreeRange::filterPaperSizeRangeByPdfPrintMode(const QVariantList& range, QVariantList* out) const
{
    if (!out)
        return 0;
    out->clear();
    // One sheet may be two sizes of the tables, named for two regions ("2L" and "5x7"): it is
    // offered once, under the name of the user's region.
    const QStringList regional = GXPaperSizeResources::imagePrintPaperNames(PrintDialogUtility::isLangJapanese());
    auto sheetOf = [](quint32 id) { return GXPaperSizeResources::paperSizeForItemID(id); };
    auto sameSheet = [](const GXPaperSize& a, const GXPaperSize& b) {
        // Both sides may differ by up to 50 in MM100 units: widths of 12700 and 12750 count as the
        // same sheet, 12700 and 12751 do not.
        return std::abs(a.width().MM100() - b.width().MM100()) <= 50 && std::abs(a.height().MM100() - b.height().MM100()) <= 50;
    };
    for (const QVariant& entry : range) {
        if (idOf(entry) == 256)
            continue;
        const std::shared_ptr<GXPaperSize> size = sheetOf(idOf(entry));
        // A size missing from the tables is never ours and never has a twin, so it is kept as it
        // came.
        const bool ours = size && regional.contains(size->paperName());
        // Only the region's own name and another region's name for the same sheet are twins.
        const auto twin = std::find_if(out->begin(), out->end(), [&](const QVariant& kept) {
            const std::shared_ptr<GXPaperSize> other = sheetOf(idOf(kept));
            return size && other && sameSheet(*size, *other) && ours != regional.contains(other->paperName());
        });
        // The result does not depend on the engine's order. If "5x7" was kept and "2L" is the
        // region's name, "2L" takes over its place in the list; if "2L" came first, the later
        // "5x7" is dropped.
        if (twin == out->end())
            out->append(entry);
        else if (ours)
            *twin = entry;
    }
    return unsigned(out->size());
}

unsigned PrinterSettingTreeRange::filterMediaRangeByImagePrintMode(const QVariantList& range, QVariantList* out) const
{
    if (!out)
        return 0;
    out->clear();
    PrinterSettingTreeValue* value = m_treeController ? m_treeController->treeValue() : nullptr;
    // Without a chosen paper size nothing is kept, which makes setMediaRange() offer all complete
    // media.
    if (!value || !value->paperSizeValue().isValid())
        return 0;
    const QList<quint32> media = GXPaperTypeResources::paperTypesByPaperSize(quint32(value->paperSizeValue().toULongLong()));
    for (const QVariant& entry : range) {
        if (media.contains(idOf(entry)))
            out->append(entry);
    }
    return unsigned(out->size());
}

unsigned PrinterSettingTreeRange::filterMediaRangeByWorkshopPrintMode(const QVariantList& range, QVariantList* out) const
{
    if (!out)
        return 0;
    out->clear();
    const std::shared_ptr<PrintContentInfo> content = m_treeController ? m_treeController->printContentInfo() : nullptr;
    if (!content || content->mediaGroups().isEmpty())
        return 0;
    // Media are kept in the engine's order, not in the order in which the content names them.
    QList<quint32> wanted;
    for (const std::shared_ptr<GXPaperType>& type : content->mediaGroups())
        wanted.append(type->itemID());
    for (const QVariant& entry : range) {
        if (wanted.contains(idOf(entry)))
            out->append(entry);
    }
    return unsigned(out->size());
}

unsigned PrinterSettingTreeRange::filterMediaRangeByPdfPrintMode(const QVariantList& range, QVariantList* out) const
{
    if (!out)
        return 0;
    out->clear();
    for (const QVariant& entry : range) {
        // Media flagged for printable discs are not offered in this mode.
        if (!entry.toMap().value(kCDR).toBool())
            out->append(entry);
    }
    return unsigned(out->size());
}

bool PrinterSettingTreeRange::sortEdgeOverRange(const QVariant& a, const QVariant& b)
{
    // The comparison is strict, as std::stable_sort requires; equal IDs must give false both ways.
    return idOf(a) > idOf(b);
}

void PrinterSettingTreeRange::setEdgeOverRange(const QVariantList& range)
{
    // The optional separates "never set" from "set to an empty list", so the first call goes
    // through even with an empty list.
    if (m_edgeOverRange && *m_edgeOverRange == range)
        return;
    m_edgeOverRange = range;
    m_edgeOvers.removeAll();
    const std::shared_ptr<PrintContentInfo> content = m_treeController ? m_treeController->printContentInfo() : nullptr;
    const bool onlyNone = content && content->scalingNoneEdgeOver();
    QVariantList named;
    for (const QVariant& entry : range) {
        const quint32 id = idOf(entry);
        // Content that rules out edge-over scaling leaves ID 0 as the sole choice.
        if (onlyNone && id != 0)
            continue;
        const char* key = nullptr;
        switch (id) {
        case 0:
            key = "EdgeOverOptionNone";
            break;
        case 1:
            key = "EdgeOverOptionSmall";
            break;
        case 2:
            key = "EdgeOverOptionMedium";
            break;
        case 3:
            key = "EdgeOverOptionLarge";
            break;
        case 9999:
            key = "PrintOrderSettingEdgeOverDefault";
            break;
        default:
            break;
        }
        // IDs without a text of their own are left out of the pop-up.
        if (key)
            named.append(choice(id, PrintHelperBundle::localizedString(QLatin1String(key))));
    }
    // Engine IDs 0, 1, 2, 3 and 9999 end up as 9999, 3, 2, 1, 0.
    std::stable_sort(named.begin(), named.end(), sortEdgeOverRange);
    if (!named.isEmpty())
        m_edgeOvers.setContent(named);
}

// IDs 0 to 3 can go into both lists, while IDs 4 to 8 go into the full list and are represented in
// the short one by a single custom entry. From 1, 2, 3, 5 and 6 the short list becomes 1, 2, 3 and
// custom, and the full list keeps all five.
void PrinterSettingTreeRange::setQualityRange(const QVariantList& range)
{
    if (!m_qualityRange || *m_qualityRange != range) {
        QVariantList easy;
        QVariantList full;
        std::optional<QVariantMap> custom;
        for (const QVariant& entry : range) {
            const QVariantMap e = entry.toMap();
            const QVariant idValue = e.value(kItemID);
            // A missing ID must be caught here, because it would otherwise be read as quality 0.
            if (!idValue.isValid() || idValue.isNull())
                continue;
            const quint32 id = quint32(idValue.toULongLong());
            if (id > 8)
                continue;
            if (id >= 4) {
                full.append(entry);
                if (!custom)
                    custom = choice(kCustomQuality, PrintHelperBundle::localizedString(QStringLiteral("PrintOrderSettingQualityUser")));
                continue;
            }
            const QVariant name = e.value(kItemName);
            if (name.isValid() && !name.isNull()) {
                easy.append(entry);
                full.append(entry);
                continue;
            }
            // Entries the engine left unnamed get a text for IDs 1 to 3; an unnamed ID 0 is
            // dropped from both lists.
            const char* key = id == 1 ? "PrintQualityHigh" : id == 2 ? "PrintQualityStandard" : id == 3 ? "PrintQualityFast" : nullptr;
            if (!key)
                continue;
            const QVariantMap named = choice(id, PrintHelperBundle::localizedString(QLatin1String(key)));
            easy.append(named);
            full.append(named);
        }
        // Added after the loop so that the custom entry comes last, wherever IDs 4 to 8 stood in
        // the engine's list.
        if (custom)
            easy.append(*custom);
        m_easyQualities.setContent(easy);
        m_qualityRange = full;
    }
    // The view is refreshed even when the lists were not rebuilt.
    if (m_treeController && m_treeController->qualityViewController())
        m_treeController->qualityViewController()->updateView();
}

// The full list is searched, so IDs 4 to 8 can be enabled although the pop-up does not show them.
// The custom marker is not in that list and gives false, as does any ID before the first
// setQualityRange().
bool PrinterSettingTreeRange::isEnableQualityItemID(quint32 itemID) const
{
    if (!m_qualityRange)
        return false;
    for (const QVariant& entry : *m_qualityRange) {
        if (idOf(entry) == itemID)
            return true;
    }
    return false;
}

void PrinterSettingTreeRange::addPrinterCollection(const std::shared_ptr<OMRAPrinterHelper>& printer)
{
    // A helper with a name already in the map replaces the earlier one, and the map shares
    // ownership of it.
    if (printer)
        m_printerCollection.insert(printer->printerName(), printer);
}

std::shared_ptr<OMRAPrinterHelper> PrinterSettingTreeRange::printerHelperWithName(const QString& name) const
{
    // An unknown name gives a null pointer, which the caller has to test.
    return m_printerCollection.value(name);
}

quint32 PrinterSettingTreeRange::getActualPaperSize(quint32 itemID) const
{
    // The disc size is filled in by the workshop paper-size filter; until that has run it is 0,
    // and the marker maps to 0.
    return itemID == kDiscPaperSize ? m_paperSizeDiscActual : itemID;
}

quint32 PrinterSettingTreeRange::paperSizeIDForSurvey(quint32 itemID) const
{
    for (const QVariant& entry : m_paperSizes.arrangedObjects()) {
        if (idOf(entry) != itemID)
            continue;
        // The workshop entry for a size the printer lacks has no disc flag and returns its own ID
        // 0xFFFFFFFE, the same answer as for a size that is not found.
        return entry.toMap().value(kCDR).toBool() ? kDiscPaperSize : itemID;
    }
    return kNotOfferedPaperSize;
}
