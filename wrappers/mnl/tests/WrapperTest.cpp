// The library as objects: code conversion, argument checks, outputs left alone on
// failure, the image conversion's row order, the face image archive and id splitting.
#include "MnlTestSupport.h"

#include "wrappers/mnl/MNLIndexPerson.h"
#include "wrappers/mnl/MNLWImage.h"
#include "wrappers/mnl/MNLWSimilarity.h"
#include "wrappers/mnl/MNLWrapper.h"

#include "platform/core/PropertyList.h"

#include <gtest/gtest.h>

namespace {

struct Library {
    Library() { MNLinitialize(); }
    ~Library() { MNLuninitialize(); }
};

TEST(MNLWrapper, ConvertErrorCodePassesOnlyOneToSeven)
{
    const struct {
        uint32_t in, out;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {7, 7}, {8, 0}, {9, 0}, {0xFFFFFFFFu, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MNLWrapper::convertErrorCode(c.in), c.out) << c.in;
}

TEST(MNLWrapper, MissingArgumentsGiveThreeWithoutCallingTheLibrary)
{
    // Not initialised: a call that reached the library would answer 1.
    MNLuninitialize();
    uint8_t byte = 0;
    int32_t n = 0;
    bool flag = false;
    MNLfaceImage face {};
    tagMNLsimilarity sim {};
    EXPECT_EQ(MNLWrapper::mnlGetDictionaryDataSize(nullptr), 3u);
    EXPECT_EQ(MNLWrapper::mnlGetDictionaryData(0, &byte, &n), 3u);
    EXPECT_EQ(MNLWrapper::mnlGetDictionaryData(1, nullptr, &n), 3u);
    EXPECT_EQ(MNLWrapper::mnlSetDictionaryData(0, &byte), 3u);
    EXPECT_EQ(MNLWrapper::mnlGetFeatureSize(nullptr), 3u);
    EXPECT_EQ(MNLWrapper::mnlExtractFeature(nullptr, 1, &byte, &n), 3u);
    EXPECT_EQ(MNLWrapper::mnlExtractFeature(&face, 0, &byte, &n), 3u);
    EXPECT_EQ(MNLWrapper::mnlRegisterFeature(1, &byte, 1, nullptr, &flag), 3u);
    EXPECT_EQ(MNLWrapper::mnlRemoveFeature(1, 1, nullptr), 3u);
    EXPECT_EQ(MNLWrapper::mnlGetPersonalIDCount(nullptr), 3u);
    EXPECT_EQ(MNLWrapper::mnlGetFeature(1, 1, 1, nullptr, &n), 3u);
    EXPECT_EQ(MNLWrapper::mnlCalcSimilarity(&face, 1, nullptr, &n), 3u);
    EXPECT_EQ(MNLWrapper::mnlCalcSimilarity(&face, 1, &sim, nullptr), 3u);
    EXPECT_EQ(MNLWrapper::mnlGetFaceImage(nullptr, nullptr, &face), 3u);
    // With its arguments the same call does reach the library.
    EXPECT_EQ(MNLWrapper::mnlGetPersonalIDCount(&n), 1u);
}

TEST(MNLWrapper, FailuresLeaveOutputsUntouched)
{
    MNLuninitialize();
    int32_t count = 77, id = 77;
    bool flag = true;
    const QByteArray feature = mnltest::fakeFeature(1);
    EXPECT_EQ(MNLWrapper::mnlGetPersonalIDCount(&count), 1u);
    EXPECT_EQ(MNLWrapper::mnlRegisterFeature(int32_t(feature.size()), reinterpret_cast<const uint8_t*>(feature.data()),
                                             1, &id, &flag),
              1u);
    EXPECT_EQ(count, 77);
    EXPECT_EQ(id, 77);
    EXPECT_TRUE(flag);

    Library lib;
    EXPECT_EQ(MNLWrapper::mnlGetFeatureIDCount(42, &count), 3u); // no such person
    EXPECT_EQ(MNLWrapper::mnlGetPersonalID(0, &id), 4u);          // index beyond the persons
    EXPECT_EQ(count, 77);
    EXPECT_EQ(id, 77);
}

TEST(MNLWrapper, RegisterAndRemoveReportPersonsAndFeatures)
{
    Library lib;
    const QByteArray f = mnltest::fakeFeature(2);
    const auto* bytes = reinterpret_cast<const uint8_t*>(f.data());
    const int32_t size = int32_t(f.size());
    int32_t id = 0;
    bool isNew = false;

    // No feature bytes: nothing registered, the "nothing" answers.
    id = 5;
    isNew = true;
    EXPECT_EQ(MNLWrapper::mnlRegisterFeature(size, nullptr, 9, &id, &isNew), 0u);
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(isNew);

    int32_t first = 0, second = 0;
    ASSERT_EQ(MNLWrapper::mnlRegisterFeature(size, bytes, 9, &first, &isNew), 0u);
    EXPECT_TRUE(isNew);
    ASSERT_EQ(MNLWrapper::mnlRegisterFeature(size, bytes, 9, &second, &isNew), 0u);
    EXPECT_FALSE(isNew);
    EXPECT_NE(first, second);

    bool available = false;
    ASSERT_EQ(MNLWrapper::mnlRemoveFeature(9, first, &available), 0u);
    EXPECT_TRUE(available);
    ASSERT_EQ(MNLWrapper::mnlRemoveFeature(9, second, &available), 0u);
    EXPECT_FALSE(available); // the person went with its last feature
    int32_t count = -1;
    ASSERT_EQ(MNLWrapper::mnlGetPersonalIDCount(&count), 0u);
    EXPECT_EQ(count, 0);
}

TEST(MNLWrapper, LibraryFullCountsAsSuccessWithNothingRegistered)
{
    Library lib;
    const QByteArray f = mnltest::fakeFeature(3);
    const auto* bytes = reinterpret_cast<const uint8_t*>(f.data());
    for (int p = 1; p <= 200; ++p)
        for (int k = 0; k < 5; ++k) {
            int32_t id = 0;
            bool isNew = false;
            ASSERT_EQ(MNLWrapper::mnlRegisterFeature(int32_t(f.size()), bytes, p, &id, &isNew), 0u);
        }
    int32_t id = 123;
    bool isNew = true;
    // The library says 9 (more than 999 features); the wrapper reports success with its locals.
    EXPECT_EQ(MNLregisterFeature(int32_t(f.size()), bytes, 201, &id, reinterpret_cast<uint8_t*>(&isNew)), 9);
    EXPECT_EQ(MNLWrapper::mnlRegisterFeature(int32_t(f.size()), bytes, 201, &id, &isNew), 0u);
    EXPECT_EQ(id, -1);
    EXPECT_FALSE(isNew);
}

TEST(MNLWrapper, SharedInstanceBracketsInitialisation)
{
    MNLuninitialize();
    int32_t size = 0;
    {
        std::shared_ptr<MNLWrapper> w = MNLWrapper::instance();
        EXPECT_EQ(MNLWrapper::instance(), w);
        EXPECT_EQ(MNLWrapper::mnlGetFeatureSize(&size), 0u);
        w->terminate();
        EXPECT_NE(MNLWrapper::instance().get(), nullptr); // a new one after terminate
        MNLWrapper::instance()->terminate();
    }
    EXPECT_EQ(MNLWrapper::mnlGetFeatureSize(&size), 1u);
}

TEST(MNLWImage, ConversionDropsAlphaPacksRowsAndStoresThemBottomUp)
{
    // 2 x 2 RGBA, rows of 8 bytes: top row 1..8, bottom row 9..16.
    const uint8_t rgba[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    MNLimage* image = MNLWImage::newImageWithWidth(2, 2, 3, 8, true, 16, rgba);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->plane, 3);
    EXPECT_EQ(image->stride, 6);
    EXPECT_EQ(image->order, 1);
    const uint8_t expected[12] = {9, 10, 11, 13, 14, 15, 1, 2, 3, 5, 6, 7};
    EXPECT_EQ(0, std::memcmp(image->data, expected, 12));
    MNLWImage::deleteImage(image);

    // A buffer too small for its rows, or rows too short for the width, makes no picture.
    EXPECT_EQ(MNLWImage::newImageWithWidth(2, 2, 3, 8, false, 12, rgba), nullptr);
    EXPECT_EQ(MNLWImage::newImageWithWidth(2, 2, 3, 6, false, 0, rgba), nullptr);
}

TEST(MNLWImage, ArchiveRoundTripAndRefusals)
{
    MNLfaceImage* record = MNLWImage::createNormalizeFaceImage();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, 0);
    for (int i = 0; i < MNLWImage::kFaceBytes; ++i)
        record->data[i] = uint8_t(i * 7);
    record->width = 96;
    record->height = 120;
    record->plane = 1;
    record->stride = 96;
    record->order = 1;
    const MNLWImage image(record);
    const QByteArray archive = MNLWImage::encodeFaceImage(&image);
    ASSERT_FALSE(archive.isEmpty());

    std::unique_ptr<MNLWImage> back = MNLWImage::decodeFaceImage(archive);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 96);
    EXPECT_EQ(back->height, 120);
    EXPECT_EQ(back->plane, 1);
    EXPECT_EQ(back->stride, 96);
    EXPECT_TRUE(back->order);
    EXPECT_EQ(back->buf, image.buf);

    MNLfaceImage* copy = MNLWImage::createNormalizeFaceImage();
    back->getNormalizeFaceImage(copy);
    EXPECT_EQ(0, std::memcmp(copy->data, record->data, MNLWImage::kFaceBytes));
    EXPECT_EQ(copy->stride, 96);
    MNLWImage::deleteNormalizeFaceImage(copy);
    MNLWImage::deleteNormalizeFaceImage(record);

    EXPECT_TRUE(MNLWImage::encodeFaceImage(nullptr).isEmpty());
    EXPECT_EQ(MNLWImage::decodeFaceImage(QByteArray()), nullptr);

    // Archives from outside: another class, pixels that do not match the fields, no root.
    std::optional<QVariant> root = platform::PropertyList::fromData(archive);
    ASSERT_TRUE(root);
    QVariantMap inner = root->toMap().value(QStringLiteral("normalImage")).toMap();
    auto withInner = [](const QVariantMap& m) {
        return *platform::PropertyList::toData(QVariantMap {{QStringLiteral("normalImage"), m}});
    };
    QVariantMap otherClass = inner;
    otherClass.insert(QStringLiteral("$class"), QStringLiteral("FaceInfo"));
    QVariantMap shortPixels = inner;
    shortPixels.insert(QStringLiteral("buf"), QByteArray(100, 'x'));
    EXPECT_EQ(MNLWImage::decodeFaceImage(withInner(otherClass)), nullptr);
    EXPECT_EQ(MNLWImage::decodeFaceImage(withInner(shortPixels)), nullptr);
    EXPECT_EQ(MNLWImage::decodeFaceImage(*platform::PropertyList::toData(inner)), nullptr);
}

TEST(MNLWrapperIds, ExternalIdsSplitIntoRecordAndPerson)
{
    const struct {
        int64_t external;
        int32_t index, person;
    } cases[] = {
        {(int64_t(5) << 32) | 7, 5, 7},
        {-1, -1, -1},
        {int64_t(0x00000002FFFFFFFFll), 2, -1},
        {INT64_MIN, INT32_MIN, 0},
    };
    for (const auto& c : cases) {
        const MNLIndexPerson split = MNLIndexPerson::initWithExternalId(c.external);
        EXPECT_EQ(split.index, c.index) << c.external;
        EXPECT_EQ(split.personId, c.person) << c.external;
        if (c.external != -1 && c.external != INT64_MIN) {
            EXPECT_EQ(MNLHelper::convertExternalPersonId(c.index, c.person), c.external);
        }
    }

    const MNLWSimilarity s((int64_t(3) << 32) | 0xFFFFFFFEll, 140);
    tagMNLsimilarity info {};
    s.convertMNLsimilarityInfo(&info);
    EXPECT_EQ(info.personalID, -2);
    EXPECT_EQ(info.similarity, 140);
}

} // namespace
