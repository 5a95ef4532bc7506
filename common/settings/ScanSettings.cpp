/*
 * Holds the temporary-folder, scan-folder and text-recognition choices, fills them from the
 * shipped defaults and moves them to and from a keyed archive. Construction and unarchiving go
 * through the same setters, so on both paths a chosen temporary folder leads to a newly picked
 * folder in use. The default text application is looked up in the desktop entry folders, and that
 * list is shared by the whole process under a lock of its own. An object's fields are guarded by
 * m_lock, which is not recursive: code holding it must use the members directly and not the
 * accessors.
 */
#include "common/settings/ScanSettings.h"

#include "common/settings/DefaultSettings.h"
#include "common/settings/GXFolderPath.h"
#include "common/settings/SettingsText.h"

#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <vector>
#include <sys/stat.h>

LUMENO_REGISTER_CLASS(ScanSettings, platform::Object)

const QString uniqueDirNamePrefix = QStringLiteral("LMQ.tmp");
// Replaced as plain text by createUniqueueDirectory, not by a printf-style call, so forms such as
// "%03d" would not be recognised.
const QString uniqueDirNameNumber = QStringLiteral("%d");

namespace {

// Keys of the archive: renaming one would make values saved under the old key unreachable. The
// folder in use has no key, because it is picked again on loading.
const QString kDisplayAppTemporaryPath = QStringLiteral("displayAppTemporaryPath");
const QString kScanTemporaryPath = QStringLiteral("scanTemporaryPath");
const QString kOcrAppPath = QStringLiteral("ocrAppPath");
const QString kOcrCombineText = QStringLiteral("ocrCombineText");
const QString kOcrLanguage = QStringLiteral("ocrLanguage");

// lstat does not follow links, so a symbolic link whose target is gone still counts as existing
// and its name is not handed out as free.
bool existsAt(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QStringList applicationFolders()
{
    QStringList folders;
    for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(base + QLatin1String("/applications"));
    // The search order decides which entry wins, and removeDuplicates keeps the first occurrence,
    // so a folder listed twice stays at its earlier place.
    folders.removeDuplicates();
    return folders;
}

struct ApplicationEntry {
    QString id;
    QString name;
    QString path;
};

// What a folder of desktop entries was when it was listed; an entry installed, removed or
// replaced (package tools rename new files into place) changes its folder's time.
struct FolderStamp {
    QString path;
    // Stays false, with the fields below zero, when stat fails; two stamps of the same missing
    // folder are therefore equal.
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified {};

    // stat follows links, so a linked folder is stamped with the identity and time of its target.
    static FolderStamp of(const QString& path)
    {
        FolderStamp stamp;
        stamp.path = path;
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
            stamp.exists = true;
            stamp.device = status.st_dev;
            stamp.inode = status.st_ino;
            stamp.modified = status.st_mtim;
        }
        return stamp;
    }
    // Device and inode catch a folder that was swapped for another with the same time. The time is
    // compared by its two parts because timespec has no comparison of its own.
    bool operator==(const FolderStamp& other) const
    {
        return path == other.path && exists == other.exists && device == other.device && inode == other.inode
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// The applications (not hidden) of the desktop entry folders, in search order. Every settings
// object, each copy too, looks up the text application: the entries are read again only when
// a folder changed, not at each look-up (ten times before the window and as many after).
std::vector<ApplicationEntry> applicationEntries()
{
    static std::mutex lock;
    // Without a value, `read` must not be used: nothing has been read yet, or the last reading was
    // too close to a change.
    static std::optional<QList<FolderStamp>> readStamps;
    static std::vector<ApplicationEntry> read;
    QList<FolderStamp> stamps;
    // The stamps are taken before the entries are read. If a folder changes during the reading,
    // the stored stamp is the older one and the next look-up reads again; stamped afterwards, the
    // change would go unnoticed.
    for (const QString& folder : applicationFolders())
        stamps.append(FolderStamp::of(folder));
    {
        // Held only to compare and copy. The folders are read without it, so two threads may both
        // read them, and the later one to finish replaces the stored list.
        std::lock_guard guard(lock);
        if (readStamps && *readStamps == stamps)
            return read;
    }
    std::vector<ApplicationEntry> fresh;
    // A missing folder is skipped here but keeps its stamp in the list, so its later creation
    // makes the stamps differ.
    for (const FolderStamp& stamp : std::as_const(stamps)) {
        if (!stamp.exists)
            continue;
        const QDir dir(stamp.path);
        // Sorted by name, so that the first match within a folder does not depend on the order the
        // file system returns.
        for (const QString& file : dir.entryList({ QStringLiteral("*.desktop") }, QDir::Files, QDir::Name)) {
            const QHash<QString, QString> entry = platform::readDesktopEntry(dir.filePath(file));
            if (entry.value(QStringLiteral("Type")) != QLatin1String("Application")
                || entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
                continue;
            // The id is the file name without its suffix: "org.lumeno.TestEditor.desktop" gives
            // "org.lumeno.TestEditor".
            fresh.push_back({ file.chopped(int(qstrlen(".desktop"))), entry.value(QStringLiteral("Name")),
                              dir.filePath(file) });
        }
    }
    // A folder changed within the last second may change again with the same time (its clock
    // ticks coarsely): what was read then is not kept.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // With the clock at second 100, a folder changed in second 98 is settled and one changed in
    // second 99 is not. A missing folder has time 0 and counts as settled.
    const bool settled = std::all_of(stamps.cbegin(), stamps.cend(),
                                     [&now](const FolderStamp& stamp) { return stamp.modified.tv_sec < now.tv_sec - 1; });
    std::lock_guard guard(lock);
    readStamps = settled ? std::optional(stamps) : std::nullopt;
    read = fresh;
    return fresh;
}

// The first desktop entry (an application, not hidden) that `matches`.
QString findDesktopEntry(const std::function<bool(const QString& id, const QString& name)>& matches)
{
    // Folders come in search order, so an entry in an earlier folder wins over one with the same
    // id or name in a later one.
    for (const ApplicationEntry& entry : applicationEntries()) {
        if (matches(entry.id, entry.name))
            return entry.path;
    }
    return {};
}

} // namespace

ScanSettings::ScanSettings()
{
    loadDefaultSettings();
}

// Every setter locks for itself, so no lock may be held here. If the defaults have no
// "ScanSettings" part, ocrCombineText keeps the value it had.
void ScanSettings::loadDefaultSettings()
{
    setDisplayAppTemporaryPath(GXFolderPath::usersTempFolderPath());
    const QString pictures = GXFolderPath::usersPicturesFolderPath();
    // Without a pictures folder the path stays null; appending regardless would give "/Lumeno" at
    // the root of the file system.
    setScanTemporaryPath(pictures.isEmpty() ? QString() : pictures + QLatin1String("/Lumeno"));
    setOcrAppPath(defaultOcrAppPath());
    if (const auto defaults = defaultsettings::part(QStringLiteral("ScanSettings")))
        setOcrCombineText(defaultsettings::boolValue(*defaults, QStringLiteral("OcrCombineText")));
    setOcrLanguage(defaultOcrLanguage());
}

// The folder in use is left out, since two objects with the same choices may have picked different
// numbers. The getters lock one object at a time, so a comparison running the other way round
// cannot deadlock with this one.
bool ScanSettings::isEqualToScanSettings(const ScanSettings& other) const
{
    if (&other == this)
        return true;
    return settingstext::same(displayAppTemporaryPath(), other.displayAppTemporaryPath())
        && settingstext::same(scanTemporaryPath(), other.scanTemporaryPath())
        && settingstext::same(ocrAppPath(), other.ocrAppPath()) && ocrCombineText() == other.ocrCombineText()
        && ocrLanguage() == other.ocrLanguage();
}

std::unique_ptr<ScanSettings> ScanSettings::mutableCopy() const
{
    // Every field is copied: no defaults to look up first.
    std::unique_ptr<ScanSettings> copy(new ScanSettings(Unset {}));
    // The copy is not yet known to any other thread, so holding both locks cannot deadlock. The
    // members are assigned directly because setDisplayAppTemporaryPath would search again and
    // could pick another number than the original's.
    std::lock_guard guard(m_lock);
    std::lock_guard copyGuard(copy->m_lock);
    copy->m_appTemporaryPath = m_appTemporaryPath;
    copy->m_displayAppTemporaryPath = m_displayAppTemporaryPath;
    copy->m_scanTemporaryPath = m_scanTemporaryPath;
    copy->m_ocrAppPath = m_ocrAppPath;
    copy->m_ocrCombineText = m_ocrCombineText;
    copy->m_ocrLanguage = m_ocrLanguage;
    return copy;
}

// For "/t/" and "LMQ.tmp%d" the candidates are "/t/LMQ.tmp0", "/t/LMQ.tmp1" and so on; cleanPath
// removes the trailing slash. A pattern without the number, or with two, gives null. Nothing is
// reserved: the name is free only at the moment of the check.
QString ScanSettings::createUniqueueDirectory(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty() || pattern.count(uniqueDirNameNumber) != 1)
        return {};
    const QString base = QDir::cleanPath(folder);
    for (qint64 n = 0; n < std::numeric_limits<int>::max(); ++n) {
        QString name = pattern;
        name.replace(uniqueDirNameNumber, QString::number(n));
        const QString candidate = base + QLatin1Char('/') + name;
        if (!existsAt(candidate))
            return candidate;
    }
    return {};
}

QString ScanSettings::defaultOcrAppPath()
{
    const auto defaults = defaultsettings::defaults();
    if (!defaults)
        return {};
    const QVariant application = defaults->value(QStringLiteral("Application")).toMap().value(QStringLiteral("OCR"));
    // A missing "OCR" entry gives an invalid variant, which fails this type check as well.
    if (application.metaType().id() != QMetaType::QVariantMap)
        return {};
    QString path;
    return searchOCRAppWithDictionary(application.toMap(), &path) ? path : QString();
}

// "Name" may match an entry's id or its name, "Display Name" only its name. On failure *appPath is
// left as it was; appPath may be null when only the answer matters.
bool ScanSettings::searchOCRAppWithDictionary(const QVariantMap& application, QString* appPath)
{
    const QString name = application.value(QStringLiteral("Name")).toString();
    const QString displayName = application.value(QStringLiteral("Display Name")).toString();
    QString found;
    if (!name.isEmpty())
        found = findDesktopEntry([&](const QString& id, const QString& entryName) { return id == name || entryName == name; });
    if (found.isEmpty() && !displayName.isEmpty())
        found = findDesktopEntry([&](const QString&, const QString& entryName) { return entryName == displayName; });
    if (found.isEmpty())
        return false;
    if (appPath)
        *appPath = found;
    return true;
}

qint32 ScanSettings::ocrLanguageForLanguageCode(const QString& language)
{
    // Polish is 88, the code the language choice of the scan preferences stores and the
    // text-recognition engine reads as Polish (42 means nothing to it).
    static const std::pair<const char*, qint32> kTable[] = {
        { "ja", 14 }, { "en", 0 }, { "fr", 1 }, { "it", 4 },  { "de", 3 },  { "es", 8 },
        { "pt", 10 }, { "nl", 5 }, { "pl", 88 }, { "ru", 49 }, { "zh", 52 },
    };
    // The comparison is exact and case-sensitive, so callers pass a bare lower-case code. The
    // fallback 0 is also the value of "en", so an unknown language cannot be told from English.
    for (const auto& [code, value] : kTable) {
        if (language == QLatin1String(code))
            return value;
    }
    return 0;
}

qint32 ScanSettings::defaultOcrLanguage()
{
    const QStringList languages = platform::Bundle::preferredLocalizations();
    if (languages.isEmpty())
        return 0;
    // Only the part before the first underscore counts: "pt_BR" becomes "pt", which gives 10.
    return ocrLanguageForLanguageCode(languages.first().section(QLatin1Char('_'), 0, 0).toLower());
}

// Null texts are left out, while an empty text that is not null is still written.
void ScanSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    std::lock_guard guard(m_lock);
    if (!m_displayAppTemporaryPath.isNull())
        coder.encodeValue(kDisplayAppTemporaryPath, m_displayAppTemporaryPath);
    if (!m_scanTemporaryPath.isNull())
        coder.encodeValue(kScanTemporaryPath, m_scanTemporaryPath);
    if (!m_ocrAppPath.isNull())
        coder.encodeValue(kOcrAppPath, m_ocrAppPath);
    coder.encodeValue(kOcrCombineText, m_ocrCombineText);
    coder.encodeValue(kOcrLanguage, m_ocrLanguage);
}

bool ScanSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    // Only what the archive holds; reading the chosen temporary folder picks a fresh folder
    // in use inside it.
    setDisplayAppTemporaryPath(coder.decodeString(kDisplayAppTemporaryPath));
    setScanTemporaryPath(coder.decodeString(kScanTemporaryPath));
    setOcrAppPath(coder.decodeString(kOcrAppPath));
    setOcrCombineText(coder.decodeBool(kOcrCombineText));
    setOcrLanguage(coder.decodeInt(kOcrLanguage));
    return true;
}

QString ScanSettings::appTemporaryPath() const
{
    std::lock_guard guard(m_lock);
    return m_appTemporaryPath;
}

void ScanSettings::setAppTemporaryPath(const QString& path)
{
    std::lock_guard guard(m_lock);
    m_appTemporaryPath = path;
}

QString ScanSettings::displayAppTemporaryPath() const
{
    std::lock_guard guard(m_lock);
    return m_displayAppTemporaryPath;
}

// The search for a free name touches the file system, so it runs before the lock is taken; both
// paths then change under one lock and no reader sees a new choice with the old folder in use. An
// empty path gives a null folder in use.
void ScanSettings::setDisplayAppTemporaryPath(const QString& path)
{
    const QString inUse = createUniqueueDirectory(path, uniqueDirNamePrefix + uniqueDirNameNumber);
    std::lock_guard guard(m_lock);
    m_displayAppTemporaryPath = path;
    m_appTemporaryPath = inUse;
}

QString ScanSettings::scanTemporaryPath() const
{
    std::lock_guard guard(m_lock);
    return m_scanTemporaryPath;
}

void ScanSettings::setScanTemporaryPath(const QString& path)
{
    std::lock_guard guard(m_lock);
    m_scanTemporaryPath = path;
}

QString ScanSettings::ocrAppPath() const
{
    std::lock_guard guard(m_lock);
    return m_ocrAppPath;
}

void ScanSettings::setOcrAppPath(const QString& path)
{
    std::lock_guard guard(m_lock);
    m_ocrAppPath = path;
}

bool ScanSettings::ocrCombineText() const
{
    std::lock_guard guard(m_lock);
    return m_ocrCombineText;
}

void ScanSettings::setOcrCombineText(bool value)
{
    std::lock_guard guard(m_lock);
    m_ocrCombineText = value;
}

qint32 ScanSettings::ocrLanguage() const
{
    std::lock_guard guard(m_lock);
    return m_ocrLanguage;
}

void ScanSettings::setOcrLanguage(qint32 language)
{
    std::lock_guard guard(m_lock);
    m_ocrLanguage = language;
}
