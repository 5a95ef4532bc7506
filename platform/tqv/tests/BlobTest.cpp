// The sensing-for-layout blob: its fixed layout and checksum, what it says of real pictures
// (faces, flags, orientation), a blob made without face detection, and the Adobe RGB view.
#include "TqvTestSupport.h"

#include "platform/facenet/FaceDetectorNet.h"
#include "platform/tqv/LayoutDocuments.h"
#include "platform/tqv/LayoutPlanner.h"
#include "platform/tqv/SensingBlob.h"
#include "platform/tqv/ToneCorrection.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <numeric>
#include <optional>
#include <string>

using namespace tqvtest;

namespace {

// Edges count as inside. The blob keeps its faces as fractions of the picture, so a caller divides
// a pixel position by the picture's width and height first.
bool inside(double x, double y, const tqv::BlobFace& f)
{
    return x >= f.x0 && x <= f.x1 && y >= f.y0 && y <= f.y1;
}

// The factor scales all four channels, the fourth included, so 200 becomes 60 at 0.3. The result
// goes to a new matrix, which leaves the original for the comparison.
cv::Mat darker(const cv::Mat& rgba, double factor)
{
    cv::Mat out;
    rgba.convertTo(out, CV_8UC4, factor);
    return out;
}

} // namespace

TEST(SensingBlob, HasItsFixedLayoutAndChecksum)
{
    EXPECT_EQ(TLB_GetSizeOfSensingParamForLayout(0), 1024u);
    EXPECT_EQ(TLB_GetSizeOfSensingParamForLayout(1), 0u);

    const cv::Mat picture = scaled(sampleRgba("messi5.jpg"), 3);
    const Sensed s = sense(picture);
    ASSERT_TRUE(s.layoutRun);
    // Asserted rather than expected, because the fixed offsets read below would run past a shorter
    // vector.
    ASSERT_EQ(s.blob.size(), 1024u);
    EXPECT_EQ(std::string(s.blob.begin(), s.blob.begin() + 4), "TQVS");
    // Two-byte numbers are stored low byte first. The shift binds tighter than the |, so 1024 is
    // read from the bytes 0x00 and 0x04 as 0 | 4 << 8.
    EXPECT_EQ(s.blob[4] | s.blob[5] << 8, 1);
    EXPECT_EQ(s.blob[6] | s.blob[7] << 8, 1024);
    // Bytes 792 to 1019 have to be zero; the last four, 1020 to 1023, are left out of this check.
    EXPECT_TRUE(std::all_of(s.blob.begin() + 792, s.blob.begin() + 1020, [](uint8_t b) { return b == 0; }));

    const auto blob = tqv::SensingBlob::decode(s.blob.data(), s.blob.size());
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->width, static_cast<uint32_t>(picture.cols));
    EXPECT_EQ(blob->height, static_cast<uint32_t>(picture.rows));
    EXPECT_EQ(blob->orientation, 1);
    EXPECT_TRUE(blob->flags & tqv::SensingBlob::kFlagFacesSought);
    ASSERT_EQ(blob->faces.size(), 1u);
    // 732, 338 is a point on the face in pixels of the scaled picture, so it has to change if the
    // scale above does.
    EXPECT_TRUE(inside(732.0 / picture.cols, 338.0 / picture.rows, blob->faces[0]));
    // Faces are the most interesting part of the picture.
    EXPECT_GE(blob->interestX1, blob->faces[0].x0);
    // With the check before it, this asks only that the two horizontal ranges overlap, not that
    // one holds the other.
    EXPECT_LE(blob->interestX0, blob->faces[0].x1);
    const double total = std::accumulate(blob->histogram.begin(), blob->histogram.end(), 0.0);
    EXPECT_NEAR(total, 1.0, 0.01);
    EXPECT_GT(blob->sharpness, 0.0);

    // Encoding what was decoded gives the same bytes; any damage is refused.
    const auto again = blob->encode();
    EXPECT_TRUE(std::equal(again.begin(), again.end(), s.blob.begin()));
    std::vector<uint8_t> damaged = s.blob;
    // One flipped bit well behind the header: the mark, version and size still match, but a CRC-32
    // changes with any single bit.
    damaged[500] ^= 1;
    EXPECT_FALSE(tqv::SensingBlob::decode(damaged.data(), damaged.size()));
    // These bytes are undamaged but one too few, so here it is the length that is refused.
    EXPECT_FALSE(tqv::SensingBlob::decode(s.blob.data(), 1023));
}

// Without face detection the layout's run seeks no faces: the detector does not run, the
// blob says that none were sought, and the layout crops to the picture's own interest.
TEST(SensingBlob, WithoutFaceDetectionNoFacesAreSoughtAndTheLayoutCropsToTheInterest)
{
    const cv::Mat picture = scaled(sampleRgba("messi5.jpg"), 3);
    RunOptions off;
    off.faceDetect = false;
    // The counter is static and runs on through the whole process, so only the difference around a
    // run means anything; tests run earlier may have raised it.
    uint64_t before = facenet::FaceDetectorNet::passes();
    const Sensed plain = sense(picture, off);
    EXPECT_EQ(facenet::FaceDetectorNet::passes() - before, 0u);
    before = facenet::FaceDetectorNet::passes();
    const Sensed faced = sense(picture);
    EXPECT_EQ(facenet::FaceDetectorNet::passes() - before, 1u);
    ASSERT_TRUE(plain.layoutRun);
    EXPECT_TRUE(plain.faces.empty());
    const auto blob = tqv::SensingBlob::decode(plain.blob.data(), plain.blob.size());
    const auto withFaces = tqv::SensingBlob::decode(faced.blob.data(), faced.blob.size());
    ASSERT_TRUE(blob && withFaces);
    // The flag tells "not sought" from "sought and none found", which the empty list of faces
    // alone cannot.
    EXPECT_FALSE(blob->flags & tqv::SensingBlob::kFlagFacesSought);
    EXPECT_TRUE(blob->faces.empty());
    ASSERT_EQ(withFaces->faces.size(), 1u);
    // What does not come of the faces is as with them.
    EXPECT_EQ(blob->width, withFaces->width);
    EXPECT_EQ(blob->height, withFaces->height);
    // Compared exactly: both runs read the same pixels, and the search for faces must not change
    // either grid.
    EXPECT_EQ(blob->lumaGrid, withFaces->lumaGrid);
    EXPECT_EQ(blob->colourGrid, withFaces->colourGrid);
    EXPECT_GT(blob->sharpness, 0.0);
    EXPECT_LT(blob->interestX0, blob->interestX1);
    EXPECT_LT(blob->interestY0, blob->interestY1);

    // A portrait slot takes a strip of the wide picture around its centre of interest.
    tqv::LayoutImage image;
    image.width = picture.cols;
    image.height = picture.rows;
    image.blob = blob;
    tqv::LayoutSlot slot;
    slot.width = 8000;
    slot.height = 12000;
    const tqv::Crop crop = tqv::LayoutPlanner::cropFor(image, slot);
    // The crop's sides are cut-off shares in ten-thousandths. A left of 3000 and a right of 2500
    // would show the picture from 0.30 to 0.75 of its width.
    const double from = crop.left / 10000.0, to = 1 - crop.right / 10000.0;
    // The slot is narrower in shape than the picture, so only the sides are cut and the full
    // height stays.
    EXPECT_EQ(crop.top + crop.bottom, 0);
    // The share of the width shown is the slot's aspect over the picture's. For a 3:2 picture that
    // would be 0.667 / 1.5 = 0.444; the tolerance is ten of the crop's steps.
    EXPECT_NEAR(to - from, (8000.0 / 12000) / (double(picture.cols) / picture.rows), 0.001);
    // The strip has to hold the centre of interest but need not be centred on it, which is
    // impossible close to an edge.
    EXPECT_LE(from, blob->interestX);
    EXPECT_GE(to, blob->interestX);
}

TEST(SensingBlob, ItsTextAndChecksumAreReadAsStored)
{
    // The checksum is the usual CRC-32: blobs already stored must keep passing.
    const std::string check = "123456789";
    EXPECT_EQ(tqv::crc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
    // No bytes give 0, and the null pointer must not be read.
    EXPECT_EQ(tqv::crc32(nullptr, 0), 0u);
    struct Case {
        const char* text;
        // No value means that the text must be refused; an empty string means that it decodes to
        // no bytes.
        std::optional<std::string> bytes;
    };
    // Line breaks and spaces are skipped, and a single padding sign is enough where two are usual.
    // "/+8=" covers the last two signs of the alphabet: 63, 62 and 60 join to the bits of ff ef.
    // The "-" of the URL alphabet is refused, and so is a byte above 127, which is negative where
    // char is signed.
    const Case cases[] = {
        {"", std::string()},
        {"TWFu", std::string("Man")},
        {"TW\nFu\r\n IA==", std::string("Man ")},
        {"/+8=", std::string("\xff\xef")},
        {"TQ=", std::string("M")},
        {"TQ==TQ==", std::nullopt}, // text after the padding
        {"TW-u", std::nullopt},
        {"TW\x80u", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto bytes = tqv::decodeBase64(c.text);
        // Has to stop the test on a mismatch, since the expected value is dereferenced below
        // whenever the decoding gave one.
        ASSERT_EQ(bytes.has_value(), c.bytes.has_value());
        if (bytes) {
            EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.bytes);
        }
    }
}

TEST(SensingBlob, IsToldAsThePictureIsShown)
{
    const cv::Mat upright = movieFrameRgba("Megamind.avi", 90);
    const Sensed straight = sense(upright);
    RunOptions turned;
    // EXIF orientation 6 means that the stored rows need a quarter turn clockwise to be shown
    // upright, so the stored picture's width is the upright one's height.
    turned.orientation = 6;
    const cv::Mat stored = storedFor(upright, 6);
    const Sensed sideways = sense(stored, turned);
    const auto a = tqv::SensingBlob::decode(straight.blob.data(), straight.blob.size());
    const auto b = tqv::SensingBlob::decode(sideways.blob.data(), sideways.blob.size());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->orientation, 6);
    // The width stays that of the stored pixels; shownWidth() gives the one after the turn.
    EXPECT_EQ(b->width, static_cast<uint32_t>(stored.cols));
    EXPECT_EQ(b->shownWidth(), static_cast<uint32_t>(upright.cols));
    // Without a face the loop below would pass without comparing anything.
    ASSERT_FALSE(a->faces.empty());
    ASSERT_EQ(a->faces.size(), b->faces.size());
    for (size_t i = 0; i < a->faces.size(); ++i) {
        // Faces are compared by index, so their order must survive the turn too. The coordinates
        // are those of the shown picture; 0.03 is about 21 pixels on a side of 720.
        EXPECT_NEAR(a->faces[i].x0, b->faces[i].x0, 0.03);
        EXPECT_NEAR(a->faces[i].y0, b->faces[i].y0, 0.03);
        EXPECT_NEAR(a->faces[i].x1, b->faces[i].x1, 0.03);
    }
    EXPECT_NEAR(a->interestX, b->interestX, 0.05);
    EXPECT_NEAR(a->interestY, b->interestY, 0.05);
}

TEST(SensingBlob, FlagsDarkPicturesAndTheirCorrection)
{
    const cv::Mat original = sampleRgba("building.jpg");
    const Sensed normal = sense(original);
    const Sensed dark = sense(darker(original, 0.3));
    const auto n = tqv::SensingBlob::decode(normal.blob.data(), normal.blob.size());
    const auto d = tqv::SensingBlob::decode(dark.blob.data(), dark.blob.size());
    ASSERT_TRUE(n && d);
    EXPECT_FALSE(n->flags & tqv::SensingBlob::kFlagDark);
    EXPECT_TRUE(d->flags & tqv::SensingBlob::kFlagDark);
    EXPECT_LT(d->meanLuma, n->meanLuma);
    // The suggested correction brightens the dark picture's mid-tones markedly, the normal
    // picture's hardly.
    auto lift = [](const tqv::SensingBlob& b) {
        // Only the tone values come from the blob; the gains, shadow lift and saturation stay
        // neutral. The result is how far the curve moves the median: with gamma 0.5 alone, 0.16
        // becomes 0.4, a lift of 0.24.
        tqv::CorrectionPlan plan;
        plan.black = b.black;
        plan.white = b.white;
        plan.gamma = b.gamma;
        plan.contrast = b.contrast;
        return tqv::ToneCorrection::channelCurve(plan, b.p50) - b.p50;
    };
    EXPECT_GT(lift(*d), 0.1);
    // The absolute value, because a normal picture may also be darkened a little.
    EXPECT_LT(std::fabs(lift(*n)), 0.05);
}

TEST(SensingBlob, AdobeRgbViewsAreReadAndFlagged)
{
    const cv::Mat picture = sampleRgba("fruits.jpg");
    cv::Mat packed;
    cv::cvtColor(picture, packed, cv::COLOR_RGBA2RGB);
    for (bool fourBytes : {true, false}) {
        // The view gets no field for the bytes per pixel, only its width and stride. A row of 512
        // pixels has a stride of 2048 with four bytes and 1536 with three.
        const cv::Mat& pixels = fourBytes ? picture : packed;
        TLBParam record;
        // The order matters: the handle is stored in the record, sensing is switched on, the image
        // is set and the run made, and only then is there a blob to fetch.
        record.handle = TLB_ParamInit(&record);
        ASSERT_TRUE(TLB_SensingForLayoutOn(&record));
        TLB engine;
        TLBImageRecordaRAW8 view;
        view.width = pixels.cols;
        view.height = pixels.rows;
        view.stride = static_cast<int32_t>(pixels.step);
        view.buffer = pixels.data;
        ASSERT_TRUE(TLB_SetImageToTLB(&view, &engine, &record));
        ASSERT_TRUE(TLB_Exec(&record, &engine));
        // The call below gets only a pointer and cannot check the room behind it, so this must be
        // the size that TLB_GetSizeOfSensingParamForLayout(0) gives.
        std::vector<uint8_t> bytes(1024);
        ASSERT_TRUE(TLB_GetSensingParamForLayout(&record, bytes.data()));
        const auto blob = tqv::SensingBlob::decode(bytes.data(), bytes.size());
        ASSERT_TRUE(blob);
        EXPECT_TRUE(blob->flags & tqv::SensingBlob::kFlagAdobeRgb);
        // Adobe RGB values shown as sRGB are more saturated than the same bytes read as sRGB.
        const Sensed plain = sense(picture);
        const auto srgb = tqv::SensingBlob::decode(plain.blob.data(), plain.blob.size());
        ASSERT_TRUE(srgb);
        EXPECT_GT(blob->meanSaturation, srgb->meanSaturation) << (fourBytes ? "four bytes a pixel" : "three bytes a pixel");
    }
}
