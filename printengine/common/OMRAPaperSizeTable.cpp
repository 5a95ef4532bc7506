/*
 * Holds the fixed list of paper sizes and finds entries by ID, by name or by what a printer says
 * of its media. The list is built on first use and never changes afterwards, so the pointers
 * handed out stay good until the program ends. IDs are not in rising order, so lookups walk the
 * list from the start.
 */
#include "printengine/common/OMRAPaperSizeTable.h"

#include <cstdlib>

namespace {

OMRAPaperSize size(quint32 id, const char* name, int width, int height, const char* pwg = nullptr, bool cdr = false)
{
    OMRAPaperSize entry;
    entry.itemID = id;
    entry.paperName = QString::fromLatin1(name);
    entry.width = width;
    entry.height = height;
    // Several names may be given with commas between them. Without a name the list stays empty,
    // which keeps the entry out of both searches in forMedia.
    if (pwg)
        entry.pwgNames = QString::fromLatin1(pwg).split(QLatin1Char(','));
    entry.cdr = cdr;
    return entry;
}

} // namespace

const QList<OMRAPaperSize>& OMRAPaperSizeTable::entries()
{
    // Sheets are upright, width never above height, and the dimension search in forMedia relies on
    // that. IDs and paper names must be unique, since the single lookups stop at the first match.
    static const QList<OMRAPaperSize> table {
        size(3, "A4", 21000, 29700, "iso_a4_210x297mm"),
        size(4, "A5", 14800, 21000, "iso_a5_148x210mm"),
        size(5, "A3", 29700, 42000, "iso_a3_297x420mm"),
        size(6, "A6", 10500, 14800, "iso_a6_105x148mm"),
        size(13, "Letter", 21590, 27940, "na_letter_8.5x11in"),
        size(14, "Legal", 21590, 35560, "na_legal_8.5x14in"),
        size(17, "Ledger", 27940, 43180, "na_ledger_11x17in"),
        size(20, "Post", 10000, 14800, "jpn_hagaki_100x148mm"),
        size(37, "Envelope10", 10477, 24130, "na_number-10_4.125x9.5in"),
        size(38, "EnvelopeDL", 11000, 22000, "iso_dl_110x220mm"),
        size(44, "A3_Plus", 32900, 48300, "na_super-b_13x19in"),
        size(50, "L", 8900, 12700, "oe_photo-l_3.5x5in"),
        size(51, "2L", 12700, 17800, "na_5x7_5x7in"),
        size(52, "4x6", 10160, 15240, "na_index-4x6_4x6in"),
        size(54, "BusinessCard", 5500, 9100, "om_business-card_55x91mm"),
        size(55, "5x7", 12700, 17780, "na_5x7_5x7in"),
        size(65, "CreditCard", 5400, 8600, "om_card_54x86mm"),
        size(71, "14x17", 35560, 43180, "na_14x17_14x17in"),
        size(72, "10x12", 25400, 30480, "na_10x12_10x12in"),
        size(73, "8x10", 20320, 25400, "na_govt-letter_8x10in"),
        size(66, "A4_FineArt", 21000, 29700),
        size(67, "Letter_FineArt", 21590, 27940),
        size(68, "A3_FineArt", 29700, 42000),
        size(69, "A3_Plus_FineArt", 32900, 48300),
        size(77, "_A4_Fine_Art", 21000, 29700),
        size(78, "_A3_Fine_Art", 29700, 42000),
        size(79, "_Letter_Fine_Art", 21590, 27940),
        size(80, "_A3_Plus_Fine_Art", 32900, 48300),
        size(81, "_A4_Art_35", 21000, 29700),
        size(82, "_A3_Art_35", 29700, 42000),
        size(83, "_Letter_Art_35", 21590, 27940),
        size(84, "_A3_Plus_Art_35", 32900, 48300),
        size(85, "_A4_Art_30", 21000, 29700),
        size(86, "_A3_Art_30", 29700, 42000),
        size(87, "_Letter_Art_30", 21590, 27940),
        size(88, "_A3_Plus_Art_30", 32900, 48300),
        size(89, "_Ledger_Art_30", 27940, 43180),
        size(90, "PhotoSticker", 10000, 14800),
        size(91, "MiniSticker", 10000, 14800),
        size(92, "MiniStickerFree", 10000, 14800),
        size(93, "Disc12cm", 12000, 12000, nullptr, true),
        size(94, "Disc12cmSmall", 12000, 12000, nullptr, true),
        size(95, "Disc8cm", 8000, 8000, nullptr, true),
        size(96, "Disc8cmSmall", 8000, 8000, nullptr, true),
    };
    return table;
}

const OMRAPaperSize* OMRAPaperSizeTable::forItemID(quint32 itemID)
{
    for (const OMRAPaperSize& entry : entries()) {
        if (entry.itemID == itemID)
            return &entry;
    }
    return nullptr;
}

// Compares the exact spelling: "A4_FineArt" is 66 while "_A4_Fine_Art" is 77, though both sheets
// measure the same.
const OMRAPaperSize* OMRAPaperSizeTable::forPaperName(const QString& paperName)
{
    for (const OMRAPaperSize& entry : entries()) {
        if (entry.paperName == paperName)
            return &entry;
    }
    return nullptr;
}

// Returns matches in table order, or an empty list. A name match settles it and the dimensions are
// then ignored: "na_5x7_5x7in" gives both 51 and 55.
QList<const OMRAPaperSize*> OMRAPaperSizeTable::forMedia(const QString& pwgName, int width, int length)
{
    QList<const OMRAPaperSize*> found;
    for (const OMRAPaperSize& entry : entries()) {
        if (entry.pwgNames.contains(pwgName))
            found.append(&entry);
    }
    // Dimensions of zero or less mean there is nothing to fall back on.
    if (!found.isEmpty() || width <= 0 || length <= 0)
        return found;
    for (const OMRAPaperSize& entry : entries()) {
        // Entries without a PWG name are skipped, else a 21000 by 29700 sheet would also bring up
        // 66, 77, 81 and 85. The limit of 50 is inclusive and holds for each side separately:
        // 21020 by 29680 is still A4, but 29700 by 21000 is not, because the sides are not
        // swapped.
        if (!entry.pwgNames.isEmpty() && std::abs(entry.width - width) <= 50 && std::abs(entry.height - length) <= 50)
            found.append(&entry);
    }
    return found;
}
