// The album download itself: a dated folder under Pictures/Lumeno, the album's images fetched
// through the album client under names made safe and distinct, then the application started
// on the folder. An image that is far too large, a full volume or a failed write stops the
// run with a message; any other image that does not come (an error answer, a redirect, a
// time-out) is named with its reason as the run ends, and an album that came in part does not
// start the application. A run that ends with nothing stored removes the folder it made.
#pragma once

#include "online/album/AlbumParameters.h"
#include "online/album/nyra/IAlbumClient.h"

#include <QStringList>

#include <functional>
#include <memory>

class NyraControl;

namespace nyra {

extern QString g_U1_string;
extern QString g_U2_string;
extern QString g_P3_string;
extern QString g_P5_string;
extern QString g_P11_string;
extern QString g_destPath;

class RalvoPlumetContentsPluginDownloadCtrlView {
public:
    using ClientFactory = std::function<std::unique_ptr<IAlbumClient>()>;
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
    using AlertSink = std::function<void(const QString& text)>;
    using FreeSpace = std::function<qint64(const QString& folder)>;

    RalvoPlumetContentsPluginDownloadCtrlView();
    ~RalvoPlumetContentsPluginDownloadCtrlView();

    void setClientFactory(ClientFactory factory) { m_clientFactory = std::move(factory); }
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    void setAlertSink(AlertSink sink) { m_alert = std::move(sink); }
    void setFreeSpace(FreeSpace freeSpace) { m_freeSpace = std::move(freeSpace); }
    void setApplicationProgram(const QString& program) { m_application = program; }

    // The option text the application is started with.
    static QString launchOptions(const QString& folder);
    bool launchLMQ(const QString& folder);
    // True when `name` is not in `names`.
    static bool CheckFileName(const QStringList& names, const QString& name);
    // A title as a file name of one safe component, distinct from `used` (which it joins).
    static QString fileNameForTitle(const QString& title, QStringList* used);
    // Output folder, U1, U2, P3, P5, P11.
    void NyraDownload_VQL(const QStringList& arguments);
    void showAlert(const char* key, const char* value);
    bool makeOutDir();
    void webPlugInStart(const AlbumParameters& parameters);

    QString destPath() const { return m_destPath; }

private:
    // The run's folder, and the Pictures/Lumeno folder when this run made it, go when nothing
    // was stored in them.
    void removeRunFolderIfEmpty(const QString& folder);

    ClientFactory m_clientFactory;
    Launcher m_launcher;
    AlertSink m_alert;
    FreeSpace m_freeSpace;
    QString m_application;
    QString m_destPath;
    QString m_madeBase;
    bool m_madeRunFolder = false;
    std::unique_ptr<NyraControl> m_control;
};

} // namespace nyra

// The downloader's entry from the open event: stores the values and runs the download;
// answers the run's folder.
class NyraDownLoad {
public:
    static QString NyraDownLoadStart(const AlbumParameters& parameters,
                                     const std::function<void(nyra::RalvoPlumetContentsPluginDownloadCtrlView&)>& setUp = {});
};
