#include "app/tree/FolderNodeBuilder.h"

#include "app/tree/NaturalNameOrder.h"
#include "app/tree/SystemVolumes.h"
#include "common/util/FileUtility.h"
#include "common/util/GXHelper.h"

#include "platform/core/Bundle.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QSet>
#include <QSysInfo>

#include <algorithm>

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

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return str("/");
    return path.left(slash);
}

QString leafOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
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

bool FolderNodeBuilder::isExistSupportedSubDirectory(const QString& path)
{
    const std::optional<QStringList> folders = FileUtility::folderPathsOfDirectoryAtPath(path);
    if (!folders)
        return false;
    return std::any_of(folders->cbegin(), folders->cend(),
                       [](const QString& folder) { return GXHelper::isSupportedDirectory(folder); });
}

QList<DirectoryInfoPtr> FolderNodeBuilder::createSubDirectoryNodes(const QString& path, bool translucent)
{
    if (!QFileInfo(path).isDir())
        return {};
    const std::optional<QStringList> folders = FileUtility::folderPathsOfDirectoryAtPath(path);
    if (!folders)
        return {};
    const std::optional<QStringList> grandChildren = FileUtility::folderPathsOfSubDirectoryAtPath(path);
    // The sub-folders that have a supported folder of their own.
    QSet<QString> expandable;
    for (const QString& folder : grandChildren.value_or(QStringList())) {
        const QString parent = parentOf(folder);
        if (!expandable.contains(parent) && GXHelper::isSupportedDirectory(folder))
            expandable.insert(parent);
    }
    struct Entry {
        QString key;
        DirectoryInfoPtr node;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(folders->size()));
    const QImage icon = folderIcon();
    for (const QString& folder : *folders) {
        if (!GXHelper::isSupportedDirectory(folder))
            continue;
        const QString name = leafOf(folder);
        DirectoryInfoPtr node = folderNode(folder, name, !expandable.contains(folder), icon);
        if (translucent)
            node->setIsOpaque(false);
        entries.push_back(Entry { NaturalNameOrder::sortKey(name), std::move(node) });
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return NaturalNameOrder::compareKeys(a.key, b.key) < 0; });
    QList<DirectoryInfoPtr> nodes;
    nodes.reserve(qsizetype(entries.size()));
    for (Entry& entry : entries)
        nodes.append(std::move(entry.node));
    return nodes;
}
