// Journeys through movie capture: a movie of the library opened from the folder view's Capture
// button, its frames captured from the remote control and saved, used with the pointer and
// judged by the stills on disk.
#include "addons/moviecapture/tests/NumberedFrames.h"

#include "app/tests/journey/Journey.h"
#include "app/tests/journey/KeyboardWalk.h"
#include "app/tests/journey/ScreenReader.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QProcess>

#include <algorithm>
#include <sys/stat.h>
#include <cmath>

namespace {

const QString kGrid = QStringLiteral("oCollectionView");
const QString kStrip = QStringLiteral("thumbnailCollectionView");
const QString kTree = QStringLiteral("Navigation");
const QString kRemote = QStringLiteral("Remote Control");

// 150 numbered frames at 29.97 a second in ticks of 1/600 s, as a camera writes them: frame N
// starts at round(N × 20.02) ticks.
void makeMovie(const QString& path, const QDateTime& date)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=gray:size=320x240:rate=30000/1001:duration=6,") + mctest::numberBarsFilter(),
                  QStringLiteral("-frames:v"), QStringLiteral("150"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                  QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-video_track_timescale"),
                  QStringLiteral("600"), path});
    if (!ffmpeg.waitForFinished(journey::Session::scaled(120000)) || ffmpeg.exitCode() != 0)
        throw journey::JourneyError(QStringLiteral("ffmpeg: %1").arg(QString::fromLocal8Bit(ffmpeg.readAll())));
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(date, QFileDevice::FileModificationTime))
        throw journey::JourneyError(QStringLiteral("cannot date %1").arg(path));
}

qint64 startOfFrame(int n)
{
    return std::llround(n * 600 * 1001 / 30000.0);
}

// `seconds` (at most 10) of 1920 x 1080 (or, `uhd`, 3840 x 2160) at 25 frames a second whose
// frames carry their number N over the whole width: bit k of N in the k-th of eight bars
// across the top half (grey 100 for 0, 235 for 1), the test pattern below; with ffmpeg's own
// defaults, a key frame every 250 frames.
void makeHdMovie(const QString& path, int seconds = 2, bool uhd = false)
{
    const QString length = QString::number(seconds);
    const QString size = uhd ? QStringLiteral("3840x2160") : QStringLiteral("1920x1080");
    const QString bars = uhd ? QStringLiteral("3840:1080") : QStringLiteral("1920:540");
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc2=size=%1:rate=25:duration=").arg(size) + length, QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("nullsrc=size=8x1:rate=25:duration=") + length
                      + QStringLiteral(",format=gray,"
                                       "geq=lum='100+135*mod(floor(N/pow(2\\,X))\\,2)',scale=%1:flags=neighbor").arg(bars),
                  QStringLiteral("-filter_complex"), QStringLiteral("[0:v][1:v]overlay=0:0,format=yuv420p"),
                  QStringLiteral("-c:v"), QStringLiteral("libx264"), path});
    if (!ffmpeg.waitForFinished(journey::Session::scaled(120000)) || ffmpeg.exitCode() != 0)
        throw journey::JourneyError(QStringLiteral("ffmpeg: %1").arg(QString::fromLocal8Bit(ffmpeg.readAll())));
}

// The number an HD movie's picture shows inside `view` on the screen: the picture is found
// as the part of the view that is not black (it is fitted in and centred), its bars read
// across the top half; -1 when there is no such picture.
int shownHdFrame(const QImage& screen, const QRect& view)
{
    const auto lit = [&](int x, int y) { return qGray(screen.pixel(x, y)) >= 60; };
    const QRect area = view & screen.rect();
    if (area.isEmpty())
        return -1;
    // Down the middle to the top of the picture, then across to its two sides.
    const int middle = area.center().x();
    int top = area.top();
    while (top <= area.bottom() && !lit(middle, top))
        ++top;
    const int row = top + 20;
    if (row > area.bottom())
        return -1;
    int left = middle, right = middle;
    while (left > area.left() && lit(left - 1, row))
        --left;
    while (right < area.right() && lit(right + 1, row))
        ++right;
    const int width = right - left + 1;
    if (width < 160)
        return -1;
    const int barsRow = top + width * 9 / 16 / 4;  // a quarter of the picture down
    int number = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const int grey = qGray(screen.pixel(left + (2 * bit + 1) * width / 16, barsRow));
        if (grey > 140 && grey < 195)
            return -1;
        if (grey >= 195)
            number |= 1 << bit;
    }
    return number;
}

// Frame N at 25 frames a second, as the labels write it.
QString hdLabelOf(int n)
{
    return QString::asprintf("0:00:%02d.%02d", n / 25, n % 25 * 4);
}

// Whether the HD movie in `view` shows frame N with both time labels saying so; what it shows
// is kept in `shown` and `labels` for the failure's message.
bool showsHdFrame(journey::Session& app, const journey::Widget& view, int n, int* shown, QStringList* labels)
{
    labels->clear();
    for (const journey::Widget& label : app.widgets(QStringLiteral("playTimeText")))
        labels->append(label.text.trimmed());
    *shown = shownHdFrame(app.grabScreen(), view.visibleRect);
    return *shown == n && labels->size() == 2 && labels->count(hdLabelOf(n)) == 2;
}

// A click `share` along the remote's slider of an HD movie in `view`: the frame it shows, once
// it is shown still and labelled (`shows`).
int seekByTheSlider(journey::Session& app, const journey::Widget& view, const std::function<bool(int)>& shows,
                    double share = 0.75)
{
    const journey::Widget slider = app.waitForWidget(QStringLiteral("movieSlider"));
    app.click(QPoint(slider.visibleRect.left() + int(slider.visibleRect.width() * share), slider.visibleRect.center().y()));
    int sought = -1;
    app.waitUntil(QStringLiteral("the click on the slider shows a later frame, still and labelled"), [&] {
        const int now = shownHdFrame(app.grabScreen(), view.visibleRect);
        if (now <= 40 || now != sought) {
            sought = now;
            return false;
        }
        return shows(now);
    });
    return sought;
}

// The movie `name` of a new library folder, opened in movie capture from the folder view's
// Capture button; answers the remote control's seesaw.
journey::Widget openMovie(journey::Session& app, const QString& folder, const QString& name)
{
    app.catalogctl({QStringLiteral("register"), QStringLiteral("--no-faces"), folder});
    app.openMainWindow({folder});

    app.clickItem(kGrid, name);
    app.waitForWidget(QStringLiteral("Capture"), [](const journey::Widget& w) { return w.enabled; },
                      QStringLiteral("the Capture button is on for the selected movie"));
    app.clickWidget(QStringLiteral("Capture"));
    return app.waitForWidget(QStringLiteral("modeSwitch"));
}

// The movie clip.mp4 of a new library folder, opened in movie capture.
journey::Widget openClip(journey::Session& app, const QString& folder, const QDateTime& date)
{
    if (!QDir().mkpath(folder))
        throw journey::JourneyError(QStringLiteral("cannot make %1").arg(folder));
    makeMovie(folder + QStringLiteral("/clip.mp4"), date);
    return openMovie(app, folder, QStringLiteral("clip.mp4"));
}

// A clip in a new Clips folder opened, its remote ready to capture.
void openClipReadyToCapture(journey::Session& app)
{
    openClip(app, app.picturesFolder() + QStringLiteral("/Clips"), QDateTime::currentDateTime());
    app.waitForWidget(QStringLiteral("singleCaptureButton"), [](const journey::Widget& w) { return w.enabled; },
                      QStringLiteral("capture is ready"));
}

// Whether the first of the time labels (the main window's) reads `label`.
bool firstTimeLabelReads(journey::Session& app, const QString& label)
{
    const QList<journey::Widget> labels = app.widgets(QStringLiteral("playTimeText"));
    return !labels.isEmpty() && labels.first().text.trimmed() == label;
}

// The Save window opened from the keys (Tab to Save As, Space), the keyboard in its name
// field: the folder it offers.
QString openSaveWindowByKeys(journey::Session& app)
{
    journey::tabTo(app, QStringLiteral("saveAsButton"));
    app.key(QStringLiteral("space"));
    app.waitForActiveWindow(QStringLiteral("Save Captured Frames"));
    app.waitForWidget(QStringLiteral("fileName"), [](const journey::Widget& w) { return w.focus; },
                      QStringLiteral("the name field has the keyboard"));
    return app.waitForWidget(QStringLiteral("savePath")).text;
}

} // namespace

// All frames of the movie, captured with the remote control and saved with their times: the
// 150 stills, each the frame its name and shooting date say.
LUMENO_JOURNEY(moviecapture, AllFramesSaved)
{
    const QDateTime date(QDate(2024, 5, 17), QTime(10, 0, 0));
    const journey::Widget seesaw = openClip(app, app.picturesFolder() + QStringLiteral("/Clips"), date);
    app.screenshot(QStringLiteral("player"));
    // The automatic end of the seesaw, then all frames of the whole movie.
    app.click(QPoint(seesaw.visibleRect.right() - seesaw.visibleRect.width() / 4, seesaw.visibleRect.center().y()));
    app.waitForWidget(QStringLiteral("allFrameRadio"));
    app.clickWidget(QStringLiteral("allFrameRadio"));
    app.waitForWidget(QStringLiteral("frameCountText"),
                      [](const journey::Widget& w) { return w.text == QLatin1String("Total: 150 pictures"); },
                      QStringLiteral("the remote counts the movie's 150 frames"));
    app.screenshot(QStringLiteral("all-frames"));
    app.clickWidget(QStringLiteral("autoCaptureButton"));
    app.waitUntil(QStringLiteral("the strip holds 150 frames"), [&] { return app.items(kStrip).size() == 150; }, 300000);
    const QList<journey::Item> strip = app.items(kStrip);
    EXPECT_EQ(strip.first().name.toStdString(), "0:00:00.00");
    EXPECT_EQ(strip.last().name.toStdString(), "0:00:04.97");
    app.screenshot(QStringLiteral("captured"));

    // Save As with the capture time in the names, into the folder the dialog shows.
    app.clickWidget(QStringLiteral("saveAsButton"));
    app.waitForActiveWindow(QStringLiteral("Save Captured Frames"));
    // A check box is clicked on its box, at its left end.
    const journey::Widget addTime = app.waitForWidget(QStringLiteral("addCaptureTime"));
    if (!addTime.checked.value_or(false))
        app.click(QPoint(addTime.visibleRect.left() + 8, addTime.visibleRect.center().y()));
    app.waitForWidget(QStringLiteral("addCaptureTime"), [](const journey::Widget& w) { return w.checked.value_or(false); },
                      QStringLiteral("the capture time goes into the names"));
    const QString saveFolder = app.waitForWidget(QStringLiteral("savePath")).text;
    const QString baseName = app.waitForWidget(QStringLiteral("fileName")).text;
    app.screenshot(QStringLiteral("save-dialog"));
    app.clickWidget(QStringLiteral("saveButton"));
    app.waitForWindowGone(QStringLiteral("Save Captured Frames"));
    QStringList stills;
    app.waitUntil(QStringLiteral("150 stills are written"), [&] {
        stills = QDir(saveFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        return stills.size() == 150;
    }, 120000);
    app.waitUntil(QStringLiteral("the save's progress window is gone"), [&] {
        const QList<journey::Window> windows = app.windows();
        return std::none_of(windows.begin(), windows.end(), [](const journey::Window& w) { return w.modal; });
    });
    app.screenshot(QStringLiteral("saved"));

    QList<int> held;
    for (const QString& name : stills) {
        auto source = platform::ImageSource::open(QDir(saveFolder).filePath(name));
        ASSERT_TRUE(source) << name.toStdString();
        const int n = mctest::frameNumber(source->decode());
        held.append(n);
        // The name: the frame's start in hundredths of a second; the date: that start in
        // whole seconds after the movie's date.
        const qint64 start = startOfFrame(n);
        const QString expected = baseName + QString::asprintf("_%07lld.jpg", (long long)(start * 100 / 600));
        EXPECT_EQ(name.toStdString(), expected.toStdString());
        const QVariantMap exif = source->properties().value(platform::imageprops::kExifDictionary).toMap();
        EXPECT_EQ(exif.value(platform::imageprops::kExifDateTimeOriginal).toString().toStdString(),
                  date.addSecs(start / 600).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toStdString())
            << name.toStdString();
    }
    QList<int> every;
    for (int n = 0; n < 150; ++n)
        every.append(n);
    EXPECT_EQ(held, every) << "each frame once, in order";
}

// The remote control opens on the screen where it hides neither the movie nor the frame strip,
// in single and in automatic capture, and the strip's frames can be clicked.
LUMENO_JOURNEY(moviecapture, RemoteLeavesMovieAndStripInSight)
{
    app.useScreen(QStringLiteral("1920x1200x24"));
    const journey::Widget seesaw = openClip(app, app.picturesFolder() + QStringLiteral("/Clips"), QDateTime::currentDateTime());
    const auto expectInSight = [&](const QString& label) {
        const journey::Widget remote = app.waitForWidget(QStringLiteral("oRemoconWindow"));
        const journey::Widget movie = app.waitForWidget(QStringLiteral("movieCenteringView"));
        const journey::Widget strip = app.waitForWidget(kStrip);
        const QImage screen = app.screenshot(label);
        const auto text = [](const QRect& r) {
            return QString::asprintf("%dx%d+%d+%d", r.width(), r.height(), r.x(), r.y()).toStdString();
        };
        EXPECT_TRUE(screen.rect().contains(remote.rect)) << label.toStdString() << ": " << text(remote.rect);
        EXPECT_FALSE(remote.rect.intersects(movie.rect)) << label.toStdString() << ": " << text(remote.rect) << " over the movie " << text(movie.rect);
        EXPECT_FALSE(remote.rect.intersects(strip.rect)) << label.toStdString() << ": " << text(remote.rect) << " over the strip " << text(strip.rect);
    };
    expectInSight(QStringLiteral("single-capture"));
    // The automatic end of the seesaw: the remote grows to show the run's settings.
    app.click(QPoint(seesaw.visibleRect.right() - seesaw.visibleRect.width() / 4, seesaw.visibleRect.center().y()));
    app.waitForWidget(QStringLiteral("allFrameRadio"));
    expectInSight(QStringLiteral("automatic-capture"));
}

// On the usual 1400 x 900 screen, where the main window leaves no room beside it: the remote
// opens over none of the player's buttons, its slider, nor the first captured frame, in either
// mode.
LUMENO_JOURNEY(moviecapture, RemoteLeavesButtonsAndFirstFrameInSightOnASmallScreen)
{
    const journey::Widget seesaw = openClip(app, app.picturesFolder() + QStringLiteral("/Clips"), QDateTime::currentDateTime());
    app.waitForWidget(QStringLiteral("singleCaptureButton"), [](const journey::Widget& w) { return w.enabled; },
                      QStringLiteral("capture is ready"));
    app.clickWidget(QStringLiteral("singleCaptureButton"));
    app.waitUntil(QStringLiteral("the strip holds the frame"), [&] { return app.items(kStrip).size() == 1; });
    const auto text = [](const QRect& r) {
        return QString::asprintf("%dx%d+%d+%d", r.width(), r.height(), r.x(), r.y()).toStdString();
    };
    const auto expectInSight = [&](const QString& label) {
        const journey::Widget remote = app.waitForWidget(QStringLiteral("oRemoconWindow"));
        const QImage screen = app.screenshot(label);
        EXPECT_TRUE(screen.rect().contains(remote.rect)) << label.toStdString() << ": " << text(remote.rect);
        for (const char* name : {"layoutPrintButton", "mendraButton", "mixButton", "sortButton", "saveAsButton", "printButton",
                                 "playerMovieSlider", "ControlView", "Navigate"}) {
            const journey::Widget button = app.waitForWidget(QLatin1String(name));
            EXPECT_FALSE(remote.rect.intersects(button.rect))
                << label.toStdString() << ": " << text(remote.rect) << " over " << name << " " << text(button.rect);
        }
        const QList<journey::Item> frames = app.items(kStrip);
        ASSERT_EQ(frames.size(), 1);
        EXPECT_FALSE(remote.rect.intersects(frames.first().rect))
            << label.toStdString() << ": " << text(remote.rect) << " over the first frame " << text(frames.first().rect);
    };
    expectInSight(QStringLiteral("single-capture"));
    app.click(QPoint(seesaw.visibleRect.right() - seesaw.visibleRect.width() / 4, seesaw.visibleRect.center().y()));
    app.waitForWidget(QStringLiteral("allFrameRadio"));
    expectInSight(QStringLiteral("automatic-capture"));
}

// The Movie Capture node before any movie was opened: no alert, but a screen that says how
// to begin, with the folder tree beside it.
LUMENO_JOURNEY(moviecapture, NodeWithoutAMovieSaysHowToBegin)
{
    app.useSampleLibrary(false);
    app.openMainWindow({app.sampleFolder(QStringLiteral("2023-03 Spring walk"))});
    app.clickItem(QStringLiteral("Navigation"), QStringLiteral("Movie Capture"));
    const journey::Widget hint = app.waitForWidget(QStringLiteral("oMovieCaptureNoMovie"));
    EXPECT_TRUE(hint.text.contains(QStringLiteral("Capture"))) << hint.text.toStdString();
    app.screenshot(QStringLiteral("no-movie"));
    EXPECT_FALSE(app.alert().has_value());
    // Back to a folder as before.
    app.clickItem(QStringLiteral("Navigation"), QStringLiteral("2023-03 Spring walk"));
    app.waitForItem(QStringLiteral("Thumbnails"), QStringLiteral("IMG_0001.jpg"));
}

// Twenty quick clicks on the remote's step button of a 1080p movie: the window keeps up with
// them, and the picture and both time labels then show frame 20 together. (Each step once
// held the window for a third of a second while the playback engine sought, so that the
// clicks queued up; the bound here only catches such a freeze, the speed is bench/moviecapture's.)
LUMENO_JOURNEY(moviecapture, QuickStepsKeepUp)
{
    app.useScreen(QStringLiteral("1920x1200x24"));
    const QString folder = app.picturesFolder() + QStringLiteral("/Clips");
    if (!QDir().mkpath(folder))
        throw journey::JourneyError(QStringLiteral("cannot make %1").arg(folder));
    makeHdMovie(folder + QStringLiteral("/hd.mp4"));
    openMovie(app, folder, QStringLiteral("hd.mp4"));
    const journey::Widget view = app.waitForWidget(QStringLiteral("movieCenteringView"));
    app.waitUntil(QStringLiteral("the movie shows its first frame"),
                  [&] { return shownHdFrame(app.grabScreen(), view.visibleRect) == 0; });
    app.screenshot(QStringLiteral("first-frame"));

    const journey::Widget step = app.waitForWidget(QStringLiteral("stepForwardButton"),
                                                   [](const journey::Widget& w) { return w.enabled; },
                                                   QStringLiteral("the step button is on"));
    for (int i = 0; i < 20; ++i)
        app.click(step.visibleRect.center());
    QElapsedTimer sinceLastClick;
    sinceLastClick.start();
    int shown = -1;
    QStringList labels;
    const auto caughtUp = [&] { return showsHdFrame(app, view, 20, &shown, &labels); };
    app.waitUntil(QStringLiteral("picture and labels show frame 20"), caughtUp, 60000);
    const qint64 took = sinceLastClick.elapsed();
    app.screenshot(QStringLiteral("after-20-steps"));
    // Each step answering within a frame, the last one is on the screen by the time the
    // screen is read; a second more (scaled for load) still fails a window that freezes.
    EXPECT_LT(took, journey::Session::scaled(1000))
        << "frame 20 was shown " << took << " ms after the last click: the window froze at each step";
    // Still together once the player has no step left on its way: nothing queued up runs on.
    app.waitForWidget(QStringLiteral("movieCenteringView"),
                      [](const journey::Widget& w) {
                          const QJsonValue busy = w.json.value(QStringLiteral("busy"));
                          return busy.isBool() && !busy.toBool();
                      },
                      QStringLiteral("the player has no step or seek on its way"));
    EXPECT_TRUE(caughtUp()) << "frame " << shown << ", labels " << labels.join(QStringLiteral(", ")).toStdString();
}

// A seek by a click on the remote's slider, deep into a group of pictures as ffmpeg spaces key
// frames by default, then steps back one click at a time: each click shows the frame before,
// in the picture and in both time labels (the frames before the kept ones are decoded while
// the first are shown).
LUMENO_JOURNEY(moviecapture, StepsBackAfterASeekShowEachFrameBefore)
{
    app.useScreen(QStringLiteral("1920x1200x24"));
    const QString folder = app.picturesFolder() + QStringLiteral("/Clips");
    if (!QDir().mkpath(folder))
        throw journey::JourneyError(QStringLiteral("cannot make %1").arg(folder));
    makeHdMovie(folder + QStringLiteral("/hd.mp4"), 10);
    openMovie(app, folder, QStringLiteral("hd.mp4"));
    const journey::Widget view = app.waitForWidget(QStringLiteral("movieCenteringView"));
    app.waitUntil(QStringLiteral("the movie shows its first frame"),
                  [&] { return shownHdFrame(app.grabScreen(), view.visibleRect) == 0; });

    int shown = -1;
    QStringList labels;
    const auto shows = [&](int n) { return showsHdFrame(app, view, n, &shown, &labels); };
    // Three quarters along the slider: a frame late in the first key frame's group.
    const int sought = seekByTheSlider(app, view, shows);
    app.screenshot(QStringLiteral("sought"));

    const journey::Widget back = app.waitForWidget(QStringLiteral("stepBackwardButton"),
                                                   [](const journey::Widget& w) { return w.enabled; },
                                                   QStringLiteral("the step back button is on"));
    for (int k = 1; k <= 12; ++k) {
        app.click(back.visibleRect.center());
        app.waitUntil(QStringLiteral("step back %1 shows frame %2").arg(k).arg(sought - k), [&] { return shows(sought - k); });
        EXPECT_EQ(shown, sought - k) << "labels " << labels.join(QStringLiteral(", ")).toStdString();
    }
    app.screenshot(QStringLiteral("after-12-steps-back"));
}

// A seek, then the left arrow held for two seconds as a keyboard repeats it (30 a second),
// and the right arrow: the window answers all the while (the probe is asked between the
// keys), and once the keys end the picture and both labels show the frame they lead to.
LUMENO_JOURNEY(moviecapture, HeldArrowsAfterASeekKeepTheWindowAnswering)
{
    app.useScreen(QStringLiteral("1920x1200x24"));
    const QString folder = app.picturesFolder() + QStringLiteral("/Clips");
    if (!QDir().mkpath(folder))
        throw journey::JourneyError(QStringLiteral("cannot make %1").arg(folder));
    // 4K: where a step waits for a decode, it waits long.
    makeHdMovie(folder + QStringLiteral("/uhd.mp4"), 6, true);
    openMovie(app, folder, QStringLiteral("uhd.mp4"));
    const journey::Widget view = app.waitForWidget(QStringLiteral("movieCenteringView"));
    app.waitUntil(QStringLiteral("the movie shows its first frame"),
                  [&] { return shownHdFrame(app.grabScreen(), view.visibleRect) == 0; });
    int shown = -1;
    QStringList labels;
    const auto shows = [&](int n) { return showsHdFrame(app, view, n, &shown, &labels); };
    // Nine tenths along: deep in the group of pictures of the key frame at the start. The click
    // on the remote's slider leaves the keyboard with the remote.
    const int sought = seekByTheSlider(app, view, shows, 0.9);
    app.screenshot(QStringLiteral("sought"));

    // Two seconds of each key: more than a seek's and a fill's frames.
    constexpr int kHeld = 60;
    for (const auto& [key, to] : {std::pair {QStringLiteral("Left"), sought - kHeld}, std::pair {QStringLiteral("Right"), sought}}) {
        // The longest the program took to answer while the key was held: a window that waits
        // for a decode stops answering for as long (over a second here).
        qint64 longest = 0;
        app.holdKey(key, kHeld, 33, [&] {
            QElapsedTimer asked;
            asked.start();
            app.windows();
            longest = std::max(longest, asked.elapsed());
        });
        QElapsedTimer sinceLastKey;
        sinceLastKey.start();
        app.waitUntil(QStringLiteral("%1 held %2 times shows frame %3").arg(key).arg(kHeld).arg(to), [&] { return shows(to); });
        const qint64 took = sinceLastKey.elapsed();
        app.screenshot(QStringLiteral("after-%1").arg(key.toLower()));
        EXPECT_LT(longest, 250) << "the window did not answer for " << longest << " ms while " << key.toStdString()
                                << " was held";
        EXPECT_LT(took, journey::Session::scaled(1000))
            << "frame " << to << " was shown " << took << " ms after the last key: the steps queued up";
    }
}

// The remote control has the keyboard after a click on one of its buttons: the arrows step the
// movie there, the menu bar's keys still work (Ctrl+O opens a folder, Ctrl+Q quits), and what
// the remote has no use for (typing, Tab) goes to the main window, which takes the keyboard
// back, instead of being lost.
LUMENO_JOURNEY(moviecapture, MenuKeysAndTypingOverTheRemote)
{
    const journey::Widget seesaw = openClip(app, app.picturesFolder() + QStringLiteral("/Clips"), QDateTime::currentDateTime());
    // The automatic end of the seesaw, with a custom interval: the remote's field takes input.
    app.click(QPoint(seesaw.visibleRect.right() - seesaw.visibleRect.width() / 4, seesaw.visibleRect.center().y()));
    app.clickWidget(QStringLiteral("customFrameRadio"));
    const QString interval = app.waitForWidget(QStringLiteral("customFrameText"), [](const journey::Widget& w) { return w.enabled; },
                                               QStringLiteral("the interval field takes input")).text;
    const auto labelsShow = [&](const QString& label) {
        const QList<journey::Widget> shown = app.widgets(QStringLiteral("playTimeText"));
        return shown.size() == 2
               && std::all_of(shown.begin(), shown.end(), [&](const journey::Widget& w) { return w.text.trimmed() == label; });
    };
    const auto activeTitle = [&] {
        for (const journey::Window& w : app.windows()) {
            if (w.active)
                return w.objectName.isEmpty() ? w.title : w.objectName;
        }
        return QString();
    };
    // Frame N of the clip as the labels write it.
    const auto clipLabel = [](int n) { return QString::asprintf("0:00:%02lld.%02lld", startOfFrame(n) / 600, startOfFrame(n) * 100 / 600 % 100); };
    int frame = 0;
    const auto stepOnTheRemote = [&] {
        app.clickWidget(QStringLiteral("stepForwardButton"));
        ++frame;
        app.waitUntil(QStringLiteral("the step shows frame %1").arg(frame), [&] { return labelsShow(clipLabel(frame)); });
        app.waitUntil(QStringLiteral("the remote has the keyboard"), [&] { return activeTitle() == QLatin1String("oRemoconWindow"); });
    };
    stepOnTheRemote();
    app.key(QStringLiteral("Left"));
    --frame;
    app.waitUntil(QStringLiteral("Left on the remote shows the first frame"), [&] { return labelsShow(clipLabel(0)); });

    app.key(QStringLiteral("ctrl+o"));
    app.waitForActiveWindow(QStringLiteral("Open Folder"));
    app.screenshot(QStringLiteral("open-folder"));
    app.key(QStringLiteral("Escape"));
    app.waitForWindowGone(QStringLiteral("Open Folder"));

    // Typing: the main window takes it, and the remote's field is left as it was.
    stepOnTheRemote();
    app.type(QStringLiteral("7"));
    app.waitUntil(QStringLiteral("the main window has the keyboard after typing"), [&] { return activeTitle() == QLatin1String("Lumeno"); });
    EXPECT_EQ(app.waitForWidget(QStringLiteral("customFrameText")).text.toStdString(), interval.toStdString());
    // Tab goes round the remote's own controls, to its interval field; F6 hands the keyboard to
    // the main window's panes, and F6 there brings it back.
    stepOnTheRemote();
    journey::tabTo(app, QStringLiteral("customFrameText"));
    EXPECT_EQ(activeTitle().toStdString(), "oRemoconWindow");
    app.key(QStringLiteral("F6"));
    app.waitUntil(QStringLiteral("F6 reaches the main window"), [&] {
        const std::optional<journey::Widget> focus = app.focusWidget();
        return activeTitle() == QLatin1String("Lumeno") && focus && focus->window == QLatin1String("Lumeno");
    });
    app.screenshot(QStringLiteral("f6-to-main-window"));
    app.key(QStringLiteral("F6"));
    app.waitUntil(QStringLiteral("F6 in the main window goes back to the remote"),
                  [&] { return activeTitle() == QLatin1String("oRemoconWindow"); });

    // Back on the remote, Ctrl+Q quits.
    stepOnTheRemote();
    app.key(QStringLiteral("ctrl+q"));
    app.waitForExit();
    EXPECT_TRUE(app.exitedNormally()) << app.exitDescription().toStdString();
    EXPECT_EQ(app.exitCode(), 0);
}

// Stills saved into a folder named after the movie, which the save makes: the folder shows
// in the navigation tree under the movie's folder at once, and the stills are the user's own
// files, with the mode the umask leaves (here 027: 0640).
LUMENO_JOURNEY(moviecapture, NewSaveFolderInTreeStillsByUmask)
{
    const mode_t before = ::umask(027);
    openClip(app, app.picturesFolder() + QStringLiteral("/Clips"), QDateTime::currentDateTime());
    const journey::Item clips = app.waitForItem(kTree, QStringLiteral("Clips"));
    EXPECT_FALSE(clips.hasChildren) << "the folder has no subfolder yet";
    app.clickWidget(QStringLiteral("singleCaptureButton"));
    app.waitUntil(QStringLiteral("the strip holds the frame"), [&] { return app.items(kStrip).size() == 1; });
    app.clickWidget(QStringLiteral("saveAsButton"));
    app.waitForActiveWindow(QStringLiteral("Save Captured Frames"));
    app.waitForWidget(QStringLiteral("fileName"), [](const journey::Widget& w) { return w.focus; },
                      QStringLiteral("the name field has the keyboard"));
    const QString saveFolder = app.waitForWidget(QStringLiteral("savePath")).text;
    EXPECT_EQ(saveFolder.toStdString(), (app.picturesFolder() + QStringLiteral("/Clips/clip")).toStdString());
    app.clickWidget(QStringLiteral("saveButton"));
    app.waitForWindowGone(QStringLiteral("Save Captured Frames"));
    QStringList stills;
    app.waitUntil(QStringLiteral("the still is written"), [&] {
        stills = QDir(saveFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
        return stills.size() == 1;
    });
    ::umask(before);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(QDir(saveFolder).filePath(stills.first())).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << std::oct << (info.st_mode & 0777);

    // The tree: the movie's folder now opens onto the new one.
    app.waitUntil(QStringLiteral("the tree shows that Clips has a subfolder"),
                  [&] { return app.waitForItem(kTree, QStringLiteral("Clips")).hasChildren; });
    app.screenshot(QStringLiteral("saved"));
    const journey::Item shown = app.revealItem(kTree, QStringLiteral("Clips"));
    if (!shown.expanded)
        app.doubleClick(shown.visibleHitRect.center());
    const journey::Item made = app.waitForItem(kTree, QStringLiteral("clip"));
    EXPECT_EQ(made.depth, shown.depth + 1);
    app.screenshot(QStringLiteral("tree"));
}

// Movie capture by the keyboard alone, read by a screen reader: a frame stepped to and captured
// by the keys on the movie; the screen walked round by Tab with every stop read by a name and
// its focus shown; the Save window walked the same way and left by Escape without a still.
LUMENO_JOURNEY(moviecapture, UsedByKeyboardAlone)
{
    const journey::ScreenReader reader(app);
    openClipReadyToCapture(app);
    app.screenshot(QStringLiteral("screen"));
    // The remote comes up with the keyboard; F6 hands it to the main window.
    app.waitForActiveWindow(kRemote);
    app.key(QStringLiteral("F6"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    // On the movie, Right steps a frame and Return captures it.
    journey::tabTo(app, QStringLiteral("movieCenteringView"));
    app.key(QStringLiteral("Right"));
    app.waitUntil(QStringLiteral("Right on the movie shows the next frame"),
                  [&] { return firstTimeLabelReads(app, QStringLiteral("0:00:00.03")); });
    app.key(QStringLiteral("Return"));
    app.waitUntil(QStringLiteral("Return on the movie captures the frame"), [&] { return app.items(kStrip).size() == 1; });
    EXPECT_EQ(app.items(kStrip).first().name.toStdString(), "0:00:00.03");

    // With a frame in the strip, its buttons and the other screens are on.
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, QStringLiteral("Lumeno"),
        {QStringLiteral("movieCenteringView"), QStringLiteral("playerMovieSlider"), kStrip, QStringLiteral("saveAsButton"),
         QStringLiteral("mendraButton"), QStringLiteral("leftSeesawButton")},
        80));

    // Space on the chosen frame shows it alone and large; that screen walked too, Space goes back.
    journey::tabTo(app, kStrip);
    app.key(QStringLiteral("Home"));
    app.waitUntil(QStringLiteral("the frame is chosen"), [&] { return app.items(kStrip).value(0).selected; });
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("correctButton"), [](const journey::Widget& w) { return w.visible; },
                      QStringLiteral("the frame is shown large"));
    app.screenshot(QStringLiteral("frame"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, QStringLiteral("Lumeno"),
        {QStringLiteral("centeringView"), QStringLiteral("correctButton"), QStringLiteral("leftSeesawButton"),
         QStringLiteral("rightSeesawButton"), QStringLiteral("zoomSlider")},
        80));
    journey::tabTo(app, QStringLiteral("centeringView"));
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("saveAsButton"), [](const journey::Widget& w) { return w.visible; },
                      QStringLiteral("back to the movie"));
    // The remote comes back with the keyboard; F6 hands it to the main window again.
    app.waitForActiveWindow(kRemote);
    app.key(QStringLiteral("F6"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));

    // The Save window from the keys, walked, and left by Escape without a still.
    const QString saveFolder = openSaveWindowByKeys(app);
    app.screenshot(QStringLiteral("save"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, QStringLiteral("Save Captured Frames"),
        {QStringLiteral("savePath"), QStringLiteral("browseButton"), QStringLiteral("fileName"), QStringLiteral("addCaptureTime"),
         QStringLiteral("makeMovieNameDir"), QStringLiteral("cancelButton"), QStringLiteral("saveButton")}));
    app.key(QStringLiteral("Escape"));
    app.waitForWindowGone(QStringLiteral("Save Captured Frames"));
    EXPECT_TRUE(QDir(saveFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty()) << "Escape saved the frame";
}

// The remote control by the keyboard alone, read by a screen reader: walked round by Tab in
// single and in range capture, a range of frames set, counted and captured from its keys, and
// the stills saved from the main window reached by F6: each the frame the range asked for.
LUMENO_JOURNEY(moviecapture, RemoteUsedByKeyboardAlone)
{
    const journey::ScreenReader reader(app);
    openClipReadyToCapture(app);
    app.waitForActiveWindow(kRemote);
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, kRemote,
        {QStringLiteral("movieSlider"), QStringLiteral("stepBackwardButton"), QStringLiteral("playButton"),
         QStringLiteral("stepForwardButton"), QStringLiteral("stopButton"), QStringLiteral("muteOffButton"),
         QStringLiteral("modeSwitch"), QStringLiteral("singleCaptureButton")}));

    // Space on the switch: range capture, with an interval in frames typed into its field.
    journey::tabTo(app, QStringLiteral("modeSwitch"));
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("allFrameRadio"), [](const journey::Widget& w) { return w.visible; },
                      QStringLiteral("the range's settings show"));
    journey::tabTo(app, QStringLiteral("customFrameRadio"));
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("customFrameText"), [](const journey::Widget& w) { return w.enabled; },
                      QStringLiteral("the interval field takes input"));
    journey::tabTo(app, QStringLiteral("customFramePopupButton"));
    app.key(QStringLiteral("Down"));
    app.key(QStringLiteral("Down"));
    app.waitForWidget(QStringLiteral("customFramePopupButton"),
                      [](const journey::Widget& w) { return w.text == QLatin1String("frames"); },
                      QStringLiteral("the interval is counted in frames"));
    journey::tabTo(app, QStringLiteral("customFrameText"));
    app.key(QStringLiteral("ctrl+a"));
    app.type(QStringLiteral("10"));
    app.screenshot(QStringLiteral("range"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, kRemote,
        {QStringLiteral("captureStartPosButton"), QStringLiteral("captureEndPosButton"), QStringLiteral("modeSwitch"),
         QStringLiteral("allFrameRadio"), QStringLiteral("customFrameRadio"), QStringLiteral("customFrameText"),
         QStringLiteral("customFramePopupButton"), QStringLiteral("bestFrameButton"), QStringLiteral("autoCaptureButton")}));

    // The range from frame 20 to frame 50, its ends set at the frames the arrows step to.
    int frame = 0;
    const auto stepTo = [&](int to) {
        journey::tabTo(app, QStringLiteral("stepForwardButton"));
        while (frame < to) {
            app.key(QStringLiteral("Right"));
            ++frame;
            const QString label = QString::asprintf("0:00:%02lld.%02lld", startOfFrame(frame) / 600, startOfFrame(frame) * 100 / 600 % 100);
            app.waitUntil(QStringLiteral("Right shows frame %1").arg(frame), [&] { return firstTimeLabelReads(app, label); });
        }
    };
    stepTo(20);
    journey::tabTo(app, QStringLiteral("captureStartPosButton"));
    app.key(QStringLiteral("space"));
    stepTo(50);
    journey::tabTo(app, QStringLiteral("captureEndPosButton"));
    app.key(QStringLiteral("space"));
    // Every 10th frame of the 30 after the start.
    app.waitForWidget(QStringLiteral("frameCountText"), [](const journey::Widget& w) { return w.text == QLatin1String("Total: 3 pictures"); },
                      QStringLiteral("the remote counts 3 pictures"));
    journey::tabTo(app, QStringLiteral("autoCaptureButton"));
    app.key(QStringLiteral("space"));
    app.waitUntil(QStringLiteral("the strip holds 3 frames"), [&] { return app.items(kStrip).size() == 3; });

    // Once the run's progress window is gone, the keyboard is back on the remote or on the main
    // window: F6 from the remote goes to the main window. Save As from the keys, Return saves.
    QString active;
    app.waitUntil(QStringLiteral("the run's progress window is gone"), [&] {
        const QList<journey::Window> windows = app.windows();
        active.clear();
        for (const journey::Window& w : windows) {
            if (w.modal)
                return false;
            if (w.active)
                active = w.title;
        }
        return active == kRemote || active == QLatin1String("Lumeno");
    });
    if (active == kRemote)
        app.key(QStringLiteral("F6"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    const QString saveFolder = openSaveWindowByKeys(app);
    app.key(QStringLiteral("Return"));
    app.waitForWindowGone(QStringLiteral("Save Captured Frames"));
    QStringList stills;
    app.waitUntil(QStringLiteral("3 stills are written"), [&] {
        stills = QDir(saveFolder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        return stills.size() == 3;
    });
    app.screenshot(QStringLiteral("saved"));
    QList<int> held;
    for (const QString& name : stills) {
        auto source = platform::ImageSource::open(QDir(saveFolder).filePath(name));
        ASSERT_TRUE(source) << name.toStdString();
        held.append(mctest::frameNumber(source->decode()));
    }
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (QList<int> {20, 30, 40}));
}

// The correct screen by the keyboard alone, read by a screen reader: reached from the frame
// screen's Correct, walked round by Tab alone and beside the uncorrected frame, a frame's noise
// reduced by its button from the keys, and left by Escape, back on the movie.
LUMENO_JOURNEY(moviecapture, CorrectScreenUsedByKeyboardAlone)
{
    const journey::ScreenReader reader(app);
    openClipReadyToCapture(app);
    // Two frames captured on the remote: Return, a step, Return.
    app.waitForActiveWindow(kRemote);
    app.key(QStringLiteral("Return"));
    app.waitUntil(QStringLiteral("the strip holds a frame"), [&] { return app.items(kStrip).size() == 1; });
    app.key(QStringLiteral("Right"));
    app.waitUntil(QStringLiteral("Right shows the next frame"),
                  [&] { return firstTimeLabelReads(app, QStringLiteral("0:00:00.03")); });
    app.key(QStringLiteral("Return"));
    app.waitUntil(QStringLiteral("the strip holds two frames"), [&] { return app.items(kStrip).size() == 2; });

    // The first frame alone and large, then Correct.
    app.key(QStringLiteral("F6"));
    app.waitForActiveWindow(QStringLiteral("Lumeno"));
    journey::tabTo(app, kStrip);
    app.key(QStringLiteral("Home"));
    app.waitUntil(QStringLiteral("the frame is chosen"), [&] { return app.items(kStrip).value(0).selected; });
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("correctButton"), [](const journey::Widget& w) { return w.visible; },
                      QStringLiteral("the frame is shown large"));
    journey::tabTo(app, QStringLiteral("correctButton"));
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("noiseReductionButton"), [](const journey::Widget& w) { return w.visible && w.enabled; },
                      QStringLiteral("the correct screen shows"));
    app.screenshot(QStringLiteral("correct"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, QStringLiteral("Lumeno"),
        {QStringLiteral("centeringView"), QStringLiteral("noiseReductionButton"),
         QStringLiteral("superResolutionButton"), QStringLiteral("closeButton"), kStrip, QStringLiteral("leftSeesawButton"),
         QStringLiteral("rightSeesawButton")},
        80));

    // Noise reduction from its button's key; the frame then shows beside its corrected self.
    journey::tabTo(app, QStringLiteral("noiseReductionButton"));
    app.key(QStringLiteral("space"));
    app.waitUntil(QStringLiteral("the frame's noise is reduced"), [&] {
        const std::optional<journey::Widget> button = app.widget(QStringLiteral("noiseReductionButton"));
        return button && button->checked.value_or(false);
    }, 120000);
    journey::tabTo(app, QStringLiteral("rightSeesawButton"));
    app.key(QStringLiteral("space"));
    app.waitForWidget(QStringLiteral("afterImageView"), [](const journey::Widget& w) { return w.visible; },
                      QStringLiteral("the corrected frame shows beside the frame"));
    app.screenshot(QStringLiteral("compare"));
    journey::expectUsableByKeyboard(journey::walkByKeyboard(
        app, reader, QStringLiteral("Lumeno"),
        {QStringLiteral("Before"), QStringLiteral("After"), QStringLiteral("closeButton"), QStringLiteral("leftSeesawButton")}, 80));

    // Escape on the screen (here from its strip) leaves it, back to the movie.
    journey::tabTo(app, kStrip);
    app.key(QStringLiteral("Escape"));
    app.waitForWidget(QStringLiteral("saveAsButton"), [](const journey::Widget& w) { return w.visible; },
                      QStringLiteral("Escape goes back to the movie"));
}
