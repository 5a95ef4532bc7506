// The rename flow of the file-name field, the end-of-editing observer, the name-length
// formatter and the name transformer.
#include "TextFixture.h"

#include "controls/text/GXFileNameFormatter.h"
#include "controls/text/GXFileNameTextField.h"
#include "controls/text/GXFileNameTransformer.h"

#include <QContextMenuEvent>

namespace {

// Keeps each reported rename as a pair, new name first and old name second.
struct Renames : GXFileNameTextFieldDelegate {
    QList<QPair<QString, QString>> renamed;
    int began = 0;
    bool keepEditingOnClick = false;
    int observerEnded = 0;
    void fileNameTextFieldBecomeFirstResponder(QLineEdit*) override { ++began; }
    void fileNameTextFieldDidEndEditing(QLineEdit*, const QString& newText, const QString& orgText) override
    {
        renamed.append({newText, orgText});
    }
    // The observer asks whether editing may end, so keeping it alive means answering false.
    bool fileNameTextFieldObserverWillEndEditing(QLineEdit*, QEvent*) override { return !keepEditingOnClick; }
    void fileNameTextFieldObserverDidEndEditing(QLineEdit*, QEvent*) override { ++observerEnded; }
};

struct FileNameField : testing::Test {
    FieldWindow<GXFileNameTextField> w;
    Renames delegate;
    void SetUp() override { w.field->setFileNameDelegate(&delegate); }
};

TEST_F(FileNameField, EditsTheNameWithoutItsExtensionAndReportsTheRename)
{
    w.field->setText(QStringLiteral("IMG_0001.JPG"));
    w.focusField();
    EXPECT_EQ(delegate.began, 1);
    // Taking the focus hides the extension: the text shrinks to the base name and pathExt holds
    // the rest until editing ends.
    EXPECT_EQ(w.field->text(), QStringLiteral("IMG_0001"));
    EXPECT_EQ(w.field->pathExt(), QStringLiteral("JPG"));
    EXPECT_EQ(w.field->selectedText(), QStringLiteral("IMG_0001")) << "the observer selects the whole name";
    w.typeAll(QStringLiteral("Trip"));
    QTest::keyClick(w.field, Qt::Key_Return);
    w.settle();
    ASSERT_EQ(delegate.renamed.size(), 1);
    EXPECT_EQ(delegate.renamed[0].first, QStringLiteral("Trip.JPG"));
    EXPECT_EQ(delegate.renamed[0].second, QStringLiteral("IMG_0001.JPG"));
    // Ending the edit joins the typed name and the kept extension again, Trip and JPG giving
    // Trip.JPG.
    EXPECT_EQ(w.field->text(), QStringLiteral("Trip.JPG"));
    // Unlike the base field, which opens a new session after Return, this one gives up the
    // keyboard.
    EXPECT_FALSE(w.field->hasFocus());
    EXPECT_TRUE(w.field->pathExt().isNull());
}

TEST_F(FileNameField, EscapeAndEmptyTextPutTheOldNameBackWithoutAReport)
{
    w.field->setText(QStringLiteral("IMG_0001.JPG"));
    w.focusField();
    w.typeAll(QStringLiteral("Other"));
    // Escape drops the typed name and also ends the session, so the next focus starts afresh.
    QTest::keyClick(w.field, Qt::Key_Escape);
    w.settle();
    EXPECT_EQ(w.field->text(), QStringLiteral("IMG_0001.JPG"));
    EXPECT_FALSE(w.field->hasFocus());

    w.focusField();
    w.field->selectAll();
    QTest::keyClick(w.field, Qt::Key_Backspace);
    // The field may be empty while it is edited; the old name returns only when the edit ends.
    EXPECT_EQ(w.field->text(), QString());
    QTest::keyClick(w.field, Qt::Key_Return);
    w.settle();
    EXPECT_EQ(w.field->text(), QStringLiteral("IMG_0001.JPG"));
    // Checked once at the end, for the Escape and the empty entry together.
    EXPECT_TRUE(delegate.renamed.isEmpty());
}

TEST_F(FileNameField, NamesWithoutExtensionHiddenNamesAndSlashes)
{
    // One rename per row: the name set, the part offered for editing, the text typed and the name
    // reported. Only the last extension is hidden, so archive.tar.gz is edited as archive.tar, and
    // typing backup.tar reports backup.tar.gz.
    struct Case {
        const char* shown;
        const char* edited;
        const char* typed;
        const char* reported;
    };
    // A leading dot does not start an extension, so .bashrc is edited whole. A different extension
    // is kept as part of the name: Walk.png becomes Walk.png.jpg.
    const Case cases[] = {
        {"README", "README", "NOTES", "NOTES"},
        {".bashrc", ".bashrc", ".profile", ".profile"},
        {"a/b.jpg", "a/b", "c", "c.jpg"},
        {"archive.tar.gz", "archive.tar", "backup.tar", "backup.tar.gz"},
        // The hidden extension typed again is the same one, whatever its case.
        {"IMG_0001.jpg", "IMG_0001", "Walk.jpg", "Walk.jpg"},
        {"IMG_0001.JPG", "IMG_0001", "Walk.jpg", "Walk.JPG"},
        {"IMG_0001.jpg", "IMG_0001", "Walk.png", "Walk.png.jpg"},
        {"archive.tar.gz", "archive.tar", "backup.tar.gz", "backup.tar.gz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        delegate.renamed.clear();
        w.field->setText(QString::fromUtf8(c.shown));
        w.focusField();
        EXPECT_EQ(w.field->text(), QString::fromUtf8(c.edited));
        w.typeAll(QString::fromUtf8(c.typed));
        // Tab ends the edit and moves the focus away, which lets the next row begin with a new
        // session.
        QTest::keyClick(w.field, Qt::Key_Tab);
        w.settle();
        ASSERT_EQ(delegate.renamed.size(), 1);
        EXPECT_EQ(delegate.renamed[0].first, QString::fromUtf8(c.reported));
        EXPECT_EQ(delegate.renamed[0].second, QString::fromUtf8(c.shown));
    }
}

TEST_F(FileNameField, AClickOnAnotherControlEndsEditingFirstAndThenReachesIt)
{
    w.field->setText(QStringLiteral("IMG_0001.JPG"));
    w.focusField();
    w.typeAll(QStringLiteral("Trip"));
    // Starts at -1 so that a press that never arrived differs from one that came before the
    // rename, which would give 0.
    int renamesWhenClicked = -1;
    // Listens to pressed, not clicked: the rename has to be finished before the press itself
    // reaches the button.
    QObject::connect(w.button, &QPushButton::pressed, [&] { renamesWhenClicked = int(delegate.renamed.size()); });
    QTest::mouseClick(w.button, Qt::LeftButton);
    w.settle();
    EXPECT_EQ(renamesWhenClicked, 1);
    EXPECT_EQ(w.buttonClicks, 1);
    EXPECT_EQ(delegate.observerEnded, 1);
    EXPECT_EQ(w.field->text(), QStringLiteral("Trip.JPG"));
    // The observer has let go of the field once editing has ended.
    EXPECT_EQ(GXTextField::observingControl(), nullptr);
}

TEST_F(FileNameField, AClickInsideTheTextOnlyMovesTheInsertionPoint)
{
    w.field->setText(QStringLiteral("IMG_0001.JPG"));
    w.focusField();
    // Near the left edge at half height, inside the field, so the observer must not take it for a
    // press elsewhere.
    QTest::mouseClick(w.field, Qt::LeftButton, {}, QPoint(4, w.field->height() / 2));
    w.settle();
    EXPECT_TRUE(w.field->hasFocus());
    EXPECT_TRUE(w.field->isEditing());
    EXPECT_TRUE(delegate.renamed.isEmpty());
}

TEST_F(FileNameField, ADelegateCanKeepEditingWhileTheClickIsStillDelivered)
{
    delegate.keepEditingOnClick = true;
    w.field->setText(QStringLiteral("IMG_0001.JPG"));
    w.focusField();
    w.typeAll(QStringLiteral("Trip"));
    QTest::mouseClick(w.button, Qt::LeftButton);
    // Also lets the queued call run that gives the focus back to the field after the button was
    // pressed.
    w.settle();
    EXPECT_EQ(w.buttonClicks, 1);
    EXPECT_TRUE(w.field->hasFocus());
    EXPECT_TRUE(w.field->isEditing());
    // Still the bare name: the extension is joined on only when editing ends, and pathExt goes on
    // holding it.
    EXPECT_EQ(w.field->text(), QStringLiteral("Trip"));
    EXPECT_TRUE(delegate.renamed.isEmpty());
    EXPECT_EQ(w.field->pathExt(), QStringLiteral("JPG"));
}

TEST_F(FileNameField, EditingShortcutsWorkWhileObserved)
{
    w.field->setText(QStringLiteral("Trip.JPG"));
    w.focusField();
    ASSERT_EQ(GXTextField::observingControl(), w.field);
    // Copies the whole of Trip. End then drops the selection, so the paste adds to the text and
    // makes TripTrip; undo takes away only the paste, and the cut leaves nothing.
    QTest::keyClick(w.field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w.field, Qt::Key_End);
    QTest::keyClick(w.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.field->text(), QStringLiteral("TripTrip"));
    QTest::keyClick(w.field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.field->text(), QStringLiteral("Trip"));
    QTest::keyClick(w.field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w.field->text(), QString());
    // Cutting everything empties the text but does not end the session.
    EXPECT_TRUE(w.field->isEditing());
}

TEST_F(FileNameField, NoContextMenuUnlessAccepted)
{
    w.focusField();
    EXPECT_FALSE(w.field->acceptsMenu());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), w.field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.field, &event);
    // Accepted with no pop-up open: the field swallowed the request.
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(GXFileNameFormatter, RefusesNamesThatMakeThePathOrTheNameTooLong)
{
    GXFileNameFormatter formatter;
    // The slash and 999 letters make exactly 1000 bytes, which keeps the sums below easy to
    // follow.
    const QString folder = QLatin1Char('/') + QString(999, QLatin1Char('f'));
    ASSERT_EQ(folder.toUtf8().size(), 1000);
    formatter.setFilePathProvider([folder] { return folder + QStringLiteral("/IMG_0001.JPG"); });
    // An empty text passes, or the user could not clear the field to type a new name.
    EXPECT_TRUE(formatter.isPartialStringValid(QString(), nullptr, nullptr));
    // 1000 + (name + ".JPG") + 1 must stay below 1024: at most 22 bytes with the extension.
    EXPECT_TRUE(formatter.isPartialStringValid(QString(18, QLatin1Char('n')), nullptr, nullptr));
    // 19 letters and .JPG are 23 bytes, and 1000 + 23 + 1 reaches 1024.
    EXPECT_FALSE(formatter.isPartialStringValid(QString(19, QLatin1Char('n')), nullptr, nullptr));
    // Two bytes per letter count as two.
    EXPECT_TRUE(formatter.isPartialStringValid(QString(9, QChar(0xE9)), nullptr, nullptr));
    // Ten letters take 20 bytes, 24 with .JPG, giving 1025; nine give 1023.
    EXPECT_FALSE(formatter.isPartialStringValid(QString(10, QChar(0xE9)), nullptr, nullptr));

    // In a short folder the name itself is limited to 255 bytes, dot and extension included.
    formatter.setFilePathProvider([] { return QStringLiteral("/tmp/photo"); });
    // This file has no extension, but the dot still counts: 254 + 1 is 255 and fits, 255 + 1 does
    // not.
    EXPECT_TRUE(formatter.isPartialStringValid(QString(254, QLatin1Char('n')), nullptr, nullptr));
    EXPECT_FALSE(formatter.isPartialStringValid(QString(255, QLatin1Char('n')), nullptr, nullptr));
    // 127 letters of two bytes are 254 bytes and pass; 128 are 256 and fail, though far fewer than
    // 255 characters.
    EXPECT_TRUE(formatter.isPartialStringValid(QString(127, QChar(0xE9)), nullptr, nullptr));
    EXPECT_FALSE(formatter.isPartialStringValid(QString(128, QChar(0xE9)), nullptr, nullptr));
}

TEST(GXFileNameFormatter, AsTheFieldsValidatorItRefusesTheTypingThatOverflows)
{
    FieldWindow<GXFileNameTextField> w;
    GXFileNameFormatter formatter;
    formatter.setFilePathProvider([] { return QLatin1Char('/') + QString(999, QLatin1Char('f')) + QStringLiteral("/a.JPG"); });
    formatter.attachTo(w.field);
    w.field->setText(QStringLiteral("a.JPG"));
    w.focusField();
    // Drops the selection made on focus and puts the insertion point after the a, so that the
    // typing adds to it instead of replacing it.
    w.field->end(false);
    QTest::keyClicks(w.field, QString(30, QLatin1Char('x')));
    // The a and 17 of the 30 letters fit beside the hidden .JPG; the validator refuses the other
    // 13 one by one.
    EXPECT_EQ(w.field->text().size(), 18);
}

TEST(GXFileNameTransformer, SystemAndDisplayNamesAreTheSameOnThisSystem)
{
    EXPECT_TRUE(GXFileNameTransformer::allowsReverseTransformation());
    // The colon stays a colon in both directions and is not exchanged for another character.
    EXPECT_EQ(GXFileNameTransformer::transformedValue(QStringLiteral("a:b.jpg")), QStringLiteral("a:b.jpg"));
    EXPECT_EQ(GXFileNameTransformer::reverseTransformedValue(QStringLiteral("a:b.jpg")), QStringLiteral("a:b.jpg"));
}

} // namespace
