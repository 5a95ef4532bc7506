// Colour swatches, the colour well linked to the colour dialog, and the colour matrix.
#include "controls/hud/GXColorMatrix.h"
#include "controls/hud/GXColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the colour controls from the inside out: first how a single swatch cell picks its outline
// and fill, then how a well hands its colour to the shared colour dialog and takes one back, then
// how a matrix of cells answers the pointer and the arrow keys. Expected values are read from the
// cells' colour getters or from painted pixels, with grey() giving the red channel on the 0 to 255
// scale. The dialog is shared between wells, so linking one ends the link of another, and the last
// test closes the dialog when it is done.
int grey(const QColor& c)
{
    return qRound(c.redF() * 255);
}

TEST(GXColorWellCell, OutlineByStateAndTheColourOverBlack)
{
    GXColorWellCell cell;
    EXPECT_EQ(grey(cell.outlineColor()), 160);
    // State 2 is what the matrix below gives the cell under the pointer; 0 is what it puts back
    // when the pointer goes.
    cell.setCellState(2);
    EXPECT_EQ(grey(cell.outlineColor()), 255);
    cell.setCellState(0);
    cell.setBColorPanelActive(true);
    EXPECT_EQ(grey(cell.outlineColor()), 255) << "linked: white even without the pointer";
    cell.setEnabled(false);
    EXPECT_EQ(grey(cell.outlineColor()), 64) << "disabled wins over the link";

    GXColorWellCell half;
    half.setCellColor(QColor(255, 255, 255, 128));
    QImage image(20, 12, QImage::Format_ARGB32);
    // White, so that the black ring and the half grey have to come from the cell: straight over
    // this background the translucent white would still read 255.
    image.fill(Qt::white);
    QPainter painter(&image);
    half.drawWithFrame(painter, QRectF(0, 0, 20, 12));
    painter.end();
    EXPECT_EQ(qRed(image.pixel(0, 0)), 160) << "outline";
    EXPECT_EQ(qRed(image.pixel(1, 6)), 0) << "black ring";
    // An alpha of 128 leaves 255 × 128 / 255 = 128 over black; the tolerance of 2 absorbs rounding
    // in the blending.
    EXPECT_NEAR(qRed(image.pixel(10, 6)), 128, 2) << "half white over black";

    GXDevRGBColorWellCell dev;
    dev.setCellColor(QColor::fromCmykF(0, 1, 1, 0));
    EXPECT_EQ(dev.fillColor().spec(), QColor::Rgb);
    EXPECT_EQ(dev.fillColor().toRgb(), QColor(255, 0, 0).toRgb());
    // An invalid colour has no RGB value to convert, and the cell then fills with black.
    dev.setCellColor(QColor());
    EXPECT_EQ(dev.fillColor(), QColor(Qt::black));
}

TEST(GXColorWell, TheColourDialogFollowsTheLinkedWellOnly)
{
    QWidget window;
    auto* a = new GXColorWell(&window);
    auto* b = new GXColorWell(&window);
    b->move(60, 0);
    a->setColor(QColor(10, 20, 30));
    window.resize(120, 30);
    window.show();
    QTest::mouseClick(a, Qt::LeftButton);
    QColorDialog* dialog = GXColorWell::sharedColorDialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->currentColor(), QColor(10, 20, 30));
    EXPECT_TRUE(a->colorWellCell()->bColorPanelActive());
    // The link now runs the other way: a change made in the dialog is written to the well.
    dialog->setCurrentColor(QColor(200, 100, 50));
    EXPECT_EQ(a->color(), QColor(200, 100, 50));

    // Linking another well unlinks the first.
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(a->isActive());
    EXPECT_FALSE(a->colorWellCell()->bColorPanelActive());
    dialog->setCurrentColor(QColor(1, 2, 3));
    EXPECT_EQ(b->color(), QColor(1, 2, 3));
    EXPECT_EQ(a->color(), QColor(200, 100, 50));

    // A well whose window has gone takes the dialog with it.
    window.hide();
    // Called after the window is hidden, so the well gives up its link while it is no longer on
    // screen.
    b->deactivate();
    EXPECT_FALSE(dialog->isVisible());

    // A replaced cell takes the well's enabled state.
    a->setEnabled(false);
    a->setColorWellCell(std::make_unique<GXDevRGBColorWellCell>());
    EXPECT_FALSE(a->colorWellCell()->isEnabled());
}

TEST(GXColorMatrix, HoverPatternAAndTheSpacing)
{
    GXColorMatrix matrix(2, 10);
    matrix.setCellSize(QSizeF(16, 16));
    matrix.setIntercellSpacing(QSizeF(4, 4));
    matrix.resize(matrix.sizeHint());
    matrix.show();
    // Ten columns of 16 with nine gaps of 4 make 196; two rows with one gap make 36.
    ASSERT_EQ(matrix.size(), QSize(196, 36));
    EXPECT_EQ(matrix.cellAtPoint(QPointF(5, 5)), matrix.cellAtRow(0, 0));
    // The first cell ends at x = 16 and the second starts at 20, so 17.5 falls in the gap.
    EXPECT_EQ(matrix.cellAtPoint(QPointF(17.5, 5)), nullptr) << "the spacing belongs to no cell";

    QTest::mouseMove(&matrix, QPoint(5, 5));
    EXPECT_EQ(matrix.overedCell(), matrix.cellAtRow(0, 0));
    EXPECT_EQ(matrix.cellAtRow(0, 0)->cellState(), 2u);
    QTest::mouseMove(&matrix, QPoint(25, 5));
    EXPECT_EQ(matrix.cellAtRow(0, 0)->cellState(), 0u);
    EXPECT_EQ(matrix.cellAtRow(0, 1)->cellState(), 2u);
    // Sent by hand, because the simulated pointer never actually leaves the widget.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&matrix, &leave);
    EXPECT_EQ(matrix.overedCell(), nullptr);
    EXPECT_EQ(matrix.cellAtRow(0, 1)->cellState(), 0u);

    matrix.initCellsColorPatternA();
    EXPECT_EQ(matrix.cellWithTag(1)->cellColor().toRgb(), QColor(136, 0, 21).toRgb());
    EXPECT_EQ(matrix.cellWithTag(11)->cellColor().toRgb(), QColor(0, 159, 232).toRgb());
    EXPECT_EQ(matrix.cellWithTag(17)->cellColor().toRgb(), QColor(197, 237, 244).toRgb());
    EXPECT_EQ(matrix.cellWithTag(18)->cellColor(), QColor(Qt::black)) << "cells past the pattern keep their colour";

    // The cell pitch is 16 + 4 = 20, so (25, 25) lies in column 1 of row 1.
    QTest::mouseClick(&matrix, Qt::LeftButton, {}, QPoint(25, 25));
    EXPECT_EQ(matrix.selectedCell(), matrix.cellAtRow(1, 1));
    EXPECT_EQ(matrix.cellAtRow(1, 1)->state(), 1);
    EXPECT_EQ(grey(matrix.cellAtRow(1, 1)->outlineColor()), 255);
}

} // namespace

// By the keys alone: Tab reaches the matrix and the well; the arrows choose a neighbouring
// colour (none chosen yet: the first), stopping at the edges; Space opens and closes the well's
// colours.
TEST(GXColorMatrix, TheKeysChooseTheColoursAndOpenTheWell)
{
    QWidget window;
    auto* matrix = new GXColorMatrix(3, 6, &window);
    matrix->setCellSize(QSizeF(24, 24));
    matrix->initCellsColorPatternA();
    matrix->setGeometry(0, 0, 200, 100);
    auto* well = new GXColorWell(&window);
    well->setGeometry(0, 120, 40, 20);
    EXPECT_TRUE(matrix->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(well->focusPolicy() & Qt::TabFocus);
    QList<int> chosen;
    QObject::connect(matrix, &GXColorMatrix::cellSelected, matrix, [&](int tag, const QColor&) { chosen.append(tag); });
    // With 3 rows of 6 the tag is row × 6 + column: Down from 1 gives 7, then 13 in the bottom
    // row, where a further Down stays. Left reaches 12 at the left edge and stays there, and Up
    // gives 6.
    const struct {
        Qt::Key key;
        int tag;
    } steps[] = { { Qt::Key_Right, 0 }, { Qt::Key_Right, 1 }, { Qt::Key_Down, 7 }, { Qt::Key_Down, 13 },
                  { Qt::Key_Down, 13 }, { Qt::Key_Left, 12 }, { Qt::Key_Left, 12 }, { Qt::Key_Up, 6 } };
    for (const auto& step : steps) {
        QTest::keyClick(matrix, step.key);
        // Fatal on purpose, as the next line dereferences the selected cell.
        ASSERT_TRUE(matrix->selectedCell());
        EXPECT_EQ(matrix->selectedCell()->tag(), step.tag);
    }
    EXPECT_EQ(chosen, (QList<int> { 0, 1, 7, 13, 12, 6 })) << "a key at an edge chooses nothing again";

    window.show();
    QTest::keyClick(well, Qt::Key_Space);
    EXPECT_TRUE(well->isActive());
    EXPECT_TRUE(GXColorWell::sharedColorDialog()->isVisible());
    QTest::keyClick(well, Qt::Key_Space);
    EXPECT_FALSE(well->isActive());
    GXColorWell::closeSharedColorDialog();
}
