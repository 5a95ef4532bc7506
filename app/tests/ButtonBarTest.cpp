// The add-on button bars: which actions get a button and in which order, groups of actions
// behind one caption, the enabling that follows the selection, and what a click runs; on
// test actions, on the fake add-ons and on the real entry bundles.
#include "app/tests/FakeAddOns.h"
#include "app/tests/FrameFixture.h"

#include "app/splitview/AddOnButtonView.h"
#include "app/splitview/AddOnViewController.h"
#include "app/splitview/FolderViewPlaceholder.h"
#include "app/splitview/SimpleViewController.h"
#include "app/viewstack/RightPaneViewStack.h"

#include "common/contract/AddOnView.h"
#include "common/contract/DetailViewSettings.h"
#include "common/contract/IDetailViewFrame.h"
#include "controls/hud/GXActionButton.h"
#include "controls/hud/GXActionButtonView.h"
#include "controls/hud/GXActionPopupButton.h"

#include <QMenu>
#include <QTest>

namespace {

using Entry = AddOnButtonView::Entry;
using frame::action;

// One row of the list that decides which actions get a button. A default QVariant is invalid, so
// without a priority the key is left out altogether instead of being stored as 0, which would sort
// first.
QVariantMap info(const char* type, const char* liaison, const QVariant& priority = {})
{
    QVariantMap item { { "ControlType", type }, { "LiaisonActionType", liaison } };
    if (priority.isValid())
        item.insert("Priority", priority);
    return item;
}

// "type:liaison-or-caption(members)" of each entry.
QStringList describe(const QList<Entry>& entries)
{
    // A pop-up stands for several actions and is therefore shown by its caption, a button by its
    // liaison type. A group of two reads "ButtonMenu:Print works(PhotoPrint,CardPrint)".
    QStringList out;
    for (const Entry& e : entries) {
        QString text = e.controlType + ":" + (e.controlType == "ButtonMenu" ? e.caption : e.liaisonActionType);
        if (!e.addOnActions.isEmpty()) {
            QStringList members;
            for (const Entry& m : e.addOnActions)
                members.append(m.liaisonActionType);
            text += "(" + members.join(",") + ")";
        }
        out.append(text);
    }
    return out;
}

TEST(AddOnButtonBar, ListedActionsBecomeButtonsAndActionsSharingACaptionOnePopUp)
{
    // PhotoPrint and CardPrint share a caption and must become one pop-up, while LabelPrint gets
    // its own. "Unlisted" has no row in the list, the "Menu" action is no button even though its
    // row exists, and the null pointer must be passed over.
    const QList<std::shared_ptr<ActionControl>> controls {
        action("a", "CorrectView", "IExecAddOn", "Button", "Mendra"),
        action("b", "PhotoView", "IAddOnView", "ButtonMenu", "PhotoPrint", "Print works"),
        action("c", "CardView", "IAddOnView", "ButtonMenu", "CardPrint", "Print works"),
        action("d", "LabelView", "IAddOnView", "ButtonMenu", "LabelPrint", "Labels"),
        action("e", "UnlistedView", "IAddOnView", "Button", "Unlisted"),
        action("a", "CorrectMenu", "IExecAddOn", "Menu", "Mendra"),
        nullptr,
    };
    // The rows are matched by control type and liaison type together. PersonSettings has a row but
    // no action, so makeBtnInfoArray() gives no entry for it; it is added by a call of its own
    // below.
    const QVariantList list { info("Button", "Mendra", 5), info("ButtonMenu", "PhotoPrint", 3), info("ButtonMenu", "CardPrint", 1),
                              info("ButtonMenu", "LabelPrint", 2), info("Button", "PersonSettings", 0), info("Menu", "Mendra", 9) };
    QList<Entry> entries = AddOnButtonView::makeBtnInfoArray(controls, list);
    // In host order, the group taking its first member's priority; menus and unlisted actions
    // get nothing.
    EXPECT_EQ(describe(entries), (QStringList { "Button:Mendra", "ButtonMenu:Print works(PhotoPrint,CardPrint)", "ButtonMenu:Labels(LabelPrint)" }));
    AddOnButtonView::makePersonSettingsBtnInfo(list, &entries);
    AddOnButtonView::sortEntries(&entries);
    // The priorities are 0 for PersonSettings, 2 for Labels, 3 for Print works and 5 for Mendra.
    // The group counts as 3, from PhotoPrint, its first member in host order; with CardPrint's 1
    // it would stand before Labels.
    EXPECT_EQ(describe(entries), (QStringList { "Button:PersonSettings", "ButtonMenu:Labels(LabelPrint)",
                                                "ButtonMenu:Print works(PhotoPrint,CardPrint)", "Button:Mendra" }));
    // Sorting the entries leaves the members of a group alone, so those are sorted separately. The
    // last entry is the Mendra button, which has no members: an empty list is accepted. In Print
    // works CardPrint with 1 moves before PhotoPrint with 3.
    AddOnButtonView::sortEntries(&entries.back().addOnActions);
    AddOnButtonView::sortEntries(&entries[2].addOnActions);
    EXPECT_EQ(entries[2].addOnActions.first().liaisonActionType, QStringLiteral("CardPrint")) << "members follow their priorities";

    // Without a list there are no buttons; an entry without a priority equals every other.
    EXPECT_TRUE(AddOnButtonView::makeBtnInfoArray(controls, {}).isEmpty());
    const Entry none { "Button", "X", {}, nullptr, {}, {} };
    const Entry two { "Button", "Y", {}, nullptr, 2, {} };
    const Entry ten { "Button", "Z", {}, nullptr, QStringLiteral("10"), {} };
    // The result is negative, zero or positive, as in a three-way comparison. A missing priority
    // gives zero on whichever side it stands.
    EXPECT_EQ(AddOnButtonView::prioritySortArray(none, two), 0);
    EXPECT_EQ(AddOnButtonView::prioritySortArray(two, none), 0);
    // Compared as text "10" would come before "2", so the negative result shows a comparison by
    // number. The next check does the same with a fraction, 2 against 1.5.
    EXPECT_LT(AddOnButtonView::prioritySortArray(two, Entry { "Button", "W", {}, nullptr, 10, {} }), 0) << "numbers numerically";
    EXPECT_GT(AddOnButtonView::prioritySortArray(two, Entry { "Button", "V", {}, nullptr, 1.5, {} }), 0);
    (void)ten;
}

// A folder view with a selection and, in detail mode, a viewer that may allow marking faces.
class SelectingFolderView : public FolderViewPlaceholder {
public:
    using FolderViewPlaceholder::FolderViewPlaceholder;

    // A viewer whose answers the tests set through its public fields: allows decides whether faces
    // may be marked, and personMode is both what the toggle shows and what a click on it changes.
    class Viewer : public AddOnView, public IDetailViewFrame {
    public:
        QVariantMap createDetailViewWithSettings(const std::shared_ptr<DetailViewSettings>& s) override
        {
            settings = s;
            return {};
        }
        std::shared_ptr<DetailViewSettings> detailViewSettings() const override { return settings; }
        // A fixed index of 1, so with the two paths set by the detail bar test the file shown is
        // the second, b.jpg.
        int getSelectedIndex() const override { return 1; }
        bool canChangeModePersonRegist() const override { return allows; }
        void changeModePersonRegist(bool on) override { personMode = on; }
        bool isPersonRegistMode() const override { return personMode; }
        std::shared_ptr<DetailViewSettings> settings;
        bool allows = false;
        bool personMode = false;
    };

    QStringList selectingImagePathArray() const override { return selection; }
    // The argument is ignored, so both bars get the same answer from one flag.
    bool holdsKeptUnsupportedFile(bool) const override { return unsupported; }
    // Also fixed at 1, which is the focus index the click test expects to find in the controller.
    int activeItemIndexOfSelectedIndexes() const override { return 1; }
    // Null outside detail mode, which is how the bars learn that there is no viewer. The cast is
    // needed because the method is const and the viewer is a member held by value.
    IDetailViewFrame* detailViewFrame() const override { return inDetail ? const_cast<Viewer*>(&viewer) : nullptr; }
    bool isShowingDetailView() const override { return inDetail; }
    void endProcessDetailView() override
    {
        // Counts changes out of detail mode, not calls: a further call finds inDetail false and
        // adds nothing.
        if (inDetail)
            ++detailEnds;
        inDetail = false;
    }

    QStringList selection;
    bool unsupported = false;
    bool inDetail = false;
    int detailEnds = 0;
    Viewer viewer;
};

class ButtonBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three actions become the buttons at index 0, 1 and 2 in the folder bar, and the
        // tests rely on those positions: 0 shows a view, 1 runs a job, 2 is a pop-up.
        m_folder.add("Alpha", fake::entryData("org.alpha"),
                     fake::items("ActionControl", {
                         { { "ControlType", "Button" }, { "LiaisonActionType", "Mendra" }, { "ClassName", "FakeViewA" }, { "AddOnId", "org.alpha" },
                           { "ActionInterface", "IAddOnView" }, { "Caption", "Show A" } },
                         { { "ControlType", "Button" }, { "LiaisonActionType", "Effect" }, { "ClassName", "FakeSyncJob" }, { "AddOnId", "org.alpha" },
                           { "ActionInterface", "IExecAddOn" }, { "Caption", "Run job" } },
                         { { "ControlType", "ButtonMenu" }, { "LiaisonActionType", "PhotoLayoutPrint" }, { "ClassName", "FakeViewB" }, { "AddOnId", "org.alpha" },
                           { "ActionInterface", "IAddOnView" }, { "Caption", "Print" } },
                     }));
        m_host = std::make_unique<frame::Host>(m_folder.path());
        // The factory has to be set before the folder view is shown, otherwise the host would not
        // use the test's view. The host gets the ownership and the test keeps a plain pointer,
        // which is set only when the factory runs; the bars can be fetched only after that.
        m_host->controller.setFolderViewFactory([this](DiraVudeController& host) {
            auto view = std::make_unique<SelectingFolderView>(host);
            m_view = view.get();
            return view;
        });
        m_host->show();
        m_host->controller.viewStack().showFolderView();
        m_bars = m_view->addOnViewController();
    }
    QList<QWidget*> folderButtons() { return m_bars->addOnButtonViewFolder()->addOnButtonArray(); }
    QList<QWidget*> detailButtons() { return m_bars->addOnButtonViewDetail()->addOnButtonArray(); }

    // Members are destroyed in reverse order, so the host goes first, while the folder its add-ons
    // came from and the log still exist.
    fake::AddOnFolder m_folder;
    fake::CallLog m_log;
    std::unique_ptr<frame::Host> m_host;
    // Neither this pointer nor m_bars owns anything; both are valid only as long as the host keeps
    // the folder view.
    SelectingFolderView* m_view = nullptr;
    AddOnViewController* m_bars = nullptr;
};

TEST_F(ButtonBar, AClickHandsTheSelectionToTheAddOnAndRunsItsAction)
{
    // The shipped lists: Mendra and Effect are buttons, the print group a pop-up.
    ASSERT_EQ(folderButtons().size(), 3);
    auto* showA = qobject_cast<GXActionButton*>(folderButtons().at(0));
    ASSERT_NE(showA, nullptr);
    EXPECT_EQ(showA->text(), QStringLiteral("Show A"));
    ASSERT_NE(qobject_cast<GXActionPopupButton*>(folderButtons().at(2)), nullptr);

    // The selection has to be set before setButtonEnabled(), which works out from it what is
    // enabled. The argument picks the bar: false for the folder bar, true for the detail bar.
    m_view->selection = { "/photos/a.jpg", "/photos/b.jpg" };
    m_bars->setButtonEnabled(false);
    ASSERT_TRUE(showA->isEnabled());
    // Cleared so that the createView call found below must come from the click.
    m_log.clear();
    QTest::mouseClick(showA, Qt::LeftButton);
    // A click first hands the selected files and the focus index to the controller and then runs
    // the action, whose view becomes the one displayed.
    EXPECT_EQ(m_host->controller.selectedFileList(), m_view->selection);
    EXPECT_EQ(m_host->controller.selectedFileListFocusIndex(), 1);
    EXPECT_TRUE(m_log.calls().contains("FakeViewA.createView"));
    EXPECT_EQ(m_host->controller.displayingAddOnView()->className(), QStringLiteral("FakeViewA"));

    // A pop-up's choice runs the chosen action.
    auto* popup = qobject_cast<GXActionPopupButton*>(folderButtons().at(2));
    ASSERT_NE(popup->menu(), nullptr);
    // The choice is passed straight to the handler, so the test need not open the menu and wait
    // for input.
    popup->menuSelectAction(popup->menu()->actions().first());
    EXPECT_EQ(m_host->controller.displayingAddOnView()->className(), QStringLiteral("FakeViewB"));
}

// A selection holding a file the catalog keeps as unsupported greys the commands that work on
// the files' content (correction, effects), in both bars; the others stay as they were.
TEST_F(ButtonBar, AFileKeptAsUnsupportedGreysTheCommandsThatReadTheContent)
{
    auto* correct = qobject_cast<GXActionButton*>(folderButtons().at(0));
    auto* effects = qobject_cast<GXActionButton*>(folderButtons().at(1));
    auto* print = qobject_cast<GXActionPopupButton*>(folderButtons().at(2));
    // qobject_cast gives null for another type of widget, so this also checks that the buttons
    // stand in the expected order.
    ASSERT_TRUE(correct && effects && print && print->menu());
    m_view->selection = { "/photos/a.jpg" };
    // The second pass, with the flag cleared, shows that the buttons are switched on again and do
    // not stay grey.
    for (const bool unsupported : { true, false }) {
        SCOPED_TRACE(unsupported ? "kept as unsupported" : "readable");
        m_view->unsupported = unsupported;
        m_bars->setButtonEnabled(false);
        EXPECT_EQ(correct->isEnabled(), !unsupported);
        EXPECT_EQ(effects->isEnabled(), !unsupported);
        EXPECT_TRUE(print->menu()->actions().first()->isEnabled());
        m_bars->setButtonEnabled(true);
        for (QWidget* widget : detailButtons()) {
            auto* button = qobject_cast<GXActionButton*>(widget);
            // The cast leaves out the pop-up. The person toggle is skipped because it depends on
            // the viewer, not on the content of the selected files.
            if (button && button != m_bars->addOnButtonViewDetail()->personSettingsButton()) {
                EXPECT_EQ(button->isEnabled(), !unsupported) << button->text().toStdString();
            }
        }
    }
}

TEST_F(ButtonBar, ButtonsFollowTheSelectionAndThePersonToggleTheDetailViewer)
{
    // The fake add-on's actions refuse an empty selection (the base answers YES, so the test
    // controls of the real bundles show the refusal below); the person toggle needs a viewer.
    GXActionButton* person = m_bars->addOnButtonViewDetail()->personSettingsButton();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(detailButtons().first(), person) << "priority 0 comes first";
    // The button changes only when the state is worked out again, so the call is repeated after
    // each change below. Here there is no viewer yet; next there is one that refuses, then one
    // that allows.
    m_bars->setButtonEnabled(true);
    EXPECT_FALSE(person->isEnabled());
    m_view->inDetail = true;
    m_bars->setButtonEnabled(true);
    EXPECT_FALSE(person->isEnabled()) << "the viewer does not allow marking faces here";
    m_view->viewer.allows = true;
    // Set before the update so that the button takes over its checked state from the viewer. The
    // click then has a mode to switch off.
    m_view->viewer.personMode = true;
    m_bars->setButtonEnabled(true);
    EXPECT_TRUE(person->isEnabled());
    EXPECT_TRUE(person->isChecked());
    QTest::mouseClick(person, Qt::LeftButton);
    EXPECT_FALSE(m_view->viewer.personMode) << "the toggle switched the mode off";
}

TEST_F(ButtonBar, ADetailBarActionThatShowsAViewEndsDetailModeAfterTheClick)
{
    // The view's own selection stays empty in this test, so the file handed over can only come
    // from the viewer: index 1 of these two paths is b.jpg.
    auto settings = std::make_shared<DetailViewSettings>();
    settings->setPathList({ "/photos/a.jpg", "/photos/b.jpg" });
    m_view->viewer.settings = settings;
    m_view->inDetail = true;
    m_bars->setButtonEnabled(true);
    QList<GXActionButton*> buttons;
    // Leaves out the pop-up, for which the cast gives null, and the person toggle. What remains is
    // the view action at 0 and the job at 1.
    for (QWidget* w : detailButtons())
        if (auto* b = qobject_cast<GXActionButton*>(w); b && b != m_bars->addOnButtonViewDetail()->personSettingsButton())
            buttons.append(b);
    ASSERT_EQ(buttons.size(), 2);
    // A job leaves the detail view open.
    m_bars->detailViewAddOnButtonAction(buttons.at(1));
    // Ending detail mode is put off until after the click, so the queued events have to run first;
    // without this the count of 0 would prove nothing. The job is tried before the view because
    // the view closes the viewer.
    QApplication::processEvents();
    EXPECT_EQ(m_host->controller.selectedFileList(), QStringList { "/photos/b.jpg" }) << "the file the viewer shows";
    EXPECT_EQ(m_view->detailEnds, 0);
    // A view ends it (the view takes the pane), once.
    m_bars->detailViewAddOnButtonAction(buttons.at(0));
    QApplication::processEvents();
    EXPECT_EQ(m_view->detailEnds, 1);
    EXPECT_FALSE(m_view->inDetail);
    EXPECT_EQ(m_host->controller.displayingAddOnView()->className(), QStringLiteral("FakeViewA"));
}

TEST(AddOnButtonBarOfTheApplication, TheRealAddOnsFillBothBarsInTheShippedOrder)
{
    // Uses the application's own add-on folder and none of the fakes, so the captions and their
    // order below depend on the real entry bundles.
    frame::Host host(frame::appFolder() + "/AddOn");
    host.show();
    AddOnViewController* bars = host.controller.folderView()->addOnViewController();
    QStringList captions;
    for (QWidget* w : bars->addOnButtonViewFolder()->addOnButtonArray())
        captions.append(static_cast<QAbstractButton*>(w)->text());
    // All print add-ons share the caption "Print Works" and so take one place, the last; its menu
    // holds the separate actions.
    EXPECT_EQ(captions, (QStringList { "Correct", "Effects", "Make PDF", "Capture", "Read Text", "Print Works" }));
    auto* prints = qobject_cast<GXActionPopupButton*>(bars->addOnButtonViewFolder()->addOnButtonArray().last());
    ASSERT_NE(prints, nullptr);
    ASSERT_NE(prints->menu(), nullptr);
    EXPECT_EQ(prints->menu()->actions().size(), 8) << "one item per print add-on";
    // With nothing selected the actions that need files are off; a photo turns them on.
    const QList<QWidget*> buttons = bars->addOnButtonViewFolder()->addOnButtonArray();
    EXPECT_FALSE(buttons.first()->isEnabled());
    // The detail bar, in the viewer's control strip, shows icons; the caption is the button's
    // name and tip.
    QStringList detail;
    for (QWidget* w : bars->addOnButtonViewDetail()->addOnButtonArray()) {
        auto* button = static_cast<QAbstractButton*>(w);
        // The buttons of this bar have no text, so the accessible name is what identifies them
        // here.
        detail.append(button->accessibleName());
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    EXPECT_EQ(detail.first(), QStringLiteral("Person"));
    EXPECT_EQ(bars->addOnButtonView()->actionButtons().size(), 6);
    const QImage shot = frame::screenshot(bars->addOnView(), "folder-button-bar");
    // A bar painted in a flat background would have only a few colours, so more than 20 over the
    // whole picture shows that something was drawn on it.
    EXPECT_GT(frame::colours(shot, QRect(QPoint(0, 0), shot.size())), 20) << "icons and captions are drawn";
}

} // namespace
