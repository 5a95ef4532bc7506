// Action buttons, the action pop-up button and the scrolling button row: binding to action
// controls, enabling with the selection, the menu and its position, and the row's count,
// arrangement and scrolling.
#include "controls/appearance/GXSelectFrameColors.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXActionButtonAreaView.h"
#include "controls/hud/GXActionButtonCell.h"
#include "controls/hud/GXActionButtonSideButton.h"
#include "controls/hud/GXActionButtonView.h"
#include "controls/hud/GXActionPopupButton.h"
#include "controls/hud/tests/FakeActionControl.h"

#include "controls/appearance/GXPartsImage.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Controls = QList<std::shared_ptr<ActionControl>>;

// Alpha is masked off here and on the expected side of the comparisons, since qRgb() sets alpha to
// 255. A black pixel therefore compares equal to plain 0.
QRgb rgbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST(GXActionButton, FindsOnlyButtonControlsWithTheirLiaisonType)
{
    auto menu = makeControl("Menu", "print");
    auto button = makeControl("Button", "print");
    auto broken = makeControl("Button", "share");
    broken->failAttributes = true;
    auto share = makeControl("Button", "share");
    auto unnamed = makeControl("Button", "");
    // The order matters: the failing "share" control stands before the working one, so the lookup
    // has to step over a null entry and over a control whose attributes can't be read, and go on
    // searching. "mail" exists only as a "ButtonMenu" and so isn't found. The unnamed button shows
    // that an empty liaison type matches nothing, not even an equally empty one.
    const Controls controls{menu, nullptr, broken, button, share, unnamed, makeControl("ButtonMenu", "mail")};

    struct Case {
        QString liaison;
        std::shared_ptr<ActionControl> expected;
    } cases[] = {
        {"print", button}, {"share", share}, {"mail", nullptr}, {"", nullptr}, {"other", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GXActionButton::findActionControl(controls, c.liaison), c.expected) << c.liaison.toStdString();
}

TEST(GXActionButton, BindsAButtonControlWithCaptionIconsAndToolTip)
{
    GXActionButton button;
    // Set before the first binding, because "print" is made without a tooltip and must not wipe
    // one that is already there. The later "mail" control brings its own text and replaces it.
    button.setToolTip("before");
    auto control = makeControl("Button", "print");
    ASSERT_TRUE(button.applyActionControl(control));
    EXPECT_EQ(button.actionControl(), control);
    EXPECT_EQ(button.text(), "print caption");
    EXPECT_EQ(button.toolTip(), "before") << "a control without a tooltip leaves the tooltip alone";
    ASSERT_TRUE(button.partsImage());
    // Each icon key lands on its own state of the set.
    EXPECT_EQ(rgbAt(button.partsImage()->normal(), 0, 0), qRgb(200, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(rgbAt(button.partsImage()->select(), 0, 0), qRgb(0, 200, 0) & 0xFFFFFF);
    EXPECT_EQ(rgbAt(button.partsImage()->click(), 0, 0), qRgb(0, 0, 200) & 0xFFFFFF);
    EXPECT_EQ(rgbAt(button.partsImage()->hold(), 0, 0), qRgb(200, 200, 0) & 0xFFFFFF);
    EXPECT_EQ(rgbAt(button.partsImage()->grayout(), 0, 0), qRgb(60, 60, 60) & 0xFFFFFF);

    ASSERT_TRUE(button.applyActionControl(makeControl("Button", "mail", "Send by mail")));
    EXPECT_EQ(button.toolTip(), "Send by mail");

    auto bound = button.actionControl();
    auto broken = makeControl("Button", "share");
    broken->failAttributes = true;
    // A refused control must change nothing. The button is bound to "mail" at this point, so after
    // each refusal both the bound control and the caption are still those of "mail". A binding
    // that cleared the old state before checking the new control would fail here.
    const std::shared_ptr<ActionControl> refused[] = {nullptr, broken, makeControl("Menu", "copy"),
                                                      makeControl("ButtonMenu", "copy")};
    for (const auto& c : refused) {
        EXPECT_FALSE(button.applyActionControl(c));
        EXPECT_EQ(button.actionControl(), bound);
        EXPECT_EQ(button.text(), "mail caption");
    }
}

// The button asks its control only if one is bound and useCanExecute is set; otherwise it stays
// enabled whatever the selection is. A query that fails counts as a refusal.
TEST(GXActionButton, EnablesWithTheSelectionOnlyWhenAsked)
{
    const QVariantList one{QStringLiteral("a.jpg")};
    const QVariantList none;
    struct Case {
        const char* name;
        bool bind;
        bool useCanExecute;
        bool failQuery;
        QVariantList selection;
        bool enabled;
    } cases[] = {
        {"can run", true, true, false, one, true},
        {"cannot run", true, true, false, none, false},
        {"failing query", true, true, true, one, false},
        {"not asked", true, false, false, none, true},
        {"no control", false, true, false, none, true},
    };
    for (const auto& c : cases) {
        GXActionButton button;
        auto control = makeControl("Button", "print");
        control->failCanExecute = c.failQuery;
        if (c.bind) {
            ASSERT_TRUE(button.applyActionControl(control));
        }
        button.setUseCanExecute(c.useCanExecute);
        button.setSelectedObjects(c.selection);
        EXPECT_EQ(button.isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(button.selectedObjects(), c.selection) << c.name;
        // Exactly one query covers both setters: setSelectedObjects() asks the control, and
        // setting the flag beforehand asks nothing by itself. Without a control or without the
        // flag the count stays 0. The failing query is counted too.
        EXPECT_EQ(control->canExecuteCalls, c.bind && c.useCanExecute ? 1 : 0) << c.name;
    }

    // The button follows the selection both ways.
    GXActionButton button;
    ASSERT_TRUE(button.applyActionControl(makeControl("Button", "print")));
    button.setUseCanExecute(true);
    // The same button goes from an empty selection to one object without being bound again, so a
    // refusal must not stick once the control agrees.
    button.setSelectedObjects(none);
    EXPECT_FALSE(button.isEnabled());
    button.setSelectedObjects(one);
    EXPECT_TRUE(button.isEnabled());
}

// A borderless button of the "print" control drawn at `size` on black.
QImage renderedPrintButton(const QSize& size)
{
    GXActionButton button;
    // EXPECT_TRUE is used because ASSERT_TRUE returns without a value and can't stand in a
    // function that returns an image.
    EXPECT_TRUE(button.applyActionControl(makeControl("Button", "print")));
    button.setBordered(false);
    button.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::black);
    // DrawChildren alone leaves out the window background. With render()'s default flags the
    // widget's background could cover the black fill, and the tests that look for untouched black
    // pixels would fail.
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TEST(GXActionButtonCell, IconAtTheTopCaptionInTheBottomBand)
{
    // With a width of 90 the icon covers columns 25 to 64 and rows 0 to 35, so (45, 1) and (45,
    // 35) are inside it, while (45, 45) is below and (10, 10) to its left. Centred in height it
    // would start at row 17 and leave row 1 black.
    const QImage image = renderedPrintButton(QSize(90, 70));

    // The 40 x 36 icon is centred across and starts at the top (not centred in height).
    EXPECT_EQ(rgbAt(image, 45, 1), qRgb(200, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(rgbAt(image, 45, 35), qRgb(200, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(rgbAt(image, 45, 45), 0u);
    EXPECT_EQ(rgbAt(image, 10, 10), 0u);
    // The caption's light grey lies in the last 30 rows only.
    int captionRows = 0;
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < 90; ++x) {
            // The caption is told from the icon by its colour: it is grey, so red equals blue,
            // while the icon's 200, 0, 0 fails that test. The band starts at row 70 - 30 = 40. The
            // break counts a row once, however many caption pixels it holds.
            if (qGray(image.pixel(x, y)) > 120 && qRed(image.pixel(x, y)) == qBlue(image.pixel(x, y))) {
                EXPECT_GE(y, 40) << "caption pixel above the band at " << x << "," << y;
                ++captionRows;
                break;
            }
        }
    }
    EXPECT_GT(captionRows, 3);
}

// In a bar's low row the icon and the caption sit side by side, never one over the other.
TEST(GXActionButtonCell, ALowButtonShowsItsIconBesideTheCaption)
{
    const QImage image = renderedPrintButton(QSize(100, 28));
    // Both start values lie outside the columns 0 to 99, so if no icon or caption pixel is found
    // they stay as they are and the two assertions below report it, before the positions are
    // compared.
    int iconRight = -1;
    int captionLeft = 100;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb p = image.pixel(x, y);
            // The first test takes only strong red, which grey can't pass because its green equals
            // its red. Blended pixels at the edges may match neither test and are then left out of
            // both limits.
            if (qRed(p) > 150 && qGreen(p) < 60)
                iconRight = std::max(iconRight, x);
            else if (qGray(p) > 120 && qRed(p) == qBlue(p))
                captionLeft = std::min(captionLeft, x);
        }
    ASSERT_GE(iconRight, 0) << "the icon is drawn";
    ASSERT_LT(captionLeft, 100) << "the caption is drawn";
    EXPECT_LT(iconRight, captionLeft) << "the caption starts right of the icon";
    // Drawn at its full width of 40, an icon starting at the left edge would reach column 39. The
    // limit of 28, the row's height, therefore also demands that the icon is made smaller in a low
    // row.
    EXPECT_LE(iconRight, 28);
}

// The backdrop needs a toggle that is enabled and is either on or pressed. The cases take these
// conditions away one at a time: a toggle at rest, a disabled one that is on, and a pressed button
// that is no toggle all go without it.
TEST(GXActionButtonCell, ToggledOnOrPressedTogglesGetABackdrop)
{
    struct Case {
        bool toggle;
        bool enabled;
        bool on;
        bool pressed;
        bool backdrop;
    } cases[] = {
        {true, true, true, false, true},   {true, true, false, true, true},   {true, true, false, false, false},
        {true, false, true, false, false}, {false, true, false, true, false},
    };
    for (const auto& c : cases) {
        GXActionButtonCell cell;
        if (c.toggle)
            cell.setButtonType(GXHUDButtonCell::PushOnPushOff);
        // This call comes second on purpose. A cell that was PushOnPushOff before stays a toggle
        // when it is then set to MomentaryPushIn, so the two kinds of cell differ only in whether
        // they had the first call.
        cell.setButtonType(GXHUDButtonCell::MomentaryPushIn);
        cell.setBordered(false);
        cell.setEnabled(c.enabled);
        cell.setState(c.on);
        cell.setHighlighted(c.pressed);
        EXPECT_EQ(cell.drawsSelectionBackdrop(), c.backdrop);
        QImage image(90, 70, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        cell.drawWithFrame(painter, QRectF(0, 0, 90, 70));
        painter.end();
        // Inside: the inner colour; the outline's row lies above the last two rows.
        const QRgb inner = GXSelectFrameColors::innerColor().rgb() & 0xFFFFFF;
        // The comparison works both ways: with a backdrop the pixel must have the inner colour,
        // and without one it must not. The cell has neither icon nor caption set, so nothing else
        // is meant to cover that point.
        EXPECT_EQ(rgbAt(image, 45, 50) == inner, c.backdrop);
        if (c.backdrop) {
            EXPECT_EQ(qGray(image.pixel(45, 67)), 80) << "the outline is 3 points shorter than the cell";
            EXPECT_EQ(rgbAt(image, 45, 69), 0u);
        }
    }
}

// Reads the choice from the button inside the callback and keeps it. If the button told its
// delegate first and recorded the choice afterwards, the stored control would be null and the
// liaison type empty.
class RecordingDelegate : public GXActionPopupButtonDelegate {
public:
    void actionPopupButtonMenuDidSelect(GXActionPopupButton* button) override
    {
        ++calls;
        control = button->selectedAcionControl();
        liaison = button->selectedLiaisonType();
    }
    int calls = 0;
    std::shared_ptr<ActionControl> control;
    QString liaison;
};

struct PopupFixture {
    std::shared_ptr<FakeActionControl> print = makeControl("ButtonMenu", "print", "Print it");
    std::shared_ptr<FakeActionControl> mail = makeControl("ButtonMenu", "mail");
    std::shared_ptr<FakeActionControl> share = makeControl("ButtonMenu", "share");
    std::shared_ptr<FakeActionControl> plainButton = makeControl("Button", "copy");
    // Declared last because members are initialised in order of declaration, and the list copies
    // the four pointers above it. Its order differs from the liaison lists the tests pass, so a
    // menu built in the order of the controls would be noticed. The plain button checks the filter
    // by type.
    Controls controls{plainButton, share, mail, print};
};

TEST(GXActionPopupButton, BuildsItsMenuInLiaisonOrder)
{
    PopupFixture f;
    GXActionPopupButton button;
    // Three ways to find no entry: no controls, no liaison types, and types that match only a
    // plain button or nothing. Each returns false and leaves the button without a menu.
    EXPECT_FALSE(button.applyActionControl({}, {"print"}));
    EXPECT_FALSE(button.applyActionControl(f.controls, {}));
    EXPECT_EQ(button.menu(), nullptr);
    EXPECT_FALSE(button.applyActionControl(f.controls, {"copy", "none"})) << "a plain button is no pop-up entry";
    EXPECT_EQ(button.menu(), nullptr);

    // "none" matches nothing and "copy" is of the wrong type, so both are skipped without leaving
    // a gap: print, share and mail get the tags 0, 1 and 2, which are their indexes in
    // actionControlArray().
    ASSERT_TRUE(button.applyActionControl(f.controls, {"print", "none", "copy", "share", "mail"}));
    EXPECT_EQ(button.actionControlArray(), (Controls{f.print, f.share, f.mail}));
    EXPECT_EQ(button.text(), "print caption") << "the button shows the first action";
    EXPECT_EQ(button.toolTip(), "Print it");
    ASSERT_TRUE(button.partsImage());
    EXPECT_EQ(rgbAt(button.partsImage()->normal(), 0, 0), qRgb(200, 0, 0) & 0xFFFFFF);

    ASSERT_TRUE(button.menu());
    const auto items = button.menu()->actions();
    ASSERT_EQ(items.size(), 3);
    // An entry's title differs from the caption of the button: the button shows "print caption",
    // while its first menu item reads "print entry".
    const char* titles[] = {"print entry", "share entry", "mail entry"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->text(), titles[i]);
        EXPECT_EQ(GXActionPopupButton::tagOf(items[i]), i);
        EXPECT_FALSE(items[i]->icon().isNull());
    }
}

TEST(GXActionPopupButton, AnEntryWhoseAttributesFailGetsNoItem)
{
    PopupFixture f;
    GXActionPopupButton button;
    // "mail" is read twice while the actions are looked up and fails when its entry is made.
    f.mail->failAttributesAfter = 2;
    ASSERT_TRUE(button.applyActionControl(f.controls, {"print", "mail"}));
    // The control stays in the array although it has no menu item. The array can therefore be
    // longer than the menu, and an item has to be matched to its control by its tag, not by its
    // position in the menu.
    EXPECT_EQ(button.actionControlArray(), (Controls{f.print, f.mail}));
    const auto items = button.menu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), "print entry");
    EXPECT_EQ(GXActionPopupButton::tagOf(items[0]), 0);
}

TEST(GXActionPopupButton, EntriesAreEnabledByTheirActionsWhenTheMenuOpens)
{
    PopupFixture f;
    // One entry for each outcome: print keeps the fake's own rule, which accepts the one selected
    // object, mail's rule refuses every selection, and share's query fails.
    f.mail->rule = [](const QVariantList&) { return false; };
    f.share->failCanExecute = true;
    GXActionPopupButton button;
    ASSERT_TRUE(button.applyActionControl(f.controls, {"print", "share", "mail"}));
    const QVariantList selection{QStringLiteral("a.jpg")};
    button.setSelectedObjects(selection);
    const auto items = button.menu()->actions();

    // Without useCanExecute every entry can be chosen.
    for (QAction* item : items)
        EXPECT_TRUE(button.validateMenuItem(item));
    button.setUseCanExecute(true);
    EXPECT_TRUE(button.validateMenuItem(items[0]));
    EXPECT_FALSE(button.validateMenuItem(items[1])) << "a failing query refuses";
    EXPECT_FALSE(button.validateMenuItem(items[2]));
    // The selection given to the button must reach the control's query unchanged.
    EXPECT_EQ(f.print->lastSelection, selection);
    QAction foreign("foreign");
    // The valid tags are 0 to 2, so 7 belongs to no control of this button. Such an item is
    // refused, as is a null one, instead of being used to index the array.
    foreign.setData(7);
    EXPECT_FALSE(button.validateMenuItem(&foreign));
    EXPECT_FALSE(button.validateMenuItem(nullptr));

    button.resize(90, 70);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    // The call has to return for the test to go on, so the menu can't run a blocking loop of its
    // own here. The wait covers a menu that appears only on a later turn of the event loop.
    button.buttonDownAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button.menu()->isVisible(); }));
    // Opening the menu carries the answers of validateMenuItem() over to the items, so the user
    // sees share and mail greyed out.
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_FALSE(items[1]->isEnabled());
    EXPECT_FALSE(items[2]->isEnabled());
    button.menu()->close();
}

TEST(GXActionPopupButton, ChoosingRecordsTheActionBeforeTheDelegateHears)
{
    PopupFixture f;
    GXActionPopupButton button;
    RecordingDelegate delegate;
    button.setDelegate(&delegate);
    ASSERT_TRUE(button.applyActionControl(f.controls, {"print", "share", "mail"}));
    button.resize(90, 70);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));

    button.menu()->actions()[2]->trigger();
    // trigger() only starts the notice; the delegate hears of it on a later turn of the event
    // loop, so the count has to be waited for and not read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.calls == 1; }));
    EXPECT_EQ(delegate.control, f.mail);
    EXPECT_EQ(delegate.liaison, "mail");
    EXPECT_EQ(button.selectedAcionControl(), f.mail);

    // Pressing the button again clears the choice before the menu opens.
    QTest::mouseClick(&button, Qt::LeftButton);
    // Read straight after the click, with no waiting: the old choice is cleared within the press.
    // A caller that looks while the menu is open, or after it was closed without a choice, doesn't
    // find the previous action.
    EXPECT_EQ(button.selectedAcionControl(), nullptr);
    EXPECT_TRUE(button.selectedLiaisonType().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return button.menu()->isVisible(); }));
    button.menu()->close();

    // An entry that is not one of the button's chooses nothing.
    QAction foreign("foreign");
    // The tag 9 is past the last of the three entries. The press above has already cleared the
    // choice, so it must still be null afterwards.
    foreign.setData(9);
    button.menuSelectAction(&foreign);
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(button.selectedAcionControl(), nullptr);

    // Without a delegate the choice is still recorded.
    button.setDelegate(nullptr);
    button.menu()->actions()[0]->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return button.selectedLiaisonType() == "print"; }));
}

// A delegate that closes the screen holding the button, as a print add-on that replaces the
// screen does: the menu must be done with the chosen entry before the button and its menu go.
class ClosingDelegate : public GXActionPopupButtonDelegate {
public:
    void actionPopupButtonMenuDidSelect(GXActionPopupButton* button) override
    {
        ++calls;
        liaison = button->selectedLiaisonType();
        // A copy of the flag as it stands at the moment of the call. The flag itself turns true
        // sooner or later in either order, so reading it after the test's wait would not show
        // whether the delegate was told too early.
        entrySignalDone = entrySignalFinished;
        // Deletes the button along with its parent window, so the liaison type is read before this
        // line and `button` must not be used after it.
        delete window;
    }
    // Created by the test and deleted by this delegate; the test doesn't delete it itself and must
    // not use it once the delegate was told.
    QWidget* window = nullptr;
    bool entrySignalFinished = false;
    bool entrySignalDone = false;
    int calls = 0;
    QString liaison;
};

TEST(GXActionPopupButton, TheDelegateMayDestroyTheButtonWhenTold)
{
    PopupFixture f;
    ClosingDelegate delegate;
    delegate.window = new QWidget;
    // A QPointer turns null when its object is destroyed, which lets the test ask about the
    // button, and below about its menu, after both are gone. The button is a child of the window,
    // so it goes when the delegate deletes that.
    QPointer<GXActionPopupButton> button = new GXActionPopupButton(delegate.window);
    button->setDelegate(&delegate);
    ASSERT_TRUE(button->applyActionControl(f.controls, {"print", "share", "mail"}));
    button->resize(90, 70);
    delegate.window->resize(200, 200);
    delegate.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate.window));
    QPointer<QMenu> menu = button->menu();
    QAction* share = menu->actions()[1];
    // Connected after the button's own slot, so it runs once the entry's signal is through.
    QObject::connect(share, &QAction::triggered, [&delegate] { delegate.entrySignalFinished = true; });

    // Chosen with the mouse, so the menu's own activation code runs around the signal.
    button->buttonDownAction();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    // Entry 1 is hit in the middle of its own rectangle. The menu must be visible by then, hence
    // the wait before it.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(share).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.calls > 0; }));
    EXPECT_TRUE(delegate.entrySignalDone) << "the delegate was told from inside the menu's activation";
    EXPECT_EQ(delegate.liaison, "share");
    // Runs whatever is still queued after the window was deleted. Anything left over for the dead
    // button would show up here as a crash or a second call.
    QApplication::processEvents();
    EXPECT_TRUE(button.isNull());
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(delegate.calls, 1);
}

TEST(GXActionPopupButton, AChoiceMadeJustBeforeTheButtonGoesIsDropped)
{
    PopupFixture f;
    RecordingDelegate delegate;
    auto* button = new GXActionPopupButton;
    button->setDelegate(&delegate);
    ASSERT_TRUE(button->applyActionControl(f.controls, {"print"}));
    button->menu()->actions()[0]->trigger();
    // Deleted before the event loop runs again, so the notice started by trigger() is still
    // waiting. It has to end with the button: if it outlived it, processEvents() would call the
    // delegate with a pointer to a deleted object.
    delete button;
    QApplication::processEvents();
    EXPECT_EQ(delegate.calls, 0);
}

TEST(GXActionPopupButton, MenuOpensAboveTheLowerRightOfTheButton)
{
    PopupFixture f;
    GXActionPopupButton button;
    ASSERT_TRUE(button.applyActionControl(f.controls, {"print", "share", "mail"}));
    button.resize(120, 140);
    // 3 x (14 + 5) + 10 + 30 = 97.
    EXPECT_EQ(button.menuLocation(14), QPointF(95, 43));
    EXPECT_EQ(button.menuLocation(10), QPointF(95, 140 - 85));

    // The font for QMenu is set for the whole application, so the old one is kept and put back at
    // the end; otherwise later tests would measure their menus with this one.
    const QFont previous = QApplication::font("QMenu");
    QFont menuFont = previous;
    menuFont.setPointSizeF(14);
    QApplication::setFont(menuFont, "QMenu");
    EXPECT_DOUBLE_EQ(GXActionPopupButton::menuBarFontSize(), 14);
    // QMenu moves a pop-up that would leave the screen. The window is placed away from the top
    // left corner so that the menu can open where menuLocation() says.
    button.move(200, 200);
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button.menu()->isVisible(); }));
    // The font size of 14 set above gives the same point as menuLocation(14), now turned from the
    // button's coordinates into those of the screen.
    EXPECT_EQ(button.menu()->pos(), button.mapToGlobal(QPoint(95, 43)));
    button.menu()->close();
    QApplication::setFont(previous, "QMenu");
}

TEST(GXActionPopupButton, HasNoContextMenu)
{
    PopupFixture f;
    QWidget window;
    auto* button = new GXActionPopupButton(&window);
    ASSERT_TRUE(button->applyActionControl(f.controls, {"print"}));
    button->resize(90, 70);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), button->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(button, &event);
    // Gives a menu that would open on a later turn of the event loop the chance to appear, so that
    // the check below means something.
    QApplication::processEvents();
    EXPECT_FALSE(button->menu()->isVisible());
    EXPECT_EQ(button->selectedAcionControl(), nullptr);
}

// A row of `count` plain buttons named "0", "1", ...
QList<QWidget*> makeButtons(int count)
{
    QList<QWidget*> buttons;
    for (int i = 0; i < count; ++i) {
        auto* button = new GXActionButton;
        button->setText(QString::number(i));
        buttons.append(button);
    }
    return buttons;
}

// The names of the shown buttons, in order of position.
QStringList shown(const GXActionButtonView& row)
{
    QList<QWidget*> visible;
    for (QWidget* view : row.actionButtons()) {
        // Asks whether the button would be visible if the strip were, so the answer doesn't depend
        // on whether the row's window is on the screen.
        if (view->isVisibleTo(row.areaView()))
            visible.append(view);
    }
    std::sort(visible.begin(), visible.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    QStringList names;
    for (QWidget* view : visible)
        names.append(static_cast<GXActionButton*>(view)->text());
    return names;
}

struct Arrows {
    bool left;
    bool right;
};

// Like shown(), this looks at visibility relative to the row, so it tells whether the row has
// hidden an arrow and not whether the window is shown.
Arrows arrows(const GXActionButtonView& row)
{
    return {row.leftBtn()->isVisibleTo(&row), row.rightBtn()->isVisibleTo(&row)};
}

TEST(GXActionButtonView, ThreeOfFiveFitAndTheRowScrollsByOne)
{
    GXActionButtonView row;
    row.resize(330, 70);
    row.show(); // a hidden widget hears of its resizes only when shown
    // The strip leaves 15 points free on each side for the arrows: 330 - 30 = 300. The left arrow
    // takes columns 1 to 10 and the right one 320 to 329, so neither overlaps the strip at 15 to
    // 314.
    EXPECT_EQ(row.areaView()->geometry(), QRect(15, 0, 300, 70));
    EXPECT_EQ(row.leftBtn()->geometry(), QRect(1, 0, 10, 70));
    EXPECT_EQ(row.rightBtn()->geometry(), QRect(320, 0, 10, 70));
    EXPECT_FALSE(arrows(row).left);
    EXPECT_FALSE(arrows(row).right) << "an empty row shows no arrows";

    row.setActionButtonList(makeButtons(5));
    // A button of 90 and its gap of 4 make a step of 94. Three steps need 282 of the 300 points,
    // four would need 376.
    EXPECT_EQ(row.displayButtonCount(), 3);
    EXPECT_EQ(shown(row), (QStringList{"0", "1", "2"}));
    const auto buttons = row.actionButtons();
    EXPECT_EQ(buttons[0]->geometry(), QRect(0, 0, 90, 70));
    EXPECT_EQ(buttons[1]->geometry(), QRect(94, 0, 90, 70));
    EXPECT_EQ(buttons[2]->geometry(), QRect(188, 0, 90, 70));
    EXPECT_FALSE(arrows(row).left);
    EXPECT_TRUE(arrows(row).right);

    row.rightButtonAction();
    EXPECT_EQ(shown(row), (QStringList{"1", "2", "3"}));
    // Scrolling moves the buttons: the first shown one is always placed at 0, so button 1 goes
    // from 94 to 0.
    EXPECT_EQ(buttons[1]->geometry(), QRect(0, 0, 90, 70));
    EXPECT_TRUE(arrows(row).left);
    EXPECT_TRUE(arrows(row).right);

    row.rightButtonAction();
    EXPECT_EQ(shown(row), (QStringList{"2", "3", "4"}));
    EXPECT_FALSE(arrows(row).right);
    row.rightButtonAction();
    // With five buttons and room for three the first index goes no higher than 5 - 3 = 2. At
    // either end a further call leaves the index alone.
    EXPECT_EQ(row.baseButtonIndex(), 2) << "no scrolling past the last button";

    row.leftButtonAction();
    row.leftButtonAction();
    EXPECT_EQ(shown(row), (QStringList{"0", "1", "2"}));
    row.leftButtonAction();
    EXPECT_EQ(row.baseButtonIndex(), 0);
}

TEST(GXActionButtonView, TheArrowsScrollTheRowWhenPressed)
{
    GXActionButtonView row;
    row.resize(330, 70);
    row.show(); // a hidden widget hears of its resizes only when shown
    row.setActionButtonList(makeButtons(5));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    // Press and release follow each other at once, before auto-repeat can set in, so the row moves
    // by a single step.
    QTest::mousePress(row.rightBtn(), Qt::LeftButton);
    QTest::mouseRelease(row.rightBtn(), Qt::LeftButton);
    EXPECT_EQ(row.baseButtonIndex(), 1);
    QTest::mouseClick(row.leftBtn(), Qt::LeftButton);
    EXPECT_EQ(row.baseButtonIndex(), 0);
    EXPECT_FALSE(row.leftBtn()->isVisible());
}

// Each arrow is read by what pressing it does to the row, as its arrow points.
TEST(GXActionButtonView, TheArrowsAreReadByTheWayTheyScroll)
{
    GXActionButtonView row;
    // Asks for the name the way a screen reader gets it. The arrows show only an image, so the
    // name has to be supplied by the widget.
    const auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(name(row.leftBtn()), QStringLiteral("Scroll the buttons left"));
    EXPECT_EQ(name(row.rightBtn()), QStringLiteral("Scroll the buttons right"));
}

// A click through the window, as the pointer gives it: the press goes to whatever is under the
// pointer, the release to whatever holds the press.
void clickThroughWindow(GXActionButtonView& row, QWidget* arrow)
{
    // The row must be a shown top-level window: only then does windowHandle() exist and do the
    // row's coordinates match those of the window. The point is worked out once, before the press,
    // because the arrow may be hidden by the time of the release.
    const QPoint at = arrow->mapTo(&row, arrow->rect().center());
    QTest::mousePress(row.windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(row.windowHandle(), Qt::LeftButton, {}, at);
}

// An arrow that hides itself on its press (the row is at its end) gets no release: it must not
// stay held, or its repeat scrolls the row back after every click on the other arrow.
TEST(GXActionButtonView, AnArrowThatHidesOnItsPressLetsGo)
{
    GXActionButtonView row;
    row.resize(330, 70);
    row.show();
    row.setActionButtonList(makeButtons(5));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    clickThroughWindow(row, row.rightBtn());
    // Five buttons with room for three allow two steps, so this second press reaches the end and
    // hides the right arrow while it is held.
    clickThroughWindow(row, row.rightBtn());
    ASSERT_EQ(row.baseButtonIndex(), 2);
    ASSERT_FALSE(row.rightBtn()->isVisible());
    EXPECT_FALSE(row.rightBtn()->isDown());
    clickThroughWindow(row, row.leftBtn());
    EXPECT_EQ(row.baseButtonIndex(), 1);
    // Longer than the arrows' repeat delay and several repeats.
    QTest::qWait(800);
    EXPECT_EQ(row.baseButtonIndex(), 1) << "a held arrow scrolled the row again";

    // The same case mirrored: the left arrow hides on the press that brings the row back to 0, and
    // the right arrow must then scroll by one only.
    clickThroughWindow(row, row.leftBtn());
    ASSERT_EQ(row.baseButtonIndex(), 0);
    EXPECT_FALSE(row.leftBtn()->isDown());
    clickThroughWindow(row, row.rightBtn());
    QTest::qWait(800);
    EXPECT_EQ(row.baseButtonIndex(), 1) << "a held arrow scrolled the row again";
}

TEST(GXActionButtonView, ResizingKeepsTheRowFull)
{
    GXActionButtonView row;
    row.resize(330, 70);
    row.show(); // a hidden widget hears of its resizes only when shown
    row.setActionButtonList(makeButtons(5));
    row.rightButtonAction();
    row.rightButtonAction();
    ASSERT_EQ(shown(row), (QStringList{"2", "3", "4"}));

    // Room for four (4 x 94 = 376): the first shown index comes down so that four show.
    row.resize(30 + 376, 70);
    EXPECT_EQ(shown(row), (QStringList{"1", "2", "3", "4"}));
    EXPECT_TRUE(arrows(row).left);
    EXPECT_FALSE(arrows(row).right);

    // Narrower: buttons go at the end.
    row.resize(30 + 200, 70);
    EXPECT_EQ(shown(row), (QStringList{"1", "2"}));
    EXPECT_TRUE(arrows(row).left);
    EXPECT_TRUE(arrows(row).right);

    // Room for all: no arrows.
    row.resize(30 + 500, 70);
    EXPECT_EQ(shown(row), (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_FALSE(arrows(row).left);
    EXPECT_FALSE(arrows(row).right);

    // Too narrow for one: nothing shown, nothing breaks.
    row.resize(40, 70);
    EXPECT_TRUE(shown(row).isEmpty());
    row.rightButtonAction();
    row.leftButtonAction();
    row.resize(330, 70);
    EXPECT_EQ(shown(row).size(), 3);
}

TEST(GXActionButtonView, ANewListKeepsTheFirstIndexAsFarAsButtonsExist)
{
    struct Case {
        int scrolled;
        int newCount;
        int base;
        QStringList shownNames;
    } cases[] = {
        {3, 8, 3, {"3", "4", "5"}}, // long enough: stays
        {3, 5, 2, {"2", "3", "4"}}, // clamped so the row stays full
        {3, 2, 0, {"0", "1"}},      // shorter than the row
        {3, 0, 0, {}},
    };
    for (const auto& c : cases) {
        GXActionButtonView row;
        row.resize(330, 70);
        row.show();
        row.setActionButtonList(makeButtons(8));
        for (int i = 0; i < c.scrolled; ++i)
            row.rightButtonAction();
        // Taken before the list is replaced, since the row no longer names these buttons
        // afterwards. They must still exist after the call, because each is asked for its
        // visibility below.
        const auto old = row.actionButtons();
        row.setActionButtonList(makeButtons(c.newCount));
        // The expected index is the old 3, limited to the new count less 3 and never below 0: 8
        // buttons allow up to 5, 5 allow 2, and 2 or none allow 0.
        EXPECT_EQ(row.baseButtonIndex(), c.base) << c.newCount;
        EXPECT_EQ(shown(row), c.shownNames) << c.newCount;
        for (QWidget* view : old)
            EXPECT_FALSE(view->isVisibleTo(row.areaView())) << "old buttons leave the strip";
    }
}

TEST(GXActionButtonView, AwakeTakesTheOwnersButtonsInOrder)
{
    GXActionButtonView row;
    row.resize(330, 70);
    row.show(); // a hidden widget hears of its resizes only when shown
    QList<QWidget*> placed = makeButtons(4);
    for (QWidget* view : placed)
        view->setParent(&row);
    // The buttons have to be children of the row by now. The row also has its strip and arrows,
    // which must not end up in the list, and the buttons keep the order in which they were added.
    row.awakeFromNib();
    EXPECT_EQ(row.actionButtons(), placed);
    for (QWidget* view : placed)
        EXPECT_EQ(view->parentWidget(), row.areaView());
    EXPECT_EQ(shown(row), (QStringList{"0", "1", "2"}));

    // A button its owner deletes drops out of the row.
    delete placed[0];
    EXPECT_EQ(row.actionButtons().size(), 3);
    EXPECT_EQ(shown(row), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(arrows(row).right);
}

TEST(GXActionButtonSideButton, IsABorderlessContinuousArrowOfItsOwnDirection)
{
    GXActionButtonSideButton left(GXActionButtonSideButton::Left);
    GXActionButtonSideButton right(GXActionButtonSideButton::Right);
    for (auto* arrow : {&left, &right}) {
        EXPECT_FALSE(arrow->isBordered());
        EXPECT_TRUE(arrow->autoRepeat());
        EXPECT_EQ(arrow->buttonType(), GXHUDButtonCell::MomentaryChange);
        EXPECT_FALSE(arrow->image().isNull());
    }
    // The two arrows must differ in their picture, since they share all the other settings checked
    // above.
    EXPECT_EQ(left.image(), GXPartsImage::libraryImage("ArrowListBox_LeftArrowButton_N"));
    EXPECT_EQ(right.image(), GXPartsImage::libraryImage("ArrowListBox_RightArrowButton_N"));
    EXPECT_NE(left.image(), right.image());
    // Outside a row the arrow does nothing.
    left.buttonDown();
}

} // namespace
