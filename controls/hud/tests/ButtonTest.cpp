// HUD buttons: which bitmap and colours each state shows, the hold lock, footer tabs, the
// outline's rounded sides and the radio matrix's hover.
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDFooterButton.h"
#include "controls/hud/GXHUDPrintButtonCell.h"
#include "controls/hud/GXHUDRadioMatrix.h"

#include <QCursor>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The colours checked with this are greys, so red stands for all three channels. Rounding keeps a
// value stored as a fraction from coming out one too low.
int grey(const QColor& c)
{
    return qRound(c.redF() * 255);
}

// What wins when several states apply depends on the kind. A pressed check box shows its click
// image even under the pointer, a radio button prefers pointer-over to pressed, and for a toggle
// disabled comes before pressed, pressed before on, and on before pointer-over.
TEST(GXHUDButtonCell, TheStateBitmapFollowsTheKindOfButton)
{
    GXHUDButtonCell check;
    check.setButtonType(GXHUDButtonCell::Switch);
    check.setHighlighted(true);
    check.setMouseEntered(true);
    EXPECT_EQ(check.stateImage(), check.checkBoxOffImage()->click()) << "a pressed check box shows its click image";
    check.setState(1);
    EXPECT_EQ(check.stateImage(), check.checkBoxOnImage()->click());

    GXHUDButtonCell radio;
    radio.setButtonType(GXHUDButtonCell::Radio);
    radio.setHighlighted(true);
    radio.setMouseEntered(true);
    EXPECT_EQ(radio.stateImage(), radio.radioOffImage()->select()) << "pointer-over wins for a radio button";
    radio.setEnabled(false);
    EXPECT_EQ(radio.stateImage(), radio.radioOffImage()->grayout());

    GXHUDButtonCell push;
    push.setButtonType(GXHUDButtonCell::PushOnPushOff);
    // The cell stays a toggle although its type is now MomentaryPushIn, because it was
    // PushOnPushOff first. The plain cell at the end never had that type and is no toggle.
    push.setButtonType(GXHUDButtonCell::MomentaryPushIn);
    ASSERT_TRUE(push.isToggle());
    push.setPartsImage(GXPartsImage::libraryPartsImage("ActionButton_Print"));
    push.setState(1);
    EXPECT_EQ(push.stateImage(), push.partsImage()->hold());
    EXPECT_EQ(grey(push.titleColor()), 255);
    push.setMouseEntered(true);
    EXPECT_EQ(push.stateImage(), push.partsImage()->hold());
    push.setHighlighted(true);
    EXPECT_EQ(push.stateImage(), push.partsImage()->click());
    push.setEnabled(false);
    // The cell is still on, pressed and under the pointer here; being disabled overrides all
    // three, for the bitmap as well as for the title.
    EXPECT_EQ(push.stateImage(), push.partsImage()->grayout());
    EXPECT_EQ(grey(push.titleColor()), 64);

    // Without a bitmap set a push button draws the plain image it was given.
    GXHUDButtonCell plain;
    QImage own(4, 4, QImage::Format_ARGB32);
    own.fill(Qt::red);
    EXPECT_EQ(plain.stateImage(own), own);
    EXPECT_FALSE(plain.isToggle());
}

TEST(GXHUDButtonCell, OutlineAndTitleColoursByState)
{
    GXHUDButtonCell cell;
    EXPECT_EQ(grey(cell.outlineColor()), 160);
    EXPECT_EQ(grey(cell.titleColor()), 200);
    cell.setMouseEntered(true);
    EXPECT_EQ(grey(cell.outlineColor()), 255);
    EXPECT_EQ(grey(cell.titleColor()), 255);
    cell.setHighlighted(true);
    // Being pressed cancels the pointer-over colours though mouseEntered is still set, so both
    // values fall from 255 back to those of a cell at rest. Disabling then overrides both flags.
    EXPECT_EQ(grey(cell.outlineColor()), 160) << "pressing changes only the bitmap";
    EXPECT_EQ(grey(cell.titleColor()), 200);
    cell.setEnabled(false);
    EXPECT_EQ(grey(cell.outlineColor()), 64);
}

// The value works as two bits: 1 rounds the left corners, 2 the right ones, 3 both and 0 none. The
// frame fills the image, so the outline's top corners are at columns 0 and 39 of row 0.
QImage outline(int roundSide)
{
    GXHUDButtonCell cell;
    cell.setRoundSide(roundSide);
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    cell.drawBezelWithFrame(painter, QRectF(0, 0, 40, 20));
    return image;
}

TEST(GXHUDButtonCell, RoundSidesRoundOnlyTheirCorners)
{
    // The corner pixel is on the line for a square corner and off it for a rounded one.
    const auto corner = [](const QImage& image, bool left) { return qRed(image.pixel(left ? 0 : 39, 0)); };
    // The line is drawn at grey 160 on black. The limits of 100 and 60 leave room for smoothed
    // edges while still telling a pixel on the line from one beside it.
    EXPECT_GT(corner(outline(0), true), 100);
    EXPECT_GT(corner(outline(0), false), 100);
    EXPECT_LT(corner(outline(1), true), 60);
    EXPECT_GT(corner(outline(1), false), 100);
    EXPECT_GT(corner(outline(2), true), 100);
    EXPECT_LT(corner(outline(2), false), 60);
    EXPECT_LT(corner(outline(3), true), 60);
    EXPECT_LT(corner(outline(3), false), 60);
}

TEST(GXHUDButton, HoldLockKeepsAnOnButtonOnUntilReleased)
{
    GXHUDButton button;
    button.setButtonType(GXHUDButtonCell::PushOnPushOff);
    button.resize(80, 22);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.isChecked());
    // The lock is set while the button is on. From then on neither the mouse nor the space key may
    // switch it off, so both are tried.
    button.setHoldLock(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_TRUE(button.isChecked());
    button.setHoldLock(false);
    EXPECT_FALSE(button.isChecked()) << "releasing the lock switches the button off";
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.isChecked());
}

TEST(GXHUDButton, APressedPushButtonDropsItsPointerOverState)
{
    GXHUDButton button;
    button.resize(80, 22);
    button.show();
    // Sets the state directly, so the test doesn't depend on where the real pointer is. The press
    // and the release both land in the middle of the button, which counts as released over it.
    button.updateMouseEntered(true);
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_FALSE(button.cell()->mouseEntered());
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_TRUE(button.cell()->mouseEntered()) << "released over the button, it shows the pointer again";
}

TEST(GXHUDFooterButton, AnOnTabIgnoresClicks)
{
    GXHUDFooterButton tab;
    tab.resize(70, 22);
    tab.show();
    // The tab is switched on by a click without being given a button type first. A second click
    // must not switch it off, unlike an ordinary toggle.
    QTest::mouseClick(&tab, Qt::LeftButton);
    EXPECT_TRUE(tab.isChecked());
    QTest::mouseClick(&tab, Qt::LeftButton);
    EXPECT_TRUE(tab.isChecked());
    // It is drawn on the plate while on.
    const QImage image = tab.grab().toImage();
    EXPECT_EQ(qRed(image.pixel(35, 3)), 66);
}

TEST(GXHUDPrintButtonCell, KindsShareTheirPlatesAndDrawThemOverTheFrame)
{
    GXHUDPrintButtonCell one;
    GXHUDType2PrintButtonCell two;
    EXPECT_EQ(one.cellType(), 1);
    EXPECT_EQ(two.cellType(), 2);
    EXPECT_EQ(one.printImage(), GXHUDPrintButtonCell::sharedImage(1));
    // Both cells of a kind use one shared set, so a change made to it through one cell would show
    // in the others.
    EXPECT_EQ(two.printImage(), GXHUDPrintButtonCell::sharedImage(2));
    EXPECT_NE(one.printImage(), two.printImage());
    // There is no kind 7: the cell still reads 1 afterwards. Changing to kind 2 does work, and the
    // plate follows at once.
    one.setCellType(7);
    EXPECT_EQ(one.cellType(), 1);
    one.setCellType(2);
    EXPECT_EQ(one.printImage(), GXHUDPrintButtonCell::sharedImage(2));
    one.setMouseEntered(true);
    EXPECT_EQ(one.plateImage(), one.printImage()->select());

    QImage image(96, 28, QImage::Format_ARGB32);
    // Starting from full transparency, any alpha above 0 at the tested point means that something
    // was drawn there. Without a border the same point must stay empty.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    one.drawBezelWithFrame(painter, QRectF(0, 0, 96, 28));
    painter.end();
    EXPECT_GT(qAlpha(image.pixel(48, 26)), 0);
    one.setBordered(false);
    QImage none(96, 28, QImage::Format_ARGB32);
    none.fill(Qt::transparent);
    QPainter p2(&none);
    one.drawBezelWithFrame(p2, QRectF(0, 0, 96, 28));
    p2.end();
    EXPECT_EQ(qAlpha(none.pixel(48, 26)), 0);
}

TEST(GXHUDRadioMatrix, ThePointerOverAGapLightsTheFirstCell)
{
    // With cells of 50 x 18 and gaps of 10 the columns start at 0 and 60 and the rows at 0 and 28.
    // So (70, 40) is inside cell (1, 1), while (55, 22) falls between the columns and between the
    // rows.
    GXHUDRadioMatrix matrix(2, 2);
    matrix.setCellSize(QSizeF(50, 18));
    matrix.setIntercellSpacing(QSizeF(10, 10));
    matrix.resize(matrix.sizeHint());
    matrix.show();
    // updateMouseEntered() takes no position, so the real cursor has to be moved first.
    QCursor::setPos(matrix.mapToGlobal(QPoint(70, 40)));
    matrix.updateMouseEntered();
    EXPECT_EQ(matrix.activeCell(), matrix.cellAtRow(1, 1));
    EXPECT_TRUE(matrix.cellAtRow(1, 1)->mouseEntered());
    QCursor::setPos(matrix.mapToGlobal(QPoint(55, 22)));
    matrix.updateMouseEntered();
    EXPECT_EQ(matrix.activeCell(), matrix.cellAtRow(0, 0));
    EXPECT_FALSE(matrix.cellAtRow(1, 1)->mouseEntered());

    // The click brings its own position, as the cursor still rests over the gap. It must select
    // the cell under the click and not the lit first one.
    QTest::mouseClick(&matrix, Qt::LeftButton, {}, QPoint(70, 40));
    EXPECT_EQ(matrix.selectedRow(), 1);
    EXPECT_EQ(matrix.cellAtRow(1, 1)->state(), 1);
    EXPECT_EQ(matrix.cellAtRow(0, 0)->state(), 0);
}

} // namespace
