// The wrappers where the photo engine cannot be loaded (this program points the loader at a
// library that is not there): nothing of the engine or OpenCV comes with the wrappers, every operation fails through its own error path with the reason at hand, and
// sensing hands out nothing.
#include "wrappers/tqv/RVNWrapper.h"
#include "wrappers/tqv/TLBParamWrapper.h"
#include "wrappers/tqv/TLBWrapper.h"
#include "wrappers/tqv/TQVHelper.h"
#include "wrappers/tqv/TQVWrapper.h"

#include "common/image/FacePosition.h"
#include "platform/tqv/TlbRecords.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <link.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* kMissing = "liblumeno-no-such-photo-engine.so";

std::vector<std::string> loadedObjects()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

QImage picture()
{
    QImage image(320, 240, QImage::Format_RGBA8888);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(90, 140, 200));
    p.fillRect(QRect(100, 60, 120, 120), QColor(230, 190, 160));
    return image;
}

} // namespace

TEST(WithoutThePhotoEngine, NothingOfItComesWithTheWrappers)
{
    const QRegularExpression heavy(QStringLiteral("LumenoPlatformTqv\\.so|opencv|blas|lapack|gfortran|protobuf|tbb"));
    for (const std::string& name : loadedObjects())
        EXPECT_FALSE(heavy.match(QString::fromStdString(name)).hasMatch()) << name << " is loaded with the program";
}

TEST(WithoutThePhotoEngine, SensingFailsAndSaysWhy)
{
    const QString why = TQVHelper::sensingError();
    EXPECT_TRUE(why.contains(QStringLiteral("the photo engine cannot be loaded"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QLatin1String(kMissing))) << why.toStdString();
    const QString faces = TQVHelper::faceDetectionError();
    EXPECT_TRUE(faces.contains(QLatin1String(kMissing))) << faces.toStdString();

    const QImage bitmap = picture();
    for (const bool faceDetect : {false, true}) {
        // Outputs that a failed run must clear.
        QByteArray blob("left over");
        uint32_t size = 7;
        std::optional<TQVHelper::FacePositionList> positions = TQVHelper::FacePositionList {};
        ASSERT_EQ(TQVHelper::executeSensingWithImage(&bitmap, nullptr, faceDetect, &blob, &size, &positions), 0u);
        EXPECT_TRUE(blob.isNull()) << "faces " << faceDetect;
        EXPECT_EQ(size, 0u) << "faces " << faceDetect;
        EXPECT_FALSE(positions.has_value()) << "faces " << faceDetect;
    }
    // Even one face compared with itself does not overlap without the engine's test.
    FacePosition face;
    face.setLeftTop(QPointF(10, 10));
    face.setRightTop(QPointF(60, 10));
    face.setLeftBottom(QPointF(10, 60));
    face.setRightBottom(QPointF(60, 60));
    EXPECT_FALSE(TQVHelper::judgeFacePosOverlapWithPosOld(&face, &face));
}

TEST(WithoutThePhotoEngine, EveryEngineCallAnswersAFailure)
{
    // The engine object cannot even be made: its lookup table's blocks come from the engine.
    TLBWrapper engine;
    EXPECT_EQ(engine.tlb(), nullptr);
    EXPECT_EQ(engine.initTLB(), TQVWrapper::kResultNoRecord);

    TLBParamWrapper param;
    ASSERT_NE(param.tlbParam(), nullptr);
    EXPECT_EQ(param.tlbParam()->handle, nullptr);
    EXPECT_EQ(param.tlbParam()->error, TLB_RESULT_OTHER);
    EXPECT_EQ(param.initTLBParam(), TLB_RESULT_OTHER);
    EXPECT_EQ(param.checkDeviceType(), TLB_RESULT_OTHER);
    EXPECT_EQ(param.getSizeofSensingParamForLayout(), 0u);
    EXPECT_EQ(param.getFacePosNum(), 0);

    RVNWrapper layout;
    int32_t bytes = 0;
    char text[16] = {};
    char* buffer = text;
    const struct {
        const char* call;
        std::function<uint32_t()> run;
    } calls[] = {
        {"initRVN", [&] { return layout.initRVN(); }},
        {"removeAllImageInfo", [&] { return layout.removeAllImageInfo(); }},
        {"appendImageInfo", [&] { return layout.appendImageInfo("<imageInfoList/>"); }},
        {"setLayoutTemplate", [&] { return layout.setLayoutTemplate("<wkx/>"); }},
        {"setLayoutOption", [&] { return layout.setLayoutOption("<layoutInfo/>"); }},
        {"startLayout", [&] { return layout.startLayout(0); }},
        {"getLayoutedXMLSize", [&] { return layout.getLayoutedXMLSize(&bytes); }},
        {"getLayoutedXML", [&] { return layout.getLayoutedXML(&buffer); }},
    };
    for (const auto& c : calls)
        EXPECT_EQ(c.run(), TLB_RESULT_OTHER) << c.call;
    EXPECT_EQ(bytes, 0);
}
