// The PDF viewer in a window: the layouts of one page, many pages and a page that does not
// render, the page bar and its number field, and the files it leaves to the picture viewer.
#include "ViewerFixture.h"

#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXHUDSlider.h"
#include "controls/preview/GXCenteringView.h"
#include "controls/preview/GXTrimmingFrame.h"
#include "controls/text/GXNumberField.h"
#include "common/util/GXNumberFormatter.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace viewertest;

namespace {

// The helpers find the viewer's widgets by object name, so a widget renamed in the viewer has to
// be renamed here too.
class PdfTest : public ViewerTest {
protected:
    // The page count is part of the file name, so pdf(12) and pdf(100) can lie side by side in one
    // test, while a second call with the same count writes the same path again. A failed write is
    // recorded here, but the path is still returned.
    QString pdf(int pages)
    {
        const QString path = libraryFile(QStringLiteral("doc%1.pdf").arg(pages));
        EXPECT_TRUE(fixtures::writePdf(path, pages));
        return path;
    }
    // Gives the zero-based index of the selected thumbnail, or -1 when none or several are
    // selected. Comparing the result with a page therefore also checks that exactly one is
    // selected.
    qint32 selected(const Caller& caller)
    {
        const auto* list = caller.find<GXCollectionView>("pdfCollectionView");
        const GXIndexSet indexes = const_cast<GXCollectionView*>(list)->layoutManager()->selectedIndexes();
        return indexes.size() == 1 ? *indexes.begin() : -1;
    }
    bool enabled(const Caller& caller, const char* button)
    {
        return caller.find<GXHUDButton>(QLatin1String(button))->isEnabled();
    }
    void enterPage(const Caller& caller, const QString& text)
    {
        auto* field = caller.find<GXNumberField>("numField");
        field->setFocus();
        // Without this the typed digits would join the number already in the field: 7 typed after
        // 12 would not read as 7.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

} // namespace

TEST_F(PdfTest, OnePageHasNoThumbnailColumn)
{
    Caller caller;
    ASSERT_TRUE(caller.open({pdf(1)}));
    ASSERT_EQ(caller.viewerKind(), QStringLiteral("pdf"));
    QWidget* area = caller.find<QWidget>("oDetailPlaceHolderView");
    EXPECT_FALSE(caller.find<QWidget>("pdfCollectionView")->isVisible());
    EXPECT_FALSE(caller.find<QWidget>("verticalSeparator")->isVisible());
    EXPECT_TRUE(caller.find<QWidget>("pdfPageButtonView")->isVisible());
    EXPECT_EQ(area->x(), 0) << "the page area starts at the left edge";
    // The only page is both the first and the last, so neither direction has anywhere to go.
    for (const char* button : {"moveFirstButton", "movePreviousButton", "moveNextButton", "moveLastButton"})
        EXPECT_FALSE(enabled(caller, button)) << button;
    auto* field = caller.find<GXNumberField>("numField");
    EXPECT_EQ(field->text(), QStringLiteral("1"));
    EXPECT_EQ(field->maxValue(), 1);
    EXPECT_EQ(static_cast<GXNumberFormatter*>(field->formatter())->maxLength(), 1);
    EXPECT_TRUE(caller.find<GXCenteringView>("centeringView")->fit());
    EXPECT_GT(caller.find<GXCenteringView>("centeringView")->actualSize().width(), 100);
}

TEST_F(PdfTest, PageBarAndNumberFieldOfManyPages)
{
    Caller caller;
    // The second file serves the arrow key at the end. Its page count has one digit more, so a
    // length limit left over from the first file would show.
    ASSERT_TRUE(caller.open({pdf(12), pdf(100)}));
    EXPECT_TRUE(caller.find<QWidget>("pdfCollectionView")->isVisible());
    EXPECT_TRUE(caller.find<QWidget>("verticalSeparator")->isVisible());
    EXPECT_GT(caller.find<QWidget>("oDetailPlaceHolderView")->x(), 0);
    auto* field = caller.find<GXNumberField>("numField");
    EXPECT_EQ(static_cast<GXNumberFormatter*>(field->formatter())->maxLength(), 2);
    EXPECT_EQ(caller.find<QLabel>("oTotalPageText")->text(), QStringLiteral("/ 12"));

    // The steps share one viewer and each starts from the page the previous one left, so their
    // order matters. The text is a page number counted from 1, the expected page an index counted
    // from 0.
    struct Step {
        const char* button; // or null: enter `text`
        const char* text;
        qint32 page;
    };
    // Typing 12 selects index 11, the last page, and the next button then stays there. 13 is past
    // the end and leaves 11, while 0 is below the range and lands on index 0.
    const Step steps[] = {
        {nullptr, "12", 11}, {"moveNextButton", nullptr, 11}, {nullptr, "13", 11}, {nullptr, "0", 0},
        {"moveNextButton", nullptr, 1}, {"moveLastButton", nullptr, 11}, {"movePreviousButton", nullptr, 10},
        {"moveFirstButton", nullptr, 0}, {nullptr, "7", 6},
    };
    for (const Step& s : steps) {
        if (s.button)
            caller.find<GXHUDButton>(QLatin1String(s.button))->click();
        else
            enterPage(caller, QLatin1String(s.text));
        EXPECT_EQ(selected(caller), s.page) << (s.button ? s.button : s.text);
        // The field is checked after rejected numbers too: it reads 12 after 13 was entered, and 1
        // after 0.
        EXPECT_EQ(field->text(), QString::number(s.page + 1));
        EXPECT_EQ(enabled(caller, "moveFirstButton"), s.page != 0);
        EXPECT_EQ(enabled(caller, "movePreviousButton"), s.page != 0);
        EXPECT_EQ(enabled(caller, "moveNextButton"), s.page != 11);
        EXPECT_EQ(enabled(caller, "moveLastButton"), s.page != 11);
    }
    // The arrows in the page area step through the files, not the pages.
    caller.pressKey(Qt::Key_Right);
    EXPECT_EQ(caller.frame()->getSelectedIndex(), 1);
    // The last step left index 6 selected, so 0 shows that the new file opens at its own first
    // page.
    EXPECT_EQ(selected(caller), 0);
    EXPECT_EQ(static_cast<GXNumberFormatter*>(caller.find<GXNumberField>("numField")->formatter())->maxLength(), 3);
    caller.pressKey(Qt::Key_Space);
    EXPECT_EQ(caller.closes.size(), 1);
}

TEST_F(PdfTest, FilesThePageLibraryRejectsGoToThePictureViewer)
{
    // Both bad files begin with a PDF header, so the header alone does not decide which viewer
    // opens.
    const QString damaged = libraryFile(QStringLiteral("damaged.pdf"));
    ASSERT_TRUE(testsupport::writeFile(damaged, "%PDF-1.4\nnot really\n"));
    // This one has a catalog and a page tree, but the tree holds no pages.
    const QString empty = libraryFile(QStringLiteral("empty.pdf"));
    ASSERT_TRUE(testsupport::writeFile(empty, "%PDF-1.4\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
                                              "2 0 obj <</Type/Pages/Kids[]/Count 0>> endobj\n"
                                              "trailer <</Root 1 0 R>>\n%%EOF\n"));
    const QString capitals = libraryFile(QStringLiteral("LETTER.PDF"));
    ASSERT_TRUE(fixtures::writePdf(capitals, 2));
    struct Case {
        QString path;
        const char* kind;
    };
    for (const Case& c : {Case {damaged, "picture"}, Case {empty, "picture"}, Case {capitals, "pdf"}}) {
        Caller caller;
        ASSERT_TRUE(caller.open({c.path}));
        EXPECT_EQ(caller.viewerKind(), QLatin1String(c.kind)) << c.path.toStdString();
        if (QLatin1String(c.kind) == QLatin1String("picture")) {
            // The size of the failure image, which shows that nothing of the file itself was
            // drawn.
            EXPECT_EQ(caller.find<GXCenteringView>("centeringView")->actualSize(), QSizeF(128, 128));
        }
    }
}
