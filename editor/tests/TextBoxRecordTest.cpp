// Text box records: what a box stores, what it takes from a layout's text element and from a
// stored record, the style carried to the next box, and new boxes drawn with each text tool.
#include "editor/model/EditDataKeys.h"
#include "editor/model/SolidColorArchive.h"
#include "editor/objects/PasteShift.h"
#include "editor/objects/TextBoxViewController.h"

#include "platform/core/GeometryStrings.h"

#include <gtest/gtest.h>

namespace {

using namespace textkeys;
using namespace editkeys;

// Exercises TextBoxViewController without a screen, through the key and value records it reads and
// writes. A box built by the helper below is filled by setControlInfoWithLayout() or
// setControlInfoWithProject(), then checked through its getters or through the record
// controlInfo() returns. The style tests chain static calls instead: createDefaultInfo() reduces
// one box's record to a style, createInfoToAdd() makes the record of a drawn box, and
// mergeDefaultInfo() joins the two. The holder passed in owns the box, so it must outlive the
// plain pointer returned.
TextBoxViewController* newBox(std::unique_ptr<TextBoxViewController>& holder)
{
    holder = std::make_unique<TextBoxViewController>();
    holder->initWithFrame(QRectF(10, 20, 200, 50), QRectF(0, 0, 595, 842), nullptr, TextBoxViewController::kObjType);
    return holder.get();
}

TEST(TextBoxRecord, DefaultsAreWrittenInTheStoredForms)
{
    std::unique_ptr<TextBoxViewController> holder;
    const QVariantMap info = newBox(holder)->controlInfo();
    // Numbers are stored as text with six decimals, and the comparison is on text, so "12" would
    // fail here although it means the same size.
    EXPECT_EQ(info.value(kFontSize).toString(), "12.000000");
    EXPECT_EQ(info.value(kOpacity).toString(), "1.000000");
    // An untouched box stores 100, which is none of the values 0, 1 and 2 that the other tests use
    // for left, centre and right.
    EXPECT_EQ(info.value(kAlignment).toString(), "100");
    EXPECT_EQ(info.value(kFontName).toString(), "Helvetica");
    // The flags have to be present and "0". A key left out would read as an empty string and fail.
    for (const QString& key : { kBold, kItalic, kOutline, kShadow, kWritingMode, kFill, kIsCircular, kIsReverse })
        EXPECT_EQ(info.value(key).toString(), "0") << key.toStdString();
    EXPECT_EQ(SolidColorArchive::colorFromArchive(info.value(kBackgroundColor).toByteArray()), QColor(Qt::white));
    EXPECT_EQ(SolidColorArchive::colorFromArchive(info.value(kFontColor).toByteArray()), QColor(Qt::black));
}

TEST(TextBoxRecord, LayoutAttributesMapToTheBox)
{
    // Rows are filled by position, so the order of these fields matters: eight flags, then the two
    // alignments. Each row lists the full expected state, which also catches an attribute that
    // changes something it should not.
    struct Case {
        const char* name;
        QVariantMap attributes;
        bool circular, reverse, outline, shadow, bold, italic, vertical, fill;
        quint32 alignment, valignment;
    };
    // Layout codes differ from the box's own. For text-align, 1, 2 and 3 become 0, 2 and 1 (left,
    // right, centre), while vertical-align 2 and 3 become 1 and 2. Codes outside the known ones,
    // such as 7, fall back to 0. A vertical box with no text-align gets 2, but an explicit left
    // still gives 0.
    const Case cases[] = {
        { "circular reversed", { { "text-circular", 2 } }, true, true, false, false, false, false, false, false, 0, 0 },
        { "circular", { { "text-circular", "1" } }, true, false, false, false, false, false, false, false, 0, 0 },
        { "circular ignored", { { "text-circular", 3 } }, false, false, false, false, false, false, false, false, 0, 0 },
        { "both effects", { { "text-effect", 3 } }, false, false, true, true, false, false, false, false, 0, 0 },
        { "shadow only", { { "text-effect", 2 } }, false, false, false, true, false, false, false, false, 0, 0 },
        { "vertical unaligned", { { "writing-mode", 2 } }, false, false, false, false, false, false, true, false, 2, 0 },
        { "vertical left", { { "writing-mode", 2 }, { "text-align", 1 } }, false, false, false, false, false, false, true,
          false, 0, 0 },
        { "centre, bottom", { { "text-align", 3 }, { "vertical-align", 3 } }, false, false, false, false, false, false,
          false, false, 1, 2 },
        { "right, middle", { { "text-align", 2 }, { "vertical-align", 2 } }, false, false, false, false, false, false,
          false, false, 2, 1 },
        { "odd align", { { "text-align", 7 } }, false, false, false, false, false, false, false, false, 0, 0 },
        { "bold italic", { { "font-weight", 2 }, { "font-style", 2 } }, false, false, false, false, true, true, false,
          false, 0, 0 },
        { "background", { { "background-color", QColor(Qt::red) } }, false, false, false, false, false, false, false,
          true, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each row keeps values set by an earlier row from showing up in a later
        // one.
        std::unique_ptr<TextBoxViewController> holder;
        TextBoxViewController* box = newBox(holder);
        box->setControlInfoWithLayout(c.attributes);
        EXPECT_EQ(box->isCircular(), c.circular);
        EXPECT_EQ(box->isReverse(), c.reverse);
        EXPECT_EQ(box->isOutline(), c.outline);
        EXPECT_EQ(box->isShadow(), c.shadow);
        EXPECT_EQ(box->isBold(), c.bold);
        EXPECT_EQ(box->isItalic(), c.italic);
        EXPECT_EQ(box->isWritingModeTbRl(), c.vertical);
        EXPECT_EQ(box->isFill(), c.fill);
        EXPECT_EQ(box->alignmentType(), c.alignment);
        EXPECT_EQ(box->valignmentType(), c.valignment);
    }
}

TEST(TextBoxRecord, LayoutElementBecomesARecordThatRoundTrips)
{
    const QVariantMap layout { { kObjectOrigin, "{30, 40}" }, { kObjectSize, "{120, 60}" },
                               { kObjectRotate, "15.000000" }, { kObjectEntryName, "title" } };
    const QVariantMap attributes { { kObjectID, "T1" },          { "textValue", "Summer" },
                                   { "font-family", "Liberation Serif" }, { "font-size", 18.5 },
                                   { "color", QColor(10, 120, 200) } };
    // The first map supplies the placement and the entry name, the second the text and its style,
    // and the last argument the page. The number 18.5 given for the size comes out in the stored
    // form "18.500000".
    const QVariantMap info = TextBoxViewController::createTextBoxInfo(layout, attributes, "P1");
    EXPECT_EQ(info.value(kObjectID).toString(), "T1");
    EXPECT_EQ(info.value(kObjectPageID).toString(), "P1");
    EXPECT_EQ(info.value(kObjectEntryName).toString(), "title");
    EXPECT_EQ(info.value(kFontSize).toString(), "18.500000");
    EXPECT_EQ(info.value(kObjectRotate).toString(), "15.000000");

    std::unique_ptr<TextBoxViewController> holder;
    TextBoxViewController* box = newBox(holder);
    box->setControlInfoWithProject(info);
    EXPECT_EQ(box->userText(), "Summer");
    EXPECT_EQ(box->fontName(), "Liberation Serif");
    EXPECT_EQ(box->fontColor(), QColor(10, 120, 200));
    EXPECT_EQ(box->controlFrame(), QRectF(30, 40, 120, 60));
    // Comparing whole records proves more than the getters do: reading the record and writing it
    // again adds no key, loses none and keeps each value's text form, down to the "15.000000" of
    // the rotation.
    EXPECT_EQ(box->controlInfo(), info);

    // Missing keys and a colour that does not read keep what the box has.
    box->setControlInfoWithProject({ { kFontColor, QByteArray("not a colour") }, { kInputString, "Winter" } });
    EXPECT_EQ(box->fontColor(), QColor(10, 120, 200));
    EXPECT_EQ(box->fontName(), "Liberation Serif");
    EXPECT_EQ(box->userText(), "Winter");
}

TEST(TextBoxRecord, DefaultStyleCarriesAlignmentAcrossWritingModes)
{
    std::unique_ptr<TextBoxViewController> holder;
    TextBoxViewController* vertical = newBox(holder);
    // A vertical-align of 3 is stored as 2, the bottom. In a vertical box this is the choice that
    // is carried on, not the horizontal alignment.
    vertical->setControlInfoWithLayout({ { "writing-mode", 2 }, { "vertical-align", 3 }, { "textValue", "x" } });
    vertical->setFontColor(Qt::red);
    const auto defaults = TextBoxViewController::createDefaultInfo(vertical->controlInfo());
    ASSERT_TRUE(defaults);
    // The choice travels under a key of its own because the source box's writing mode, which tells
    // whether it meant left to right or top to bottom, is dropped from the defaults.
    EXPECT_EQ(defaults->value(kDefaultAlignment).toString(), "2");
    // These keys belong to one particular box: its place, identity, words and shape. Left in the
    // defaults, they could overwrite those of the next box when the records are merged.
    for (const QString& gone : { kObjectOrigin, kObjectID, kInputString, kWritingMode, kAlignment, kValignment,
                                 kIsCircular, kIsReverse, kObjectType })
        EXPECT_FALSE(defaults->contains(gone)) << gone.toStdString();
    EXPECT_FALSE(TextBoxViewController::createDefaultInfo(std::nullopt));

    // The bottom choice of a vertical box becomes right for a horizontal one, and the other way.
    const auto horizontal = TextBoxViewController::createInfoToAdd(2, { 10, 10 }, { 110, 60 }, { 595, 842 });
    ASSERT_TRUE(horizontal);
    const QVariantMap merged = TextBoxViewController::mergeDefaultInfo(defaults, *horizontal);
    EXPECT_EQ(merged.value(kAlignment).toString(), "2");
    EXPECT_EQ(merged.value(kValignment).toString(), "0");
    // The carrying key is used up by the merge and must not reach a stored record.
    EXPECT_FALSE(merged.contains(kDefaultAlignment));
    EXPECT_EQ(SolidColorArchive::colorFromArchive(merged.value(kFontColor).toByteArray()), QColor(Qt::red));

    QVariantMap fromHorizontal = *horizontal;
    // Now the other way: centre (1) in a horizontal box becomes middle (1) in a vertical one,
    // whose horizontal alignment stays at the 2 that new vertical boxes start with.
    fromHorizontal.insert(kAlignment, "1");
    const auto verticalNew = TextBoxViewController::createInfoToAdd(8, { 10, 10 }, { 60, 200 }, { 595, 842 });
    ASSERT_TRUE(verticalNew);
    const QVariantMap mergedVertical = TextBoxViewController::mergeDefaultInfo(
        TextBoxViewController::createDefaultInfo(fromHorizontal), *verticalNew);
    EXPECT_EQ(mergedVertical.value(kValignment).toString(), "1");
    EXPECT_EQ(mergedVertical.value(kAlignment).toString(), "2");
    // With no defaults yet, the new record passes through unchanged.
    EXPECT_EQ(TextBoxViewController::mergeDefaultInfo(std::nullopt, *horizontal), *horizontal);
}

TEST(TextBoxRecord, EachTextToolMakesItsKindOfBox)
{
    const QSizeF page(595, 842);
    // The drag runs from bottom right to top left, yet the origin stored is the top left corner,
    // {10, 10}. The direction of a drag does not matter for a straight box.
    const auto horizontal = TextBoxViewController::createInfoToAdd(4, { 110, 60 }, { 10, 10 }, page);
    ASSERT_TRUE(horizontal);
    EXPECT_EQ(horizontal->value(kObjectOrigin).toString(), platform::stringFromPoint({ 10, 10 }));
    EXPECT_EQ(horizontal->value(kObjectType).toString(), "32");
    EXPECT_EQ(horizontal->value(kWritingMode).toString(), "0");
    EXPECT_EQ(horizontal->value(kAlignment).toString(), "0");
    const auto vertical = TextBoxViewController::createInfoToAdd(8, { 10, 10 }, { 60, 200 }, page);
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->value(kWritingMode).toString(), "1");
    EXPECT_EQ(vertical->value(kAlignment).toString(), "2");
    // Both ends lie above the page's centre, which is at y 421, and the arc is not reversed. A
    // drag below the centre gives a reversed one, as the page and print test in
    // TextEditingTest.cpp shows.
    const auto arc = TextBoxViewController::createInfoToAdd(16, { 200, 200 }, { 400, 200 }, page);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->value(kIsCircular).toString(), "1");
    EXPECT_EQ(arc->value(kIsReverse).toString(), "0");
    // A drag of zero width makes no box, so callers have to test the result before using it.
    EXPECT_FALSE(TextBoxViewController::createInfoToAdd(2, { 10, 10 }, { 10, 90 }, page));
}

TEST(TextBoxRecord, LatinRunsLieSidewaysInVerticalText)
{
    // Three letters, two ideographs, an ellipsis and two digits.
    const QString text = QString::fromUtf8("abc\u6f22\u5b57\u202612");
    // Pairs are start and length. The letters take 0 to 2, the ideographs at 3 and 4 stay upright,
    // and the ellipsis at 5 joins the digits at 6 and 7 in one run of three.
    const QList<QPair<int, int>> expected { { 0, 3 }, { 5, 3 } };
    EXPECT_EQ(TextBoxViewController::sidewaysRuns(text), expected);

    std::unique_ptr<TextBoxViewController> holder;
    TextBoxViewController* box = newBox(holder);
    box->setIsWritingModeTbRlObj(QStringLiteral("1"));
    const TextBoxAttributedString a = box->attributedStringFromString(text);
    EXPECT_TRUE(a.verticalForms);
    EXPECT_EQ(a.sideways, expected);
    box->setIsWritingModeTbRlObj(QStringLiteral("0"));
    box->setAlignmentType(2);
    EXPECT_EQ(box->attributedStringFromString(text).alignment, Qt::AlignRight);
    // The same text has no sideways runs once the box is horizontal, so the runs depend on the
    // writing mode and not on the text alone.
    EXPECT_TRUE(box->attributedStringFromString(text).sideways.isEmpty());
}

TEST(TextBoxRecord, PasteShiftGrowsWithThePage)
{
    // Turns millimetres into points, at 72 points to an inch of 25.4 mm: 55 mm is about 155.9
    // points.
    const auto mm = [](double v) { return float(v * 72 / 25.4); };
    struct Case {
        double side, shift;
    };
    // The four pairs lie on one straight line, 2.5 mm more shift for every 137 mm of side. From 55
    // to 192 the shift goes from 2 to 4.5, and from 329 to 603, twice the distance, from 7 to 12.
    for (const Case& c : { Case { 55, 2 }, Case { 192, 4.5 }, Case { 329, 7 }, Case { 603, 12 } })
        EXPECT_NEAR(CalcOneItemShiftLength(mm(c.side)), mm(c.shift), 1e-3) << c.side;
    QPointF p(10, 20);
    // The point is moved in place, by the same amount on both axes.
    ShiftPoint(5.5f, &p);
    EXPECT_EQ(p, QPointF(15.5, 25.5));
}

} // namespace
