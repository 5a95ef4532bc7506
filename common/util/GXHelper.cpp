#include "common/util/GXHelper.h"

#include "common/util/FileAttributes.h"
#include "common/util/SafeFileOperations.h"

#include "platform/core/ClassRegistry.h"
#include "platform/print/PrinterQueues.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QStorageInfo>
#include <QWidget>

#include <cerrno>
#include <cmath>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>

namespace {

// --- Process-wide state ---------------------------------------------------------------------

std::mutex g_attachLock;
qint32 g_attachCounter = 0;

std::mutex g_inclusionLock;
QHash<QString, QSet<QString>>& inclusions()
{
    static auto* table = new QHash<QString, QSet<QString>>;
    return *table;
}

QPointer<QObject> g_cursorResponder;

class EventMonitor : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!m_window || !m_target || !m_handler)
            return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || widget->window() != m_window.data())
            return false;
        // A copy: the handler may end the capture while it runs.
        const GXHelper::EventCaptureHandler handler = m_handler;
        return handler(receiver, event);
    }

    QPointer<QWidget> m_window;
    QPointer<QObject> m_target;
    GXHelper::EventCaptureHandler m_handler;
};

EventMonitor* g_monitor = nullptr;
// The capture is kept apart from the monitor, so that a capture set before monitoring starts
// is honoured once it does.
QPointer<QWidget> g_captureWindow;
QPointer<QObject> g_captureTarget;
GXHelper::EventCaptureHandler g_captureHandler;

void applyCapture()
{
    if (!g_monitor)
        return;
    g_monitor->m_window = g_captureWindow;
    g_monitor->m_target = g_captureTarget;
    g_monitor->m_handler = g_captureHandler;
}

// Leading digits of a text, or none.
std::optional<quint32> leadingNumber(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n).isDigit() && text.at(n).unicode() < 128)
        ++n;
    if (n == 0 || n > 9)
        return std::nullopt;
    return text.left(n).toUInt();
}

QString trimmedName(const QString& name)
{
    if (name.isEmpty())
        return {};
    qsizetype start = 0;
    while (start < name.size() && name.at(start) == QLatin1Char(' '))
        ++start;
    qsizetype end = name.size();
    while (end > start && (name.at(end - 1) == QLatin1Char(' ') || name.at(end - 1) == QChar(0x3000)))
        --end;
    if (end <= start)
        return {};
    return name.mid(start, end - start);
}

// Folders that are bundles of one kind or another: the library does not look inside them.
bool isPackage(const QString& path)
{
    static const QStringList kPackageExtensions { QStringLiteral("app"), QStringLiteral("bundle"),
                                                  QStringLiteral("plugin"), QStringLiteral("framework") };
    return kPackageExtensions.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

QString blockDeviceFolder(const QString& path)
{
    const QStorageInfo storage(path);
    if (!storage.isValid())
        return {};
    const QString device = QFileInfo(QString::fromLocal8Bit(storage.device())).canonicalFilePath();
    if (!device.startsWith(QLatin1String("/dev/")))
        return {};
    return QFileInfo(QLatin1String("/sys/class/block/") + QFileInfo(device).fileName()).canonicalFilePath();
}

bool readRemovableFlag(const QString& blockFolder)
{
    // A partition has no flag of its own: its disk, one folder up, has.
    for (const QString& folder : { blockFolder, QFileInfo(blockFolder).absolutePath() }) {
        QFile flag(folder + QLatin1String("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

} // namespace

// --- System version ---------------------------------------------------------------------------

bool GXHelper::isLeopardLater()
{
    return true;
}

bool GXHelper::isSnowLeopardLater()
{
    return true;
}

bool GXHelper::isLionLater()
{
    return true;
}

qint32 GXHelper::makeOSVersion(quint32 major, quint32 minor, quint32 build)
{
    return qint32((major << 16) | (minor << 8) | build);
}

QString GXHelper::systemVersionText()
{
    QFile release(QStringLiteral("/etc/os-release"));
    if (release.open(QIODevice::ReadOnly)) {
        for (const QByteArray& raw : release.readAll().split('\n')) {
            const QByteArray line = raw.trimmed();
            if (line.startsWith("VERSION_ID=")) {
                QString value = QString::fromUtf8(line.mid(11));
                value.remove(QLatin1Char('"'));
                value.remove(QLatin1Char('\''));
                if (!value.isEmpty())
                    return QStringLiteral("Version ") + value;
            }
        }
    }
    utsname names {};
    if (::uname(&names) == 0)
        return QStringLiteral("Version ") + QString::fromLocal8Bit(names.release);
    return {};
}

qint32 GXHelper::osVersionValueOfText(const QString& text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return 0;
    QString number = words.at(1);
    const qsizetype paren = number.indexOf(QChar(0xFF08));
    if (paren >= 0)
        number.truncate(paren);
    const QStringList parts = number.split(QLatin1Char('.'));
    const auto major = leadingNumber(parts.value(0));
    const auto minor = leadingNumber(parts.value(1));
    const auto build = (major && minor) ? leadingNumber(parts.value(2)) : std::nullopt;
    const quint32 ma = major.value_or(0) & 0x7FFF;
    const quint32 mi = minor.value_or(0) & 0xFF;
    const quint32 bu = build.value_or(0) & 0xFF;
    return makeOSVersion(ma, mi, bu);
}

void GXHelper::osVersionValue(qint32* version)
{
    if (version)
        *version = osVersionValueOfText(systemVersionText());
}

// --- File manager -----------------------------------------------------------------------------

std::optional<QVariantMap> GXHelper::getFileAttribute(const QString& path, bool)
{
    if (path.isNull())
        return std::nullopt;
    // The attributes of the item itself, as the newer calls give them whatever the flag.
    return fileattr::read(path, false);
}

std::optional<QStringList> GXHelper::contentsOfDirectoryAtPath(const QString& path)
{
    if (path.isNull())
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.isDir())
        return std::nullopt;
    QDir dir(path);
    if (!dir.isReadable())
        return std::nullopt;
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
}

bool GXHelper::createDirectoryAtPath(const QString& path, bool withIntermediateDirectories, const QVariantMap& attributes)
{
    if (path.isEmpty())
        return false;
    const QVariant modeValue = attributes.value(QLatin1String(fileattr::kPosixPermissions));
    const int mode = modeValue.isValid() ? (modeValue.toInt() & 07777) : -1;
    return SafeFileOperations::makeFolder(path, withIntermediateDirectories, mode);
}

// --- Folders and files ------------------------------------------------------------------------

bool GXHelper::isSupportedDirectory(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    // A link is an alias: the library follows the folder itself, not a way to it.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const QString clean = QDir::cleanPath(path);
    const QString name = QFileInfo(clean).fileName();
    if (clean != QLatin1String("/") && (isPackage(clean) || name.startsWith(QLatin1Char('.'))))
        return false;
    // The system's own folders, and on this system its virtual file systems and boot and
    // library folders: no photos live there, and /proc alone would list every process.
    static const QStringList kSystemFolders {
        QStringLiteral("/bin"),   QStringLiteral("/dev"),   QStringLiteral("/etc"),        QStringLiteral("/sbin"),
        QStringLiteral("/tmp"),   QStringLiteral("/usr"),   QStringLiteral("/var"),        QStringLiteral("/automount"),
        QStringLiteral("/Network"), QStringLiteral("/net"), QStringLiteral("/proc"),       QStringLiteral("/sys"),
        QStringLiteral("/boot"),  QStringLiteral("/lib"),   QStringLiteral("/lib32"),      QStringLiteral("/lib64"),
        QStringLiteral("/libx32"), QStringLiteral("/snap"), QStringLiteral("/lost+found")
    };
    return !kSystemFolders.contains(path);
}

bool GXHelper::isContainsUnSupportedDirectory(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        if (current == QLatin1String("/Volumes"))
            continue;
        if (!isSupportedDirectory(current))
            return true;
    }
    return false;
}

QStringList GXHelper::supportedFileExtensionsArray()
{
    return { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"), QStringLiteral("tiff"),
             QStringLiteral("png"), QStringLiteral("pdf"), QStringLiteral("mov"), QStringLiteral("mp4") };
}

bool GXHelper::isImageFile(const QString& path)
{
    static const QStringList kImageExtensions { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("tif"),
                                                QStringLiteral("tiff"), QStringLiteral("png") };
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    return kImageExtensions.contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

bool GXHelper::isRemovableDisk(const char* path)
{
    if (!path)
        return false;
    const QString folder = blockDeviceFolder(QString::fromLocal8Bit(path));
    return !folder.isEmpty() && readRemovableFlag(folder);
}

bool GXHelper::isOpticalDisk(const char* path)
{
    if (!path || !isRemovableDisk(path))
        return false;
    const QStorageInfo storage(QString::fromLocal8Bit(path));
    if (!storage.isValid() || !storage.isReadOnly())
        return false;
    struct statvfs fs {};
    return ::statvfs(path, &fs) == 0 && fs.f_bfree == 0;
}

// --- Names ------------------------------------------------------------------------------------

QString GXHelper::correctPersonName(const QString& name)
{
    return trimmedName(name);
}

QString GXHelper::correctEventName(const QString& name)
{
    return trimmedName(name);
}

QString GXHelper::correctWorkshopName(const QString& name)
{
    return trimmedName(name);
}

QString GXHelper::correctFileName(const QString& name)
{
    return name.isEmpty() ? QString() : name;
}

QString GXHelper::correctFolderName(const QString& name)
{
    return name.isEmpty() ? QString() : name;
}

bool GXHelper::isSurrogate(char16_t high, char16_t low)
{
    return high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF;
}

quint64 GXHelper::indexOfUnArrayObjectString(const QStringList& reference, const QStringList& investigation)
{
    for (qsizetype i = 0; i < investigation.size(); ++i) {
        if (!reference.contains(investigation.at(i)))
            return quint64(i);
    }
    return kNotFound;
}

void GXHelper::registerInterfaceInclusion(const QString& interfaceName, const QString& includedName)
{
    std::lock_guard guard(g_inclusionLock);
    inclusions()[interfaceName].insert(includedName);
}

bool GXHelper::conformsToAddOnInterface(const QString& interfaceName, const QString& protocolName)
{
    if (!platform::ClassRegistry::interfaceExists(interfaceName))
        return false;
    std::lock_guard guard(g_inclusionLock);
    // Walk the inclusions breadth first; the visited set ends any cycle.
    QSet<QString> seen;
    QStringList pending { interfaceName };
    while (!pending.isEmpty()) {
        const QString current = pending.takeFirst();
        if (current == protocolName)
            return true;
        if (seen.contains(current))
            continue;
        seen.insert(current);
        for (const QString& included : inclusions().value(current))
            pending.append(included);
    }
    return false;
}

QVariant GXHelper::objectWithDictionary(const QVariantMap& dictionary, const QString& key)
{
    const QVariant value = dictionary.value(key);
    if (value.isNull() || value.metaType().id() == QMetaType::Nullptr)
        return {};
    return value;
}

QStringList GXHelper::separateStartParameter(const QString& text)
{
    QStringList words;
    QString buffer;
    bool quoted = false;
    auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
    for (const QChar c : text) {
        if (quoted) {
            if (isQuote(c)) {
                words.append(buffer);
                buffer.clear();
                quoted = false;
            } else {
                buffer.append(c);
            }
        } else if (isQuote(c) && buffer.isEmpty()) {
            quoted = true;
        } else if (c == QLatin1Char(' ')) {
            if (!buffer.isEmpty()) {
                words.append(buffer);
                buffer.clear();
            }
        } else {
            buffer.append(c);
        }
    }
    if (!buffer.isEmpty())
        words.append(buffer);
    return words;
}

// --- Main-thread attachment -------------------------------------------------------------------

void GXHelper::attachMainThreadFromWorkerThread()
{
    std::lock_guard guard(g_attachLock);
    ++g_attachCounter;
}

void GXHelper::detachMainThreadFromWorkerThread()
{
    std::lock_guard guard(g_attachLock);
    if (g_attachCounter > 0)
        --g_attachCounter;
}

bool GXHelper::isMainThreadAttachedFromWorkerThread()
{
    std::lock_guard guard(g_attachLock);
    return g_attachCounter > 0;
}

// --- Coordinates ------------------------------------------------------------------------------

QPointF GXHelper::convertScreenPointFromWindow(const QPointF& point, const QWidget* window)
{
    if (!window)
        return {};
    return window->mapToGlobal(point);
}

QPointF GXHelper::convertScreenPointToWindow(const QPointF& point, const QWidget* window)
{
    if (!window)
        return {};
    return window->mapFromGlobal(point);
}

QPointF GXHelper::currentMouseLocationInView(const QWidget* view, bool correctY)
{
    if (!view)
        return {};
    QPointF location = view->mapFromGlobal(QPointF(QCursor::pos()));
    // The correction asks for the row of pixels under the mouse; with a top-left origin that
    // is the whole part of y.
    if (correctY)
        location.setY(std::floor(location.y()));
    return location;
}

QPointF GXHelper::centerLocationInScreen(const QScreen* screen, const QSizeF& size)
{
    const QSizeF screenSize = screen ? QSizeF(screen->geometry().size()) : QSizeF(0, 0);
    return QPointF((screenSize.width() - size.width()) * 0.5, (screenSize.height() - size.height()) * 0.5);
}

// --- Cursor responder -------------------------------------------------------------------------

void GXHelper::setCursorResponder(QObject* responder)
{
    if (g_cursorResponder.data() == responder)
        return;
    if (auto* previous = dynamic_cast<ICursorResponder*>(g_cursorResponder.data()))
        previous->cursorResponderWillChange(responder);
    g_cursorResponder = responder;
}

bool GXHelper::hasCursorResponder(const QObject* object)
{
    return object && g_cursorResponder.data() == object;
}

void GXHelper::resetCursorResponder()
{
    setCursorResponder(nullptr);
}

// --- Event monitoring -------------------------------------------------------------------------

void GXHelper::startEventMonitoring()
{
    endEventMonitoring();
    auto* app = QCoreApplication::instance();
    if (!app)
        return;
    g_monitor = new EventMonitor;
    applyCapture();
    app->installEventFilter(g_monitor);
}

void GXHelper::endEventMonitoring()
{
    if (!g_monitor)
        return;
    if (auto* app = QCoreApplication::instance())
        app->removeEventFilter(g_monitor);
    delete g_monitor;
    g_monitor = nullptr;
    endEventCapture();
}

void GXHelper::startEventCapture(QWidget* window, QObject* target, EventCaptureHandler handler)
{
    g_captureWindow = window;
    g_captureTarget = target;
    g_captureHandler = std::move(handler);
    applyCapture();
}

void GXHelper::endEventCapture()
{
    g_captureWindow = nullptr;
    g_captureTarget = nullptr;
    g_captureHandler = nullptr;
    applyCapture();
}

// --- Printers ---------------------------------------------------------------------------------

// The scheduler's queues as the print engine lists them (platform/print), so that a name
// found here is one the engine prints to.
namespace {

QString shownName(const platform::print::PrinterQueue& queue)
{
    return queue.info.isEmpty() ? queue.name : queue.info;
}

// These look-ups are asked from the window: a scheduler that says nothing is given up on
// after a few seconds, not the print engine's half-minute.
QList<platform::print::PrinterQueue> listedQueues()
{
    platform::print::PrinterWait wait;
    wait.timeoutMsec = 3000;
    return platform::print::PrinterQueues::list(nullptr, wait);
}

} // namespace

QString GXHelper::defaultPrinterName()
{
    for (const platform::print::PrinterQueue& queue : listedQueues()) {
        if (queue.isDefault)
            return shownName(queue);
    }
    return {};
}

QString GXHelper::queueNameByPrinterName(const QString& printerName)
{
    if (printerName.isEmpty())
        return {};
    for (const platform::print::PrinterQueue& queue : listedQueues()) {
        if (shownName(queue) == printerName)
            return queue.name;
    }
    return {};
}
