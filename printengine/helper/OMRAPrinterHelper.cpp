/*
 * Turns a printer's name and an item into calls on the shared engine, and its typed answers into
 * dictionaries. The named getters, enumerators and setters each fix one item and go through get(),
 * enumerate() or set(); flags, preparation and printing go to the engine directly. The name is the
 * only state kept here and goes along with each call, so no setting is stored in a helper.
 */
#include "printengine/helper/OMRAPrinterHelper.h"

#include "printengine/mac/OMRAEngine.h"

OMRAPrinterHelper::OMRAPrinterHelper(const QString& printerName)
    : m_printerName(printerName)
{
}

int OMRAPrinterHelper::get(OMRAItem item, QVariantMap* current)
{
    if (!current)
        return OMRAResult::kNullArgument;
    // Emptied before the query, so a caller that reuses one map cannot take the previous item's
    // value for this one after a failure.
    current->clear();
    OMRAItemValue value;
    const int result = OMRAEngine::shared().query(m_printerName, item, &value);
    // Only the fields the value holds become keys: a value with just ID 3 gives CurrentID = 3 and
    // nothing else. Non-empty preview information replaces all the other fields.
    if (result == OMRAResult::kSuccess)
        *current = value.toDictionary();
    return result;
}

int OMRAPrinterHelper::enumerate(OMRAItem item, QVariantMap* range, QVariantMap* current)
{
    if (!range)
        return OMRAResult::kNullArgument;
    range->clear();
    // Unlike the range, the current value is optional; the enumerators with one argument pass null
    // for it.
    if (current)
        current->clear();
    OMRARange choices;
    OMRAItemValue value;
    // The value is requested into a local even when the caller wants only the range, so the engine
    // gets a valid address either way.
    const int result = OMRAEngine::shared().enumerate(m_printerName, item, &choices, &value);
    // On failure the range has no IDArray key at all, while a success without choices gives the
    // key with an empty list; the two can be told apart even without the code.
    if (result != OMRAResult::kSuccess)
        return result;
    *range = omraRangeDictionary(choices);
    if (current)
        *current = value.toDictionary();
    return result;
}

// Passes the value on unchecked and returns the engine's code unchanged; callers learn only from
// that code whether the value was taken.
int OMRAPrinterHelper::set(OMRAItem item, const OMRAItemValue& value)
{
    return OMRAEngine::shared().set(m_printerName, item, value);
}

// The getters differ only in the item. Colour correction has none: its current ID comes through
// enumColorCorrection().
int OMRAPrinterHelper::getCartridge(QVariantMap* current) { return get(OMRAItem::Cartridge, current); }
int OMRAPrinterHelper::getPaperSize(QVariantMap* current) { return get(OMRAItem::PaperSize, current); }
int OMRAPrinterHelper::getMedia(QVariantMap* current) { return get(OMRAItem::Media, current); }
int OMRAPrinterHelper::getPaperSource(QVariantMap* current) { return get(OMRAItem::PaperSource, current); }
int OMRAPrinterHelper::getQuality(QVariantMap* current) { return get(OMRAItem::Quality, current); }
int OMRAPrinterHelper::getEdgeOver(QVariantMap* current) { return get(OMRAItem::EdgeOver, current); }
int OMRAPrinterHelper::getDuplex(QVariantMap* current) { return get(OMRAItem::Duplex, current); }
int OMRAPrinterHelper::getGrayscalePrint(QVariantMap* current) { return get(OMRAItem::GrayscalePrint, current); }
int OMRAPrinterHelper::getOrientation(QVariantMap* current) { return get(OMRAItem::Orientation, current); }
int OMRAPrinterHelper::getGrayBalance(QVariantMap* current) { return get(OMRAItem::GrayBalance, current); }
int OMRAPrinterHelper::getDirectGrayscale(QVariantMap* current) { return get(OMRAItem::DirectGrayscale, current); }
int OMRAPrinterHelper::getEdgeToEdge(QVariantMap* current) { return get(OMRAItem::EdgeToEdge, current); }
int OMRAPrinterHelper::getPreviewInfo(QVariantMap* current) { return get(OMRAItem::PreviewInfo, current); }

int OMRAPrinterHelper::enumMedia(QVariantMap* range) { return enumerate(OMRAItem::Media, range, nullptr); }
int OMRAPrinterHelper::enumPaperSize(QVariantMap* range) { return enumerate(OMRAItem::PaperSize, range, nullptr); }
int OMRAPrinterHelper::enumCartridge(QVariantMap* range, QVariantMap* current)
{
    return enumerate(OMRAItem::Cartridge, range, current);
}
// A null `current` makes this the same as the overload with one argument.
int OMRAPrinterHelper::enumPaperSize(QVariantMap* range, QVariantMap* current)
{
    return enumerate(OMRAItem::PaperSize, range, current);
}
int OMRAPrinterHelper::enumMedia(QVariantMap* range, QVariantMap* current)
{
    return enumerate(OMRAItem::Media, range, current);
}
int OMRAPrinterHelper::enumPaperSource(QVariantMap* range, QVariantMap* current)
{
    return enumerate(OMRAItem::PaperSource, range, current);
}
int OMRAPrinterHelper::enumQuality(QVariantMap* range, QVariantMap* current)
{
    return enumerate(OMRAItem::Quality, range, current);
}
int OMRAPrinterHelper::enumOrientation(QVariantMap* range, QVariantMap* current)
{
    return enumerate(OMRAItem::Orientation, range, current);
}
int OMRAPrinterHelper::enumEdgeOver(QVariantMap* range, QVariantMap* current)
{
    return enumerate(OMRAItem::EdgeOver, range, current);
}
int OMRAPrinterHelper::enumColorCorrection(QVariantMap* range, QVariantMap* current)
{
    return enumerate(OMRAItem::ColorCorrection, range, current);
}

// The ID is the ItemID of a choice from the matching enumeration, not its position in the list.
// setMedia(5) sends a value whose currentID is 5 and whose other fields are unset.
int OMRAPrinterHelper::setCartridge(quint32 itemID) { return set(OMRAItem::Cartridge, OMRAItemValue::withID(itemID)); }
int OMRAPrinterHelper::setPaperSize(quint32 itemID) { return set(OMRAItem::PaperSize, OMRAItemValue::withID(itemID)); }
int OMRAPrinterHelper::setMedia(quint32 itemID) { return set(OMRAItem::Media, OMRAItemValue::withID(itemID)); }
int OMRAPrinterHelper::setPaperSource(quint32 itemID) { return set(OMRAItem::PaperSource, OMRAItemValue::withID(itemID)); }
int OMRAPrinterHelper::setQuality(quint32 itemID) { return set(OMRAItem::Quality, OMRAItemValue::withID(itemID)); }
int OMRAPrinterHelper::setEdgeOver(quint32 itemID) { return set(OMRAItem::EdgeOver, OMRAItemValue::withID(itemID)); }
int OMRAPrinterHelper::setColorCorrection(quint32 itemID)
{
    return set(OMRAItem::ColorCorrection, OMRAItemValue::withID(itemID));
}
int OMRAPrinterHelper::setOrientation(quint32 orientation)
{
    return set(OMRAItem::Orientation, OMRAItemValue::withID(orientation));
}
// Duplex and grayscale travel as ID 1 or 0, while the two setters after them fill currentFlag. The
// forms are not interchangeable, because each leaves the other's field unset.
int OMRAPrinterHelper::setDuplex(bool on) { return set(OMRAItem::Duplex, OMRAItemValue::withID(on ? 1 : 0)); }
int OMRAPrinterHelper::setGrayscalePrint(bool on) { return set(OMRAItem::GrayscalePrint, OMRAItemValue::withID(on ? 1 : 0)); }
int OMRAPrinterHelper::setEdgeToEdge(bool on) { return set(OMRAItem::EdgeToEdge, OMRAItemValue::withFlag(on)); }
int OMRAPrinterHelper::setDirectGrayscale(bool on) { return set(OMRAItem::DirectGrayscale, OMRAItemValue::withFlag(on)); }
// The count itself travels in the ID field: three copies are sent as currentID 3.
int OMRAPrinterHelper::setCopies(quint32 copies) { return set(OMRAItem::Copies, OMRAItemValue::withID(copies)); }

// The three numbers go in one value, so they are taken or refused together. Zero still counts as
// present, since each field is an optional.
int OMRAPrinterHelper::setGrayBalance(int value1, int value2, int value3)
{
    OMRAItemValue value;
    value.value1 = value1;
    value.value2 = value2;
    value.value3 = value3;
    return set(OMRAItem::GrayBalance, value);
}

// The supported flags describe the printer itself; the available ones also depend on the current
// settings, so ask for those again after setting an item.
bool OMRAPrinterHelper::isSupportedEdgeToEdge()
{
    return OMRAEngine::shared().capability(m_printerName, OMRACapability::EdgeToEdgeSupported);
}
bool OMRAPrinterHelper::isAvailableEdgeToEdge()
{
    return OMRAEngine::shared().capability(m_printerName, OMRACapability::EdgeToEdgeAvailable);
}
bool OMRAPrinterHelper::isSupportedDuplexAutomatic()
{
    return OMRAEngine::shared().capability(m_printerName, OMRACapability::DuplexSupported);
}
bool OMRAPrinterHelper::isAvailableDuplex()
{
    return OMRAEngine::shared().capability(m_printerName, OMRACapability::DuplexAvailable);
}
bool OMRAPrinterHelper::isSupportedCDRGuideMessage()
{
    return OMRAEngine::shared().capability(m_printerName, OMRACapability::CDRGuideMessage);
}

// Item reads answer from what this step gathered, so call it before showing a printer's settings.
int OMRAPrinterHelper::prepare()
{
    return OMRAEngine::shared().prepare(m_printerName);
}

// No settings are passed here: the job uses those in force at the engine, so the setters must have
// run before this call.
int OMRAPrinterHelper::startPrint(OMRAPrintView* view)
{
    return OMRAEngine::shared().startPrint(m_printerName, view);
}
