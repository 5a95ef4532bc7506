// The mounted volumes the computer node lists: the root file system first, then the volumes
// mounted under /media, /run/media and /mnt, in the order the system lists them. Other
// mounts (system partitions, bind mounts, pseudo file systems) are reached through "/".
//
// A program may set the list once (tests and the demo put a temporary folder there).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class SystemVolumes {
public:
    SystemVolumes() = delete;

    static QStringList mountedVolumePaths();
    // The volume's name as a user knows it: its label, else its last path component; the
    // root file system without a label has none (empty).
    static QString displayName(const QString& volumePath);
    // The volume of the list that holds the path: the longest root path that is a prefix of
    // it; empty when none does.
    static QString volumeOfPath(const QString& path, const QStringList& volumes);

    static void setMountedVolumePathsForTesting(const std::optional<QStringList>& paths);
};
