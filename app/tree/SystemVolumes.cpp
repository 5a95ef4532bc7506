/*
 * Lists volumes from Qt's storage information and matches paths to them by plain string
 * comparison. An override, guarded by the lock, replaces the system's list entirely.
 */
#include "app/tree/SystemVolumes.h"

#include <QStorageInfo>

#include <mutex>

namespace {

std::mutex g_lock;
std::optional<QStringList> g_override;

bool isRemovableMountPlace(const QString& root)
{
    for (const char* place : { "/media/", "/run/media/", "/mnt/" }) {
        if (root.startsWith(QLatin1String(place)) && root.size() > qsizetype(qstrlen(place)))
            return true;
    }
    return false;
}

bool isUnder(const QString& path, const QString& root)
{
    // The root needs its own case: appending a slash to it would give "//", which ordinary paths
    // don't start with.
    if (root == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The added slash keeps "/mnt/usb2" from counting as under "/mnt/usb".
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

QStringList SystemVolumes::mountedVolumePaths()
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_override)
            return *g_override;
    }
    QStringList paths { QStringLiteral("/") };
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        const QString root = storage.rootPath();
        if (isRemovableMountPlace(root) && !paths.contains(root))
            paths.append(root);
    }
    return paths;
}

QString SystemVolumes::displayName(const QString& volumePath)
{
    const QStorageInfo storage(volumePath);
    // For a plain folder QStorageInfo describes the volume holding it, so comparing roots keeps
    // that volume's label off the folder.
    if (storage.isValid() && storage.rootPath() == volumePath && !storage.name().isEmpty())
        return storage.name();
    if (volumePath == QLatin1String("/"))
        return {};
    return volumePath.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
}

QString SystemVolumes::volumeOfPath(const QString& path, const QStringList& volumes)
{
    QString best;
    for (const QString& root : volumes) {
        // For "/mnt/usb/a", "/" (1 character) gives way to "/mnt/usb" (8), whatever the list
        // order.
        if (isUnder(path, root) && root.size() > best.size())
            best = root;
    }
    return best;
}

void SystemVolumes::setMountedVolumePathsForTesting(const std::optional<QStringList>& paths)
{
    std::lock_guard<std::mutex> guard(g_lock);
    // An empty list still overrides; only nullopt restores the system's list.
    g_override = paths;
}
