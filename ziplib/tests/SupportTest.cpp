// The byte buffer, read-only view, file handle and string builder of the zip library.
#include "ziplib/support/UFile.h"
#include "ziplib/support/UMemory.h"
#include "ziplib/support/UStringBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace ziplib;
namespace fs = std::filesystem;

TEST(UMemoryBuffer, GrowthAppendSeekAndLength)
{
    UMemory m;
    // Capacity comes in steps of 256: a request for 10 gives 256. Alloc makes room but leaves the
    // length at 0, as the first Append below returns 5.
    void* p = m.Alloc(10);
    EXPECT_EQ(p, m.Start());
    EXPECT_EQ(m.Capacity(), 256u);
    // Asking for exactly the capacity grows by one step.
    m.Alloc(256);
    EXPECT_EQ(m.Capacity(), 512u);
    m.Alloc(100); // smaller: nothing changes
    EXPECT_EQ(m.Capacity(), 512u);

    // Append writes behind the current length and returns the new total, not the number of bytes
    // added. It also leaves the cursor at the end.
    EXPECT_EQ(m.Append("hello", 5), 5u);
    EXPECT_EQ(m.Append(" world", 6), 11u);
    EXPECT_EQ(std::memcmp(m.Start(), "hello world", 11), 0);
    EXPECT_EQ(m.Cursor(), m.Start() + 11);

    UMemory other(16);
    other.Append("!!", 2);
    EXPECT_EQ(m.Append(other), 13u);
    EXPECT_EQ(other.Capacity(), 16u);

    // The second argument is the origin: 1 the start, 2 the cursor, 3 the end. The length is 13
    // here, so -13 from the end is the start and 14 from the start is refused. The calls build on
    // each other: 2, then 2 + 3 = 5, then back to 0.
    EXPECT_EQ(m.Seek(2, 1), m.Start() + 2);
    EXPECT_EQ(m.Seek(3, 2), m.Start() + 5);
    EXPECT_EQ(m.Seek(-5, 2), m.Start());
    EXPECT_EQ(m.Seek(-1, 2), nullptr); // before the start
    EXPECT_EQ(m.Seek(14, 1), nullptr); // past the length
    EXPECT_EQ(m.Seek(-13, 3), m.Start());
    EXPECT_EQ(m.Seek(1, 3), nullptr);

    // A length beyond the capacity is refused with 0; SetLength never makes room itself.
    EXPECT_EQ(m.SetLength(m.Capacity() + 1), 0u);
    EXPECT_EQ(m.SetLength(4), 4u);
    // Clear resets length and cursor but keeps the memory for reuse, unlike Alloc(0) below.
    m.Clear();
    EXPECT_EQ(m.Length(), 0u);
    EXPECT_EQ(m.Cursor(), m.Start());
    EXPECT_GT(m.Capacity(), 0u);
    EXPECT_EQ(m.Alloc(0), nullptr); // the same as Free
    EXPECT_EQ(m.Capacity(), 0u);
    EXPECT_EQ(m.Start(), nullptr);
}

// Filling a buffer in small pieces (an entry whose declared size is small) reallocates it
// a logarithmic number of times, not once per piece.
TEST(UMemoryBuffer, AppendingPieceByPieceGrowsGeometrically)
{
    UMemory m;
    const std::vector<std::uint8_t> piece(1024, 0x5A);
    m.Alloc(1);
    int growths = 0;
    std::size_t capacity = m.Capacity();
    for (int i = 0; i < 4096; ++i) {
        ASSERT_EQ(m.Append(piece.data(), piece.size()), std::size_t(i + 1) * piece.size());
        if (m.Capacity() != capacity) {
            ++growths;
            capacity = m.Capacity();
        }
    }
    // From 256 bytes (2^8) to 4 MiB (2^22) takes 14 doublings, so the limit leaves room for two
    // more. Growing by a fixed step of 256 would take thousands.
    EXPECT_LE(growths, 16); // 256 bytes to 4 MiB by doubling
    EXPECT_LE(m.Capacity(), 2 * m.Length() + 256);
    EXPECT_EQ(m.Start()[m.Length() - 1], 0x5A);
}

TEST(UMemoryBuffer, RefusesSizesThatWouldWrap)
{
    UMemory m;
    m.Append("abc", 3);
    // The largest unsigned value: rounding it up to a capacity step would wrap to a small number
    // and yield a buffer far too short.
    EXPECT_EQ(m.Alloc(static_cast<unsigned long>(-1)), nullptr);
    // Length 3 plus this size wraps round to 1, which would look as if it fitted. The result is 0,
    // and the old contents must stay as they were.
    EXPECT_EQ(m.Append("x", static_cast<unsigned long>(-2)), 0u);
    EXPECT_EQ(m.Reserve(static_cast<unsigned long>(-1)), nullptr);
    EXPECT_EQ(m.Length(), 3u);
    EXPECT_EQ(std::memcmp(m.Start(), "abc", 3), 0);
}

TEST(UMemoryBuffer, ConstViewNeverWritesOrFrees)
{
    char bytes[] = "viewed bytes";
    {
        UConstMemory v(bytes, 6);
        // All calls go through the base type, so the view's refusals must hold for code that only
        // knows a UMemory.
        UMemory& m = v;
        EXPECT_EQ(m.Start(), reinterpret_cast<std::uint8_t*>(bytes));
        EXPECT_EQ(m.Length(), 6u);
        EXPECT_EQ(m.Append("XXXX", 4), 6u); // nothing changes
        UMemory other;
        other.Append("YY", 2);
        // The two Append forms report a refusal differently: the one with pointer and size returns
        // the unchanged length, this one returns 0.
        EXPECT_EQ(m.Append(other), 0u);
        EXPECT_EQ(m.Alloc(100), nullptr);
        EXPECT_EQ(m.Resize(100), nullptr);
        EXPECT_EQ(m.Reserve(100), nullptr);
        m.Seek(3, 1);
        m.Clear();
        EXPECT_EQ(m.Cursor(), m.Start());
        EXPECT_EQ(m.Length(), 6u); // a view keeps its length
    }
    // Checked after the scope has ended, so the view's destructor has run as well.
    EXPECT_STREQ(bytes, "viewed bytes");
    UConstMemory w(bytes, 3);
    // The bytes are a local array and can't be freed; Free only detaches the view from them.
    w.Free();
    EXPECT_EQ(w.Start(), nullptr);
    EXPECT_STREQ(bytes, "viewed bytes");
}

class UFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array. Each
        // test gets a directory of its own.
        char tmpl[] = "/tmp/ufile-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(UFileTest, WriteReadAppendAndSizes)
{
    UFile f;
    UMemory data;
    data.Append("0123456789", 10);
    // -1 as the size means the whole buffer.
    EXPECT_EQ(f.Write(&data, -1), -2); // no file
    ASSERT_EQ(f.Create(path("a").c_str(), 2), 0);
    EXPECT_EQ(f.Write(&data, -1), 0);
    // A null buffer counts as nothing to write. The size of 14 found further down, 10 + 4, shows
    // that neither this call nor the refused one left any bytes.
    EXPECT_EQ(f.Write(nullptr, 5), 0);
    EXPECT_EQ(f.Write(&data, 11), -2); // more than the buffer holds
    EXPECT_EQ(f.Close(), 0);
    struct stat st;
    ASSERT_EQ(::stat(path("a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_EQ(f.Open(path("a").c_str(), 2), 0); // append
    EXPECT_EQ(f.Write(&data, 4), 0);
    f.Close();

    // Mode 1 opens the existing file for reading and keeps its contents, while mode 2 above made a
    // new one for writing.
    ASSERT_EQ(f.Create(path("a").c_str(), 1), 0);
    EXPECT_EQ(f.GetSize(), 14);
    UMemory back;
    back.Append(">", 1);
    // Read appends to what the buffer already holds: 1 + 14 = 15 bytes.
    EXPECT_EQ(f.Read(&back, -1), 0);
    EXPECT_EQ(back.Length(), 15u);
    EXPECT_EQ(std::memcmp(back.Start(), ">01234567890123", 15), 0);
    // Origin 3 is the end of the file, as with UMemory, so the next read gets the last four bytes.
    EXPECT_EQ(f.Seek(-4, 3), 0);
    UMemory tail;
    EXPECT_EQ(f.Read(&tail, 4), 0);
    EXPECT_EQ(std::memcmp(tail.Start(), "0123", 4), 0);
    EXPECT_EQ(f.Read(&tail, 4), -4); // past the end: reported, not taken as read
    EXPECT_EQ(f.Read(nullptr, 4), -2);
    f.Close();
    EXPECT_EQ(f.GetSize(), -2);
    EXPECT_EQ(f.Create(path("missing/x").c_str(), 2), -4);
    EXPECT_EQ(f.Create(path("a").c_str(), 9), -4);
}

TEST_F(UFileTest, EmptyFileAndNeverUsedBuffer)
{
    std::ofstream(path("empty")).close();
    UFile f;
    ASSERT_EQ(f.Create(path("empty").c_str(), 1), 0);
    EXPECT_EQ(f.GetSize(), 0);
    // This buffer has no memory yet. Reading zero bytes into it must succeed, although there is no
    // address to read to.
    UMemory fresh;
    EXPECT_EQ(f.Read(&fresh, -1), 0);
    EXPECT_EQ(fresh.Length(), 0u);
    EXPECT_EQ(f.Read(&fresh, 0), 0);
    UConstMemory view("abc", 3);
    ASSERT_EQ(f.Seek(0, 1), 0);
    std::ofstream(path("one")) << "x";
    // f still has the empty file open; Create moves it on to the new file without a Close in
    // between.
    ASSERT_EQ(f.Create(path("one").c_str(), 1), 0);
    EXPECT_EQ(f.Read(&view, -1), -3); // a view cannot grow
}

TEST_F(UFileTest, WritingNeverFollowsASymbolicLink)
{
    std::ofstream(path("target")) << "keep";
    fs::create_symlink(path("target"), path("link"));
    UFile f;
    EXPECT_EQ(f.Create(path("link").c_str(), 2), -4);
    // The refusal alone isn't enough: the contents show that the target wasn't emptied or
    // overwritten before the call failed.
    std::ifstream in(path("target"));
    std::string s;
    in >> s;
    EXPECT_EQ(s, "keep");
}

TEST(UStringBuilderText, PathComponents)
{
    struct Case {
        const char* text;
        const char* withoutLast;
        const char* last;
    };
    // A slash at the end belongs to the last component, so "a/b/" splits into "a" and "b/". If the
    // only separator is the leading one, it stays with the last part; text without any slash is
    // returned whole by both methods.
    const Case cases[] = {
        {"a/b/c", "a/b", "c"},
        {"a/b/", "a", "b/"},
        {"/a", "", "/a"},
        {"/", "", "/"},
        {"abc", "abc", "abc"},
        {"/x/Theme/", "/x", "Theme/"},
    };
    for (const auto& c : cases) {
        UStringBuilder s(c.text);
        // Has to come before the removal, which edits the text in place.
        EXPECT_STREQ(s.GetLastPathComponent(), c.last) << c.text;
        s.RemoveLastPathComponent();
        EXPECT_STREQ(s.c_str(), c.withoutLast) << c.text;
    }
    UStringBuilder dir("folder");
    // Returns the resulting length. A slash is added only if there is none at the end, and empty
    // text stays empty rather than turning into the root.
    EXPECT_EQ(dir.AppendLastDirectoryCode(), 7);
    EXPECT_EQ(dir.AppendLastDirectoryCode(), 7);
    UStringBuilder empty;
    EXPECT_EQ(empty.AppendLastDirectoryCode(), 0);
}

TEST(UStringBuilderText, SearchReplaceTrimAndCompare)
{
    UStringBuilder s("Theme/Template/Page.WKX");
    EXPECT_EQ(s.Search('/'), 5);
    // The start index is included in the search, so 6 skips the slash at 5 and finds the one at
    // 14.
    EXPECT_EQ(s.Search('/', 6), 14);
    EXPECT_EQ(s.SearchReverse('/'), 14);
    EXPECT_EQ(s.SearchReverse('/', 13), 5);
    EXPECT_EQ(s.Search('#'), -1);
    EXPECT_EQ(s.Search("Page"), 15);
    EXPECT_EQ(s.Search("page"), -1);
    EXPECT_EQ(s.Count('e'), 5);
    EXPECT_TRUE(s.HasPrefix("Theme/"));
    EXPECT_TRUE(s.HasSuffix(".WKX"));
    EXPECT_FALSE(s.HasSuffix("Theme/Template/Page.WKX!"));
    // Only the first n characters count: six match, while the seventh compares 'T' with 'X'.
    EXPECT_EQ(s.CompareString("Theme/X", 6), 0);
    EXPECT_LT(s.CompareString("Theme/X", 7), 0);
    EXPECT_EQ(s.CompareString("The", 4), -1); // shorter than n
    s.StringLower();
    EXPECT_STREQ(s.c_str(), "theme/template/page.wkx");
    // Changes only the first match and returns its index; ReplaceReverse does the same from the
    // end.
    EXPECT_EQ(s.Replace('/', '\\'), 5);
    EXPECT_EQ(s.ReplaceReverse('/', '|'), 14);
    s.ReplaceAll('e', 'E');
    EXPECT_STREQ(s.c_str(), "thEmE\\tEmplatE|pagE.wkx");
    // With a text and a position, Replace overwrites from there and returns the new length. Five
    // characters at 0 leave it at 23; nine at 19 extend it to 28. A position beyond the length
    // gives -1.
    EXPECT_EQ(s.Replace("THEME", 0), 23);
    EXPECT_EQ(s.Replace(".zip-long", 19), 28);
    EXPECT_STREQ(s.c_str(), "THEME\\tEmplatE|pagE.zip-long");
    EXPECT_EQ(s.Replace("x", 29), -1);
    // Both ends are included: 5 to 14 removes ten characters, 28 - 10 = 18. Below, a reversed
    // range and an end equal to the length, one past the last index, return 0.
    EXPECT_EQ(s.Trim(5, 14), 18);
    EXPECT_STREQ(s.c_str(), "THEMEpagE.zip-long");
    EXPECT_EQ(s.Trim(3, 2), 0);
    EXPECT_EQ(s.Trim(0, 18), 0);
    UStringBuilder t("dir//");
    // Takes off one matching character, not the whole run: "dir//" becomes "dir/".
    EXPECT_EQ(t.TrimRight('/'), 4);
    EXPECT_EQ(t[3], '/');
    // Reading outside the text, at either end, gives 0.
    EXPECT_EQ(t[4], 0);
    EXPECT_EQ(t[-1], 0);
    EXPECT_TRUE(t == "dir/");
    EXPECT_TRUE(t != UStringBuilder("dir"));
    UStringBuilder copy(t);
    EXPECT_TRUE(copy == t);
    EXPECT_EQ(copy.CopyString("abcdef", 3), 3);
    EXPECT_STREQ(copy.c_str(), "abc");
    EXPECT_EQ(copy.CopyString(nullptr, 3), 0);
    EXPECT_EQ(copy.CopyString("ab", 10), 2); // never reads past the text
    copy.Free();
    EXPECT_EQ(copy.Length(), 0);
    EXPECT_STREQ(copy.c_str(), "");
    // The cast picks the constructor that reserves capacity; the text itself stays empty.
    UStringBuilder sized(std::size_t(64));
    EXPECT_EQ(sized.Length(), 0);
    EXPECT_GE(sized.Capacity(), 64u);
    EXPECT_EQ(sized.Alloc(0), nullptr);
}
