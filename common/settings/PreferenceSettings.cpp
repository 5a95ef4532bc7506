/*
 * Gathers the view, scan and general parts into one object, loads them from the shipped defaults
 * or the user's saved archive, and writes them back. Loading swaps in whole parts and then fills
 * region and country into the general part from separate residence plists, so loadRegionSettings()
 * has to run after the general part is in place. One mutex guards the members, and it is not
 * recursive: code holding it must not call the accessors. Parts are shared pointers, so the mutex
 * covers which part is current, not what is inside it.
 */
#include "common/settings/PreferenceSettings.h"

#include "common/settings/DefaultSettings.h"
#include "common/settings/GXFolderPath.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

LUMENO_REGISTER_CLASS(PreferenceSettings, platform::Object)

namespace {

const QString kRootKey = QStringLiteral("PreferenceSettings");
const QString kRegion = QStringLiteral("Region");
const QString kRes = QStringLiteral("RES");
const QString kArea = QStringLiteral("AREA");
const QString kDefaultRegion = QStringLiteral("america");
const QString kDefaultArea = QStringLiteral("Others");

QString addOnFolderIn(const QString& temporaryFolder)
{
    // An empty folder stays null; otherwise the result would be "/AddOn" at the file system root.
    return temporaryFolder.isEmpty() ? QString() : temporaryFolder + QLatin1String("/AddOn");
}

std::optional<QVariantMap> readDictionary(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return platform::PropertyList::readDictionaryFile(path);
}

QString stringIn(const QVariantMap& map, const QString& key)
{
    const QVariant v = map.value(key);
    // A value of another type gives a null string, just like a missing key, so callers can test
    // isNull() for both.
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

// The "Region" dictionary of a residence plist, when it has one.
std::optional<QVariantMap> regionOf(const QString& path)
{
    const auto plist = readDictionary(path);
    if (!plist || plist->value(kRegion).metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return plist->value(kRegion).toMap();
}

// Reads a plist we are about to rewrite. One that exists but cannot be read is moved aside
// rather than overwritten, so that whatever it still holds is not lost.
QVariantMap dictionaryToUpdate(const QString& path)
{
    // A missing file is the normal first save: start from an empty dictionary and move nothing
    // aside.
    if (!QFileInfo::exists(path))
        return {};
    if (auto plist = readDictionary(path))
        return *plist;
    const QString aside = path + QLatin1String(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QFile::rename(path, aside);
    return {};
}

bool writeDictionary(const QString& path, const QVariantMap& dictionary)
{
    // The parent folder has to exist before the write, so a failure to make it ends the save of
    // this file.
    if (path.isEmpty() || !platform::SecureFile::makeFolders(QFileInfo(path).absolutePath()))
        return false;
    return platform::PropertyList::writeFile(path, dictionary);
}

} // namespace

PreferenceSettings::PreferenceSettings()
    : m_viewSettings(std::make_shared<ViewSettings>())
    , m_scanSettings(std::make_shared<ScanSettings>())
    , m_generalSettings(std::make_shared<GeneralSettings>())
    , m_addOnDataRoot(GXFolderPath::usersAddOnFolderPath())
{
    // Derived from the scan part's temporary folder, so it needs m_scanSettings to be built
    // already.
    m_addOnTempDataRoot = addOnFolderIn(m_scanSettings->appTemporaryPath());
}

std::unique_ptr<PreferenceSettings> PreferenceSettings::initWithDefaultParam(bool defaults)
{
    // The constructor has already given each part its own defaults; the load chosen below then
    // works on top of them.
    auto settings = std::make_unique<PreferenceSettings>();
    if (defaults)
        settings->loadDefaultPreferenceSettings();
    else
        settings->loadLastPreferenceSettings();
    return settings;
}

QStringList PreferenceSettings::archiveClasses()
{
    // Passed to the unarchiver as the list of accepted class names, so a new kind of archived part
    // needs its name added here.
    return { QStringLiteral("PreferenceSettings"), QStringLiteral("ViewSettings"), QStringLiteral("ScanSettings"),
             QStringLiteral("GeneralSettings") };
}

void PreferenceSettings::loadDefaultPreferenceSettings()
{
    // Without shipped defaults the present size stays. With them but without the key, value()
    // returns an invalid QVariant and the size becomes unknown.
    if (const auto defaults = defaultsettings::preferenceSettings())
        setThumbnailCacheMemorySize(defaults->value(QStringLiteral("ThumbnailCacheMemorySize")));
    viewSettings()->loadDefaultSettings();
    scanSettings()->loadDefaultSettings();
    generalSettings()->loadDefaultSettings();
    loadRegionSettings();
}

void PreferenceSettings::loadLastPreferenceSettings()
{
    std::unique_ptr<PreferenceSettings> archived;
    if (const auto plist = readDictionary(GXFolderPath::usersAppSettingsPlistFilePath())) {
        const QVariant holder = plist->value(kRootKey);
        // The key occurs three times on the way in: twice in the settings plist, leading to a byte
        // array, and once more inside the plist those bytes hold. toMap() and toByteArray() give
        // empty results on a wrong type, so the chain can run before the checks.
        const QByteArray data = holder.toMap().value(kRootKey).toByteArray();
        if (holder.metaType().id() == QMetaType::QVariantMap && !data.isEmpty()) {
            if (const auto decoded = platform::PropertyList::fromData(data)) {
                const QVariant root = decoded->toMap().value(kRootKey);
                if (root.metaType().id() == QMetaType::QVariantMap)
                    archived = platform::KeyedUnarchiver::unarchiveAs<PreferenceSettings>(root.toMap(), archiveClasses());
            }
        }
    }
    // One test catches a failure at each level above: no file, a wrong type, empty data,
    // undecodable bytes or a refused archive.
    if (!archived) {
        // No saved settings (or none that can be read): the shipped defaults, region included.
        loadDefaultPreferenceSettings();
        return;
    }
    // The parts are taken over, not copied; the shared pointers keep them alive after the
    // temporary archived object is gone.
    setViewSettings(archived->viewSettings());
    setScanSettings(archived->scanSettings());
    setGeneralSettings(archived->generalSettings());
    // The cache size and the add-on temporary root are not in the archive, so they are worked out
    // again, from the shipped defaults and the loaded scan part.
    setThumbnailCacheMemorySize(defaultThumbnailCacheMemorySize());
    setAddOnTempDataRoot(addOnFolderIn(archived->scanSettings()->appTemporaryPath()));
    // Must follow setGeneralSettings(), because unarchiving leaves region and country empty in the
    // part just installed.
    loadRegionSettings();
}

bool PreferenceSettings::savePreferenceSettings()
{
    QString error;
    // The archive is encoded and serialized completely before a file is touched, so a failure in
    // either step returns with both plists as they were.
    const auto archive = platform::KeyedArchiver::archiveObject(*this, &error);
    if (!archive)
        return false;
    const auto data = platform::PropertyList::toData(QVariantMap { { kRootKey, *archive } });
    if (!data)
        return false;

    const QString settingsPath = GXFolderPath::usersAppSettingsPlistFilePath();
    QVariantMap plist = dictionaryToUpdate(settingsPath);
    // Replaces this one key in what was read from disk; the outer and inner key are the same, as
    // loadLastPreferenceSettings() expects.
    plist.insert(kRootKey, QVariantMap { { kRootKey, *data } });
    const bool saved = writeDictionary(settingsPath, plist);

    const QString regionPath = GXFolderPath::usersRegionPlistFilePath();
    QVariantMap residence = dictionaryToUpdate(regionPath);
    const auto general = generalSettings();
    // The whole "Region" dictionary is replaced, while other top-level keys of the residence plist
    // survive. This runs even if the settings write failed, and the result is true when both
    // writes succeeded.
    residence.insert(kRegion, QVariantMap { { kRes, general->region() }, { kArea, general->countryOrArea() } });
    const bool regionSaved = writeDictionary(regionPath, residence);
    return saved && regionSaved;
}

void PreferenceSettings::loadRegionSettings()
{
    QString region;
    QString area;
    auto take = [&](const QString& res, const QString& are) {
        // Both values must come from the same source. If the user's plist has RES "asia" but no
        // AREA, nothing is taken from it and the shipped plist is tried next, so a region is not
        // paired with a country from elsewhere.
        if (res.isEmpty() || are.isEmpty())
            return false;
        region = res;
        area = are;
        return true;
    };
    bool found = false;
    // The order is the priority: the user's own choice comes before the shipped default.
    for (const QString& path : { GXFolderPath::usersRegionPlistFilePath(), GXFolderPath::appDefaultRegionPlistFilePath() }) {
        if (const auto r = regionOf(path); r && take(stringIn(*r, kRes), stringIn(*r, kArea))) {
            found = true;
            break;
        }
    }
    if (!found) {
        if (const auto setup = readDictionary(GXFolderPath::dudSetupInfoPlistFilePath()))
            found = take(correctDUDResidence(stringIn(*setup, kRes)), stringIn(*setup, kArea));
    }
    if (!found)
        take(kDefaultRegion, kDefaultArea);
    const auto general = generalSettings();
    general->setRegion(region);
    general->setCountryOrArea(area);
}

QString PreferenceSettings::regionWithContentsOfResidencePlist()
{
    // Unlike loadRegionSettings(), a user "Region" dictionary settles the answer alone: without a
    // RES string the result is "america", and the shipped plist is not consulted. A shipped
    // dictionary without RES does fall through to the setup information.
    if (const auto user = regionOf(GXFolderPath::usersRegionPlistFilePath())) {
        const QString res = stringIn(*user, kRes);
        return res.isNull() ? kDefaultRegion : res;
    }
    if (const auto machine = regionOf(GXFolderPath::appDefaultRegionPlistFilePath())) {
        const QString res = stringIn(*machine, kRes);
        if (!res.isNull())
            return res;
    }
    if (const auto setup = readDictionary(GXFolderPath::dudSetupInfoPlistFilePath())) {
        const QString res = stringIn(*setup, kRes);
        return res.isNull() ? kDefaultRegion : correctDUDResidence(res);
    }
    return kDefaultRegion;
}

QString PreferenceSettings::countryOrAreaWithContentsOfResidencePlist()
{
    // Follows the same order for the country: a user dictionary without AREA gives "Others" even
    // if the shipped plist names one. It is looked up independently of the region, so the two
    // static lookups may answer from different sources.
    if (const auto user = regionOf(GXFolderPath::usersRegionPlistFilePath())) {
        const QString area = stringIn(*user, kArea);
        return area.isNull() ? kDefaultArea : area;
    }
    if (const auto machine = regionOf(GXFolderPath::appDefaultRegionPlistFilePath())) {
        const QString area = stringIn(*machine, kArea);
        if (!area.isNull())
            return area;
    }
    if (const auto setup = readDictionary(GXFolderPath::dudSetupInfoPlistFilePath())) {
        const QString area = stringIn(*setup, kArea);
        if (!area.isNull())
            return area;
    }
    return kDefaultArea;
}

QString PreferenceSettings::correctDUDResidence(const QString& region)
{
    // The match is exact and case-sensitive: "japan" becomes "asia", while "Japan", other names
    // and a null string pass through unchanged.
    return region == QLatin1String("japan") ? QStringLiteral("asia") : region;
}

void PreferenceSettings::setPreferenceSettings(const PreferenceSettings& other)
{
    if (&other == this)
        return;
    // The other object is read through its accessors before this one's lock is taken. The two
    // locks are thus not held together, and two objects assigned to each other on different
    // threads cannot deadlock.
    const auto view = other.viewSettings();
    const auto scan = other.scanSettings();
    const auto general = other.generalSettings();
    const QStringList history = other.tempFolderHistory();
    std::lock_guard guard(m_lock);
    m_viewSettings = view;
    m_scanSettings = scan;
    m_generalSettings = general;
    m_tempFolderHistory = history;
    // Recomputed from the adopted scan part, not copied from the other object. The add-on data
    // root and the cache size keep their present values.
    m_addOnTempDataRoot = addOnFolderIn(scan->appTemporaryPath());
}

bool PreferenceSettings::isEqualToPreferenceSettings(const PreferenceSettings& other) const
{
    if (&other == this)
        return true;
    // Just the three parts are compared; a difference in the add-on roots, the cache size or the
    // folder history still counts as equal.
    return viewSettings()->isEqualToViewSetings(*other.viewSettings())
        && scanSettings()->isEqualToScanSettings(*other.scanSettings())
        && generalSettings()->isEqualToGeneralSettings(*other.generalSettings());
}

// Copies each part, so edits to the result do not reach this object, unlike
// setPreferenceSettings(), which shares them. The private constructor leaves the parts null and is
// out of reach of std::make_unique, hence the plain new. Each getter locks separately, so a change
// made meanwhile on another thread may show up in some members and not in others.
std::unique_ptr<PreferenceSettings> PreferenceSettings::mutableCopy() const
{
    // The parts are copies of these: none is made with its defaults first.
    std::unique_ptr<PreferenceSettings> copy(new PreferenceSettings(Unset {}));
    copy->setViewSettings(viewSettings()->mutableCopy());
    copy->setScanSettings(scanSettings()->mutableCopy());
    copy->setGeneralSettings(generalSettings()->mutableCopy());
    copy->setAddOnDataRoot(addOnDataRoot());
    copy->setAddOnTempDataRoot(addOnTempDataRoot());
    copy->setThumbnailCacheMemorySize(thumbnailCacheMemorySize());
    copy->setTempFolderHistory(tempFolderHistory());
    return copy;
}

QVariant PreferenceSettings::defaultThumbnailCacheMemorySize()
{
    const auto defaults = defaultsettings::preferenceSettings();
    return defaults ? defaults->value(QStringLiteral("ThumbnailCacheMemorySize")) : QVariant();
}

bool PreferenceSettings::folderExistCheckAndCreate(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    // lstat does not follow links, so a plain file or even a dangling symbolic link at the path
    // counts as existing and no folder is made.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return true;
    return platform::SecureFile::makeFolders(path);
}

bool PreferenceSettings::createTemporaryFolder()
{
    // Keeping one pointer makes both paths come from the same scan part, even if another thread
    // replaces it between the two checks.
    const auto scan = scanSettings();
    if (!folderExistCheckAndCreate(scan->appTemporaryPath()))
        return false;
    return folderExistCheckAndCreate(scan->scanTemporaryPath());
}

void PreferenceSettings::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    // The temporary shared pointer lives until the end of the statement, so the raw pointer stays
    // valid during the call. The roots, cache size and folder history are not archived.
    coder.encodeObject(QStringLiteral("viewSettings"), viewSettings().get());
    coder.encodeObject(QStringLiteral("scanSettings"), scanSettings().get());
    coder.encodeObject(QStringLiteral("generalSettings"), generalSettings().get());
}

bool PreferenceSettings::initWithCoder(const platform::KeyedUnarchiver& coder)
{
    // A part missing from the archive keeps the defaults the constructor gave it.
    if (auto view = coder.decodeObject<ViewSettings>(QStringLiteral("viewSettings")))
        setViewSettings(std::move(view));
    if (auto scan = coder.decodeObject<ScanSettings>(QStringLiteral("scanSettings")))
        setScanSettings(std::move(scan));
    if (auto general = coder.decodeObject<GeneralSettings>(QStringLiteral("generalSettings")))
        setGeneralSettings(std::move(general));
    // Locked only now because the setters above take the same mutex. The members cleared here have
    // no archived value; loadLastPreferenceSettings() sets up those it needs on its own object.
    std::lock_guard guard(m_lock);
    m_addOnDataRoot.clear();
    m_addOnTempDataRoot.clear();
    m_thumbnailCacheMemorySize = QVariant();
    m_tempFolderHistory.clear();
    return true;
}

std::shared_ptr<ViewSettings> PreferenceSettings::viewSettings() const
{
    // The returned pointer keeps the part alive if it is replaced later, but the caller then still
    // works on the old one.
    std::lock_guard guard(m_lock);
    return m_viewSettings;
}

void PreferenceSettings::setViewSettings(const std::shared_ptr<ViewSettings>& settings)
{
    // A null part is ignored and the present one stays, because other methods dereference the
    // getters' results without a check.
    if (!settings)
        return;
    std::lock_guard guard(m_lock);
    m_viewSettings = settings;
}

std::shared_ptr<ScanSettings> PreferenceSettings::scanSettings() const
{
    std::lock_guard guard(m_lock);
    return m_scanSettings;
}

// Does not update the add-on temporary root, which depends on this part's temporary folder;
// loadLastPreferenceSettings() sets that root separately.
void PreferenceSettings::setScanSettings(const std::shared_ptr<ScanSettings>& settings)
{
    if (!settings)
        return;
    std::lock_guard guard(m_lock);
    m_scanSettings = settings;
}

std::shared_ptr<GeneralSettings> PreferenceSettings::generalSettings() const
{
    std::lock_guard guard(m_lock);
    return m_generalSettings;
}

void PreferenceSettings::setGeneralSettings(const std::shared_ptr<GeneralSettings>& settings)
{
    // Null is refused here for the same reason as in setViewSettings(). Region and country travel
    // with the part, so replacing it replaces them too.
    if (!settings)
        return;
    std::lock_guard guard(m_lock);
    m_generalSettings = settings;
}

QString PreferenceSettings::addOnDataRoot() const
{
    std::lock_guard guard(m_lock);
    return m_addOnDataRoot;
}

void PreferenceSettings::setAddOnDataRoot(const QString& path)
{
    std::lock_guard guard(m_lock);
    m_addOnDataRoot = path;
}

QString PreferenceSettings::addOnTempDataRoot() const
{
    std::lock_guard guard(m_lock);
    return m_addOnTempDataRoot;
}

// Stores the path as given; no folder is made and the scan part is not changed.
void PreferenceSettings::setAddOnTempDataRoot(const QString& path)
{
    std::lock_guard guard(m_lock);
    m_addOnTempDataRoot = path;
}

QVariant PreferenceSettings::thumbnailCacheMemorySize() const
{
    std::lock_guard guard(m_lock);
    return m_thumbnailCacheMemorySize;
}

// An invalid QVariant is accepted and means the size is unknown.
void PreferenceSettings::setThumbnailCacheMemorySize(const QVariant& size)
{
    std::lock_guard guard(m_lock);
    m_thumbnailCacheMemorySize = size;
}

QStringList PreferenceSettings::tempFolderHistory() const
{
    std::lock_guard guard(m_lock);
    return m_tempFolderHistory;
}

// Replaces the whole list; entries are neither merged nor checked for duplicates.
void PreferenceSettings::setTempFolderHistory(const QStringList& history)
{
    std::lock_guard guard(m_lock);
    m_tempFolderHistory = history;
}
