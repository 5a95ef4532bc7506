// Title-less windows, the tooltip window, the small views, the rating images and the fade
// animation.
#include "common/ui/AccessibleItems.h"
#include "common/ui/GXFadeAnimation.h"
#include "common/ui/GXMenuItemFavoriteRate.h"
#include "common/ui/GXSettingDialogView.h"
#include "common/ui/GXTitlelessPanel.h"
#include "common/ui/GXTitlelessWindow.h"
#include "common/ui/GXTooltipWindowController.h"
#include "common/ui/GXTransparentView.h"
#include "common/ui/NSViewUtility.h"

#include "common/util/CommonFramework.h"

#include "platform/core/Bundle.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sends the event straight to the window and returns after it has been handled, so an expectation
// on the next line sees its effect. A move counts as made with the left button held; a release
// leaves no button down.
void mouse(QWidget* window, QEvent::Type type, QPointF local)
{
    // The global point is worked out from the window's place at the time of the call, so the same
    // local point maps elsewhere once a drag has moved the window.
    QMouseEvent event(type, local, window->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

} // namespace

TEST(TitlelessWindow, DragsByItsContentButNotAboveTheScreenTop)
{
    // Positions are relative to the available area, not to (0, 0), because a desktop panel may
    // push that area's origin down or to the right.
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    GXTitlelessWindow window(QRect(visible.x() + 100, visible.y() + 100, 200, 100));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.canBecomeKeyWindow());
    window.show();
    mouse(&window, QEvent::MouseButtonPress, QPointF(10, 10));
    EXPECT_TRUE(window.isDragging());
    EXPECT_EQ(window.initialLocation(), QPointF(10, 10));
    // Pressed at (10, 10) and moved to (40, 60), the pointer has gone 30 right and 50 down, which
    // takes the window from +100, +100 to +130, +150.
    mouse(&window, QEvent::MouseMove, QPointF(40, 60));
    EXPECT_EQ(window.pos(), QPoint(visible.x() + 130, visible.y() + 150)) << "sideways and down, free";
    // The pointer is now 510 above the grabbed point, which would put the window's top at 150 -
    // 510 = -360; it is held at 0 while x, with no sideways movement, stays at +130.
    mouse(&window, QEvent::MouseMove, QPointF(10, -500));
    EXPECT_EQ(window.pos(), QPoint(visible.x() + 130, visible.y())) << "the top edge stops at the screen's top";
    mouse(&window, QEvent::MouseButtonRelease, QPointF(10, 10));
    EXPECT_FALSE(window.isDragging());
    // The release ended the drag, so this move must leave the window where the last one put it.
    mouse(&window, QEvent::MouseMove, QPointF(90, 90));
    EXPECT_EQ(window.pos(), QPoint(visible.x() + 130, visible.y())) << "no drag without a press";

    // The panel reports itself as key although nothing here shows or activates it.
    GXTitlelessPanel panel(QRect(0, 0, 50, 50), 0, 0, false);
    EXPECT_TRUE(panel.isKeyWindow());
    EXPECT_TRUE(panel.canBecomeKeyWindow());
    EXPECT_EQ(panel.geometry(), QRect(0, 0, 50, 50));
}

TEST(TooltipWindow, SizesItselfToItsTextWithTheMargins)
{
    GXTooltipWindowController tooltip;
    // The defaults are read before any setter runs, since the height expected further down is
    // built from these two margins.
    EXPECT_EQ(tooltip.stretch(), 1);
    EXPECT_EQ(tooltip.topMargin(), 2.0);
    EXPECT_EQ(tooltip.bottomMargin(), 2.0);
    EXPECT_EQ(tooltip.window()->palette().color(QPalette::Window), QColor(249, 249, 195));
    // The application's (the desktop's) font, a little larger.
    EXPECT_EQ(tooltip.textField()->font().family(), QGuiApplication::font().family());
    // The factor 15 / 13 turns a 13 point application font into a 15 point one.
    EXPECT_DOUBLE_EQ(tooltip.textField()->font().pointSizeF(), QGuiApplication::font().pointSizeF() * 15 / 13);

    const QFontMetricsF metrics(tooltip.textField()->font());
    tooltip.setTooltip("Short");
    const QSize small = tooltip.window()->size();
    // The text is measured in a practically endless rectangle, so it stays on one line, and the
    // width is rounded up so that no part of a pixel is lost.
    EXPECT_EQ(small.width(), int(std::ceil(metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextWordWrap, "Short").width())));
    // One line plus the margins of 2 above and 2 below, rounded up: a line height of 17.3 gives
    // 21.3 and so 22.
    EXPECT_EQ(small.height(), int(std::ceil(metrics.height() + 4.0)));
    // The width is put back to 0 before the longer text is set; the window must then grow sideways
    // and keep its one line.
    tooltip.setWidth(0);
    tooltip.setTooltip("A much longer tooltip text");
    const QSize large = tooltip.window()->size();
    EXPECT_GT(large.width(), small.width());
    EXPECT_EQ(large.height(), small.height()) << "one line plus 4 points";

    // From here the width is given and not taken from the text, so the longer text can grow only
    // downwards.
    tooltip.setWidth(60);
    EXPECT_EQ(tooltip.window()->width(), 60);
    tooltip.setTooltip("word word word word word word");
    EXPECT_LE(tooltip.window()->width(), 60) << "with stretch, lines break at the window's width";
    EXPECT_GT(tooltip.window()->height(), small.height());

    tooltip.showTooltip(QPoint(33, 44));
    EXPECT_TRUE(tooltip.window()->isVisible());
    EXPECT_EQ(tooltip.window()->pos(), QPoint(33, 44));
}

TEST(SmallViews, TransparentViewAndSettingDialogBackground)
{
    QWidget parent;
    parent.resize(40, 40);
    parent.setAutoFillBackground(true);
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, Qt::red);
    parent.setPalette(red);
    // The parent owns the view and deletes it.
    auto* hole = new GXTransparentView(&parent);
    // The view covers pixels 10 to 29 both ways, so the sample at (20, 20) lies inside it and the
    // one at (2, 2) outside.
    hole->setGeometry(10, 10, 20, 20);
    // The image needs an alpha channel for a cleared area to show. The blue fill tells the cases
    // apart: red was painted by the parent, alpha 0 was cleared, and blue would mean that nothing
    // was drawn there.
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    parent.render(&image);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 20).alpha(), 0) << "the view clears its area";

    QIcon icon;
    GXSettingDialogView::makeSettingDialogViewImage(QRectF(0, 0, 100, 60), &icon);
    ASSERT_FALSE(icon.isNull());
    const QImage background = icon.pixmap(QSize(100, 60)).toImage();
    EXPECT_EQ(background.size(), QSize(100, 60));
    EXPECT_EQ(background.pixelColor(50, 30), QColor(24, 24, 24)) << "the face";
    // One pixel in from the left edge at half height, this sample falls on the bevel and not on
    // the face.
    const QColor bevel = background.pixelColor(1, 30);
    EXPECT_GE(bevel.red(), 96);
    EXPECT_LE(bevel.red(), 176);
    EXPECT_EQ(bevel.red(), bevel.blue()) << "greys";
    EXPECT_LT(background.pixelColor(0, 0).alpha(), 255) << "rounded corners";
    // The outer gradient runs at 110 degrees: lighter towards the upper left.
    EXPECT_GT(background.pixelColor(5, 1).red(), background.pixelColor(95, 58).red());
}

TEST(ViewUtility, AncestryAndDragTypes)
{
    QWidget top;
    // Both views belong to the tree under top, which deletes them.
    auto* middle = new QWidget(&top);
    auto* leaf = new QWidget(middle);
    EXPECT_TRUE(NSViewUtility::isChildViewOf(leaf, &top)) << "its superview's superview";
    EXPECT_TRUE(NSViewUtility::isChildViewOf(leaf, middle));
    EXPECT_FALSE(NSViewUtility::isChildViewOf(leaf, leaf)) << "not its own child";
    EXPECT_FALSE(NSViewUtility::isChildViewOf(&top, leaf));

    NSViewUtility::registerForDraggedTypes(leaf, { "text/uri-list", "application/x-lumeno-item", "image/png" });
    EXPECT_TRUE(leaf->acceptDrops());
    // The list is passed by pointer, and a null one leaves the three registered types alone.
    NSViewUtility::unregisterForDraggedTypes(leaf, nullptr);
    EXPECT_EQ(NSViewUtility::registeredDraggedTypes(leaf).size(), 3) << "nil changes nothing";
    NSViewUtility::unregisterForDraggedType(leaf, "image/png");
    // The remaining types keep the order in which they were registered.
    EXPECT_EQ(NSViewUtility::registeredDraggedTypes(leaf), (QStringList { "text/uri-list", "application/x-lumeno-item" }));
    QMimeData files;
    files.setData("text/uri-list", "file:///a.jpg\r\n");
    QMimeData picture;
    picture.setData("image/png", "png");
    // One matching type is enough: the file list is still registered, while image/png was removed
    // above.
    EXPECT_TRUE(NSViewUtility::acceptsDrag(leaf, &files));
    EXPECT_FALSE(NSViewUtility::acceptsDrag(leaf, &picture));
    const QStringList all = NSViewUtility::registeredDraggedTypes(leaf);
    // Once the last type is gone the widget must also stop accepting drops, the reverse of what
    // registering did.
    NSViewUtility::unregisterForDraggedTypes(leaf, &all);
    EXPECT_TRUE(NSViewUtility::registeredDraggedTypes(leaf).isEmpty());
    EXPECT_FALSE(leaf->acceptDrops());
}

TEST(RatingImages, NSetStarsThenUnsetOnes)
{
    const auto bundle = commonframework::bundle();
    // A fatal check, because the next lines dereference the bundle.
    ASSERT_NE(bundle, nullptr);
    const QImage set(bundle->resourcePath() + "/" + GXMenuItemFavoriteRate::kSetStar);
    const QImage unset(bundle->resourcePath() + "/" + GXMenuItemFavoriteRate::kUnsetStar);
    // An image that fails to load has size 0 x 0, so this catches a missing file too.
    ASSERT_EQ(set.size(), QSize(16, 16)) << "drawn at build time into the framework's resources";
    ASSERT_EQ(unset.size(), QSize(16, 16));
    // Were the two stars alike, the comparisons below would pass whatever the order of the stars.
    ASSERT_NE(set.convertToFormat(QImage::Format_ARGB32), unset.convertToFormat(QImage::Format_ARGB32));

    const GXMenuItemFavoriteRate rate;
    // The index is the number of set stars, which the loop relies on.
    const QImage images[] = { rate.imageMenuItemFavoriteRate0(), rate.imageMenuItemFavoriteRate1(),
                              rate.imageMenuItemFavoriteRate2(), rate.imageMenuItemFavoriteRate3(),
                              rate.imageMenuItemFavoriteRate4(), rate.imageMenuItemFavoriteRate5() };
    // Comparing images takes their format into account, so everything is brought to one format
    // first.
    const QImage setStar = set.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage unsetStar = unset.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int n = 0; n <= 5; ++n) {
        const QImage image = images[n].convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The width is six cells of 16: five stars in columns 0 to 79 and an empty cell from 80 to
        // 95. For n = 2, stars 0 and 1 are set and 2 to 4 are not.
        ASSERT_EQ(image.size(), QSize(96, 16));
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(image.copy(16 * j, 0, 16, 16), j < n ? setStar : unsetStar) << "image " << n << " star " << j;
        const QImage tail = image.copy(80, 0, 16, 16);
        bool empty = true;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                empty = empty && tail.pixelColor(x, y).alpha() == 0;
        EXPECT_TRUE(empty) << "the last 16 points stay empty";
    }
    EXPECT_TRUE(rate.image(6).isNull());
}

namespace {
// Keeps every value the animation hands its delegate. The 0 it returns must not reach the alpha:
// the test expects 0.25 after a progress of 0.25.
struct ValueRecorder : IGXFadeAnimationDelegate {
    QList<float> values;
    float animationValueForProgress(GXFadeAnimation*, float value) override
    {
        values.append(value);
        return 0.0f;
    }
};
} // namespace

TEST(FadeAnimation, DrivesAlphaAndFrameAndMirrorsWhenReversedWhileRunning)
{
    GXFadeAnimation fade;
    EXPECT_EQ(fade.alphaValue(), 0.0f);
    EXPECT_FALSE(fade.reverse());
    EXPECT_EQ(fade.animationType(), GXFadeAnimation::kAnimateAlpha);
    ValueRecorder recorder;
    fade.setDelegate(&recorder);
    QList<float> observed;
    fade.setAlphaValueObserver([&](float value) { observed.append(value); });

    // Progress is set by hand without starting the animation, so the results do not depend on a
    // timer.
    fade.setCurrentProgress(0.25f);
    EXPECT_FLOAT_EQ(fade.alphaValue(), 0.25f);
    fade.setReverse(true);
    EXPECT_FLOAT_EQ(fade.alphaValue(), 0.25f) << "not running: only the flag changes";
    // The new direction counts from the next progress on: 1 - 0.25 = 0.75.
    fade.setCurrentProgress(0.25f);
    EXPECT_FLOAT_EQ(fade.alphaValue(), 0.75f);
    // Two values for two progress calls; the change of direction in between reported nothing, and
    // the delegate gets the value after reversal.
    EXPECT_EQ(recorder.values, (QList<float> { 0.25f, 0.75f }));
    EXPECT_EQ(observed, (QList<float> { 0.25f, 0.75f }));

    fade.setReverse(false);
    fade.setAnimationType(GXFadeAnimation::kAnimateFrame);
    fade.setStartFrame(QRectF(0, 0, 10, 10));
    fade.setEndFrame(QRectF(100, 50, 30, 20));
    fade.setCurrentProgress(0.5f);
    EXPECT_FLOAT_EQ(fade.alphaValue(), 0.75f) << "frame only: alpha stays";
    // Each part is halfway between start and end: x 50, y 25, width (10 + 30) / 2 = 20, height (10
    // + 20) / 2 = 15.
    EXPECT_EQ(fade.frame(), QRectF(50, 25, 20, 15));
    // The types are bits, so both can be driven by the same progress.
    fade.setAnimationType(GXFadeAnimation::kAnimateAlpha | GXFadeAnimation::kAnimateFrame);
    fade.setCurrentProgress(1.0f);
    EXPECT_FLOAT_EQ(fade.alphaValue(), 1.0f);
    EXPECT_EQ(fade.frame(), QRectF(100, 50, 30, 20));

    // With a duration of 1000, a current time of 250 is a progress of 0.25.
    fade.setDuration(1000);
    fade.start();
    fade.setCurrentTime(250);
    EXPECT_FLOAT_EQ(fade.alphaValue(), 0.25f);
    fade.setReverse(false);
    EXPECT_EQ(fade.currentTime(), 250) << "the same value changes nothing";
    // While running, the time is mirrored to 1000 - 250 = 750, and reversed that gives 1 - 0.75 =
    // 0.25 again.
    fade.setReverse(true);
    EXPECT_EQ(fade.currentTime(), 750) << "continues from the mirrored point";
    EXPECT_FLOAT_EQ(fade.alphaValue(), 0.25f) << "so the value does not jump";
    fade.stop();
}

// A pop-up is read by what it is for and, as its value, by what it is set to.
TEST(PopUpNames, ReadByTheirNameOrLabelAndTheirSettingAsValue)
{
    // Comes before the first query because Qt keeps the interface it has made for an object.
    installAccessibleItems();
    QWidget row;
    // The accessible name given to the box, the text of its buddy label, whether it can be edited,
    // and the name expected to be read.
    struct Case {
        const char* given;
        const char* label;
        bool editable;
        const char* name;
    };
    // In order: a given name wins over the label; the mnemonic mark and the closing colon are
    // dropped; a doubled ampersand reads as one; with neither name nor label the current choice is
    // read; an editable box takes its label too.
    const Case cases[] = {
        { "Paper Size", "Ignored:", false, "Paper Size" },
        { "", "&Quality:", false, "Quality" },
        { "", "Fish && Chips", false, "Fish & Chips" },
        { "", "", false, "Letter" },
        { "", "Year", true, "Year" },
    };
    for (const Case& c : cases) {
        auto* box = new QComboBox(&row);
        box->addItems({ QStringLiteral("Letter"), QStringLiteral("A4") });
        box->setEditable(c.editable);
        box->setAccessibleName(QLatin1String(c.given));
        // An empty label text creates no label, so the box then really has no buddy.
        if (*c.label)
            (new QLabel(QLatin1String(c.label), &row))->setBuddy(box);
        // This text is not among the choices, so the value can only come from the edit field.
        if (c.editable)
            box->lineEdit()->setText(QStringLiteral("2024"));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->role(), QAccessible::ComboBox);
        EXPECT_EQ(read->text(QAccessible::Name), QLatin1String(c.name)) << c.label;
        EXPECT_EQ(read->text(QAccessible::Value), c.editable ? QStringLiteral("2024") : QStringLiteral("Letter"));
        // The interface obtained earlier is asked again and must give the new choice, not the one
        // it had when it was made.
        box->setCurrentIndex(1);
        if (!c.editable) {
            EXPECT_EQ(read->text(QAccessible::Value), QStringLiteral("A4"));
        }
        EXPECT_EQ(read->child(0) ? read->child(0)->object() : nullptr, static_cast<QObject*>(box->view()))
            << "the list of choices is its child";
    }
}
