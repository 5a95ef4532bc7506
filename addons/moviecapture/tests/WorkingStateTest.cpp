// Leaving the movie capture screen and coming back: the frames, their selection, the knobs
// and the remote's options come back through the working folder; another movie asks first
// when the frames were never saved, and a "No" keeps them.
#include "addons/moviecapture/MovieCaptureClearMessageWindowController.h"
#include "addons/moviecapture/MovieCaptureLiaisonExec.h"
#include "addons/moviecapture/MovieCaptureMain.h"
#include "addons/moviecapture/MovieCaptureAVPlayerView.h"
#include "addons/moviecapture/MovieCapturePlayerView.h"
#include "addons/moviecapture/MovieCapturePlayerViewController.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureSliderCell.h"
#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "addons/moviecapture/MovieCaptureThumbnailViewController.h"
#include "addons/moviecapture/MovieCaptureUtility.h"
#include "addons/moviecapture/MovieCaptureView.h"
#include "addons/moviecapture/MovieCaptureViewController.h"
#include "addons/moviecapture/MovieCaptureWorkingInfo.h"

#include "addons/moviecapture/tests/MovieCaptureFixtures.h"
#include "addons/moviecapture/tests/MovieCaptureScreenFixture.h"

#include "controls/hud/GXHUDButton.h"
#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using mctest::Movies;

// Each test plays the host: enter() opens a visit, leave() ends it, and the next enter() shows
// what was carried over. Tests that expect a question arm its answer with answerNextQuestion()
// before the call that asks.
class WorkingStateTest : public mctest::ScreenFixture<> {
protected:
    // The host's calls for a visit; the view's answer to createView().
    StatusCode enter(const char* className, const QString& path, MovieCaptureView** out)
    {
        return enterWith(className, out, [&](MovieCaptureView* view) { return view->setDataSource({path}, 0); });
    }
    // Runs the host's steps in order: create by class name, initialize, give the source, show. The
    // first non-zero status is returned at once, so a view whose source is refused is never shown
    // or waited for; on success the screen is ready when this returns.
    StatusCode enterWith(const char* className, MovieCaptureView** out,
                         const std::function<StatusCode(MovieCaptureView*)>& source)
    {
        auto* view = dynamic_cast<MovieCaptureView*>(main.createInterface(QLatin1String(className)));
        EXPECT_TRUE(view);
        view->initialize();
        *out = view;
        // `*out` is already set at this point, so a caller can still leave() a view whose source
        // was refused.
        StatusCode status = source(view);
        if (status != 0)
            return status;
        status = showView(view, false);
        if (status != 0)
            return status;
        waitUntilReady();
        return status;
    }
    // Answers the next modal question with the button of that name.
    // Answers the question when it shows; `asked` then holds its message and button texts.
    void answerNextQuestion(bool yes, bool never = false)
    {
        // Cleared now rather than when the timer fires, so the texts of an earlier question can't
        // pass for those of the next one.
        asked.clear();
        // Has to be armed before the call that asks: that call blocks in the question, and the
        // question's own event loop lets the timer fire. If no question is visible by then the
        // lambda does nothing and the answer is used up, so each expected question needs its own
        // call.
        QTimer::singleShot(100, [this, yes, never] {
            // Visibility is tested as well as the name because a controller can still hold its
            // window, hidden, when no question is showing.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() != QLatin1String("VideoClearMessageWindow") || !widget->isVisible())
                    continue;
                // Labels go in before buttons, so entry 0 is the message and the button texts
                // follow it. Empty labels are skipped, or they would shift that order.
                for (const QLabel* label : widget->findChildren<QLabel*>()) {
                    if (!label->text().isEmpty())
                        asked.append(label->text());
                }
                for (const QPushButton* button : widget->findChildren<QPushButton*>())
                    asked.append(button->text());
                // A picture of the question is kept only when the variable names a folder; a later
                // question overwrites question.png.
                const QString shots = qEnvironmentVariable("MOVIECAPTURE_SHOTS");
                if (!shots.isEmpty())
                    widget->grab().save(QDir(shots).filePath(QStringLiteral("question.png")));
                // Set before any click, since the click ends the question and its state is read
                // from then on.
                widget->findChild<QCheckBox*>(QStringLiteral("showAgainCheck"))->setChecked(never);
                const QList<QPushButton*> buttons = widget->findChildren<QPushButton*>();
                for (QPushButton* button : buttons) {
                    // Yes is the default button and No the other one, whatever their texts say.
                    // With `yes` false the default button gives true == false and is passed over,
                    // while the other gives false == false and is clicked.
                    if (button->isDefault() == yes)
                        button->click();
                }
            }
        });
    }
    // Asks player() afresh on every call, so it follows the current visit. Don't keep the pointer
    // across a leave(), which can take the shared controller down.
    MovieCaptureRemoconWindow* remote() { return player()->remoconWindow(); }
    static QString text(const char* key) { return MovieCaptureUtility::localizedStringFromBundle(QLatin1String(key)); }
    QStringList asked;
    // Counts the frame images only; the working info file is not among them. A folder that doesn't
    // exist counts as 0.
    int frameFiles()
    {
        return int(QDir(MovieCaptureWorkingInfo::workingDir()).entryList({QStringLiteral("*.tif")}, QDir::Files).size());
    }

};

TEST_F(WorkingStateTest, ComingBackRestoresFramesKnobsAndOptions)
{
    MovieCaptureView* view = nullptr;
    ASSERT_EQ(enter("MovieCaptureView", Movies::shared().h264(), &view), 0);
    // The captures after one, two and three steps are expected at step, 2 * step and 3 * step, so
    // the test doesn't depend on the movie's time scale.
    const qint64 step = player()->frameStep();
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(remote()->stepForwardButton(), Qt::LeftButton);
        QTest::keyClick(remote(), Qt::Key_Return);
    }
    ASSERT_TRUE(captured());
    // The second frame leaves the selection.
    player()->thumbnailViewController()->collectionView()->layoutManager()->selectOfIndexSet(GXIndexSet {0, 2}, false);
    remote()->setCaptureMode(1);
    player()->playerView()->movieSliderCell()->setRanged(true);
    MovieCaptureSliderCell* cell = remote()->movieSliderCell();
    cell->setEndValue(60);
    cell->setStartValue(20);
    remote()->setCaptureFrameMode(1);
    remote()->customFramePopupButton()->setCurrentIndex(2);
    remote()->customFrameText()->setText(QStringLiteral("4"));
    remote()->bestFrameButton()->setChecked(true);
    QTest::mouseClick(remote()->muteOffButton(), Qt::LeftButton);
    ASSERT_TRUE(remote()->isMuted());
    leave(view);
    // With the shared controller gone, it can't hand anything to the next visit: what comes back
    // below has been read from the working folder.
    EXPECT_FALSE(MovieCaptureViewController::isInitializedSharedController());
    // One file per captured frame; the second one is kept although it is not selected.
    EXPECT_EQ(frameFiles(), 3);
    EXPECT_TRUE(MovieCaptureWorkingInfo::isWorkingState());

    // The restore view gets no movie path and has to find the movie by itself. The collected
    // alerts are printed on failure because the status alone doesn't tell the reason.
    ASSERT_EQ(enter("MovieCaptureRestoreView", QString(), &view), 0) << alerts.join(QLatin1Char('\n')).toStdString();
    const auto frames = player()->thumbnailViewController()->thumbnails();
    ASSERT_EQ(frames.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[i]->currentTime().value, (i + 1) * step);
        EXPECT_FALSE(frames[i]->captureImage().isNull());
        // The number is read from the picture itself, so a frame with the right time but another
        // frame's image fails here: i = 2 must show frame 3.
        EXPECT_EQ(mctest::frameNumber(frames[i]->originalImage()), i + 1);
    }
    const auto selected = player()->thumbnailViewController()->selectedThumbnails();
    // Shared pointers compare by address, so the selection must hold the very objects of the list,
    // in list order, with the middle one left out.
    EXPECT_EQ(selected, (QList<std::shared_ptr<MovieCaptureThumbnail>> {frames[0], frames[2]}));
    EXPECT_EQ(remote()->captureMode(), 1);
    EXPECT_DOUBLE_EQ(remote()->movieSliderCell()->startValue(), 20);
    EXPECT_DOUBLE_EQ(remote()->movieSliderCell()->endValue(), 60);
    // The range was entered on the remote's slider only; the player view's slider has to show the
    // same end.
    EXPECT_DOUBLE_EQ(player()->playerView()->movieSliderCell()->endValue(), 60);
    EXPECT_EQ(remote()->captureFrameMode(), 1);
    EXPECT_EQ(remote()->customFramePopupButton()->currentIndex(), 2);
    EXPECT_EQ(remote()->customFrameText()->text(), QStringLiteral("4"));
    EXPECT_TRUE(remote()->bestFrameButton()->isChecked());
    // Muting was done on the remote, but the check is on the view that plays the movie, so a
    // restored button state alone wouldn't pass.
    EXPECT_TRUE(player()->playerView()->avPlayerView()->isMuted());
    // The frames are back in the strip: their files go, the description stays.
    EXPECT_EQ(frameFiles(), 0);
    EXPECT_TRUE(QFileInfo::exists(MovieCaptureWorkingInfo::workingInfoFilePath()));
    leave(view);
}

// Captures asked for just before leaving, their frames not decoded yet (nor the frame of the
// step before them shown), are kept with the others, each the frame it was asked at.
TEST_F(WorkingStateTest, CapturesAskedForJustBeforeLeavingAreKept)
{
    MovieCaptureView* view = nullptr;
    ASSERT_EQ(enter("MovieCaptureView", Movies::shared().h264(), &view), 0);
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(remote()->stepForwardButton(), Qt::LeftButton);
        QTest::keyClick(remote(), Qt::Key_Return);
    }
    // Unlike the test above, captured() is not called first, so leaving follows straight after the
    // last key press and has to deal with the captures still under way.
    leave(view);
    EXPECT_EQ(frameFiles(), 3);
    ASSERT_EQ(enter("MovieCaptureRestoreView", QString(), &view), 0) << alerts.join(QLatin1Char('\n')).toStdString();
    QList<int> numbers;
    for (const auto& frame : player()->thumbnailViewController()->thumbnails())
        numbers.append(mctest::frameNumber(frame->originalImage()));
    // A capture that took the frame on screen, not the one asked for, would show up as a repeated
    // or lagging number.
    EXPECT_EQ(numbers, (QList<int> {1, 2, 3}));
    leave(view);
}

TEST_F(WorkingStateTest, AnotherMovieAsksBeforeUnsavedFramesGo)
{
    MovieCaptureView* view = nullptr;
    ASSERT_EQ(enter("MovieCaptureView", Movies::shared().h264(), &view), 0);
    QTest::keyClick(remote(), Qt::Key_Return);
    leave(view);
    ASSERT_EQ(frameFiles(), 1);

    // No: the new view is not made and the frames stay.
    answerNextQuestion(false);
    // The refusal comes from setDataSource(), so the view never reaches the screen; the caller
    // gets this status and no ready player.
    EXPECT_EQ(enter("MovieCaptureView", Movies::shared().ntsc(), &view), StatusCode(0x8000ffff));
    leave(view);
    EXPECT_EQ(frameFiles(), 1);
    // Yes: the old frames go and the new movie opens with an empty strip.
    answerNextQuestion(true);
    ASSERT_EQ(enter("MovieCaptureView", Movies::shared().ntsc(), &view), 0);
    EXPECT_EQ(frameFiles(), 0);
    EXPECT_EQ(player()->thumbnailViewController()->count(), 0);
    EXPECT_EQ(player()->movieFilePath(), Movies::shared().ntsc());
    // Saved frames are not asked about.
    QTest::keyClick(remote(), Qt::Key_Return);
    // Only marks the frames as saved, no image is exported. It has to come before leave(), while
    // the shared controller still exists.
    MovieCaptureViewController::sharedController()->setImageSaved(true);
    leave(view);
    // Saved frames are written to the working folder on leaving just like unsaved ones; being
    // saved only changes whether a question is asked.
    ASSERT_EQ(frameFiles(), 1);
    // No answer is armed here, so a question would stay open with nothing to close it.
    ASSERT_EQ(enter("MovieCaptureView", Movies::shared().h264(), &view), 0);
    EXPECT_EQ(frameFiles(), 0);
    leave(view);
}

TEST_F(WorkingStateTest, ALiaisonOpensItsMovieAfterAskingAboutUnsavedFrames)
{
    MovieCaptureView* view = nullptr;
    ASSERT_EQ(enter("MovieCaptureView", Movies::shared().h264(), &view), 0);
    QTest::keyClick(remote(), Qt::Key_Return);
    leave(view);

    // Refused requests.
    MovieCaptureLiaisonExec refused;
    const QString gone = home.file(QStringLiteral("gone.mp4"));
    // An empty name, an empty list and an invalid entry are refused silently; only a well-formed
    // request for a movie that doesn't exist raises an alert, hence the count of 0 and then 1.
    EXPECT_EQ(refused.setLiaisonParameters(QString(), nullptr, {Movies::shared().ntsc()}), kStatusInvalidArgument);
    EXPECT_EQ(refused.setLiaisonParameters(QStringLiteral("MovieCapture"), nullptr, {}), kStatusInvalidArgument);
    EXPECT_EQ(refused.setLiaisonParameters(QStringLiteral("MovieCapture"), nullptr, {QVariant()}), kStatusInvalidArgument);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(refused.setLiaisonParameters(QStringLiteral("MovieCapture"), nullptr, {gone}), kStatusInvalidArgument);
    EXPECT_EQ(alerts.size(), 1);

    // Used as the source step of enterWith(), in place of setDataSource(). The cast is needed
    // because enterWith() knows the created object only as a MovieCaptureView.
    auto request = [&](MovieCaptureView* target) {
        auto* liaison = dynamic_cast<MovieCaptureLiaisonExec*>(target);
        EXPECT_TRUE(liaison);
        // Only the first path counts.
        return liaison ? liaison->setLiaisonParameters(QStringLiteral("MovieCapture"), nullptr,
                                                       {Movies::shared().ntsc(), Movies::shared().h264()})
                       : kStatusFailure;
    };
    answerNextQuestion(false);
    EXPECT_EQ(enterWith("MovieCaptureLiaisonExec", &view, request), StatusCode(0x8000ffff));
    leave(view);
    // Neither the refused requests nor the "No" has touched the frame kept from the first visit.
    EXPECT_EQ(frameFiles(), 1);
    answerNextQuestion(true);
    ASSERT_EQ(enterWith("MovieCaptureLiaisonExec", &view, request), 0);
    // The list also held the h264 movie, which the first visit had open, so this tells the
    // requested movie from a leftover one.
    EXPECT_EQ(player()->movieFilePath(), Movies::shared().ntsc());
    EXPECT_EQ(player()->thumbnailViewController()->count(), 0);
    EXPECT_EQ(frameFiles(), 0);
    leave(view);
    // A later resume reopens the liaison's movie.
    ASSERT_EQ(enter("MovieCaptureRestoreView", QString(), &view), 0);
    EXPECT_EQ(player()->movieFilePath(), Movies::shared().ntsc());
    leave(view);
}

TEST_F(WorkingStateTest, ANewMovieOverTheShownScreenAsksAboutItsFrames)
{
    MovieCaptureView* shown = nullptr;
    ASSERT_EQ(enter("MovieCaptureView", Movies::shared().h264(), &shown), 0);
    QTest::keyClick(remote(), Qt::Key_Return);
    ASSERT_TRUE(captured());
    // The host makes the next view while the first one is still shown.
    MovieCaptureView* next = nullptr;
    answerNextQuestion(false);
    // The frames at stake are in the open strip this time, not in the working folder, and the
    // question has to come up all the same.
    EXPECT_EQ(enter("MovieCaptureView", Movies::shared().ntsc(), &next), StatusCode(0x8000ffff));
    EXPECT_TRUE(asked.value(0).contains(QLatin1String("Opening another movie discards them"))) << asked.join('|').toStdString();
    leave(next);
    // Leaving the refused view must not disturb the screen still shown: its frame and its movie
    // are as before.
    EXPECT_EQ(player()->thumbnailViewController()->count(), 1);
    EXPECT_EQ(player()->movieFilePath(), Movies::shared().h264());
    answerNextQuestion(true);
    ASSERT_EQ(enter("MovieCaptureView", Movies::shared().ntsc(), &next), 0);
    // The old view is left only after the new one is up, so its teardown must not take away the
    // player the new view now uses; the two checks below go through that player.
    leave(shown);
    EXPECT_EQ(player()->thumbnailViewController()->count(), 0);
    EXPECT_EQ(player()->movieFilePath(), Movies::shared().ntsc());
    leave(next);
}

TEST_F(WorkingStateTest, QuittingAsksOnlyAboutUnsavedFrames)
{
    MovieCaptureView* view = nullptr;
    ASSERT_EQ(enter("MovieCaptureView", Movies::shared().h264(), &view), 0);
    // Nothing has been captured yet, so no question may come and no answer is armed.
    EXPECT_TRUE(main.canTerminate());
    QTest::keyClick(remote(), Qt::Key_Return);
    // On the screen, then after leaving it; the question says what quitting does to them.
    answerNextQuestion(false);
    EXPECT_FALSE(main.canTerminate());
    // The whole list is compared: one message and two buttons, with no further label or button in
    // the window.
    EXPECT_EQ(asked, (QStringList {text("IDS_MSG_QUIT_CAPTURED_FRAMES"), text("IDS_BUTTON_DO_NOT_QUIT"),
                                   text("IDS_BUTTON_QUIT_DISCARDING")}));
    // The comparison above looks up both sides by the same key, so the wording itself is checked
    // here.
    EXPECT_TRUE(asked.first().contains(QLatin1String("Quitting now throws them away")));
    leave(view);
    // The frames are now in the working folder and the screen is gone; quitting must still ask
    // about them.
    answerNextQuestion(false);
    EXPECT_FALSE(main.canTerminate());
    answerNextQuestion(true);
    EXPECT_TRUE(main.canTerminate());
    // Saved frames do not ask: a question would be answered no here.
    ASSERT_EQ(enter("MovieCaptureRestoreView", QString(), &view), 0);
    MovieCaptureViewController::sharedController()->setImageSaved(true);
    answerNextQuestion(false);
    EXPECT_TRUE(main.canTerminate());
    leave(view);
    answerNextQuestion(false);
    // The saved mark has to outlive the screen, or the frames would count as unsaved again after
    // leaving.
    EXPECT_TRUE(main.canTerminate());
    // The last answer was never needed, so its 100 ms timer may still be pending. Waiting 150 ms
    // lets it fire while the fixture its lambda points to still exists.
    QTest::qWait(150);
}

TEST_F(WorkingStateTest, TheQuestionCanBeTurnedOff)
{
    // The controller is used on its own here, with no movie screen open.
    MovieCaptureClearMessageWindowController question;
    answerNextQuestion(true, true);
    EXPECT_TRUE(question.showMessageDialog(0));
    // Turned off: answered yes without a window.
    QElapsedTimer timer;
    timer.start();
    // No answer is armed, so this returns only if the question really is skipped.
    EXPECT_TRUE(question.showMessageDialog(0));
    EXPECT_FALSE(question.window()->isVisible());
    // A "No" answers no and keeps the question for next time (mode 1 is its own setting).
    answerNextQuestion(false, true);
    // The box is ticked together with "No", and the call has to return that "No", not the yes that
    // a turned-off question gives.
    EXPECT_FALSE(question.showMessageDialog(1));
    answerNextQuestion(true);
    EXPECT_TRUE(question.showMessageDialog(1));
}

} // namespace
