#include "app/tree/FolderNodeBuilder.h"

#include "app/tree/NaturalNameOrder.h"
#include "app/tree/SystemVolumes.h"
#include "common/util/GXHelper.h"

#include "platform/core/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QFile>
#include <QSysInfo>

#include <algorithm>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kIconSize = 16;

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

QImage iconImage(const QIcon& icon)
{
    if (icon.isNull())
        return {};
    return icon.pixmap(kIconSize, kIconSize).toImage();
}

// The application's own drawing of an icon, when the desktop's theme has none.
QImage bundledIcon(const char* name)
{
    const QString path = platform::Bundle::mainBundle()->pathForResource(str(name), str("png"));
    return path.isEmpty() ? QImage() : QImage(path);
}

QImage makeIcon(const QIcon& themed, const char* bundled)
{
    QImage image = iconImage(themed);
    if (image.isNull())
        image = bundledIcon(bundled);
    return image;
}

bool hasGui()
{
    return QCoreApplication::instance() && QCoreApplication::instance()->inherits("QGuiApplication");
}

QString joinedPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

QImage FolderNodeBuilder::computerIcon()
{
    static const QImage icon = hasGui() ? makeIcon(QIcon::fromTheme(str("computer")), "GlobalMenu_Icon_Computer")
                                        : QImage();
    return icon;
}

QImage FolderNodeBuilder::volumeIcon()
{
    static const QImage icon = hasGui() ? makeIcon(QFileIconProvider().icon(QFileIconProvider::Drive),
                                                   "GlobalMenu_Icon_Volume")
                                        : QImage();
    return icon;
}

QImage FolderNodeBuilder::folderIcon()
{
    static const QImage icon = hasGui() ? makeIcon(QFileIconProvider().icon(QFileIconProvider::Folder),
                                                   "GlobalMenu_Icon_Folder")
                                        : QImage();
    return icon;
}

DirectoryInfoPtr FolderNodeBuilder::folderNode(const QString& path, const QString& displayName, bool isLeaf,
                                               const QImage& icon)
{
    auto node = DirectoryInfo::create();
    node->setTreeType(str(DirectoryInfo::kTreeTypeFinder));
    node->setNodeType(str(DirectoryInfo::kNodeTypeDirectory));
    node->setFullName(path);
    node->setDisplayName(displayName);
    node->setIcon(icon);
    node->setIsLeaf(isLeaf);
    return node;
}

DirectoryInfoPtr FolderNodeBuilder::createDirectoryNode()
{
    auto node = DirectoryInfo::create();
    node->setDisplayName(QSysInfo::machineHostName());
    node->setIcon(computerIcon());
    node->setTreeType(str(DirectoryInfo::kTreeTypeFinder));
    node->setNodeType(str(DirectoryInfo::kNodeTypeRootDirectory));
    node->setNodeId(str(DirectoryInfo::kRootDirectoryId));
    node->setParentNodeId(str(DirectoryInfo::kRootId));
    node->setIsSelect(false);
    node->setCanDrag(true);
    node->setChildren(createSystemVolumeNodes());
    // The computer always has its triangle, also before its volumes are read.
    node->setIsLeaf(false);
    return node;
}

QList<DirectoryInfoPtr> FolderNodeBuilder::createSystemVolumeNodes()
{
    QList<DirectoryInfoPtr> nodes;
    for (const QString& volume : SystemVolumes::mountedVolumePaths()) {
        if (!GXHelper::isSupportedDirectory(volume))
            continue;
        QString name = SystemVolumes::displayName(volume);
        if (name.isEmpty())
            name = platform::Bundle::mainBundle()->localizedString(str("TreeView_StartupVolume"), str("File System"));
        const bool leaf = !isExistSupportedSubDirectory(volume);
        nodes.append(folderNode(volume, name, leaf, volumeIcon()));
    }
    return nodes;
}

namespace {

// Folders the user asked for by name (on the command line, from the desktop), shown even where
// the library keeps out (under /tmp, say), with the folders on the way to them.
QStringList& askedFolders()
{
    static QStringList folders;
    return folders;
}

bool isWithin(const QString& folder, const QString& root)
{
    return folder == root || root == QLatin1String("/") || folder.startsWith(root + QLatin1Char('/'));
}

bool isOnWayToAskedFolder(const QString& folder)
{
    for (const QString& asked : askedFolders()) {
        if (isWithin(asked, folder))
            return true;
    }
    return false;
}

bool isInsideAskedFolder(const QString& folder)
{
    for (const QString& asked : askedFolders()) {
        if (isWithin(folder, asked))
            return true;
    }
    return false;
}

// Whether a sub-folder is a node: on the way to an asked-for folder, or supported; inside a
// folder the library keeps out of (one only on the way), only the way and what lies in the
// asked-for folder count.
// `supported` is the library's rule for the folder, when the caller has it already.
bool isShownSubFolder(const QString& folder, bool parentKeptOut, std::optional<bool> supported = std::nullopt)
{
    if (isOnWayToAskedFolder(folder))
        return true;
    const bool isSupported = supported ? *supported : GXHelper::isSupportedDirectory(folder);
    return isSupported && (!parentKeptOut || isInsideAskedFolder(folder));
}

// The names of a folder's sub-folders (never links), read from its directory entries, so that
// no entry is looked at twice; with `stopAtFirst` only until the first supported one. The
// folder is opened relative to `parentFd` when one is given; `supported` is the library's rule
// for the folder when the caller has it already. False when it cannot be read.
bool subFolderNames(int parentFd, const QString& folder, const QByteArray& name, bool stopAtFirst, QStringList* names,
                    std::optional<bool> supported = std::nullopt)
{
    const int fd = parentFd >= 0 ? ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                                 : ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    const bool keptOut = stopAtFirst && !(supported ? *supported : GXHelper::isSupportedDirectory(folder));
    while (const dirent* entry = ::readdir(dir)) {
        const char* entryName = entry->d_name;
        if (entryName[0] == '.' && (entryName[1] == 0 || (entryName[1] == '.' && entryName[2] == 0)))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            isFolder = ::fstatat(fd, entryName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (!isFolder)
            continue;
        const QString childName = QFile::decodeName(entryName);
        // Hidden folders are never supported; the rest by the library's rule.
        if (stopAtFirst && !isShownSubFolder(joinedPath(folder, childName), keptOut))
            continue;
        names->append(childName);
        if (stopAtFirst)
            break;
    }
    ::closedir(dir);
    return true;
}

} // namespace

void FolderNodeBuilder::showAskedFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (!askedFolders().contains(clean))
        askedFolders().append(clean);
}

bool FolderNodeBuilder::isExistSupportedSubDirectory(const QString& path)
{
    QStringList names;
    return subFolderNames(-1, path, QByteArray(), true, &names) && !names.isEmpty();
}

QList<DirectoryInfoPtr> FolderNodeBuilder::createSubDirectoryNodes(const QString& path, bool translucent)
{
    if (!QFileInfo(path).isDir())
        return {};
    QStringList names;
    if (!subFolderNames(-1, path, QByteArray(), false, &names))
        return {};
    const int folderFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct Entry {
        QString key;
        QString collated;
        DirectoryInfoPtr node;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(names.size()));
    const QImage icon = folderIcon();
    const bool keptOut = !GXHelper::isSupportedDirectory(path);
    for (const QString& name : names) {
        const QString folder = joinedPath(path, name);
        // Asked once per folder: both whether it is shown and how its triangle is found need it.
        const bool supported = GXHelper::isSupportedDirectory(folder);
        if (!isShownSubFolder(folder, keptOut, supported))
            continue;
        // A triangle when one of its own sub-folders is supported: read until the first.
        QStringList inner;
        const bool expandable = folderFd >= 0
            && subFolderNames(folderFd, folder, QFile::encodeName(name), true, &inner, supported) && !inner.isEmpty();
        DirectoryInfoPtr node = folderNode(folder, name, !expandable, icon);
        if (translucent)
            node->setIsOpaque(false);
        QString key = NaturalNameOrder::sortKey(name);
        QString collated = NaturalNameOrder::collationKey(key);
        entries.push_back(Entry { std::move(key), std::move(collated), std::move(node) });
    }
    if (folderFd >= 0)
        ::close(folderFd);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) {
                         // Plain comparison of the collation keys where both have one: many times cheaper.
                         if (!a.collated.isNull() && !b.collated.isNull())
                             return a.collated.compare(b.collated) < 0;
                         return NaturalNameOrder::compareKeys(a.key, b.key) < 0;
                     });
    QList<DirectoryInfoPtr> nodes;
    nodes.reserve(qsizetype(entries.size()));
    for (Entry& entry : entries)
        nodes.append(std::move(entry.node));
    return nodes;
}
