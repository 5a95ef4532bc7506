// The viewer's player on the pattern movies (green level of frame N is 4 N): what opening
// tells, exact steps and seeks, playing to the end with and without sound, and the refusals.
#include "platform/media/MoviePlayer.h"

#include <QColor>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using platform::MoviePlayer;

namespace {

QString movie(const char* env, const char* name)
{
    return QString::fromLocal8Bit(qgetenv(env)) + QLatin1Char('/') + QLatin1String(name);
}

// The frame number a pattern picture shows.
int frameNumberOf(const QImage& image)
{
    return (qGreen(image.pixel(image.width() - 4, image.height() - 4)) + 2) / 4;
}

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

// Until the frame layer's thread has answered every seek and step.
bool settled(MoviePlayer& player)
{
    return waitFor([&] { return !player.isBusy(); }, 10000);
}

} // namespace

TEST(MoviePlayer, OpeningTellsWhatTheMovieIs)
{
    MoviePlayer::Info info;
    auto player = MoviePlayer::open(movie("LUMENO_VIEWER_MOVIES", "sound.mp4"), &info);
    ASSERT_TRUE(player) << info.error.toStdString();
    EXPECT_TRUE(info.playable);
    EXPECT_TRUE(info.hasVideo);
    EXPECT_TRUE(info.hasAudio);
    EXPECT_FALSE(info.protectedContent);
    EXPECT_EQ(info.naturalSize, QSize(160, 120));
    EXPECT_EQ(info.durationValue, 2 * info.timeScale);
    EXPECT_FALSE(player->isSetUp());
    EXPECT_EQ(player->currentTime().value, 0) << "nothing plays before the set-up";

    struct Refused {
        const char* env;
        const char* file;
        bool protectedContent;
    };
    for (const Refused& r : {Refused {"LUMENO_VIEWER_MOVIES", "soundonly.mp4", false},
                             Refused {"LUMENO_VIEWER_MOVIES", "protected.mp4", true},
                             Refused {"LUMENO_VIEWER_MOVIES", "playlist.mov", false},
                             Refused {"LUMENO_TEST_MOVIES", "missing.mov", false}}) {
        MoviePlayer::Info refused;
        EXPECT_FALSE(MoviePlayer::open(movie(r.env, r.file), &refused)) << r.file;
        EXPECT_FALSE(refused.playable) << r.file;
        EXPECT_EQ(refused.protectedContent, r.protectedContent) << r.file;
        EXPECT_FALSE(refused.error.isEmpty()) << r.file;
    }
}

TEST(MoviePlayer, StepsAndSeeksShowExactFrames)
{
    auto player = MoviePlayer::open(movie("LUMENO_TEST_MOVIES", "h264.mp4"), nullptr);
    ASSERT_TRUE(player);
    QSignalSpy ready(player.get(), &MoviePlayer::readyForDisplay);
    player->setUp();
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(frameNumberOf(player->currentImage()), 0);

    const qint32 scale = player->duration().timeScale;
    // A seek answers before its frame is decoded: the time is the one sought at once, the
    // picture follows.
    player->seek({scale, scale}); // 1 s: frame 25
    EXPECT_TRUE(player->isBusy());
    EXPECT_EQ(frameNumberOf(player->currentImage()), 0);
    EXPECT_EQ(player->currentTime().value, scale);
    ASSERT_TRUE(settled(*player));
    EXPECT_EQ(frameNumberOf(player->currentImage()), 25);
    EXPECT_EQ(player->currentTime().value, scale);
    EXPECT_EQ(player->currentTime().timeScale, scale);
    // So does a step; steps asked in a row end where they add up to. The player says once when
    // it turns busy and once when the frame the steps lead to is shown, not before.
    QSignalSpy busy(player.get(), &MoviePlayer::busyChanged);
    int shownWhenSettled = -1;
    QObject::connect(player.get(), &MoviePlayer::busyChanged, [&](bool now) {
        if (!now)
            shownWhenSettled = frameNumberOf(player->currentImage());
    });
    player->step(1);
    EXPECT_TRUE(player->isBusy());
    ASSERT_TRUE(settled(*player));
    EXPECT_EQ(frameNumberOf(player->currentImage()), 26);
    ASSERT_EQ(busy.count(), 2);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    EXPECT_FALSE(busy.at(1).at(0).toBool());
    EXPECT_EQ(shownWhenSettled, 26);
    busy.clear();
    player->step(-1);
    player->step(-1);
    player->step(-1);
    ASSERT_TRUE(settled(*player));
    EXPECT_EQ(frameNumberOf(player->currentImage()), 23);
    ASSERT_EQ(busy.count(), 2) << "three steps in a row keep it busy until the last one's frame";
    EXPECT_EQ(shownWhenSettled, 23);
    EXPECT_EQ(player->currentTime().value, 23 * scale / 25);
    player->step(-100);
    ASSERT_TRUE(settled(*player));
    EXPECT_EQ(player->currentTime().value, 0) << "stops at the first frame";
    player->seek({100 * scale, scale});
    ASSERT_TRUE(settled(*player));
    EXPECT_TRUE(player->isAtEnd()) << "a seek past the end stands at the end";
    EXPECT_EQ(player->currentTime().value, player->duration().value);
    EXPECT_EQ(frameNumberOf(player->currentImage()), 49) << "showing the last frame";
    player->step(1);
    ASSERT_TRUE(settled(*player));
    EXPECT_EQ(frameNumberOf(player->currentImage()), 49);
    EXPECT_FALSE(player->isAtEnd());
    EXPECT_FALSE(player->isPlaying());
    // A seek that a later one overtakes is not waited for.
    player->seek({scale / 2, scale});
    player->seek({scale + scale / 2, scale});
    ASSERT_TRUE(settled(*player));
    EXPECT_EQ(frameNumberOf(player->currentImage()), 37);
    // A seek asked again for the same place (a slider's press, then its release) is the one
    // under way: nothing is decoded again. After a step it is a seek again.
    busy.clear();
    player->seek({scale / 5, scale});
    player->seek({scale / 5, scale});
    ASSERT_TRUE(settled(*player));
    player->seek({scale / 5, scale});
    EXPECT_FALSE(player->isBusy()) << "the frame there is shown already";
    EXPECT_EQ(busy.count(), 2);
    EXPECT_EQ(frameNumberOf(player->currentImage()), 5);
    player->step(1);
    ASSERT_TRUE(settled(*player));
    player->seek({scale / 5, scale});
    EXPECT_TRUE(player->isBusy());
    ASSERT_TRUE(settled(*player));
    EXPECT_EQ(frameNumberOf(player->currentImage()), 5);
}

// The time of the frame asked so far, told without waiting: at once when nothing is on its
// way, else when the frame layer reaches it, whatever is asked after it; a seek past the end
// tells the end. Waiting for the callers tells them all on the spot.
TEST(MoviePlayer, TellsTheTimeOfTheFrameAskedForWithoutWaiting)
{
    auto player = MoviePlayer::open(movie("LUMENO_TEST_MOVIES", "h264.mp4"), nullptr);
    ASSERT_TRUE(player);
    player->setUp();
    const qint32 scale = player->duration().timeScale;
    QList<qint64> told;
    const auto tell = [&](const MoviePlayer::Time& time) {
        EXPECT_EQ(time.timeScale, scale);
        told.append(time.value);
    };
    player->whenAskedFrameKnown(tell);
    EXPECT_EQ(told, (QList<qint64> {0})) << "nothing on its way: at once";
    player->seek({scale, scale});
    player->step(1);
    player->whenAskedFrameKnown(tell);
    player->step(2);
    player->whenAskedFrameKnown(tell);
    player->seek({100 * scale, scale});
    player->whenAskedFrameKnown(tell);
    player->step(-1);
    EXPECT_EQ(told.size(), 1) << "told before the frame layer got there";
    ASSERT_TRUE(waitFor([&] { return told.size() == 4; }, 10000));
    EXPECT_EQ(told, (QList<qint64> {0, 26 * scale / 25, 28 * scale / 25, player->duration().value}));
    ASSERT_TRUE(settled(*player));
    EXPECT_EQ(frameNumberOf(player->currentImage()), 48);

    told.clear();
    player->step(1);
    player->whenAskedFrameKnown(tell);
    player->step(1);
    player->whenAskedFrameKnown(tell);
    EXPECT_TRUE(player->waitForAskedFrameTimes(10000));
    EXPECT_EQ(told, (QList<qint64> {49 * scale / 25, 49 * scale / 25})) << "no frame after the last";
}

// Plays to the end (whether or not this machine has a sound device), pauses on the way, and
// after a step plays on from the stepped frame.
TEST(MoviePlayer, PlaysToTheEnd)
{
    auto player = MoviePlayer::open(movie("LUMENO_VIEWER_MOVIES", "sound.mp4"), nullptr);
    ASSERT_TRUE(player);
    player->setUp();
    player->setMuted(true);
    EXPECT_TRUE(player->isMuted());
    QSignalSpy frames(player.get(), &MoviePlayer::imageChanged);
    player->play();
    ASSERT_TRUE(waitFor([&] { return player->isPlaying(); }, 3000));
    ASSERT_TRUE(waitFor([&] { return player->currentTime().value > 0; }, 3000));
    player->pause();
    ASSERT_TRUE(waitFor([&] { return !player->isPlaying(); }, 2000));
    const MoviePlayer::Time paused = player->currentTime();
    EXPECT_GT(paused.value, 0);
    EXPECT_LT(double(paused.value) / paused.timeScale, 2.0);

    // Steps move the frame layer alone; playing starts from the frame they reached.
    player->step(1);
    player->step(5);
    player->step(-1);
    ASSERT_TRUE(settled(*player));
    const int stepped = frameNumberOf(player->currentImage());
    EXPECT_GE(stepped, 5);
    EXPECT_EQ(player->currentTime().timeScale, player->duration().timeScale) << "an exact frame's time";

    const int shownBefore = int(frames.count());
    player->play();
    ASSERT_TRUE(waitFor([&] { return frames.count() > shownBefore; }, 3000));
    EXPECT_GE(frameNumberOf(player->currentImage()), stepped) << "played on from the stepped frame";
    ASSERT_TRUE(waitFor([&] { return player->isAtEnd(); }, 6000)) << "played to the end";
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentTime().value, player->duration().value);
    EXPECT_GT(frames.count(), 10) << "pictures arrived while playing";
    EXPECT_GE(frameNumberOf(player->currentImage()), 40);
}
