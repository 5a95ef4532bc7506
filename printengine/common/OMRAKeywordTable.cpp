/*
 * Holds two fixed tables that translate between the engine's item IDs and keywords, one for media
 * and one for paper sources. Each is built on first use and lives until the program ends, so entry
 * pointers from the lookups can be kept. An ID or keyword has meaning only within its own table: 7
 * is photo paper in one and the third tray in the other, and "envelope" is 29 as a medium but 9 as
 * a source.
 */
#include "printengine/common/OMRAKeywordTable.h"

namespace {

OMRAKeywordEntry entry(quint32 id, const char* keyword, const char* name)
{
    return {id, QString::fromLatin1(keyword), QString::fromLatin1(name)};
}

} // namespace

const OMRAKeywordTable& OMRAKeywordTable::mediaTypes()
{
    static const OMRAKeywordTable table({
        entry(0, "stationery", "Plain Paper"),
        entry(7, "photographic", "Photo Paper"),
        entry(16, "stationery-inkjet", "Inkjet Paper"),
        entry(18, "transparency", "Transparency"),
        entry(22, "photographic-glossy", "Glossy Photo Paper"),
        entry(26, "cardstock", "Card Stock"),
        entry(28, "photographic-matte", "Matte Photo Paper"),
        entry(29, "envelope", "Envelope"),
        entry(37, "labels", "Labels"),
        entry(42, "photographic-semi-gloss", "Semi-gloss Photo Paper"),
        entry(50, "photographic-high-gloss", "High-gloss Photo Paper"),
        entry(51, "photographic-satin", "Satin Photo Paper"),
        entry(52, "other", "Other"),
        entry(60, "stationery-letterhead", "Letterhead"),
        entry(61, "stationery-heavyweight", "Heavyweight Paper"),
    });
    return table;
}

const OMRAKeywordTable& OMRAKeywordTable::paperSources()
{
    static const OMRAKeywordTable table({
        entry(0, "auto", "Automatic"),
        entry(1, "main", "Main Tray"),
        entry(2, "manual", "Manual Feed"),
        entry(3, "by-pass-tray", "Multipurpose Tray"),
        entry(4, "rear", "Rear Tray"),
        entry(5, "tray-1", "Tray 1"),
        entry(6, "tray-2", "Tray 2"),
        entry(7, "tray-3", "Tray 3"),
        entry(8, "tray-4", "Tray 4"),
        entry(9, "envelope", "Envelope Feeder"),
        entry(10, "photo", "Photo Tray"),
        entry(11, "disc", "Disc Tray"),
        entry(12, "side", "Side Tray"),
        entry(13, "top", "Top Tray"),
        entry(14, "bottom", "Bottom Tray"),
        entry(15, "large-capacity", "Large Capacity Tray"),
    });
    return table;
}

// Gives null for an ID without a keyword, such as the fake photo printer's media 27 and 31.
const OMRAKeywordEntry* OMRAKeywordTable::forItemID(quint32 itemID) const
{
    for (const OMRAKeywordEntry& e : m_entries) {
        if (e.itemID == itemID)
            return &e;
    }
    return nullptr;
}

// The whole keyword has to match, including case: "photographic" finds 7 and never 22, whose
// keyword merely begins the same way.
const OMRAKeywordEntry* OMRAKeywordTable::forKeyword(const QString& keyword) const
{
    for (const OMRAKeywordEntry& e : m_entries) {
        if (e.keyword == keyword)
            return &e;
    }
    return nullptr;
}
