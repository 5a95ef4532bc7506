// The blink evaluator: options, core, judge and runner, on the hand-made fixture network
// (not a trained classifier: white pixels stand for "open eye" cells).
#include "FaceTestSupport.h"

#include "facedetect/blink/CBDC.h"
#include "facedetect/blink/CCEDEF.h"
#include "facedetect/blink/KTR_CBlinkRunner.h"

#include <cmath>
#include <vector>

using namespace Rastelle;
using KTR_NBlinkEvaluator::KTR_CBlinkRunner;
using facetest::kFixtureClassifierText;
using facetest::refuses;
using Options = CBDC::KTR_CBlinkDetectionOptions;

namespace {

// A one-channel picture, black at first, whose rows are padded to a multiple of 4 bytes: widths 95
// and 96 both give a row of 96. row is declared ahead of bytes because the buffer is sized from
// it.
struct Face {
    explicit Face(int w = 96, int h = 96) : w(w), h(h), row((w + 3) / 4 * 4), bytes(std::size_t(row * h), 0) { }
    // y counts from the top while the rows are stored bottom-up, so y = 0 lands in the last stored
    // row. bitmap() passes the matching negative stride.
    void white(int x, int y) { bytes[std::size_t((h - 1 - y) * row + x)] = 255; }
    KTR_CBitmap bitmap() { return KTR_CBitmap(1, w, h, -row, bytes.data()); }
    int w, h, row;
    std::vector<unsigned char> bytes;
};

// The runner's own values with the fixture network as classifier text: options the core accepts,
// from which the tests below change one field at a time.
Options fixtureOptions()
{
    Options o;
    KTR_CBlinkRunner::applyRunnerValues(o);
    o.setClassifierText(kFixtureClassifierText);
    return o;
}

} // namespace

TEST(FaceBlink, ScoresFollowTheCountOfOpenEyeCells)
{
    // One const runner serves all cases, so a run may not depend on the one before it.
    const KTR_CBlinkRunner runner(kFixtureClassifierText);
    // The counts lie on both sides of the ends of the scale: 1 cell scores 29/30, 29 cells 1/30,
    // and 30 and 31 cells both 0.
    struct Case {
        int leftCells;
        int rightCells;
    } cases[] = {{0, 0}, {1, 29}, {10, 30}, {29, 31}, {24, 0}};
    for (const Case& c : cases) {
        Face face;
        // The cells fill rows of 24: 29 of them take columns 15 to 38 of row 20 and five more in
        // row 21.
        for (int i = 0; i < c.leftCells; ++i)
            face.white(15 + i % 24, 20 + i / 24);
        for (int i = 0; i < c.rightCells; ++i)
            face.white(55 + i % 24, 30 + i / 24);
        // The outputs start from values that no expectation holds, so a score or a checked point
        // that run leaves unwritten fails the comparison.
        double s1 = -1, s2 = -1;
        std::int32_t p1[2] = {-5, -5}, p2[2] = {-5, -5};
        runner.run(face.bitmap(), s1, s2, p1, p2);
        auto expected = [](int n) { return n == 0 ? 1.0 : n >= 30 ? 0.0 : (30.0 - n) / 30.0; };
        EXPECT_DOUBLE_EQ(s1, expected(c.leftCells)) << c.leftCells;
        EXPECT_DOUBLE_EQ(s2, expected(c.rightCells)) << c.rightCells;
        if (c.leftCells == 10) {
            EXPECT_EQ(p1[0], 19); // columns 15 … 24: mean 19.5, truncated
            EXPECT_EQ(p1[1], 20);
        }
        if (c.leftCells == 0) {
            EXPECT_EQ(p1[0], 0);
            EXPECT_EQ(p1[1], 0);
        }
    }
    // The points are optional.
    Face face;
    double s1 = 0, s2 = 0;
    EXPECT_NO_THROW(runner.run(face.bitmap(), s1, s2, nullptr, nullptr));
}

TEST(FaceBlink, OnlyCellsInsideTheRegionsAndTheStageMaskCount)
{
    Options o = fixtureOptions();
    o.margins[5] = 25; // stage 2 shrinks to columns 20 … 73
    const CBDC core(o);
    Face face;
    for (int x = 10; x < 30; ++x) // columns 10 … 14 lie outside the eye, 15 … 19 outside the stage
        face.white(x, 25);
    face.white(50, 25);           // between the eyes
    face.white(60, 41);           // below the second eye's rows 20 … 39
    const KTR_CBlinkJudgement j = core.evaluate(face.bitmap());
    // Of the 20 white pixels in row 25 only columns 20 to 29 pass both limits; their mean 24.5 is
    // truncated to 24.
    EXPECT_EQ(j.firstCount, 10);
    EXPECT_EQ(j.firstCentreX, 24);
    EXPECT_EQ(j.firstCentreY, 25);
    EXPECT_EQ(j.secondCount, 0);
    EXPECT_DOUBLE_EQ(j.secondScore, 1.0);
}

TEST(FaceBlink, JudgeCutsTheFirstRegionAtTheMiddleAndCountsTheThreshold)
{
    KTR_CNodeMatrixDirect grid(10, 4, KTR_CAffineParameters::identity(), 0.0f);
    // Cell and threshold are the same float literal, so they compare equal exactly; a strict
    // "greater than" would count nothing here.
    for (int x = 0; x < 10; ++x)
        grid.cell(x, 1) = 0.8f; // exactly the threshold counts
    // Ordered comparisons with a NaN are false. Were it counted, the second region would have 5
    // cells and not 4.
    grid.cell(6, 2) = std::nanf("");
    CCEJN judge;
    judge.setThreshold(0.8f);
    // The score falls from 1 at one cell to 0 at four cells, which puts the three cells of the
    // first region at 1/3.
    judge.setCountRange(4, 1);
    judge.setRegions(KTR_CRange(2, 8, 0, 4), KTR_CRange(6, 9, 0, 4));
    const KTR_CBlinkJudgement j = judge.judge(grid, 4, 10);
    EXPECT_EQ(j.firstCount, 3); // columns 2, 3, 4: cut at 10 / 2
    EXPECT_DOUBLE_EQ(j.firstScore, (4.0 - 3.0) / (4.0 - 1.0));
    EXPECT_EQ(j.secondCount, 4); // columns 6 … 9 (clamped to the width); the NaN does not count
    EXPECT_DOUBLE_EQ(j.secondScore, 0.0);
    // The mean of columns 6 to 9 is 7.5, truncated to 7.
    EXPECT_EQ(j.secondCentreX, 7);

    judge.setRegions(KTR_CRange(6, 3, 0, 4), KTR_CRange(0, 2, 0, 4)); // wholly on the wrong side
    const KTR_CBlinkJudgement none = judge.judge(grid, 4, 10);
    // With no cell left the plain formula would give (4 - 0) / (4 - 1), about 1.33; the score
    // stops at 1.
    EXPECT_EQ(none.firstCount, 0);
    EXPECT_DOUBLE_EQ(none.firstScore, 1.0);
    EXPECT_EQ(none.secondCount, 0);
    // The grid must cover the picture it is judged for.
    EXPECT_THROW(judge.judge(grid, 5, 10), KTR_CAssertionException);
}

TEST(FaceBlink, CoreChecksOptionsAndPictures)
{
    EXPECT_TRUE(refuses<KTR_CFatalConfigurationException>([] { CBDC{Options()}; }));
    Options lower = fixtureOptions();
    // Judge names are matched with their case: "NORMAL" is the accepted spelling.
    lower.judgeType = "normal";
    EXPECT_TRUE(refuses<KTR_CFatalConfigurationException>([&] { CBDC{lower}; }));
    Options eye1 = fixtureOptions();
    // The first eye starts at column 15, so a width of 90 ends at 105, past the 96 columns of the
    // picture.
    eye1.firstEyeRegion.width = 90;
    EXPECT_TRUE(refuses<KTR_COutOfRangeException>([&] { CBDC{eye1}; }));
    Options eye2 = fixtureOptions();
    eye2.secondEyeRegion.top = -1;
    EXPECT_TRUE(refuses<KTR_COutOfRangeException>([&] { CBDC{eye2}; }));
    Options stage = fixtureOptions();
    stage.margins[3] = -20; // stage 0 grows past the left edge
    EXPECT_TRUE(refuses<KTR_COutOfRangeException>([&] { CBDC{stage}; }));

    Options flipped = fixtureOptions();
    // The sign of the height is dropped: the core reports 96 and takes the same pictures as with a
    // positive height.
    flipped.height = -96;
    const CBDC core(flipped);
    EXPECT_EQ(core.pictureHeight(), 96);
    Face ok;
    EXPECT_NO_THROW(core.evaluate(ok.bitmap()));
    // One column too few. The padded row is still 96 bytes long, so the width alone tells this
    // picture from a fitting one.
    Face narrow(95, 96);
    EXPECT_TRUE(refuses<KTR_COutOfRangeException>([&] { core.evaluate(narrow.bitmap()); }));

    // A rectangle that fills the picture exactly is inside; the same one moved right by a column
    // ends at 97 and is not.
    EXPECT_TRUE(core.isInsidePicture(0, 0, 96, 96));
    EXPECT_FALSE(core.isInsidePicture(1, 0, 96, 96));
    EXPECT_FALSE(core.isInsidePicture(0, 0, -1, 5));
    EXPECT_EQ(CBDC::clampToRange(-3, 0, 9), 0);
    EXPECT_EQ(CBDC::clampToRange(12, 0, 9), 9);
    EXPECT_EQ(CBDC::clampToRange(4, 0, 9), 4);
}

TEST(FaceBlink, NetworkOutputSmallerThanThePictureIsRefused)
{
    // The fixture with its last layer at step 2: 48 × 48 cells for a 96 × 96 picture.
    std::string text = kFixtureClassifierText;
    // The searched line has to match the fixture text exactly: if find came back with npos,
    // replace would throw std::out_of_range and the test would stop there.
    const std::string last = "conv c2 0 1 1 1 1 c1";
    text.replace(text.find(last), last.size(), "conv c2 0 2 2 1 1 c1");
    // The network itself is valid, so construction succeeds and the size is refused only once a
    // picture is run.
    const KTR_CBlinkRunner runner(text);
    Face face;
    double s1 = 0, s2 = 0;
    EXPECT_THROW(runner.run(face.bitmap(), s1, s2, nullptr, nullptr), KTR_CAssertionException);
}

TEST(FaceBlink, BuiltInTextAndOptionsField)
{
    const Options o;
    EXPECT_EQ(o.classifierText[Options::kClassifierTextSize - 1], '\0');
    EXPECT_EQ(o.classifierText[Options::kClassifierTextSize - 2], '\0');
    EXPECT_EQ(o.threshold, 0.0f);
    EXPECT_EQ(o.judgeType, "");
    // No trained classifier ships: the built-in text is empty and the runner says so.
    EXPECT_EQ(o.classifierTextString(), "");
    EXPECT_THROW(KTR_CBlinkRunner(), KTR_CEndOfFileException);

    Options mine;
    mine.setClassifierText(kFixtureClassifierText);
    EXPECT_EQ(mine.classifierTextString(), kFixtureClassifierText);
    // A text that is too long is refused, not cut to fit.
    EXPECT_THROW(mine.setClassifierText(std::string(16374, 'x')), KTR_CAssertionException);
    EXPECT_EQ(makeJudge(CCEDEF("NORMAL")).get() != nullptr, true);
}
