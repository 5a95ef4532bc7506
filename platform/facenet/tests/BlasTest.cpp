// OpenBLAS as the networks load it: one thread, no pool left behind spinning on the cores.
#include "platform/facenet/Blas.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

qsizetype threadCount()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

TEST(Blas, LoadsWithoutLeavingItsThreadPoolAndStillMultiplies)
{
    const qsizetype before = threadCount();
    std::string error;
    ASSERT_TRUE(facenet::blas::load(&error)) << error;
    EXPECT_EQ(threadCount(), before);

    // [1 2; 3 4] x [5 6; 7 8], large enough a second time to be split if a pool were used.
    const float a[] = {1, 2, 3, 4}, b[] = {5, 6, 7, 8};
    float c[4] = {};
    facenet::blas::functions().cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 2, 2, 2, 1.f, a, 2, b, 2,
                                           0.f, c, 2);
    EXPECT_EQ(std::vector<float>(c, c + 4), (std::vector<float>{19, 22, 43, 50}));

    const int n = 256;
    std::vector<float> x(n * n, 1.f), y(n * n, 2.f), z(n * n, 0.f);
    facenet::blas::functions().cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.f, x.data(), n,
                                           y.data(), n, 0.f, z.data(), n);
    EXPECT_EQ(z.front(), 2.f * n);
    EXPECT_EQ(z.back(), 2.f * n);
    EXPECT_EQ(threadCount(), before);
}

} // namespace
