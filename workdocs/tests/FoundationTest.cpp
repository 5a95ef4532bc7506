/*
 * Checks small text and data helpers: a loose number scanner, base64 text in lines, outline
 * closing, a search for digit runs and natural ordering. Where a helper has many formats to
 * accept, the cases sit in a table of input and expected result, so a further rule is one more
 * row. A scanner remembers its position, so the order of calls on one object matters. Each test
 * makes its own objects, and nothing passes from one test to the next.
 */
#include "workdocs/foundation/NSBezierPathExtention.h"
#include "workdocs/foundation/NSDataExtention.h"
#include "workdocs/foundation/NSScanner.h"
#include "workdocs/foundation/NSStringExtention.h"
#include "workdocs/foundation/NaturalOrder.h"

#include <gtest/gtest.h>

namespace {

// Reads until the first failed scan, so the loop relies on each success moving the scanner
// forward. Text between numbers is stepped over by the scanner itself: "10a20" gives 10 and 20.
std::vector<float> floats(const QString& text)
{
    NSScanner s(text);
    std::vector<float> out;
    float f = 0;
    while (s.parseCGFloat(&f))
        out.push_back(f);
    return out;
}

TEST(NumberScanner, LooseFloatsFollowTheFormatsRules)
{
    // A number ends where the next character can't continue it, with no separator needed: the
    // second dot in "1.5.3" starts 0.3, and the minus in "10-5" starts -5. An exponent counts only
    // if digits follow, so "1e+x3" gives 1, steps over "e+x" and then gives 3.
    struct Case {
        const char* text;
        std::vector<float> numbers;
    } cases[] = {
        { "10-5", { 10, -5 } },
        { "1.5.3", { 1.5f, 0.3f } },
        { "10,20", { 10, 20 } },
        { "10 20", { 10, 20 } },
        { "10a20", { 10, 20 } },
        { "+5", { 5 } },
        { "-.5", { -0.5f } },
        { "5-.5", { 5, -0.5f } },
        { "-.5.3", { -0.5f, 0.3f } },
        { ".5", { 0.5f } },
        { "2e-3", { 0.002f } },
        { "4e+2", { 400 } },
        { "1e5", { 100000 } },
        { "1E5", { 100000 } },
        { "2E+3,1", { 2000, 1 } },
        { "1e", { 1 } },
        { "1em", { 1 } },
        { "1e+x3", { 1, 3 } },
        { "1.", { 1 } },
        { "M10,20L30-40", { 10, 20, 30, -40 } },
        { "no digits", {} },
    };
    for (const auto& c : cases) {
        const auto got = floats(QString::fromLatin1(c.text));
        // The sizes must match before the loop, which indexes both lists by the size of the first.
        ASSERT_EQ(got.size(), c.numbers.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ(got[i], c.numbers[i]) << c.text << " #" << i;
    }
}

TEST(NumberScanner, FailedScanLeavesPlaceAndLocation)
{
    NSScanner s(QStringLiteral("abc"));
    // The 42 shows that a failed scan writes nothing to its output, and the location of 0 that it
    // gives back the characters it looked through.
    float f = 42;
    EXPECT_FALSE(s.parseCGFloat(&f));
    EXPECT_EQ(f, 42);
    EXPECT_EQ(s.scanLocation(), 0);

    NSScanner ints(QStringLiteral("rgb(12,-3,400)"));
    int a = 0, b = 0, c = 0;
    ASSERT_TRUE(ints.parseInt(&a) && ints.parseInt(&b) && ints.parseInt(&c));
    EXPECT_EQ(std::vector<int>({ a, b, c }), std::vector<int>({ 12, -3, 400 }));
}

TEST(NumberScanner, NumberObjectsKeepIntegersApart)
{
    QVariant v;
    NSScanner a(QStringLiteral("7"));
    ASSERT_TRUE(a.parseNumber(&v));
    EXPECT_EQ(v.metaType().id(), QMetaType::Int);
    // The spelling decides the type, not the value: 7.0 is whole, yet its dot makes it a float, as
    // the exponent does for 7e+1.
    for (const char* t : { "7.0", "7e+1" }) {
        NSScanner s(QString::fromLatin1(t));
        ASSERT_TRUE(s.parseNumber(&v));
        EXPECT_EQ(v.metaType().id(), QMetaType::Float) << t;
    }
}

TEST(NumberScanner, ScanCharacterAtTheEnd)
{
    NSScanner s(QStringLiteral("x"));
    QChar c;
    EXPECT_TRUE(s.scanCharacter(&c));
    EXPECT_EQ(c, u'x');
    EXPECT_TRUE(s.isAtEnd());
    // At the end the output is overwritten with a null character, unlike the failed float scan,
    // which leaves its output alone.
    EXPECT_FALSE(s.scanCharacter(&c));
    EXPECT_EQ(c, QChar());
}

TEST(Base64, LinesAndPaddingRoundTrip)
{
    EXPECT_EQ(NSDataExtention::base64String(QByteArray("abc")), QStringLiteral("YWJj"));
    EXPECT_EQ(NSDataExtention::base64String(QByteArray("a")), QStringLiteral("YQ=="));
    // 57 bytes make exactly 76 characters, and a full line gets its CRLF even when nothing
    // follows: 78. With 58 bytes the last one becomes a padded group of four after the break, with
    // no CRLF of its own.
    const QString t57 = NSDataExtention::base64String(QByteArray(57, 'x'));
    EXPECT_EQ(t57.size(), 78);
    EXPECT_TRUE(t57.endsWith(QLatin1String("\r\n")));
    const QString t58 = NSDataExtention::base64String(QByteArray(58, 'x'));
    EXPECT_EQ(t58.size(), 76 + 2 + 4);
    EXPECT_EQ(t58.indexOf(QLatin1String("\r\n")), 76);

    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QString text = NSDataExtention::base64String(all);
    EXPECT_EQ(NSDataExtention::dataWithBase64String(text), all);
    // Position 10 falls inside the third group of four, so the decoder has to carry a partly read
    // group across the blanks.
    text.insert(10, QLatin1String(" \n  "));
    EXPECT_EQ(NSDataExtention::dataWithBase64String(text), all);
    EXPECT_TRUE(NSDataExtention::dataWithBase64String(QStringLiteral("!!!")).isEmpty());
    EXPECT_EQ(NSDataExtention::base64IndexFromCharacter(u'='), -1);
    EXPECT_EQ(NSDataExtention::base64IndexFromCharacter(u'/'), 63);
}

TEST(BezierPath, OpenOutlineIsClosedAndEmptyGivesNone)
{
    QPainterPath p;
    p.moveTo(0, 0);
    p.lineTo(10, 0);
    p.lineTo(10, 10);
    p.lineTo(0, 10);
    // Three sides of a square are drawn; closing adds the line back to the start at (0, 0).
    const auto closed = NSBezierPathExtention::newCGPath(p);
    ASSERT_TRUE(closed);
    const auto last = closed->elementAt(closed->elementCount() - 1);
    EXPECT_EQ(QPointF(last), QPointF(0, 0));
    EXPECT_FALSE(NSBezierPathExtention::newCGPath(QPainterPath()));
}

TEST(StringHelpers, SegmentRangeOfASet)
{
    // The pair is start and length of the first run only: "123" at 2, not the later "45".
    EXPECT_EQ(NSStringExtention::segmentRangeOfCharacterFromSet(u"ab123c45", u"0123456789"), std::make_pair(qsizetype(2), qsizetype(3)));
    EXPECT_EQ(NSStringExtention::segmentRangeOfCharacterFromSet(u"abc", u"0123456789").first, -1);
}

TEST(StringHelpers, NaturalOrderComparesDigitRunsByValue)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        Qt::CaseSensitivity cs;
        int expected;
    };
    // Leading zeros don't count, so a007 equals a7 and the letters after the run decide between
    // a007b and a7c. In x9y against x10, 9 < 10 settles it before the y is looked at.
    const Case cases[] = {
        { u"WorkPageID2", u"WorkPageID10", Qt::CaseSensitive, -1 },
        { u"Day 10", u"Day 2", Qt::CaseSensitive, 1 },
        { u"a007", u"a7", Qt::CaseSensitive, 0 },
        { u"a007b", u"a7c", Qt::CaseSensitive, -1 },
        { u"a0", u"a00", Qt::CaseSensitive, 0 },
        { u"a19", u"a20", Qt::CaseSensitive, -1 },
        { u"x9y", u"x10", Qt::CaseSensitive, -1 },
        { u"abc", u"ab", Qt::CaseSensitive, 1 },
        { u"ab", u"ab1", Qt::CaseSensitive, -1 },
        { u"", u"", Qt::CaseSensitive, 0 },
        { u"B", u"a", Qt::CaseSensitive, -1 },
        { u"B", u"a", Qt::CaseInsensitive, 1 },
        { u"Holiday", u"holiday", Qt::CaseInsensitive, 0 },
        { u"Holiday", u"holiday", Qt::CaseSensitive, -1 },
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        EXPECT_EQ(NaturalOrder::compare(a, b, c.cs), c.expected) << a.toStdString() << " / " << b.toStdString();
        // Swapping the arguments must flip the sign, which a sort depends on.
        EXPECT_EQ(NaturalOrder::compare(b, a, c.cs), -c.expected) << b.toStdString() << " / " << a.toStdString();
    }
}

} // namespace
