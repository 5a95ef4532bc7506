// Services every print dialog uses: status codes turned into message boxes (the engine's
// results converted first), the grayscale look of pictures and colours for the preview in
// three tones, where and how large the shooting-date stamp is drawn, and the placeholder
// picture of files that cannot be decoded. Settings come from the value object of the open
// dialog's settings tree.
//
// Message codes: top byte 0x78 warning, 0x7A information, 0x82 error; 1 means no message.
//
// Main thread: message boxes run there and the conversions read the open dialog.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>

class QPainter;
class QWidget;

class PrintDialogUtility {
public:
    PrintDialogUtility() = delete;

    // Message codes.
    static constexpr qint32 kSelectableImageCountOver = 0x78000001;
    static constexpr qint32 kNoPrinter = 0x78000002;
    static constexpr qint32 kPrinterDeleted = 0x78000003;
    static constexpr qint32 kFolderOrFilesChanged = 0x78000004;
    static constexpr qint32 kPrinterChanged = 0x78000006;
    static constexpr qint32 kPaperSizeNotSupported = 0x78000007;
    static constexpr qint32 kUnsupportedPdf = 0x7800000E;
    static constexpr qint32 kNoFileSelected = 0x7800000F;
    static constexpr qint32 kMixedFileFormat = 0x78000010;
    static constexpr qint32 kInvalidFileFormat = 0x78000011;
    static constexpr qint32 kPrinterAlreadyDeleted = 0x78000014;
    static constexpr qint32 kIncorrectImageFormat = 0x78000015;
    static constexpr qint32 kInvalidImageSelected = 0x78000016;
    // A printer that cannot be reached, or that stopped answering; formats with the printer's
    // name (the current printer's when none is given).
    static constexpr qint32 kPrinterNotAnswering = 0x78000017;
    static constexpr qint32 kPrinterUnreachable = 0x78000018;
    // The printer kept refusing the job as busy with another; the printer stopped answering
    // with the job begun, which is taken back once it answers again. Both format as above.
    static constexpr qint32 kPrinterBusy = 0x78000019;
    static constexpr qint32 kPrinterJobLeft = 0x7800001A;
    // A PDF whose owner does not allow printing; formats with its file name.
    static constexpr qint32 kPdfPrintingNotAllowed = 0x7800001B;
    // The print system (the scheduler) did not answer when Print was pressed; the dialog stays.
    static constexpr qint32 kPrintSystemNotAnswering = 0x7800001C;
    static constexpr qint32 kPrintGuide = 0x7A000001;
    static constexpr qint32 kPrintableDiscGuide = 0x7A000002;
    static constexpr qint32 kOutOfMemory = int(0x82000001u);
    static constexpr qint32 kOutOfDiskSpace = int(0x82000002u);
    static constexpr qint32 kPrintFailed = int(0x82000003u);
    static constexpr qint32 kTargetFileBroken = int(0x82000005u);

    // Balance of the monochrome look: 0 cool, 1 neutral, 2 warm.
    enum GrayBalance { kCool = 0, kNeutral = 1, kWarm = 2 };

    // --- Messages ---
    // Shows the message of a code; true when the dialog showing it must close (errors, and
    // the warnings "printer deleted" and "folder or files changed").
    static bool showMessage(qint32 code, const QVariant& object = {});
    static qint32 convertToPrintHelperMsgCode(qint32 code);
    // The text and icon the box of an already converted code shows; empty when none is shown.
    static QString messageText(qint32 code, const QVariant& object, int* iconType = nullptr);
    static void printHelperErrorMessage(qint32 code, const QVariant& object);
    static void printHelperWarningMessage(qint32 code, const QVariant& object);
    static void printHelperInformationMessage(qint32 code);
    static void showErrorMessageSheet(const QString& text);
    static void showAlertMessageSheet(const QString& text);
    static void showInformationMessageSheet(const QString& text);
    // The open dialog's window if visible, else its parent window if visible, else null.
    static QWidget* getMessageParent();

    // --- Monochrome look ---
    // The image itself while grayscale printing is off; its look in the settings' balance
    // when on (the image itself, after an error message, when that fails).
    static QImage convertMonochromeImage(const QImage& image);
    // The pixel conversion; false without an out-image. An image of another depth is drawn
    // into a 32-bit bitmap first; alpha is kept.
    static bool monochromeImage(const QImage& image, QImage* out, int balance);
    static QRgb monochromePixel(int red, int green, int blue, int balance);
    static QColor convertMonochromeColor(const QColor& color);
    // The tone tables of "PowTable.plist" (256 bytes each under "warmR" ... "coldB"); without
    // a table the tone formulas apply.
    static void loadPowTable();
    static void freePowTable();
    static void setPowTable(const QVariantMap& tables);

    // --- Dates and the stamp ---
    static bool isLangJapanese();
    static QFont dateTimeFontOfSize(double size);
    // The shooting date of a picture: EXIF original, else digitised, else the file's
    // modification date.
    static QDateTime getDateTimeWithFileFullPath(const QString& path);
    static QDateTime getDateTimeWithMetaData(const QVariantMap& metadata);
    static QDateTime dateFromFormatString(const QString& text);
    // The short localised date without time; empty for an invalid date.
    static QString createDateString(const QDateTime& date);
    static QString localizedDateString(const QDateTime& date);

    struct DateAttributes {
        QFont font;
        QColor color;
    };
    // The stamp's font (4 % of the page's longer edge times the size scale) and colour: the
    // settings' colour, in sRGB for print, in its grayscale look on screen while grayscale
    // printing is on.
    static DateAttributes dateAttributes(double longerEdge, bool forPrint);
    // 1.2, 1.0 or 0.7 for the date sizes 0, 1 and 2.
    static double dateTextSizeScale();
    static double dateTextSizeScale(int dateSize);
    // Where the stamp of `text` goes on a picture at `rect` (origin at the lower left, y up) of
    // a page whose longer edge is `longerEdge`. A vertical stamp answers its rectangle in the
    // frame turned by `*degree` (90), in which the caller draws after turning its drawing.
    static QRectF createDateRect(const QRectF& rect, const QString& text, const DateAttributes& attributes,
                                 double longerEdge, double* degree, bool forPrint);
    static QRectF createDateRect(const QRectF& rect, const QString& text, const DateAttributes& attributes,
                                 double longerEdge, double* degree, int orientation, int position);
    // The stamp's font sizes are in units of the drawing it goes into (page points on a printed
    // page, pixels of a preview), whatever the device's resolution: the text's size so
    // measured, and the text drawn centred in `box` of a painter whose y axis points down.
    static QSizeF dateTextSize(const QFont& font, const QString& text);
    static void drawDateText(QPainter& painter, const QRectF& box, const QString& text, const DateAttributes& attributes);

    // The settings' red-eye and EXIF choices as the engine's flags (read on the main thread).
    static uint32_t mendraFlags();
    // `image` (already turned upright) corrected by the engine with `flags` and the file's
    // EXIF segment `app1` (may be empty); null when the engine refuses. Any thread.
    static QImage newMendraCorrectedImage(const QImage& image, const QByteArray& app1, uint32_t flags);

    // The picture shown for files that cannot be decoded; null when the bundle is missing.
    static QImage newBrokenCGImage();
    static QImage newBrokenNSImage();
    // A sheet of `size` whose picture is still being read: pale grey with three dots, so that
    // it is never taken for a white page or a grey photo.
    static QImage newLoadingImage(const QSize& size);
};
