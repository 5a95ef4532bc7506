// The completion field: exact matching, the drop-down, keys, picking and cancelling.
#include "TextFixture.h"

#include "controls/text/GXComplementPopUpViewController.h"
#include "controls/text/GXComplementPopUpWindow.h"
#include "controls/text/GXComplementTextField.h"

#include <QTableView>

namespace {

// Logs the delegate calls in order as short strings, so that a test can compare the whole sequence
// and notice a call too many as well as one missing.
struct Listener : GXComplementTextFieldDelegate {
    QStringList events;
    QString vetoedPicture;
    std::shared_ptr<GXComplementItem> picked;
    bool complementTextFieldValidate(GXComplementTextField*, const std::shared_ptr<GXComplementItem>& item) override
    {
        // Compares the item's object, not its name, so one of two items with the same name can be
        // hidden.
        return item->object().toString() != vetoedPicture;
    }
    void complementTextFieldDidItemSelect(GXComplementTextField*, const std::shared_ptr<GXComplementItem>& item) override
    {
        picked = item;
        events << QStringLiteral("select:") + item->object().toString();
    }
    void complementTextFieldDidEndEditing(GXComplementTextField*, const QString& text) override
    {
        events << QStringLiteral("end:") + text;
    }
    void complementTextFieldDidCancel(GXComplementTextField*) override { events << QStringLiteral("cancel"); }
};

QImage picture(QColor color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Two items share the name Ann and differ only in picture and object; Anna is there to show that a
// longer name is no match for Ann.
struct ComplementField : testing::Test {
    FieldWindow<GXComplementTextField> w;
    Listener listener;
    void SetUp() override
    {
        w.field->setDelegate(&listener);
        w.field->setComplementItems({
            std::make_shared<GXComplementItem>(QStringLiteral("Ann"), picture(Qt::red), QStringLiteral("A")),
            std::make_shared<GXComplementItem>(QStringLiteral("Ann"), picture(Qt::blue), QStringLiteral("B")),
            std::make_shared<GXComplementItem>(QStringLiteral("Anna"), picture(Qt::green), QStringLiteral("C")),
        });
        // Set before the focus arrives, so Bob is the text the session starts with and the one a
        // cancel must bring back.
        w.field->setText(QStringLiteral("Bob"));
        w.focusField();
    }
    // Gives the objects rather than the names, since the names could not tell the two Ann items
    // apart.
    QStringList shown() const
    {
        QStringList pictures;
        for (const auto& item : w.field->displayItems())
            pictures << item->object().toString();
        return pictures;
    }
};

TEST_F(ComplementField, ListsExactMatchesWithTheirPicturesAndClosesWhenNoneMatch)
{
    w.typeAll(QStringLiteral("Ann"));
    w.settle();
    // Both Ann items are listed, in the order they were given, and Anna is not.
    EXPECT_EQ(shown(), QStringList({"A", "B"}));
    ASSERT_TRUE(w.field->isPopupVisible());
    const QRect popup = w.field->popUp()->geometry();
    // The list hangs from the field's lower left corner, compared in screen coordinates because
    // the pop-up is a window of its own.
    EXPECT_EQ(popup.topLeft(), w.field->mapToGlobal(QPoint(0, w.field->height())));
    EXPECT_EQ(popup.size(), QSize(w.field->width(), GXComplementTextField::kPopupHeight));
    QTableView* table = w.field->controller()->tableView();
    EXPECT_EQ(table->model()->rowCount(), 2);
    // Column 1 holds the name and column 0 the picture.
    EXPECT_EQ(table->model()->index(1, 1).data().toString(), QStringLiteral("Ann"));
    EXPECT_FALSE(table->model()->index(1, 0).data(Qt::DecorationRole).isNull());
    EXPECT_TRUE(w.field->hasFocus()) << "the list never takes the keyboard";

    // Appends to the typed text, making Anna: the two Ann items drop out and the third comes in.
    QTest::keyClicks(w.field, "a");
    w.settle();
    EXPECT_EQ(shown(), QStringList({"C"}));
    // One more letter matches nothing, so the list must close rather than stay open empty.
    QTest::keyClick(w.field, Qt::Key_X);
    w.settle();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(w.field->isPopupVisible());

    // Case counts.
    w.typeAll(QStringLiteral("ann"));
    w.settle();
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(ComplementField, TheDelegateMayHideACandidate)
{
    listener.vetoedPicture = QStringLiteral("A");
    w.typeAll(QStringLiteral("Ann"));
    w.settle();
    // Ann matches A and B; the veto takes away A alone.
    EXPECT_EQ(shown(), QStringList({"B"}));
}

TEST_F(ComplementField, DownDownReturnPicksTheSecondRowAndLeavingSendsNoEntry)
{
    w.typeAll(QStringLiteral("Ann"));
    w.settle();
    // One press more than there are rows, so the last one must not wrap round to the first row.
    QTest::keyClick(w.field, Qt::Key_Down);
    QTest::keyClick(w.field, Qt::Key_Down);
    QTest::keyClick(w.field, Qt::Key_Down);
    EXPECT_EQ(w.field->controller()->selectedRow(), 1) << "stays on the last row";
    // Position 3 is the end of Ann, where typing left it.
    EXPECT_EQ(w.field->cursorPosition(), 3) << "arrows do not move the insertion point";
    QTest::keyClick(w.field, Qt::Key_Return);
    w.settle();
    // The pick is reported as a selection, with no entry of the same text beside it.
    EXPECT_EQ(listener.events, QStringList({"select:B"}));
    EXPECT_EQ(w.field->text(), QStringLiteral("Ann"));
    EXPECT_FALSE(w.field->isPopupVisible());
    EXPECT_TRUE(w.field->tableViewSelected());
    // Leaving the field now would normally report the text; after a pick the log must stay as it
    // was.
    w.other->setFocus();
    w.settle();
    EXPECT_EQ(listener.events, QStringList({"select:B"}));
}

TEST_F(ComplementField, AClickInTheListPicksThatRow)
{
    w.typeAll(QStringLiteral("Ann"));
    w.settle();
    QTableView* table = w.field->controller()->tableView();
    const QRect row0 = table->visualRect(table->model()->index(0, 1));
    // The click goes to the viewport, which receives a table's mouse events and whose coordinates
    // visualRect uses.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row0.center());
    w.settle();
    EXPECT_EQ(listener.events, QStringList({"select:A"}));
    // The list is outside the field, yet a press on it must not cost the field its focus.
    EXPECT_TRUE(w.field->hasFocus());
}

TEST_F(ComplementField, EscapeClosesTheListThenPutsTheOldTextBack)
{
    w.typeAll(QStringLiteral("Ann"));
    w.settle();
    // The first Escape is used up by the open list: the typed text stays and nothing is reported.
    // Only the second, with the list closed, cancels the edit.
    QTest::keyClick(w.field, Qt::Key_Escape);
    EXPECT_FALSE(w.field->isPopupVisible());
    EXPECT_EQ(w.field->text(), QStringLiteral("Ann"));
    EXPECT_TRUE(listener.events.isEmpty());
    QTest::keyClick(w.field, Qt::Key_Escape);
    EXPECT_EQ(w.field->text(), QStringLiteral("Bob"));
    EXPECT_EQ(listener.events, QStringList({"cancel"}));
}

TEST_F(ComplementField, AnEmptyEntryIsACancelUnlessAccepted)
{
    w.field->selectAll();
    QTest::keyClick(w.field, Qt::Key_Backspace);
    // Return on an empty field counts as a cancel, so the start text Bob comes back and no end is
    // reported.
    QTest::keyClick(w.field, Qt::Key_Return);
    w.settle();
    EXPECT_EQ(listener.events, QStringList({"cancel"}));
    EXPECT_EQ(w.field->text(), QStringLiteral("Bob"));

    listener.events.clear();
    w.field->setAcceptsEmptyValue(true);
    // Starts again from Bob with empty entries allowed; the same keys now give an end report with
    // nothing after the colon.
    w.focusField();
    w.field->selectAll();
    QTest::keyClick(w.field, Qt::Key_Backspace);
    QTest::keyClick(w.field, Qt::Key_Return);
    w.settle();
    EXPECT_EQ(listener.events, QStringList({"end:"}));
}

TEST_F(ComplementField, AClickElsewhereClosesTheListAndStillActs)
{
    w.typeAll(QStringLiteral("Ann"));
    w.settle();
    ASSERT_TRUE(w.field->isPopupVisible());
    // No row was picked, so the typed text is reported as an ordinary entry. The click count shows
    // that closing the list did not swallow the press.
    QTest::mouseClick(w.button, Qt::LeftButton);
    w.settle();
    EXPECT_FALSE(w.field->isPopupVisible());
    EXPECT_EQ(w.buttonClicks, 1);
    EXPECT_EQ(listener.events, QStringList({"end:Ann"}));
}

// Tab and Shift+Tab end the edit as leaving the field does, and take the keyboard on round the
// window, never nowhere.
TEST_F(ComplementField, TabEndsTheEditAndGoesOnRoundTheWindow)
{
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so the second case sends both.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* typed;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Cleo"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Dora"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the comparison below also proves that leaving reports exactly
        // once.
        listener.events.clear();
        w.focusField();
        w.typeAll(QString::fromLatin1(c.typed));
        w.settle();
        QTest::keyClick(w.field, c.key, c.modifiers);
        w.settle();
        EXPECT_EQ(listener.events, QStringList {QStringLiteral("end:") + QLatin1String(c.typed)}) << c.typed;
        // The window's round: field, button, other field, and back to the field.
        QWidget* const expected = c.key == Qt::Key_Tab ? static_cast<QWidget*>(w.button) : static_cast<QWidget*>(w.other);
        EXPECT_EQ(QApplication::focusWidget(), expected) << c.typed << ": the keyboard went to "
                                                         << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }
}

} // namespace
