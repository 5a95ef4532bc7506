// The viewers' rules that need no window: zoom steps, time labels, and the position slider's
// geometry and knob.
#include "addons/viewer/frame/DetailViewZoomSteps.h"
#include "addons/viewer/movie/DetailViewMovieSliderCell.h"
#include "addons/viewer/movie/DetailViewMovieUtility.h"
#include "addons/viewer/movie/IDetailViewMovieSliderCellDelegate.h"

#include <gtest/gtest.h>

#include <cmath>

// A value on a multiple of ten moves a full ten, and one between two multiples goes to the next
// multiple in the chosen direction: 30 goes to 20 or 40, 35 to 30 or 40. The ends hold, so zooming
// out at 10 stays at 10 and zooming in at 400 stays at 400.
TEST(ZoomSteps, StepToMultiplesOfTenWithinTheSlider)
{
    struct Case {
        int value;
        double scale;
        int out;
        int in;
    };
    // Slider 10 to 400; the scale is the centring view's, usually value / 100.
    const Case cases[] = {
        {35, 0.35, 30, 40}, {30, 0.30, 20, 40}, {10, 0.10, 10, 20}, {15, 0.15, 10, 20},
        {400, 4.0, 390, 400}, {395, 3.95, 390, 400}, {100, 1.0, 90, 110},
        // A scale beyond the range first jumps to that end of the slider.
        {400, 6.5, 400, 400}, {10, 0.04, 10, 10},
    };
    // Both directions start from the same value and scale, so one row pins the pair of results.
    // The streamed text names the failing row, since the line number is the same for all of them.
    for (const Case& c : cases) {
        EXPECT_EQ(DetailViewZoomSteps::zoomOutValue(c.value, c.scale, 10, 400), c.out) << c.value << " at " << c.scale;
        EXPECT_EQ(DetailViewZoomSteps::zoomInValue(c.value, c.scale, 10, 400), c.in) << c.value << " at " << c.scale;
    }
    EXPECT_EQ(DetailViewZoomSteps::sliderValueOfScale(0.4567), 46);
    // This is the rounding boundary: 45.5 goes up to 46, while 45.49 below stays at 45.
    EXPECT_EQ(DetailViewZoomSteps::sliderValueOfScale(0.455), 46);
    EXPECT_EQ(DetailViewZoomSteps::sliderValueOfScale(0.4549), 45);
    // Converting NaN to an integer has no defined result in C++, so the function must catch it and
    // answer 0.
    EXPECT_EQ(DetailViewZoomSteps::sliderValueOfScale(std::nan("")), 0);
}

// Hundredths are cut off and never rounded up: 599/600 s is 0.998 s and must read .99, because
// rounding would give a hundredth part of 100. Hours wrap after a day, so 25 h reads as 1.
TEST(MovieLabels, HoursModulo24AndTruncatedHundredths)
{
    struct Case {
        qint64 value;
        qint32 scale;
        const char* label;
    };
    const Case cases[] = {
        {3723456, 1000, " 1:02:03.45"},     // 1 h 2 min 3.456 s
        {90000000, 1000, " 1:00:00.00"},    // 25 h
        {0, 600, " 0:00:00.00"},
        {599, 600, " 0:00:00.99"},
        {225, 90, " 0:00:02.50"},
        {1, 0, " 0:00:00.00"},              // no timescale
        {3599999, 1000, " 0:59:59.99"},
    };
    for (const Case& c : cases) {
        // The two label functions take different time structures, so each row runs through both
        // and must give the same text.
        EXPECT_EQ(DetailViewMovieUtility::labelForCurrentTime({c.value, c.scale, 1, 0}), QLatin1String(c.label))
            << c.value << "/" << c.scale;
        EXPECT_EQ(DetailViewMovieUtility::labelForCurrent({c.value, c.scale, 0}), QLatin1String(c.label))
            << c.value << "/" << c.scale;
    }
    // The parts start at -1, which no time yields, so an output that was not written shows up.
    // 90061.5 s is 25 h 1 min 1.5 s, hence 1, 1, 1 and 50.
    qint32 hour = -1, minute = -1, second = -1, hundredths = -1;
    DetailViewMovieUtility::timeToQTTime({180123, 2, 0}, &hour, &minute, &second, &hundredths); // 90061.5 s
    EXPECT_EQ(hour, 1);
    EXPECT_EQ(minute, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(hundredths, 50);
    DetailViewMovieUtility::timeToQTTime({180123, 2, 0}, nullptr, nullptr, &second, nullptr);
    EXPECT_EQ(second, 1) << "outputs without a pointer are left out";
}

TEST(MovieLabels, SliderShareNeverDividesByZero)
{
    EXPECT_EQ(DetailViewMovieUtility::sliderValueOf(0, 0), 0.0);
    EXPECT_EQ(DetailViewMovieUtility::sliderValueOf(5, 0), 0.0);
    // A negative maximum counts as no length too, not just zero.
    EXPECT_EQ(DetailViewMovieUtility::sliderValueOf(50, -3), 0.0);
    EXPECT_DOUBLE_EQ(DetailViewMovieUtility::sliderValueOf(640, 2560), 25.0);
    // The product of a value and 100 is formed in 64 bits.
    EXPECT_DOUBLE_EQ(DetailViewMovieUtility::sliderValueOf(qint64(1) << 40, qint64(1) << 41), 50.0);
}

namespace {

// Writes down the order of the callbacks together with the cell's value at the moment of each
// call. That shows whether the cell has already moved its knob when the delegate hears of it.
struct KnobLog : IDetailViewMovieSliderCellDelegate {
    void knobWillTrack(DetailViewMovieSliderCell* cell, qint32 knob, const QPointF&) override
    {
        events.append(QStringLiteral("will %1 %2").arg(knob).arg(cell->doubleValue()));
    }
    void knobTracking(DetailViewMovieSliderCell* cell, qint32 knob, const QPointF&) override
    {
        events.append(QStringLiteral("tracking %1 %2").arg(knob).arg(cell->doubleValue()));
    }
    void knobDidTrack(DetailViewMovieSliderCell* cell, qint32 knob, const QPointF&) override
    {
        events.append(QStringLiteral("did %1 %2").arg(knob).arg(cell->doubleValue()));
    }
    QStringList events;
};

} // namespace

TEST(MovieSlider, GeometryAndKnobTracking)
{
    DetailViewMovieSliderCell cell;
    cell.setControlBounds(QRectF(0, 0, 215, 21));
    cell.setRange(0, 100);
    // The track runs inside half a knob on either side.
    EXPECT_EQ(cell.trackRect(), QRectF(7.5, 0, 200, 21));
    // The bounds are 215 wide and the knob 15, which leaves a 200 wide track from 7.5. One unit of
    // the range 0 to 100 is therefore 2 wide, and 50 lies at 7.5 + 100 = 107.5.
    EXPECT_DOUBLE_EQ(cell.locationFromSliderValue(0), 7.5);
    EXPECT_DOUBLE_EQ(cell.locationFromSliderValue(50), 107.5);
    cell.setDoubleValue(0);
    EXPECT_EQ(cell.knobRectFlipped(false), QRectF(0, 3, 15, 15)) << "the knob's centre on the track's left end";
    cell.setDoubleValue(100);
    // At 100 the knob's centre is at 207.5, so its left edge is at 200. The knob is 15 high in a
    // cell of 21, which puts its top at 3.
    EXPECT_EQ(cell.knobFrameAt(1), QRectF(200, 3, 15, 15));
    EXPECT_EQ(cell.knobFrameAt(2), QRectF());
    EXPECT_EQ(cell.barRect(), QRectF(7.5, 7, 200, 7));
    cell.setDoubleValueAt(2, 10);
    EXPECT_EQ(cell.doubleValueAt(1), 100.0) << "knob 2 does not exist";
    EXPECT_EQ(cell.doubleValueAt(2), 0.0);
    cell.setDoubleValue(std::nan(""));
    EXPECT_EQ(cell.doubleValue(), 0.0);

    KnobLog log;
    cell.setDelegate(&log);
    // A press at 57.5 is (57.5 - 7.5) / 2 = 25, and the log shows that the knob has jumped there
    // before the first callback.
    EXPECT_TRUE(cell.startTrackingAt(QPointF(57.5, 10)));
    EXPECT_EQ(cell.tracking(), 1);
    EXPECT_TRUE(cell.continueTracking(QPointF(57.5, 10), QPointF(157.5, 10)));
    // The release at 500 is far beyond the track's end at 207.5, so the value is held at 100.
    cell.stopTracking(QPointF(157.5, 10), QPointF(500, 10), true);
    EXPECT_EQ(cell.tracking(), 0);
    EXPECT_EQ(log.events, (QStringList {"will 1 25", "tracking 1 75", "did 1 100"}));
}
