// What the movie capture tests share: movies made by ffmpeg once per test program, whose
// frames carry their own number (NumberedFrames.h), and a stand-in host with preferences,
// messages, the navigation tree, the information panel and the left pane, recording what the
// add-on asks of it.
#pragma once

#include "addons/moviecapture/tests/NumberedFrames.h"

#include "common/contract/IDiraVudeGlobalMenu.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/contract/IDiraVudeMessage.h"
#include "common/contract/IDiraVudePreferences.h"
#include "common/contract/IDiraVudeViewController.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ScanSettings.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace mctest {

class Movies {
public:
    static Movies& shared()
    {
        static Movies movies;
        return movies;
    }
    // 25 frames a second for 4 s, H.264 in MPEG-4, 320 x 240 (100 frames).
    QString h264() const { return m_dir.filePath(QStringLiteral("numbered.mp4")); }
    // The same at 29.97 frames a second for 3 s.
    QString ntsc() const { return m_dir.filePath(QStringLiteral("ntsc.mp4")); }
    // 10 frames a second for 3 s, Motion JPEG in AVI.
    QString mjpeg() const { return m_dir.filePath(QStringLiteral("numbered.avi")); }
    // As cameras write them, in ticks of 1/600 s: 150 frames at 29.97 frames a second (frame N
    // starts at round(N × 20.02) ticks) and 120 at 23.976 (round(N × 25.025)).
    QString ntsc600() const { return m_dir.filePath(QStringLiteral("ntsc600.mp4")); }
    QString film600() const { return m_dir.filePath(QStringLiteral("film600.mp4")); }
    struct OddTimeScaleMovie {
        QString path;
        int frames;
        double ticksPerFrame;
        // Where frame n starts, as the muxer rounds it into the time scale.
        qint64 startOf(int n) const { return std::llround(n * ticksPerFrame); }
    };
    QList<OddTimeScaleMovie> oddTimeScaleMovies() const
    {
        return {{ntsc600(), 150, 600 * 1001 / 30000.0}, {film600(), 120, 600 * 1001 / 24000.0}};
    }
    // 90 frames at a variable rate, further apart towards the end, with B-frames, in ticks of
    // 1/600 s: the muxer's edit list ends before the last two frames start.
    QString variableRate() const { return m_dir.filePath(QStringLiteral("vfr.mp4")); }
    // 120 frames at 30 a second with B-frames, in ticks of 1/600 s, whose edit list ends 9 ms
    // before the last frame starts (as some muxers round it).
    QString cutEdit() const { return m_dir.filePath(QStringLiteral("cut-edit.mp4")); }
    // 320 x 180 and 320 x 240 movies for the 240-pixel rule of the correction library.
    QString wide180() const { return m_dir.filePath(QStringLiteral("wide180.mp4")); }
    QString soundInMp4() const { return m_dir.filePath(QStringLiteral("soundonly.mp4")); }
    QString folder() const { return m_dir.path(); }

private:
    Movies()
    {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        const QString bars = numberBarsFilter();
        auto make = [&](const QString& source, const QStringList& codec, const QString& name) {
            QStringList args {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                              QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source};
            args += codec;
            args += m_dir.filePath(name);
            QProcess::execute(ffmpeg, args);
        };
        const QStringList x264 {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                                QStringLiteral("yuv420p"), QStringLiteral("-g"), QStringLiteral("12")};
        make(QStringLiteral("color=c=gray:size=320x240:rate=25:duration=4,") + bars, x264, QStringLiteral("numbered.mp4"));
        make(QStringLiteral("color=c=gray:size=320x240:rate=30000/1001:duration=3,") + bars, x264, QStringLiteral("ntsc.mp4"));
        const QStringList tick600 {QStringLiteral("-video_track_timescale"), QStringLiteral("600"),
                                   QStringLiteral("-frames:v")};
        make(QStringLiteral("color=c=gray:size=320x240:rate=30000/1001:duration=6,") + bars,
             x264 + tick600 + QStringList {QStringLiteral("150")}, QStringLiteral("ntsc600.mp4"));
        make(QStringLiteral("color=c=gray:size=320x240:rate=24000/1001:duration=6,") + bars,
             x264 + tick600 + QStringList {QStringLiteral("120")}, QStringLiteral("film600.mp4"));
        make(QStringLiteral("color=c=gray:size=320x240:rate=30:duration=3,") + bars
                 + QStringLiteral(",setpts='(N+N*N/60)/30/TB'"),
             x264 + QStringList {QStringLiteral("-bf"), QStringLiteral("2"), QStringLiteral("-fps_mode"),
                                 QStringLiteral("vfr"), QStringLiteral("-video_track_timescale"), QStringLiteral("600")},
             QStringLiteral("vfr.mp4"));
        make(QStringLiteral("color=c=gray:size=320x240:rate=30:duration=4,") + bars,
             x264 + QStringList {QStringLiteral("-bf"), QStringLiteral("2"), QStringLiteral("-video_track_timescale"),
                                 QStringLiteral("600")},
             QStringLiteral("cut-edit-whole.mp4"));
        QProcess::execute(QStringLiteral("python3"),
                          {qEnvironmentVariable("LUMENO_SOURCE_DIR") + QStringLiteral("/tools/common-image/cut-edit-list.py"),
                           m_dir.filePath(QStringLiteral("cut-edit-whole.mp4")), cutEdit(), QStringLiteral("3.958")});
        make(QStringLiteral("color=c=gray:size=320x240:rate=10:duration=3,") + bars,
             {QStringLiteral("-c:v"), QStringLiteral("mjpeg"), QStringLiteral("-q:v"), QStringLiteral("3")},
             QStringLiteral("numbered.avi"));
        make(QStringLiteral("testsrc=size=320x180:rate=25:duration=1"), x264, QStringLiteral("wide180.mp4"));
        make(QStringLiteral("sine=frequency=440:duration=1"), {QStringLiteral("-c:a"), QStringLiteral("aac")},
             QStringLiteral("soundonly.mp4"));
    }
    QTemporaryDir m_dir;
};

class StubHost : public platform::Object,
                 public IDiraVudeInterface,
                 public IDiraVudePreferences,
                 public IDiraVudeMessage,
                 public IDiraVudeGlobalMenu,
                 public IDiraVudeInfoView,
                 public IDiraVudeViewController {
public:
    platform::Object* getInterface(const QString& name) override
    {
        static const QStringList served {QStringLiteral("IDiraVudePreferences"), QStringLiteral("IDiraVudeMessage"),
                                         QStringLiteral("IDiraVudeGlobalMenu"), QStringLiteral("IDiraVudeInfoView"),
                                         QStringLiteral("IDiraVudeViewController")};
        return served.contains(name) ? this : nullptr;
    }
    StatusCode getPreferences(std::unique_ptr<PreferenceSettings>* out) override
    {
        if (!out)
            return 0x8000ffff;
        *out = std::make_unique<PreferenceSettings>();
        (*out)->setAddOnDataRoot(dataRoot);
        (*out)->scanSettings()->setAppTemporaryPath(temporaryRoot);
        return 0;
    }
    int showMessage(const QString& text, const QString&, const QString&, const QString&, int) override
    {
        messages.append(text);
        return 1;
    }
    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo*, const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo*) override
    {
        ++selectedNodes;
        return 0;
    }
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo*) override { return 0; }
    StatusCode selectFolderNode(const QString&) override { return 0; }
    void displayInfoView(const QVariantList& rows) override { infoRows = rows; }
    void showLeftView() override { ++leftViewShown; }
    void hideLeftView() override {}
    StatusCode requestDestroyAddOnView(platform::Object*) override { return 0; }
    void requestDisplayMode(int) override {}
    void setEnabledMainWindow(bool) override {}
    bool displayApplicationManual() override { return false; }
    bool lockViewManagerIfNeeded() override { return true; }
    void unlockViewManager() override {}

    QString dataRoot;
    QString temporaryRoot;
    QStringList messages;
    int selectedNodes = 0;
    int leftViewShown = 0;
    QVariantList infoRows;
};

} // namespace mctest
