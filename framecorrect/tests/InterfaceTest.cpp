// The four entry points: states, status codes, the frame table and the descriptor checks.
#include "framecorrect/DQZInternal.h"
#include "framecorrect/tests/FrameFixtures.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// The handle word holds the address of the work block, which lets the tests inspect internal state
// and damage it on purpose.
DQZWORK *block(DQZWORD handle) { return reinterpret_cast<DQZWORK *>(handle); }

}  // namespace

// Follows one handle through its life: a null pointer and an occupied word are refused by init,
// and free works only while the block carries its tag.
TEST(Interface, InitAndFreeStates)
{
    DQZWORD handle = 0;
    EXPECT_EQ(DQZInit(nullptr), -1);
    ASSERT_EQ(DQZInit(&handle), 0);
    ASSERT_NE(handle, 0u);
    const DQZWORD first = handle;
    EXPECT_EQ(DQZInit(&handle), -1);  // the word is not 0
    EXPECT_EQ(handle, first);
    const DQZWORD tag = block(handle)->tag;
    EXPECT_EQ(tag, DQZWORD(0x44515A4C));
    block(handle)->tag = 0;
    EXPECT_EQ(DQZFree(&handle), -1);  // no tag: nothing freed, the word kept
    EXPECT_EQ(handle, first);
    // The tag has to be put back, or the next free would be refused as well and the block would
    // leak.
    block(handle)->tag = tag;
    EXPECT_EQ(DQZFree(&handle), 0);
    EXPECT_EQ(handle, 0u);
    // The successful free cleared the word, so a second free finds 0 and reports an error.
    EXPECT_EQ(DQZFree(&handle), -1);
}

// The table holds 50 entries at first and doubles when the 51st arrives; entries written before
// the growth must survive it unchanged.
TEST(Interface, FrameTableGrowsAndKeepsEntries)
{
    DQZWORD handle = 0;
    ASSERT_EQ(DQZInit(&handle), 0);
    Frame f(240, 240);
    // One descriptor per frame, all allocated up front: the table stores their addresses, and
    // distinct addresses show whether an entry was mixed up or lost in the growth.
    std::vector<DQZINFO> infos(51, f.info);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(DQZCalc(&handle, f.pixels.data(), &infos[i], nullptr, 0), 0);
    EXPECT_EQ(block(handle)->capacity, 50u);
    // The 7 is an arbitrary marker that must turn up in the reserved field of the new entry.
    ASSERT_EQ(DQZCalc(&handle, f.pixels.data(), &infos[50], nullptr, 7), 0);
    DQZWORK *w = block(handle);
    EXPECT_EQ(w->capacity, 100u);
    EXPECT_EQ(w->count, 51u);
    for (DQZWORD i = 0; i < 51; ++i) {
        EXPECT_EQ(w->shots[i].index, i);
        EXPECT_EQ(w->shots[i].shotNumber, i);  // automatic numbers in order of addition
        EXPECT_EQ(w->shots[i].info, &infos[i]);
    }
    EXPECT_EQ(w->shots[50].reserved, 7u);
    EXPECT_EQ(DQZFree(&handle), 0);
}

// Each case adds a single frame. Whatever the status, the count becomes 1, so a refused frame
// still takes a place in the table.
TEST(Interface, CalcStatusTable)
{
    // 239 is one below the 240 that passes; the height of 500 shows that one short side is enough
    // for the refusal.
    Frame small(239, 500), ok(240, 240);
    struct Case {
        const char *name;
        DQZWORD shotType;
        bool useSmall;
        int32_t expected;
    } cases[] = {
        {"239 x 500 is refused but counted", 0, true, -3},
        {"shot type 2", 2, false, -1},
        {"shot type 1", 1, false, 0},
        {"shot type 64", 64, false, 0},
    };
    for (const Case &c : cases) {
        DQZWORD handle = 0;
        // A new handle per case keeps the count and the automatic numbering starting from zero.
        ASSERT_EQ(DQZInit(&handle), 0);
        DQZINFO info = c.useSmall ? small.info : ok.info;
        DQZ_CALC_SHOTPARAM shot{c.shotType, 0, 42, 1};
        // Shot type 0 in the table stands for passing no shot parameters at all.
        const int32_t status =
            DQZCalc(&handle, (c.useSmall ? small : ok).pixels.data(), &info, c.shotType ? &shot : nullptr, 0);
        EXPECT_EQ(status, c.expected) << c.name;
        EXPECT_EQ(block(handle)->count, 1u) << c.name;
        if (c.shotType == 1 || c.shotType == 64) {
            // Only type 64 takes the caller's shot number 42; type 1 gets the automatic number, 0
            // for the first frame.
            EXPECT_EQ(block(handle)->shots[0].shotNumber, c.shotType == 64 ? 42u : 0u);
        }
        DQZFree(&handle);
    }
}

TEST(Interface, ExecStatusTable)
{
    Frame f = texture(256, 256, 1);
    Frame out(256, 256);
    DQZ_EXEC_LAYOUTPARAM param{1, 0, 0, 0, 0, 0, 0, 0, 0};
    DQZWORD handle = 0;
    ASSERT_EQ(DQZInit(&handle), 0);
    // With an empty table even mode 5 fails, though it succeeds below as soon as one frame is
    // there.
    for (DQZSWORD mode : {1, 4, 5, 8, 16, 64, 128, 256})
        EXPECT_EQ(DQZExec(&handle, out.pixels.data(), &out.info, &param, 0, mode), -1) << "no frames, mode " << mode;
    ASSERT_EQ(DQZCalc(&handle, f.pixels.data(), &f.info, nullptr, 0), 0);
    EXPECT_EQ(DQZExec(&handle, out.pixels.data(), &out.info, &param, 0, 5), 0);
    EXPECT_EQ(block(handle)->mode, 5u);
    // 3 is not a mode the library knows. The calls after it use mode 1 and drop one pointer each,
    // so every refusal has a single cause.
    EXPECT_EQ(DQZExec(&handle, out.pixels.data(), &out.info, &param, 0, 3), -1);
    EXPECT_EQ(DQZExec(&handle, out.pixels.data(), nullptr, &param, 0, 1), -1);
    EXPECT_EQ(DQZExec(&handle, out.pixels.data(), &out.info, nullptr, 0, 1), -1);
    EXPECT_EQ(DQZExec(&handle, nullptr, &out.info, &param, 0, 1), -1);
    DQZFree(&handle);
}

// Descriptors that would make the library read or write outside the caller's memory
// are refused at the entry points.
TEST(Interface, RefusesDescriptorsOutsideTheirImage)
{
    // Each case bends one field of a valid 256 x 256 descriptor: x = 10 makes the rectangle end at
    // 266, and rows of 768 bytes are too short for 256 pixels of 4 samples, 1024 bytes.
    Frame f = texture(256, 256, 1);
    struct Case {
        const char *name;
        void (*bend)(DQZINFO &);
    } cases[] = {
        {"rectangle past the right edge", [](DQZINFO &i) { i.x = 10; }},
        {"negative origin", [](DQZINFO &i) { i.y = -1; }},
        {"rows shorter than the pixels", [](DQZINFO &i) { i.rowBytes = i.width * 3; }},
        {"five samples", [](DQZINFO &i) { i.samples = 5; }},
        {"unknown type", [](DQZINFO &i) { i.type = 1; }},
        {"seven bits", [](DQZINFO &i) { i.bits = 7; }},
    };
    for (const Case &c : cases) {
        DQZWORD handle = 0;
        ASSERT_EQ(DQZInit(&handle), 0);
        // Bent on a copy, because f.info must stay valid for the output check further down.
        DQZINFO info = f.info;
        c.bend(info);
        EXPECT_EQ(DQZCalc(&handle, f.pixels.data(), &info, nullptr, 0), -1) << c.name;
        // The refused frame is still counted, and no mode works on it.
        Frame out(256, 256);
        DQZ_EXEC_LAYOUTPARAM param{1, 0, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(DQZExec(&handle, out.pixels.data(), &out.info, &param, 0, 1), -1) << c.name;
        DQZFree(&handle);
        // The same descriptor as output is refused too.
        DQZWORD h2 = 0;
        // A second handle with a good frame, so that only the output descriptor can cause the
        // refusal.
        ASSERT_EQ(DQZInit(&h2), 0);
        ASSERT_EQ(DQZCalc(&h2, f.pixels.data(), &f.info, nullptr, 0), 0);
        EXPECT_EQ(DQZExec(&h2, out.pixels.data(), &info, &param, 0, 256), -1) << c.name;
        DQZFree(&h2);
    }
}

// The status -3 does not keep the frame out of the count. Mode 5 returns 0 with such a frame,
// while mode 1, which has to process pixels, fails.
TEST(Interface, SmallFrameCountedButNoModeRunsOnIt)
{
    DQZWORD handle = 0;
    ASSERT_EQ(DQZInit(&handle), 0);
    Frame small(239, 500), out(239, 500);
    EXPECT_EQ(DQZCalc(&handle, small.pixels.data(), &small.info, nullptr, 0), -3);
    DQZ_EXEC_LAYOUTPARAM param{1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(DQZExec(&handle, out.pixels.data(), &out.info, &param, 0, 5), 0);  // it is seen
    EXPECT_EQ(DQZExec(&handle, out.pixels.data(), &out.info, &param, 0, 1), -1);
    DQZFree(&handle);
}

TEST(Interface, MemoryHelpers)
{
    uint8_t a[4] = {1, 2, 3, 4}, b[4] = {9, 9, 9, 9};
    // The source comes first and the destination second. Copying 3 of 4 bytes leaves the last 9 in
    // place, which would reveal an overrun.
    EXPECT_EQ(DQZCopyMemory(a, b, 3), 0);
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[3], 9);
    EXPECT_EQ(DQZZeroMemory(b, 2), 0);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 3);
    // A length of 0 is an error here, not an empty success.
    EXPECT_EQ(DQZZeroMemory(b, 0), -1);
    EXPECT_EQ(DQZCopyMemory(nullptr, b, 1), -1);
}

// The synthesis sums hold up to 255 frames: in every mode that stacks frames, 255 copies of a
// frame give the picture a few copies give (a sum that wrapped would not), and a 256th frame is
// refused instead of wrapping.
TEST(Interface, FrameCountBeyondTheSynthesisSums)
{
    const Frame f = texture(240, 240, 3);
    for (DQZSWORD mode : {1, 4, 16}) {
        // The output has the frame's own size in every mode, mode 4 included, so psnr can compare
        // pixel by pixel.
        Frame few(240, 240), most(240, 240);
        ASSERT_EQ(runMode(std::vector<Frame>(3, f), 0, mode, few), 0) << mode;
        ASSERT_EQ(runMode(std::vector<Frame>(255, f), 0, mode, most), 0) << mode;
        // 30 dB allows a root mean square difference of about 8 levels, and the 25 dB below about
        // 14. The second check catches both runs being wrong in the same way; its border of 8
        // leaves the picture's edge out.
        EXPECT_GT(psnr(most, few), 30.0) << mode;
        EXPECT_GT(psnr(few, f, 8), 25.0) << mode << ": the frame itself, corrected";
        EXPECT_EQ(runMode(std::vector<Frame>(256, f), 0, mode, most), -1) << mode;
    }
}
