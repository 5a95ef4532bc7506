// The HUD text cell: colour slots by kind and colour type, what it draws, vertical alignment.
#include "controls/text/GXHUDTextFieldCell.h"
#include "controls/text/GXTextField.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Reads the red channel only, which is enough because the expected colours are greys with equal
// channels. A coloured value would pass unnoticed here.
int greyOf(const QColor& c)
{
    return qRound(c.redF() * 255);
}

TEST(GXHUDTextFieldCell, ColourSlotsFollowTheKindAndTheColourType)
{
    struct Case {
        bool editable, background;
        unsigned type;
        int normal, mouseOver, grayout;
    };
    // Columns are editable, background, colour type, then the expected greys for the normal,
    // mouse-over and disabled slots. The editing slot is 255 in each row and is checked in the
    // loop.
    const Case cases[] = {
        {true, true, 1, 192, 255, 120},   // text box
        {true, true, 2, 176, 255, 120},   // dim text box
        {false, false, 1, 200, 255, 64},  // label
        {false, false, 3, 176, 255, 80},  // dim label
        {true, false, 1, 200, 255, 64},   // editable without background counts as a label
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.editable << c.background << c.type);
        // A fresh cell for each row, since setting a colour type the cell already has leaves the
        // slots as they are and would carry colours over from the row before.
        GXHUDTextFieldCell cell;
        cell.setEditable(c.editable);
        cell.setDrawsBackground(c.background);
        cell.setColorType(c.type);
        EXPECT_EQ(greyOf(cell.fontColor().normal()), c.normal);
        EXPECT_EQ(greyOf(cell.fontColor().mouseOver()), c.mouseOver);
        EXPECT_EQ(greyOf(cell.fontColor().grayout()), c.grayout);
        EXPECT_EQ(greyOf(cell.fontColor().edit()), 255);
        EXPECT_EQ(cell.textColor(), cell.fontColor().normal());
    }
}

// Red serves as a marker that no recomputation would produce. A new cell already has type 1, so
// setting it again keeps the red, while setting the background flag refills the slots even though
// the cell starts with a background.
TEST(GXHUDTextFieldCell, TheSameColourTypeRecomputesNothingTheBackgroundFlagAlways)
{
    GXHUDTextFieldCell cell;
    cell.fontColor().setNormal(Qt::red);
    cell.setColorType(1);
    EXPECT_EQ(cell.fontColor().normal(), QColor(Qt::red));
    cell.setDrawsBackground(true);
    EXPECT_EQ(greyOf(cell.fontColor().normal()), 192);
}

TEST(GXHUDTextFieldCell, TextColourByState)
{
    GXHUDTextFieldCell box;
    box.setEnabled(false);
    // A disabled text box keeps its normal colour; only a label turns grey.
    EXPECT_EQ(greyOf(box.drawingTextColor(false)), 192);
    box.setEnabled(true);
    box.setMouseEntered(true);
    // The pointer is still over the box for both checks, so hovering and editing each give 255.
    EXPECT_EQ(greyOf(box.drawingTextColor(false)), 255);
    EXPECT_EQ(greyOf(box.drawingTextColor(true)), 255);
    GXHUDTextFieldCell label;
    label.setEditable(false);
    label.setDrawsBackground(false);
    label.setEnabled(false);
    EXPECT_EQ(greyOf(label.drawingTextColor(false)), 64);
}

// Paints the cell on black, so a pixel the cell does not touch reads 0. The cells have no text, so
// the centre pixel at 30, 11 shows the box fill alone.
QImage drawn(GXHUDTextFieldCell& cell, bool editing)
{
    QImage image(60, 22, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    cell.drawWithFrame(painter, QRectF(0, 0, 60, 22), editing);
    return image;
}

TEST(GXHUDTextFieldCell, DrawsABoxThatTurnsDarkWhileEditingAndNoneForDimLabels)
{
    GXHUDTextFieldCell box;
    EXPECT_EQ(qRed(drawn(box, false).pixel(30, 11)), 80);
    EXPECT_EQ(qRed(drawn(box, true).pixel(30, 11)), 24);
    box.setEnabled(false);
    // Disabling changes the fill from 80 to 62, although the text colour of a disabled box stays
    // the same.
    EXPECT_EQ(qRed(drawn(box, false).pixel(30, 11)), 62);

    // Colour type 2 hides both fill and border at rest. The pixel at 0, 11 lies on the left edge,
    // where a border would show.
    GXHUDTextFieldCell dim;
    dim.setColorType(2);
    EXPECT_EQ(qRed(drawn(dim, false).pixel(30, 11)), 0);
    EXPECT_EQ(qRed(drawn(dim, false).pixel(0, 11)), 0) << "no border";
    EXPECT_EQ(qRed(drawn(dim, true).pixel(30, 11)), 24) << "the box shows while editing";

    GXHUDTextFieldCell label;
    label.setEditable(false);
    label.setDrawsBackground(false);
    EXPECT_EQ(qRed(drawn(label, false).pixel(30, 11)), 0);
}

TEST(GXHUDTextFieldCell, VerticalAlignmentMargins)
{
    GXHUDTextFieldCell cell;
    // The frame is 21 high and the text 14, which leaves 7 spare. The default alignment takes half
    // of that, 3.5, as a whole 3; the bottom takes all 7 and the top none. The frame starts at 4
    // rather than 0, so the margins for these three are seen not to include its position.
    const QRectF frame(0, 4, 100, 21);
    EXPECT_EQ(cell.verticalAlignmentMargin(frame, QSizeF(10, 14), false), 3.0);
    cell.setVerticalAlignment(GXHUDTextFieldCell::AlignBottom);
    EXPECT_EQ(cell.verticalAlignmentMargin(frame, QSizeF(10, 14), false), 7.0);
    cell.setVerticalAlignment(GXHUDTextFieldCell::AlignOffset);
    cell.setTopOffset(2);
    EXPECT_EQ(cell.verticalAlignmentMargin(frame, QSizeF(10, 14), false), 6.0);
    cell.setVerticalAlignment(GXHUDTextFieldCell::AlignTop);
    EXPECT_EQ(cell.verticalAlignmentMargin(frame, QSizeF(10, 14), false), 0.0);
}

// The second argument decides whether the string is taken: with false the cell keeps its empty
// placeholder, with true it stores the text.
TEST(GXHUDTextFieldCell, PlaceholderOnlyForATextField)
{
    GXHUDTextFieldCell cell;
    cell.setPlaceholderString(QStringLiteral("Name"), false);
    EXPECT_TRUE(cell.placeholderString().isEmpty());
    cell.setPlaceholderString(QStringLiteral("Name"), true);
    EXPECT_EQ(cell.placeholderString(), QStringLiteral("Name"));
}

// The cell works out the colour, but it is read from the widget's palette, so this checks that
// each change of hover, editability or background is passed on to the field.
TEST(GXTextField, PointerOverAndTheTextColourOfItsCell)
{
    GXTextField field;
    field.setText(QStringLiteral("x"));
    EXPECT_EQ(greyOf(field.palette().color(QPalette::Text)), 192);
    field.updateMouseEntered(true);
    EXPECT_EQ(greyOf(field.palette().color(QPalette::Text)), 255);
    field.updateMouseEntered(false);
    field.setEditable(false);
    field.setDrawsBackground(false);
    EXPECT_EQ(greyOf(field.palette().color(QPalette::Text)), 200);
    // As a label the field must also stop taking the keyboard, so that Tab passes over it.
    EXPECT_EQ(field.focusPolicy(), Qt::NoFocus);
    // A plain cell is left alone.
    field.setCell(nullptr);
    // Without a cell the hover update has no colour to fetch; it must neither fail nor create a
    // new cell.
    field.updateMouseEntered(true);
    EXPECT_EQ(field.cell(), nullptr);
}

} // namespace
