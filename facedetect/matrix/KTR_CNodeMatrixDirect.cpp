// The network layers' convolution and activation. The kernel sums of one output row
// are computed first for all selected centres (contiguous source rows, blocks of 32
// output cells kept in vector registers), then stored where the
// mask says; the summation order differs from a strictly sequential sum only by
// rounding.
#include "facedetect/matrix/KTR_CNodeMatrixDirect.h"

#include "facedetect/base/Assert.h"
#include "facedetect/matrix/KTR_CMaskMatrix.h"
#include "facedetect/matrix/KTR_CWeightMatrixDirect.h"
#include "facedetect/matrix/KTR_Tangent.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Built once for the baseline and once for x86-64-v3 (AVX2, FMA), chosen at load time.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__)
#define FACEDETECT_KERNEL_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define FACEDETECT_KERNEL_CLONES
#endif

namespace Rastelle {

namespace {

// The remainder is dropped, so 33 cells at step 2 give 16. The check comes before the division,
// which keeps a step of 0 from dividing by zero.
std::int32_t outputExtent(std::int32_t size, std::int32_t step)
{
    KTR_CHECK(step >= 1);
    return size / step;
}

// Eight floats handled as one value: the compiler's vector extension keeps the sums in
// registers (two SSE registers on the baseline, one AVX register on x86-64-v3).
typedef float Lanes __attribute__((vector_size(32)));

inline Lanes loadLanes(const float* p)
{
    // Copied rather than read through a Lanes pointer, because p may be any float address and such
    // a pointer would assume the alignment of the vector type.
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storeLanes(float* p, Lanes v)
{
    std::memcpy(p, &v, sizeof v);
}

// out[k] += Σ_r Σ_c src[r·stride + k + c]·ker[r·kw + c] for k < n (unit step). KW is
// the kernel width when known at compile time (0: take kw).
template <int KW>
FACEDETECT_KERNEL_CLONES void rowSumsUnitStep(const float* src, std::size_t stride, const float* ker, int kw,
                                              int kh, int n, float* out)
{
    // With KW given, w is a constant and the compiler can unroll the inner loops; kw is used only
    // by the <0> version.
    const int w = KW > 0 ? KW : kw;
    int k = 0;
    for (; k + 32 <= n; k += 32) {
        // The 32 sums stay in local values over the whole kernel, so out is read and written once
        // per block. The furthest read in a row is src[n − 1 + w − 1], the right edge of the last
        // window.
        Lanes a0 = {}, a1 = {}, a2 = {}, a3 = {};
        for (int r = 0; r < kh; ++r) {
            const float* s = src + r * stride + k;
            const float* kr = ker + r * w;
            for (int c = 0; c < w; ++c) {
                // Adding a scalar to a zero vector copies the weight into all eight lanes.
                const Lanes wv = Lanes{} + kr[c];
                a0 += wv * loadLanes(s + c);
                a1 += wv * loadLanes(s + c + 8);
                a2 += wv * loadLanes(s + c + 16);
                a3 += wv * loadLanes(s + c + 24);
            }
        }
        storeLanes(out + k, loadLanes(out + k) + a0);
        storeLanes(out + k + 8, loadLanes(out + k + 8) + a1);
        storeLanes(out + k + 16, loadLanes(out + k + 16) + a2);
        storeLanes(out + k + 24, loadLanes(out + k + 24) + a3);
    }
    // The rest that does not fill a block of 32: n = 45 takes one block of 32, one of 8 and then
    // five single cells.
    for (; k + 8 <= n; k += 8) {
        Lanes a = {};
        for (int r = 0; r < kh; ++r) {
            const float* s = src + r * stride + k;
            const float* kr = ker + r * w;
            for (int c = 0; c < w; ++c)
                a += (Lanes{} + kr[c]) * loadLanes(s + c);
        }
        storeLanes(out + k, loadLanes(out + k) + a);
    }
    for (; k < n; ++k) {
        float a = 0;
        for (int r = 0; r < kh; ++r) {
            const float* s = src + r * stride + k;
            const float* kr = ker + r * w;
            for (int c = 0; c < w; ++c)
                a += kr[c] * s[c];
        }
        out[k] += a;
    }
}

// Picks a version with a fixed kernel width where there is one. All of them add to out, so the
// caller must set its starting values first.
void rowSumsUnit(const float* src, std::size_t stride, const float* ker, int kw, int kh, int n, float* out)
{
    switch (kw) {
    case 1:
        return rowSumsUnitStep<1>(src, stride, ker, kw, kh, n, out);
    case 3:
        return rowSumsUnitStep<3>(src, stride, ker, kw, kh, n, out);
    case 5:
        return rowSumsUnitStep<5>(src, stride, ker, kw, kh, n, out);
    case 7:
        return rowSumsUnitStep<7>(src, stride, ker, kw, kh, n, out);
    default:
        return rowSumsUnitStep<0>(src, stride, ker, kw, kh, n, out);
    }
}

// The same with centres step cells apart.
void rowSumsStrided(const float* src, std::size_t stride, int step, const float* ker, int kw, int kh, int n,
                    float* out)
{
    // With a step the sources of neighbouring outputs are not contiguous, so the outputs run
    // innermost, one weight at a time. At step 2, out[k] takes s[2k + c]. It adds to out as well.
    for (int r = 0; r < kh; ++r) {
        const float* s = src + r * stride;
        const float* kr = ker + r * kw;
        for (int c = 0; c < kw; ++c) {
            const float w = kr[c];
            for (int k = 0; k < n; ++k)
                out[k] += w * s[std::size_t(k) * std::size_t(step) + std::size_t(c)];
        }
    }
}

} // namespace

// For 1, 2 and 4 the shift equals a division by the step, so successive centres land in successive
// output cells.
int KTR_CNodeMatrixDirect::stepShift(std::int32_t step)
{
    switch (step) {
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

float KTR_CNodeMatrixDirect::tangent(float v)
{
    // Builds the table itself, so this can be called at any time; lookup alone does not.
    KTR_NTangent::ensureBuilt();
    return KTR_NTangent::lookup(v);
}

KTR_CNodeMatrixDirect::KTR_CNodeMatrixDirect(std::int32_t width, std::int32_t height,
                                             const KTR_CAffineParameters& placement)
    : KTR_CDataMatrixDirect(width, height, placement)
{
}

KTR_CNodeMatrixDirect::KTR_CNodeMatrixDirect(std::int32_t width, std::int32_t height)
    : KTR_CDataMatrixDirect(width, height, KTR_CAffineParameters::identity())
{
}

KTR_CNodeMatrixDirect::KTR_CNodeMatrixDirect(std::int32_t width, std::int32_t height,
                                             const KTR_CAffineParameters& placement, float value)
    : KTR_CDataMatrixDirect(width, height, placement, value)
{
}

KTR_CNodeMatrixDirect::KTR_CNodeMatrixDirect(const KTR_CDataMatrixDirect& source, const KTR_CRectangle& rectangle,
                                             const KTR_CAffineParameters& relative, float fill)
    : KTR_CDataMatrixDirect(source, rectangle, relative, fill)
{
}

KTR_CNodeMatrixDirect::KTR_CNodeMatrixDirect(const KTR_CNodeMatrixDirect& source,
                                             const KTR_CWeightMatrixDirect& kernel, const KTR_CMaskMatrix& mask,
                                             std::int32_t stepX, std::int32_t stepY, float bias)
    : KTR_CDataMatrixDirect(outputExtent(source.width(), stepX), outputExtent(source.height(), stepY),
                            source.placement().withScale(source.placement().scale() / static_cast<float>(stepX)))
{
    // A kernel strictly smaller than the source leaves at least one centre in each direction.
    KTR_CHECK(kernel.width() < source.width());
    KTR_CHECK(kernel.height() < source.height());
    KTR_NTangent::ensureBuilt();
    // With initialise set, convolve writes every cell of the new grid, selected or not, so nothing
    // depends on what the cells held before.
    convolve(source, kernel, mask, stepX, stepY, true, bias);
}

KTR_CNodeMatrixDirect::~KTR_CNodeMatrixDirect() = default;

// Changes only the cells the mask selects and leaves the bias as the constructor added it. It
// belongs before activate: afterwards raw sums would be added to squashed values.
void KTR_CNodeMatrixDirect::addConvolution(const KTR_CNodeMatrixDirect& source, const KTR_CWeightMatrixDirect& kernel,
                                           const KTR_CMaskMatrix& mask, std::int32_t stepX, std::int32_t stepY)
{
    KTR_CHECK(kernel.width() < source.width());
    KTR_CHECK(kernel.height() < source.height());
    convolve(source, kernel, mask, stepX, stepY, false, 0.0f);
}

// Works one output row at a time: finds the span of selected centres, sums the kernel over that
// span, then stores the results. With initialise set, a selected cell becomes bias plus sum and
// any other −1; without it, selected cells grow by the sum and bias is ignored.
void KTR_CNodeMatrixDirect::convolve(const KTR_CNodeMatrixDirect& source, const KTR_CWeightMatrixDirect& kernel,
                                     const KTR_CMaskMatrix& mask, std::int32_t sx, std::int32_t sy, bool initialise,
                                     float bias)
{
    KTR_CHECK(sx >= 1);
    KTR_CHECK(sy >= 1);
    const std::int32_t W = source.width();
    const std::int32_t H = source.height();
    const std::int32_t kw = kernel.width();
    const std::int32_t kh = kernel.height();
    // The window starts hx cells left of its centre: a width of 5 covers cx − 2 to cx + 2, a width
    // of 4 covers cx − 2 to cx + 1. Centres stop before W − hx, so neither kind reads past the
    // row.
    const std::int32_t hx = kw / 2;
    const std::int32_t hy = kh / 2;
    KTR_CHECK(hx >= 0);
    KTR_CHECK(W - hx >= 0);
    KTR_CHECK(W - hx >= hx);
    KTR_CHECK(hy >= 0);
    KTR_CHECK(H - hy >= 0);
    KTR_CHECK(H - hy >= hy);
    KTR_CHECK(source.cells() != nullptr && kernel.cells() != nullptr);

    // Centres cx = hx, hx + sx, … < W − hx, and the same for rows.
    const std::int32_t nx = W - hx > hx ? (W - 2 * hx + sx - 1) / sx : 0;
    // The division rounds up so that the first centre counts. With 20 rows, a kernel height of 5
    // and step 2 it is (20 − 4 + 1) / 2 = 8, for centres 2, 4, … 16.
    const std::int32_t ny = H - hy > hy ? (H - 2 * hy + sy - 1) / sy : 0;
    if (nx == 0 || ny == 0) {
        if (initialise)
            std::fill_n(cells(), cellCount(), -1.0f);
        return;
    }
    const int shx = stepShift(sx);
    const int shy = stepShift(sy);
    // Every centre must land inside the output and the mask: with a step other than
    // 1, 2 or 4, or an odd size at a kernel of 1, it would not.
    const std::int64_t oxLast = (std::int64_t(hx) + std::int64_t(nx - 1) * sx) >> shx;
    // Testing the last centre covers the earlier ones, since the coordinates only grow. In the
    // example above it is (2 + 7·2) >> 1 = 8, inside an output of 10 rows. The 64-bit type keeps
    // the product from overflowing.
    const std::int64_t oyLast = (std::int64_t(hy) + std::int64_t(ny - 1) * sy) >> shy;
    KTR_CHECK(oxLast < width());
    KTR_CHECK(oyLast < height());
    KTR_CHECK(oxLast < mask.width());
    KTR_CHECK(oyLast < mask.height());

    // sums is indexed from the first selected centre of the row, outX from the first centre of
    // all.
    std::vector<float> sums(static_cast<std::size_t>(nx));
    std::vector<std::int32_t> outX(static_cast<std::size_t>(nx));
    for (std::int32_t k = 0; k < nx; ++k)
        outX[std::size_t(k)] = (hx + k * sx) >> shx;

    const float* src = source.cells();
    const float* ker = kernel.cells();
    const std::uint8_t* maskCells = mask.cells();
    float* out = cells();
    // A new layer is −1 wherever no centre is computed; each row is filled as it is
    // reached, so that no cell is written twice.
    std::vector<bool> rowDone(initialise ? std::size_t(height()) : 0, false);
    for (std::int32_t yi = 0; yi < ny; ++yi) {
        const std::int32_t cy = hy + yi * sy;
        const std::int32_t oy = cy >> shy;
        const std::uint8_t* maskRow = maskCells + std::size_t(oy) * std::size_t(mask.width());
        float* outRow = out + std::size_t(oy) * std::size_t(width());

        // Trims unselected centres from both ends of the row, so the kernel runs only over the
        // span between. Mask bytes 0 0 1 0 1 1 0 give first = 2, last = 5 and count = 4.
        std::int32_t first = 0;
        while (first < nx && maskRow[outX[std::size_t(first)]] != 1)
            ++first;
        if (first == nx)
            continue; // filled with −1 below
        std::int32_t last = nx - 1;
        // Needs no lower bound: the centre at first is selected and stops the scan.
        while (maskRow[outX[std::size_t(last)]] != 1)
            --last;
        const std::int32_t count = last - first + 1;

        // Top-left source cell of the first selected centre.
        const float* window = src + std::size_t(cy - hy) * std::size_t(W) + std::size_t(first) * std::size_t(sx);
        // The window starts at column first·sx because the hx of the centre and the hx to its left
        // cancel out.
        const std::int32_t oxFirst = outX[std::size_t(first)];
        // At step 1 neighbouring centres fill neighbouring cells, so these count mask bytes are
        // exactly those of the span. Gaps inside the span rule out the direct path, which would
        // write to unselected cells.
        const bool everyCentre = std::all_of(maskRow + oxFirst, maskRow + oxFirst + count,
                                             [](std::uint8_t m) { return m == 1; });
        if (sx == 1 && everyCentre) {
            // Consecutive output cells, all selected: summed straight into the row.
            float* target = outRow + oxFirst;
            // The span starts at the bias because rowSumsUnit adds to what is there. When adding a
            // convolution, the values already in the row serve as the start instead.
            if (initialise) {
                std::fill_n(outRow, oxFirst, -1.0f);
                std::fill(target + count, outRow + width(), -1.0f);
                std::fill_n(target, count, bias);
                rowDone[std::size_t(oy)] = true;
            }
            rowSumsUnit(window, std::size_t(W), ker, kw, kh, count, target);
            continue;
        }
        if (initialise) {
            std::fill_n(outRow, width(), -1.0f);
            rowDone[std::size_t(oy)] = true;
        }
        // Both sum routines add, and the buffer is shared by all rows, so the last row's sums must
        // be cleared first.
        std::fill_n(sums.data(), count, 0.0f);
        if (sx == 1)
            rowSumsUnit(window, std::size_t(W), ker, kw, kh, count, sums.data());
        else
            rowSumsStrided(window, std::size_t(W), sx, ker, kw, kh, count, sums.data());

        // Centres in the gaps were summed along with the rest; their sums are dropped here.
        for (std::int32_t k = first; k <= last; ++k) {
            const std::int32_t ox = outX[std::size_t(k)];
            if (maskRow[ox] != 1)
                continue;
            const float sum = sums[std::size_t(k - first)];
            // When initialising, the cell holds the fill value −1, so the sum must replace it and
            // not be added to it.
            outRow[ox] = initialise ? bias + sum : outRow[ox] + sum;
        }
    }
    // Fills the rows no centre reached: the margins above and below, and rows without a selected
    // cell. When adding, rowDone is empty and the loop does not run, which leaves earlier results
    // alone.
    for (std::size_t y = 0; y < rowDone.size(); ++y)
        if (!rowDone[y])
            std::fill_n(out + y * std::size_t(width()), width(), -1.0f);
}

void KTR_CNodeMatrixDirect::activate(const KTR_CMaskMatrix& mask, const KTR_CRectangle& bounds, std::int32_t stepX,
                                     std::int32_t stepY)
{
    activate(mask, true, bounds, stepX, stepY);
}

void KTR_CNodeMatrixDirect::activate(const KTR_CMaskMatrix& mask, bool useMask, const KTR_CRectangle& bounds,
                                     std::int32_t sx, std::int32_t sy)
{
    KTR_CHECK(sx >= 1);
    KTR_CHECK(sy >= 1);
    const std::int64_t x0 = bounds.left();
    const std::int64_t x1 = bounds.width();
    const std::int64_t y0 = bounds.top();
    const std::int64_t y1 = bounds.height();
    // An empty range returns before the checks, so its start may even be negative.
    if (x0 >= x1 || y0 >= y1)
        return;
    KTR_CHECK(x0 >= 0);
    KTR_CHECK(y0 >= 0);
    const int shx = stepShift(sx);
    const int shy = stepShift(sy);
    // The last position the loop visits, not x1 − 1: from 2 to below 17 at step 4 it is 2 + 14 / 4
    // · 4 = 14, which shifts to cell 3.
    const std::int64_t oxLast = (x0 + (x1 - 1 - x0) / sx * sx) >> shx;
    const std::int64_t oyLast = (y0 + (y1 - 1 - y0) / sy * sy) >> shy;
    KTR_CHECK(oxLast < width());
    KTR_CHECK(oyLast < height());
    if (useMask) {
        KTR_CHECK(oxLast < mask.width());
        KTR_CHECK(oyLast < mask.height());
    }
    // Must precede the loops, as lookup reads the table without checking that it is built.
    KTR_NTangent::ensureBuilt();
    float* out = cells();
    for (std::int64_t y = y0; y < y1; y += sy) {
        const std::int64_t oy = y >> shy;
        float* outRow = out + oy * width();
        // A null row means that no mask applies, and the mask is then not read at all.
        const std::uint8_t* maskRow = useMask ? mask.cells() + oy * mask.width() : nullptr;
        for (std::int64_t x = x0; x < x1; x += sx) {
            const std::int64_t ox = x >> shx;
            // The value is replaced in place, so a second call over the same cells would squash
            // them twice.
            if (!maskRow || maskRow[ox] == 1)
                outRow[ox] = KTR_NTangent::lookup(outRow[ox]);
        }
    }
}

} // namespace Rastelle
