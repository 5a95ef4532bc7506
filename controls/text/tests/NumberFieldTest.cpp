// Number fields clamp while typing and choose what to show when editing ends; range fields
// normalise page ranges.
#include "TextFixture.h"

#include "common/util/GXNumberFormatter.h"
#include "common/util/GXRangeFormatter.h"
#include "controls/text/GXNumberField.h"
#include "controls/text/GXRangeField.h"

#include <QLocale>

namespace {

// Records what the field reports, in order, so that a test can compare whole sequences. An empty
// optional in a list stands for a report without a value.
struct Values : GXNumberFieldDelegate {
    QList<std::optional<double>> changed;
    QList<std::optional<double>> edited;
    void fieldChanged(GXNumberField*, std::optional<double> v) override { changed << v; }
    void fieldEdited(GXNumberField*, std::optional<double> v) override { edited << v; }
};

// Every test starts with the range 1 to 99 and the text 5. The 5 matters: it is the previous value
// that the tests expect to see again after a rejected input.
struct NumberField : testing::Test {
    FieldWindow<GXNumberField> w;
    Values values;
    GXNumberFormatter formatter;
    void SetUp() override
    {
        w.field->setFormatter(&formatter);
        w.field->setMinValue(1);
        w.field->setMaxValue(99);
        w.field->setDelegate(&values);
        w.field->setText(QStringLiteral("5"));
    }
    // Runs one complete edit. typeAll selects the old text first, so the new text replaces it, and
    // moving the focus to the other line edit is what ends the editing.
    void edit(const QString& text)
    {
        w.focusField();
        w.typeAll(text);
        w.other->setFocus();
        w.settle();
    }
};

// The text and the value differ while typing: 150 stays visible, but the value is already 99. Only
// the loss of focus rewrites the text to 99. The single entry in edited shows that neither the
// setup nor the keystrokes count as a finished edit.
TEST_F(NumberField, ClampsWhileTypingAndShowsTheClampedValueAtTheEnd)
{
    w.focusField();
    w.typeAll(QStringLiteral("150"));
    EXPECT_EQ(w.field->text(), QStringLiteral("150"));
    ASSERT_TRUE(w.field->formattedValue());
    EXPECT_EQ(*w.field->formattedValue(), 99.0);
    EXPECT_EQ(values.changed.last(), std::optional<double>(99.0));
    w.other->setFocus();
    w.settle();
    EXPECT_EQ(w.field->text(), QStringLiteral("99"));
    EXPECT_EQ(values.edited, QList<std::optional<double>>({99.0}));
    EXPECT_EQ(*w.field->previousValue(), 5.0);

    // The lower limit works the same way: 0 is below 1, so 1 is shown.
    edit(QStringLiteral("0"));
    EXPECT_EQ(w.field->text(), QStringLiteral("1"));
}

TEST_F(NumberField, ThePreviousValueReplacesOutOfRangeOrEmptyTextWhenAsked)
{
    w.field->setPreviousValueWhenFormatted(true);
    edit(QStringLiteral("150"));
    EXPECT_EQ(w.field->text(), QStringLiteral("5"));
    // 42 is within the limits and stays. It also becomes the new previous value, which the empty
    // text below falls back on, so the order of these edits matters.
    edit(QStringLiteral("42"));
    EXPECT_EQ(w.field->text(), QStringLiteral("42"));

    // With the two switches swapped, only a text without a value is replaced. Empty text becomes
    // 42, while 150 is neither replaced nor clamped in the display.
    w.field->setPreviousValueWhenFormatted(false);
    w.field->setPreviousValueWhenNonValue(true);
    w.focusField();
    w.field->selectAll();
    QTest::keyClick(w.field, Qt::Key_Backspace);
    w.other->setFocus();
    w.settle();
    EXPECT_EQ(w.field->text(), QStringLiteral("42"));
    edit(QStringLiteral("150"));
    EXPECT_EQ(w.field->text(), QStringLiteral("150")) << "a non-empty text stays as typed";
}

// When the formatter accepts empty text, the field has no value at all instead of one clamped to
// 1, and the text stays empty after editing.
TEST_F(NumberField, AnAcceptedEmptyTextHasNoValue)
{
    formatter.setAcceptsEmpty(true);
    w.focusField();
    w.field->selectAll();
    QTest::keyClick(w.field, Qt::Key_Backspace);
    EXPECT_FALSE(w.field->formattedValue());
    w.other->setFocus();
    w.settle();
    EXPECT_EQ(w.field->text(), QString());
}

TEST(GXNumberField, ShowsTheLocalesDecimalSeparatorAndClampsToZeroWithoutLimits)
{
    // Holds the default locale of the run, which is put back before the last checks. The field was
    // made under the German locale yet then writes 2.5, so it must follow the current default and
    // not the one at its creation.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    GXNumberField field;
    EXPECT_EQ(field.formattedString(2.5), QStringLiteral("2,5"));
    EXPECT_EQ(field.numericValueOf(QStringLiteral("2,5")), 2.5);
    EXPECT_TRUE(field.formattedString(std::nullopt).isNull());
    QLocale::setDefault(saved);
    EXPECT_EQ(field.formattedString(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(field.numericValueOf(QStringLiteral("abc")), 0.0);
}

TEST(GXRangeField, NormalisesEveryTextIntoARangeWithinTheLimits)
{
    // Reversed ends are swapped, a missing end takes the limit on its side, and equal ends shrink
    // to one number. Limits apply as well: 2-0 becomes 2-1 and is then ordered as 1-2. Text
    // without a number gives the whole range, and a third part is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"7", "7"},       {"5-3", "3-5"}, {"0-4", "1-4"},         {"3-", "3-99999"}, {"-", "1-99999"},
        {"4-4", "4"},     {"abc", "1-99999"}, {"2-0", "1-2"},     {"", "1-99999"},   {"0", "1"},
        {"123456", "99999"}, {"-8", "1-8"}, {"2-5-9", "2-5"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(GXRangeField::normalizedRange(QString::fromLatin1(text), 1, 99999), QString::fromLatin1(expected))
            << text;
    // Without a formatter there are no limits.
    GXRangeField field;
    field.removeFormatter();
    field.setText(QStringLiteral("0-12"));
    EXPECT_EQ(field.validateTextValue(), QStringLiteral("0-12"));
}

struct Ranges : GXRangeFieldDelegate {
    QStringList seen;
    void textFieldDidValueChanged(GXRangeField*, const QString& r) override { seen << QStringLiteral("change:") + r; }
    // Answers false on purpose: the test below still expects the end call after it, so the answer
    // does not hold back the end of editing.
    bool textFieldShouldEndEditing(GXRangeField*, const QString& r) override
    {
        seen << QStringLiteral("should:") + r;
        return false;
    }
    void textFieldDidEndEditing(GXRangeField*, const QString& r) override { seen << QStringLiteral("end:") + r; }
};

TEST(GXRangeField, ShowsTheNormalisedRangeWhenEditingEnds)
{
    FieldWindow<GXRangeField> w;
    auto ranges = std::make_shared<Ranges>();
    w.field->setDelegate(ranges);
    // The limit of 20 shows up in the log: after the second key the text is 9- and the open end is
    // reported as 9-20.
    w.field->rangeFormatter()->setMaxValue(20);
    w.focusField();
    QTest::keyClicks(w.field, "9-3x");
    EXPECT_EQ(w.field->text(), QStringLiteral("9-3")) << "the formatter lets only digits and one hyphen through";
    w.other->setFocus();
    w.settle();
    EXPECT_EQ(w.field->text(), QStringLiteral("3-9"));
    // One change for each accepted key, already normalised, and none for the rejected x. The text
    // itself stays 9-3 until the focus leaves.
    EXPECT_EQ(ranges->seen, QStringList({"change:9", "change:9-20", "change:3-9", "should:3-9", "end:3-9"}));
}

} // namespace
