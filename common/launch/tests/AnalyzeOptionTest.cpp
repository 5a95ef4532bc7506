// Launch-option strings: splitting, values, function keywords and boot modes, well-formed and
// malformed.
#include "common/launch/AnalyzeOption.h"

#include <gtest/gtest.h>

// Feeds launch strings to AnalyzeOption and compares the results with tables of expected ones. The
// tests follow the path such a string takes: it is split into items, the value of an identifier is
// looked up among them, the f value is cut into keyword and parameter, and the keyword decides the
// boot mode. A last test covers the stricter check for well-formed strings. Where a value can be
// absent, null means absent and empty means present but blank, so the two are told apart.
TEST(AnalyzeOption, SplitsAtQuoteBlankHyphenOnly)
{
    struct Case {
        QString options;
        QStringList items;
    };
    // At a split the quote stays with the left item, the hyphen goes to the right one and the
    // blank is dropped. Separators can touch: in `" -" -` the first split leaves `"`, and the
    // hyphen it hands on together with the quote of the next separator makes the item `-"`.
    const Case cases[] = {
        { QString(), {} },
        { QStringLiteral(""), {} },
        { QStringLiteral("-f=\"QDK_CreateListBG\" -d=\"/tmp/a b.txt\""),
          { QStringLiteral("-f=\"QDK_CreateListBG\""), QStringLiteral("-d=\"/tmp/a b.txt\"") } },
        // Two blanks, a tab or a line break do not split.
        { QStringLiteral("-f=\"A\"  -d=\"B\""), { QStringLiteral("-f=\"A\"  -d=\"B\"") } },
        { QStringLiteral("-f=\"A\"\t-d=\"B\""), { QStringLiteral("-f=\"A\"\t-d=\"B\"") } },
        { QStringLiteral("no separator at all"), { QStringLiteral("no separator at all") } },
        // Malformed: a trailing separator and two separators in a row give odd items, no crash.
        { QStringLiteral("-f=\"A\" -"), { QStringLiteral("-f=\"A\""), QStringLiteral("-") } },
        { QStringLiteral("-f=\"A\" -\" -d=\"B\""),
          { QStringLiteral("-f=\"A\""), QStringLiteral("-\""), QStringLiteral("-d=\"B\"") } },
        { QStringLiteral("\" -\" -"), { QStringLiteral("\""), QStringLiteral("-\""), QStringLiteral("-") } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalyzeOption::divideExecOption(c.options), c.items) << c.options.toStdString();
}

TEST(AnalyzeOption, ValuesByIdentifier)
{
    struct Case {
        QString options;
        QString identifier;
        QString value; // null: no value
    };
    // An item has to begin with hyphen, identifier and equals sign. `-f="A"  -d="B"` is one item,
    // so d is not found in it. A leading blank also hides the option, the identifier is
    // case-sensitive, and the first of two equal options wins.
    const Case cases[] = {
        { QStringLiteral("-f=\"QDK_CreateListBG\" -d=\"/tmp/a b.txt\""), QStringLiteral("d"), QStringLiteral("/tmp/a b.txt") },
        { QStringLiteral("-f=\"QDK_CreateListBG\" -d=\"/tmp/a b.txt\""), QStringLiteral("f"), QStringLiteral("QDK_CreateListBG") },
        // Two blanks: f runs to the last quote of the string and holds the second option.
        { QStringLiteral("-f=\"A\"  -d=\"B\""), QStringLiteral("f"), QStringLiteral("A\"  -d=\"B") },
        { QStringLiteral("-f=\"A\"  -d=\"B\""), QStringLiteral("d"), QString() },
        { QStringLiteral("-f=\"\""), QStringLiteral("f"), QStringLiteral("") },
        { QStringLiteral(" -f=\"A\""), QStringLiteral("f"), QString() },
        { QStringLiteral("-f=\"first\" -f=\"second\""), QStringLiteral("f"), QStringLiteral("first") },
        { QStringLiteral("-F=\"A\""), QStringLiteral("f"), QString() },
        { QStringLiteral("-p=\"queue\" -s=\"scanner\""), QStringLiteral("s"), QStringLiteral("scanner") },
        // Malformed values are refused, not guessed.
        { QStringLiteral("-f=\"unclosed"), QStringLiteral("f"), QString() },
        { QStringLiteral("-f="), QStringLiteral("f"), QString() },
        { QStringLiteral("-f=x"), QStringLiteral("f"), QString() },
    };
    for (const Case& c : cases) {
        const QString value = AnalyzeOption::optionParameter(AnalyzeOption::divideExecOption(c.options), c.identifier);
        // QString treats null and empty as equal, so the comparison of values alone would accept
        // an empty value where none is expected.
        EXPECT_EQ(value.isNull(), c.value.isNull()) << c.options.toStdString();
        EXPECT_EQ(value, c.value) << c.options.toStdString();
    }
}

TEST(AnalyzeOption, FunctionKeywordAndParameter)
{
    EXPECT_TRUE(AnalyzeOption::execOptionInFuntionString(QString()).isNull());
    EXPECT_EQ(AnalyzeOption::execOptionInFuntionString(QStringLiteral("QDK_DispWorkWSCalendar")),
              QStringLiteral("QDK_DispWorkWSCalendar"));
    EXPECT_EQ(AnalyzeOption::execOptionInFuntionString(QStringLiteral("ZUL_WorkShop:one:two")), QStringLiteral("ZUL_WorkShop"));
    const QString leading = AnalyzeOption::execOptionInFuntionString(QStringLiteral(":x"));
    EXPECT_TRUE(leading.isEmpty() && !leading.isNull());

    // The parameter is the text between the first colon and the second, so `one:two` yields `one`.
    // A colon with nothing after it gives an empty parameter, no colon a null one.
    EXPECT_EQ(AnalyzeOption::parameterInFuntionString(QStringLiteral("ZUL_WorkShop:one:two")), QStringLiteral("one"));
    const QString empty = AnalyzeOption::parameterInFuntionString(QStringLiteral("ZUL_WorkShop:"));
    EXPECT_TRUE(empty.isEmpty() && !empty.isNull());
    EXPECT_TRUE(AnalyzeOption::parameterInFuntionString(QStringLiteral("ZUL_WorkShop")).isNull());
    EXPECT_TRUE(AnalyzeOption::parameterInFuntionString(QString()).isNull());
}

TEST(AnalyzeOption, BootModeComesFromTheFunctionKeywordOnly)
{
    struct Case {
        QString options;
        int mode;
    };
    // Keywords are found regardless of case and inside longer text, so `xQDK_CreateListBGx` gives
    // 2. Mode 1 is the result when the f keyword names nothing known or there is no readable f
    // value.
    const Case cases[] = {
        { QString(), 1 },
        { QStringLiteral("-f=\"qdk_arrangelistbg\""), 3 },
        { QStringLiteral("-f=\"xQDK_CreateListBGx\""), 2 },
        { QStringLiteral("-f=\"ZUL_OCR:param\""), 2 },
        { QStringLiteral("-f=\"APP_TREE_PHOTOPRINT\""), 1 },
        { QStringLiteral("-d=\"QDK_ArrangeListBG\""), 1 },
        { QStringLiteral("-f=\"param:QDK_ArrangeListBG\""), 1 },
        { QStringLiteral("-f=\"QDK_ArrangeListBG"), 1 },
        { QStringLiteral("garbage"), 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalyzeOption::bootMode(c.options), c.mode) << c.options.toStdString();
}

TEST(AnalyzeOption, WellFormedStringsAndClearRefusals)
{
    EXPECT_TRUE(AnalyzeOption::isWellFormed(QStringLiteral("-f=\"QDK_CreateListBG\" -d=\"/tmp/a b\"")));
    EXPECT_TRUE(AnalyzeOption::isWellFormed(QStringLiteral("-f=\"\"")));
    // Being splittable is not enough here: `-f="A"  -d="B"` passes through divideExecOption as one
    // item, yet is refused as malformed.
    const char* malformed[] = { "", "-f=\"unclosed", "-f=\"A\"  -d=\"B\"", "f=\"A\"", "-=\"A\"", "-f=\"A\" -",
                                "-f=\"A\" x", "-f\"A\"", "-f=\"A\" -\" -d=\"B\"", "-é=\"A\"" };
    for (const char* options : malformed) {
        QString reason;
        EXPECT_FALSE(AnalyzeOption::isWellFormed(QString::fromUtf8(options), &reason)) << options;
        EXPECT_FALSE(reason.isEmpty()) << options;
    }
}
