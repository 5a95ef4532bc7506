// The vocabulary every layer of the printer engine shares: the printer-setting items, the
// engine's result codes, the keys of the item value and range dictionaries, and the typed
// forms of one choice and one item value with their dictionary forms.
//
// Header only: the engine, its back ends and the application-side helper all use it without
// linking one another.
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The printer-setting items.
enum class OMRAItem {
    Cartridge,
    PaperSize,
    Media,
    PaperSource,
    Quality,
    EdgeOver,
    Duplex,
    GrayscalePrint,
    Orientation,
    GrayBalance,
    DirectGrayscale,
    EdgeToEdge,
    PreviewInfo,
    Copies,
    ColorCorrection,
};

inline constexpr int kOMRAItemCount = int(OMRAItem::ColorCorrection) + 1;

inline const char* omraItemName(OMRAItem item)
{
    static const char* const names[kOMRAItemCount] = {"Cartridge", "PaperSize", "Media", "PaperSource", "Quality",
                                                      "EdgeOver", "Duplex", "GrayscalePrint", "Orientation",
                                                      "GrayBalance", "DirectGrayscale", "EdgeToEdge", "PreviewInfo",
                                                      "Copies", "ColorCorrection"};
    return names[int(item)];
}

// The items whose values are chosen from a range of choices.
inline bool omraItemHasChoices(OMRAItem item)
{
    switch (item) {
    case OMRAItem::Cartridge:
    case OMRAItem::PaperSize:
    case OMRAItem::Media:
    case OMRAItem::PaperSource:
    case OMRAItem::Quality:
    case OMRAItem::EdgeOver:
    case OMRAItem::Orientation:
    case OMRAItem::ColorCorrection:
        return true;
    default:
        return false;
    }
}

// Result codes: 1 success; 0x8A0000xx failures of the application side; small negative
// values failures of the printer side.
namespace OMRAResult {
inline constexpr int kSuccess = 1;
inline constexpr int kNullArgument = int(0x8A000002u);
inline constexpr int kNoEngine = int(0x8A000003u);      // the back end could not be loaded
inline constexpr int kNothingToPrint = int(0x8A000004u); // the view has no page to print
inline constexpr int kDocumentFailed = int(0x8A000005u); // the job's document could not be made
inline constexpr int kUnknownPrinter = int(0x8A000006u);
inline constexpr int kFailed = -1;                 // the printer refused or failed
inline constexpr int kOutOfMemory = -3;
inline constexpr int kNoPrinter = -6;              // the printer cannot be reached
inline constexpr int kNotAnswering = -9;           // the printer was reached but stopped answering
inline constexpr int kBusy = -10;                  // the printer kept refusing the job, busy with another
inline constexpr int kJobLeft = -11;               // it stopped answering with the job begun: taken back
                                                   // as soon as it answers again
inline constexpr int kNotSupported = -7;           // the printer has no such setting
inline constexpr int kNotInRange = -8;             // the printer does not offer that choice
inline constexpr int kDirectGrayscaleOpen = -12;   // grayscale can be chosen, gray balance cannot
inline constexpr int kCancelled = -41;             // the user stopped the job: no message
inline constexpr int kPrinterChanged = -42;        // the printer no longer takes these settings
} // namespace OMRAResult

// Keys of the dictionaries.
namespace OMRAKey {
inline const QString kCurrentID = QStringLiteral("CurrentID");
inline const QString kCurrentFlag = QStringLiteral("CurrentFlag");
inline const QString kCurrentValue1 = QStringLiteral("CurrentValue1");
inline const QString kCurrentValue2 = QStringLiteral("CurrentValue2");
inline const QString kCurrentValue3 = QStringLiteral("CurrentValue3");
inline const QString kIDArray = QStringLiteral("IDArray");
inline const QString kItemID = QStringLiteral("ItemID");
inline const QString kItemName = QStringLiteral("ItemName");
inline const QString kItemE2EAvailable = QStringLiteral("ItemE2EAvailable");
inline const QString kItemCDRAvailable = QStringLiteral("ItemCDRAvailable");
inline const QString kPaperArea = QStringLiteral("PaperArea");
inline const QString kPrintableArea = QStringLiteral("PrintableArea");
inline const QString kImageableArea = QStringLiteral("ImageableArea");
inline const QString kGuaranteedArea = QStringLiteral("GuaranteedArea");
inline const QString kResolution = QStringLiteral("Resolution");
} // namespace OMRAKey

// Orientation item IDs.
inline constexpr quint32 kOMRAPortrait = 1;
inline constexpr quint32 kOMRALandscape = 2;
// The edge-over amount of the printer's own default.
inline constexpr quint32 kOMRAEdgeOverDefault = 9999;

// One choice of an item's range.
struct OMRAChoice {
    quint32 itemID = 0;
    QString name;                     // empty: the engine gives no name
    std::optional<bool> e2eAvailable; // paper sizes and media only
    std::optional<bool> cdrAvailable;

    bool operator==(const OMRAChoice& other) const = default;

    QVariantMap toDictionary() const
    {
        QVariantMap entry;
        entry.insert(OMRAKey::kItemID, qulonglong(itemID));
        if (!name.isEmpty())
            entry.insert(OMRAKey::kItemName, name);
        if (e2eAvailable)
            entry.insert(OMRAKey::kItemE2EAvailable, *e2eAvailable);
        if (cdrAvailable)
            entry.insert(OMRAKey::kItemCDRAvailable, *cdrAvailable);
        return entry;
    }
};

using OMRARange = QList<OMRAChoice>;

inline QVariantMap omraRangeDictionary(const OMRARange& range)
{
    QVariantList ids;
    for (const OMRAChoice& choice : range)
        ids.append(choice.toDictionary());
    QVariantMap dictionary;
    dictionary.insert(OMRAKey::kIDArray, ids);
    return dictionary;
}

inline bool omraRangeContains(const OMRARange& range, quint32 itemID)
{
    for (const OMRAChoice& choice : range) {
        if (choice.itemID == itemID)
            return true;
    }
    return false;
}

// The current value of one item.
struct OMRAItemValue {
    std::optional<quint32> currentID;
    std::optional<bool> currentFlag;
    std::optional<int> value1;
    std::optional<int> value2;
    std::optional<int> value3;
    std::optional<bool> cdrAvailable; // the media item says whether it uses the disc tray
    QVariantMap previewInfo;          // the preview information item

    bool operator==(const OMRAItemValue& other) const = default;

    static OMRAItemValue withID(quint32 id)
    {
        OMRAItemValue value;
        value.currentID = id;
        return value;
    }
    static OMRAItemValue withFlag(bool flag)
    {
        OMRAItemValue value;
        value.currentFlag = flag;
        return value;
    }

    QVariantMap toDictionary() const
    {
        if (!previewInfo.isEmpty())
            return previewInfo;
        QVariantMap dictionary;
        if (currentID)
            dictionary.insert(OMRAKey::kCurrentID, qulonglong(*currentID));
        if (currentFlag)
            dictionary.insert(OMRAKey::kCurrentFlag, *currentFlag);
        if (value1)
            dictionary.insert(OMRAKey::kCurrentValue1, *value1);
        if (value2)
            dictionary.insert(OMRAKey::kCurrentValue2, *value2);
        if (value3)
            dictionary.insert(OMRAKey::kCurrentValue3, *value3);
        if (cdrAvailable)
            dictionary.insert(OMRAKey::kItemCDRAvailable, *cdrAvailable);
        return dictionary;
    }
};

// The flags a printer answers about itself and its current settings.
enum class OMRACapability {
    EdgeToEdgeSupported, // borderless printing exists on this printer
    EdgeToEdgeAvailable, // and is possible with the current settings
    DuplexSupported,     // automatic two-sided printing exists
    DuplexAvailable,     // and is possible with the current settings
    CDRGuideMessage,     // the printer shows its own guide for printable discs
};
