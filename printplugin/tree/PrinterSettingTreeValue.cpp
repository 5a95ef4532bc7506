/*
 * Keeps the values chosen in the printer-settings tree, reports them to a delegate and stores them
 * in one property list per print mode. IDs for cartridge, paper, source, edge-over and quality are
 * checked against the lists of the range object, which is reached through the tree controller;
 * those lists must be filled before a choice is set, or the choice is ignored. Other setters store
 * what they get and report it. Print position, page range, gray balance and paper area are also
 * converted here between their displayed, stored and engine forms.
 */
#include "printplugin/tree/PrinterSettingTreeValue.h"

#include "printplugin/tree/PrinterSettingTreeController.h"
#include "printplugin/tree/PrinterSettingTreeRange.h"
#include "printplugin/tree/QualityViewController.h"
#include "printplugin/utility/PrintDialogUtility.h"

#include "controls/text/GXNumberField.h"
#include "controls/text/GXRangeField.h"
#include "common/util/GXRangeFormatter.h"

#include "printengine/helper/OMRAManagerHelper.h"

#include "platform/core/PropertyList.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// These keys are used for writing in saveUserSettings() and for filtering in applicableSettings().
// Changing a text would cut the link to settings files already on disk.
const QString kEntryPrinterName = QStringLiteral("PrinterName");
const QString kEntryCartridge = QStringLiteral("Cartridge");
const QString kEntryPaperSize = QStringLiteral("PaperSize");
const QString kEntryPaperType = QStringLiteral("PaperType");
const QString kEntryPaperFeeding = QStringLiteral("PaperFeeding");
const QString kEntryDatePrintData = QStringLiteral("DatePrintData");
const QString kEntryGrayscalePrintData = QStringLiteral("GrayscalePrintData");
const QString kEntryEdgeToEdgePrintData = QStringLiteral("EdgeToEdgePrintData");
const QString kEntryPositioningData = QStringLiteral("PositioningData");
const QString kEntryDetailSettingData = QStringLiteral("DetailSettingData");
const QString kEntryIsCopiesPerImageData = QStringLiteral("IsCopiesPerImageData");

// Identifiers and choices are written as integers.
QVariant integer(const QVariant& value)
{
    return value.isValid() ? QVariant(value.toLongLong()) : QVariant();
}

QVariant colorEntry(const QColor& color)
{
    // An unset colour gives an invalid variant, which addPrintSettingDictionary() leaves out of
    // the file.
    if (!color.isValid())
        return {};
    // The colour may be held in another model such as HSV, so it is converted before its parts are
    // read. Pure red is saved as 1, 0, 0; the alpha part is not saved.
    const QColor rgb = color.toRgb();
    return QVariantList {rgb.redF(), rgb.greenF(), rgb.blueF()};
}

bool differs(const QVariant& stored, const QVariant& value)
{
    // An unset field differs from every value, including 0, so a first choice of ID 0 is stored
    // too.
    return !stored.isValid() || stored.toLongLong() != value.toLongLong();
}

// The leading decimal integer of a text, after blanks and a sign; 0 when it has none.
qint64 leadingInteger(const QString& part)
{
    const QByteArray bytes = part.toLatin1();
    // strtoll() sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // taken for a new one.
    errno = 0;
    const long long value = std::strtoll(bytes.constData(), nullptr, 10);
    if (errno == ERANGE)
        return value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    // A number can fit a long long and still be too large for an int: 3000000000 becomes
    // 2147483647. Text after the digits is ignored, so "12a" gives 12.
    return std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

} // namespace

PrinterSettingTreeValue::PrinterSettingTreeValue()
    : m_positionX(0, LengthUnitConverter::kMM)
    , m_positionY(0, LengthUnitConverter::kMM)
{
}

void PrinterSettingTreeValue::report(const QVariant& object, int type)
{
    // Without a delegate the value is still stored by the caller; just the notice is dropped.
    if (m_delegate)
        m_delegate->treeValueDidChange(object, type);
}

bool PrinterSettingTreeValue::usesMetricSystem() const
{
    // Millimetres are the unit as long as no controller is set.
    return !m_treeController || m_treeController->usesMetricSystem();
}

// --- Files --------------------------------------------------------------------------------------

QString PrinterSettingTreeValue::settingsFileName(int printMode)
{
    // The null name for any other mode is the signal on which reading gives an empty dictionary
    // and saving returns false.
    switch (printMode) {
    case 0:
        return QStringLiteral("ImagePrintSettings.plist");
    case 1:
        return QStringLiteral("WorkshopPrintSettings.plist");
    case 2:
        return QStringLiteral("PdfPrintSettings.plist");
    default:
        return {};
    }
}

QVariantMap PrinterSettingTreeValue::userSettingDictionary() const
{
    const QString name = settingsFileName(m_printMode);
    if (name.isEmpty() || m_userSettingDirectory.isEmpty())
        return {};
    const auto read = platform::PropertyList::readDictionaryFile(QDir(m_userSettingDirectory).filePath(name));
    // A file that cannot be read gives the same empty dictionary as an unset directory, so callers
    // cannot tell the cases apart.
    return read ? *read : QVariantMap();
}

// Takes out the entries that do not apply to the given mode, working on a copy. The detail
// dictionary is put back in modes 0 to 2 even if the file had none, so it is present in the
// result, possibly empty. An unknown mode gives an empty dictionary.
QVariantMap PrinterSettingTreeValue::applicableSettings(const QVariantMap& file, int printMode)
{
    QVariantMap kept = file;
    switch (printMode) {
    case 0: {
        kept.remove(kEntryPositioningData);
        QVariantMap detail = kept.value(kEntryDetailSettingData).toMap();
        detail.remove(QStringLiteral("IsEnabledDuplex"));
        kept.insert(kEntryDetailSettingData, detail);
        break;
    }
    case 1: {
        kept.remove(kEntryDatePrintData);
        QVariantMap detail = kept.value(kEntryDetailSettingData).toMap();
        detail.remove(QStringLiteral("IsEnabledEqualizeMargin"));
        kept.insert(kEntryDetailSettingData, detail);
        break;
    }
    case 2: {
        kept.remove(kEntryDatePrintData);
        kept.remove(kEntryPositioningData);
        kept.remove(kEntryGrayscalePrintData);
        const QVariantMap detail = kept.value(kEntryDetailSettingData).toMap();
        // Mode 2 keeps the print quality alone from the details, so the dictionary is built anew
        // instead of having keys removed.
        QVariantMap quality;
        if (detail.contains(QStringLiteral("PrintQuality")))
            quality.insert(QStringLiteral("PrintQuality"), detail.value(QStringLiteral("PrintQuality")));
        kept.insert(kEntryDetailSettingData, quality);
        break;
    }
    default:
        return {};
    }
    return kept;
}

void PrinterSettingTreeValue::addPrintSettingDictionary(QVariantMap* dictionary, const QVariant& value, const QString& key)
{
    // An unset value leaves no key behind, so a reader can tell "never chosen" from false or 0.
    if (dictionary && value.isValid() && !value.isNull())
        dictionary->insert(key, value);
}

bool PrinterSettingTreeValue::saveUserSettings() const
{
    const QString name = settingsFileName(m_printMode);
    if (name.isEmpty() || m_userSettingDirectory.isEmpty())
        return false;
    // The file is written from a new dictionary rather than merged with the old one, so any key
    // not added below disappears from it.
    QVariantMap root;
    // A null name means that no printer was chosen and is skipped; an empty but non-null name
    // would be written.
    addPrintSettingDictionary(&root, m_printerName.isNull() ? QVariant() : QVariant(m_printerName), kEntryPrinterName);
    addPrintSettingDictionary(&root, integer(m_cartridge), kEntryCartridge);
    // In mode 1 the paper size follows the content through the range's filter, so it is not saved.
    if (m_printMode != 1)
        addPrintSettingDictionary(&root, integer(m_paperSize), kEntryPaperSize);
    addPrintSettingDictionary(&root, integer(m_media), kEntryPaperType);
    addPrintSettingDictionary(&root, integer(m_paperSource), kEntryPaperFeeding);

    QVariantMap detail;
    if (m_printMode != 2) {
        addPrintSettingDictionary(&detail, integer(m_imageCorrectionType), QStringLiteral("IsEnabledImageCorrection"));
        addPrintSettingDictionary(&detail, m_useRedEyeCorrection, QStringLiteral("UseRedEyeCorrection"));
        addPrintSettingDictionary(&detail, m_useExifCorrection, QStringLiteral("UseExif"));
    }
    addPrintSettingDictionary(&detail, integer(m_quality), QStringLiteral("PrintQuality"));

    if (m_printMode == 0 || m_printMode == 1) {
        QVariantMap grayscale;
        addPrintSettingDictionary(&grayscale, m_isEnableGrayscalePrint, QStringLiteral("IsEnabledGrayscale"));
        addPrintSettingDictionary(&grayscale, integer(m_grayBalance), QStringLiteral("Graybalance"));
        // The group dictionaries are inserted even when they are empty, unlike single values,
        // which are skipped when unset.
        root.insert(kEntryGrayscalePrintData, grayscale);
        QVariantMap edge;
        addPrintSettingDictionary(&edge, m_isEnableEdgeToEdge, QStringLiteral("IsEnabledEdgeToEdge"));
        addPrintSettingDictionary(&edge, integer(m_edgeOver), QStringLiteral("EdgeOver"));
        root.insert(kEntryEdgeToEdgePrintData, edge);
    }
    if (m_printMode == 0) {
        QVariantMap date;
        addPrintSettingDictionary(&date, m_isEnableDatePrint, QStringLiteral("IsEnabledDatePrint"));
        addPrintSettingDictionary(&date, integer(m_dateOrientation), QStringLiteral("Orientation"));
        addPrintSettingDictionary(&date, integer(m_datePosition), QStringLiteral("Position"));
        addPrintSettingDictionary(&date, integer(m_dateSize), QStringLiteral("Size"));
        addPrintSettingDictionary(&date, colorEntry(m_dateColor), QStringLiteral("Color"));
        root.insert(kEntryDatePrintData, date);
        addPrintSettingDictionary(&detail, m_isEnableEqualizeMargin, QStringLiteral("IsEnabledEqualizeMargin"));
        QVariantMap copies;
        addPrintSettingDictionary(&copies, m_isCopiesPerImage, QStringLiteral("IsCopiesPerImage"));
        root.insert(kEntryIsCopiesPerImageData, copies);
    }
    if (m_printMode == 1) {
        QVariantMap position;
        // Positions are written in MM1000 units whatever unit the user sees, so the file keeps its
        // meaning when the measuring system changes.
        position.insert(QStringLiteral("PosAdjustX"), m_positionX.MM1000());
        position.insert(QStringLiteral("PosAdjustY"), m_positionY.MM1000());
        // Orientation 1 stands in when there is no controller to ask.
        const qlonglong orientation = m_treeController ? m_treeController->currentPrinterHelperOrientation() : 1;
        position.insert(QStringLiteral("Orientation"), orientation);
        root.insert(kEntryPositioningData, position);
        addPrintSettingDictionary(&detail, m_isEnableDuplex, QStringLiteral("IsEnabledDuplex"));
    }
    // This has to come after the mode blocks: modes 0 and 1 still add to the details, and insert()
    // stores a copy that later additions would not reach.
    root.insert(kEntryDetailSettingData, detail);
    return platform::PropertyList::writeFile(QDir(m_userSettingDirectory).filePath(name), root);
}

// --- Choices ------------------------------------------------------------------------------------

void PrinterSettingTreeValue::setChoice(QVariant* field, const QVariant& id, const QList<quint32>& allowed, int type)
{
    // A null choice or an empty list leaves the field as it is and sends no report, so choices
    // made before the range is filled have no effect.
    if (!id.isValid() || id.isNull() || allowed.isEmpty())
        return;
    quint32 value = quint32(id.toULongLong());
    // A choice the printer does not offer falls back to the first one in the list: with 3 and 5
    // allowed, 9 becomes 3.
    if (!allowed.contains(value))
        value = allowed.first();
    if (differs(*field, value))
        *field = qlonglong(value);
    // The report is sent even when the value stayed the same, and it carries the value actually
    // stored, which may not be the one asked for.
    report(*field, type);
}

void PrinterSettingTreeValue::setCartridgeValue(const QVariant& id)
{
    PrinterSettingTreeRange* range = m_treeController ? m_treeController->treeRange() : nullptr;
    // Without a controller or its range there is nothing to check against, so the call does
    // nothing. The media, source and edge-over setters below keep the same rule.
    if (range)
        setChoice(&m_cartridge, id, range->cartridgeRangeController()->itemIDs(), kCartridge);
}

void PrinterSettingTreeValue::setMediaValue(const QVariant& id)
{
    PrinterSettingTreeRange* range = m_treeController ? m_treeController->treeRange() : nullptr;
    if (range)
        setChoice(&m_media, id, range->mediaRangeController()->itemIDs(), kMedia);
}

void PrinterSettingTreeValue::setPaperSourceValue(const QVariant& id)
{
    PrinterSettingTreeRange* range = m_treeController ? m_treeController->treeRange() : nullptr;
    if (range)
        setChoice(&m_paperSource, id, range->paperSourceRangeController()->itemIDs(), kPaperSource);
}

void PrinterSettingTreeValue::setEdgeOverValue(const QVariant& id)
{
    PrinterSettingTreeRange* range = m_treeController ? m_treeController->treeRange() : nullptr;
    if (range)
        setChoice(&m_edgeOver, id, range->edgeOverRangeController()->itemIDs(), kEdgeOver);
}

// Follows the steps of setChoice() but cannot use it, because the report at the end depends on the
// size. The value is stored in any case, so paperSizeValue() can hold a size that was never
// reported.
void PrinterSettingTreeValue::setPaperSizeValue(const QVariant& id)
{
    PrinterSettingTreeRange* range = m_treeController ? m_treeController->treeRange() : nullptr;
    if (!range || !id.isValid() || id.isNull())
        return;
    const QList<quint32> allowed = range->paperSizeRangeController()->itemIDs();
    if (allowed.isEmpty())
        return;
    quint32 value = quint32(id.toULongLong());
    if (!allowed.contains(value))
        value = allowed.first();
    if (differs(m_paperSize, value))
        m_paperSize = qlonglong(value);
    // The marker of a size the printer does not offer never reaches the printer.
    if (range->getActualPaperSize(value) != PrinterSettingTreeRange::kNotOfferedPaperSize)
        report(m_paperSize, kPaperSize);
}

// Checks against the full quality list, not the short one of the pop-up, so the finer IDs 4 to 8
// are accepted when the printer has them. The pop-up's custom marker is not in the full list and
// would be replaced by its first ID.
void PrinterSettingTreeValue::setQualityValue(const QVariant& id)
{
    PrinterSettingTreeRange* range = m_treeController ? m_treeController->treeRange() : nullptr;
    if (!range || !id.isValid() || id.isNull())
        return;
    QList<quint32> allowed;
    for (const QVariant& entry : range->qualityRange())
        allowed.append(quint32(entry.toMap().value(QStringLiteral("ItemID")).toULongLong()));
    if (allowed.isEmpty())
        return;
    quint32 value = quint32(id.toULongLong());
    if (!allowed.contains(value))
        value = allowed.first();
    // The value is stored before the view is told. If the view answers through
    // qualityValueDidChange() with the same ID, that call finds nothing new and returns.
    m_quality = qlonglong(value);
    // The controller needs no test here, since the range was obtained from it.
    if (QualityViewController* view = m_treeController->qualityViewController())
        view->setCurrentID(value);
    report(m_quality, kQuality);
}

// Takes a quality from the view. An ID the printer offers goes through setQualityValue(); for any
// other ID the view is set back to the stored quality, so the two do not drift apart. If no
// quality is stored yet, a refused ID is simply ignored.
void PrinterSettingTreeValue::qualityValueDidChange(quint32 id)
{
    if (m_quality.isValid() && quint32(m_quality.toULongLong()) == id)
        return;
    PrinterSettingTreeRange* range = m_treeController ? m_treeController->treeRange() : nullptr;
    if (range && range->isEnableQualityItemID(id)) {
        setQualityValue(qulonglong(id));
    } else if (m_treeController && m_treeController->qualityViewController() && m_quality.isValid()) {
        m_treeController->qualityViewController()->setCurrentID(quint32(m_quality.toULongLong()));
    }
}

void PrinterSettingTreeValue::setPrinterNameValue(const QString& name)
{
    // Unlike the ID setters, this one sends no report when the name is unchanged.
    if (name.isNull() || name == m_printerName)
        return;
    OMRAManagerHelper* manager = OMRAManagerHelper::instance();
    // The printers are listed afresh because one may have been removed since the pop-up was
    // filled. The answer is kept in a bool, and the manager pointer is not used after terminate().
    const bool known = manager->enumPrinters(false).contains(name);
    OMRAManagerHelper::terminate();
    if (known) {
        m_printerName = name;
        report(m_printerName, kPrinter);
        return;
    }
    // For a vanished printer the previous name stays in force and nothing is reported; the user is
    // told, and the name is taken out of the pop-up.
    PrintDialogUtility::showMessage(PrintDialogUtility::kPrinterAlreadyDeleted, name);
    if (PrinterSettingTreeRange* range = m_treeController ? m_treeController->treeRange() : nullptr) {
        QVariantList printers = range->supportedPrintersController()->arrangedObjects();
        printers.removeAll(name);
        range->supportedPrintersController()->setContent(printers);
    }
}

// --- Print range --------------------------------------------------------------------------------

PrinterSettingTreeValue::PageRange PrinterSettingTreeValue::parsePrintRange(const QString& text)
{
    // The starting value covers all pages and stays in force for an empty text or one with more
    // than two parts, such as "1-2-3". "3-7" and "7-3" both give 3 to 7, and "5" gives 5 to 5.
    PageRange range {1, std::numeric_limits<int>::max()};
    if (text.isEmpty())
        return range;
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() == 2) {
        range.first = leadingInteger(parts[0]);
        range.last = leadingInteger(parts[1]);
        if (range.last < range.first)
            std::swap(range.first, range.last);
    } else if (parts.size() == 1) {
        range.first = range.last = leadingInteger(parts[0]);
    }
    return range;
}

void PrinterSettingTreeValue::setEnablePrintRangeValue(const QVariant& flag)
{
    // A flag that was never set counts as changed, so the first call also fills in the range, even
    // when the flag is false.
    if (flag.isValid() && !flag.isNull() && (!m_isEnablePrintRange.isValid() || m_isEnablePrintRange.toBool() != flag.toBool())) {
        m_isEnablePrintRange = flag;
        GXRangeField* field = m_treeController ? m_treeController->printRangeTextField() : nullptr;
        GXRangeFormatter* formatter = field ? field->rangeFormatter() : nullptr;
        if (formatter) {
            const double lo = formatter->minValue();
            const double hi = formatter->maxValue();
            // Each change of the flag, on or off, puts the field back to its full span: limits 1
            // and 12 give "1-12", limits 1 and 1 give "1".
            const QString text = lo == hi ? QString::asprintf("%.0f", hi) : QString::asprintf("%.0f-%.0f", lo, hi);
            // A text set by the program is not checked by the field's formatter.
            field->setText(text);
            // Called directly so that the stored text and pages follow the field at once.
            setPrintRangeValue(text);
        }
    }
    // After a change this is a second kPrintRange report: the first carried the text, this one
    // carries the flag. A delegate has to expect both kinds of object under that type.
    report(m_isEnablePrintRange, kPrintRange);
}

void PrinterSettingTreeValue::setPrintRangeValue(const QString& text)
{
    if (text.isNull())
        return;
    // Qt treats a null and an empty string as equal, so the extra test lets a first empty text
    // through and sets the pages to the whole range.
    if (text != m_printRangeString || m_printRangeString.isNull()) {
        m_printRangeString = text;
        const PageRange range = parsePrintRange(text);
        // Both pages are set before the text is reported, so a delegate that reads them in
        // response gets the new ones.
        setPrintRangeFirstPageValue(qlonglong(range.first));
        setPrintRangeLastPageValue(qlonglong(range.last));
    }
    report(m_printRangeString, kPrintRange);
}

void PrinterSettingTreeValue::textFieldDidValueChanged(GXRangeField* field, const QString& range)
{
    (void)field;
    // The range from the field takes the same path as one set by the program.
    setPrintRangeValue(range);
}

// --- Print position -----------------------------------------------------------------------------

double PrinterSettingTreeValue::printPositionX() const
{
    // The position is stored once and converted on reading, so switching between millimetres and
    // inches does not alter it.
    return usesMetricSystem() ? m_positionX.MM() : m_positionX.INCH();
}

double PrinterSettingTreeValue::printPositionY() const
{
    return usesMetricSystem() ? m_positionY.MM() : m_positionY.INCH();
}

void PrinterSettingTreeValue::setPrintPositionX(const QVariant& value)
{
    // The comparison is made in the unit the user sees. Setting the displayed number again
    // therefore leaves the stored length untouched instead of passing it through another
    // conversion.
    if (value.isValid() && !value.isNull() && value.toDouble() != printPositionX()) {
        if (usesMetricSystem())
            m_positionX.setMM(value.toDouble());
        else
            m_positionX.setINCH(value.toDouble());
    }
    // The position is reported even when unchanged, in the user's current unit and not in a fixed
    // one.
    report(printPositionX(), kPrintPosition);
}

void PrinterSettingTreeValue::setPrintPositionY(const QVariant& value)
{
    // The vertical position follows the same rules and shares the report type, so the type alone
    // does not tell the delegate which axis changed.
    if (value.isValid() && !value.isNull() && value.toDouble() != printPositionY()) {
        if (usesMetricSystem())
            m_positionY.setMM(value.toDouble());
        else
            m_positionY.setINCH(value.toDouble());
    }
    report(printPositionY(), kPrintPosition);
}

void PrinterSettingTreeValue::fieldChanged(GXNumberField* field, std::optional<double> formattedValue)
{
    // A field whose text gives no number passes no value, and the last position then stays.
    if (!m_treeController || !formattedValue)
        return;
    // The sender is recognised by comparing pointers with the controller's two position fields;
    // any other field is ignored.
    if (field == m_treeController->positioningXField())
        setPrintPositionX(*formattedValue);
    else if (field == m_treeController->positioningYField())
        setPrintPositionY(*formattedValue);
}

void PrinterSettingTreeValue::fieldEdited(GXNumberField* field, std::optional<double> formattedValue)
{
    // An edit in progress has the same effect as a finished change, so the position follows the
    // typing.
    fieldChanged(field, formattedValue);
}

// --- Plain reporting setters --------------------------------------------------------------------

void PrinterSettingTreeValue::setEnableDatePrintValue(const QVariant& flag)
{
    // This setter and the similar ones below store the value without checking or comparing it. An
    // invalid variant therefore clears the setting, and repeating a value reports it again.
    m_isEnableDatePrint = flag;
    report(flag, kDatePrint);
}

void PrinterSettingTreeValue::setDateOrientationValue(const QVariant& orientation)
{
    m_dateOrientation = orientation;
    report(orientation, kDatePrint);
}

void PrinterSettingTreeValue::setDatePositionValue(const QVariant& position)
{
    m_datePosition = position;
    report(position, kDatePrint);
}

void PrinterSettingTreeValue::setDateSizeValue(const QVariant& size)
{
    m_dateSize = size;
    report(size, kDatePrint);
}

void PrinterSettingTreeValue::setDateColorValue(const QColor& color)
{
    m_dateColor = color;
    // The five date settings share one report type but send different kinds of object, here a
    // colour, so a delegate should read the current values from this object rather than rely on
    // the one it receives.
    report(color, kDatePrint);
}

void PrinterSettingTreeValue::setEnableGrayscalePrintValue(const QVariant& flag)
{
    m_isEnableGrayscalePrint = flag;
    report(flag, kGrayscale);
}

void PrinterSettingTreeValue::setGrayBalanceValue(const QVariant& balance)
{
    m_grayBalance = balance;
    report(balance, kGrayBalance);
}

void PrinterSettingTreeValue::setEnableEdgeToEdgeValue(const QVariant& flag)
{
    // The paper area is not worked out again here; the new flag counts from the next
    // updatePaperInfo().
    m_isEnableEdgeToEdge = flag;
    report(flag, kEdgeToEdge);
}

void PrinterSettingTreeValue::setImageCorrectionTypeValue(const QVariant& type)
{
    m_imageCorrectionType = type;
    // The type, the red-eye flag and the Exif flag are all reported as kImageCorrection, although
    // they are stored separately.
    report(type, kImageCorrection);
}

void PrinterSettingTreeValue::setUseRedEyeCorrectionValue(const QVariant& flag)
{
    m_useRedEyeCorrection = flag;
    report(flag, kImageCorrection);
}

void PrinterSettingTreeValue::setUseExifCorrectionValue(const QVariant& flag)
{
    m_useExifCorrection = flag;
    report(flag, kImageCorrection);
}

void PrinterSettingTreeValue::setEnableDuplexValue(const QVariant& flag)
{
    m_isEnableDuplex = flag;
    report(flag, kDuplex);
}

void PrinterSettingTreeValue::setEnableEqualizeMarginValue(const QVariant& flag)
{
    // As with edge-to-edge printing, the margins stay as they are until updatePaperInfo() is
    // called again.
    m_isEnableEqualizeMargin = flag;
    report(flag, kEqualizeMargin);
}

// --- Gray balance -------------------------------------------------------------------------------

QVariantMap PrinterSettingTreeValue::convertToOMRAGraybalance(int balance)
{
    // Balance 0 gives 50, 50, -7 and balance 2 gives -3, -3, 50; any other number gives three
    // zeros. The third value must stay negative for 0, positive for 2 and zero for 1, because
    // convertFromOMRAGraybalance() tells the balances apart by its sign.
    int v1 = 0, v2 = 0, v3 = 0;
    if (balance == 0) {
        v1 = v2 = 50;
        v3 = -7;
    } else if (balance == 2) {
        v1 = v2 = -3;
        v3 = 50;
    }
    return {{QStringLiteral("CurrentValue1"), v1}, {QStringLiteral("CurrentValue2"), v2}, {QStringLiteral("CurrentValue3"), v3}};
}

QVariantMap PrinterSettingTreeValue::omraGraybalance() const
{
    // An unset balance gives an empty dictionary, which differs from the three zeros of balance 1.
    return m_grayBalance.isValid() ? convertToOMRAGraybalance(m_grayBalance.toInt()) : QVariantMap();
}

void PrinterSettingTreeValue::convertFromOMRAGraybalance(const QVariantMap& current)
{
    // As long as the grayscale flag has never been set, the engine's values are ignored and the
    // balance is left alone.
    if (!m_isEnableGrayscalePrint.isValid())
        return;
    const int third = current.value(QStringLiteral("CurrentValue3")).toInt();
    // Just the sign counts, so -7 gives 0 and 50 gives 2. A dictionary without the third value
    // reads as 0 and gives the middle balance 1.
    setGrayBalanceValue(third == 0 ? 1 : third < 0 ? 0 : 2);
}

// --- Paper geometry -----------------------------------------------------------------------------

void PrinterSettingTreeValue::updatePaperInfo(const QVariantMap& previewInfo)
{
    QVariantMap info = previewInfo;
    const QVariantList paper = info.value(QStringLiteral("PaperArea")).toList();
    const QVariantList imageable = info.value(QStringLiteral("ImageableArea")).toList();
    // Edge-to-edge printing has precedence: when it is on, the printable area is taken as
    // delivered. The size tests guard the indexing below, so a missing or short list also leaves
    // the area unchanged.
    if (!m_isEnableEdgeToEdge.toBool() && m_isEnableEqualizeMargin.toBool() && paper.size() == 4 && imageable.size() == 4) {
        const float w = paper[2].toFloat(), h = paper[3].toFloat();
        const float x = imageable[0].toFloat(), y = imageable[1].toFloat();
        const float iw = imageable[2].toFloat(), ih = imageable[3].toFloat();
        // The larger of two opposite margins is used on both sides, so the new area never reaches
        // beyond the old one. Paper 210 by 297 with an area at 3, 5 of size 204 by 280 has side
        // margins 3 and 3 and vertical margins 5 and 12; the result is 3, 12, 204, 273.
        const float mx = std::max(w - (x + iw), x);
        const float my = std::max(h - (y + ih), y);
        // The sizes are held at 0, because two large margins may together exceed the paper.
        info.insert(QStringLiteral("ImageableArea"),
                    QVariantList {double(mx), double(my), double(std::max(w - 2 * mx, 0.0f)), double(std::max(h - 2 * my, 0.0f))});
    }
    auto fresh = std::make_unique<PaperInfo>(info);
    // The comparison has to happen before the new object replaces the old one. Only the paper and
    // printable areas decide on a report, and the first information counts as changed.
    const bool changed = !m_paperInfo || !m_paperInfo->comparePaperInfo(fresh.get(), PaperInfo::kPaperArea | PaperInfo::kImageableArea);
    // The new information is kept even when no report follows, so details outside the two areas
    // stay current.
    m_paperInfo = std::move(fresh);
    if (changed)
        report(QVariant(), kPaperGeometry);
}

bool PrinterSettingTreeValue::isEnabledImageCorrect() const
{
    // Type 1 alone counts as enabled; an unset type or another number gives false.
    return m_imageCorrectionType.isValid() && m_imageCorrectionType.toLongLong() == 1;
}

QString PrinterSettingTreeValue::description() const
{
    // Unset values appear as "nil", which keeps them apart from 0, false and empty texts.
    auto show = [](const QVariant& v) { return v.isValid() ? v.toString() : QStringLiteral("nil"); };
    QString text;
    text += QStringLiteral("printMode = %1\nprinterName = %2\n").arg(m_printMode).arg(m_printerName);
    text += QStringLiteral("cartridge = %1\npaperSize = %2\nmedia = %3\npaperSource = %4\n")
                .arg(show(m_cartridge), show(m_paperSize), show(m_media), show(m_paperSource));
    // The values go into one arg() call, which fills all places at once. The range text may come
    // from the user, and a "%3" in it is therefore not taken for a place to fill.
    text += QStringLiteral("printRange = %1 (%2) %3-%4\n")
                .arg(show(m_isEnablePrintRange), m_printRangeString, show(m_printRangeFirstPage), show(m_printRangeLastPage));
    // An unset date colour cannot be told from black here, since name() gives "#000000" for both.
    text += QStringLiteral("datePrint = %1 orientation %2 position %3 size %4 colour %5\n")
                .arg(show(m_isEnableDatePrint), show(m_dateOrientation), show(m_datePosition), show(m_dateSize), m_dateColor.name());
    text += QStringLiteral("grayscale = %1 balance %2\nedgeToEdge = %3 edgeOver %4\n")
                .arg(show(m_isEnableGrayscalePrint), show(m_grayBalance), show(m_isEnableEdgeToEdge), show(m_edgeOver));
    // The position is shown in millimetres whatever unit the user has chosen.
    text += QStringLiteral("position = %1, %2 mm\n").arg(m_positionX.MM()).arg(m_positionY.MM());
    text += QStringLiteral("imageCorrection = %1 redEye %2 exif %3\nquality = %4\nduplex = %5\nequalizeMargin = %6\n")
                .arg(show(m_imageCorrectionType), show(m_useRedEyeCorrection), show(m_useExifCorrection), show(m_quality),
                     show(m_isEnableDuplex), show(m_isEnableEqualizeMargin));
    text += QStringLiteral("paperInfo = %1\n").arg(m_paperInfo ? m_paperInfo->description() : QStringLiteral("nil"));
    return text;
}
