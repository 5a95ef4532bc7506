/*
 * Holds the user's view settings in memory and moves them between a property list file and the
 * running program. The constructor loads them through loadUserSettings and applyDictionary and
 * then publishes the object for sharedDiraVudeSettings. Saving goes the other way:
 * saveUserSettings puts the result of dictionaryForSave, which mixes members with the live layout
 * it is handed, into the existing file. The settings members are guarded by one recursive mutex,
 * because methods that hold it call others that take it again. The current view type, the library
 * index path, the last folder path and the scroll positions per folder last only as long as the
 * object.
 */
#include "app/settings/DiraVudeSettings.h"

#include "app/common/HostBundle.h"

#include "common/settings/GXFolderPath.h"

#include "platform/core/PropertyList.h"
#include "platform/core/SecureFile.h"

#include <QDebug>
#include <QFileInfo>

#include <atomic>
#include <cmath>

namespace {

// The instance constructed last, or null. It does not own the object, so a caller must not keep
// the pointer beyond the object's life.
std::atomic<DiraVudeSettings*> g_shared { nullptr };

// These names are the file's format, mixed capitals included. Renaming one makes the value in
// existing files look absent, so it loads as missing.
constexpr const char* kSelectionNode = "selectionNode";
constexpr const char* kPrevSelectionNode = "prevSelectionNode";
constexpr const char* kShowAtStarted = "showAtStarted";
constexpr const char* kExpandedNodes = "ExpandedNodes";
constexpr const char* kFolderView = "FolderView";
constexpr const char* kOrderType = "OrderType";
constexpr const char* kOrderDirection = "OrderDirection";
constexpr const char* kScrollPoint = "ScrollPoint";
constexpr const char* kSlider = "Slider";
constexpr const char* kInfoView = "InfoView";
constexpr const char* kLeftWidth = "SimpleViewLeftWidth";
constexpr const char* kTreeHeight = "LeftViewTopHeight";
constexpr const char* kInfoHeight = "InfoViewHeight";
constexpr const char* kMainWindow = "MainWindow";
// Keys of the entries in m_folderInfoArray, which stay in memory and are not written by
// dictionaryForSave.
constexpr const char* kFolderPath = "folderPath";
constexpr const char* kScrollY = "scroll_y_origin";

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// A number stored as integer or real; nothing for other types.
std::optional<double> number(const QVariantMap& map, const char* name)
{
    const QVariant value = map.value(key(name));
    // A missing key gives an invalid variant and lands in the default branch. So do a boolean and
    // a string: true is not read as 1, nor "12" as 12.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt: {
        const double number = value.toDouble();
        // A real in the file can be infinite or not a number. Such a value counts as absent, so
        // the callers' fallbacks apply.
        if (std::isfinite(number))
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// A pane size that can be laid out: present, finite and positive. A damaged or partly
// written file must not give a pane or window of no size.
float paneSize(const QVariantMap& map, const char* name, float fallback)
{
    const std::optional<double> value = number(map, name);
    // A stored 0 takes the fallback as well. dictionaryForSave writes 0 for a size it does not
    // know, and this turns it back into the default on the next load.
    if (!value || *value <= 0)
        return fallback;
    return float(*value);
}

// An empty path, a missing file and an unreadable one all give an empty map, so callers see absent
// keys and need no error path.
QVariantMap readDictionary(const QString& path)
{
    if (path.isEmpty())
        return {};
    return platform::PropertyList::readDictionaryFile(path).value_or(QVariantMap());
}

} // namespace

DiraVudeSettings::DiraVudeSettings(const QString& userSettingsPath, const QString& defaultsPath)
    : m_userSettingsPath(userSettingsPath.isEmpty() ? GXFolderPath::usersAppSettingsPlistFilePath() : userSettingsPath)
    , m_defaultsPath(defaultsPath.isEmpty() ? GXFolderPath::appDefaultSettingsPlistFilePath() : defaultsPath)
{
    // Load before publishing: once the pointer is stored, another thread can get the object from
    // sharedDiraVudeSettings and would otherwise find it not yet loaded.
    loadUserSettings();
    g_shared.store(this);
}

DiraVudeSettings::~DiraVudeSettings()
{
    // A failed exchange overwrites its expected value, hence the local copy of this. The pointer
    // is cleared only if it still names this object; when a newer instance has replaced it, that
    // one stays published.
    DiraVudeSettings* self = this;
    g_shared.compare_exchange_strong(self, nullptr);
}

// Returns the message for the user, or an empty string when there is nothing to tell. outOfTheWay
// must not be null, as it is written at once; it ends false only when an unreadable file could not
// be moved.
QString DiraVudeSettings::keepUnreadableFileAside(const QString& path, bool* outOfTheWay)
{
    *outOfTheWay = true;
    // exists() follows links and is false for a dangling one, so the link itself is asked for too.
    // Such a link goes on to the read below instead of passing as no file.
    if (path.isEmpty() || (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()))
        return QString();
    QString why;
    if (platform::PropertyList::readDictionaryFile(path, &why))
        return QString();
    // The file is named once.
    if (why.startsWith(path + QLatin1String(": ")))
        why = why.mid(path.size() + 2);
    // The reader's words are for the log; the user reads what it means for them.
    qWarning().noquote() << "the settings file" << path << "cannot be read:" << why;
    QString error;
    // An empty result means the move failed. The error then goes into the message in place of the
    // new path.
    const QString aside = platform::SecureFile::keepAside(path, &error);
    *outOfTheWay = !aside.isEmpty();
    return aside.isEmpty() ? HostBundle::text("SettingsNotKeptAside").arg(path, error)
                           : HostBundle::text("SettingsKeptAside").arg(path, aside);
}

DiraVudeSettings* DiraVudeSettings::sharedDiraVudeSettings()
{
    return g_shared.load();
}

void DiraVudeSettings::loadUserSettings()
{
    // The fallback is all or nothing. If the user file has a dictionary under the root key, the
    // defaults file is not consulted, even for keys that dictionary lacks. If neither file has
    // one, an empty map is applied and the pane sizes take their built-in defaults.
    const QVariantMap user = readDictionary(m_userSettingsPath);
    QVariant settings = user.value(key(kRootKey));
    if (settings.typeId() != QMetaType::QVariantMap)
        settings = readDictionary(m_defaultsPath).value(key(kDefaultsKey));
    applyDictionary(settings.toMap());
}

void DiraVudeSettings::applyDictionary(const QVariantMap& settings)
{
    // setSelectionNode and setPrevSelectionNode lock again below; with a plain mutex this would
    // deadlock.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The selection must come before the previous one: setSelectionNode moves a node already
    // selected into m_prevSelectionNode, which would overwrite a previous node restored earlier.
    if (settings.contains(key(kSelectionNode)))
        setSelectionNode(DirectoryInfo::unarchiveData(settings.value(key(kSelectionNode)).toByteArray(), key(kSelectionNode)));
    if (settings.contains(key(kPrevSelectionNode)))
        setPrevSelectionNode(
            DirectoryInfo::unarchiveData(settings.value(key(kPrevSelectionNode)).toByteArray(), key(kPrevSelectionNode)));
    const QVariant show = settings.value(key(kShowAtStarted));
    // Anything but a real boolean leaves the current value alone.
    if (show.typeId() == QMetaType::Bool)
        m_showAtStarted = show.toBool();
    // Cleared even when the key is absent, unlike the nodes above, which then keep their values.
    // Entries that are empty or not strings are dropped.
    m_expandedNodeIds.clear();
    for (const QVariant& id : settings.value(key(kExpandedNodes)).toList()) {
        if (id.typeId() == QMetaType::QString && !id.toString().isEmpty())
            m_expandedNodeIds.append(id.toString());
    }

    const QVariant folderView = settings.value(key(kFolderView));
    // Without this dictionary the four values stay as they are; with it, each number that is
    // missing or unusable becomes 0.
    if (folderView.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = folderView.toMap();
        m_orderType = int(number(map, kOrderType).value_or(0));
        m_orderDirection = int(number(map, kOrderDirection).value_or(0));
        m_scrollPointValue = float(number(map, kScrollPoint).value_or(0));
        m_sliderValue = number(map, kSlider).value_or(0);
    }

    // Missing or unusable sizes take the defaults, so that no pane loads with no size.
    const QVariant infoView = settings.value(key(kInfoView));
    const QVariantMap info = infoView.typeId() == QMetaType::QVariantMap ? infoView.toMap() : QVariantMap();
    m_simpleViewLeftWidth = paneSize(info, kLeftWidth, kDefaultLeftWidth);
    m_leftViewTopHeight = paneSize(info, kTreeHeight, kDefaultTreeHeight);
    m_infoviewHeight = paneSize(info, kInfoHeight, kDefaultInfoViewHeight);

    // A frame without a usable size is no frame: the main window takes its default one.
    const QVariant mainWindow = settings.value(key(kMainWindow));
    m_windowRect = QRectF();
    if (mainWindow.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = mainWindow.toMap();
        const std::optional<double> width = number(map, "Width");
        const std::optional<double> height = number(map, "Height");
        // Only the size decides. Width 800 and height 0 leave the null rectangle set above, while
        // 800 by 600 without X and Y gives a frame at 0, 0. Negative positions are accepted.
        if (width && height && *width > 0 && *height > 0)
            m_windowRect = QRectF(number(map, "X").value_or(0), number(map, "Y").value_or(0), *width, *height);
    }
}

QVariantMap DiraVudeSettings::dictionaryForSave(const LiveLayout& layout) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    QVariantMap settings;
    settings.insert(key(kSelectionNode), DirectoryInfo::archivedData(m_selectionNode.get(), key(kSelectionNode)));
    settings.insert(key(kPrevSelectionNode),
                    DirectoryInfo::archivedData(m_prevSelectionNode.get(), key(kPrevSelectionNode)));
    settings.insert(key(kShowAtStarted), m_showAtStarted);
    // Turned into a list of variants, one string each, which is the shape applyDictionary walks
    // through.
    settings.insert(key(kExpandedNodes), QVariant(m_expandedNodeIds).toList());

    const QString selectedPath = m_selectionNode ? m_selectionNode->fullName() : QString();
    QVariantMap folderView;
    folderView.insert(key(kOrderType), qlonglong(m_orderType));
    folderView.insert(key(kOrderDirection), qlonglong(m_orderDirection));
    // The position comes from what was remembered for the selected folder, not from
    // m_scrollPointValue. It is 0 when no node is selected, the view is not the folder view, or
    // the folder has no entry.
    folderView.insert(key(kScrollPoint), scrollpointAtFolderPath(selectedPath).y());
    // Kept at single precision, as the slider holds it.
    folderView.insert(key(kSlider), double(float(m_sliderValue)));
    settings.insert(key(kFolderView), folderView);

    QVariantMap info;
    // Sizes come from the live layout, not from the members of the same meaning. A negative size
    // is stored as 0.
    info.insert(key(kLeftWidth), layout.simpleViewLeftWidth >= 0 ? layout.simpleViewLeftWidth : 0.0);
    info.insert(key(kTreeHeight), layout.leftViewTopHeight >= 0 ? layout.leftViewTopHeight : 0.0);
    // A hidden panel saves the height it has when shown.
    info.insert(key(kInfoHeight), layout.infoViewHeight > 0 ? layout.infoViewHeight : layout.shownInfoViewHeight);
    settings.insert(key(kInfoView), info);

    // Without a main window four zeros are written, which applyDictionary reads back as no frame.
    const QRectF frame = layout.hasMainWindow ? layout.mainWindowFrame : QRectF();
    settings.insert(key(kMainWindow),
                    QVariantMap { { QStringLiteral("Width"), frame.width() },
                                  { QStringLiteral("Height"), frame.height() },
                                  { QStringLiteral("X"), frame.x() },
                                  { QStringLiteral("Y"), frame.y() } });
    return settings;
}

bool DiraVudeSettings::saveUserSettings(const LiveLayout& layout)
{
    // The file is read again so that entries beside the root key survive the save. An unreadable
    // file reads as empty here, and the write then replaces it; keepUnreadableFileAside can move
    // it away before that.
    QVariantMap plist = readDictionary(m_userSettingsPath);
    plist.insert(key(kRootKey), dictionaryForSave(layout));
    return platform::PropertyList::writeFile(m_userSettingsPath, plist);
}

int DiraVudeSettings::currentViewType() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_currentViewType;
}

void DiraVudeSettings::setCurrentViewType(int type)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_currentViewType = type;
}

DirectoryInfoPtr DiraVudeSettings::selectionNode() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_selectionNode;
}

void DiraVudeSettings::setSelectionNode(const DirectoryInfoPtr& node)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Selecting the same node again must change nothing, or the node would become its own
    // predecessor.
    if (node == m_selectionNode)
        return;
    // Going from A to B clears A's flag, makes A the previous node and flags B. Passing null
    // clears the selection and still remembers A. If nothing was selected, the previous node stays
    // as it was.
    if (m_selectionNode) {
        m_selectionNode->setIsSelected(false);
        m_prevSelectionNode = m_selectionNode;
    }
    m_selectionNode = node;
    if (m_selectionNode)
        m_selectionNode->setIsSelected(true);
}

DirectoryInfoPtr DiraVudeSettings::prevSelectionNode() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_prevSelectionNode;
}

void DiraVudeSettings::setPrevSelectionNode(const DirectoryInfoPtr& node)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Only the pointer changes; the node's selected flag is left alone.
    m_prevSelectionNode = node;
}

QList<int> DiraVudeSettings::selectionIndexLibrary() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_selectionIndexLibrary;
}

void DiraVudeSettings::setSelectionIndexLibrary(const QList<int>& indexPath)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_selectionIndexLibrary = indexPath;
}

QString DiraVudeSettings::lastSelectionFolderPath() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_lastSelectionFolderPath;
}

void DiraVudeSettings::setLastSelectionFolderPath(const QString& path)
{
    // An empty path is ignored, so the last real folder stays remembered.
    if (path.isEmpty())
        return;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_lastSelectionFolderPath = path;
}

// Makes a getter that returns a copy and a setter that stores without checking, each under the
// lock. The lock covers one call only, so reading a value and then setting it is not one atomic
// step. Size and scroll values set this way do not reach the file, since dictionaryForSave takes
// those from elsewhere.
#define LUMENO_SETTINGS_VALUE(Type, getter, setter, member)                                                \
    Type DiraVudeSettings::getter() const                                                                  \
    {                                                                                                      \
        std::lock_guard<std::recursive_mutex> guard(m_lock);                                               \
        return member;                                                                                     \
    }                                                                                                      \
    void DiraVudeSettings::setter(Type value)                                                              \
    {                                                                                                      \
        std::lock_guard<std::recursive_mutex> guard(m_lock);                                               \
        member = value;                                                                                    \
    }

LUMENO_SETTINGS_VALUE(bool, showAtStarted, setShowAtStarted, m_showAtStarted)
LUMENO_SETTINGS_VALUE(QStringList, expandedNodeIds, setExpandedNodeIds, m_expandedNodeIds)
LUMENO_SETTINGS_VALUE(double, sliderValue, setSliderValue, m_sliderValue)
LUMENO_SETTINGS_VALUE(int, orderType, setOrderType, m_orderType)
LUMENO_SETTINGS_VALUE(int, orderDirection, setOrderDirection, m_orderDirection)
LUMENO_SETTINGS_VALUE(float, scrollPointValue, setScrollPointValue, m_scrollPointValue)
LUMENO_SETTINGS_VALUE(float, simpleViewLeftWidth, setSimpleViewLeftWidth, m_simpleViewLeftWidth)
LUMENO_SETTINGS_VALUE(float, leftViewTopHeight, setLeftViewTopHeight, m_leftViewTopHeight)
LUMENO_SETTINGS_VALUE(float, infoviewHeight, setInfoviewHeight, m_infoviewHeight)

#undef LUMENO_SETTINGS_VALUE

QRectF DiraVudeSettings::windowRect() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_windowRect;
}

void DiraVudeSettings::setWindowRect(const QRectF& rect)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Kept in memory only; the saved frame is the layout's.
    m_windowRect = rect;
}

// Compares paths exactly, so "/a" and "/a/" are different folders. The index holds only until the
// array changes, which is why the callers below keep the lock while they use it.
int DiraVudeSettings::searchFolderInfoDictionary(const QString& path) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (qsizetype i = 0; i < m_folderInfoArray.size(); ++i) {
        if (m_folderInfoArray.at(i).toMap().value(key(kFolderPath)).toString() == path)
            return int(i);
    }
    return -1;
}

void DiraVudeSettings::saveCurrentFolderScrollPoint(const QPointF& point, const QString& path)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Positions from other view types are not recorded, so they cannot overwrite a folder's own.
    if (m_currentViewType != kFolderViewType || path.isEmpty())
        return;
    const QVariantMap entry { { key(kFolderPath), path }, { key(kScrollY), point.y() } };
    // Replacing keeps one entry per path: saving 120 and then 300 for the same folder leaves a
    // single entry with 300.
    const int index = searchFolderInfoDictionary(path);
    if (index >= 0)
        m_folderInfoArray[index] = entry;
    else
        m_folderInfoArray.append(entry);
}

QPointF DiraVudeSettings::scrollpointAtFolderPath(const QString& path) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_currentViewType != kFolderViewType || path.isEmpty())
        return {};
    const int index = searchFolderInfoDictionary(path);
    if (index < 0)
        return {};
    // Only the vertical position was stored, so x is 0. A folder without an entry also gives 0, 0,
    // the same as one left at its top.
    return QPointF(0, m_folderInfoArray.at(index).toMap().value(key(kScrollY)).toDouble());
}
