/*
 * Turns status codes into message boxes, gives pictures and colours their grayscale look, and
 * works out the text, size and place of the date stamp. A code passes through conversion, text
 * lookup and a box whose parent comes from the open dialog. Settings are read from that dialog's
 * tree at the time of the call, with defaults when no dialog is open. The tone tables are shared
 * state behind a mutex and have to be loaded before pixels are converted, or the tone formulas are
 * used instead. A stamp goes from its attributes to a rectangle and then to drawing, and measuring
 * and drawing both treat one font point as one drawing unit.
 */
#include "printplugin/utility/PrintDialogUtility.h"

#include "platform/imageio/ImageSource.h"

#include "printplugin/base/IPrintDialog.h"
#include "printplugin/base/PrintHelperBundle.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"

#include "common/image/CGImageUtility.h"
#include "common/image/MendraUtility.h"
#include "common/image/NSImageUtility.h"
#include "common/settings/PreferenceSettings.h"
#include "common/ui/MessageUtility.h"
#include "common/util/FileAttributes.h"
#include "common/util/GXHelper.h"

#include "platform/core/PropertyList.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/mendra/MendraApi.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

namespace {

// Guards g_powTable. It is not recursive, so code holding it must not call setPowTable,
// freePowTable or toneTables.
std::mutex g_tableLock;
// No value means not loaded yet; an empty map means loading was tried and found nothing. The
// difference keeps loadPowTable from looking for a missing file again on the next call.
std::optional<QVariantMap> g_powTable;

quint32 topByte(qint32 code)
{
    // The cast comes before the shift so that a negative code is not sign-extended: kPrintFailed
    // is negative as a qint32 and still gives 0x82.
    return quint32(code) >> 24;
}

PrinterSettingTreeValue* settings()
{
    // Null while no dialog is open, so callers have to check it and supply their own default.
    IPrintDialog* dialog = IPrintDialog::shared();
    return dialog ? dialog->sharedTreeValue() : nullptr;
}

bool grayscaleOn()
{
    PrinterSettingTreeValue* value = settings();
    return value && value->enableGrayscalePrintValue().toBool();
}

int grayBalance()
{
    PrinterSettingTreeValue* value = settings();
    // An unset balance must not go through toInt(), which would give 0 and so the cool tone; it
    // counts as neutral instead.
    return value && value->grayBalanceValue().isValid() ? value->grayBalanceValue().toInt() : PrintDialogUtility::kNeutral;
}

// The three tables of a tone, when all are there.
bool toneTables(const char* tone, QByteArray* r, QByteArray* g, QByteArray* b)
{
    // The outputs are implicitly shared copies, so they stay usable after the lock is released,
    // even if the tables are freed or replaced meanwhile.
    std::lock_guard guard(g_tableLock);
    if (!g_powTable)
        return false;
    const QString base = QLatin1String(tone);
    *r = g_powTable->value(base + QLatin1Char('R')).toByteArray();
    *g = g_powTable->value(base + QLatin1Char('G')).toByteArray();
    *b = g_powTable->value(base + QLatin1Char('B')).toByteArray();
    // Exactly 256 bytes are required because monochromePixel indexes the tables with 0 to 255
    // without a further check. A missing key gives an empty array and fails here too.
    return r->size() == 256 && g->size() == 256 && b->size() == 256;
}

QString format(const QString& text, const QVariant& object)
{
    // Text without a %1 marker is returned unchanged, as QString::arg would log a warning when
    // there is nothing to replace.
    return text.contains(QLatin1String("%1")) ? text.arg(object.toString()) : text;
}

void show(const QString& text, int iconType)
{
    // An empty text is how messageText says that nothing is to be shown, so no box opens.
    if (text.isEmpty())
        return;
    MessageUtility::showMessage(text, PrintHelperBundle::localizedString(QStringLiteral("PrintOrderMessageOKButton")),
                                QString(), QString(), iconType, PrintDialogUtility::getMessageParent());
}

} // namespace

// --- Messages -------------------------------------------------------------------------------

qint32 PrintDialogUtility::convertToPrintHelperMsgCode(qint32 code)
{
    // Tested before the single codes: whatever the lower three bytes hold, this family becomes the
    // general print failure.
    if (topByte(code) == 0x8A)
        return kPrintFailed;
    switch (code) {
    case -42:
        return kPrinterChanged;
    case -41:
        // 1 is the code for "no message"; showMessage returns on it without opening a box.
        return 1;
    // The engine says what happened to the chosen printer; "no printer" is for having none.
    case -9:
        return kPrinterNotAnswering;
    case -10:
        return kPrinterBusy;
    case -11:
        return kPrinterJobLeft;
    case -6:
        return kPrinterUnreachable;
    case -3:
        return kOutOfMemory;
    default:
        break;
    }
    // The range is 0xFF000000 to 0xFFFFFFFF, the small negative results not handled above; -5, for
    // example, becomes kPrintFailed. The 0x82 codes are negative too but lie far below this range,
    // so an already converted code passes through unchanged.
    if (code >= -16777216 && code <= -1)
        return kPrintFailed;
    return code;
}

// An unknown warning or information code gives an empty text and therefore no box, while an
// unknown code of another kind gets the general print failure text. The icon is reported even when
// the text is empty.
QString PrintDialogUtility::messageText(qint32 code, const QVariant& object, int* iconType)
{
    auto text = [](const char* key) { return PrintHelperBundle::localizedString(QLatin1String(key), QString()); };
    QString message;
    int icon = MessageUtility::kIconCritical;
    switch (topByte(code)) {
    case 0x78:
        icon = MessageUtility::kIconWarning;
        switch (code) {
        case kSelectableImageCountOver:
            // The number in the text is fixed here and the caller's object is ignored, so it has
            // to be kept in step with the limit applied to the selection.
            message = format(text("PrintOrderMessageSelectableImageCountOver"), 1000);
            break;
        case kNoPrinter:
            message = text("PrintOrderMessageNoPrinter");
            break;
        case kPrinterDeleted:
            message = text("PrintOrderMessagePrinterDeleted");
            break;
        case kFolderOrFilesChanged:
            message = text("PrintOrderMessageFolderOrFilesChanged");
            break;
        case kPrinterChanged:
            message = text("PrintOrderMessagePrinterChanged");
            break;
        case kPaperSizeNotSupported:
            message = text("PrintOrderMessagePaperSizeNotSupported");
            break;
        case kUnsupportedPdf:
            message = text("PrintOrderMessageUnsupportedPdf");
            break;
        case kPdfPrintingNotAllowed:
            message = format(text("PrintOrderMessagePdfPrintingNotAllowed"), object);
            break;
        case kPrintSystemNotAnswering:
            message = text("PrintOrderMessagePrintSystemNotAnswering");
            break;
        case kNoFileSelected:
            message = text("PrintOrderMessageNoFileSelected");
            break;
        case kMixedFileFormat:
            message = text("PrintOrderMessageMixedFileFormat");
            break;
        case kInvalidFileFormat:
            message = text("PrintOrderMessageInvalidFileFormat");
            break;
        case kPrinterAlreadyDeleted:
            // Without a name the message stays empty, and so no box is shown.
            if (object.isValid() && !object.toString().isEmpty())
                message = format(text("PrintOrderMessagePrinterAlreadyDeleted"), object);
            break;
        case kIncorrectImageFormat:
            message = text("PrintOrderMessageIncorrectImageFormat");
            break;
        case kInvalidImageSelected:
            message = text("PrintOrderMessageInvalidImageSelected");
            break;
        case kPrinterNotAnswering:
        case kPrinterUnreachable:
        case kPrinterBusy:
        case kPrinterJobLeft: {
            PrinterSettingTreeValue* values = settings();
            // An invalid object also converts to an empty string, so both a missing and an empty
            // name fall back to the printer name in the settings.
            const QString printer = object.toString().isEmpty() && values ? values->printerNameValue() : object.toString();
            const char* key = code == kPrinterNotAnswering ? "PrintOrderMessagePrinterNotAnswering"
                : code == kPrinterUnreachable              ? "PrintOrderMessagePrinterUnreachable"
                : code == kPrinterBusy                     ? "PrintOrderMessagePrinterBusy"
                                                           : "PrintOrderMessagePrinterJobLeft";
            message = format(text(key), printer);
            break;
        }
        default:
            break;
        }
        break;
    case 0x7A:
        icon = MessageUtility::kIconInformational;
        if (code == kPrintGuide)
            message = text("PrintOrderMessagePrintGuide");
        else if (code == kPrintableDiscGuide)
            message = text("PrintOrderMessagePrintableDiscGuide");
        break;
    default:
        // Errors, and anything that is neither warning nor information.
        icon = MessageUtility::kIconCritical;
        if (code == kOutOfMemory)
            message = text("PrintOrderMessageOutOfMemory");
        else if (code == kOutOfDiskSpace)
            message = text("PrintOrderMessageOutOfDiskSpace");
        else if (code == kTargetFileBroken && object.isValid() && !object.toString().isEmpty())
            message = format(text("PrintOrderMessageTargetFileBroken"), object);
        else
            message = text("PrintOrderMessagePrintFailed");
        break;
    }
    if (iconType)
        *iconType = icon;
    return message;
}

bool PrintDialogUtility::showMessage(qint32 code, const QVariant& object)
{
    // Conversion comes first because the switch below goes by the top byte of converted codes.
    // Engine result -9, for example, becomes 0x78000017, is shown as a warning and returns false,
    // so the dialog stays open.
    const qint32 converted = convertToPrintHelperMsgCode(code);
    // This has to be tested before the switch: the top byte of 1 is 0, which would end in the
    // default branch as a print failure.
    if (converted == 1)
        return false;
    switch (topByte(converted)) {
    case 0x78:
        printHelperWarningMessage(converted, object);
        return converted == kPrinterDeleted || converted == kFolderOrFilesChanged;
    case 0x7A:
        printHelperInformationMessage(converted);
        return false;
    case 0x82:
        printHelperErrorMessage(converted, object);
        return true;
    // Codes outside the three families, 0 included, are reported as a print failure and close the
    // dialog, so callers should not pass a success value of 0.
    default:
        printHelperErrorMessage(kPrintFailed, {});
        return true;
    }
}

void PrintDialogUtility::printHelperErrorMessage(qint32 code, const QVariant& object)
{
    // The icon from messageText is not asked for here; the sheet function chosen sets it.
    // showMessage picks the matching function by top byte, and a direct caller has to do the same.
    showErrorMessageSheet(messageText(code, object));
}

void PrintDialogUtility::printHelperWarningMessage(qint32 code, const QVariant& object)
{
    showAlertMessageSheet(messageText(code, object));
}

void PrintDialogUtility::printHelperInformationMessage(qint32 code)
{
    showInformationMessageSheet(messageText(code, {}));
}

void PrintDialogUtility::showErrorMessageSheet(const QString& text)
{
    show(text, MessageUtility::kIconCritical);
}

void PrintDialogUtility::showAlertMessageSheet(const QString& text)
{
    show(text, MessageUtility::kIconWarning);
}

void PrintDialogUtility::showInformationMessageSheet(const QString& text)
{
    show(text, MessageUtility::kIconInformational);
}

QWidget* PrintDialogUtility::getMessageParent()
{
    IPrintDialog* dialog = IPrintDialog::shared();
    if (!dialog)
        return nullptr;
    // Visibility is checked so that a box is not attached to a hidden window.
    if (QWidget* window = dialog->dialogWindow(); window && window->isVisible())
        return window;
    if (QWidget* parent = dialog->parentWindow(); parent && parent->isVisible())
        return parent;
    return nullptr;
}

// --- Monochrome look ------------------------------------------------------------------------

void PrintDialogUtility::loadPowTable()
{
    {
        // The lock covers just this check and is released before the file is read, since
        // setPowTable below takes the same mutex and would otherwise deadlock. Tables set earlier
        // by setPowTable are kept.
        std::lock_guard guard(g_tableLock);
        if (g_powTable)
            return;
    }
    QVariantMap tables;
    const QString path = PrintHelperBundle::pathForResource(QStringLiteral("PowTable"), QStringLiteral("plist"));
    if (!path.isEmpty()) {
        if (const auto read = platform::PropertyList::readDictionaryFile(path))
            tables = *read;
    }
    // Stored even when the file is missing or unreadable: the empty map marks the load as done,
    // and toneTables then fails so that the formulas apply.
    setPowTable(tables);
}

void PrintDialogUtility::freePowTable()
{
    std::lock_guard guard(g_tableLock);
    // Returns to the "not loaded" state, so the next loadPowTable reads the file again.
    g_powTable.reset();
}

void PrintDialogUtility::setPowTable(const QVariantMap& tables)
{
    std::lock_guard guard(g_tableLock);
    g_powTable = tables;
}

// Components must be 0 to 255, which keeps the index within the tables. Pure red (255, 0, 0) gives
// sum 765, index 76 and brightness 0.3: neutral is (76, 76, 76), and without tables cool is (73,
// 73, 81) and warm (78, 78, 71).
QRgb PrintDialogUtility::monochromePixel(int red, int green, int blue, int balance)
{
    const int sum = 3 * red + 6 * green + blue;
    const int index = sum / 10;
    // Computed from the sum rather than from the index, so the formulas keep the tenth that the
    // integer division drops.
    const float b = float(sum) / 10.0f / 255.0f;
    if (balance == kNeutral)
        return qRgb(index, index, index);
    QByteArray r, g, bl;
    if (balance == kCool) {
        if (toneTables("cold", &r, &g, &bl))
            return qRgb(uchar(r[index]), uchar(g[index]), uchar(bl[index]));
        // With brightness between 0 and 1, an exponent above 1 darkens and one below 1 brightens.
        // Cool therefore lowers red and green and raises blue, warm does the reverse, and black
        // and white stay as they are.
        const int rg = int(std::pow(b, 1.0285f) * 255.0f);
        return qRgb(rg, rg, int(std::pow(b, 0.9460738f) * 255.0f));
    }
    // Reached for each balance other than neutral and cool, so an unknown value is treated as
    // warm.
    if (toneTables("warm", &r, &g, &bl))
        return qRgb(uchar(r[index]), uchar(g[index]), uchar(bl[index]));
    const int rg = int(std::pow(b, 0.97418416f) * 255.0f);
    return qRgb(rg, rg, int(std::pow(b, 1.053f) * 255.0f));
}

bool PrintDialogUtility::monochromeImage(const QImage& image, QImage* out, int balance)
{
    if (!out)
        return false;
    // A null picture counts as success but leaves the out-image untouched; convertMonochromeImage
    // therefore also checks its result for null.
    if (image.isNull())
        return true;
    // Bitmaps whose bytes run R, G, B (and A) are converted as they are; any other kind is
    // drawn into one first.
    QImage source = image;
    switch (image.format()) {
    case QImage::Format_RGB888:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        break;
    default:
        // Both targets hold colours not multiplied by alpha, so the brightness of a
        // half-transparent pixel is taken from its real colour.
        source = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
        break;
    }
    const int step = source.depth() / 8;
    QImage target(source.size(), source.format());
    // QImage gives a null image when the memory cannot be had; the out-image is then left as it
    // was.
    if (target.isNull())
        return false;
    // A newly made QImage has no colour space, so the tag is carried over by hand.
    target.setColorSpace(source.colorSpace());
    for (int y = 0; y < source.height(); ++y) {
        // Fetched per row because QImage pads rows to 4 bytes: a 5 pixel wide RGB888 row has 15
        // bytes of pixels but takes up 16.
        const uchar* from = source.constScanLine(y);
        uchar* to = target.scanLine(y);
        for (int x = 0; x < source.width(); ++x, from += step, to += step) {
            const QRgb gray = monochromePixel(from[0], from[1], from[2], balance);
            to[0] = uchar(qRed(gray));
            to[1] = uchar(qGreen(gray));
            to[2] = uchar(qBlue(gray));
            if (step == 4)
                to[3] = from[3];
        }
    }
    *out = target;
    return true;
}

QImage PrintDialogUtility::convertMonochromeImage(const QImage& image)
{
    if (!grayscaleOn())
        return image;
    // Must come before the conversion, because monochromePixel does not load the tables itself.
    loadPowTable();
    QImage converted;
    if (!monochromeImage(image, &converted, grayBalance()) || converted.isNull()) {
        showMessage(kPrintFailed);
        return image;
    }
    return converted;
}

QColor PrintDialogUtility::convertMonochromeColor(const QColor& color)
{
    if (!grayscaleOn() || !color.isValid())
        return color;
    loadPowTable();
    const QColor rgb = color.toRgb();
    // Truncates to a whole number, and the mask keeps it within the 0 to 255 that monochromePixel
    // needs.
    const int r = int(rgb.redF() * 255) & 0xFF;
    const int g = int(rgb.greenF() * 255) & 0xFF;
    const int b = int(rgb.blueF() * 255) & 0xFF;
    const QRgb gray = monochromePixel(r, g, b, grayBalance());
    // The result is fully opaque; the alpha of the given colour is not carried over.
    return QColor::fromRgbF(qRed(gray) / 255.0f, qGreen(gray) / 255.0f, qBlue(gray) / 255.0f, 1.0f);
}

// --- Dates and the stamp --------------------------------------------------------------------

bool PrintDialogUtility::isLangJapanese()
{
    return PreferenceSettings::countryOrAreaWithContentsOfResidencePlist() == QLatin1String("JP");
}

QFont PrintDialogUtility::dateTimeFontOfSize(double size)
{
    // The face the system was designed with maps to DejaVu Sans here.
    QFont font(QStringLiteral("DejaVu Sans"));
    // Qt rejects a point size of 0 or less, which a page edge of 0 would give, so 1 point stands
    // in.
    font.setPointSizeF(size > 0 ? size : 1.0);
    return font;
}

QDateTime PrintDialogUtility::dateFromFormatString(const QString& text)
{
    // This is the EXIF form, with colons in the date part as well. It names no time zone, so the
    // result is in local time. Text that does not fit, such as an empty or all-zero stamp, gives
    // an invalid date.
    QDateTime date = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    return date.isValid() ? date : QDateTime();
}

QDateTime PrintDialogUtility::getDateTimeWithMetaData(const QVariantMap& metadata)
{
    const QVariantMap exif = metadata.value(platform::imageprops::kExifDictionary).toMap();
    // The order is the preference: the digitised time is tried when the original time is missing
    // or unreadable.
    for (const QString& key : {platform::imageprops::kExifDateTimeOriginal, platform::imageprops::kExifDateTimeDigitized}) {
        const QDateTime date = dateFromFormatString(exif.value(key).toString());
        if (date.isValid())
            return date;
    }
    return {};
}

QDateTime PrintDialogUtility::getDateTimeWithFileFullPath(const QString& path)
{
    // The file's tags alone: no picture needs decoding for its date.
    const std::unique_ptr<platform::ImageSource> source = platform::ImageSource::open(path);
    // A file that cannot be opened as a picture is not an error here; it goes on to the
    // modification date like a picture without EXIF dates.
    const QDateTime shot = source ? getDateTimeWithMetaData(source->properties()) : QDateTime();
    if (shot.isValid())
        return shot;
    const std::optional<QVariantMap> attributes = GXHelper::getFileAttribute(path, true);
    return attributes ? attributes->value(QLatin1String(fileattr::kModificationDate)).toDateTime() : QDateTime();
}

QString PrintDialogUtility::createDateString(const QDateTime& date)
{
    // An invalid date gives a null string, which createDateRect answers with an empty rectangle.
    // The order of day, month and year follows the application's default locale.
    return date.isValid() ? QLocale().toString(date.date(), QLocale::ShortFormat) : QString();
}

QString PrintDialogUtility::localizedDateString(const QDateTime& date)
{
    return createDateString(date);
}

double PrintDialogUtility::dateTextSizeScale(int dateSize)
{
    switch (dateSize) {
    case 0:
        return 1.2;
    case 2:
        return 0.7;
    default:
        return 1.0;
    }
}

double PrintDialogUtility::dateTextSizeScale()
{
    PrinterSettingTreeValue* value = settings();
    // An unset size has to become 1 explicitly, since toInt() on it would give 0 and so the
    // largest scale.
    return dateTextSizeScale(value && value->dateSizeValue().isValid() ? value->dateSizeValue().toInt() : 1);
}

PrintDialogUtility::DateAttributes PrintDialogUtility::dateAttributes(double longerEdge, bool forPrint)
{
    DateAttributes attributes;
    // For a longer edge of 1000 the font is 48, 40 or 28 points at date sizes 0, 1 and 2.
    attributes.font = dateTimeFontOfSize(longerEdge * 0.04 * dateTextSizeScale());
    PrinterSettingTreeValue* value = settings();
    QColor color = value ? value->dateColorValue() : QColor();
    if (!color.isValid()) {
        attributes.color = Qt::black;
    } else {
        color = color.toRgb();
        // For print the colour is left unconverted even when grayscale is on; the grayscale look
        // is applied to the preview alone.
        attributes.color = forPrint ? color : convertMonochromeColor(color);
    }
    return attributes;
}

QRectF PrintDialogUtility::createDateRect(const QRectF& rect, const QString& text, const DateAttributes& attributes,
                                          double longerEdge, double* degree, bool forPrint)
{
    (void)forPrint;
    PrinterSettingTreeValue* value = settings();
    const int orientation = value ? value->dateOrientationValue().toInt() : 0;
    const int position = value ? value->datePositionValue().toInt() : 0;
    return createDateRect(rect, text, attributes, longerEdge, degree, orientation, position);
}

// Positions 0 to 3 are lower right, lower left, upper left and upper right of the picture, for
// both orientations. In the turned frame x is the page's y and y is the page's negated x, which is
// why the vertical cases use ry for x and -rx for y.
QRectF PrintDialogUtility::createDateRect(const QRectF& rect, const QString& text, const DateAttributes& attributes,
                                          double longerEdge, double* degree, int orientation, int position)
{
    // Set before the early return so that the caller gets a defined angle even without a text. The
    // pointer may be null.
    if (degree)
        *degree = 0;
    if (text.isNull())
        return {};
    const QSizeF size = dateTextSize(attributes.font, text);
    const double sw = size.width();
    const double sh = size.height();
    const double p = attributes.font.pointSizeF();
    // The margin is two thirds of the stamp's base size, without the size scale, so it stays the
    // same for the three date sizes: 26.67 for a longer edge of 1000.
    const double m = longerEdge * 0.04 * 2.0 / 3.0;
    // The text box is taller than the font size, so half of the excess is taken off the margin to
    // keep the glyphs visually at that distance. With a margin of 26.67, height 47 and font size
    // 40, this is 23.17.
    const double d = m - (sh - p) / 2.0;
    const double rx = rect.x(), ry = rect.y(), rw = rect.width(), rh = rect.height();
    const bool vertical = orientation == 1;
    if (vertical && degree)
        *degree = 90;
    double x = 0, y = 0;
    switch (position) {
    case 0:
        // In a 600 wide picture at the origin with a 200 by 47 text and the margins above, the
        // horizontal stamp is at (373.33, 23.17). The vertical one is at (26.67, -576.83), which
        // covers page x from 529.83 to 576.83.
        x = vertical ? ry + m : rx + rw - sw - m;
        y = vertical ? -rx - rw + d : ry + d;
        break;
    case 1:
        x = vertical ? ry + m : rx + m;
        y = vertical ? -rx - sh - d : ry + d;
        break;
    case 2:
        x = vertical ? ry + rh - sw - m : rx + m;
        y = vertical ? -rx - sh - d : ry + rh - sh - m;
        break;
    case 3:
        x = vertical ? ry + rh - sw - m : rx + rw - sw - m;
        y = vertical ? -rx - rw + d : ry + rh - sh - m;
        break;
    default:
        // An unknown position gives an empty rectangle, though the angle may already be 90.
        return {};
    }
    return QRectF(x, y, sw, sh);
}

QImage PrintDialogUtility::newBrokenCGImage()
{
    const QString path =
        PrintHelperBundle::pathForResource(QStringLiteral("FolderView_Thumbnail_DecodeFailed_N"), QStringLiteral("png"));
    return path.isEmpty() ? QImage() : CGImageUtility::newCGImageAtPath(path);
}

QImage PrintDialogUtility::newBrokenNSImage()
{
    const QString path =
        PrintHelperBundle::pathForResource(QStringLiteral("FolderView_Thumbnail_DecodeFailed_N"), QStringLiteral("png"));
    return path.isEmpty() ? QImage() : NSImageUtility::newNSImageAtPath(path);
}

QImage PrintDialogUtility::newLoadingImage(const QSize& size)
{
    if (size.isEmpty())
        return {};
    // The same picture for every slot of a page, at every change of a setting: drawn once for
    // a size.
    static std::mutex lock;
    static QSize drawnSize;
    static QImage drawn;
    // Held while drawing too, so a second caller waits and then finds the finished picture. One
    // size is remembered at a time, and a different size replaces it.
    std::lock_guard guard(lock);
    if (size == drawnSize && !drawn.isNull())
        return drawn;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xd4, 0xd4, 0xd4));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x9a, 0x9a, 0x9a));
    // The radius is a fortieth of the shorter side: 7.5 for 400 by 300, with centres 26.25 apart.
    // Below a shorter side of 60 the minimum of 1.5 keeps the dots visible.
    const double radius = std::max(1.5, std::min(size.width(), size.height()) / 40.0);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    for (int i = -1; i <= 1; ++i)
        painter.drawEllipse(centre + QPointF(i * radius * 3.5, 0), radius, radius);
    // Painting ends before the image is shared with the cache; copying a QImage with an active
    // painter forces a deep copy.
    painter.end();
    drawnSize = size;
    drawn = image;
    return image;
}

QSizeF PrintDialogUtility::dateTextSize(const QFont& font, const QString& text)
{
    // Measured on a device of 72 dots per inch, where a point of the font is one unit.
    static const QImage pointDevice = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // QImage stores whole dots per metre: 72 per inch is 2834.6, rounded to 2835, which Qt
        // turns back into 72.
        image.setDotsPerMeterX(int(std::lround(72 / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(72 / 0.0254)));
        return image;
    }();
    return QFontMetricsF(font, &pointDevice).size(Qt::TextSingleLine, text);
}

void PrintDialogUtility::drawDateText(QPainter& painter, const QRectF& box, const QString& text,
                                      const DateAttributes& attributes)
{
    // The painter sizes fonts by its device's resolution (1200 dots per inch for a printed
    // page, whose painter already draws in points): undo that, so that a point of the font is
    // one unit of the drawing.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 72;
    // At 1200 dots per inch k is 16.67: a 40 point font becomes 666.7 units high, and the scale of
    // 1/k brings it back to 40. The box is multiplied by k below so that it ends up where the
    // caller put it.
    const double k = dpi > 0 ? dpi / 72.0 : 1.0;
    painter.save();
    painter.scale(1.0 / k, 1.0 / k);
    painter.setFont(attributes.font);
    painter.setPen(attributes.color);
    // The box was measured at 72 dots per inch and glyph widths can differ slightly at another
    // resolution, so clipping is off to keep the last character whole.
    painter.drawText(QRectF(box.x() * k, box.y() * k, box.width() * k, box.height() * k),
                     Qt::AlignCenter | Qt::TextDontClip, text);
    painter.restore();
}

uint32_t PrintDialogUtility::mendraFlags()
{
    PrinterSettingTreeValue* values = settings();
    // The basic correction is requested even when no dialog is open; the settings just add to it.
    uint32_t flags = kMendraCorrect;
    if (values && values->useRedEyeCorrectionValue().toBool())
        flags |= kMendraRedEye;
    if (values && values->useExifCorrectionValue().toBool())
        flags |= kMendraUseExif;
    return flags;
}

namespace {

// The engine's pass over a bitmap made for it; the picture handed on in the form the load
// pipeline gives, null when the engine refuses.
QImage mendraCorrected(QImage bitmap, BITMAPINFOHEADER* header, uchar* pixels, const QByteArray& app1, uint32_t flags)
{
    // The engine writes through the raw pointer, which must still refer to this bitmap's buffer. A
    // call that detaches the bitmap before the engine runs, such as bits(), would leave the
    // corrections in a buffer that is not returned.
    bool corrected = !bitmap.isNull() && header && pixels;
    // The engine corrects the picture's own pixels in place.
    if (corrected
        && Mendra(nullptr, flags, 8, 0, header, pixels, app1.isEmpty() ? nullptr : app1.constData(),
                  uint32_t(app1.size()), 0, 0, 100, 0)
            != kMendraOK)
        corrected = false;
    // Done on success and on failure alike. This function takes the header over, so the caller
    // must not use or release it afterwards.
    MendraUtility::releaseBitmapInfoHeader(header);
    if (!corrected)
        return {};
    return bitmap.convertToFormat(bitmap.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace

QImage PrintDialogUtility::newMendraCorrectedImage(const QImage& image, const QByteArray& app1, uint32_t flags)
{
    // Both start as null so that a bitmap that could not be made is caught by the check in
    // mendraCorrected, and the engine is not called. No settings are read here; the flags come in
    // as an argument.
    BITMAPINFOHEADER* header = nullptr;
    uchar* pixels = nullptr;
    QImage bitmap = MendraUtility::newNSImageWithBitmapInfoHeaderFromCGImage(image, nullptr, &header, &pixels, 0, 0);
    return mendraCorrected(bitmap, header, pixels, app1, flags);
}
