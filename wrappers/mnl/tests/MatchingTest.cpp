// Face matching on made pictures: scale rules, the position's truncation, the row order
// of the face cut out of the picture, the similarity pass over records and the match
// rule's boundaries.
#include "MnlTestSupport.h"

#include "common/image/FaceImageUtility.h"
#include "wrappers/mnl/MNLWImage.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

int64_t ext(int32_t index, int32_t person)
{
    return MNLHelper::convertExternalPersonId(index, person);
}

FacePosition box(double left, double top, double right, double bottom)
{
    FacePosition p;
    p.setLeftTop({float(left), float(top)});
    p.setRightTop({float(right), float(top)});
    p.setLeftBottom({float(left), float(bottom)});
    p.setRightBottom({float(right), float(bottom)});
    return p;
}

// White picture whose part above and left of (cx, cy) is black.
QImage quadrantPicture(int w, int h, int cx, int cy)
{
    QImage img(w, h, QImage::Format_RGBA8888);
    img.fill(Qt::white);
    QPainter(&img).fillRect(0, 0, cx, cy, Qt::black);
    return img;
}

double meanOf(const MNLfaceImage* face, int row0, int row1, int col0, int col1)
{
    double sum = 0;
    for (int r = row0; r < row1; ++r)
        for (int c = col0; c < col1; ++c)
            sum += face->data[r * face->stride + c];
    return sum / ((row1 - row0) * (col1 - col0));
}

TEST(FaceMatchingScale, ScaleBetweenLimits)
{
    const struct {
        QSizeF now, min, max;
        double scale;
    } cases[] = {
        {{16, 16}, {32, 32}, {50000, 50000}, 2},
        {{100000, 40000}, {32, 32}, {50000, 50000}, 0.5},
        {{60000, 10}, {32, 32}, {50000, 50000}, 0},          // too wide and too low
        {{10, 60000}, {32, 32}, {50000, 50000}, 3.2},        // too narrow and too high: the width's
        {{100, 100}, {32, 32}, {50000, 50000}, 1},
        {{50, 50}, {96, 96}, {6000, 6000}, 1.92},
        {{8000, 6000}, {96, 96}, {6000, 6000}, 0.75},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FaceImageUtility::calcScaleWithNowSize(c.now, c.min, c.max), c.scale, 1e-12) << c.now.width() << "x" << c.now.height();

    const QImage scaled = FaceImageUtility::scaledImageWithNormalImage(QImage(50, 50, QImage::Format_RGB32), 96.0 / 50);
    EXPECT_EQ(scaled.size(), QSize(96, 96));
    EXPECT_EQ(scaled.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(scaled.bytesPerLine(), 4 * 96);
    EXPECT_TRUE(FaceImageUtility::scaledImageWithNormalImage(QImage(), 2).isNull());
    EXPECT_TRUE(FaceImageUtility::scaledImageWithNormalImage(scaled, 0).isNull());
}

TEST(FaceMatchingPosition, CornersAreTruncatedTowardZero)
{
    const FacePosition p = box(10.9, 20.2, -3.7, -0.5);
    MNLfacePosition* m = MNLHelper::newPosition(&p);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->leftTopX, 10);
    EXPECT_EQ(m->leftTopY, 20);
    EXPECT_EQ(m->rightTopX, -3);
    EXPECT_EQ(m->leftBottomY, 0);
    MNLHelper::transformFacePositionWithScale(m, 1.5f);
    EXPECT_EQ(m->leftTopX, 15);
    EXPECT_EQ(m->leftTopY, 30);
    EXPECT_EQ(m->rightTopX, -4); // -3 x 1.5 = -4.5
    MNLHelper::transformFacePositionWithPosition(m, QPointF(0.5, -1.5));
    EXPECT_EQ(m->leftTopX, 15);
    EXPECT_EQ(m->leftTopY, 28);
    MNLHelper::deletePosition(m);
    MNLHelper::transformFacePositionWithScale(nullptr, 2); // nothing for none

    const FacePosition bad = box(std::nan(""), 0, 1e12, 0);
    EXPECT_EQ(MNLHelper::newPosition(&bad), nullptr);
    EXPECT_EQ(MNLHelper::newPosition(nullptr), nullptr);
}

class FaceMatching : public mnltest::HelperTest {};

TEST_F(FaceMatching, CutFaceHasTheLibrarysRowOrder)
{
    ASSERT_TRUE(open());
    // The face box is centred on the corner of the black quadrant: the cut face must be
    // black at its top left and white elsewhere. The library stores rows bottom-up, so
    // the face's top is in its last rows.
    const QImage picture = quadrantPicture(240, 300, 120, 150);
    FacePosition p = box(60, 80, 180, 220);
    MNLfacePosition* m = MNLHelper::newPosition(&p);
    MNLfaceImage* face = nullptr;
    ASSERT_EQ(MNLHelper::faceImageWithImageRep(&picture, m, 1.0f, &face), 0u);
    MNLHelper::deletePosition(m);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->width, 96);
    EXPECT_EQ(face->height, 120);
    EXPECT_EQ(face->stride, 96);
    EXPECT_LT(meanOf(face, 70, 120, 0, 40), 10);   // top left: black
    EXPECT_GT(meanOf(face, 70, 120, 56, 96), 245); // top right
    EXPECT_GT(meanOf(face, 0, 50, 0, 40), 245);    // bottom left
    EXPECT_GT(meanOf(face, 0, 50, 56, 96), 245);   // bottom right
    MNLWImage::deleteNormalizeFaceImage(face);
}

TEST_F(FaceMatching, PicturesAreScaledIntoTheLibrarysSizes)
{
    ASSERT_TRUE(open());
    QList<MNLWSimilarity> list;
    QByteArray feature;
    int32_t count = -1;

    // 50 x 50 is drawn at 96 x 96 and its face box scaled with it.
    const QImage small = quadrantPicture(50, 50, 25, 25);
    const FacePosition inSmall = box(5, 5, 44, 44);
    EXPECT_EQ(MNLHelper::mnlInfo(&small, &inSmall, &list, &feature, &count), 0u);
    EXPECT_EQ(feature.size(), mnltest::featureSize());

    // Below 96 on one side and above 6000 on the other: refused, outputs untouched.
    const QImage odd(50, 7000, QImage::Format_RGBA8888);
    feature = "keep";
    count = 42;
    EXPECT_EQ(MNLHelper::mnlInfo(&odd, &inSmall, &list, &feature, &count), 3u);
    EXPECT_EQ(feature, QByteArray("keep"));
    EXPECT_EQ(count, 42);

    // A box the library refuses (edges under 32 pixels, corners out of order, outside).
    const QImage picture = quadrantPicture(240, 300, 120, 150);
    for (const FacePosition& bad : {box(10, 10, 30, 30), box(180, 80, 60, 220), box(60, 80, 400, 220)})
        EXPECT_EQ(MNLHelper::mnlInfo(&picture, &bad, &list, &feature, &count), 3u);
    EXPECT_EQ(MNLHelper::mnlInfo(nullptr, &inSmall, &list, &feature, &count), 3u);
    EXPECT_EQ(MNLHelper::mnlInfo(&picture, nullptr, &list, &feature, &count), 3u);
    EXPECT_EQ(MNLHelper::mnlInfo(&picture, &inSmall, &list, nullptr, &count), 3u);
}

TEST_F(FaceMatching, SimilarityPassOverEveryRecord)
{
    ASSERT_TRUE(open());
    const QImage picture = quadrantPicture(240, 300, 120, 150);
    const FacePosition p = box(60, 80, 180, 220);
    QList<MNLWSimilarity> list {MNLWSimilarity(1, 1)};
    QByteArray feature;
    int32_t count = -1;

    // No records: success, an empty list, the face's feature; no match.
    ASSERT_EQ(MNLHelper::mnlInfo(&picture, &p, &list, &feature, &count), 0u);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(count, 0);
    EXPECT_EQ(feature.size(), mnltest::featureSize());
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(&list, 128), MNLHelper::kNoPerson);

    // Record 0 emptied, records 1 and 2 each with a person holding this very feature.
    int32_t fid = 0;
    bool isNew = false;
    ASSERT_EQ(MNLHelper::registerFeature(feature, ext(0, 1), &fid, &isNew), 0u);
    ASSERT_EQ(MNLHelper::removeFeaturesOfPersonalId(ext(0, 1)), 0u);
    ASSERT_EQ(MNLHelper::registerFeature(feature, ext(1, 2), &fid, &isNew), 0u);
    ASSERT_EQ(MNLHelper::registerFeature(feature, ext(2, 3), &fid, &isNew), 0u);
    ASSERT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(5), ext(2, 4), &fid, &isNew), 0u);
    ASSERT_EQ(MNLHelper::mnlDataCount(), 3);

    ASSERT_EQ(MNLHelper::mnlInfo(&picture, &p, &list, &feature, &count), 0u);
    ASSERT_EQ(count, 3);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].similarity(), list[1].similarity());
    EXPECT_GT(list[1].similarity(), list[2].similarity());
    const QList<int64_t> best {list[0].personalId(), list[1].personalId()};
    EXPECT_TRUE(best.contains(ext(1, 2)) && best.contains(ext(2, 3)));
    EXPECT_EQ(list[2].personalId(), ext(2, 4));
}

TEST_F(FaceMatching, MatchRuleBoundaries)
{
    ASSERT_TRUE(open());
    const int64_t five = ext(0, 1), two = ext(0, 2), one = ext(0, 3);
    int32_t fid = 0;
    bool isNew = false;
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(i), five, &fid, &isNew), 0u);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(i), two, &fid, &isNew), 0u);
    ASSERT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(7), one, &fid, &isNew), 0u);

    // Every person must beat the threshold itself, a person of one feature the threshold and
    // the margin of faces seen once (the fake features tell no size: they are not small).
    const int32_t single = 128 + MNLHelper::kSingleMargin;
    const struct {
        int64_t person;
        int32_t similarity;
        bool match;
    } cases[] = {
        {five, 129, true}, {five, 128, false},
        {two, 129, true},  {two, 128, false}, {two, 126, false},
        {one, single + 1, true}, {one, single, false}, {one, 129, false},
        {ext(4, 1), 255, false}, // its record cannot be read
    };
    for (const auto& c : cases) {
        const QList<MNLWSimilarity> list {MNLWSimilarity(c.person, c.similarity), MNLWSimilarity(two, 0)};
        EXPECT_EQ(MNLHelper::checkRegisteredPerson(&list, 128), c.match ? c.person : MNLHelper::kNoPerson)
            << c.person << " at " << c.similarity;
    }
    for (int32_t features = 0; features <= 5; ++features) {
        EXPECT_EQ(MNLHelper::matchBar(17, features, true), features <= 1 ? 17 + MNLHelper::kSmallSingleMargin : 17)
            << features;
        EXPECT_EQ(MNLHelper::matchBar(17, features, false), features <= 1 ? 17 + MNLHelper::kSingleMargin : 17) << features;
    }
    const PersonRegrouping::Bars bars = MNLHelper::regroupingBars(17);
    EXPECT_EQ(bars.join, 17 - MNLHelper::kJoinMargin);
    EXPECT_EQ(bars.single, 17 + MNLHelper::kSingleMargin);
    EXPECT_EQ(bars.smallSingle, 17 + MNLHelper::kSmallSingleMargin);
    EXPECT_EQ(bars.match, 17);
    const QList<MNLWSimilarity> empty;
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(&empty, 0), MNLHelper::kNoPerson);
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(nullptr, 0), MNLHelper::kNoPerson);
}

} // namespace
