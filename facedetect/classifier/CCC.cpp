/*
 * Puts a picture interface on the network unit: a picture becomes a grid of values from 0 to 1,
 * the unit evaluates it and the caller receives the result. Failures are sorted on the way out,
 * with lack of memory passed on unchanged. Construction also passes stream and assertion failures
 * on, so that a bad classifier text stays recognisable.
 */
#include "facedetect/classifier/CCC.h"

#include "facedetect/base/Assert.h"
#include "facedetect/base/Exceptions.h"

#include <new>

namespace Rastelle {

namespace {

constexpr float kIntensityScale = 255.0f;

} // namespace

CCC::CCC(KTR_CInputStream& stream)
{
    try {
        m_unit.reset(new CCRU(stream));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const KTR_CStreamException&) {
        throw;
    } catch (const KTR_CAssertionException&) {
        throw;
    } catch (const KTR_COutOfRangeException&) {
        KTR_unexpectedExecution_s("no file", 56, "");
    } catch (...) {
        KTR_unexpectedExecution_s("no file", 60, "");
    }
}

CCC::~CCC() = default;

void CCC::setRegionMask(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                        std::int32_t width, std::int32_t height, std::int32_t index)
{
    try {
        m_unit->setRegionMask(left, top, right, bottom, width, height, index);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        KTR_unexpectedExecution_s("no file", 107, "");
    }
}

void fillIntensityGrid(const KTR_CBitmap& picture, KTR_CIntensityMatrix& grid)
{
    const int c = picture.channels();
    if (c != 1 && c != 3)
        KTR_unexpectedExecution_s("no file", 196, "");
    // The loops run over the grid's size but read the picture's rows, so a larger grid would read
    // past them.
    KTR_CHECK(grid.width() == picture.width() && grid.height() == picture.height());
    float* out = grid.cells();
    const float channels = static_cast<float>(c);
    for (std::int32_t i = 0; i < grid.height(); ++i) {
        const unsigned char* row = picture.row(i);
        float* cells = out + std::size_t(i) * std::size_t(grid.width());
        if (c == 1) {
            for (std::int32_t j = 0; j < grid.width(); ++j)
                cells[j] = static_cast<float>(row[j]) / kIntensityScale / channels;
        } else {
            for (std::int32_t j = 0; j < grid.width(); ++j) {
                const unsigned sum = unsigned(row[3 * j]) + row[3 * j + 1] + row[3 * j + 2];
                // Dividing by the channel count puts both formats on one scale: a pixel of 255, 0,
                // 0 gives 765 / 3 only if all bytes are full, here 255 / 255 / 3, about 0.33.
                cells[j] = static_cast<float>(sum) / kIntensityScale / channels;
            }
        }
    }
}

KTR_CPointerHolder<const CCRE> CCC::evaluatePicture(const KTR_CBitmap& picture)
{
    try {
        const int c = picture.channels();
        if (c != 1 && c != 3)
            KTR_unexpectedExecution_s("no file", 196, "");
        // The grid lives only for this call, so the result must not refer to it.
        KTR_CPointerHolder<KTR_CIntensityMatrix> grid(new KTR_CIntensityMatrix(picture.width(), picture.height()));
        fillIntensityGrid(picture, *grid);
        return m_unit->evaluateGrid(*grid);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        KTR_unexpectedExecution_s("no file", 149, "");
    }
}

} // namespace Rastelle
