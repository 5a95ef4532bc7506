// Typing into text boxes through the text palette, and text boxes on the edit screen of a real
// project: a straight box edited with one undo step and its style carried to the next box, a
// ring turned by dragging it, clicks beside a ring, and text drawn on the page and in print.
#include "EditorFixtures.h"
#include "EditorPhotos.h"
#include "EditorScreen.h"

#include "editor/helper/EditGeometry.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/SolidColorArchive.h"
#include "editor/objects/ArcTextView.h"
#include "editor/objects/TextBoxOperatorController.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/objects/TextInputView.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/PrintPreview.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageScrollView.h"
#include "editor/screen/PageViewController.h"
#include "editor/view/EditViewBase.h"
#include "editor/view/EditViewStatus.h"

#include "platform/undo/UndoManager.h"
#include "templates/theme/ThemeUtility.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QFontComboBox>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace editkeys;
using namespace textkeys;

// Follows typed text from the input field to the stored record, in three widening settings. The
// static limit check needs no widget; the Palette fixture joins a real palette to a box that
// belongs to no page; TextScreen and CardTextScreen open a whole project and work it with mouse
// and keys. In each, the box takes the typing at once, while on a screen its record and the undo
// stack change only when editing ends. Box pointers are looked up again after an undo or a change
// that may rebuild the page.
TEST(TextInput, InsertionsAreCutAtTheLimit)
{
    // Here current is the length of the text already in the field and replaced the length of the
    // selection that the insertion overwrites.
    struct Case {
        const char* name;
        QString inserted;
        int current, replaced;
        QString expected;
    };
    // This character lies outside the basic plane, so it takes two QChar units, a surrogate pair.
    const QString pair = QString::fromUtf8("\U0001F600");
    // The limit is 2000 units. At 1995 there is room for five of the ten digits, but replacing
    // five makes room for all ten. In the last row two units are free: the letter takes one, and
    // the pair is dropped whole because half of it would not be a valid character.
    const Case cases[] = {
        { "fits", "abcde", 100, 0, "abcde" },
        { "cut to five", "0123456789", 1995, 0, "01234" },
        { "replacing makes room", "0123456789", 1995, 5, "0123456789" },
        { "full", "x", 2000, 0, "" },
        { "never half a pair", "a" + pair, 1998, 0, "a" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextInputView::limitedInsertion(c.inserted, c.current, c.replaced), c.expected);
    }
}

// A palette over a bare canvas serving a detached box.
class Palette : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas.resize(800, 600);
        canvas.show();
        // The palette has to exist before the box starts editing. The box is never handed it, and
        // the check at the end of this method confirms that starting to edit has connected the
        // two.
        palette = new TextBoxOperatorController(&canvas);
        box.initWithFrame(QRectF(50, 50, 200, 60), QRectF(0, 0, 600, 800), nullptr, TextBoxViewController::kObjType);
        box.setFontName(QStringLiteral("Liberation Sans"));
        box.prepareDrawing();
        box.setPageObjectEditing(true);
        ASSERT_EQ(palette->textBoxViewController(), &box);
    }
    void TearDown() override
    {
        // Editing ends while the palette still exists, because the box is being served by it. The
        // palette is then deleted before the canvas it was built on goes away with the fixture.
        box.endTextBoxEditing();
        delete palette;
    }
    PageScrollView canvas;
    TextBoxOperatorController* palette = nullptr;
    TextBoxViewController box;
};

TEST_F(Palette, TypingPastingAndTheLimit)
{
    TextInputView* input = palette->inputView();
    // The tab is dropped and the letters around it are kept.
    QTest::keyClicks(input, "Hi\tthere");
    EXPECT_EQ(box.userText(), "Hithere");
    input->setPlainText(QString(1995, u'a'));
    // Setting the whole text leaves the cursor at the start, so it is moved to the end for the
    // digits to be appended. 1995 letters leave room for "01234" only.
    input->moveCursor(QTextCursor::End);
    QTest::keyClicks(input, "0123456789");
    EXPECT_EQ(box.userText().size(), 2000);
    EXPECT_TRUE(box.userText().endsWith("aaa01234"));

    input->clear();
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    auto* pasted = new QMimeData;
    pasted->setText(QStringLiteral("one\ttwo\tthree"));
    QApplication::clipboard()->setMimeData(pasted);
    input->paste();
    // Emptied so that the text does not stay on the clipboard, which is shared by the whole
    // application.
    QApplication::clipboard()->clear();
    EXPECT_EQ(box.userText(), "onetwothree");

    // An input-method commit goes in as typed text.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("\u6f22\u5b57"));
    QApplication::sendEvent(input, &commit);
    EXPECT_TRUE(box.userText().endsWith(QString::fromUtf8("\u6f22\u5b57")));
    // At the limit a commit is cut like typing.
    input->setPlainText(QString(1999, u'a'));
    input->moveCursor(QTextCursor::End);
    QApplication::sendEvent(input, &commit);
    EXPECT_EQ(box.userText().size(), 2000);
    // With 1999 letters in place there is room for one unit, so the first of the two committed
    // ideographs goes in and the second is cut.
    EXPECT_TRUE(box.userText().endsWith(QString::fromUtf8("a\u6f22")));
}

TEST_F(Palette, SizeStyleAndAlignmentControls)
{
    // The size runs from 5 to 100. Stepping up from the top or down from the bottom changes
    // nothing, and a typed 300 is pulled back to 100.
    palette->fontSizeField()->setValue(100);
    palette->changeFontSizeUp();
    EXPECT_EQ(box.fontSize(), 100);
    palette->fontSizeField()->setValue(5);
    palette->changeFontSizeDown();
    EXPECT_EQ(box.fontSize(), 5);
    palette->fontSizeField()->setValue(300);
    EXPECT_EQ(palette->fontSizeField()->value(), 100);

    palette->boldButton()->click();
    EXPECT_TRUE(box.isBold());
    palette->alignmentButton(2)->click();
    EXPECT_EQ(box.alignmentType(), 2u);
    // The buttons exclude one another, so checking the third has to release the first.
    EXPECT_TRUE(palette->alignmentButton(2)->isChecked());
    EXPECT_FALSE(palette->alignmentButton(0)->isChecked());

    // A font without an italic face: italic off and not offered; choosing a font drops bold.
    box.setIsItalic(true);
    palette->fontNamePopUpButton()->setCurrentFont(QFont(QStringLiteral("Noto Sans Mono CJK JP")));
    // The question is put to the font the list really settled on, since a family that is not
    // installed may be replaced by another one. If that one has an italic face, the checks below
    // would mean nothing.
    if (TextBoxOperatorController::canConvertToItalic(palette->fontNamePopUpButton()->currentFont()))
        GTEST_SKIP() << "the font list has no family without italic";
    EXPECT_FALSE(palette->italicButton()->isEnabled());
    EXPECT_FALSE(box.isItalic());
    EXPECT_FALSE(box.isBold());
    EXPECT_TRUE(TextBoxOperatorController::canConvertToItalic(QFont(QStringLiteral("Liberation Sans"))));
}

TEST_F(Palette, VerticalBoxTakesTheButtonsAsTopMiddleBottom)
{
    // The fixture has already started editing. It is ended and started again around the change so
    // that the palette sets up its buttons for a vertical box.
    box.endTextBoxEditing();
    box.setIsWritingModeTbRlObj(QStringLiteral("1"));
    // The two alignments are given different values to show which one the buttons follow: button 1
    // is checked, so it is the vertical one.
    box.setAlignmentType(2);
    box.setValignmentType(1);
    box.setPageObjectEditing(true);
    EXPECT_TRUE(palette->alignmentButton(1)->isChecked());
    EXPECT_EQ(palette->alignmentButton(0)->text(), "T");
    palette->alignmentButton(2)->click();
    EXPECT_EQ(box.valignmentType(), 2u);
    // The click changed the vertical alignment only; the horizontal one keeps the 2 set above.
    EXPECT_EQ(box.alignmentType(), 2u);
    palette->changePaletteHeight(true);
    EXPECT_EQ(palette->panel()->height(), TextBoxOperatorController::kExpandedHeight);
    edittest::saveShot(palette->panel(), "palette-expanded.png");
    palette->changePaletteHeight(false);
    EXPECT_EQ(palette->panel()->height(), TextBoxOperatorController::kCollapsedHeight);
}

// Vertical text is typed where and as it will stand: the input box has the box's own shape and
// shows the columns the box draws, the caret across the column where the next character goes.
TEST_F(Palette, VerticalTextIsTypedInItsColumns)
{
    box.endTextBoxEditing();
    box.setIsWritingModeTbRlObj(QStringLiteral("1"));
    // A tall, narrow frame. Seven letters at size 20 fit in its height of 260, so a second column
    // appears only when Return is pressed.
    box.setControlFrame(QRectF(50, 50, 90, 260));
    box.setFontSize(20);
    box.setPageObjectEditing(true);
    TextInputView* input = palette->inputView();
    const double s = canvas.scale();
    // The input box is two pixels larger than the text field on each side, so that edge is taken
    // off before the sizes are compared with the box's own at the canvas scale.
    const QRect field = palette->inputBoxBaseView()->geometry().adjusted(2, 2, -2, -2);
    EXPECT_NEAR(field.width(), 90 * s, 1.5);
    EXPECT_NEAR(field.height(), 260 * s, 1.5);

    QTest::keyClicks(input, "ABCDEFG");
    EXPECT_EQ(box.userText(), "ABCDEFG");
    // What the field shows: one column of ink at its right, much taller than wide.
    const QImage shown = input->viewport()->grab().toImage();
    // The corner pixel stands for the background. Any pixel that differs counts as ink, and the
    // loop grows one rectangle around all of it.
    const QRgb blank = shown.pixel(0, 0);
    QRect ink;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != blank)
                ink |= QRect(x, y, 1, 1);
    edittest::saveShot(palette->inputBoxBaseView(), "vertical-typing.png");
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.height(), 3 * ink.width());
    // Vertical columns start at the right, so the ink of the first one must lie wholly in the
    // right half of the field.
    EXPECT_GT(ink.left(), shown.width() / 2);
    ASSERT_TRUE(input->isVertical());

    // The caret runs down the column; Up and Down move along it.
    const QRectF end = input->verticalCaretRect();
    EXPECT_GT(end.width(), end.height());
    EXPECT_GT(end.left(), field.width() / 2.0);
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->textCursor().position(), 6);
    EXPECT_LT(input->verticalCaretRect().top(), end.top());
    QTest::keyClick(input, Qt::Key_Down);
    EXPECT_EQ(input->verticalCaretRect(), end);

    // Return starts the next column to the left; Right goes back to the first one, Left on.
    QTest::keyClick(input, Qt::Key_Return);
    QTest::keyClicks(input, "H");
    const QRectF second = input->verticalCaretRect();
    // The pitch is the distance between columns in page units, so it is multiplied by the canvas
    // scale to compare with caret positions in pixels.
    const float pitch = box.textView()->verticalLayout(box.controlFrame().size()).pitch;
    EXPECT_NEAR(end.left() - second.left(), pitch * s, 1);
    QTest::keyClick(input, Qt::Key_Right);
    // The caret stood after "H", one letter down the second column. The matching place in the
    // first column is after "A", position 1.
    EXPECT_EQ(input->textCursor().position(), 1) << "the place nearest across the column";
    QTest::keyClick(input, Qt::Key_Left);
    // Seven letters, the line break and "H" make nine, so this is the end of the text again.
    EXPECT_EQ(input->textCursor().position(), 9);

    // A click in the first column's top puts the caret there.
    QTest::mouseClick(input->viewport(), Qt::LeftButton, {}, QPoint(int(end.center().x()), 1));
    EXPECT_EQ(input->textCursor().position(), 0);
    box.endTextBoxEditing();
    // The columns made by Return are kept in the text as ordinary line breaks.
    EXPECT_EQ(box.userText(), "ABCDEFG\nH");
}

TEST_F(Palette, CircularInputGrowsInsteadOfWrapping)
{
    box.endTextBoxEditing();
    box.setIsCircular(true);
    box.setControlFrame(QRectF(200, 150, 200, 40));
    box.prepareDrawing();
    box.setPageObjectEditing(true);
    // The width is taken before typing, since the field is expected to widen as the text grows.
    // The line count of one shows that it did so instead of wrapping.
    const int before = palette->inputView()->width();
    QTest::keyClicks(palette->inputView(), "A long line of text on an arc that is wider than the box");
    EXPECT_GT(palette->inputView()->width(), before);
    EXPECT_EQ(palette->inputView()->document()->lineCount(), 1);
}

// Opens a real project on the edit screen and keeps short ways to its data, canvas and first page.
// Subclasses choose another theme or alter it through the two virtual methods, which SetUp() calls
// before the screen is opened.
class TextScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString project;
        ASSERT_NO_FATAL_FAILURE(edittest::createThemedProject(view, addOn.main, themeAddOn(), &project));
        // The theme has to be altered after the project folder exists and before the screen opens,
        // or the screen would start without the change.
        ASSERT_NO_FATAL_FAILURE(prepareTheme(project));
        edittest::writePhotos(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage(), 4);

        ASSERT_NO_FATAL_FAILURE(edittest::openScreen(view, window, QSize(1100, 800), &screen));
        data = screen->dataManager();
        ASSERT_TRUE(data);
        // What the theme itself allows is noted before the next line switches text editing on for
        // every test. Without this, a test could not tell the theme's setting from the forced one.
        textEditFromTheme = data->textEditEnabled();
        data->setTextEditEnabled(true);
        canvas = screen->pageViewController()->pageScrollView();
        pageId = data->currentEditPageManager()->pageID();
        pageSize = data->currentEditPageManager()->printPreview()->size();
    }
    void TearDown() override
    {
        view.destroyView();
        view.unInitialize();
    }
    virtual QString themeAddOn() const { return QStringLiteral("PhotoLayoutPrint"); }
    virtual void prepareTheme(const QString& /*projectFolder*/) {}

    // Adds the boxes to the page on screen as the user's objects and shows the page again.
    void addBoxes(const QList<QVariantMap>& infos)
    {
        QVariantList order;
        QVariantMap objects;
        int n = 0;
        for (QVariantMap info : infos) {
            // Numbers start at 0 on each call, and boxNumber() and storedInfo() build the same
            // identifier from them. A second call on the same page would therefore reuse the
            // identifiers of the first, so a test passes all its boxes at once.
            const QString id = pageId + kAddedObjectMark + QString::number(n++);
            info.insert(kObjectID, id);
            info.insert(kObjectPageID, pageId);
            info.insert(kObjectEntryName, id);
            order.append(id);
            objects.insert(id, info);
        }
        // The change is keyed by page and holds the stacking order beside the objects themselves,
        // both using the same identifiers.
        const QVariantMap change { { pageId, QVariantMap { { kZOrder, order }, { kEditObjects, objects } } } };
        data->refleshEditableData(EditDataManagerBase::addOrReplacePageObjectsInfo(change, data->editableObjectsInfo()));
        // Showing the page again makes controllers for the new records; until then boxNumber()
        // would not find them.
        screen->pageViewController()->showPreview(0);
        QApplication::processEvents();
    }
    // Gives the live box, or null when the page has no such object or it is not a text box. The
    // page manager keeps ownership, so a pointer may not outlast an undo and has to be fetched
    // again.
    TextBoxViewController* boxNumber(int n) const
    {
        const QString id = pageId + kAddedObjectMark + QString::number(n);
        for (const auto& o : data->currentEditPageManager()->objectControllers())
            if (o->controlID() == id)
                return dynamic_cast<TextBoxViewController*>(o.get());
        return nullptr;
    }
    QPoint onScreen(const QPointF& pagePoint) const
    {
        // Page units become viewport pixels by scaling and then adding the page's corner. Rounding
        // to whole pixels is one reason why the drag tests compare with a tolerance.
        return (canvas->pageRectInViewport().topLeft() + pagePoint * canvas->scale()).toPoint();
    }
    // Reads the stored record, not the live box, so the two can be compared while typing is open.
    // A missing record gives an empty map, which looks the same as a box without text.
    QVariantMap storedInfo(int n) const
    {
        return data->dictionaryObjectInfo(pageId + kAddedObjectMark + QString::number(n), pageId).value_or(QVariantMap());
    }
    void shot(const QString& name) { edittest::saveShot(&window, name); }

    edittest::AddOnFixture addOn;
    edittest::AlertAnswerer answerer;
    edittest::PhotoLayoutView view;
    QWidget window;
    EditViewBaseController* screen = nullptr;
    EditDataManagerBase* data = nullptr;
    PageScrollView* canvas = nullptr;
    QString pageId;
    QSizeF pageSize;
    bool textEditFromTheme = false;
};

TEST_F(TextScreen, StraightBoxIsTypedIntoAndStoredAsOneStep)
{
    const QPointF a(pageSize.width() * 0.1, pageSize.height() * 0.05);
    auto info = TextBoxViewController::createInfoToAdd(2, a, a + QPointF(pageSize.width() * 0.5, 60), pageSize);
    ASSERT_TRUE(info);
    // The size is put in with six decimals, the form in which records hold their numbers.
    info->insert(kFontSize, QString::asprintf("%f", 24.0));
    const QPointF b(pageSize.width() * 0.1, pageSize.height() * 0.6);
    const auto second = TextBoxViewController::createInfoToAdd(2, b, b + QPointF(pageSize.width() * 0.4, 50), pageSize);
    ASSERT_TRUE(second);
    addBoxes({ *info, *second });
    TextBoxViewController* box = boxNumber(0);
    ASSERT_TRUE(box);
    // An empty box shows its prompt on the edit page, while its own text stays empty.
    EXPECT_EQ(box->textToDisplay(), box->requiredInputMesg());
    EXPECT_EQ(box->requiredInputMesg(), "Click to enter text");

    // Editing without a change stores nothing and leaves the default style alone.
    const int steps = data->undoManager()->undoCount();
    const QPoint middle = onScreen(box->controlFrame().center());
    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(box->isEditing());
    TextBoxOperatorController* palette = TextBoxOperatorController::shared();
    ASSERT_TRUE(palette);
    EXPECT_TRUE(palette->inputBoxBaseView()->isVisible());
    // A click near the bottom edge, away from both boxes, is how these tests end an edit.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(QPointF(pageSize.width() / 2, pageSize.height() - 5)));
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(data->undoManager()->undoCount(), steps);
    EXPECT_FALSE(data->defTextInfo());

    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(box->isEditing());
    QTest::keyClicks(palette->inputView(), "Summer 2026");
    palette->changeFontColor(QColor(200, 30, 30));
    shot("text-editing");
    EXPECT_EQ(box->userText(), "Summer 2026");
    // The record changes only when editing ends.
    EXPECT_EQ(storedInfo(0).value(kInputString).toString(), "");
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(QPointF(pageSize.width() / 2, pageSize.height() - 5)));
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(palette->panel()->isVisible());
    EXPECT_EQ(storedInfo(0).value(kInputString).toString(), "Summer 2026");
    // The words and the colour were changed separately, but the whole edit makes a single undo
    // step.
    EXPECT_EQ(data->undoManager()->undoCount(), steps + 1);

    // The colour is the default for the next box drawn.
    ASSERT_TRUE(data->defTextInfo());
    const auto next = TextBoxViewController::createInfoToAdd(2, { 10, 10 }, { 100, 50 }, pageSize);
    const QVariantMap merged = TextBoxViewController::mergeDefaultInfo(data->defTextInfo(), *next);
    EXPECT_EQ(SolidColorArchive::colorFromArchive(merged.value(kFontColor).toByteArray()), QColor(200, 30, 30));

    // Starting on another box ends the first one and stores it.
    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {}, middle);
    // Editing starts with the whole text selected.
    EXPECT_EQ(palette->inputView()->textCursor().selectedText(), "Summer 2026");
    // The End key drops the selection, so the exclamation mark is added to the text. Typed
    // straight away, it would replace all of it.
    QTest::keyClick(palette->inputView(), Qt::Key_End);
    QTest::keyClicks(palette->inputView(), "!");
    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(boxNumber(1)->controlFrame().center()));
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(boxNumber(1)->isEditing());
    EXPECT_EQ(palette->textBoxViewController(), boxNumber(1));
    EXPECT_EQ(storedInfo(0).value(kInputString).toString(), "Summer 2026!");
    // One more step for the first box; starting on the second adds none. As that one is then
    // closed without a change, two undos are enough to return to the empty text.
    EXPECT_EQ(data->undoManager()->undoCount(), steps + 2);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(QPointF(pageSize.width() / 2, pageSize.height() - 5)));

    data->executeUndo();
    data->executeUndo();
    QApplication::processEvents();
    EXPECT_EQ(storedInfo(0).value(kInputString).toString(), "");
    // The box is looked up again, because the earlier pointer may not have survived the undo.
    ASSERT_TRUE(boxNumber(0));
    EXPECT_EQ(boxNumber(0)->userText(), "");
}

// A save of the open work while a box is being typed in holds the words typed: leaving the
// screen (every way out of it and of the program) and a duplicate hand the typing in first.
TEST_F(TextScreen, EverySaveOfTheOpenWorkHasTheTextBeingTyped)
{
    const QPointF a(pageSize.width() * 0.1, pageSize.height() * 0.05);
    const auto info = TextBoxViewController::createInfoToAdd(2, a, a + QPointF(pageSize.width() * 0.5, 60), pageSize);
    ASSERT_TRUE(info);
    addBoxes({ *info });
    const std::shared_ptr<ProjectFileManager> files = view.projectFileManager();
    // Reads the settings of a work straight from disk, so the check sees what was saved and not
    // what is in memory. A file that cannot be opened gives no bytes, and the search for the text
    // then fails.
    const auto settingsOf = [&](const QString& identifier) {
        QFile file(files->pathAddOnXPrintWork() + '/' + identifier + ".lmq/work/ProjectSettings.plist");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    struct Save {
        const char* name;
        // Saves while the typing is open; the identifier of the work saved.
        std::function<QString()> save;
    };
    // Each entry returns the work in which the text must turn up: the open one when leaving, the
    // new copy when duplicating.
    const Save saves[] = {
        { "leaving the screen",
          [&] {
              // Asking whether the view may close is enough to save. The screen itself stays open,
              // which lets the second round type into the same box.
              EXPECT_TRUE(view.canDestroyView());
              return files->currentIdentifier();
          } },
        { "a duplicate",
          [&] {
              QVariantMap copy;
              EXPECT_EQ(view.duplicateProject(&copy, false, nullptr), kStatusOK);
              return copy.value("identifier").toString();
          } },
    };
    int round = 0;
    for (const Save& s : saves) {
        SCOPED_TRACE(s.name);
        TextBoxViewController* box = boxNumber(0);
        ASSERT_TRUE(box);
        QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(box->controlFrame().center()));
        ASSERT_TRUE(box->isEditing());
        // The number differs in each round, so text left on disk by the first save cannot satisfy
        // the second check.
        const QString typed = QStringLiteral("Typed before saving %1").arg(++round);
        QTest::keyClicks(TextBoxOperatorController::shared()->inputView(), typed);
        const QString saved = s.save();
        ASSERT_FALSE(saved.isEmpty());
        EXPECT_TRUE(settingsOf(saved).contains(typed.toUtf8()));
        EXPECT_FALSE(box->isEditing());
    }
}

TEST_F(TextScreen, RingTurnsByDragAndLetsClicksBesideItThrough)
{
    const QPointF c(pageSize.width() / 2, pageSize.height() / 2);
    // The radius is taken from the shorter side, which keeps the ring on the page in either
    // orientation.
    const double R = std::min(pageSize.width(), pageSize.height()) * 0.4;
    // Both ends lie at 0.99 R from the centre, 45 degrees to the left and right of straight up.
    // The middle of the arc therefore points to the top of the page.
    auto info = TextBoxViewController::createInfoToAdd(16, c + QPointF(-R * 0.7, -R * 0.7), c + QPointF(R * 0.7, -R * 0.7),
                                                       pageSize);
    ASSERT_TRUE(info);
    info->insert(kInputString, QStringLiteral("AROUND THE PAGE"));
    info->insert(kFontSize, QString::asprintf("%f", 28.0));
    addBoxes({ *info });
    TextBoxViewController* ring = boxNumber(0);
    ASSERT_TRUE(ring && ring->isCircular() && ring->arcTextView());
    // Angles are brought into one common range before they are compared, since the same direction
    // can be written with a full turn more or less.
    const double before = CorrectRadians(ring->arcTextView()->middleAngle());
    const float outside = ring->arcTextView()->outsideRadius();

    // Inside the box's frame, at its corner beyond the outer circle: the ring is not hit.
    ASSERT_NEAR(CorrectDegrees(ring->controlRotation()), 0, 0.01);
    const QPointF beside = ring->controlFrame().topLeft() + QPointF(3, 3);
    EXPECT_FALSE(ring->hitTest(beside));
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(beside));
    EXPECT_EQ(screen->pageViewController()->tracker()->selectedObject(), nullptr);

    // A click inside the sector starts typing; the ring is turned by its outline band.
    const int steps = data->undoManager()->undoCount();
    const double edge = ring->arcTextView()->outsideRadius();
    const QPointF grab = c + QPointF(0, -edge);
    // The target is on the same circle, half a radian further on. With y growing downwards, that
    // is a clockwise turn. Staying on the circle makes this a pure turn, which is why the radius
    // is expected to stay the same below.
    const QPointF to = c + edge * QPointF(std::cos(before + 0.5), std::sin(before + 0.5));
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, onScreen(grab));
    // The press alone selects the ring, before any movement.
    EXPECT_EQ(screen->pageViewController()->tracker()->selectedObject(), ring);
    QTest::mouseMove(canvas->viewport(), onScreen(to));
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, onScreen(to));
    EXPECT_NEAR(CorrectRadians(ring->arcTextView()->middleAngle()), before + 0.5, 0.02);
    EXPECT_NEAR(ring->arcTextView()->outsideRadius(), outside, 0.01);
    EXPECT_EQ(data->undoManager()->undoCount(), steps + 1);
    shot("arc-selected");

    data->executeUndo();
    QApplication::processEvents();
    ASSERT_TRUE(boxNumber(0));
    // After the undo the arc has its old direction again. The test goes on through boxNumber(0)
    // and no longer uses the pointer taken at the start.
    EXPECT_NEAR(CorrectRadians(boxNumber(0)->arcTextView()->middleAngle()), before, 1e-3);

    // The top handle of the selected ring pulls its outer edge outwards.
    const ArcTextView& view = *boxNumber(0)->arcTextView();
    // The handles belong to a selected ring, so a click on the outline band selects it before the
    // handle is dragged.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(grab));
    ASSERT_TRUE(boxNumber(0)->isPageObjectSelected());
    const double middle = view.middleAngle();
    const QPointF top = c + view.outsideRadius() * QPointF(std::cos(middle), std::sin(middle));
    // Straight outwards along the middle direction by 15 page units, so that only the radius
    // should change and not the angle.
    const QPointF pulled = c + (view.outsideRadius() + 15) * QPointF(std::cos(middle), std::sin(middle));
    QTest::mousePress(canvas->viewport(), Qt::LeftButton, {}, onScreen(top));
    QTest::mouseMove(canvas->viewport(), onScreen(pulled));
    QTest::mouseRelease(canvas->viewport(), Qt::LeftButton, {}, onScreen(pulled));
    ASSERT_TRUE(boxNumber(0));
    EXPECT_NEAR(boxNumber(0)->arcTextView()->outsideRadius(), outside + 15, 1.5);
    EXPECT_NEAR(CorrectRadians(boxNumber(0)->arcTextView()->middleAngle()), before, 1e-3);
}

TEST_F(TextScreen, HorizontalVerticalAndArcTextOnThePageAndInPrint)
{
    const double w = pageSize.width(), h = pageSize.height();
    auto horizontal = TextBoxViewController::createInfoToAdd(2, { w * 0.08, h * 0.04 }, { w * 0.7, h * 0.12 }, pageSize);
    horizontal->insert(kInputString, QStringLiteral("Our summer by the sea"));
    horizontal->insert(kFontSize, QString::asprintf("%f", 26.0));
    horizontal->insert(kShadow, QStringLiteral("1"));
    auto vertical = TextBoxViewController::createInfoToAdd(8, { w * 0.8, h * 0.05 }, { w * 0.95, h * 0.6 }, pageSize);
    // Ideographs, kana, digits and an ellipsis together cover both the upright and the sideways
    // characters of vertical text.
    vertical->insert(kInputString, QString::fromUtf8("\u590f\u306e\u601d\u3044\u51fa 2026\u2026"));
    vertical->insert(kFontSize, QString::asprintf("%f", 24.0));
    const QPointF c(w / 2, h / 2);
    const double R = std::min(w, h) * 0.45;
    // Both ends lie below the centre, in mirrored directions, the first at distance R and the
    // second 40 units nearer. An arc drawn there is reversed, which is checked below.
    auto arc = TextBoxViewController::createInfoToAdd(16, c + QPointF(-R * 0.6, R * 0.8),
                                                      c + (R - 40) * QPointF(0.6, 0.8), pageSize);
    ASSERT_TRUE(horizontal && vertical && arc);
    arc->insert(kInputString, QStringLiteral("HAPPY BIRTHDAY"));
    arc->insert(kFontSize, QString::asprintf("%f", 30.0));
    arc->insert(kOutline, QStringLiteral("1"));
    addBoxes({ *horizontal, *vertical, *arc });
    EXPECT_TRUE(boxNumber(2)->isReverse());
    shot("text-page");

    // The printed page draws the same text: dark pixels inside each box.
    const auto printed = data->makePageManagerAtPageNumber(0, EditPageManagerBase::kStatePrinted);
    ASSERT_TRUE(printed);
    // The objects are arranged before the image is taken, because this page manager was made only
    // for printing and has not been shown on a screen.
    printed->arrangeObjects();
    // The image has twice the page's size, and for that reason the helper below doubles each page
    // rectangle before it looks at pixels.
    const QImage image = printed->printPreview()->imageWithSize(pageSize * 2);
    if (const QString dir = qEnvironmentVariable("LUMENO_EDITOR_SHOT_DIR"); !dir.isEmpty())
        image.save(dir + "/text-print.png");
    const auto darkIn = [&](const QRectF& pageRect) {
        int dark = 0;
        // Clipped to the image so that a box reaching over the page's edge does not lead to
        // reading pixels outside it.
        const QRect r = QRectF(pageRect.topLeft() * 2, pageRect.size() * 2).toRect() & image.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    EXPECT_GT(darkIn(QRectF(w * 0.08, h * 0.04, w * 0.62, h * 0.08)), 100);
    EXPECT_GT(darkIn(QRectF(w * 0.8, h * 0.05, w * 0.15, h * 0.55)), 100);
    EXPECT_GT(darkIn(boxNumber(2)->arcTextView()->path(1).boundingRect()), 100);
}

TEST_F(TextScreen, InputBoxIsBroughtIntoView)
{
    const double w = pageSize.width(), h = pageSize.height();
    // Takes 96 percent of the page's width. Once zoomed in it cannot fit across the view, unlike
    // the small box in the corner.
    auto wide = TextBoxViewController::createInfoToAdd(2, { w * 0.02, h * 0.4 }, { w * 0.98, h * 0.6 }, pageSize);
    auto corner = TextBoxViewController::createInfoToAdd(2, { w * 0.8, h * 0.85 }, { w * 0.95, h * 0.95 }, pageSize);
    ASSERT_TRUE(wide && corner);
    addBoxes({ *wide, *corner });
    const QRect visible = canvas->viewport()->rect();

    // Zoomed in with the corner box out of sight: editing scrolls to it.
    canvas->setIsFitting(false);
    canvas->setScale(canvas->fitScale() * 2.5);
    canvas->setPreviewCenter(QPointF(w * 0.2, h * 0.2));
    canvas->arrangeAtScaleChanging();
    QApplication::processEvents();
    TextBoxViewController* small = boxNumber(1);
    ASSERT_TRUE(small);
    // Makes sure that the box really is out of sight, or the check after editing starts would pass
    // without any scrolling.
    EXPECT_FALSE(visible.contains(onScreen(small->controlFrame().center())));
    // No box has been edited through the mouse here, so there may be no palette yet, and the box
    // needs one when editing starts.
    if (!TextBoxOperatorController::shared())
        new TextBoxOperatorController(canvas);
    // Editing is started by a direct call, because a box outside the visible area cannot be
    // double-clicked.
    small->setPageObjectEditing(true);
    TextBoxOperatorController* palette = TextBoxOperatorController::shared();
    ASSERT_TRUE(palette);
    EXPECT_TRUE(visible.contains(palette->inputBoxBaseView()->geometry()));
    small->endTextBoxEditing();

    // A box wider than the visible area makes the canvas zoom out until it fits.
    const double zoomed = canvas->scale();
    // Scrolling alone cannot show the wide box at this zoom, so the scale has to drop as well.
    boxNumber(0)->setPageObjectEditing(true);
    EXPECT_LT(canvas->scale(), zoomed);
    EXPECT_TRUE(visible.contains(palette->inputBoxBaseView()->geometry()));
    boxNumber(0)->endTextBoxEditing();
}

// A card theme whose page holds a layout text element.
class CardTextScreen : public TextScreen {
protected:
    QString themeAddOn() const override { return QStringLiteral("CardPrint"); }
    // The theme lets the user edit its text.
    void prepareTheme(const QString& projectFolder) override
    {
        QDirIterator it(projectFolder, { QStringLiteral("theme.xml") }, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(it.hasNext());
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString xml = QString::fromUtf8(file.readAll());
        file.close();
        // The new element goes in just before the last closing tag, which keeps it inside the
        // root. A file without that tag gives -1 and stops the test here.
        const qsizetype end = xml.lastIndexOf(QLatin1String("</theme>"));
        ASSERT_GT(end, 0);
        xml.insert(end, QLatin1String("<textboxInfo enableEdit=\"YES\"/>\n"));
        // The same file is opened again for writing and emptied first, so nothing of the old text
        // is left behind the new.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml.toUtf8());
    }
};

TEST_F(CardTextScreen, LayoutTextIsAnEditableTextBox)
{
    TextBoxViewController* message = nullptr;
    // This box comes from the theme's layout and not from addBoxes(), so it is found by its entry
    // name; boxNumber() knows only the added ones.
    for (const auto& o : data->currentEditPageManager()->objectControllers())
        if (auto* text = dynamic_cast<TextBoxViewController*>(o.get()); text && text->entryName() == "message")
            message = text;
    ASSERT_TRUE(message);
    // This is the value noted before SetUp() forced editing on, so it proves that the element
    // written into the theme was read.
    EXPECT_TRUE(textEditFromTheme);
    EXPECT_EQ(message->userText(), "Best wishes");
    EXPECT_EQ(message->alignmentType(), 1u);
    EXPECT_EQ(message->valignmentType(), 1u);
    EXPECT_EQ(message->fontColor(), QColor(0x1E, 0x32, 0x50));
    EXPECT_FALSE(message->isCircular());
    // The record sits among the template's objects, so the stored text is read from there at the
    // end and not with storedInfo().
    ASSERT_TRUE(data->dictionaryTemplateObjectInfo(message->controlID(), pageId));

    QTest::mouseDClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(message->controlFrame().center()));
    ASSERT_TRUE(message->isEditing());
    // Editing begins with all the text selected, so these words replace "Best wishes" and are not
    // added to it.
    QTest::keyClicks(TextBoxOperatorController::shared()->inputView(), "Happy holidays");
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, onScreen(QPointF(2, 2)));
    EXPECT_FALSE(message->isEditing());
    EXPECT_EQ(data->dictionaryTemplateObjectInfo(message->controlID(), pageId)->value(kInputString).toString(),
              "Happy holidays");
    shot("card-text");
}

} // namespace
