// The record wrappers: the EXIF values a fixture JPEG gives the engine (written with
// exiftool, including the odd cases: a colour space of 65535, a white point of one
// rational, no EXIF directory, no colour-space tag), the face records turned into
// FacePosition objects and back, the overlap test and the result codes.
#include "TqvWrapperTestSupport.h"

#include "wrappers/tqv/TLBFacePositionWrapper.h"
#include "wrappers/tqv/TLBImageWrapper.h"
#include "wrappers/tqv/TLBParamWrapper.h"
#include "wrappers/tqv/TLBWrapper.h"
#include "wrappers/tqv/TQVHelper.h"
#include "wrappers/tqv/TQVWrapper.h"

#include "wrappers/tqv/TLB.h"

#include "platform/tqv/TlbEngine.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <vector>

using tqvwtest::engineState;

namespace {

// Both halves are converted before the division; in integers 1/250 would come out as 0.
double ratio(const stTlbRational& r)
{
    return double(r.numerator) / double(r.denominator);
}

// Recognises the (-1, -1) filler, which reads as all bits set in unsigned 32-bit halves. Both
// halves must match.
bool unset(const stTlbRational& r)
{
    return r.numerator == 0xFFFFFFFFu && r.denominator == 0xFFFFFFFFu;
}

// Google Test builds a new fixture object for each test, so each one has its own temporary folder,
// removed with its files at the end.
class ExifFixture : public ::testing::Test {
protected:
    // A JPEG written by Qt, then given its tags by exiftool.
    QString jpegWith(const QString& name, const QStringList& tags, const QString& config = {})
    {
        // Names share one folder within a test, so a second JPEG needs a different name or it
        // replaces the first.
        const QString path = m_dir.filePath(name);
        QImage grey(64, 48, QImage::Format_RGB32);
        grey.fill(Qt::gray);
        EXPECT_TRUE(tqvwtest::writeJpeg(path, grey));
        // With no tags exiftool is not run at all, and the JPEG stays as Qt wrote it.
        if (!tags.isEmpty()) {
            EXPECT_TRUE(tqvwtest::exiftool(path, tags, config));
        }
        return path;
    }

    // The engine's EXIF values after setExifInfo: on a record that already holds a flash
    // value, so that the reset shows.
    tqv::ExifValues given(const QString& path)
    {
        TLBParamWrapper param;
        // 77 is a marker: if it is still there afterwards, setExifInfo did not reset the record.
        EXPECT_TRUE(TLB_SetExifFlash(param.tlbParam(), 77));
        void* file = TQVHelper::openExifInfoWithPath(path);
        EXPECT_NE(file, nullptr) << path.toStdString();
        param.setExifInfo(file);
        TQVHelper::closeExifInfo(file);
        // The values are returned by value, so they outlive the wrapper that is destroyed here.
        return engineState(param.tlbParam())->exif;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ExifFixture, EveryTagReachesTheEngineAsItsSetterSays)
{
    // A "#" after a tag name makes exiftool take the raw number instead of its printed wording, so
    // Flash#=25 stores 25 itself. Tags without it are given in their usual written form.
    const QString path = jpegWith(QStringLiteral("full.jpg"),
                                  {"-EXIF:ExifVersion=0230", "-EXIF:ExposureTime=1/250", "-EXIF:Flash#=25", "-EXIF:ExposureMode#=1",
                                   "-EXIF:WhiteBalance#=1", "-EXIF:SceneCaptureType#=2", "-EXIF:CustomRendered#=1", "-EXIF:ISO=400",
                                   "-EXIF:FileSource#=3", "-EXIF:ColorSpace#=65535", "-EXIF:Gamma=2.2", "-IFD0:Orientation#=6",
                                   "-IFD0:WhitePoint=0.3127 0.329", "-IFD0:PrimaryChromaticities=0.64 0.33 0.21 0.71 0.15 0.06",
                                   "-IFD0:YCbCrCoefficients=0.299 0.587 0.114"});
    const tqv::ExifValues e = given(path);
    // The tag holds the four characters "0230"; the engine receives them as a number, so the
    // leading zero is gone.
    EXPECT_EQ(e.version, 230);
    // ASSERT and not EXPECT, because the next check dereferences the optional and must not run on
    // an empty one.
    ASSERT_TRUE(e.exposureTime.has_value());
    EXPECT_NEAR(ratio(*e.exposureTime), 1.0 / 250, 1e-9);
    EXPECT_EQ(e.flash, 25);
    EXPECT_EQ(e.exposureMode, 1);
    EXPECT_EQ(e.whiteBalance, 1);
    EXPECT_EQ(e.sceneType, 2);
    EXPECT_EQ(e.customRendered, 1);
    EXPECT_EQ(e.iso, 400);
    EXPECT_EQ(e.fileSource, 3);
    EXPECT_EQ(e.colourSpace, 1) << "uncalibrated (65535) is handed over as 1";
    ASSERT_TRUE(e.gamma.has_value());
    // Quotients are compared because the same value can be stored in several ways, for example 2.2
    // as 11/5 or 22/10.
    EXPECT_NEAR(ratio(*e.gamma), 2.2, 1e-6);
    EXPECT_EQ(e.orientation, 6);
    const std::vector<double> whitePoint = {0.3127, 0.329}, primaries = {0.64, 0.33, 0.21, 0.71, 0.15, 0.06},
                              coefficients = {0.299, 0.587, 0.114};
    // The sizes are asserted before the loops below index into the vectors.
    ASSERT_EQ(e.whitePoint.size(), 2u);
    ASSERT_EQ(e.primaries.size(), 6u);
    ASSERT_EQ(e.yCbCr.size(), 3u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(ratio(e.whitePoint[i]), whitePoint[i], 1e-6) << i;
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(ratio(e.primaries[i]), primaries[i], 1e-6) << i;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(ratio(e.yCbCr[i]), coefficients[i], 1e-6) << i;

    // The primaries are Adobe RGB's: the engine takes the picture for one.
    TLBParamWrapper param;
    // given() hands back only the values, but the Adobe RGB query needs a live record, so the same
    // file is read once more into a second one.
    void* file = TQVHelper::openExifInfoWithPath(path);
    param.setExifInfo(file);
    TQVHelper::closeExifInfo(file);
    EXPECT_EQ(TLB_IsAdobeRGB(param.tlbParam()), 1);
}

TEST_F(ExifFixture, MissingDirectoriesAndShortTags)
{
    // No EXIF directory: the reset happens, and no value follows, not even the orientation.
    const tqv::ExifValues noExif = given(jpegWith(QStringLiteral("ifd0.jpg"), {"-IFD0:Orientation#=6", "-IFD0:Make=Lumeno"}));
    EXPECT_FALSE(noExif.flash.has_value()) << "the values given before are reset";
    EXPECT_FALSE(noExif.orientation.has_value());
    EXPECT_TRUE(noExif.primaries.empty());

    // No colour-space tag: no colour-space value.
    const tqv::ExifValues noColour =
        given(jpegWith(QStringLiteral("nocolour.jpg"), {"-EXIF:ExposureTime=1/60", "-EXIF:ColorSpace=", "-IFD0:Orientation#=3"}));
    // exiftool adds a ColorSpace tag when it creates the EXIF directory; the empty assignment in
    // the arguments removes it. ExposureTime makes the directory exist, which is why orientation 3
    // does arrive this time.
    EXPECT_FALSE(noColour.colourSpace.has_value());
    EXPECT_FALSE(noColour.flash.has_value());
    ASSERT_TRUE(noColour.exposureTime.has_value());
    EXPECT_NEAR(ratio(*noColour.exposureTime), 1.0 / 60, 1e-9);
    EXPECT_EQ(noColour.orientation, 3);

    // A white point of one rational (exiftool told that the tag holds one): that rational,
    // then (-1, -1).
    const QString config = m_dir.filePath(QStringLiteral("wp1.config"));
    {
        // The inner block closes the file, and so flushes it, before exiftool reads it as its
        // configuration.
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Redefines tag 0x013e with a count of one, where the standard definition has two. The
        // closing "1;" is needed because Perl expects a loaded file to end in a true value.
        f.write("%Image::ExifTool::UserDefined = ('Image::ExifTool::Exif::Main' => {\n"
                "  0x013e => { Name => 'WhitePoint', Writable => 'rational64u', WriteGroup => 'IFD0', Count => 1 },\n"
                "});\n1;\n");
    }
    // ExposureTime is there to create the EXIF directory; without one no IFD0 value is taken over,
    // as the first case shows with the orientation.
    const tqv::ExifValues onePoint =
        given(jpegWith(QStringLiteral("wp1.jpg"), {"-EXIF:ExposureTime=1/30", "-IFD0:WhitePoint=0.3127"}, config));
    // The list still has two entries: 0.3127 as read, and the filler in place of the absent y.
    ASSERT_EQ(onePoint.whitePoint.size(), 2u);
    EXPECT_NEAR(ratio(onePoint.whitePoint[0]), 0.3127, 1e-6);
    EXPECT_TRUE(unset(onePoint.whitePoint[1]));
    EXPECT_TRUE(onePoint.primaries.empty());
}

TEST_F(ExifFixture, NoHandleGivesNothingAtAll)
{
    TLBParamWrapper param;
    // The 8 is planted so that an unwanted reset or overwrite would be visible.
    ASSERT_TRUE(TLB_SetExifOrientation(param.tlbParam(), 8));
    param.setExifInfo(nullptr);
    EXPECT_EQ(engineState(param.tlbParam())->exif.orientation, 8) << "not even a reset";
    // A directory handle of nothing: every setter does nothing.
    param.setExifOrientation(nullptr);
    param.setExifWhitePoint(nullptr);
    EXPECT_EQ(engineState(param.tlbParam())->exif.orientation, 8);
    // Only the explicit reset clears the 8, which shows that the calls with null before it really
    // left the record alone.
    param.setExifReset();
    EXPECT_FALSE(engineState(param.tlbParam())->exif.orientation.has_value());

    // A file without any EXIF is no DCF file: no handle.
    const QString plain = m_dir.filePath(QStringLiteral("plain.png"));
    // The pixels are never filled in, as only the absence of EXIF matters.
    QImage(40, 40, QImage::Format_RGB32).save(plain);
    EXPECT_EQ(TQVHelper::openExifInfoWithPath(plain), nullptr);
    EXPECT_EQ(TQVHelper::openExifInfoWithPath(QString()), nullptr);
    EXPECT_EQ(TQVHelper::openExifInfoWithPath(m_dir.filePath(QStringLiteral("missing.jpg"))), nullptr);
    // Closing a null handle has to be harmless; the test passes simply by getting past this call.
    TQVHelper::closeExifInfo(nullptr);
}

TEST(ParamWrapper, CodesAndTheSensingBlob)
{
    TLBParamWrapper param;
    ASSERT_NE(param.tlbParam(), nullptr);
    // The wrapper already holds a usable record, so this initialises it a second time, and that
    // must succeed too.
    EXPECT_EQ(param.initTLBParam(), 0u);
    EXPECT_EQ(param.checkDeviceType(), 0u);
    EXPECT_EQ(param.faceDetectOn(), 0u);
    // This returns a count and not a result code, so 0 means no faces here.
    EXPECT_EQ(param.getFacePosNum(), 0);
    EXPECT_EQ(param.getSizeofSensingParamForLayout(), 1024u);

    QByteArray blob(1024, '\0');
    // Code 3 is the wrapper's answer to an argument it refuses, here a null array and then one of
    // 1000 bytes where 1024 are needed.
    EXPECT_EQ(param.getSensingParamForLayout(nullptr), 3u);
    QByteArray shortBlob(1000, '\0');
    EXPECT_EQ(param.getSensingParamForLayout(&shortBlob), 3u) << "the engine would write past it";
    // The size now fits, so the call gets as far as the engine and returns the engine's own code.
    EXPECT_EQ(param.getSensingParamForLayout(&blob), TLB_RESULT_NO_RESULT) << "no run yet: the record's error";

    // A closed handle: the engine's error comes back.
    TLB_ParamExit(param.tlbParam()->handle);
    EXPECT_EQ(param.checkDeviceType(), TLB_RESULT_BAD_ARGUMENT);
    EXPECT_EQ(param.initTLBParam(), 0u) << "a new handle";
    EXPECT_EQ(param.checkDeviceType(), 0u);
}

TEST(ParamWrapper, FaceRecordsBecomeFacePositions)
{
    TLBParamWrapper param;
    TLBParamWrapper::FacePositionList faces {std::make_shared<FacePosition>(), std::make_shared<FacePosition>()};
    // A marker point: it must survive the refused calls and be replaced by the first accepted one.
    faces[0]->setLeftTop(QPointF(5, 5));

    EXPECT_EQ(param.getFacePos(0, &faces), 3u);
    EXPECT_EQ(faces[0]->leftTop(), QPointF(5, 5)) << "untouched";
    EXPECT_EQ(param.getFacePos(2, nullptr), 3u);
    EXPECT_EQ(param.getFacePos(-1, &faces), 3u);

    // The engine has no faces yet: the fresh records (every point -1) come through.
    EXPECT_EQ(param.getFacePos(2, &faces), 0u);
    for (const auto& f : faces) {
        EXPECT_EQ(f->leftTop(), QPointF(-1, -1));
        EXPECT_EQ(f->mouth(), QPointF(-1, -1));
    }

    TLBFacePosition records[2];
    // Each point has its own coordinates, so two corners or eyes swapped in the conversion would
    // fail a check. The second record keeps its defaults on purpose.
    records[0].leftTop = {10, 20};
    records[0].rightTop = {110, 25};
    records[0].leftBottom = {8, 120};
    records[0].rightBottom = {108, 125};
    records[0].leftEye = {35, 50};
    records[0].rightEye = {85, 52};
    records[0].mouth = {60, 95};
    EXPECT_EQ(param.convertFacePos(records, 2, &faces), 0u);
    EXPECT_EQ(faces[0]->leftTop(), QPointF(10, 20));
    EXPECT_EQ(faces[0]->rightTop(), QPointF(110, 25));
    EXPECT_EQ(faces[0]->leftBottom(), QPointF(8, 120));
    EXPECT_EQ(faces[0]->rightBottom(), QPointF(108, 125));
    EXPECT_EQ(faces[0]->leftEye(), QPointF(35, 50));
    EXPECT_EQ(faces[0]->rightEye(), QPointF(85, 52));
    EXPECT_EQ(faces[0]->mouth(), QPointF(60, 95));
    EXPECT_EQ(faces[1]->rightBottom(), QPointF(-1.0, -1.0));

    // More positions than records: only as many as there are records are set.
    TLBParamWrapper::FacePositionList three {std::make_shared<FacePosition>(), std::make_shared<FacePosition>(),
                                             std::make_shared<FacePosition>()};
    EXPECT_EQ(param.convertFacePos(records, 1, &three), 0u);
    EXPECT_EQ(three[0]->leftTop(), QPointF(10, 20));
    // (0, 0) is the state of a new FacePosition. A position filled from a default record would
    // show (-1, -1), so this tells an untouched entry from a written one.
    EXPECT_EQ(three[1]->leftTop(), QPointF(0, 0));
    EXPECT_EQ(param.convertFacePos(nullptr, 1, &three), 3u);
    EXPECT_EQ(param.convertFacePos(records, 0, &three), 3u);
}

TEST(FacePositionWrapper, PointsAreTruncatedTowardZero)
{
    FacePosition p;
    // 10.9 and 20.5 must give 10 and 20, which rules out rounding up; below, -0.7 and -5.5 must
    // give 0 and -5, which rules out floor with its -1 and -6.
    p.setLeftTop(QPointF(10.9, 20.5));
    p.setRightTop(QPointF(-0.7, 3.2));
    p.setLeftBottom(QPointF(-5.5, 7.99));
    // Both values lie outside the 32-bit range, where a plain cast is undefined behaviour; the
    // conversion has to clamp them to INT32_MAX and INT32_MIN.
    p.setRightBottom(QPointF(1e12, -1e12));
    p.setLeftEye(QPointF(1, 2));
    p.setRightEye(QPointF(3, 4));
    p.setMouth(QPointF(5, 6));
    const TLBFacePositionWrapper w(&p);
    const TLBFacePosition& r = *w.tlbFacePosition();
    EXPECT_EQ(r.leftTop.x, 10);
    EXPECT_EQ(r.leftTop.y, 20);
    EXPECT_EQ(r.rightTop.x, 0);
    EXPECT_EQ(r.rightTop.y, 3);
    EXPECT_EQ(r.leftBottom.x, -5);
    EXPECT_EQ(r.leftBottom.y, 7);
    EXPECT_EQ(r.rightBottom.x, INT32_MAX);
    EXPECT_EQ(r.rightBottom.y, INT32_MIN);
    EXPECT_EQ(r.leftEye.x, 1);
    EXPECT_EQ(r.rightEye.y, 4);
    EXPECT_EQ(r.mouth.x, 5);
    EXPECT_EQ(r.mouth.y, 6);
    EXPECT_EQ(r.info, 0);

    // Without a source position the record keeps its defaults, so every point reads (-1, -1) and
    // not the origin.
    const TLBFacePositionWrapper none(nullptr);
    const TLBFacePosition& n = *none.tlbFacePosition();
    for (const TLBPoint& q : {n.leftTop, n.rightTop, n.leftBottom, n.rightBottom, n.leftEye, n.rightEye, n.mouth}) {
        EXPECT_EQ(q.x, -1);
        EXPECT_EQ(q.y, -1);
    }
    EXPECT_EQ(n.info, 0);
}

TEST(FacePositionWrapper, OverlapOfNewAndOldFaces)
{
    // Builds an upright rectangle from two opposite corners. Eyes and mouth are not set, so the
    // cases differ in the corners alone.
    auto box = [](double x0, double y0, double x1, double y1) {
        FacePosition p;
        p.setLeftTop(QPointF(x0, y0));
        p.setRightTop(QPointF(x1, y0));
        p.setLeftBottom(QPointF(x0, y1));
        p.setRightBottom(QPointF(x1, y1));
        return p;
    };
    const FacePosition old = box(100, 100, 200, 200);
    // Intersection over union explains the table. The shift by (10, 5) shares 90x95 = 8550 of
    // 11450, about 0.75, and counts as overlap. The shift by 60 shares 4000 of 16000, and the
    // inner box 2500 of 10000; both are 0.25 and do not, although the inner box lies wholly
    // inside. The cases do not fix where between these two values the limit lies.
    const struct {
        const char* what;
        FacePosition other;
        bool overlaps;
    } cases[] = {
        {"the same face", box(100, 100, 200, 200), true},
        {"shifted by a tenth", box(110, 105, 210, 205), true},
        {"shifted by six tenths", box(160, 100, 260, 200), false}, // a quarter of the union
        {"elsewhere", box(400, 400, 500, 500), false},
        {"inside, a quarter of the area", box(125, 125, 175, 175), false},
    };
    for (const auto& c : cases) {
        // The wrapper method is called on the new face with the old one as argument, while the
        // helper takes the old one first; both routes must agree.
        const TLBFacePositionWrapper oldFace(&old), newFace(&c.other);
        EXPECT_EQ(newFace.judgeFacePosOverlap(&oldFace), c.overlaps) << c.what;
        EXPECT_EQ(TQVHelper::judgeFacePosOverlapWithPosOld(&old, &c.other), c.overlaps) << c.what;
    }
    const TLBFacePositionWrapper face(&old);
    // A missing face on either side counts as no overlap, not as an error.
    EXPECT_FALSE(face.judgeFacePosOverlap(nullptr));
    EXPECT_FALSE(TQVHelper::judgeFacePosOverlapWithPosOld(nullptr, &old));
    EXPECT_FALSE(TQVHelper::judgeFacePosOverlapWithPosOld(&old, nullptr));
}

TEST(EngineWrapper, ArgumentsAndEngineResults)
{
    TLBWrapper engine;
    ASSERT_NE(engine.tlb(), nullptr);
    EXPECT_NE(engine.tlb()->handle, nullptr) << "opened when made";
    EXPECT_EQ(engine.initTLB(), 0u);

    TLBParamWrapper param;
    TLBImageWrapper source, destination;
    // Neither image has a buffer yet, so code 3 here also shows that null pointers are refused
    // before the images are looked at.
    EXPECT_EQ(engine.sensingForLayout(nullptr, &source), 3u);
    EXPECT_EQ(engine.sensingForLayout(&param, nullptr), 3u);
    EXPECT_EQ(engine.execFinal(&param, &source, nullptr), 3u);
    EXPECT_EQ(engine.execFinal(nullptr, &source, &destination), 3u);
    // An image without a buffer: the engine object's code (the final run looks at the
    // sides first, and an empty image has none).
    EXPECT_EQ(engine.sensingForLayout(&param, &source), TLB_RESULT_BAD_ARGUMENT);
    EXPECT_EQ(engine.execFinal(&param, &source, &destination), TLB_RESULT_TOO_SMALL);

    QImage picture(100, 60, QImage::Format_RGBA8888);
    picture.fill(QColor(120, 90, 60));
    // The wrapper only borrows the pixels, so picture has to stay alive and unmoved through both
    // runs below.
    source.setBufferWithoutCopy(picture.bits(), picture.width(), picture.height(), int32_t(picture.bytesPerLine()));
    EXPECT_EQ(engine.sensingForLayout(&param, &source), 0u);
    QImage scratch(100, 60, QImage::Format_RGBA8888);
    // Starting from black makes the check after the final run meaningful: a centre pixel of
    // another colour can only have been written by it.
    scratch.fill(Qt::black);
    destination.setBufferWithoutCopy(scratch.bits(), 100, 60, int32_t(scratch.bytesPerLine()));
    EXPECT_EQ(engine.execFinal(&param, &source, &destination), 0u);
    EXPECT_NE(scratch.pixelColor(50, 30), QColor(Qt::black)) << "the corrected copy landed in the destination";

    QImage small(20, 60, QImage::Format_RGBA8888);
    // A height of 60 was accepted above with a width of 100, so the width of 20 is what makes this
    // image too small.
    source.setBufferWithoutCopy(small.bits(), 20, 60, int32_t(small.bytesPerLine()));
    EXPECT_EQ(engine.sensingForLayout(&param, &source), TLB_RESULT_TOO_SMALL);
}

TEST(ImageWrapper, LentBuffers)
{
    TLBImageWrapper image;
    ASSERT_NE(image.tlbImage(), nullptr);
    EXPECT_EQ(image.tlbImage()->buffer, nullptr);
    std::vector<uint8_t> pixels(64 * 64 * 4);
    // The stride is in bytes: 64 pixels of 4 bytes make 256, and 64 such rows fill the vector's
    // 16384 bytes exactly.
    image.setBufferWithoutCopy(pixels.data(), 64, 64, 256);
    EXPECT_EQ(image.tlbImage()->buffer, pixels.data());
    // Owner flag 0 goes with a lent buffer; the vector goes on owning the memory.
    EXPECT_EQ(image.tlbImage()->ownerFlag, 0);
    image.setBufferWithoutCopy(nullptr, 10, 10, 40);
    EXPECT_EQ(image.tlbImage()->buffer, pixels.data()) << "a null buffer changes nothing";
    EXPECT_EQ(image.tlbImage()->width, 64);
    // Over the byte limit: no buffer at all rather than the earlier one.
    image.setBufferWithoutCopy(pixels.data(), 40000, 40000, 160000);
    // 40000 rows of 160000 bytes would be 6.4 billion bytes. Unlike a null buffer, which keeps the
    // earlier one, this clears buffer and width, so nothing goes on with a stale picture.
    EXPECT_EQ(image.tlbImage()->buffer, nullptr);
    EXPECT_EQ(image.tlbImage()->width, 0);
}
