// The browser side of the web album hand-off: finds what is installed, writes the album
// parameter file and starts the downloader (or the older sibling application) with it.
#pragma once

#include "online/album/AlbumParameters.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lmqplugin {

struct InstallLocations {
    QString application;
    QString downloader;
    QString siblingProgram;
    QString siblingInfo;
    // Beside the running programs: the application folder's Lumeno and AddOn/NYRA downloader.
    static InstallLocations standard();
};

class RalvoPlumetContentsPluginDownloadCtrlView {
public:
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
    using AlertSink = std::function<void(const QString& header)>;

    RalvoPlumetContentsPluginDownloadCtrlView(AlbumParameters parameters, InstallLocations locations = InstallLocations::standard());

    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    void setAlertSink(AlertSink sink) { m_alert = std::move(sink); }
    void setParameterFolder(const QString& folder) { m_folder = folder; }

    // Whether a downloader run holds its lock.
    bool isAlreadyBooted(const QString& path) const;
    // 1 the application is installed, 2 a recent enough sibling is, 0 neither.
    int InstallCheck() const;
    bool makeXML(const QString& path) const;
    bool launchDownloader(const QString& path) const;
    QString getXmlPath(const QString& prefix) const;
    // What the start did, for the caller's log.
    enum class Outcome { None, Downloader, Sibling, Alert, AlreadyRunning, NoFile };
    Outcome webPlugInStart();

    static constexpr const char* kAlertHeader = "Correspondent version of Ralvo Lumeno must be installed to print.";

private:
    AlbumParameters m_parameters;
    InstallLocations m_locations;
    QString m_folder;
    Launcher m_launcher;
    AlertSink m_alert;
};

// The lock a running downloader holds in the parameter folder.
QString downloaderLockPath(const QString& parameterFolder);

} // namespace lmqplugin
