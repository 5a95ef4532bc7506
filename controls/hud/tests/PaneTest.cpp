// The expander column, the split view's divider, area views, the edit panel and the label
// cells.
#include "controls/appearance/GXPartsImage.h"
#include "controls/hud/GXAreaView.h"
#include "controls/hud/GXCountLabelCell.h"
#include "controls/hud/GXEditPanelView.h"
#include "controls/hud/GXExpandView.h"
#include "controls/hud/GXExpander.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXShadowTextFieldCell.h"
#include "controls/hud/GXSplitView.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Lays out and drives the HUD's panes and label cells, checking positions, painted pixels and
// delegate calls. The expander tests share the Column fixture: a header reports to the
// GXExpandView that is its delegate, the view folds and stacks the rows, and Heard notes the news
// the view passes on. A test clears Heard just before the action it wants to measure, so that what
// is left belongs to that action. The remaining tests build their own widgets or cells and derive
// the expected numbers from sizes or font metrics.
struct Heard : GXExpandViewDelegate {
    QStringList expanded;
    int layouts = 0;
    void expanderDidExpand(GXExpander* e) override { expanded << e->objectName(); }
    void expandViewDidLayout(GXExpandView*) override { ++layouts; }
};

// A column of three headers (22 high) with their targets (40 high).
struct Column : testing::Test {
    QWidget window;
    // Must be declared after window, whose address it takes. The window owns the view and, through
    // it, the headers and targets, so the raw pointers in the lists are borrowed.
    GXExpandView* view = new GXExpandView(&window);
    QList<GXExpander*> headers;
    QList<QWidget*> targets;
    Heard heard;
    void SetUp() override
    {
        view->resize(200, 300);
        for (int i = 0; i < 3; ++i) {
            auto* header = new GXExpander(view);
            header->setObjectName(QStringLiteral("e%1").arg(i));
            header->setGeometry(0, 0, 200, 22);
            auto* title = new QLabel(QStringLiteral("Title"), header);
            title->setGeometry(30, 3, 100, 16);
            header->setTitleText(title);
            auto* target = new QWidget(view);
            target->setGeometry(0, 0, 200, 40);
            header->setTargetView(target);
            // The column is the header's delegate: that is how opening one header can fold the
            // others and restack the rows.
            header->setDelegate(view);
            header->awakeFromNib();
            headers << header;
            targets << target;
        }
        view->awakeFromNib();
        // Heard is attached at the end of the set-up. The stacking test reads heard.expanded
        // without clearing it, so nothing from the set-up may be recorded there.
        view->setExpandedDelegate(&heard);
        view->setLayoutedDelegate(&heard);
        window.resize(220, 320);
        // Shown because isVisible(), which a test asks of a target, is true only while the
        // ancestors are visible too.
        window.show();
    }
    // Gives the y of header and target in turn, from the first row to the last, with -1 for a
    // folded target, a value no stacked row takes.
    QList<int> tops() const
    {
        QList<int> ys;
        // isHidden() reads the target's own flag, so the result does not depend on the window
        // being on screen.
        for (int i = 0; i < 3; ++i)
            ys << headers[i]->y() << (targets[i]->isHidden() ? -1 : targets[i]->y());
        return ys;
    }
};

TEST_F(Column, StacksVisibleHeadersAndTargetsFromTheTop)
{
    // Steps of 22 for a header and 40 for a target: 0, 22, 62, 84, 124, 146, and the last target
    // ends at 146 + 40 = 186.
    EXPECT_EQ(tops(), QList<int>({0, 22, 62, 84, 124, 146}));
    EXPECT_EQ(view->frameHeight(), 186.0f);
    headers[1]->setExpand(false);
    EXPECT_EQ(tops(), QList<int>({0, 22, 62, -1, 84, 106}));
    EXPECT_EQ(view->frameHeight(), 146.0f);
    EXPECT_EQ(heard.expanded, QStringList({"e1"}));
    // The third target was still open, so hiding its header removes 22 + 40 = 62 from the column:
    // 146 - 62 = 84.
    headers[2]->hide();
    EXPECT_EQ(view->frameHeight(), 84.0f) << "a hidden header and its folded target take no room";
    EXPECT_EQ(view->height(), 300) << "outside a scroll area the column keeps its size";
}

TEST_F(Column, SingleOpenFoldsTheOthersWithOneLayout)
{
    view->setBMultipleExpand(false);
    headers[0]->setExpand(false);
    headers[2]->setExpand(false);
    heard.expanded.clear();
    heard.layouts = 0;
    // Folded and reopened so that the middle header is opened while the single-open rule is in
    // force, with the other two already folded.
    headers[1]->setExpand(false);
    headers[1]->setExpand(true);
    EXPECT_TRUE(headers[1]->expand());
    // Cleared again, so that the counts below cover just the opening of the first header, which
    // also has to fold the middle one.
    heard.expanded.clear();
    heard.layouts = 0;
    headers[0]->setExpand(true);
    EXPECT_TRUE(headers[0]->expand());
    EXPECT_FALSE(headers[1]->expand());
    EXPECT_FALSE(headers[2]->expand());
    EXPECT_EQ(heard.expanded, QStringList({"e0"})) << "the folded ones send nothing of their own";
    EXPECT_EQ(heard.layouts, 1);
}

TEST_F(Column, NotAllClosedReopensTheLastOne)
{
    headers[0]->setExpand(false);
    headers[1]->setExpand(false);
    headers[2]->setExpand(false);
    EXPECT_FALSE(headers[2]->expand()) << "by default all may be folded";
    view->setBEnableAllClose(false);
    // One header has to be open for the rule to show: it is then the only open one, and folding it
    // would leave none, so the column opens it again.
    headers[2]->setExpand(true);
    headers[2]->setExpand(false);
    EXPECT_TRUE(headers[2]->expand());
    EXPECT_TRUE(targets[2]->isVisible());
}

TEST_F(Column, APressAndReleaseOnTheTitleExpandsOnlyWhileFolded)
{
    GXExpander* header = headers[0];
    QLabel* title = header->titleText();
    const int normal = qRound(title->palette().color(QPalette::WindowText).redF() * 255);
    EXPECT_EQ(normal, 255) << "an open header shows its title in the select colour";
    header->setExpand(false);
    EXPECT_EQ(qRound(title->palette().color(QPalette::WindowText).redF() * 255), 200);
    // Switches the title to the select colour without opening the header: 200 becomes 255 while it
    // stays folded.
    header->setExpanderColor(true);
    EXPECT_EQ(qRound(title->palette().color(QPalette::WindowText).redF() * 255), 255);
    header->setExpanderColor(false);
    // The point lies inside the title, which covers x 30 to 130 and y 3 to 19, but the event goes
    // to the header itself. The press arms the expansion and the release carries it out.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_TRUE(header->canExpandFromTextField());
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_TRUE(header->expand());
    // While open a press is not armed; a drag disarms a folded one.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_FALSE(header->canExpandFromTextField());
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(40, 10));
    header->setExpand(false);
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(40, 10));
    // Built by hand so that the move carries the left button as held. The release at x = 60 is
    // still on the title, so it must be the move that disarmed the press.
    QMouseEvent drag(QEvent::MouseMove, QPointF(60, 10), header->mapToGlobal(QPointF(60, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &drag);
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_FALSE(header->expand());
}

TEST_F(Column, ImageSetsReplaceThePlatformDisclosure)
{
    GXExpander* header = headers[0];
    auto open = GXPartsImage::libraryPartsImage("ArrowListBox_DownArrowButton");
    auto fold = GXPartsImage::libraryPartsImage("ArrowListBox_RightArrowButton");
    header->setDisclosurePartsImage(open, fold);
    ASSERT_NE(header->imageDisclosure(), nullptr);
    EXPECT_TRUE(header->disclosure()->isHidden());
    EXPECT_EQ(header->imageDisclosure()->size(), QSize(32, 20));
    // Centred in the header: (22 - 20) / 2 = 1.
    EXPECT_EQ(header->imageDisclosure()->y(), 1);
    EXPECT_EQ(header->imageDisclosure()->partsImage(), open);
    QTest::mouseClick(header->imageDisclosure(), Qt::LeftButton);
    EXPECT_FALSE(header->expand());
    EXPECT_EQ(header->imageDisclosure()->partsImage(), fold);
    EXPECT_TRUE(targets[0]->isHidden());
    // Both sets are needed. With one missing the header goes back to the platform's disclosure,
    // and the image button is kept but hidden.
    header->setDisclosurePartsImage(open, nullptr);
    EXPECT_TRUE(header->imageDisclosure()->isHidden());
    EXPECT_FALSE(header->disclosure()->isHidden());
}

TEST(GXExpandView, InsideAScrollAreaTheColumnIsAsTallAsItsVisibleContent)
{
    QScrollArea area;
    auto* view = new GXExpandView;
    view->resize(200, 500);
    auto* header = new GXExpander(view);
    header->setGeometry(0, 0, 200, 22);
    auto* target = new QWidget(view);
    target->setGeometry(0, 0, 200, 60);
    header->setTargetView(target);
    header->setDelegate(view);
    header->awakeFromNib();
    // The scroll area takes ownership of the view. It is in place before the column's
    // awakeFromNib(), so the height checked next is already the content's, 22 + 60 = 82, and not
    // the 500 set above.
    area.setWidget(view);
    view->awakeFromNib();
    EXPECT_EQ(view->height(), 82);
    header->setExpand(false);
    EXPECT_EQ(view->height(), 22);
}

TEST(GXSplitView, ThicknessTheDividerStatusAndItsRedisplays)
{
    GXSplitView split(Qt::Horizontal);
    auto* first = new QWidget;
    auto* second = new QWidget;
    split.addWidget(first);
    split.addWidget(second);
    split.resize(300, 100);
    split.show();
    EXPECT_EQ(split.dividerThickness(), 0.0f);
    EXPECT_EQ(GXSplitView::defaultDividerThickness(), 5.0f);
    split.setDefaultDividerThickness();
    EXPECT_EQ(split.handleWidth(), 5);
    // 100 + 5 + 195 fills the 300 exactly, so the splitter has no need to rescale the sizes and
    // the divider starts at x = 100.
    split.setSizes({100, 195});
    ASSERT_EQ(first->width(), 100);
    EXPECT_EQ(split.calcLineSeparatorRect(), QRectF(100, 0, 5, 100));
    // The wider area adds 5 on either side of the line: it starts at 95 and is 5 + 5 + 5 = 15
    // wide.
    EXPECT_EQ(split.calcLineSeparatorAreaRect(), QRectF(95, 0, 15, 100));
    split.changeSeparatorColor(QPointF(102, 10));
    EXPECT_EQ(split.separatorColorStatus(), 1);
    split.changeSeparatorColor(QPointF(103, 60));
    EXPECT_EQ(split.dividerRedisplayCount(), 1) << "moving along the divider redisplays nothing";
    // x = 97 is inside the wider area (95 to 110) but left of the line (100 to 105), so the status
    // drops to 0 and the change costs a second redisplay.
    split.changeSeparatorColor(QPointF(97, 60));
    EXPECT_EQ(split.separatorColorStatus(), 0) << "the widened area alone does not count";
    EXPECT_EQ(split.dividerRedisplayCount(), 2);

    // The divider is the line colour with the grip centred on it.
    QImage image(5, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    split.drawDividerInRect(painter, QRectF(0, 0, 5, 100));
    painter.end();
    // Row 5 is clear of the grip and shows the plain line colour; row 50 is the middle of the
    // divider, where the grip is.
    EXPECT_EQ(qRed(image.pixel(2, 5)), 128);
    EXPECT_NE(image.pixel(2, 50), image.pixel(2, 5));
}

TEST(GXAreaView, ColourTypesAndADirectColour)
{
    GXAreaView area;
    EXPECT_EQ(area.colorType(), 2u);
    EXPECT_EQ(qRound(area.backgroundColor().redF() * 255), 44);
    GXColorType2AreaView lighter;
    EXPECT_EQ(qRound(lighter.backgroundColor().redF() * 255), 64);
    area.setColorType(1);
    EXPECT_FALSE(area.backgroundColor().isValid());
    area.resize(20, 20);
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground keeps Qt from filling in the palette's background,
    // so what lands in the image is the area's own painting.
    area.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0) << "type 1 draws nothing";
    area.setBackgroundColor(Qt::red);
    area.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixel(10, 10), QColor(Qt::red).rgba());
}

TEST(GXEditPanelView, APressDoesNotReachTheViewBehind)
{
    struct Behind : QWidget {
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } behind;
    auto* panel = new GXEditPanelView(&behind);
    panel->setGeometry(10, 10, 100, 60);
    behind.resize(200, 100);
    behind.show();
    // Qt passes a mouse press that a widget ignores on to its parent, so a count of 0 means the
    // panel accepted it.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(behind.presses, 0);
    // Outside the panel, which covers x 10 to 110 and y 10 to 70; this shows that the counter does
    // work.
    QTest::mouseClick(&behind, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(behind.presses, 1);
}

TEST(GXCountLabelCell, ABadgeAsWideAsTwoCharactersForOne)
{
    GXCountLabelCell cell;
    const QFontMetricsF metrics(cell.font());
    cell.setStringValue(QStringLiteral("7"));
    QRectF badge = cell.badgeRect(QRectF(0, 0, 60, 16));
    // A single character is given twice its own width plus 6 of padding; two characters get their
    // real width plus 6, and an empty string leaves the padding alone.
    EXPECT_NEAR(badge.width(), 2 * metrics.boundingRect(QStringLiteral("7")).width() + 6, 1e-6);
    EXPECT_EQ(badge.right(), 60.0) << "at the right end of the frame";
    cell.setStringValue(QStringLiteral("42"));
    badge = cell.badgeRect(QRectF(0, 0, 60, 16));
    EXPECT_NEAR(badge.width(), metrics.boundingRect(QStringLiteral("42")).width() + 6, 1e-6);
    cell.setStringValue(QString());
    EXPECT_EQ(cell.badgeRect(QRectF(0, 0, 60, 16)).width(), 6.0);
}

TEST(GXShadowTextFieldCell, TheImageHasRoomForTheGlowOnEverySide)
{
    GXShadowTextFieldCell cell;
    cell.setStringValue(QStringLiteral("12"));
    cell.setTextColor(Qt::white);
    const QFontMetricsF metrics(cell.font());
    const QImage image = cell.imageOfCell();
    // The 10 extra is the room for the glow, both sides together, and the sum is rounded up so
    // that no part of a pixel is cut off.
    EXPECT_EQ(image.width(), int(std::ceil(metrics.horizontalAdvance(QStringLiteral("12")) + 10)));
    EXPECT_EQ(image.height(), int(std::ceil(metrics.height() + 10)));
    // The glow reaches into the margin around the text.
    int glow = 0;
    // Takes the strongest alpha along row 3, since the glow varies with the shapes of the digits
    // below it.
    for (int x = 0; x < image.width(); ++x)
        glow = std::max(glow, qAlpha(image.pixel(x, 3)));
    EXPECT_GT(glow, 0);
}

} // namespace
