// The grid family: tangent lookup, resampling, convolution layers, activation, kernels
// from streams, masks and the debug picture.
#include "FaceTestSupport.h"

#include "facedetect/image/KTR_CBitmap.h"
#include "facedetect/matrix/KTR_CIntensityMatrix.h"
#include "facedetect/matrix/KTR_CMaskMatrix.h"
#include "facedetect/matrix/KTR_CNodeMatrixDirect.h"
#include "facedetect/matrix/KTR_CWeightMatrixDirect.h"
#include "facedetect/matrix/KTR_Tangent.h"

#include <cmath>
#include <random>
#include <sstream>

using namespace Rastelle;

namespace {

// Builds a kernel through the text format: width, height, factor, then the values row by row, each
// multiplied by the factor on reading. The number of values is not checked against w · h here.
std::unique_ptr<KTR_CWeightMatrixDirect> kernelOf(int w, int h, const std::vector<float>& values, float factor = 1)
{
    std::ostringstream text;
    // Nine significant digits are enough for a float to survive the trip through text unchanged.
    text.precision(9);
    text << w << ' ' << h << ' ' << factor;
    for (float v : values)
        text << ' ' << v;
    text << '\n';
    // The temporary reader lives until the end of the full expression, so it outlasts the kernel's
    // constructor.
    return std::make_unique<KTR_CWeightMatrixDirect>(*facetest::textReader(text.str()));
}

// The generator is taken by reference, so each call continues its sequence and successive kernels
// differ.
std::unique_ptr<KTR_CWeightMatrixDirect> randomKernel(int w, int h, std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-1, 1);
    std::vector<float> v(std::size_t(w * h));
    for (float& x : v)
        x = d(rng);
    return kernelOf(w, h, v);
}

KTR_CNodeMatrixDirect randomGrid(int w, int h, std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(0, 1);
    KTR_CNodeMatrixDirect g(w, h);
    for (std::size_t i = 0; i < g.cellCount(); ++i)
        g.cells()[i] = d(rng);
    return g;
}

} // namespace

TEST(FaceMatrix, TangentLookupAtTheTableEdges)
{
    // The limit 4 itself is still looked up, giving about 0.99933; just beyond it the result is
    // exactly 1 or −1.
    EXPECT_FLOAT_EQ(KTR_CNodeMatrixDirect::tangent(4.0f), static_cast<float>(std::tanh(4.0)));
    EXPECT_EQ(KTR_CNodeMatrixDirect::tangent(4.0001f), 1.0f);
    EXPECT_EQ(KTR_CNodeMatrixDirect::tangent(-4.0001f), -1.0f);
    EXPECT_FLOAT_EQ(KTR_CNodeMatrixDirect::tangent(-4.0f), static_cast<float>(std::tanh(-4.0)));
    EXPECT_EQ(KTR_CNodeMatrixDirect::tangent(0.0f), 0.0f);
    // NaN compares false with both limits, so range checks alone would let it through to the table
    // index.
    EXPECT_TRUE(std::isnan(KTR_CNodeMatrixDirect::tangent(std::nanf(""))));
    EXPECT_TRUE(KTR_NTangent::isBuilt());
    // The table's step is 1/2048: the lookup stays within half a step of tanh.
    double worst = 0;
    // The stride 0.0013 is not a multiple of 1/2048, so the samples fall at varying distances from
    // the table entries.
    for (float v = -4.0f; v <= 4.0f; v += 0.0013f)
        worst = std::max(worst, std::fabs(KTR_CNodeMatrixDirect::tangent(v) - std::tanh(double(v))));
    // The slope of tanh is at most 1, so an input off by half a step moves the result by at most
    // half a step, about 0.000244. The extra 1e-6 covers float rounding.
    EXPECT_LT(worst, 0.5 / 2048 + 1e-6);
}

TEST(FaceMatrix, ResamplingInterpolatesAndFillsOutside)
{
    // A source of one cell has no neighbours to interpolate with, so even the cell at position 0
    // takes the fill value.
    KTR_CDataMatrixDirect one(1, 1, KTR_CAffineParameters::identity(), 0.3f);
    const KTR_CDataMatrixDirect fromOne(one, KTR_CRectangle(0, 3, 0, 3), KTR_CAffineParameters::identity(), 9.0f);
    for (std::size_t i = 0; i < fromOne.cellCount(); ++i)
        EXPECT_EQ(fromOne.cells()[i], 9.0f);

    // A 3 × 3 ramp resampled at scale 1 over its top-left 2 × 2: cells on whole
    // positions are copies, the last row and column are outside.
    KTR_CNodeMatrixDirect ramp(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            ramp.cell(x, y) = float(10 * y + x);
    // No fill value is passed here; cells outside the source come out as 0.5.
    const KTR_CIntensityMatrix copy(ramp, KTR_CRectangle(0, 3, 0, 3), KTR_CAffineParameters::identity());
    EXPECT_EQ(copy.cell(0, 0), 0.0f);
    EXPECT_EQ(copy.cell(1, 1), 11.0f);
    EXPECT_EQ(copy.cell(2, 0), 0.5f); // its sample has no right neighbour
    EXPECT_EQ(copy.cell(0, 2), 0.5f);
    // At scale 2 the cells fall between the source's: bilinear means.
    const KTR_CNodeMatrixDirect fine(ramp, KTR_CRectangle(0, 2, 0, 2), KTR_CAffineParameters(2.0f, 0.0f), -1.0f);
    ASSERT_EQ(fine.width(), 4);
    // Cell j lies at (j + 0.5)/2 − 0.5, so cell 1 is at 0.25 in both directions. The ramp 10 · y +
    // x gives 2.5 + 0.25 there.
    EXPECT_FLOAT_EQ(fine.cell(1, 1), 0.25f + 2.5f);
    EXPECT_EQ(fine.cell(0, 0), -1.0f); // x = −0.25 lies outside
}

TEST(FaceMatrix, ConvolutionMatchesAPlainSumUnderMasksAndSteps)
{
    std::mt19937 rng(11);
    // Source size, kernel size and steps. The cases mix odd sizes, even kernels, unequal steps and
    // single-row kernels.
    struct Case {
        int w, h, kw, kh, sx, sy;
        bool sparseMask;
    } cases[] = {
        {96, 96, 3, 3, 1, 1, false}, {37, 29, 5, 3, 1, 1, true}, {40, 24, 4, 4, 2, 2, false},
        {41, 33, 3, 5, 2, 1, true},  {64, 48, 7, 7, 4, 4, true}, {9, 9, 2, 2, 1, 1, false},
        {70, 5, 1, 1, 1, 1, true},   {200, 3, 33, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        const KTR_CNodeMatrixDirect src = randomGrid(c.w, c.h, rng);
        const auto ker = randomKernel(c.kw, c.kh, rng);
        // The mask has one cell per output cell, with sizes rounded down: a width of 41 at step 2
        // gives 20.
        KTR_CMaskMatrix mask(c.w / c.sx, c.h / c.sy, 1);
        if (c.sparseMask) {
            mask.fillRectangle(KTR_CRectangle(0, mask.width(), 0, mask.height()), 0);
            // Clearing the mask first and then setting a block leaves both skipped and computed
            // centres.
            mask.fillRectangle(KTR_CRectangle(1, mask.width() / 2, 1, mask.height() - 1), 1);
            mask.fillRectangle(KTR_CRectangle(mask.width() - 2, 1, 0, 1), 7); // only 1 selects
        }
        const float bias = 0.125f;
        const KTR_CNodeMatrixDirect out(src, *ker, mask, c.sx, c.sy, bias);
        ASSERT_EQ(out.width(), c.w / c.sx);
        ASSERT_EQ(out.height(), c.h / c.sy);
        // Output cells are a step apart in the source, so the scale falls to 1/step.
        EXPECT_FLOAT_EQ(out.placement().scale(), 1.0f / float(c.sx));

        // Output cells that no centre reaches, or that the mask excludes, hold −1.
        std::vector<double> expected(out.cellCount(), -1.0);
        // The shift turns a centre into its output index: steps 1, 2 and 4 give shifts 0, 1 and 2.
        const int sh = KTR_CNodeMatrixDirect::stepShift(c.sx);
        const int shy = KTR_CNodeMatrixDirect::stepShift(c.sy);
        // Centres keep half a kernel away from the border. With kernel 4 and step 2 the first
        // centre is 2, which lands in output cell 1, so column 0 stays −1.
        const int hx = c.kw / 2, hy = c.kh / 2;
        for (int cy = hy; cy < c.h - hy; cy += c.sy)
            for (int cx = hx; cx < c.w - hx; cx += c.sx) {
                if (mask.cell(cx >> sh, cy >> shy) != 1)
                    continue;
                // The reference sum is kept in double, so the tolerance below is left for the
                // float result.
                double sum = bias;
                for (int r = 0; r < c.kh; ++r)
                    for (int k = 0; k < c.kw; ++k)
                        sum += double(src.cell(cx - hx + k, cy - hy + r)) * ker->cell(k, r);
                expected[std::size_t((cy >> shy) * out.width() + (cx >> sh))] = sum;
            }
        for (std::size_t i = 0; i < out.cellCount(); ++i)
            ASSERT_NEAR(out.cells()[i], expected[i], 1e-4) << c.w << "x" << c.h << " cell " << i;

        // A second source adds its sums to the same centres.
        KTR_CNodeMatrixDirect twice(src, *ker, mask, c.sx, c.sy, bias);
        twice.addConvolution(src, *ker, mask, c.sx, c.sy);
        for (std::size_t i = 0; i < out.cellCount(); ++i) {
            // The bias enters once, in the constructor: a plain sum of 0.5 gives 0.625 after one
            // pass and 1.125 = 2 · 0.625 − 0.125 after two. Skipped cells must stay at −1.
            const double e = expected[i] == -1.0 ? -1.0 : 2 * expected[i] - bias;
            ASSERT_NEAR(twice.cells()[i], e, 2e-4) << i;
        }
    }
}

TEST(FaceMatrix, ConvolutionRefusesWhatWouldWritePastTheOutput)
{
    std::mt19937 rng(5);
    const auto k3 = randomKernel(3, 3, rng);
    const auto k1 = randomKernel(1, 1, rng);
    const KTR_CNodeMatrixDirect src9 = randomGrid(9, 9, rng);
    // This mask covers every output here, so where it is used the refusal comes from the step, the
    // kernel or the source.
    const KTR_CMaskMatrix ones(9, 9, 1);
    // Step 3 is a loop step of 3 with an unshifted index: centre 7 of a 3-wide output.
    EXPECT_THROW(KTR_CNodeMatrixDirect(src9, *k3, ones, 3, 1, 0), KTR_CAssertionException);
    // A kernel of 1 at step 2 over an odd size reaches output index W/2.
    const KTR_CNodeMatrixDirect src5 = randomGrid(5, 5, rng);
    // Centres 0, 2 and 4 map to outputs 0, 1 and 2, but a width of 5/2 = 2 has no cell 2. The next
    // case is the same for rows.
    EXPECT_THROW(KTR_CNodeMatrixDirect(src5, *k1, ones, 2, 1, 0), KTR_CAssertionException);
    EXPECT_THROW(KTR_CNodeMatrixDirect(src5, *k1, ones, 1, 2, 0), KTR_CAssertionException);
    // A mask smaller than the output it must cover, and steps that would divide by 0.
    EXPECT_THROW(KTR_CNodeMatrixDirect(src9, *k3, KTR_CMaskMatrix(4, 9, 1), 1, 1, 0), KTR_CAssertionException);
    EXPECT_THROW(KTR_CNodeMatrixDirect(src9, *k3, ones, 0, 1, 0), KTR_CAssertionException);
    // A kernel as wide as the source.
    const auto k9 = randomKernel(9, 1, rng);
    EXPECT_THROW(KTR_CNodeMatrixDirect(src9, *k9, ones, 1, 1, 0), KTR_CAssertionException);
    // A valid layer first, because adding a source needs the same checks as building from one. The
    // 12 × 12 source would reach cells beyond this 9 × 9 layer.
    KTR_CNodeMatrixDirect layer(src9, *k3, ones, 1, 1, 0);
    EXPECT_THROW(layer.addConvolution(src9, *k9, ones, 1, 1), KTR_CAssertionException);
    EXPECT_THROW(layer.addConvolution(randomGrid(12, 12, rng), *k3, ones, 1, 1), KTR_CAssertionException);
}

TEST(FaceMatrix, ActivationAppliesToTheChosenMaskedCells)
{
    // Every cell starts at 0.5, so an activated cell shows the tangent and an untouched one still
    // reads 0.5.
    KTR_CNodeMatrixDirect g(6, 4, KTR_CAffineParameters::identity(), 0.5f);
    KTR_CMaskMatrix mask(6, 4, 1);
    mask.fillRectangle(KTR_CRectangle(0, 1, 1, 1), 0);
    // Here the rectangle's second and fourth numbers act as ends, not sizes: columns 0 up to 4 and
    // rows 1 up to 3. The steps are 2 for columns and 1 for rows, so columns 0 and 2 shift down to
    // cells 0 and 1.
    g.activate(mask, KTR_CRectangle(0, 4, 1, 3), 2, 1); // columns 0, 2 of rows 1, 2, shifted by 1
    const float t = KTR_CNodeMatrixDirect::tangent(0.5f);
    EXPECT_EQ(g.cell(0, 1), 0.5f); // masked out
    EXPECT_EQ(g.cell(1, 1), t);
    EXPECT_EQ(g.cell(0, 2), t);
    EXPECT_EQ(g.cell(1, 2), t);
    EXPECT_EQ(g.cell(2, 2), 0.5f);
    EXPECT_EQ(g.cell(0, 3), 0.5f);
    g.activate(mask, false, KTR_CRectangle(0, 1, 1, 2), 1, 1);
    EXPECT_EQ(g.cell(0, 1), t); // the mask is not consulted
    // Positions beyond the grid, or a step of 0, are refused.
    EXPECT_THROW(g.activate(mask, KTR_CRectangle(0, 7, 0, 1), 1, 1), KTR_CAssertionException);
    EXPECT_THROW(g.activate(mask, KTR_CRectangle(-1, 2, 0, 1), 1, 1), KTR_CAssertionException);
    EXPECT_THROW(g.activate(mask, KTR_CRectangle(0, 2, 0, 1), 0, 1), KTR_CAssertionException);
    // The start 5 lies past the end 2, so there is no cell to visit and nothing to refuse.
    EXPECT_NO_THROW(g.activate(mask, KTR_CRectangle(5, 2, 0, 1), 1, 1)); // empty
}

TEST(FaceMatrix, WeightKernelsFromStreams)
{
    // The factor multiplies each value: 1.5 · −2 = −3 and −2 · −2 = 4.
    const auto k = kernelOf(2, 1, {1.5f, -2.0f}, -2.0f);
    EXPECT_EQ(k->cell(0, 0), -3.0f); // a negative factor flips every sign
    EXPECT_EQ(k->cell(1, 0), 4.0f);
    EXPECT_EQ(k->placement().scale(), 1.0f);
    EXPECT_THROW(kernelOf(2, 1, {1, 2}, 0.0f), KTR_CAssertionException);
    EXPECT_THROW(kernelOf(0, 1, {}, 1.0f), KTR_CAssertionException);
    // Four values are promised and three follow, so the reader runs out of data.
    EXPECT_THROW(KTR_CWeightMatrixDirect(*facetest::textReader("2 2 1 1 2 3\n")), KTR_CEndOfFileException);
    // A size the data cannot back is refused before anything is allocated for it.
    EXPECT_THROW(KTR_CWeightMatrixDirect(*facetest::textReader("100000 100000 1 1\n")), KTR_CStreamFormatException);
    // Four million cells pass the size check that 10 billion failed above, so this one is refused
    // only when the values run out.
    EXPECT_THROW(KTR_CWeightMatrixDirect(*facetest::textReader("4000 1000 1 1 2\n")), KTR_CEndOfFileException);
}

TEST(FaceMatrix, MaskSubMatrixAndFill)
{
    KTR_CMaskMatrix source(4, 3, 0);
    source.fillRectangle(KTR_CRectangle(1, 3, 1, 2), 1);
    // The part covers source columns 2 to 4 and rows 1 to 3. Its cell (1, 1) is source cell (3,
    // 2); column 4 and row 3 do not exist in the source and read 0.
    const KTR_CMaskMatrix part(source, KTR_CRectangle(2, 3, 1, 3), true);
    ASSERT_EQ(part.width(), 3);
    ASSERT_EQ(part.height(), 3);
    EXPECT_EQ(part.cell(0, 0), 1);
    EXPECT_EQ(part.cell(1, 1), 1);
    EXPECT_EQ(part.cell(2, 0), 0); // beyond the source
    EXPECT_EQ(part.cell(0, 2), 0);
    EXPECT_THROW(KTR_CMaskMatrix(source, KTR_CRectangle(0, 1, 0, 1), false), KTR_CAssertionException);
    // Filling is stricter than cutting a part: 2 + 3 passes the width 4 and 1 + 3 passes the
    // height 3, so both are refused rather than clipped.
    for (const KTR_CRectangle& r : {KTR_CRectangle(-1, 1, 0, 1), KTR_CRectangle(0, 1, -1, 1),
                                    KTR_CRectangle(2, 3, 0, 1), KTR_CRectangle(0, 1, 1, 3)})
        EXPECT_THROW(source.fillRectangle(r, 1), KTR_CAssertionException);
}

TEST(FaceMatrix, SaveAsPictureStretchesAndSurvivesAConstantGrid)
{
    facetest::TempDir dir;
    KTR_CDataMatrixDirect g(3, 2, KTR_CAffineParameters::identity(), 0.0f);
    // With −1 and 1 as the extremes, the remaining zeros land in the middle: (0 + 1)/2 · 255 =
    // 127.5, truncated to 127.
    g.cell(0, 0) = -1.0f;
    g.cell(2, 1) = 1.0f;
    g.saveAsPicture(dir.file("g.bmp").c_str());
    const KTR_CBitmap b(dir.file("g.bmp").c_str());
    EXPECT_EQ(b.row(0)[0], 0);
    EXPECT_EQ(b.row(0)[1], 127);
    EXPECT_EQ(b.row(1)[2], 255);

    // The range of a constant grid is 0, so scaling by it would divide by 0; the pixel checked
    // must come out as 0.
    const KTR_CDataMatrixDirect flat(2, 2, KTR_CAffineParameters::identity(), 0.0f);
    flat.saveAsPicture(dir.file("flat.bmp").c_str());
    EXPECT_EQ(KTR_CBitmap(dir.file("flat.bmp").c_str()).row(1)[1], 0);
    EXPECT_THROW(flat.saveAsPicture(nullptr), KTR_CAssertionException);
}
