// Face and layout sensing of real pictures: faces of opencv-doc's photo and movie come back
// as the engine found them, adjusted for the face identification library; pictures without
// faces give no face list; a photo file stored turned, with its EXIF orientation saying so,
// gives faces that the identification library cuts upright from its bottom-up rows; and the
// answers and outputs of calls that cannot run; the final run for the faces alone finds the
// full final run's faces; a run kept on its calling thread gives what a spread one gives, and
// either runs the face detector once for the layout and the faces, and not at all for the
// layout alone; a run whose caller gave it up fails without its data.
#include "TqvWrapperTestSupport.h"

#include "wrappers/tqv/TLB.h"
#include "wrappers/tqv/TQVHelper.h"

#include "wrappers/mnl/MNLHelper.h"
#include "wrappers/mnl/MNLWImage.h"

#include "common/image/FaceImageUtility.h"

#include "facematch/api/MNL.h"
#include "platform/facenet/FaceDetectorNet.h"
#include "platform/tqv/Orientation.h"
#include "platform/tqv/SensingBlob.h"
#include "platform/tqv/TlbEngine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <atomic>
#include <thread>

using namespace tqvwtest;

namespace {

struct Result {
    uint32_t answer = 99;
    QByteArray blob = QByteArrayLiteral("untouched");
    uint32_t size = 12345;
    std::optional<TQVHelper::FacePositionList> faces = TQVHelper::FacePositionList {};
};

Result senseImage(const QImage& image, bool faceDetect, void* exif = nullptr)
{
    Result r;
    r.answer = TQVHelper::executeSensingWithImage(&image, exif, faceDetect, &r.blob, &r.size, &r.faces);
    return r;
}

void expectBlob(const Result& r, const std::string& what)
{
    EXPECT_EQ(r.answer, 0u) << what;
    EXPECT_EQ(r.size, 1024u) << what;
    ASSERT_EQ(r.blob.size(), 1024) << what;
    EXPECT_EQ(std::memcmp(r.blob.constData(), "TQVS", 4), 0) << what;
}

cv::Point2d centreOf(const FacePosition& f)
{
    return 0.25 * cv::Point2d(f.leftTop().x() + f.rightTop().x() + f.leftBottom().x() + f.rightBottom().x(),
                              f.leftTop().y() + f.rightTop().y() + f.leftBottom().y() + f.rightBottom().y());
}

QPointF pointOf(const TLBPoint& p)
{
    return QPointF(p.x, p.y);
}

// The identification library's normalised face of a sensed face, through its wrapper.
cv::Mat libraryFace(const QImage& bitmap, const FacePosition& f)
{
    MNLfacePosition* position = MNLHelper::newPosition(&f);
    EXPECT_NE(position, nullptr);
    if (!position)
        return {};
    MNLfaceImage* face = nullptr;
    const uint32_t rc = MNLHelper::faceImageWithImageRep(&bitmap, position, 1.0f, &face);
    MNLHelper::deletePosition(position);
    EXPECT_EQ(rc, 0u) << "the library refused a sensed face";
    if (rc != 0 || !face)
        return {};
    cv::Mat out = cv::Mat(face->height, face->width, CV_8U, face->data, size_t(face->stride)).clone();
    MNLWImage::deleteNormalizeFaceImage(face);
    return out;
}

// The face as the quadrangle describes it, sampled top-down from the upright picture:
// 96 x 120, the top edge 76 pixels long, centred on the quadrangle.
cv::Mat expectedFace(const QImage& rgba, const FacePosition& f)
{
    const cv::Mat view(rgba.height(), rgba.width(), CV_8UC4, const_cast<uchar*>(rgba.constBits()), size_t(rgba.bytesPerLine()));
    cv::Mat grey;
    cv::cvtColor(view, grey, cv::COLOR_RGBA2GRAY);
    const cv::Point2d c = centreOf(f);
    const cv::Point2d top(f.rightTop().x() - f.leftTop().x(), f.rightTop().y() - f.leftTop().y());
    const double s = 76 / cv::norm(top);
    const cv::Point2d e = top / cv::norm(top), n(-e.y, e.x);
    cv::Mat mapX(120, 96, CV_32F), mapY(120, 96, CV_32F);
    for (int r = 0; r < 120; ++r)
        for (int k = 0; k < 96; ++k) {
            const cv::Point2d p = c + ((k + 0.5 - 48) / s) * e + ((r + 0.5 - 60) / s) * n;
            mapX.at<float>(r, k) = float(p.x - 0.5);
            mapY.at<float>(r, k) = float(p.y - 0.5);
        }
    cv::Mat out;
    cv::remap(grey, out, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(127));
    return out;
}

double correlation(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat fa, fb;
    a.convertTo(fa, CV_64F);
    b.convertTo(fb, CV_64F);
    fa -= cv::mean(fa)[0];
    fb -= cv::mean(fb)[0];
    return fa.dot(fb) / std::sqrt(fa.dot(fa) * fb.dot(fb));
}

struct Library {
    Library() { EXPECT_EQ(MNLinitialize(), MNL_OK); }
    ~Library() { MNLuninitialize(); }
};

} // namespace

TEST(Sensing, FacesOfRealPhotosComeBackAsSensedAdjustedForTheLibrary)
{
    const struct {
        std::string what;
        QImage picture;
        size_t faces;
    } cases[] = {
        {"messi5.jpg at 3 x", scaled(sample(QStringLiteral("messi5.jpg")), 3), 1},
        {"Megamind.avi frame 10", movieFrame(QStringLiteral("Megamind.avi"), 10), 2},
        {"Megamind.avi frame 90", movieFrame(QStringLiteral("Megamind.avi"), 90), 2},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.picture.isNull()) << c.what;
        const Result r = senseImage(c.picture, true);
        expectBlob(r, c.what);
        ASSERT_TRUE(r.faces.has_value()) << c.what;
        const std::vector<TLBFacePosition> engine = engineFaces(c.picture);
        ASSERT_EQ(size_t(r.faces->size()), engine.size()) << c.what;
        EXPECT_EQ(engine.size(), c.faces) << c.what;
        for (size_t i = 0; i < engine.size(); ++i) {
            const FacePosition& f = *r.faces->at(qsizetype(i));
            const TLBFacePosition& e = engine[i];
            // Right and bottom edges one pixel in; every other point as the engine said.
            EXPECT_EQ(f.leftTop(), pointOf(e.leftTop)) << c.what;
            EXPECT_EQ(f.rightTop(), QPointF(e.rightTop.x - 1, e.rightTop.y)) << c.what;
            EXPECT_EQ(f.leftBottom(), QPointF(e.leftBottom.x, e.leftBottom.y - 1)) << c.what;
            EXPECT_EQ(f.rightBottom(), QPointF(e.rightBottom.x - 1, e.rightBottom.y - 1)) << c.what;
            EXPECT_EQ(f.leftEye(), pointOf(e.leftEye)) << c.what;
            EXPECT_EQ(f.rightEye(), pointOf(e.rightEye)) << c.what;
            EXPECT_EQ(f.mouth(), pointOf(e.mouth)) << c.what;
            // Inside the picture, as the library wants its corners.
            for (const QPointF& p : {f.leftTop(), f.rightTop(), f.leftBottom(), f.rightBottom()}) {
                EXPECT_GE(p.x(), 0) << c.what;
                EXPECT_GE(p.y(), 0) << c.what;
                EXPECT_LT(p.x(), c.picture.width()) << c.what;
                EXPECT_LT(p.y(), c.picture.height()) << c.what;
            }
        }
        // The same blob without face detection, and no face list.
        const Result layoutOnly = senseImage(c.picture, false);
        expectBlob(layoutOnly, c.what + " without face detection");
        EXPECT_FALSE(layoutOnly.faces.has_value()) << c.what;
    }
}

TEST(Sensing, PicturesWithoutFacesGiveNoFaceList)
{
    const std::vector<std::pair<std::string, QImage>> cases = {
        {"baboon.jpg", sample(QStringLiteral("baboon.jpg"))},
        {"fruits.jpg", sample(QStringLiteral("fruits.jpg"))},
        {"building.jpg", sample(QStringLiteral("building.jpg"))},
        {"vtest.avi frame 100", movieFrame(QStringLiteral("vtest.avi"), 100)},
        {"wallpaper Kite", wallpaper(QStringLiteral("Kite"), 2560)},
    };
    for (const auto& [what, picture] : cases) {
        ASSERT_FALSE(picture.isNull()) << what;
        const Result r = senseImage(picture, true);
        expectBlob(r, what);
        EXPECT_FALSE(r.faces.has_value()) << what << ": no list, not an empty one";
    }
}

TEST(Sensing, OtherBitmapLayoutsAreSensedAsTheirColours)
{
    // Qt's RGB32 keeps blue first in memory: read as it lies it would be another picture.
    const QImage rgba = movieFrame(QStringLiteral("Megamind.avi"), 90);
    ASSERT_FALSE(rgba.isNull());
    const Result reference = senseImage(rgba, true);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
        const Result r = senseImage(rgba.convertToFormat(format), true);
        expectBlob(r, "format " + std::to_string(int(format)));
        EXPECT_EQ(r.blob, reference.blob) << "format " << int(format);
        ASSERT_TRUE(r.faces.has_value());
        ASSERT_EQ(r.faces->size(), reference.faces->size());
        for (qsizetype i = 0; i < r.faces->size(); ++i)
            EXPECT_EQ(*r.faces->at(i), *reference.faces->at(i));
    }
}

TEST(Sensing, CallsThatCannotRun)
{
    // A side under 32 pixels: the run takes place and fails; every output is emptied.
    QImage narrow(31, 400, QImage::Format_RGBA8888);
    narrow.fill(Qt::gray);
    const Result r = senseImage(narrow, true);
    EXPECT_EQ(r.answer, 0u);
    EXPECT_TRUE(r.blob.isNull());
    EXPECT_EQ(r.size, 0u);
    EXPECT_FALSE(r.faces.has_value());
    const Result empty = senseImage(QImage(), true);
    EXPECT_EQ(empty.answer, 0u);
    EXPECT_TRUE(empty.blob.isNull());
    EXPECT_FALSE(empty.faces.has_value());

    // A missing argument: answer 1 and the outputs as they were.
    QImage picture(64, 64, QImage::Format_RGBA8888);
    picture.fill(Qt::gray);
    Result kept;
    EXPECT_EQ(TQVHelper::executeSensingWithImage(nullptr, nullptr, true, &kept.blob, &kept.size, &kept.faces), 1u);
    EXPECT_EQ(TQVHelper::executeSensingWithImage(&picture, nullptr, true, nullptr, &kept.size, &kept.faces), 1u);
    EXPECT_EQ(TQVHelper::executeSensingWithImage(&picture, nullptr, true, &kept.blob, nullptr, &kept.faces), 1u);
    EXPECT_EQ(TQVHelper::executeSensingWithImage(&picture, nullptr, true, &kept.blob, &kept.size, nullptr), 1u);
    EXPECT_EQ(kept.blob, QByteArrayLiteral("untouched"));
    EXPECT_EQ(kept.size, 12345u);
    ASSERT_TRUE(kept.faces.has_value());
    EXPECT_TRUE(kept.faces->isEmpty());
}

TEST(Sensing, TurnedPhotoFilesGiveFacesTheLibraryCutsUpright)
{
    Library library;
    QTemporaryDir dir;
    const QImage upright = movieFrame(QStringLiteral("Megamind.avi"), 90);
    ASSERT_FALSE(upright.isNull());
    const cv::Point2d girl(317, 246); // the girl of frame 90, as shown

    cv::Mat reference; // the library's face of the upright picture
    for (const int o : {1, 6, 8, 3}) {
        const std::string what = "orientation " + std::to_string(o);
        const QString path = dir.filePath(QStringLiteral("frame%1.jpg").arg(o));
        ASSERT_TRUE(writeJpeg(path, storedFor(upright, o)));
        ASSERT_TRUE(exiftool(path, {QStringLiteral("-IFD0:Orientation#=%1").arg(o), QStringLiteral("-EXIF:ExposureTime=1/50")}));

        // As the catalog opens it: stored pixels, orientation handed out.
        int orientation = 0;
        const QImage bitmap = FaceImageUtility::openImageWithPath(path, QSizeF(32, 32), QSizeF(50000, 50000), false, &orientation);
        ASSERT_FALSE(bitmap.isNull()) << what;
        EXPECT_EQ(orientation, o) << what;
        void* exif = TQVHelper::openExifInfoWithPath(path);
        ASSERT_NE(exif, nullptr) << what;
        const Result r = senseImage(bitmap, true, exif);
        TQVHelper::closeExifInfo(exif);
        expectBlob(r, what);
        ASSERT_TRUE(r.faces.has_value()) << what;

        const tqv::Orientation turn(o);
        const cv::Size stored(bitmap.width(), bitmap.height());
        const FacePosition* found = nullptr;
        for (const auto& f : *r.faces)
            if (cv::norm(turn.toUpright(centreOf(*f), stored) - girl) < 40)
                found = f.get();
        ASSERT_NE(found, nullptr) << what << ": the girl was not found";

        const cv::Mat face = libraryFace(bitmap, *found);
        ASSERT_FALSE(face.empty()) << what;
        if (o == 1) {
            // The library's rows run bottom-up (row 0 is the chin): its face is the
            // quadrangle's face upside down, and not the face as it is.
            const cv::Mat expected = expectedFace(bitmap, *found);
            cv::Mat bottomUp;
            cv::flip(expected, bottomUp, 0);
            const double right = correlation(face, bottomUp), wrong = correlation(face, expected);
            EXPECT_GT(right, 0.9) << "upside down: " << wrong;
            EXPECT_GT(right, wrong + 0.1) << right << " against " << wrong;
            reference = face;
        } else {
            // Turned in the file, the face is still cut upright.
            ASSERT_FALSE(reference.empty());
            cv::Mat flipped;
            cv::flip(reference, flipped, 0);
            const double same = correlation(face, reference), upsideDown = correlation(face, flipped);
            EXPECT_GT(same, 0.8) << what << " (against the upside-down face: " << upsideDown << ")";
            EXPECT_GT(same, upsideDown + 0.1) << what;
        }
    }
}

// The final run for the faces alone finds what the full final run finds, on an sRGB and an
// Adobe RGB record alike, and leaves the picture as it was; it refuses what the full run
// refuses.
TEST(Sensing, TheFacesOnlyFinalRunFindsTheFullRunsFaces)
{
    const QImage picture = scaled(sample(QStringLiteral("messi5.jpg")), 3).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_FALSE(picture.isNull());
    auto facesOf = [&](bool adobe, bool facesOnly, const QImage& bitmap) {
        TLBParam record;
        record.handle = TLB_ParamInit(&record);
        EXPECT_TRUE(TLB_CheckDeviceType(&record, 1, 0));
        if (adobe) {
            const stTlbRational primaries[6] = {{64, 100}, {33, 100}, {21, 100}, {71, 100}, {15, 100}, {6, 100}};
            EXPECT_TRUE(TLB_SetExifPrimaryChroma(&record, primaries, 6));
        }
        TLB engine;
        TLBImagesRGBA8_0 source, destination;
        source.SetBufferWithoutCopy(const_cast<uchar*>(bitmap.constBits()), bitmap.width(), bitmap.height(),
                                    int32_t(bitmap.bytesPerLine()));
        std::vector<uint8_t> scratch(size_t(bitmap.bytesPerLine()) * bitmap.height());
        destination.SetBufferWithoutCopy(scratch.data(), bitmap.width(), bitmap.height(), int32_t(bitmap.bytesPerLine()));
        EXPECT_TRUE(engine.SensingForLayout(&record, &source)) << engine.lastResult;
        EXPECT_TRUE(TLB_FaceDetectOn(&record));
        EXPECT_TRUE(facesOnly ? engine.ExecFinalFaces(&record, &source) : engine.ExecFinal(&record, &source, &destination))
            << engine.lastResult;
        std::vector<TLBFacePosition> faces(size_t(std::max(0, TLB_GetFacePosNum(&record))));
        if (!faces.empty()) {
            EXPECT_TRUE(TLB_GetFacePos(&record, faces.data(), int32_t(faces.size())));
        }
        TLB_ParamExit(record.handle);
        return faces;
    };
    for (const bool adobe : {false, true}) {
        const std::string what = adobe ? "Adobe RGB" : "sRGB";
        const QImage before = picture.copy();
        const std::vector<TLBFacePosition> full = facesOf(adobe, false, picture);
        const std::vector<TLBFacePosition> only = facesOf(adobe, true, picture);
        EXPECT_EQ(full.size(), 1u) << what;
        ASSERT_EQ(only.size(), full.size()) << what;
        for (size_t i = 0; i < full.size(); ++i) {
            const TLBFacePosition &a = only[i], &b = full[i];
            const TLBPoint* pa[] = {&a.leftTop, &a.rightTop, &a.leftBottom, &a.rightBottom, &a.leftEye, &a.rightEye, &a.mouth};
            const TLBPoint* pb[] = {&b.leftTop, &b.rightTop, &b.leftBottom, &b.rightBottom, &b.leftEye, &b.rightEye, &b.mouth};
            for (int k = 0; k < 7; ++k) {
                EXPECT_EQ(pa[k]->x, pb[k]->x) << what << " face " << i << " point " << k;
                EXPECT_EQ(pa[k]->y, pb[k]->y) << what << " face " << i << " point " << k;
            }
            EXPECT_EQ(a.info, b.info) << what << " face " << i;
        }
        EXPECT_EQ(picture, before) << what;
    }

    TLBParam record;
    record.handle = TLB_ParamInit(&record);
    TLB engine;
    ASSERT_TRUE(engine.Reset());
    EXPECT_FALSE(engine.ExecFinalFaces(&record, nullptr));
    EXPECT_EQ(engine.lastResult, TLBException::resultOfKind(TLBEx_BadArgument));
    QImage narrow(31, 400, QImage::Format_RGBA8888);
    narrow.fill(Qt::gray);
    TLBImagesRGBA8_0 tiny;
    tiny.SetBufferWithoutCopy(narrow.bits(), narrow.width(), narrow.height(), int32_t(narrow.bytesPerLine()));
    EXPECT_FALSE(engine.ExecFinalFaces(&record, &tiny));
    EXPECT_EQ(engine.lastResult, TLBException::resultOfKind(TLBEx_TooSmall));
    TLB_ParamExit(record.handle);
}

TEST(Sensing, ARunOnItsCallingThreadGivesTheSameDataAndFacesFromOneDetectorPassAndNoneWithoutFaces)
{
    // Larger than the close-up size, with a face the detector is sure of: one look, and
    // none at all for the layout alone, whose blob then says that no faces were sought.
    const QImage picture = scaled(sample(QStringLiteral("messi5.jpg")), 6);
    ASSERT_FALSE(picture.isNull());
    for (const bool faceDetect : {true, false}) {
        SCOPED_TRACE(faceDetect ? "faces" : "layout alone");
        const uint64_t looks = faceDetect ? 1 : 0;
        const uint64_t before = facenet::FaceDetectorNet::passes();
        const Result spread = senseImage(picture, faceDetect);
        EXPECT_EQ(facenet::FaceDetectorNet::passes() - before, looks);
        Result alone;
        std::thread([&] {
            TQVHelper::setSensingOnCallingThread(true);
            alone = senseImage(picture, faceDetect);
        }).join();
        EXPECT_EQ(facenet::FaceDetectorNet::passes() - before, 2 * looks);
        expectBlob(spread, "spread");
        EXPECT_EQ(alone.blob, spread.blob);
        const auto blob = tqv::SensingBlob::decode(reinterpret_cast<const uint8_t*>(spread.blob.constData()),
                                                   size_t(spread.blob.size()));
        ASSERT_TRUE(blob);
        EXPECT_EQ((blob->flags & tqv::SensingBlob::kFlagFacesSought) != 0, faceDetect);
        EXPECT_EQ(blob->faces.size(), faceDetect ? 1u : 0u);
        ASSERT_EQ(spread.faces.has_value(), faceDetect);
        ASSERT_EQ(alone.faces.has_value(), faceDetect);
        if (!faceDetect)
            continue;
        ASSERT_EQ(spread.faces->size(), 1);
        ASSERT_EQ(alone.faces->size(), 1);
        const FacePosition &a = *alone.faces->front(), &b = *spread.faces->front();
        EXPECT_EQ(a.leftTop(), b.leftTop());
        EXPECT_EQ(a.rightTop(), b.rightTop());
        EXPECT_EQ(a.leftBottom(), b.leftBottom());
        EXPECT_EQ(a.rightBottom(), b.rightBottom());
        EXPECT_EQ(a.leftEye(), b.leftEye());
        EXPECT_EQ(a.rightEye(), b.rightEye());
        EXPECT_EQ(a.mouth(), b.mouth());
    }
}

TEST(Sensing, ARunWhoseCallerGaveItUpFailsWithoutItsData)
{
    const QImage picture = scaled(sample(QStringLiteral("messi5.jpg")), 6);
    ASSERT_FALSE(picture.isNull());
    std::atomic<bool> stop{true};
    Result given, kept;
    std::thread([&] {
        TQVHelper::setSensingOnCallingThread(true);
        TQVHelper::setSensingStopOnCallingThread(&stop);
        given = senseImage(picture, true);
        stop = false;
        kept = senseImage(picture, true);
    }).join();
    EXPECT_EQ(given.answer, 0u);
    EXPECT_TRUE(given.blob.isNull());
    EXPECT_EQ(given.size, 0u);
    EXPECT_FALSE(given.faces.has_value());
    expectBlob(kept, "kept");
    ASSERT_TRUE(kept.faces.has_value());
    EXPECT_EQ(kept.faces->size(), 1);
}
