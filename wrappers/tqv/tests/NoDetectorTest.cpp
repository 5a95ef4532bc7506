// Sensing where the face detector's data cannot be found (this program points the engine
// at an empty folder): the layout sensing still succeeds, but a face run fails, and then
// nothing of the run is handed out.
#include "TqvWrapperTestSupport.h"

#include "wrappers/tqv/TQVHelper.h"

#include <gtest/gtest.h>

TEST(SensingWithoutDetector, AFailedFaceRunDropsTheSensingDataToo)
{
    const QImage picture = tqvwtest::movieFrame(QStringLiteral("Megamind.avi"), 90);
    ASSERT_FALSE(picture.isNull());

    QByteArray blob;
    uint32_t size = 0;
    std::optional<TQVHelper::FacePositionList> faces;
    ASSERT_EQ(TQVHelper::executeSensingWithImage(&picture, nullptr, false, &blob, &size, &faces), 0u);
    EXPECT_EQ(size, 1024u) << "layout sensing needs no detector";
    EXPECT_EQ(blob.size(), 1024);
    EXPECT_FALSE(faces.has_value());

    faces = TQVHelper::FacePositionList {};
    ASSERT_EQ(TQVHelper::executeSensingWithImage(&picture, nullptr, true, &blob, &size, &faces), 0u);
    EXPECT_TRUE(blob.isNull());
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(faces.has_value());
}
