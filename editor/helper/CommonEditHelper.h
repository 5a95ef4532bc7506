// What many editor classes and the print-project add-ons share: date strings of images, the
// host's information panel, file locks, random names not yet taken, image-file checks, the
// process-wide page scale of the canvas, pictures of views, the one-shot warning about
// invalid images, the print plug-in's paper table, the page-object class of an object type,
// and turning points and rectangles. Class functions only.
//
// The invalid-image flag and the paper table are guarded by one recursive lock and may be
// used from any thread; everything else belongs to the main thread.
#pragma once

#include "editor/helper/EditPaperSize.h"

#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class EditViewBase;
class IDiraVudeMessage;
class IGXPaperSizeLookup;
class QWidget;

class CommonEditHelper {
public:
    CommonEditHelper() = delete;

    // Date styles of localizedDateString (the platform formatter's numbers).
    static constexpr int kDateStyleNone = 0;
    static constexpr int kDateStyleShort = 1;
    static constexpr int kDateStyleMedium = 2;
    static constexpr int kDateStyleLong = 3;
    static constexpr int kDateStyleFull = 4;

    // Dates.
    static QString makeSlotDateString(const QString& imagePath);
    // Null for an invalid date.
    static QString localizedDateString(const QDateTime& date, int dateStyle);
    static QString standardNotationDateString(const QDateTime& date);
    static QDateTime dateFromImage(const QString& imagePath);

    // Fills the host's information panel: the image's rows for an image path, the project's
    // rows for an empty one (or a path whose file is gone), and clears it for a null path.
    static void displayInformationData(const QString& imagePath, EditViewBase* editView);
    // The name a person knows a project's photo by: the name of the photo it was copied from
    // for a working copy (whose own name is made up), else the file's own name.
    static QString shownImageName(const QString& imagePath);
    // True when something exists at the path; otherwise tells the user through `message`
    // (when given) that the proposed work is gone.
    static bool checkProposalDataExist(IDiraVudeMessage* message, const QString& path);

    // The file's lock: read-only for everyone while locked (a user cannot set the file
    // system's immutable flag here). Errors are ignored.
    static void setLockToFile(const QString& path, bool lock);

    // Eight of "a".."z", "A".."Z", "1".."0".
    static QString randomString();
    // Reseeds the generator from the clock (seconds) on each call, then draws names until
    // nothing exists at folder/prefix+name.extension (each part only when given).
    static QString randomStringWithPath(const QString& folder, const QString& prefix, const QString& extension);

    // JPEG, PNG or TIFF by the extension.
    static bool isSupportedFileType(const QString& path);
    // Exists, is not hidden, can be read and decodes.
    static bool isValidImageFile(const QString& path);
    // Supported and not hidden; the file is not opened.
    static bool isValidDropFile(const QString& path);

    // The canvas scale and the per-axis scale that makes the scaled preview a whole number
    // of points wide and high. Without a preview (an empty frame size) the integral scale
    // keeps its last value.
    static void setPageScale(float scale, const QSizeF& previewFrameSize);
    static float pageScale();
    static void setLastViewScale(float scale);
    static float lastViewScale();
    static QSizeF integralPreviewScale();

    // The controls of a palette named for assistive tools by their tool tips (those that have
    // no name yet), the palette itself `name`.
    static void nameControlsByToolTip(QWidget* palette, const QString& name);

    // The view drawn into a picture of `size`; a null image for no view or an empty one.
    static QImage imageFromView(QWidget* view, const QSizeF& size);

    static void setNeedsShowInvalidImageMessage(bool needed);
    // The message is due and names the photo (by its file name) among those left out.
    static void addInvalidImage(const QString& path);
    static bool needsShowInvalidImageMessage();
    // Shows the pending warning once, over `parentWindow`.
    static void showInvalidImageMessageIfNeeded(QWidget* parentWindow);

    // The paper table of the print plug-in, loaded once; null while it cannot be loaded (a
    // failed load is tried again at the next call).
    static IGXPaperSizeLookup* sharedPaperSizeResources();
    // The paper of that name, or null for an unknown name or without the table.
    static std::shared_ptr<const EditPaperSize> paperSizeForPaperName(const QString& paperName);

    // The integer the text begins with, as stored numbers are read (leading blanks, a sign,
    // digits); 0 when it begins with none.
    static qint64 integerValueOfString(const QString& text);

    // Registered class names of the page-object controllers; empty for none.
    static QString controllerClassWithType(qint32 objectType);
    static QString controllerClassWithMenuID(qint32 menuTag);

    // `point` turned by `degree` about `center` (y downwards, as on the page).
    static QPointF getRotatePoint(const QPointF& center, const QPointF& point, float degree);
    // The corners of `rect` turned by `rotation` about its origin corner.
    static void getRectangleCornersPoint(const QRectF& rect, float rotation, QPointF* leftTop, QPointF* rightTop,
                                         QPointF* leftBottom, QPointF* rightBottom);
};
