// The binary and text readers, the mask-table reader and the text combiner.
#include "FaceTestSupport.h"

#include "facedetect/base/Messages.h"
#include "facedetect/classifier/KTR_CMaskTable.h"
#include "facedetect/stream/KTR_CStringCombiner.h"

#include <chrono>
#include <random>

using namespace Rastelle;
using facetest::binaryReader;
using facetest::textReader;

namespace {

// Takes int values so that bytes from 0x80 up can be written without a cast at each call, and
// keeps embedded zeros, because a std::string carries its own length.
std::string bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

} // namespace

TEST(FaceStreams, BinaryIntegersAreLittleEndianAndSignExtended)
{
    // The low byte comes first: FF 7F is 0x7FFF, or 32767. The next two lines read the same bytes
    // 00 80 both ways, so only the sign extension separates -32768 from 32768.
    EXPECT_EQ(binaryReader(bytes({0xFF, 0x7F}))->readShort(), 32767);
    EXPECT_EQ(binaryReader(bytes({0x00, 0x80}))->readShort(), -32768);
    EXPECT_EQ(binaryReader(bytes({0x00, 0x80}))->readUnsignedShort(), 32768);
    EXPECT_EQ(binaryReader(bytes({0x80}))->readSignedChar(), -128);
    EXPECT_EQ(binaryReader(bytes({0x80}))->readUnsignedChar(), 128);
    // Four different bytes show a swap of any two. The last one, 0x84, has its top bit set, so the
    // result must also come out negative.
    EXPECT_EQ(binaryReader(bytes({0x01, 0x02, 0x03, 0x84}))->readInt(), static_cast<std::int32_t>(0x84030201u));
    EXPECT_EQ(binaryReader(bytes({0xFF, 0xFF, 0xFF, 0xFF}))->readUnsignedInt(), 0xFFFFFFFFu);
    // The bytes form 0x3FC00000, which is 1.5 exactly in IEEE single precision, so a plain
    // equality test is sound here and for the double below.
    EXPECT_EQ(binaryReader(bytes({0x00, 0x00, 0xC0, 0x3F}))->readFloat(), 1.5f);
    EXPECT_EQ(binaryReader(bytes({0, 0, 0, 0, 0, 0, 0xF8, 0xBF}))->readDouble(), -1.5);
}

TEST(FaceStreams, BinaryBoolEndAndFailure)
{
    // The block read that ends exactly at the end of input does not set the end state.
    EXPECT_TRUE(binaryReader(bytes({1, 0, 0, 0}))->readBool());
    // A binary bool takes four bytes, and the fifth one, 9, must not affect the result.
    EXPECT_FALSE(binaryReader(bytes({0, 0, 0, 0, 9}))->readBool());
    // Only 0 and 1 are accepted. A 2 is a format failure, while three bytes instead of four are an
    // end of file, so the two kinds of failure stay distinct.
    EXPECT_TRUE(facetest::refuses<KTR_CStreamFormatException>([] { binaryReader(bytes({2, 0, 0, 0}))->readBool(); }));
    EXPECT_TRUE(facetest::refuses<KTR_CEndOfFileException>([] { binaryReader(bytes({1, 0, 0}))->readBool(); }));
    EXPECT_TRUE(facetest::refuses<KTR_CEndOfFileException>([] { binaryReader("")->readCharacter(); }));
    // Checks the message as well as the type. FAIL is reached only if the short read throws
    // nothing.
    try {
        binaryReader("a")->readInt();
        FAIL();
    } catch (const KTR_CEndOfFileException& e) {
        EXPECT_STREQ(e.message(), KTR_NMessages::kEndOfFile);
    }
}

TEST(FaceStreams, BinaryWordsAndLines)
{
    // One reader serves the next four calls, so their order matters: each goes on where the last
    // one stopped. The first word shows that leading blanks are skipped.
    auto r = binaryReader("  alpha beta\nrest of line\nlast");
    EXPECT_EQ(r->readWord(), "alpha");
    EXPECT_TRUE(facetest::refuses<KTR_CStreamFormatException>([&] { r->readWord(); })); // "beta" then a line feed
    // The refused word has still used up "beta" and its line feed, otherwise this line would begin
    // with them.
    EXPECT_EQ(r->readLine(), "rest of line");
    EXPECT_TRUE(facetest::refuses<KTR_CEndOfFileException>([&] { r->readLine(); })); // no delimiter before the end
    EXPECT_EQ(binaryReader("a;b")->readUntil(';'), "a");
}

TEST(FaceStreams, CountedTexts)
{
    // The count is a four-byte integer, low byte first. "tail" follows the three counted
    // characters and must stay out of the result.
    const std::string text = bytes({3, 0, 0, 0}) + "abc" + "tail";
    EXPECT_EQ(binaryReader(text)->readCountedText(), "abc");
    EXPECT_EQ(binaryReader(bytes({0, 0, 0, 0}))->readCountedText(), "");
    EXPECT_EQ(binaryReader(text)->expectCountedText("abc"), "abc");
    try {
        // "abd" has the length of the stored text, so the difference must be found in the
        // characters and not in the count.
        binaryReader(text)->expectCountedText("abd");
        FAIL();
    } catch (const KTR_CStreamFormatException& e) {
        EXPECT_STREQ(e.message(), KTR_NMessages::kStringsDiffer);
    }
    // A corrupt count of 4 billion stops at the end of the few bytes there are.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(facetest::refuses<KTR_CEndOfFileException>(
        [] { binaryReader(bytes({0xFF, 0xFF, 0xFF, 0xFF}) + "short")->readCountedText(); }));
    // The exception alone would also come from a reader that first worked through the whole count;
    // the time limit rules that out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(FaceStreams, TextValuesNeedASeparatorAfterThem)
{
    // Every value here has a blank or the final line feed behind it, which the reader needs to
    // know that the token is complete.
    auto r = textReader(" 1 -7 65000 3.25 -2e3 x word 0\n");
    EXPECT_TRUE(r->readBool());
    EXPECT_EQ(r->readSignedInt(), -7);
    EXPECT_EQ(r->readUnsignedShort(), 65000);
    EXPECT_FLOAT_EQ(r->readFloat(), 3.25f);
    EXPECT_DOUBLE_EQ(r->readDouble(), -2000.0);
    EXPECT_EQ(r->readCharacter(), 'x');
    EXPECT_EQ(r->readWord(), "word");
    EXPECT_FALSE(r->readBool());

    // The last token ending exactly at the end of input counts as the end of file.
    EXPECT_TRUE(facetest::refuses<KTR_CEndOfFileException>([] { textReader("12")->readInt(); }));
    EXPECT_TRUE(facetest::refuses<KTR_CEndOfFileException>([] { textReader("word")->readWord(); }));
    EXPECT_EQ(textReader("12 ")->readInt(), 12);
    // 300 is 0x12C, and its low byte 0x2C is 44. Compare the short below, where 70000 is refused
    // and not cut down.
    EXPECT_EQ(textReader("300 ")->readUnsignedChar(), 44); // through a 32-bit integer, low byte kept
}

TEST(FaceStreams, TextFailuresAreFormatForValuesAndStreamForTexts)
{
    EXPECT_TRUE(facetest::refuses<KTR_CStreamFormatException>([] { textReader("abc ")->readInt(); }));
    EXPECT_TRUE(facetest::refuses<KTR_CStreamFormatException>([] { textReader("2 ")->readBool(); }));
    EXPECT_TRUE(facetest::refuses<KTR_CStreamFormatException>([] { textReader("70000 ")->readShort(); }));
    // 1e999 is far beyond the largest float, about 3.4e38, and is refused instead of becoming
    // infinity.
    EXPECT_TRUE(facetest::refuses<KTR_CStreamFormatException>([] { textReader("1e999 ")->readFloat(); }));
    // The same reader is used twice on purpose: "x " would be a valid word, so the second refusal
    // can come only from the state left by the first.
    auto r = textReader("x ");
    EXPECT_TRUE(facetest::refuses<KTR_CStreamFormatException>([&] { r->readInt(); }));
    EXPECT_TRUE(facetest::refuses<KTR_CStreamException>([&] { r->readWord(); })); // the stream stays failed
    EXPECT_EQ(textReader("line one\nline two\n")->readLine(), "line one");
}

TEST(FaceStreams, MaskTable)
{
    // The text holds the row count 3, then for each row its own count and that many words: "2 a
    // b", "0" and "1 c".
    KTR_CMaskTable table;
    readMaskTable(table, *textReader("3 2 a b 0 1 c "));
    // These two checks use ASSERT because the lines below index the rows and must not run on a
    // shorter table.
    ASSERT_EQ(table.count, 3);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0], (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(table.rows[1].empty());
    EXPECT_EQ(table.rows[2], (std::vector<std::string>{"c"}));

    KTR_CMaskTable empty;
    readMaskTable(empty, *textReader("0 "));
    EXPECT_EQ(empty.count, 0);
    EXPECT_TRUE(empty.rows.empty());

    KTR_CMaskTable t;
    // A negative count is refused both for the table and for a row; in the second text the -3
    // comes after a good first row.
    EXPECT_TRUE(facetest::refuses<KTR_CStreamException>([&] { readMaskTable(t, *textReader("-1 ")); }));
    EXPECT_TRUE(facetest::refuses<KTR_CStreamException>([&] { readMaskTable(t, *textReader("2 1 a -3 ")); }));
    // A corrupt count ends at the end of the input, not after two billion rows.
    EXPECT_TRUE(facetest::refuses<KTR_CEndOfFileException>([&] { readMaskTable(t, *textReader("2147483647 0 0 ")); }));
    // The binary reader works the same way.
    KTR_CMaskTable b;
    // Both counts are four-byte integers, but the cell is still a word closed by a blank, hence
    // the blank after "gI".
    readMaskTable(b, *binaryReader(bytes({1, 0, 0, 0, 1, 0, 0, 0}) + "gI "));
    EXPECT_EQ(b.rows.at(0).at(0), "gI");
}

TEST(FaceStreams, CombinerEscapesJoinsAndSplits)
{
    // The C++ literals double each backslash: the escaped text on the next line is really a\,b\\c.
    const KTR_CStringCombiner c(',', '\\');
    EXPECT_EQ(c.escape("a,b\\c"), "a\\,b\\\\c");
    // The lone escape character at the end has nothing to protect and is dropped.
    EXPECT_EQ(c.unescape("a\\,b\\\\c\\"), "a,b\\c");
    EXPECT_EQ(c.combine({}), "");
    EXPECT_EQ(c.combine({"x", "y,z"}), "x,y\\,z");
    EXPECT_EQ(*c.split("x,y\\,z"), (std::vector<std::string>{"x", "y,z"}));
    EXPECT_EQ(*c.split("a,"), (std::vector<std::string>{"a,"})); // a last separator stays in the field
    EXPECT_EQ(*c.split("a,,b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(c.split("")->empty());

    // Any list whose last text is not empty comes back whole.
    std::mt19937 rng(7);
    // Two of the five characters are the separator and the escape, so runs of them turn up often
    // in such short texts.
    const char alphabet[] = {'a', ',', '\\', 'b', ' '};
    for (int round = 0; round < 500; ++round) {
        // Between one and five texts of zero to four characters each, so empty texts in the middle
        // of a list are covered too.
        std::vector<std::string> list(1 + rng() % 5);
        for (auto& text : list) {
            const int n = static_cast<int>(rng() % 5);
            for (int i = 0; i < n; ++i)
                text.push_back(alphabet[rng() % sizeof alphabet]);
        }
        // A last separator stays in its field, as shown above, so a list ending in an empty text
        // could not be recovered; such an ending is replaced.
        if (list.back().empty())
            list.back() = "z";
        EXPECT_EQ(*c.split(c.combine(list)), list) << c.combine(list);
    }
}
