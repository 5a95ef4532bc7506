// The interface base classes that take windows and the small view classes, on the offscreen
// platform.
#include "common/contract/AddOnView.h"
#include "common/contract/DiraVudeGlobalMenuNodeInfo.h"
#include "common/contract/ExecAddOnBase.h"
#include "common/contract/GradientView.h"
#include "common/contract/HitTestThroughPlaceHolderView.h"
#include "common/contract/PlaceHolderView.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

// Covers the order of calls the base classes ask for: initialize() first, then the work, then
// unInitialize().
TEST(InterfaceObjects, ViewJobAndNodeDefaults)
{
    AddOnView view;
    QWidget owner;
    QWidget* addOnView = nullptr;
    QWidget* controlView = nullptr;
    QMenu* menu = nullptr;
    // All arguments are valid here, so the status can only come from the missing initialize().
    EXPECT_EQ(view.createView(&owner, &addOnView, &controlView, &menu), kStatusViewNotInitialized);
    EXPECT_FALSE(view.canDestroyView());
    view.initialize();
    // Now the view is initialised and one argument at a time is null. All out-pointers have to be
    // given, even though the base class fills none.
    EXPECT_EQ(view.createView(&owner, &addOnView, &controlView, nullptr), kStatusInvalidArgument);
    EXPECT_EQ(view.createView(nullptr, &addOnView, &controlView, &menu), kStatusInvalidArgument);
    EXPECT_EQ(view.createView(&owner, &addOnView, &controlView, &menu), kStatusOK);
    EXPECT_EQ(view.ownerWindow(), &owner);
    EXPECT_EQ(addOnView, nullptr) << "the base fills none of the out-pointers";
    EXPECT_TRUE(view.canDestroyView());
    EXPECT_EQ(view.updateView(), kStatusOK);
    EXPECT_TRUE(view.canAcceptLaunchRequest());
    view.unInitialize();
    // One call more than initialize() had; the counter stops at 0 and does not go negative.
    view.unInitialize();
    EXPECT_EQ(view.initializeCounter(), 0);

    ExecAddOnBase job;
    // Early calls are refused and also leave no trace, so the job does not start later with data
    // from before initialize().
    EXPECT_EQ(job.setDataSource({ QStringLiteral("/a.jpg") }), kStatusNotInitialized);
    EXPECT_EQ(job.setExecParameters(QStringLiteral("-f=\"x\"")), kStatusNotInitialized);
    EXPECT_EQ(job.execAddOn(&owner), kStatusNotInitialized);
    EXPECT_TRUE(job.dataSource().isEmpty()) << "keeps nothing before initialize";
    job.initialize();
    EXPECT_EQ(job.setDataSource({ QStringLiteral("/a.jpg") }), kStatusOK);
    EXPECT_EQ(job.setExecParameters(QStringLiteral("-f=\"x\"")), kStatusOK);
    EXPECT_EQ(job.execAddOn(&owner), kStatusOK);
    EXPECT_EQ(job.dataSource(), QVariantList { QStringLiteral("/a.jpg") });
    EXPECT_EQ(job.execParameters(), QStringLiteral("-f=\"x\""));
    EXPECT_EQ(job.ownerWindow(), &owner);

    DiraVudeGlobalMenuNodeInfo node;
    // Filled beforehand to show that getAttribute() replaces the whole map and does not merge into
    // it.
    QVariantMap out { { "stale", 1 } };
    EXPECT_EQ(node.getAttribute(&out), kStatusOK);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(node.setAttribute(nullptr), kStatusInvalidArgument);
    const QVariantMap attributes { { "Name", "Trip" }, { "AddOnId", "org.lumeno.sample" } };
    EXPECT_EQ(node.setAttribute(&attributes), kStatusOK);
    EXPECT_EQ(node.getAttribute(&out), kStatusOK);
    EXPECT_EQ(out, attributes);
    EXPECT_EQ(node.getAttribute(nullptr), kStatusInvalidArgument);
}


// The holder takes over parent and size of the view it shows, but not the ownership of a view it
// has replaced.
TEST(Views, PlaceHolderShowsOneViewSizedToItself)
{
    PlaceHolderView holder;
    holder.resize(200, 100);
    // Qt delivers resize events at once only to visible widgets, so the holder is shown before the
    // resize that its content has to follow.
    holder.show();
    auto* first = new QWidget;
    QPointer<QWidget> second = new QWidget;
    holder.setDisplayView(first);
    EXPECT_EQ(first->parentWidget(), &holder);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 200, 100));
    holder.setDisplayView(second);
    EXPECT_EQ(first->parentWidget(), nullptr) << "taken out, not destroyed: its owner keeps it";
    EXPECT_EQ(holder.displayView(), second.data());
    holder.resize(300, 50);
    EXPECT_EQ(second->geometry(), QRect(0, 0, 300, 50));
    // The replaced view has no parent any more, so no other object would delete it.
    delete first;
}

TEST(Views, HitTestThroughLetsClicksOnItsEmptyAreaReachTheViewBehind)
{
    QWidget window;
    window.resize(200, 200);
    auto* behind = new QWidget(&window);
    behind->setGeometry(0, 0, 200, 200);
    // Created after `behind`, so it is stacked above it, and it covers the same 200 by 200 area.
    // Without the special hit test it would take every click.
    auto* holder = new HitTestThroughPlaceHolderView(&window);
    holder->setGeometry(0, 0, 200, 200);
    auto* content = new QWidget;
    // This sizes the content to the whole holder, so the smaller geometry has to be set afterwards
    // or there would be no empty area left.
    holder->setDisplayView(content);
    window.show();
    // The content view takes only part of the holder.
    content->setGeometry(50, 50, 40, 40);

    // The content covers 50 to 89 in both directions: (10, 10) falls on the empty area and gives
    // null, while (60, 60) hits the content.
    EXPECT_EQ(holder->hitTest(QPoint(10, 10)), nullptr);
    EXPECT_EQ(holder->hitTest(QPoint(60, 60)), content);
    // Qt's own hit testing, which mouse events follow.
    EXPECT_EQ(window.childAt(QPoint(10, 10)), behind);
    // childAt() returns the deepest widget at the point, so the answer is the content and not its
    // holder.
    EXPECT_EQ(window.childAt(QPoint(60, 60)), content);

    // Created last, it lies above the other children, and it needs its own show() because the
    // window is already visible. Being declared after `window`, it is destroyed first and takes
    // itself off the parent's list of children.
    PlaceHolderView plain(&window);
    plain.setGeometry(0, 0, 200, 200);
    plain.show();
    EXPECT_EQ(window.childAt(QPoint(10, 10)), &plain) << "an ordinary holder takes the click";
}

// Compares the view's picture before and after awakeFromNib(), which gives it its colours.
TEST(Views, GradientRunsFromStartAtTheBottomToEndAtTheTop)
{
    QWidget parent;
    parent.resize(40, 100);
    GradientView view(&parent);
    view.setGeometry(0, 0, 40, 100);
    // Draws the view onto a transparent image. DrawChildren alone leaves out the window
    // background, so an alpha of 0 means that the view itself painted nothing.
    auto render = [&view] {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    EXPECT_EQ(qAlpha(render().pixel(20, 50)), 0) << "made in code: both colours transparent";

    view.awakeFromNib();
    const QImage picture = render();
    // Image rows count downwards, so row 99 is the bottom and row 0 the top of the 100 pixel high
    // view.
    const QColor bottom = picture.pixelColor(20, 99);
    const QColor top = picture.pixelColor(20, 0);
    // A tolerance of 2 is enough for rounding and for a pixel lying just inside the edge: red
    // changes by 44 over 100 rows, less than half a step per row.
    EXPECT_NEAR(bottom.red(), 204, 2);
    EXPECT_NEAR(top.red(), 160, 2);
    // Checks the direction between the ends as well; a straight blend gives about 193 at row 75
    // and 171 at row 25.
    EXPECT_GT(picture.pixelColor(20, 75).red(), picture.pixelColor(20, 25).red());
}
