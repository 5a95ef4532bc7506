// The correction wrapper on real movie frames through the correction library, and the
// settings file: first-start defaults, damaged and foreign files.
#include "addons/moviecapture/DQZManager.h"
#include "addons/moviecapture/MovieCaptureAsset.h"
#include "addons/moviecapture/MovieCaptureMain.h"
#include "addons/moviecapture/MovieCaptureSettings.h"
#include "addons/moviecapture/MovieCaptureUtility.h"

#include "addons/moviecapture/tests/MovieCaptureFixtures.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

namespace {

using mctest::Movies;

// Returns `count` consecutive frames from number `first`, so 20 and 5 give frames 20 to 24. If the
// movie does not open, the failure is recorded and the list comes back empty, which is why callers
// assert the size before they index into it.
QList<QImage> frames(const QString& path, int first, int count)
{
    auto asset = MovieCaptureAsset::assetWithPath(path);
    EXPECT_TRUE(asset);
    QList<QImage> images;
    if (!asset)
        return images;
    // The step is one frame's length in ticks of the duration's time scale, so the times built
    // from it must carry that same time scale; with another one, `(first + i) * step` would point
    // at a different moment.
    const qint64 step = MovieCaptureUtility::sampleCountPerScaleAtAVAset(asset.get());
    for (int i = 0; i < count; ++i)
        images.append(MovieCaptureUtility::frameImageAtTimeUsingAVAsset(asset.get(), {(first + i) * step, asset->duration().timescale, 1, 0}));
    return images;
}

// Paints twelve bars on a plain ground, all moved right by `shift`. The last bar starts at x = 20
// + 11 * 25 = 295 and the lowest ends at y = 180, so a 320 x 239 picture still holds them all when
// `shift` is 0.
QImage scene(int width, int height, double shift)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 60, 90));
    QPainter painter(&image);
    for (int i = 0; i < 12; ++i)
        painter.fillRect(QRectF(20 + i * 25 + shift, 30 + (i % 4) * 40, 12, 30), QColor(240, 200 - i * 10, 40 + i * 15));
    return image;
}

TEST(Correction, DoubleResolutionOfFiveFramesIsTwiceTheSize)
{
    const QList<QImage> five = frames(Movies::shared().h264(), 20, 5);
    ASSERT_EQ(five.size(), 5);
    // The main shot is a position in the list, not a frame number: position 2 of frames 20 to 24
    // is frame 22, the number read back below.
    const QImage result = DQZManager::dqzCorrect(five, 2, DQZ_MODE_SUPER_RESOLUTION);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result.size(), QSize(640, 480));
    // The picture is the movie's, enlarged: the bars of frame 22 are still there.
    const QImage back = result.scaled(320, 240, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(mctest::frameNumber(back), 22);
    const QImage denoised = DQZManager::dqzCorrect(five, 2, DQZ_MODE_NOISE_REDUCTION);
    EXPECT_EQ(denoised.size(), QSize(320, 240));
}

TEST(Correction, RefusesFramesUnder240PixelsAndBadMainShots)
{
    const QList<QImage> low = frames(Movies::shared().wide180(), 0, 5);
    ASSERT_EQ(low.size(), 5);
    // Pins the height at 180, so the refusal that follows is about a movie known to be below the
    // limit.
    ASSERT_EQ(low[0].size(), QSize(320, 180));
    EXPECT_TRUE(DQZManager::dqzCorrect(low, 2, DQZ_MODE_SUPER_RESOLUTION).isNull());
    QList<QImage> mixed = frames(Movies::shared().h264(), 0, 4);
    // One frame a single pixel too low is enough to refuse the whole list, even though the main
    // shot at position 0 has the full 240 lines.
    mixed.append(scene(320, 239, 0));
    EXPECT_TRUE(DQZManager::dqzCorrect(mixed, 0, DQZ_MODE_NOISE_REDUCTION).isNull());
    const QList<QImage> good = frames(Movies::shared().h264(), 0, 5);
    // Five frames have positions 0 to 4, so 5 is the first one past the end.
    EXPECT_TRUE(DQZManager::dqzCorrect(good, 5, DQZ_MODE_NOISE_REDUCTION).isNull());
    EXPECT_TRUE(DQZManager::dqzCorrect(good, -1, DQZ_MODE_NOISE_REDUCTION).isNull());
    EXPECT_TRUE(DQZManager::dqzCorrect({}, 0, DQZ_MODE_NOISE_REDUCTION).isNull());
    // Failure is -1 here, because 0 is a valid answer: the first frame.
    EXPECT_EQ(DQZManager::dqzBestFrame(low, 0), -1) << "feeding fails";
    EXPECT_EQ(DQZManager::dqzBestFrame(good, 5), -1);
}

TEST(Correction, SynthesisKeepsTheMainFramesSizeAndBestFrameFindsTheSharpOne)
{
    QList<QImage> moving;
    for (int i = 0; i < 6; ++i)
        moving.append(scene(360, 270, i * 0.5));
    const QImage merged = DQZManager::dqzCorrect(moving, 5, DQZ_MODE_MULTI_SYNTH);
    EXPECT_EQ(merged.size(), QSize(360, 270));
    // One sharp frame among blurred ones is chosen, wherever it stands.
    // A real frame of a street scene (opencv-doc), blurred for the other candidates.
    const QString street = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/vtest.avi");
    // Skipping leaves the test at this point, but the merge above has been checked by then.
    if (!QFile::exists(street))
        GTEST_SKIP() << "opencv-doc's vtest.avi is not installed";
    const QList<QImage> real = frames(street, 60, 1);
    ASSERT_EQ(real.size(), 1);
    const QImage texture = real[0];
    // The sharp frame stands at 0 and then at 3, never at the position 2 passed in, so handing
    // that argument back would not pass.
    for (int sharp : {0, 3}) {
        QList<QImage> candidates;
        for (int i = 0; i < 5; ++i) {
            QImage image = texture;
            // Shrinking and enlarging again loses detail: even positions go through half size, odd
            // ones through a quarter. `image` is assigned only after the whole expression, so the
            // second `size()` is still the original and all candidates stay equally large.
            if (i != sharp)
                image = image.scaled(image.width() / (2 + i % 2 * 2), image.height() / (2 + i % 2 * 2), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            candidates.append(image);
        }
        EXPECT_EQ(DQZManager::dqzBestFrame(candidates, 2), sharp);
    }
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.dataRoot = home.file(QStringLiteral("data"));
        host.temporaryRoot = home.file(QStringLiteral("tmp"));
        MovieCaptureUtility::setDiraVudeIF(&host);
    }
    // The host is a member of the fixture, so its registration is withdrawn before it is
    // destroyed.
    void TearDown() override { MovieCaptureUtility::setDiraVudeIF(nullptr); }
    QString file() const { return MovieCaptureSettings::propertyFilePath(); }

    testsupport::TempHome home;
    mctest::StubHost host;
};

TEST_F(SettingsTest, FirstStartWritesTheDefaultsAndLaterStartsKeepTheFile)
{
    EXPECT_EQ(file(), home.file(QStringLiteral("data/MovieCapture/MovieCaptureSettings.plist")));
    // With no file beforehand, the one loaded below must come from `initialize`.
    ASSERT_FALSE(QFile::exists(file()));
    MovieCaptureMain main;
    main.initialize(&host);
    MovieCaptureSettings settings;
    ASSERT_TRUE(settings.loadSettings());
    EXPECT_EQ(settings.remoconWindowOrigin(), QPointF(-1, -1));
    EXPECT_FALSE(settings.neverShowMovieEditingClearMsg());
    EXPECT_FALSE(settings.neverShowMergeFrameExplanationMsg());
    EXPECT_FALSE(settings.neverShowLmqTerminateWhenEditingMsg());
    EXPECT_EQ(settings.btnStateAddCaptureTime(), 0);
    EXPECT_EQ(settings.btnStateMakeMovieNameDir(), 1);
    const auto stored = platform::PropertyList::readDictionaryFile(file());
    ASSERT_TRUE(stored);
    // The stored keys differ from the accessor names; renaming one would cut off settings already
    // saved.
    for (const char* key : {"remoconWindowOrigin.x", "remoconWindowOrigin.y", "movieEditingClear", "mergeFrameExplanation",
                            "lmqTerminateWhenEditing", "addCaptureTimeState", "makeMovieNameDirState"})
        EXPECT_TRUE(stored->contains(QLatin1String(key))) << key;

    // Both values differ from the defaults, so a second `initialize` that rewrote the file would
    // show up below.
    settings.setRemoconWindowOrigin(QPointF(300.5, 120));
    settings.setNeverShowMergeFrameExplanationMsg(true);
    settings.saveSettings();
    main.initialize(&host);
    MovieCaptureSettings again;
    ASSERT_TRUE(again.loadSettings());
    EXPECT_EQ(again.remoconWindowOrigin(), QPointF(300.5, 120));
    EXPECT_TRUE(again.neverShowMergeFrameExplanationMsg());
    main.unInitialize();
    // A repeated `unInitialize` has to be harmless.
    main.unInitialize();
}

TEST_F(SettingsTest, DamagedForeignOrPartialFilesLoadSafely)
{
    MovieCaptureSettings::writeDefaultSettingsIfMissing();
    ASSERT_TRUE(QFile::exists(file()));
    struct Case {
        const char* name;
        QByteArray contents;
        bool loads;
    };
    // Leaves the dictionary open; each case that uses it adds its keys and the closing tags.
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
    // The foreign file is well formed and differs in its `$class`, which must be
    // `MovieCaptureSettings` to load. The last case has the right class but few keys, and still
    // loads.
    const Case cases[] = {
        {"truncated", "<?xml version=\"1.0\"?><plist><dict><key>remoconWind", false},
        {"binary junk", QByteArray(300, '\x07'), false},
        {"foreign class", header + "<key>$class</key><string>PreferenceSettings</string></dict></plist>", false},
        {"no lmqTerminateWhenEditing", header + "<key>$class</key><string>MovieCaptureSettings</string>"
                                                "<key>movieEditingClear</key><true/>"
                                                "<key>makeMovieNameDirState</key><integer>1</integer></dict></plist>", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(testsupport::writeFile(file(), c.contents));
        // A new instance for each case keeps values loaded earlier from hiding a failure.
        MovieCaptureSettings settings;
        EXPECT_EQ(settings.loadSettings(), c.loads) << c.name;
        if (c.loads) {
            EXPECT_TRUE(settings.neverShowMovieEditingClearMsg()) << c.name;
            EXPECT_FALSE(settings.neverShowLmqTerminateWhenEditingMsg()) << c.name;
            // Missing coordinates read as 0, unlike the -1 that the default file stores
            // explicitly.
            EXPECT_EQ(settings.remoconWindowOrigin(), QPointF(0, 0)) << c.name;
        } else {
            // The written default is 1, so 0 shows that a failed load does not fill in the
            // defaults either.
            EXPECT_EQ(settings.btnStateMakeMovieNameDir(), 0) << c.name << " leaves the instance untouched";
        }
    }
    // A file in the data folder's place: saving fails quietly and loading answers no.
    QFile::remove(file());
    // The folder has to go before a plain file can take its name; no settings file can then be
    // created beneath it.
    QDir(home.file(QStringLiteral("data/MovieCapture"))).removeRecursively();
    ASSERT_TRUE(testsupport::writeFile(home.file(QStringLiteral("data/MovieCapture")), "x"));
    MovieCaptureSettings settings;
    // Saving returns true even here, so the result does not tell a caller that anything was
    // stored; the failed load does.
    EXPECT_TRUE(settings.saveSettings());
    EXPECT_FALSE(settings.loadSettings());
}

} // namespace
