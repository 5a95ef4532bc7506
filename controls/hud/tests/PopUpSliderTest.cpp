// Pop-up button, combo box, framed view and panel; the zoom slider and the plain slider.
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXHUDComboBox.h"
#include "controls/hud/GXHUDPanel.h"
#include "controls/hud/GXHUDPopUpButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "controls/hud/GXHUDView.h"
#include "controls/hud/GXSlider.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the pop-up button, combo box, panel and the two sliders, mostly at the level of their
// cells, where geometry and colours can be asked for without a window. Painted results go into a
// QImage and are read back as single pixels, while dragging is tested on real widgets with
// simulated mouse events. grey() turns a colour into its red channel from 0 to 255, which suits
// the neutral shades compared here.
int grey(const QColor& c)
{
    return qRound(c.redF() * 255);
}

TEST(GXHUDPopUpButtonCell, FlatBackgroundAndAnArrowNearTheRightEdge)
{
    // Two widths show that the arrow does not scale: it stays 10 wide and 3 from the right edge,
    // from 47 to 57 in a button of 60.
    for (double width : {60.0, 200.0}) {
        const QPolygonF arrow = GXHUDPopUpButtonCell::arrowPolygon(QRectF(0, 0, width, 20));
        const QRectF box = arrow.boundingRect();
        EXPECT_EQ(box.right(), width - 3);
        EXPECT_EQ(box.left(), width - 13);
        EXPECT_EQ(box.height(), 8.0);
    }
    GXHUDPopUpButtonCell cell;
    QImage image(100, 20, QImage::Format_ARGB32);
    // Red, so that a corner left unpainted would read 200 or more instead of the background's 64.
    image.fill(Qt::red);
    QPainter painter(&image);
    cell.drawBezelWithFrame(painter, QRectF(0, 0, 100, 20));
    painter.end();
    EXPECT_EQ(qRed(image.pixel(0, 0)), 64) << "no outline: the corner is background";
    // At a width of 100 the arrow spans x 87 to 97, so x = 92 is its middle.
    EXPECT_EQ(qRed(image.pixel(92, 10)), 176);
    cell.setMouseEntered(true);
    EXPECT_EQ(grey(cell.arrowColor()), 255);
    EXPECT_EQ(grey(cell.titleColor()), 255);
    // The pointer is still marked as inside, yet the arrow goes to 120: disabled takes precedence
    // over hover.
    cell.setEnabled(false);
    EXPECT_EQ(grey(cell.backgroundColor()), 54);
    EXPECT_EQ(grey(cell.arrowColor()), 120);
}

TEST(GXHUDComboBox, ButtonWidthByControlSizeAndSeparateHighlights)
{
    GXHUDComboBoxCell cell;
    EXPECT_EQ(cell.buttonWidth(), 17);
    cell.setControlSize(GXHUDComboBoxCell::Small);
    EXPECT_EQ(cell.buttonWidth(), 15);
    cell.setControlSize(GXHUDComboBoxCell::Mini);
    EXPECT_EQ(cell.buttonWidth(), 13);
    const QRectF bounds(0, 0, 120, 22);
    // x = 112 is 8 from the right end, within the button even at the Mini width of 13 that is
    // still set.
    EXPECT_TRUE(cell.ptInButton(QPointF(112, 10), bounds));
    EXPECT_FALSE(cell.ptInText(QPointF(112, 10), bounds));
    EXPECT_TRUE(cell.ptInText(QPointF(20, 10), bounds));

    GXHUDComboBox combo;
    combo.resize(120, 22);
    combo.show();
    QTest::mouseMove(&combo, QPoint(20, 10));
    // The first argument is for the text and the second for the button; they light up separately,
    // so one can be at its hover shade while the other keeps its normal one.
    combo.updateMouseEntered(true, false);
    EXPECT_EQ(grey(combo.cell()->textColor(false)), 255);
    EXPECT_EQ(grey(combo.cell()->arrowColor()), 176);
    combo.updateMouseEntered(false, true);
    EXPECT_EQ(grey(combo.cell()->textColor(false)), 192);
    EXPECT_EQ(grey(combo.cell()->arrowColor()), 255);
    combo.updateMouseEntered(false, false);
    EXPECT_EQ(grey(combo.cell()->arrowColor()), 176);
}

TEST(GXHUDComboBox, ADisabledComboBoxKeepsItsTextColour)
{
    GXHUDComboBoxCell cell;
    cell.setEnabled(false);
    // Set while the cell is disabled, to show that the text ignores the hover and stays at 192.
    cell.setTextMouseEntered(true);
    EXPECT_EQ(grey(cell.textColor(false)), 192);
    QImage image(120, 24, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    cell.drawWithFrame(painter, QRectF(0, 0, 120, 24), false);
    painter.end();
    EXPECT_EQ(qRed(image.pixel(40, 12)), 62) << "text background";
    EXPECT_EQ(qRed(image.pixel(102, 6)), 54) << "button background";
    EXPECT_EQ(grey(cell.arrowColor()), 120);
    cell.setEnabled(true);
    EXPECT_EQ(grey(cell.backgroundColor(true)), 24);
}

TEST(GXHUDPanel, IsAlwaysATitledClosableTranslucentToolWindow)
{
    // Asks for a frameless window on purpose: the panel has to drop that flag and put its own
    // title, close button and tool type in place.
    GXHUDPanel panel(nullptr, Qt::FramelessWindowHint);
    EXPECT_FALSE(panel.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(panel.windowFlags() & Qt::WindowTitleHint);
    EXPECT_TRUE(panel.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(panel.windowType(), Qt::Tool);
    EXPECT_NEAR(panel.bgColor().alphaF(), 0.7, 0.01);
    GXHUDView view;
    EXPECT_EQ(view.frameColor(), QColor(Qt::white));
}

// Answers whether a drag may start and counts the ends reported. A refused drag reports no end,
// which is why stops is 1 after one refused and one allowed press.
struct Refuser : GXHUDSliderCell::Delegate {
    bool allow = false;
    int stops = 0;
    bool sliderCellWillStartTrackingAt(GXHUDSliderCell*, const QPointF&, QWidget*) override { return allow; }
    void sliderCellWillStopTracking(GXHUDSliderCell*, const QPointF&, const QPointF&, QWidget*, bool) override { ++stops; }
};

TEST(GXHUDSlider, KnobPositionMarginsAndARefusedDrag)
{
    GXHUDSliderCell cell;
    // Fatal, because the positions below depend on this size: the knob travels 150 - 12 = 138, and
    // the value 50 of 0 to 100 puts it at 138 / 2 = 69.
    ASSERT_EQ(cell.knobSize(), QSizeF(12, 16));
    EXPECT_EQ(cell.knobRectFlipped(0, 0, 100, 150).x(), 0.0);
    EXPECT_EQ(cell.knobRectFlipped(100, 0, 100, 150).x(), 150.0 - 12);
    EXPECT_EQ(cell.knobRectFlipped(50, 0, 100, 150).x(), 69.0);
    EXPECT_EQ(cell.barTopMargin(), 8.0);
    EXPECT_EQ(cell.knobTopMargin(), -2.0);
    EXPECT_EQ(cell.knobDrawRect(0, 0, 100, 150).y(), 2.0) << "drawn mirrored across y = 0";
    struct Margins {
        int ticks, size;
        double knob, bar;
    };
    // The margins depend on both tick position and control size. The last row uses a size outside
    // the named ones, for which both margins are 0.
    const Margins table[] = {
        {GXHUDSliderCell::NoTicks, GXHUDSliderCell::Small, 1, 5},   {GXHUDSliderCell::NoTicks, GXHUDSliderCell::Mini, 4, 3},
        {GXHUDSliderCell::TicksBelow, GXHUDSliderCell::Regular, 0, 5}, {GXHUDSliderCell::TicksAbove, GXHUDSliderCell::Regular, -9, 15},
        {GXHUDSliderCell::TicksBelow, GXHUDSliderCell::Mini, -3, 2}, {GXHUDSliderCell::TicksAbove, GXHUDSliderCell::Small, -4, 10},
        {GXHUDSliderCell::NoTicks, 9, 0, 0},
    };
    for (const Margins& m : table) {
        cell.setTickPosition(m.ticks);
        cell.setControlSize(m.size);
        EXPECT_EQ(cell.knobTopMargin(), m.knob) << m.ticks << "/" << m.size;
        EXPECT_EQ(cell.barTopMargin(), m.bar) << m.ticks << "/" << m.size;
    }

    GXHUDSlider slider;
    slider.setRange(0, 100);
    slider.setValue(10);
    slider.resize(150, 20);
    slider.show();
    Refuser refuser;
    slider.cell()->setDelegate(&refuser);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(120, 10));
    QTest::mouseMove(&slider, QPoint(140, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(140, 10));
    EXPECT_EQ(slider.value(), 10) << "a refused drag leaves the value";
    EXPECT_FALSE(slider.cell()->knobImage().isNull());
    EXPECT_EQ(slider.cell()->knobImage(), slider.cell()->knobPartsImage()->select()) << "until the pointer moves";
    refuser.allow = true;
    // Half a knob, 6, plus half of the 138 of travel puts the pointer at x = 75, over the centre
    // of the knob at value 50.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(6 + 138 / 2, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(6 + 138 / 2, 10));
    EXPECT_EQ(slider.value(), 50);
    EXPECT_EQ(refuser.stops, 1);
    EXPECT_EQ(slider.cell()->mouseState(), 0);
}

TEST(GXSlider, ReportsTheStartAndEndOfADrag)
{
    GXSlider slider;
    slider.resize(120, 20);
    slider.show();
    QStringList heard;
    slider.setDragStartEvent([&] { heard << "start"; });
    slider.setDragEndEvent([&] { heard << "end"; });
    // Start and end can be reported by two routes, the cell's tracking calls here and QSlider's
    // own slider-down state below; either must give one start and one end, in that order.
    EXPECT_TRUE(slider.cell()->startTrackingAt());
    slider.cell()->stopTracking();
    EXPECT_EQ(heard, QStringList({"start", "end"}));
    heard.clear();
    slider.setSliderDown(true);
    slider.setSliderDown(false);
    EXPECT_EQ(heard, QStringList({"start", "end"}));
}

} // namespace
