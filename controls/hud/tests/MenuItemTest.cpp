// Menu entries of add-on actions: look-up by liaison type and kind, binding, and the
// answer to whether the action can run on a selection.
#include "controls/hud/GXMenuItem.h"
#include "controls/hud/tests/FakeActionControl.h"

#include <gtest/gtest.h>

namespace {

TEST(GXMenuItem, FindsOnlyMenuControlsWithTheirLiaisonType)
{
    auto button = makeControl("Button", "print");
    auto menu = makeControl("Menu", "print");
    auto unnamed = makeControl("Menu", "");
    auto noType = makeControl("Menu", QString());
    auto broken = makeControl("Menu", "share");
    broken->failAttributes = true;
    auto share = makeControl("Menu", "share");
    auto buttonMenu = makeControl("ButtonMenu", "mail");
    const QList<std::shared_ptr<ActionControl>> controls{nullptr, button, menu, unnamed, noType, broken, share, buttonMenu};

    struct Case {
        QString liaison;
        std::shared_ptr<ActionControl> expected;
    } cases[] = {
        {"print", menu},      // the button of the same type comes first but is of the wrong kind
        {"share", share},     // a control whose attributes cannot be read is passed over
        {"mail", nullptr},    // a pop-up entry is not a menu entry
        {"", nullptr},        // an empty liaison type never matches
        {QString(), nullptr}, // nor a missing one
        {"nothing", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GXMenuItem::findActionControl(controls, c.liaison), c.expected) << c.liaison.toStdString();
    EXPECT_EQ(GXMenuItem::findActionControl({}, "print"), nullptr);
}

TEST(GXMenuItem, BindsOnlyAMenuControlAndTakesItsCaption)
{
    GXMenuItem item;
    auto menu = makeControl("Menu", "print");
    ASSERT_TRUE(item.applyActionControl(menu));
    EXPECT_EQ(item.actionControl(), menu);
    EXPECT_EQ(item.text(), "print caption");

    auto broken = makeControl("Menu", "share");
    broken->failAttributes = true;
    const std::shared_ptr<ActionControl> refused[] = {nullptr, broken, makeControl("Button", "copy"),
                                                      makeControl("ButtonMenu", "copy"), makeControl("TreeNode", "copy")};
    for (const auto& control : refused) {
        EXPECT_FALSE(item.applyActionControl(control));
        EXPECT_EQ(item.actionControl(), menu) << "a refused control leaves the entry as it was";
        EXPECT_EQ(item.text(), "print caption");
    }
}

TEST(GXMenuItem, CanExecuteAsksTheActionWithTheSelection)
{
    GXMenuItem item;
    const QVariantList selection{QStringLiteral("/photos/a.jpg"), QStringLiteral("/photos/b.jpg")};
    EXPECT_FALSE(item.canExecute(selection)) << "an unbound entry cannot run";
    EXPECT_EQ(item.selectedObjects(), selection) << "the selection is kept even then";

    auto control = makeControl("Menu", "print");
    control->rule = [](const QVariantList& s) { return s.size() == 1; };
    ASSERT_TRUE(item.applyActionControl(control));
    EXPECT_FALSE(item.canExecute(selection));
    EXPECT_EQ(control->lastSelection, selection);
    EXPECT_TRUE(item.canExecute({QStringLiteral("/photos/a.jpg")}));
    EXPECT_EQ(item.selectedObjects().size(), 1);

    control->failCanExecute = true;
    EXPECT_FALSE(item.canExecute({QStringLiteral("/photos/a.jpg")})) << "a failing query is a refusal";
}

} // namespace
