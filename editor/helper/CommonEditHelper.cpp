/*
 * Collects the helpers the print editor shares: date texts, file checks and locks, random file
 * names, page scales, the invalid-image warning, the paper table, and rotation of points. Most
 * functions depend on their arguments alone, but some keep state for the whole process in the
 * globals below. The warning is collected in steps: images are added as they fail, then one call
 * shows them together and resets the state. The paper table is created on first use and kept.
 * Those two share one recursive lock, while the scales are plain globals.
 */
#include "editor/helper/CommonEditHelper.h"

#include "common/contract/IDiraVudeMessage.h"
#include "common/image/NSImageUtility.h"
#include "common/ui/MessageUtility.h"
#include "common/ui/UiText.h"
#include "common/util/FileUtility.h"
#include "editor/main/ResourceSelector.h"
#include "common/contract/IGXPaperSizeLookup.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QTimeZone>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>

namespace {

float g_pageScale = 0.0f;
// Stays 0 by 0 until setPageScale first gets a preview with a real size, so a caller must not
// divide by it before then.
QSizeF g_integralPreviewScale(0, 0);
float g_lastViewScale = 1.0f;
bool g_showInvalidImageMessage = false;
QStringList g_invalidImageNames;
std::unique_ptr<platform::Object> g_paperSizeResources;

// Recursive, so a thread that holds it may call another locked function here. Being a local
// static, it is built on first use and does not depend on the order in which globals are set up.
std::recursive_mutex& classLock()
{
    static std::recursive_mutex lock;
    return lock;
}

constexpr double kPi = 3.14159265358979323846;

} // namespace

// ---- Dates -------------------------------------------------------------------------------------

QDateTime CommonEditHelper::dateFromImage(const QString& imagePath)
{
    const auto info = FileUtility::getFileInformationDictionary(imagePath);
    if (!info)
        return {};
    // A missing entry turns into an invalid date, the same result as an unreadable file, so
    // callers need only one check.
    return info->value(QStringLiteral("fileDateTime")).toDateTime();
}

QString CommonEditHelper::makeSlotDateString(const QString& imagePath)
{
    return localizedDateString(dateFromImage(imagePath), kDateStyleShort);
}

// An invalid date gives a null string, while the style for no date gives an empty one that is not
// null. Medium and long share a pattern with a fixed order of month, day and year; only the month
// name follows the locale. Unknown styles use the locale's long format.
QString CommonEditHelper::localizedDateString(const QDateTime& date, int dateStyle)
{
    if (!date.isValid())
        return {};
    const QLocale locale;
    const QDate day = date.date();
    switch (dateStyle) {
    case kDateStyleNone:
        return QStringLiteral("");
    case kDateStyleShort:
        return locale.toString(day, QLocale::ShortFormat);
    case kDateStyleMedium:
    case kDateStyleLong:
        return locale.toString(day, QStringLiteral("MMMM d, yyyy"));
    default:
        return locale.toString(day, QLocale::LongFormat);
    }
}

// Returns the time of day alone, on a 24-hour clock and in local time: noon UTC reads 21:00:00
// where the local zone is nine hours ahead. An invalid date gives a null string.
QString CommonEditHelper::standardNotationDateString(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    return date.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

// An empty path counts as missing data. The user is told only if a message object is given; the
// result is the same without one.
bool CommonEditHelper::checkProposalDataExist(IDiraVudeMessage* message, const QString& path)
{
    if (!path.isEmpty() && QFileInfo::exists(path))
        return true;
    if (message)
        message->showMessage(ResourceSelector::frameworkLocalizedString(QStringLiteral("ProposalDataDeleted")),
                             ResourceSelector::frameworkLocalizedString(QStringLiteral("CommonEdit_00110")),
                             QString(), QString(), 0);
    return false;
}

void CommonEditHelper::setLockToFile(const QString& path, bool lock)
{
    // The lock is the write permission of everyone; the owner's read stays.
    QFileDevice::Permissions perms = QFile::permissions(path);
    // No permissions at all is what Qt reports for a file it cannot find, so there is nothing to
    // change.
    if (perms == QFileDevice::Permissions())
        return;
    const QFileDevice::Permissions write = QFileDevice::WriteOwner | QFileDevice::WriteUser
                                           | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Unlocking does not undo locking exactly, as write permission returns to the owner only: a
    // file with mode 0666 becomes 0444 when locked and 0644 when unlocked.
    if (lock)
        perms &= ~write;
    else
        perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    QFile::setPermissions(path, perms);
}

// ---- Random names --------------------------------------------------------------------------------

QString CommonEditHelper::randomString()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    QString out;
    out.reserve(8);
    // The table holds 26 + 26 + 10 = 62 characters, so the remainder runs from 0 to 61 and never
    // reaches the terminating zero. Changing the table means changing this number too.
    for (int i = 0; i < 8; ++i)
        out.append(QLatin1Char(kChars[std::rand() % 62]));
    return out;
}

// Tries names until one is free. The extension is given without its dot, and without a folder the
// name is checked against the current directory. The file is not created here, so the name is not
// reserved for the caller.
QString CommonEditHelper::randomStringWithPath(const QString& folder, const QString& prefix, const QString& extension)
{
    std::srand(unsigned(std::time(nullptr)));
    for (;;) {
        QString name = randomString();
        if (!prefix.isEmpty())
            name = prefix + name;
        if (!extension.isEmpty())
            name += QLatin1Char('.') + extension;
        if (!folder.isEmpty())
            name = folder + QLatin1Char('/') + name;
        // exists follows links and is false for a link whose target is gone, so links are tested
        // separately; otherwise such a name would count as free.
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

// ---- Image files -----------------------------------------------------------------------------------

bool CommonEditHelper::isSupportedFileType(const QString& path)
{
    return FileUtility::isJpgFile(path) || FileUtility::isPngFile(path) || FileUtility::isTifFile(path);
}

// Stricter than the drop check: the file must exist, be visible and readable, and yield an image
// size with both sides above zero. The cheap tests come first, so the image is looked at only when
// they pass.
bool CommonEditHelper::isValidImageFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path) || FileUtility::isHiddenFileAtPath(path)
        || !FileUtility::hasReadablePermissionAtPath(path))
        return false;
    return !NSImageUtility::imageSizeAtPath(path).isEmpty();
}

bool CommonEditHelper::isValidDropFile(const QString& path)
{
    return isSupportedFileType(path) && !FileUtility::isHiddenFileAtPath(path);
}

// ---- Page scale ------------------------------------------------------------------------------------

void CommonEditHelper::setPageScale(float scale, const QSizeF& previewFrameSize)
{
    // The scale is stored even when the preview has no size, so pageScale may be newer than the
    // integral scale.
    g_pageScale = scale;
    const float w = float(previewFrameSize.width());
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // sizes.
    const float h = float(previewFrameSize.height());
    // Without a preview the quotient has no meaning: the last good value stays.
    if (!(w > 0.0f) || !(h > 0.0f))
        return;
    // Adjusts the scale for each axis so that the scaled preview covers whole pixels. With a width
    // of 333 and a scale of 0.5, 166.5 is cut to 166 and the factor becomes 166 / 333, about
    // 0.4985.
    g_integralPreviewScale = QSizeF(std::floor(w * scale) / w, std::floor(scale * h) / h);
}

float CommonEditHelper::pageScale()
{
    return g_pageScale;
}

void CommonEditHelper::setLastViewScale(float scale)
{
    g_lastViewScale = scale;
}

float CommonEditHelper::lastViewScale()
{
    return g_lastViewScale;
}

QSizeF CommonEditHelper::integralPreviewScale()
{
    return g_integralPreviewScale;
}

QImage CommonEditHelper::imageFromView(QWidget* view, const QSizeF& size)
{
    if (!view || view->width() <= 0 || view->height() <= 0 || size.width() < 1 || size.height() < 1)
        return {};
    // The larger ratio makes the view cover the whole image, and what sticks out is cut off. A
    // view of 200 by 100 drawn into 100 by 100 has the ratios 0.5 and 1, so it is drawn at 1 and
    // its right half is lost. The factor stays available through lastViewScale.
    const float s = float(std::max(size.width() / view->width(), size.height() / view->height()));
    setLastViewScale(s);
    // Drawn in place: the view keeps its parent and position.
    QImage image(int(size.width()), int(size.height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(s, s);
    // Asking for the children only leaves out the window background, so uncovered areas keep the
    // transparent fill.
    view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return image;
}

// The palette's own name is replaced on each call, but a control at any depth gets its tooltip
// only if it has no name yet. Names set by hand therefore survive, and a tooltip changed later is
// not picked up.
void CommonEditHelper::nameControlsByToolTip(QWidget* palette, const QString& name)
{
    if (!palette)
        return;
    palette->setAccessibleName(name);
    for (QWidget* control : palette->findChildren<QWidget*>())
        if (control->accessibleName().isEmpty() && !control->toolTip().isEmpty())
            control->setAccessibleName(control->toolTip());
}

// ---- Invalid-image warning ---------------------------------------------------------------------------

void CommonEditHelper::setNeedsShowInvalidImageMessage(bool needed)
{
    std::lock_guard<std::recursive_mutex> guard(classLock());
    g_showInvalidImageMessage = needed;
    // Withdrawing the warning also forgets the names, so they cannot turn up in a later one.
    if (!needed)
        g_invalidImageNames.clear();
}

void CommonEditHelper::addInvalidImage(const QString& path)
{
    std::lock_guard<std::recursive_mutex> guard(classLock());
    g_showInvalidImageMessage = true;
    const QString name = shownImageName(path);
    // A name is listed once, however often its image fails. An image without a name to show still
    // raises the flag, which leads to the general message.
    if (!name.isEmpty() && !g_invalidImageNames.contains(name))
        g_invalidImageNames.append(name);
}

bool CommonEditHelper::needsShowInvalidImageMessage()
{
    std::lock_guard<std::recursive_mutex> guard(classLock());
    return g_showInvalidImageMessage;
}

void CommonEditHelper::showInvalidImageMessageIfNeeded(QWidget* parentWindow)
{
    std::lock_guard<std::recursive_mutex> guard(classLock());
    if (!g_showInvalidImageMessage)
        return;
    // Flag and names are taken before anything is shown. The lock lets the same thread in again,
    // so a call made while the message is up finds the flag down and does not show it twice.
    g_showInvalidImageMessage = false;
    const QStringList names = std::exchange(g_invalidImageNames, {});
    if (names.isEmpty()) {
        MessageUtility::showMessageWithID(0x40000007, parentWindow);
    } else {
        MessageUtility::showMessage(ResourceSelector::frameworkLocalizedString(QStringLiteral("InvalidImagesNamedMessage"))
                                        .arg(uitext::namedList(names)),
                                    ResourceSelector::frameworkLocalizedString(QStringLiteral("CommonEdit_00110")),
                                    QString(), QString(), MessageUtility::kIconWarning, parentWindow);
    }
    g_showInvalidImageMessage = false;
}

// ---- Paper table -----------------------------------------------------------------------------------

IGXPaperSizeLookup* CommonEditHelper::sharedPaperSizeResources()
{
    std::lock_guard<std::recursive_mutex> guard(classLock());
    if (!g_paperSizeResources) {
        const auto main = platform::Bundle::mainBundle();
        if (!main)
            return nullptr;
        const auto bundle =
            platform::Bundle::open(QDir(main->bundlePath()).filePath(QStringLiteral("PlugIns/kslmqprinthelper.plugin")));
        if (!bundle || !bundle->load())
            return nullptr;
        g_paperSizeResources = platform::ClassRegistry::create(QStringLiteral("GXPaperSizeResources"));
    }
    // Gives null as well when the object could not be created or does not offer the lookup
    // interface.
    return dynamic_cast<IGXPaperSizeLookup*>(g_paperSizeResources.get());
}

std::shared_ptr<const EditPaperSize> CommonEditHelper::paperSizeForPaperName(const QString& paperName)
{
    IGXPaperSizeLookup* table = sharedPaperSizeResources();
    if (!table || paperName.isEmpty())
        return nullptr;
    const QSizeF mm100 = table->paperSizeMM100(paperName);
    // An unknown paper shows as a size with a side of zero or less and gives null, so callers must
    // test the result.
    if (mm100.isEmpty())
        return nullptr;
    return std::make_shared<const EditPaperSize>(
        paperName, LengthUnitConverter(mm100.width(), LengthUnitConverter::kMM100),
        LengthUnitConverter(mm100.height(), LengthUnitConverter::kMM100), table->localizedPaperName(paperName));
}

// ---- Numbers and classes -----------------------------------------------------------------------------

qint64 CommonEditHelper::integerValueOfString(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < n && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Tested before multiplying, because signed overflow is undefined. A number too large for
        // 64 bits ends at the largest or smallest value according to its sign.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Types are matched as single values, not as a mask, so a combination such as 3 gives an empty
// name.
QString CommonEditHelper::controllerClassWithType(qint32 objectType)
{
    switch (objectType) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
        return QStringLiteral("SlotViewController");
    case 32:
        return QStringLiteral("TextBoxViewController");
    default:
        return {};
    }
}

// Menu tags use the same numbers as object types with another meaning: 2 is a text box here but a
// slot above, so the two must not be exchanged.
QString CommonEditHelper::controllerClassWithMenuID(qint32 menuTag)
{
    switch (menuTag) {
    case 1:
        return QStringLiteral("SlotViewController");
    case 2:
    case 4:
    case 8:
    case 16:
        return QStringLiteral("TextBoxViewController");
    default:
        return {};
    }
}

// ---- Rotation ------------------------------------------------------------------------------------

QPointF CommonEditHelper::getRotatePoint(const QPointF& center, const QPointF& point, float degree)
{
    const float r = float(degree * kPi / 180.0);
    const float s = std::sin(r);
    const float k = std::cos(r);
    const float dx = float(point.x() - center.x());
    const float dy = float(point.y() - center.y());
    return QPointF(float(center.x() + dx * k - dy * s), float(center.y() + dy * k + dx * s));
}

// The rectangle turns around its top left corner, not its middle, so that corner never moves. For
// a rectangle at 10, 20 of 100 by 50 turned by 90 degrees, the right top goes to 10, 120, the left
// bottom to -40, 20 and the right bottom to -40, 120. Corners passed as null are skipped.
void CommonEditHelper::getRectangleCornersPoint(const QRectF& rect, float rotation, QPointF* leftTop,
                                                QPointF* rightTop, QPointF* leftBottom, QPointF* rightBottom)
{
    const QPointF origin = rect.topLeft();
    if (leftTop)
        *leftTop = origin;
    if (rightTop)
        *rightTop = getRotatePoint(origin, QPointF(rect.x() + rect.width(), rect.y()), rotation);
    if (leftBottom)
        *leftBottom = getRotatePoint(origin, QPointF(rect.x(), rect.y() + rect.height()), rotation);
    if (rightBottom)
        *rightBottom = getRotatePoint(origin, QPointF(rect.x() + rect.width(), rect.y() + rect.height()), rotation);
}
