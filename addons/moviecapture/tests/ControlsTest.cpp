// The controls of the movie capture screens driven by real mouse events: the range slider's
// knobs (kinds, clamping, release), the seesaw's throw, drag and snap, the zoom steps, the
// remote control's run arithmetic and input rules, and the menu validation table.
#include "addons/moviecapture/IMovieCaptureSliderCellDelegate.h"
#include "addons/moviecapture/MovieCaptureControlViewController.h"
#include "addons/moviecapture/MovieCaptureRemoConSliderCell.h"
#include "addons/moviecapture/MovieCaptureRemoconWindow.h"
#include "addons/moviecapture/MovieCaptureSeesawSwitch.h"
#include "addons/moviecapture/MovieCaptureSlider.h"
#include "addons/moviecapture/MovieCaptureViewController.h"

#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDFooterButton.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

namespace {

// One reported callback. The defaulted comparison is exact, including the double, so an expected
// Event only matches when the value was never moved by a pixel conversion.
struct Event {
    char what;
    int kind;
    double value;
    bool operator==(const Event& other) const = default;
};

// Logs the start and end of each tracking run in order, with the value the knob had at that
// moment. Moves are only counted per kind, since their number depends on how many events arrive.
class Recorder : public IMovieCaptureSliderCellDelegate {
public:
    void knobWillTrack(MovieCaptureSliderCell* cell, int kind, const QPointF&) override { events.push_back({'w', kind, cell->doubleValueAt(kind)}); }
    void knobTracking(MovieCaptureSliderCell*, int kind, const QPointF&) override { ++tracking[kind]; }
    void knobDidTrack(MovieCaptureSliderCell* cell, int kind, const QPointF&) override { events.push_back({'d', kind, cell->doubleValueAt(kind)}); }
    std::vector<Event> events;
    // Indexed by the knob kind, so it has room for kinds 0 to 3 only: 0 is a press that grabbed no
    // knob, 1 the play knob, 2 the range start and 3 the range end.
    int tracking[4] = {0, 0, 0, 0};
};

// A player slider 240 points wide: the track runs from 7.5 over 225 points.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slider.resize(240, MovieCaptureSliderCell::kHeight);
        slider.show();
        cell()->setDelegate(&recorder);
    }
    MovieCaptureSliderCell* cell() { return slider.cell(); }
    // Mouse events take whole pixels, so the position is rounded. One pixel is 100 / 225, about
    // 0.44 of the value scale, so a point from here can be off by up to about 0.22.
    QPoint at(double value, int y) { return QPoint(int(std::lround(cell()->locationFromSliderValue(value))), y); }
    // Press, one move, release, all in slider coordinates. The single move goes straight to the
    // target, so clamping has to cope with a jump rather than small steps.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&slider, Qt::LeftButton, {}, from);
        // A drag move has no button that changed, but the left button is still in the held set;
        // that set is what sets it apart from a hover move.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), slider.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
        // sendEvent delivers at once, so the move is fully handled before the release below.
        QApplication::sendEvent(&slider, &move);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, to);
    }

    MovieCaptureSlider slider {std::make_unique<MovieCaptureSliderCell>()};
    Recorder recorder;
};

TEST_F(SliderTest, GeometryFollowsTheTrack)
{
    EXPECT_DOUBLE_EQ(cell()->trackRect().x(), 7.5);
    EXPECT_DOUBLE_EQ(cell()->trackRect().width(), 225);
    struct Case {
        double value;
        double x;
    };
    for (const Case& c : {Case {0, 7.5}, Case {50, 120}, Case {100, 232.5}}) {
        EXPECT_DOUBLE_EQ(cell()->locationFromSliderValue(c.value), c.x);
        EXPECT_DOUBLE_EQ(cell()->sliderValueFromLocation(c.x), c.value);
    }
    cell()->setDoubleValue(40);
    cell()->setStartValue(20);
    cell()->setEndValue(80);
    // The play knob is 15 wide and centred on its value: 40 lies at 7.5 + 0.4 * 225 = 97.5, so the
    // frame starts at 90.
    EXPECT_EQ(cell()->knobFrameAt(1), QRectF(97.5 - 7.5, 3, 15, 15));
    // The range knobs sit outside the range and touch their value with one edge: the start knob
    // ends at 52.5 (value 20) and the end knob begins at 187.5 (value 80). They never cover the
    // span between them.
    EXPECT_EQ(cell()->knobFrameAt(2), QRectF(52.5 - 9, 15, 9, 12));
    EXPECT_EQ(cell()->knobFrameAt(3), QRectF(187.5, 15, 9, 12));
    EXPECT_EQ(cell()->knobFrameAt(7), QRectF());
    // The remote's slider carries its range knobs 4 points lower.
    MovieCaptureSlider remote(std::make_unique<MovieCaptureRemoConSliderCell>());
    remote.resize(240, MovieCaptureSliderCell::kHeight);
    EXPECT_FALSE(remote.cell()->playerViewSlider());
    EXPECT_DOUBLE_EQ(remote.cell()->leftKnobFrame().y(), 19);
}

TEST_F(SliderTest, AClickOnTheBarJumpsThePlayKnobThere)
{
    QTest::mouseClick(&slider, Qt::LeftButton, {}, at(60, 10));
    // Value 60 lies at 142.5 and rounds to pixel 143, which reads back as about 60.22; the
    // tolerance covers that.
    EXPECT_NEAR(cell()->doubleValue(), 60, 0.3);
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].what, 'w');
    EXPECT_EQ(recorder.events[0].kind, 1);
    EXPECT_EQ(recorder.events[1].kind, 1);
    // Not ranged: where the range knobs would be is the track.
    cell()->setStartValue(20);
    // Pixel 53 - 4 = 49 at height 16 is inside the frame a start knob at 20 would have (43.5 to
    // 52.5, from y = 15). The press must still go to the play knob, which lands at about 18.4.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, at(20, 16) - QPoint(4, 0));
    EXPECT_EQ(recorder.events.back().kind, 1);
    EXPECT_LT(cell()->doubleValue(), 20);
    // Below the band nothing is grabbed.
    recorder.events.clear();
    // The range knobs end at y = 27, so 30 is under everything. The delegate is still told about
    // the press, with kind 0.
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(120, 30));
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.front().kind, 0);
}

TEST_F(SliderTest, RangeKnobsClampAndTheirReleaseMovesThePlayKnob)
{
    cell()->setRanged(true);
    struct Case {
        const char* name;
        int knob;
        double from;
        double to;
        double start;
        double end;
    };
    const Case cases[] = {
        {"start within the range", 2, 20, 50, 50, 80},
        {"start past the end", 2, 20, 95, 80, 80},
        {"end within the range", 3, 80, 60, 20, 60},
        {"end below the start", 3, 80, 5, 20, 20},
        {"end past the maximum", 3, 80, 140, 20, 100},
    };
    for (const Case& c : cases) {
        // Opening the range to its full width first means 20 and 80 can be set without depending
        // on where the previous case left the two ends.
        cell()->setStartValue(0);
        cell()->setEndValue(100);
        cell()->setStartValue(20);
        cell()->setEndValue(80);
        cell()->setDoubleValue(40);
        recorder.events.clear();
        // Grabbed at the knob's centre.
        const QRectF knob = cell()->knobFrameAt(c.knob);
        // The centre is 4.5 points away from the position that stands for the value, so the grab
        // does not sit on the value itself. The expected results hold only if the cell keeps this
        // offset during the drag; without it the first case would end about 2 lower, outside the
        // tolerance of 0.5.
        const QPoint grab = knob.center().toPoint();
        // A distance, not a target position: from 20 to 50 is 67.5 points, rounded to 68, which
        // gives about 50.2.
        const int dx = int(std::lround(cell()->locationFromSliderValue(c.to) - cell()->locationFromSliderValue(c.from)));
        drag(grab, grab + QPoint(dx, 0));
        EXPECT_NEAR(cell()->startValue(), c.start, 0.5) << c.name;
        EXPECT_NEAR(cell()->endValue(), c.end, 0.5) << c.name;
        // The play knob starts at 40 and must take over the released knob's value after clamping,
        // hence the tight tolerance: both are compared with each other, not with the rounded mouse
        // position.
        EXPECT_NEAR(cell()->doubleValue(), c.knob == 2 ? cell()->startValue() : cell()->endValue(), 1e-9) << c.name;
        ASSERT_EQ(recorder.events.size(), 3u) << c.name;
        // An exact match works here because pressing a range knob must not change its value; only
        // the move does.
        EXPECT_EQ(recorder.events[0], (Event {'w', c.knob, c.from})) << c.name;
        EXPECT_EQ(recorder.events[1].what, 'd');
        EXPECT_EQ(recorder.events[1].kind, c.knob);
        EXPECT_EQ(recorder.events[2].kind, 1) << c.name << ": the release is a play-knob release too";
        EXPECT_GE(recorder.tracking[c.knob], 1);
    }
}

TEST_F(SliderTest, HoverAndDisabledLooks)
{
    cell()->setRanged(true);
    cell()->setDoubleValue(50);
    cell()->setStartValue(20);
    // No button is held, so this is a hover. Values 50 and 20 keep the two knob frames well apart,
    // and only one can be under the pointer.
    QMouseEvent move(QEvent::MouseMove, cell()->knobFrameAt(1).center(), slider.mapToGlobal(cell()->knobFrameAt(1).center()),
                     Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(cell()->knobState(), 1);
    // Moving on to the start knob must also clear the play knob's state, not just set the new one.
    slider.updateKnobStates(cell()->leftKnobFrame().center());
    EXPECT_EQ(cell()->knobState(), 0);
    EXPECT_EQ(cell()->rangeStartKnobState(), 1);
    // Taken once the hover state is back at 0, so the difference checked below comes from
    // disabling the slider and not from the pointer.
    const QImage normal = cell()->knobImage();
    slider.setEnabled(false);
    EXPECT_NE(cell()->knobImage(), normal);
}

TEST(SeesawSwitch, ThrowsDragsAndSnaps)
{
    MovieCaptureSeesawSwitch seesaw;
    seesaw.resize(60, 22);
    seesaw.show();
    int told = 0;
    seesaw.setSeesawSwitchDidTrack([&](MovieCaptureSeesawSwitch*) { ++told; });
    // Track 60 wide, knob 24: the knob travels 32 pixels from x = 2.
    EXPECT_EQ(seesaw.cell()->knobRect(), QRectF(2, 2, 24, 18));
    seesaw.setKnobValue(1.0);
    EXPECT_EQ(told, 0) << "a value set from code is not reported";
    // Free travel is 60 - 24 - 2 * 2 = 32, so the value 1.0 puts the knob at 2 + 32 = 34.
    EXPECT_EQ(seesaw.cell()->knobRect().x(), 34);
    struct Case {
        const char* name;
        double start;
        int press;
        int dx;
        double expected;
    };
    // Presses at 14 and 46 hit the centre of the knob in its left and right position, while 10 and
    // 30 with dx 0 are plain clicks judged by the half they fall in. A drag snaps by how far the
    // knob got: 12 / 32 = 0.375 falls back to 0, 18 / 32 = 0.5625 goes on to 1.
    const Case cases[] = {
        {"click on the left half", 1.0, 10, 0, 0.0},
        {"click exactly at half", 0.0, 30, 0, 1.0},
        {"drag a third", 0.0, 14, 12, 0.0},
        {"drag to half", 0.0, 14, 18, 1.0},
        {"drag back past the start", 1.0, 46, -200, 0.0},
    };
    for (const Case& c : cases) {
        seesaw.setKnobValue(c.start);
        told = 0;
        QTest::mousePress(&seesaw, Qt::LeftButton, {}, QPoint(c.press, 11));
        if (c.dx != 0) {
            const QPoint to(c.press + c.dx, 11);
            QMouseEvent move(QEvent::MouseMove, QPointF(to), seesaw.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(&seesaw, &move);
            // Checked in the middle of the drag, before the snap: even a pull of -200 must keep
            // the knob inside its margin of 2 at either end.
            EXPECT_GE(seesaw.cell()->knobRect().x(), 2) << c.name;
            EXPECT_LE(seesaw.cell()->knobRect().right(), 58) << c.name;
        }
        QTest::mouseRelease(&seesaw, Qt::LeftButton, {}, QPoint(c.press + c.dx, 11));
        EXPECT_EQ(seesaw.knobValue(), c.expected) << c.name;
        // One gesture is one report, whether or not it contained a move. The counter is reset
        // after setKnobValue, so only the mouse can have raised it.
        EXPECT_EQ(told, 1) << c.name;
    }
    // Values from code are clamped to the 0 to 1 range.
    seesaw.setKnobValue(7);
    EXPECT_EQ(seesaw.knobValue(), 1.0);
}

TEST(ControlBar, ZoomStepsToMultiplesOfTenWithinTheSlider)
{
    struct Case {
        double value;
        bool in;
        double limit;
        double expected;
    };
    // The value behaves as if rounded to a whole number before stepping: 49.6 counts as 50 and so
    // zooms in to 60, not 50, and 50.4 zooms out to 40. Values between tens go to the neighbouring
    // ten (55 to 50), and the limit caps the result, so 799.6 stops at 800.
    const Case cases[] = {{49.6, true, 800, 60}, {50.4, false, 10, 40}, {55, false, 10, 50}, {95, true, 100, 100},
                          {100, true, 100, 100}, {10, false, 10, 10}, {14.4, false, 10, 10}, {799.6, true, 800, 800}};
    for (const Case& c : cases) {
        const double got = c.in ? MovieCaptureControlViewController::zoomInValue(c.value, c.limit)
                                : MovieCaptureControlViewController::zoomOutValue(c.value, c.limit);
        EXPECT_EQ(got, c.expected) << c.value << (c.in ? " in" : " out");
    }
    MovieCaptureControlViewController bar;
    bar.resize(800, 34);
    // Zoom has to be enabled before the clicks below, because a disabled button ignores them.
    bar.enableControls(7);
    bar.setSliderValue(790);
    QTest::mouseClick(bar.zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(bar.sliderValue(), 800);
    EXPECT_FALSE(bar.zoomInButton()->isEnabled());
    EXPECT_TRUE(bar.zoomOutButton()->isEnabled());
    bar.setSliderValue(15);
    QTest::mouseClick(bar.zoomOutButton(), Qt::LeftButton);
    EXPECT_EQ(bar.sliderValue(), 10);
    EXPECT_FALSE(bar.zoomOutButton()->isEnabled());
    // Mix screen: the switch hidden, fit and zoom usable; player: only the switch.
    bar.enableControls(6);
    EXPECT_TRUE(bar.leftSeesawButton()->isHidden());
    EXPECT_FALSE(bar.fitButton()->isHidden());
    EXPECT_TRUE(bar.zoomSlider()->isEnabled());
    bar.enableControls(1);
    EXPECT_FALSE(bar.leftSeesawButton()->isHidden());
    EXPECT_TRUE(bar.fitButton()->isHidden());
    EXPECT_FALSE(bar.zoomSlider()->isEnabled());
    // The slider stands at its minimum of 10 here, where zooming in would otherwise be possible,
    // so it is the mode that disables this button. The zoom-out button would be disabled by the
    // value alone and prove nothing.
    EXPECT_FALSE(bar.zoomInButton()->isEnabled());
}

TEST(RemoteControl, RunArithmetic)
{
    // With 12800 time units per second, a step of 512 is one frame at 25 frames per second.
    const qint64 s = 512;
    const qint32 scale = 12800;
    struct Case {
        const char* name;
        int frameMode;
        int unit;
        double x;
        qint64 step;
        qint64 span;
        qint64 count;
        qint64 offset;
    };
    // All frames count both ends: 10 steps give 11 pictures. A number of pictures spreads them
    // from end to end, so 5 need 4 gaps of 25 steps; a single one has no gap and takes the whole
    // span. An interval leaves the end out: every 0.5 s over 2 s gives 0, 0.5, 1 and 1.5, so 4,
    // and every 3 s over 10 s gives 0, 3, 6 and 9. Unusable input yields 0 for both results.
    const Case cases[] = {
        {"all frames over 10 steps", 0, 0, 0, s, 10 * s, 11, s},
        {"5 pictures", 1, 0, 5, s, 100 * s, 5, 25 * s},
        {"1 picture", 1, 0, 1, s, 100 * s, 1, 100 * s},
        {"3 s over 10 s", 1, 1, 3, s, 10 * scale, 4, 3 * scale},
        {"0.5 s over 2 s", 1, 1, 0.5, s, 2 * scale, 4, scale / 2},
        {"every 3rd frame over 30", 1, 2, 3, s, 30 * s, 10, 3 * s},
        {"no value", 1, 1, 0, s, 10 * s, 0, 0},
        {"negative value", 1, 2, -2, s, 10 * s, 0, 0},
        {"no frame rate", 0, 0, 0, 0, 10 * s, 0, 0},
        {"frames without frame rate", 1, 2, 3, 0, 10 * s, 0, 0},
        {"unknown unit", 1, 7, 3, s, 10 * s, 0, 0},
    };
    for (const Case& c : cases) {
        // The range starts at 100 rather than 0, so the result must depend on the length of the
        // range and not on its end time.
        EXPECT_EQ(MovieCaptureRemoconWindow::countFor(c.frameMode, c.unit, c.x, c.step, 100, 100 + c.span, scale), c.count) << c.name;
        EXPECT_EQ(MovieCaptureRemoconWindow::frameOffsetFor(c.frameMode, c.unit, c.x, c.step, 100, 100 + c.span, scale), c.offset) << c.name;
    }
    // Ten hours at a fine time scale, all frames: no 32-bit wrap.
    EXPECT_EQ(MovieCaptureRemoconWindow::countFor(0, 0, 0, 40000, 0, 10LL * 3600 * 1000000, 1000000), 900001);
}

TEST(RemoteControl, ModesAndInputRules)
{
    MovieCaptureRemoconWindow remote;
    remote.setCaptureMode(1);
    EXPECT_TRUE(remote.movieSliderCell()->ranged());
    EXPECT_FALSE(remote.autoCaptureView()->isHidden());
    EXPECT_TRUE(remote.singleCaptureView()->isHidden());
    EXPECT_EQ(remote.captureMode(), 1);
    remote.setCaptureMode(0);
    EXPECT_FALSE(remote.movieSliderCell()->ranged());
    EXPECT_EQ(remote.captureMode(), 0);
    // An unknown mode must not be taken over.
    remote.setCaptureMode(5);
    EXPECT_EQ(remote.captureMode(), 0);
    remote.setCaptureFrameMode(1);
    EXPECT_TRUE(remote.customFrameText()->isEnabled());
    remote.setCaptureFrameMode(0);
    EXPECT_FALSE(remote.customFrameText()->isEnabled());
    struct Case {
        int unit;
        const char* typed;
        const char* kept;
    };
    // Unit 0 keeps three digits, unit 2 drops the fraction, and unit 1 keeps up to seven whole
    // digits and three decimals. Excess characters are cut off, not rounded: 1.23456 becomes
    // 1.234.
    const Case cases[] = {{0, "12345", "123"}, {0, "42", "42"}, {2, "2.5", "2"}, {1, "1.23456", "1.234"}, {1, "123456789", "1234567"}};
    for (const Case& c : cases) {
        remote.customFrameText()->setText(QLatin1String(c.typed));
        remote.customFramePopupButton()->setCurrentIndex(c.unit);
        // Called directly because setCurrentIndex signals no change when the index stays the same,
        // as in the second row for unit 0. The text is already in place, so this call is what
        // trims it.
        remote.customFramePopupButtonChanged();
        EXPECT_EQ(remote.customFrameText()->text().toStdString(), c.kept) << c.unit << " " << c.typed;
    }
    remote.setPlaying(true);
    EXPECT_TRUE(remote.isPlaying());
    EXPECT_TRUE(remote.playButton()->isHidden());
    remote.setMuted(true);
    EXPECT_TRUE(remote.isMuted());
    EXPECT_FALSE(remote.muteOnButton()->isHidden());
    // Calling the handlers directly keeps the check independent of whether the desktop really
    // gives the window focus.
    remote.becomeKeyWindow();
    EXPECT_TRUE(remote.frontShadowView()->isHidden());
    remote.resignKeyWindow();
    EXPECT_FALSE(remote.frontShadowView()->isHidden());
}

// The best-frame option shows whether it is on: clicked on and clicked off again (the pointer
// over it both times), it looks different.
TEST(RemoteControl, BestFrameButtonShowsItsState)
{
    MovieCaptureRemoconWindow remote;
    remote.setCaptureMode(1);
    remote.show();
    GXHUDButton* button = remote.bestFrameButton();
    auto clickAndLook = [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        // Lets pending updates from the click run before the button is rendered into an image.
        QApplication::processEvents();
        return button->grab().toImage();
    };
    const QImage on = clickAndLook();
    ASSERT_TRUE(button->isChecked());
    const QImage off = clickAndLook();
    ASSERT_FALSE(button->isChecked());
    EXPECT_NE(on, off);
    // A third click must reproduce the first image exactly. This rules out that the two pictures
    // differed for some reason other than the checked state.
    EXPECT_EQ(clickAndLook(), on);
}

TEST(ViewController, MenuValidationTable)
{
    using C = MovieCaptureViewController;
    // The order matches the columns of expected below. 999 is a tag the table does not know, and
    // it stays enabled in each row.
    const int tags[] = {C::kTagOpen, C::kTagDelete, C::kTagSave, C::kTagPrint, C::kTagSelectAll, 999};
    struct Row {
        int mode;
        bool selection;
        bool expected[6];
    };
    // In mode 0 a selection enables open, delete and print; in mode 3 it changes only delete. Mode
    // 1 allows delete without a selection, and mode 2 refuses the first four even with one. The
    // unknown mode 9 enables everything.
    const Row rows[] = {
        {0, false, {false, false, true, false, true, true}},
        {0, true, {true, true, true, true, true, true}},
        {1, false, {false, true, true, true, false, true}},
        {2, true, {false, false, false, false, true, true}},
        {3, false, {false, false, true, true, true, true}},
        {3, true, {false, true, true, true, true, true}},
        {9, false, {true, true, true, true, true, true}},
    };
    for (const Row& row : rows) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(C::validateMenuItemTag(row.mode, tags[i], row.selection), row.expected[i])
                << "mode " << row.mode << " tag " << tags[i] << " selection " << row.selection;
    }
}

} // namespace
