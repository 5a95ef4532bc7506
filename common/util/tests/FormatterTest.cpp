// The length unit converter and the three text-input formatters, by their partial checks and
// through a line edit they are attached to.
#include "common/util/GXNumberFormatter.h"
#include "common/util/GXRangeFormatter.h"
#include "common/util/GXStringFormatter.h"
#include "common/util/LengthUnitConverter.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What a partial check did with a proposed text: accepted it, replaced it, or refused it.
QString outcome(const GXFormatter& formatter, const QString& original, GXTextRange originalSelection,
                const QString& proposed, int cursor)
{
    // A copy goes in because the formatter may rewrite text and selection in place; the untouched
    // proposed text is kept for the comparison below.
    QString text = proposed;
    GXTextRange selection { cursor, 0 };
    // A true result counts as accepted whatever happened to the text, so "accept" alone does not
    // prove it was left unchanged.
    if (formatter.isPartialStringValidProposedSelectedRange(&text, &selection, original, originalSelection, nullptr))
        return QStringLiteral("accept");
    // A false result with the text unchanged is a plain refusal, even if the selection was moved.
    if (text == proposed)
        return QStringLiteral("refuse");
    // The replacement and its cursor share one string, so "=3.14@4" means the text became 3.14
    // with the cursor after its fourth character.
    return QStringLiteral("=") + text + QLatin1Char('@') + QString::number(selection.location);
}

// Plays typing or pasting at the end of the field: for "abcd" plus "XYZ" the old caret is 4 and
// the proposed cursor 7, both counted in QChars, not bytes.
QString typed(const GXFormatter& formatter, const QString& original, const QString& insert)
{
    return outcome(formatter, original, { int(original.size()), 0 }, original + insert, int(original.size() + insert.size()));
}

} // namespace

TEST(LengthUnitConverter, ConvertsThroughTheChain)
{
    LengthUnitConverter a4;
    EXPECT_EQ(a4.dpi(), QSizeF(72, 72));
    a4.setMM(210);
    EXPECT_DOUBLE_EQ(a4.MM10000(), 2100000.0);
    // 210 mm / 25.4 gives 8.2677 inches, and times the default 72 dpi gives 595.2756 pixels.
    EXPECT_NEAR(a4.INCH(), 8.267716535, 1e-9);
    EXPECT_NEAR(a4.PX(), 595.2755905, 1e-6);
    // Points and pixels agree only while the resolution is 72 dpi, so this has to run before
    // setDpi below.
    EXPECT_DOUBLE_EQ(a4.PT(), a4.PX());
    EXPECT_DOUBLE_EQ(a4.INCH(), 2100000.0 / 25.4 * 0.01 * 0.01) << "the factors in the chain's order";
    a4.setDpi(QSizeF(300, 600));
    // Whole pixels are cut off, not rounded: 8.2677 * 600 is 4960.6 and yields 4960. The unequal
    // resolutions also show which axis uses which.
    EXPECT_EQ(a4.PixelsX(), 2480);
    EXPECT_EQ(a4.PixelsY(), 4960);
    EXPECT_EQ(a4.description(), QStringLiteral("2100000(MM10000)"));

    struct Case {
        int type;
        double value;
        double mm10000;
    };
    // 1 inch is 25.4 mm, hence 254000; 72 pixels at 72 dpi are that same inch, and 36 points are
    // half of it. The unknown types 7 and -1 give a length of 0 and still keep the default
    // resolution.
    for (const Case& c : { Case { LengthUnitConverter::kMM, 1, 10000 }, Case { LengthUnitConverter::kMM100, 1, 100 },
                           Case { LengthUnitConverter::kMM1000, 1, 10 }, Case { LengthUnitConverter::kINCH, 1, 254000 },
                           Case { LengthUnitConverter::kINCH100, 1, 2540 }, Case { LengthUnitConverter::kPX, 72, 254000 },
                           Case { LengthUnitConverter::kPT, 36, 127000 }, Case { 7, 5, 0 }, Case { -1, 5, 0 } }) {
        const LengthUnitConverter converter(c.value, c.type);
        EXPECT_NEAR(converter.MM10000(), c.mm10000, 1e-6) << "type " << c.type;
        EXPECT_EQ(converter.dpi(), QSizeF(72, 72));
    }
    // A copy must carry the resolution along with the length, or its pixel values would fall back
    // to 72 dpi.
    LengthUnitConverter copy = a4;
    EXPECT_DOUBLE_EQ(copy.MM(), 210.0);
    EXPECT_EQ(copy.dpi(), QSizeF(300, 600));
}

TEST(NumberFormatter, FiltersDigitsSignAndDecimals)
{
    GXNumberFormatter decimals;
    decimals.setDecimalSeparator(QStringLiteral("."));
    decimals.setAcceptsDecimal(true);
    decimals.setMaxDecimalLength(2);
    GXNumberFormatter signedInts;
    signedInts.setAcceptsMinus(true);
    GXNumberFormatter plain;
    GXNumberFormatter shortField;
    shortField.setMaxLength(3);

    struct Case {
        const GXNumberFormatter* formatter;
        QString text;
        QString expected;
    };
    // Three UTF-8 bytes per digit but one QChar, so the text has size 2 and its cursor stays at 2
    // once the digits become ASCII.
    const QString fullWidthTwelve = QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x92");
    for (const Case& c : {
             // Surplus decimals are trimmed, but a second separator, a minus that is not allowed
             // or not in front, a letter, or a number over the maximum length refuses the whole
             // text. With two decimals, 3.14159 becomes 3.14 and the cursor moves from 7 to 4.
             Case { &decimals, "3.14", "accept" },
             Case { &decimals, "3.14159", "=3.14@4" },
             Case { &decimals, "3.1.4", "refuse" },
             Case { &decimals, fullWidthTwelve, "=12@2" },
             Case { &decimals, "", "accept" },
             Case { &decimals, "-1", "refuse" },
             Case { &signedInts, "-12", "accept" },
             Case { &signedInts, "1-2", "refuse" },
             Case { &signedInts, "1.5", "refuse" },
             Case { &plain, "-12", "refuse" },
             Case { &plain, "12a", "refuse" },
             Case { &shortField, "123", "accept" },
             Case { &shortField, "1234", "refuse" },
         }) {
        EXPECT_EQ(outcome(*c.formatter, QString(), {}, c.text, int(c.text.size())), c.expected) << c.text.toStdString();
    }
}

TEST(StringFormatter, KeepsLimitsInBytesAndCharactersAndDropsControlCharacters)
{
    GXStringFormatter bytes;
    bytes.setMaxByte(10);
    const QString twoByteLetter = QString::fromUtf8("\xC3\xA9");
    // Eight ASCII letters take 8 bytes and the accented one 2, which fills the limit of 10 exactly
    // with only 9 characters.
    EXPECT_EQ(typed(bytes, "abcdefgh", twoByteLetter), "accept") << "10 bytes fit";
    EXPECT_EQ(typed(bytes, "abcdefgh" + twoByteLetter, "x"), "refuse") << "an 11th byte does not";
    // 7 + 2 bytes fit, while the second letter would reach 11 and is dropped whole rather than
    // split. The cursor 8 counts characters, not bytes.
    EXPECT_EQ(typed(bytes, "abcdefg", twoByteLetter + twoByteLetter), "=abcdefg" + twoByteLetter + "@8")
        << "a paste keeps the whole characters that fit";

    GXStringFormatter characters;
    characters.setMaxLength(6);
    // The selection { 2, 2 } covers "cd". The proposal is 7 long against a limit of 6, so the
    // inserted XYZ loses its Z and the cursor goes from 5 to 4; cutting the end of the field
    // instead would give "abXYZe".
    EXPECT_EQ(outcome(characters, "abcdef", { 2, 2 }, "abXYZef", 5), "=abXYef@4")
        << "pasting over cd keeps the paste's head, not a piece of its tail";
    // With no room left nothing of the insert survives, which is a refusal and not a replacement;
    // the next case has room for two of three letters.
    EXPECT_EQ(typed(characters, "abcdef", "g"), "refuse");
    EXPECT_EQ(typed(characters, "abcd", "XYZ"), "=abcdXY@6");

    GXStringFormatter control;
    EXPECT_EQ(outcome(control, "", {}, "ab\ncd", 5), "=ab@2") << "a line break ends the text";
    EXPECT_EQ(outcome(control, "", {}, QString("a") + QChar(7) + "b", 3), "=ab@2") << "a bell is dropped";
    // Trimming "abcdX\nY" to 6 characters would still leave the line break at the end, so the
    // control character rule has to apply as well, leaving 5.
    EXPECT_EQ(outcome(characters, "abcd", { 4, 0 }, "abcdX\nY", 7), "=abcdX@5") << "what is left of a paste is filtered too";
    GXStringFormatter permissive;
    permissive.setAcceptsControlCode(true);
    EXPECT_EQ(outcome(permissive, "", {}, "ab\ncd", 5), "accept");

    QVariant value;
    EXPECT_TRUE(control.getObjectValue(&value, QString(), nullptr));
    control.setAcceptsEmpty(true);
    EXPECT_FALSE(control.getObjectValue(&value, QString(), nullptr));
    EXPECT_TRUE(control.getObjectValue(&value, "x", nullptr));
    EXPECT_EQ(value.toString(), "x");
}

TEST(RangeFormatter, TakesOneNumberOrTwoJoinedByAHyphen)
{
    GXRangeFormatter range;
    // The defaults belong together: 99999 is the largest number that five digits can hold.
    EXPECT_EQ(range.maxValue(), 99999);
    EXPECT_EQ(range.minValue(), 1);
    EXPECT_EQ(range.maxValueLength(), 5);
    const QString fullWidthRange = QString::fromUtf8("\xEF\xBC\x91-\xEF\xBC\x93");
    struct Case {
        QString text;
        int cursor;
        QString expected;
    };
    // "1-" must pass, since it is a stage on the way to typing "1-10". The text "x-5" passes with
    // the cursor behind the 5 and fails with it behind the x, so the answer depends on the side of
    // the hyphen the cursor is on. Six digits exceed the maximum length of five.
    for (const Case& c : { Case { "1-10", 4, "accept" }, Case { "1-2-3", 5, "refuse" }, Case { "123456", 6, "refuse" },
                           Case { fullWidthRange, 3, "=1-3@3" }, Case { "12a", 3, "refuse" }, Case { "1-", 2, "accept" },
                           Case { "x-5", 3, "accept" }, Case { "x-5", 1, "refuse" }, Case { "", 0, "accept" } }) {
        EXPECT_EQ(outcome(range, QString(), {}, c.text, c.cursor), c.expected) << c.text.toStdString();
    }
}

TEST(Formatters, WorkThroughTheLineEditTheyAreAttachedTo)
{
    QLineEdit number;
    GXNumberFormatter numbers;
    numbers.setDecimalSeparator(QStringLiteral("."));
    numbers.setAcceptsDecimal(true);
    numbers.setMaxDecimalLength(2);
    numbers.attachTo(&number);
    // The keys arrive one at a time, so the third decimal already proposes "3.141" and is cut back
    // to "3.14"; the later digits meet the same limit.
    QTest::keyClicks(&number, "3.14159");
    EXPECT_EQ(number.text(), QStringLiteral("3.14"));
    QTest::keyClicks(&number, "x.");
    EXPECT_EQ(number.text(), QStringLiteral("3.14"));

    QLineEdit text;
    GXStringFormatter strings;
    strings.setMaxLength(6);
    strings.attachTo(&text);
    text.setText(QStringLiteral("abcdef"));
    // The same paste over "cd" as in the partial check, now taken from the selection of the widget
    // itself; the cursor has to land behind the kept "XY", not at the end of the field.
    text.setSelection(2, 2);
    text.insert(QStringLiteral("XYZ"));
    EXPECT_EQ(text.text(), QStringLiteral("abXYef"));
    EXPECT_EQ(text.cursorPosition(), 4);
    // The cursor stands in the middle of a full field, and the key must be dropped without pushing
    // the last letter out.
    QTest::keyClicks(&text, "Q");
    EXPECT_EQ(text.text(), QStringLiteral("abXYef"));
}
