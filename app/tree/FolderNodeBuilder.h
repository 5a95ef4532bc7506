// The navigation tree's file-system nodes: the computer node, one node per mounted volume and
// the sub-folder nodes of a folder, read from disk on every expansion. A folder is shown when
// it is a supported folder (GXHelper::isSupportedDirectory) and has a disclosure triangle
// when one of its own sub-folders is supported; siblings sort by name, case-insensitively and
// with numbers in numeric order. A folder the user asked for by name is shown also where the
// library keeps out (under /tmp, say), with the folders on the way to it.
#pragma once

#include "app/tree/DirectoryInfo.h"

#include <QImage>
#include <QList>
#include <QString>

class FolderNodeBuilder {
public:
    FolderNodeBuilder() = delete;

    // The computer node with the volume nodes as its children.
    static DirectoryInfoPtr createDirectoryNode();
    static QList<DirectoryInfoPtr> createSystemVolumeNodes();
    // The supported sub-folders of `path`, sorted; none when it is no existing folder.
    // `translucent`: the nodes are drawn half transparent (they lie below a dragged node).
    static QList<DirectoryInfoPtr> createSubDirectoryNodes(const QString& path, bool translucent = false);
    static bool isExistSupportedSubDirectory(const QString& path);
    // From now on the folder and the folders on the way to it are nodes (main thread).
    static void showAskedFolder(const QString& path);

    // One folder or volume node.
    static DirectoryInfoPtr folderNode(const QString& path, const QString& displayName, bool isLeaf,
                                       const QImage& icon);

    // Row icons: one image each, shared by every node of its kind.
    static QImage computerIcon();
    static QImage volumeIcon();
    static QImage folderIcon();
};
