// Stack views on the offscreen platform: the origin table and its binary-searched visible
// range, renumbering of the band's start item, the selection layer's band geometry, and
// the geometry of the thumbnail decorations.
#include "controls/collection/GXDragImage.h"
#include "controls/collection/GXThumbnailDecorations.h"
#include "controls/stack/GXSelectionViewLayer.h"
#include "controls/stack/GXStackView.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The prototype for these stacks. The width is fixed at 100, so the height passed in is the one
// thing a test varies.
class SizedItem : public GXStackViewItem {
public:
    explicit SizedItem(int height)
        : GXStackViewItem(QSize(100, height))
    {
    }
    std::unique_ptr<GXStackViewItem> copy() const override { return std::make_unique<SizedItem>(prototypeSize().height()); }
};

// The int is a mere label: SizedItem never reads it, so it sets no height. Each call allocates
// anew, which makes two objects with equal values distinct to the stack.
GXStackObject object(int height)
{
    return std::make_shared<int>(height);
}

} // namespace

TEST(StackView, OriginsAndVisibleRange)
{
    GXStackView stack;
    stack.setPadding(10);
    stack.setMargin(4);
    stack.setItemPrototype(std::make_unique<SizedItem>(100));
    stack.resize(200, 600);
    stack.show();
    stack.addObjects({object(100), object(50), object(80)});
    // Real heights: 100, 50, 80.
    stack.itemAtIndex(1)->view()->resize(100, 50);
    stack.itemAtIndex(2)->view()->resize(100, 80);
    for (qint32 i = 0; i < 3; ++i)
        stack.viewAtIndex(i);
    stack.recalcSubviewOrigins();
    // Padding comes before the first item and the margin between neighbours: 10, then 10 + 100 + 4
    // = 114, then 114 + 50 + 4 = 168.
    EXPECT_EQ(stack.subviewOriginTops(), (std::vector<double> {10, 114, 168}));
    // The last item's bottom, 168 + 80, with no padding or margin added below it.
    EXPECT_DOUBLE_EQ(stack.heightOfFrame(), 248);
    // Item 0 ends at 110, yet a range whose top is exactly item 1's origin, 114, still includes
    // it.
    EXPECT_EQ(stack.visibleViewIndexes(QRectF(0, 114, 100, 86)), (GXIndexSet {0, 1, 2}));
    // 120 to 160 lies wholly inside item 1, which covers 114 to 164.
    EXPECT_EQ(stack.visibleViewIndexes(QRectF(0, 120, 100, 40)), GXIndexSet {1});
    // Identity, not equality.
    EXPECT_EQ(stack.indexOfObject(std::make_shared<int>(100)), -1);
    EXPECT_EQ(stack.indexOfObject(stack.objectAtIndex(2)), 2);
}

TEST(StackView, BandStartFollowsInsertAndRemove)
{
    GXStackView stack;
    stack.setItemPrototype(std::make_unique<SizedItem>(40));
    stack.resize(200, 300);
    stack.show();
    stack.addObjects({object(1), object(2), object(3), object(4), object(5), object(6)});
    stack.arrangeObjects();
    stack.setSelectionStartItemIndex(1);
    stack.insertObjects({object(7), object(8), object(9)}, 0);
    // Three objects went in above the start, so 1 becomes 4.
    EXPECT_EQ(stack.selectionStartItemIndex(), 4);
    // Index 3 is just above the start, which moves up by one; the next removal hits the start
    // itself and resets it to -1.
    stack.removeSubviewIndex(3);
    EXPECT_EQ(stack.selectionStartItemIndex(), 3);
    stack.removeSubviewIndex(3);
    EXPECT_EQ(stack.selectionStartItemIndex(), -1);
    // Removing an object that is not in the stack still tells the delegate.
    struct Delegate : IGXStackViewDelegate {
        int removed = 0;
        void stackViewDidRemoveObject(GXStackView*, const GXStackObject&) override { ++removed; }
    } delegate;
    stack.setDelegate(&delegate);
    stack.removeObjects({object(99), stack.objectAtIndex(0)});
    EXPECT_EQ(delegate.removed, 2);
    // Nine objects less the one that was found. The two removeSubviewIndex calls above do not
    // lower the count.
    EXPECT_EQ(stack.count(), 8);
    // The delegate is declared after the stack and so is destroyed first; detaching it leaves the
    // stack no dangling pointer.
    stack.setDelegate(nullptr);
}

TEST(SelectionLayer, BandIsNormalisedAndClamped)
{
    GXStackView stack;
    stack.setItemPrototype(std::make_unique<SizedItem>(40));
    stack.resize(200, 300);
    stack.show();
    stack.addObjects({object(1), object(2), object(3)});
    stack.arrangeObjects();
    GXSelectionViewLayer* layer = stack.selectionLayer();
    GXMouseEvent e;
    e.location = QPointF(50, 40);
    layer->mouseDown(e);
    ASSERT_TRUE(layer->selection());
    e.type = GXMouseEvent::Dragged;
    e.location = QPointF(10, 100);
    layer->mouseDragged(e);
    // Dragging up-left of the press at x still gives a positive size: x runs from 10 to 50, y from
    // 40 to 100.
    EXPECT_EQ(layer->selectionRect(), QRectF(10, 40, 40, 60));
    e.location = QPointF(5000, 40);  // beyond the right edge, zero height
    layer->mouseDragged(e);
    // The band is measured from the press at (50, 40) again, not from the previous rectangle. Its
    // right side stops at the frame's width, and the zero height becomes 1.
    EXPECT_EQ(layer->selectionRect(), QRectF(50, 40, stack.frameSize().width() - 50, 1));
    layer->menuDidBeginTracking();  // a menu opening ends the band
    EXPECT_FALSE(layer->selection());
}

TEST(Decorations, Geometry)
{
    // The margin leaves 112 of 120. The scale is 112 / 400 = 0.28, so the height is 84, centred at
    // (120 - 84) / 2 = 18.
    EXPECT_EQ(GXThumbnailImageView::fittedFrame(QSizeF(120, 120), QSizeF(400, 300), 4), QRect(4, 18, 112, 84));
    EXPECT_EQ(GXThumbnailImageView::fittedFrame(QSizeF(120, 120), QSizeF(300, 400), 4), QRect(18, 4, 84, 112));
    // An image without a size gets the whole area inside the margins.
    EXPECT_EQ(GXThumbnailImageView::fittedFrame(QSizeF(120, 120), QSizeF(), 4), QRect(4, 4, 112, 112));
    // A left-top badge overhangs by 10 but keeps its margins from the superview's edges.
    const QRectF target(20, 20, 80, 60);
    EXPECT_EQ(GXThumbnailIconView::badgeOrigin(target, QSizeF(16, 16), 0, QSizeF(120, 120), 0, 0), QPointF(10, 10));
    EXPECT_EQ(GXThumbnailIconView::badgeOrigin(target, QSizeF(16, 16), 0, QSizeF(120, 120), 15, 12), QPointF(15, 12));
    // Corner 3 is the right-bottom one, without overhang: 100 - 16 = 84 and 80 - 16 = 64.
    EXPECT_EQ(GXThumbnailIconView::badgeOrigin(target, QSizeF(16, 16), 3, QSizeF(120, 120), 0, 0), QPointF(84, 64));
    // Landscape and portrait keep views both keep their proportions.
    EXPECT_DOUBLE_EQ(GXAspectKeepView::heightForKeepWidth(200, 2.0, 5, 7), 112);
    EXPECT_DOUBLE_EQ(GXAspectKeepView::heightForKeepWidth(60, 0.5, 5, 7), 132);
}

TEST(Decorations, DragImage)
{
    QImage cell(60, 40, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::red);
    const QImage one = GXDragImage::imageOfDragOperation(cell, 1);
    // The image is 2 pixels larger than the cell in each direction.
    EXPECT_EQ(one.size(), QSize(62, 42));
    EXPECT_EQ(qAlpha(one.pixel(31, 21)), 127);  // the cell at half opacity
    const QImage twelve = GXDragImage::imageOfDragOperation(cell, 12);
    const QImage badge = GXDragImage::badgeImage(12);
    // A null badge has width 0, which would let the width check below pass without a badge.
    ASSERT_FALSE(badge.isNull());
    EXPECT_EQ(twelve.width(), std::max(60, badge.width()) + 2);
    // A single item gets no count badge.
    EXPECT_TRUE(GXDragImage::badgeImage(1).isNull());
}
