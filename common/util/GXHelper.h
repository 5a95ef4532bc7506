// Small functions that many parts of the system share: system-version tests, the rules for
// folders the library may manage, name trimming, coordinates, the single cursor responder,
// the application-wide event monitor with a per-window capture, the count of worker threads
// waiting on the main thread, printer lookup, disk tests and a command-line word splitter.
// Class functions only; the state lives in process-wide variables.
#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <type_traits>

class QEvent;
class QScreen;
class QWidget;

// Optional method of a cursor responder: told before another object takes its place.
class ICursorResponder {
public:
    virtual ~ICursorResponder() = default;
    virtual void cursorResponderWillChange(QObject* newResponder) = 0;
};

class GXHelper {
public:
    GXHelper() = delete;

    // Answers true to swallow the event, false to let it go on to its receiver.
    using EventCaptureHandler = std::function<bool(QObject* receiver, QEvent* event)>;

    // System version. The tests for the versions the system was written against always hold.
    static bool isLeopardLater();
    static bool isSnowLeopardLater();
    static bool isLionLater();
    static qint32 makeOSVersion(quint32 major, quint32 minor, quint32 build);
    // The packed version of the running system; 0 when it cannot be read.
    static void osVersionValue(qint32* version);
    // The packed version of a human-readable version text ("Version 12.4 (...)"): the second
    // word, cut at U+FF08, read as numbers separated by ".".
    static qint32 osVersionValueOfText(const QString& text);
    // "Version " + the distribution's version (or the kernel release when it has none).
    static QString systemVersionText();

    // File manager.
    static std::optional<QVariantMap> getFileAttribute(const QString& path, bool traverseLink);
    static std::optional<QStringList> contentsOfDirectoryAtPath(const QString& path);
    // `attributes` may hold "NSFilePosixPermissions" for the new folders.
    static bool createDirectoryAtPath(const QString& path, bool withIntermediateDirectories,
                                      const QVariantMap& attributes = {});

    // Folders and files.
    static bool isSupportedDirectory(const QString& path);
    static bool isContainsUnSupportedDirectory(const QString& path);
    static QStringList supportedFileExtensionsArray();
    static bool isImageFile(const QString& path);
    static bool isRemovableDisk(const char* path);
    static bool isOpticalDisk(const char* path);

    // Names.
    static QString correctPersonName(const QString& name);
    static QString correctEventName(const QString& name);
    static QString correctWorkshopName(const QString& name);
    static QString correctFileName(const QString& name);
    static QString correctFolderName(const QString& name);
    static bool isSurrogate(char16_t high, char16_t low);
    // Index in `investigation` of its first string found nowhere in `reference`; all ones when
    // every string is found.
    static quint64 indexOfUnArrayObjectString(const QStringList& reference, const QStringList& investigation);
    static constexpr quint64 kNotFound = ~quint64(0);
    // True when the interface registered under `interfaceName` is `protocolName` or includes it.
    static bool conformsToAddOnInterface(const QString& interfaceName, const QString& protocolName);
    // Records that one interface includes another (use GX_REGISTER_INTERFACE_INCLUSION).
    static void registerInterfaceInclusion(const QString& interfaceName, const QString& includedName);
    static QVariant objectWithDictionary(const QVariantMap& dictionary, const QString& key);
    static QStringList separateStartParameter(const QString& text);

    // Worker threads waiting on a synchronous call into the main thread.
    static void attachMainThreadFromWorkerThread();
    static void detachMainThreadFromWorkerThread();
    static bool isMainThreadAttachedFromWorkerThread();

    // Coordinates (Qt's top-left origin on both sides).
    static QPointF convertScreenPointFromWindow(const QPointF& point, const QWidget* window);
    static QPointF convertScreenPointToWindow(const QPointF& point, const QWidget* window);
    // With `correctY` the position is the pixel row the mouse is on.
    static QPointF currentMouseLocationInView(const QWidget* view, bool correctY = false);
    // The origin that centres `size` in the screen, without the screen's own origin.
    static QPointF centerLocationInScreen(const QScreen* screen, const QSizeF& size);

    // The one cursor responder of the application (not held).
    static void setCursorResponder(QObject* responder);
    static bool hasCursorResponder(const QObject* object);
    static void resetCursorResponder();

    // Event monitoring (main thread).
    static void startEventMonitoring();
    static void endEventMonitoring();
    // Events for `window` go to `handler` while `target` lives; neither is held.
    static void startEventCapture(QWidget* window, QObject* target, EventCaptureHandler handler);
    static void endEventCapture();

    // Printers: the default printer's display name and the queue of a printer by display name.
    static QString defaultPrinterName();
    static QString queueNameByPrinterName(const QString& printerName);
};

template <class Interface, class Included>
class GXInterfaceInclusion {
public:
    GXInterfaceInclusion(const char* name, const char* included)
    {
        static_assert(std::is_base_of_v<Included, Interface>, "the interface does not include the other");
        GXHelper::registerInterfaceInclusion(QLatin1String(name), QLatin1String(included));
    }
};

#define GX_CONCAT_INNER(a, b) a##b
#define GX_CONCAT(a, b) GX_CONCAT_INNER(a, b)
#define GX_REGISTER_INTERFACE_INCLUSION(Interface, Included)                                                    \
    namespace {                                                                                                 \
    const GXInterfaceInclusion<Interface, Included> GX_CONCAT(gxInterfaceInclusion_, __LINE__)(#Interface, #Included); \
    }
