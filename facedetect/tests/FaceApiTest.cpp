// The exported functions on real photos (opencv-doc's pictures with faces, Plasma's
// wallpapers without people) and on bad input, which must give a negative result.
#include "facedetect/api/ZEP_QLMA.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The file name is appended directly, so the trailing slash of both paths has to stay.
const std::string kSamples = "/usr/share/doc/opencv-doc/examples/data/";
const std::string kTutorials = "/usr/share/doc/opencv-doc/opencv4/html/";

// IMREAD_COLOR gives three 8-bit channels in BGR order even for a grey file. A file that cannot be
// read gives an empty Mat and a non-fatal failure, so the caller carries on; tests that cannot go
// on with an empty picture assert on it themselves.
cv::Mat photo(const std::string& path)
{
    const cv::Mat bgr = cv::imread(path, cv::IMREAD_COLOR);
    EXPECT_FALSE(bgr.empty()) << path << " missing (packages opencv-doc, plasma-workspace-wallpapers)";
    return bgr;
}

// The largest picture of a wallpaper.
cv::Mat wallpaper(const std::string& theme)
{
    namespace fs = std::filesystem;
    fs::path best;
    // Largest means bytes on disk, not pixels.
    std::uintmax_t size = 0;
    std::error_code ec;
    // With the error code passed in, a theme that is not installed yields an end iterator instead
    // of an exception. The loop is then skipped, best stays empty, and photo() reports the
    // failure.
    for (const auto& e : fs::directory_iterator(fs::path("/usr/share/wallpapers") / theme / "contents" / "images", ec))
        if ((e.path().extension() == ".jpg" || e.path().extension() == ".png") && e.file_size(ec) > size)
            size = e.file_size(ec), best = e.path();
    return photo(best.string());
}

// Copies no pixels: the result points into m, so the Mat has to outlive each use of it. That is
// why the tests keep the picture in a named variable beside its image. m.step is the row length in
// bytes, padding included, and its positive sign stands for rows stored top-down.
ZEP_QLMA_IMAGE imageOf(const cv::Mat& m)
{
    return ZEP_QLMA_IMAGE{m.cols, m.rows, m.channels(), static_cast<int32_t>(m.step), m.data};
}

// GoogleTest builds a new fixture for each test, so every test runs on a work block of its own:
// filled in SetUp, passed to each call, given back in TearDown. If SetUp fails, the test body is
// skipped but TearDown still runs, so a second failure from the release follows the first and is
// only its echo.
class Library : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ZEP_QLMA_Initialize(&work), ZEP_QLMA_OK); }
    void TearDown() override { EXPECT_EQ(ZEP_QLMA_Release(&work), ZEP_QLMA_OK); }

    std::vector<ZEP_QLMA_FACE> detect(const ZEP_QLMA_IMAGE& image)
    {
        std::vector<ZEP_QLMA_FACE> faces(64);
        // Starts at -1 so that a call that fails without writing the count ends as an empty list
        // after the clamp below.
        int32_t count = -1;
        EXPECT_EQ(ZEP_QLMA_DetectFaces(&work, &image, faces.data(), static_cast<int32_t>(faces.size()), &count), ZEP_QLMA_OK);
        // The count tells how many faces were found, which may be more than were written. Without
        // the upper clamp, a count of 70 would grow the vector by six zeroed records that look
        // like faces.
        faces.resize(std::max(0, std::min<int32_t>(count, 64)));
        return faces;
    }
    std::vector<ZEP_QLMA_FACE> detect(const cv::Mat& m) { return detect(imageOf(m)); }

    ZEP_QLMA_WORK work;
};

double eyeDistance(const ZEP_QLMA_FACE& f)
{
    return std::hypot(f.secondEyeX - f.firstEyeX, f.secondEyeY - f.firstEyeY);
}

// Tests against the real outline, so it also holds for a turned square; the four corners must
// therefore come in order around it. With false as last argument pointPolygonTest returns 1, 0 or
// -1 for inside, on the edge and outside, so a point on the edge counts as inside.
bool insideSquare(int32_t x, int32_t y, const ZEP_QLMA_FACE& f)
{
    std::vector<cv::Point> square;
    for (int k = 0; k < 4; ++k)
        square.emplace_back(f.cornerX[k], f.cornerY[k]);
    return cv::pointPolygonTest(square, cv::Point2f(float(x), float(y)), false) >= 0;
}

// Returns the first face within the radius, not the closest, so the radius must be small against
// the spacing of the faces. The pointer leads into the caller's vector and dies with it.
const ZEP_QLMA_FACE* near(const std::vector<ZEP_QLMA_FACE>& faces, cv::Point2d where, double within)
{
    for (const ZEP_QLMA_FACE& f : faces)
        if (std::hypot(f.centerX - where.x, f.centerY - where.y) < within)
            return &f;
    return nullptr;
}

} // namespace

// The faces a person sees, each where it is, with its eyes inside its square, the eyes'
// centres of the blink result on the eyes, and open eyes scored open.
TEST_F(Library, FindsTheFacesOfRealPhotos)
{
    struct Case {
        std::string path;
        std::vector<cv::Point2d> faces;        // face centres, by eye
        // In the order of the record's first and second eye, which for these upright faces is left
        // to right in the picture. The default lets the other cases leave it out.
        std::vector<cv::Point2d> eyes = {};    // the pupils of the one face, where marked
    };
    const std::vector<Case> cases = {
        {kSamples + "messi5.jpg", {{245, 114}}},
        {kTutorials + "227943776_1.jpg", {{199, 200}}, {{170, 167}, {232, 171}}},
        {kTutorials + "230501201_1.jpg", {{300, 420}}, {{240, 362}, {365, 357}}},
        {kTutorials + "face_swapped.jpg", {{152, 140}}},
        {kTutorials + "inpaint_basics.jpg", {{77, 115}, {153, 43}, {304, 117}, {379, 43}}},
        {kTutorials + "inpaint_result.jpg", {{85, 62}, {85, 231}, {311, 231}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const cv::Mat picture = photo(c.path);
        const ZEP_QLMA_IMAGE image = imageOf(picture);
        const std::vector<ZEP_QLMA_FACE> faces = detect(image);
        // Not fatal, so that with a wrong count the positions below are still checked and show
        // which face is lost. The exact count also catches false finds.
        EXPECT_EQ(faces.size(), c.faces.size());
        for (const cv::Point2d& where : c.faces) {
            // The closest expected centres, (77, 115) and (153, 43), lie about 105 pixels apart,
            // so with a radius of 15 one detection cannot stand in for two faces.
            const ZEP_QLMA_FACE* f = near(faces, where, 15);
            // Fatal because f is dereferenced from here on; it also ends the remaining cases.
            ASSERT_NE(f, nullptr) << "no face near " << where;
            EXPECT_EQ(f->faceType, ZEP_QLMA_FACE_FRONTAL);
            EXPECT_LT(f->firstEyeX, f->secondEyeX);
            EXPECT_TRUE(insideSquare(f->firstEyeX, f->firstEyeY, *f));
            EXPECT_TRUE(insideSquare(f->secondEyeX, f->secondEyeY, *f));
            EXPECT_TRUE(insideSquare(f->mouthX, f->mouthY, *f));
            // y grows downwards, so the mouth must lie below the lower of the two eyes.
            EXPECT_GT(f->mouthY, std::max(f->firstEyeY, f->secondEyeY));

            // blink holds the two scores first, then an x, y pair for each eye: eye 0 at 2 and 3,
            // eye 1 at 4 and 5. smile starts at -1 so that a call that leaves it unwritten fails
            // the range check.
            int32_t blink[6] = {}, smile = -1, expression[ZEP_QLMA_EXPRESSION_COUNT] = {};
            ASSERT_EQ(ZEP_QLMA_EvaluateBlink(&work, &image, f, blink), ZEP_QLMA_OK);
            ASSERT_EQ(ZEP_QLMA_EvaluateSmile(&work, &image, f, &smile), ZEP_QLMA_OK);
            ASSERT_EQ(ZEP_QLMA_EvaluateExpression(&work, &image, f, expression), ZEP_QLMA_OK);
            EXPECT_GE(smile, 0);
            EXPECT_LE(smile, 1000);
            // Both functions must give the very same number for the same picture and face, not
            // just a similar one.
            EXPECT_EQ(expression[ZEP_QLMA_EXPRESSION_SMILING], smile);
            for (int eye = 0; eye < 2; ++eye) {
                // Every eye here is open; those of the small faces are not judged.
                if (eyeDistance(*f) < 25) {
                    // With the eyes under 25 pixels apart the score is -1, meaning not judged,
                    // while the call still succeeds and the eye centres below must still be filled
                    // in.
                    EXPECT_EQ(blink[eye], -1) << "eye " << eye;
                } else {
                    EXPECT_GE(blink[eye], 0) << "eye " << eye;
                    EXPECT_LE(blink[eye], 350) << "eye " << eye;
                }
                EXPECT_TRUE(insideSquare(blink[2 + 2 * eye], blink[3 + 2 * eye], *f)) << "eye " << eye;
            }
            if (!c.eyes.empty()) {
                // The tolerance scales with the face: eyes 62 pixels apart, as marked in the first
                // of these photos, may be off by about 12 pixels.
                const double d = eyeDistance(*f);
                EXPECT_LT(std::hypot(f->firstEyeX - c.eyes[0].x, f->firstEyeY - c.eyes[0].y), 0.2 * d);
                EXPECT_LT(std::hypot(f->secondEyeX - c.eyes[1].x, f->secondEyeY - c.eyes[1].y), 0.2 * d);
                EXPECT_LT(std::hypot(blink[2] - c.eyes[0].x, blink[3] - c.eyes[0].y), 0.2 * d);
                EXPECT_LT(std::hypot(blink[4] - c.eyes[1].x, blink[5] - c.eyes[1].y), 0.2 * d);
            }
        }
    }
}

// The smile of opencv-doc's tutorial photo (none of the calibration faces) scores on the
// smiling side of the bar, the closed mouth of a straight face well under it. The score
// is the chance in thousandths that a person calls the face smiling, so 500 is the bar.
TEST_F(Library, SmileScoresTellASmileFromAStraightFace)
{
    // The lambda returns a value, so the fatal ASSERT macros, which return nothing, cannot be used
    // in it; hence the guard on an empty list. With no face it returns -1, which would pass the
    // upper bound of 300 below, but the expectation on the face count has failed the test by then.
    auto smileOf = [&](const std::string& path) {
        const cv::Mat picture = photo(path);
        const ZEP_QLMA_IMAGE image = imageOf(picture);
        const std::vector<ZEP_QLMA_FACE> faces = detect(image);
        int32_t smile = -1;
        EXPECT_EQ(faces.size(), 1u) << path;
        if (!faces.empty()) {
            EXPECT_EQ(ZEP_QLMA_EvaluateSmile(&work, &image, &faces[0], &smile), ZEP_QLMA_OK);
        }
        return smile;
    };
    EXPECT_GE(smileOf(kTutorials + "227943776_1.jpg"), 500);
    EXPECT_LE(smileOf(kTutorials + "230501201_1.jpg"), 300);
}

// Real faces labelled by eye, of people the scores were not calibrated on (data/README.md):
// smiles score 500 or more, straight faces less; shut eyes (lowered until no iris shows)
// score shut, open eyes open. The face the detector finds on the labelled eyes is scored,
// or, where it finds none (turned faces, lowered eyes), a face placed on them.
TEST_F(Library, ScoresRealFacesAsTheyWereLabelledByEye)
{
    // NotJudged is for the faces with shut eyes, whose labels say nothing about a smile.
    enum Smile { Smiling, Straight, NotJudged };
    struct Case {
        std::string file;
        cv::Point2d first, second; // the eyes
        Smile smile;
        bool shut;
    };
    const std::vector<Case> cases = {
        {"smiling-L.jpg", {101, 102}, {191, 106}, Smiling, false},
        {"smiling-B1.jpg", {96, 109}, {185, 100}, Smiling, false},
        {"smiling-B2.jpg", {100, 104}, {190, 104}, Smiling, false},
        {"smiling-fa3.jpg", {96, 108}, {186, 100}, Smiling, false},
        {"straight-B1.jpg", {97, 106}, {187, 102}, Straight, false},
        {"straight-B2.jpg", {96, 108}, {185, 100}, Straight, false},
        {"straight-D.jpg", {98, 105}, {188, 103}, Straight, false},
        {"straight-fa6.jpg", {100, 103}, {190, 104}, Straight, false},
        {"shut-fa1.jpg", {87, 126}, {169, 89}, NotJudged, true},
        {"shut-fa2.jpg", {90, 120}, {175, 92}, NotJudged, true},
        {"shut-fa4.jpg", {105, 99}, {195, 109}, NotJudged, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const cv::Mat picture = photo(std::string(FACEDETECT_TEST_DATA) + "/" + c.file);
        // photo() has already recorded the failure; this one stops the test before an empty
        // picture is scored.
        ASSERT_FALSE(picture.empty());
        const ZEP_QLMA_IMAGE image = imageOf(picture);
        const double d = std::hypot(c.second.x - c.first.x, c.second.y - c.first.y);
        ZEP_QLMA_FACE face{};
        bool found = false;
        // A detected face is taken only if both its eyes lie within 0.35 eye distances of the
        // labels, about 31 pixels for eyes 90 apart. The record is copied because the list lives
        // only as long as the loop.
        for (const ZEP_QLMA_FACE& f : detect(image))
            if (std::hypot(f.firstEyeX - c.first.x, f.firstEyeY - c.first.y) < 0.35 * d
                && std::hypot(f.secondEyeX - c.second.x, f.secondEyeY - c.second.y) < 0.35 * d)
                face = f, found = true;
        // Corners and score stay zero from the initialiser in a face placed by hand, and the three
        // scoring calls must accept it like that.
        if (!found) {
            // The mouth and centre where a face's proportions put them.
            const double ux = (c.second.x - c.first.x) / d, uy = (c.second.y - c.first.y) / d;
            face.firstEyeX = int32_t(c.first.x), face.firstEyeY = int32_t(c.first.y);
            face.secondEyeX = int32_t(c.second.x), face.secondEyeY = int32_t(c.second.y);
            // (ux, uy) is the unit vector along the eyes, and (-uy, ux) is the direction square to
            // it, down the face. For shut-fa1.jpg the eyes (87, 126) and (169, 89) have their
            // middle at (128, 107.5) and d near 90; 1.05 d down the face gives the mouth (166,
            // 193), the centre (140, 136) and an angle of -24 degrees.
            face.mouthX = int32_t((c.first.x + c.second.x) / 2 - uy * 1.05 * d);
            face.mouthY = int32_t((c.first.y + c.second.y) / 2 + ux * 1.05 * d);
            face.centerX = (face.firstEyeX + face.secondEyeX + face.mouthX) / 3;
            face.centerY = (face.firstEyeY + face.secondEyeY + face.mouthY) / 3;
            face.faceType = ZEP_QLMA_FACE_FRONTAL;
            face.angle = int32_t(std::lround(std::atan2(uy, ux) * 180 / 3.141592653589793));
        }
        int32_t smile = -1, blink[6] = {}, expression[ZEP_QLMA_EXPRESSION_COUNT] = {};
        ASSERT_EQ(ZEP_QLMA_EvaluateSmile(&work, &image, &face, &smile), ZEP_QLMA_OK);
        ASSERT_EQ(ZEP_QLMA_EvaluateBlink(&work, &image, &face, blink), ZEP_QLMA_OK);
        ASSERT_EQ(ZEP_QLMA_EvaluateExpression(&work, &image, &face, expression), ZEP_QLMA_OK);
        if (c.smile == Smiling) {
            EXPECT_GE(smile, 500);
        } else if (c.smile == Straight) {
            EXPECT_LT(smile, 500);
        }
        for (int eye = 0; eye < 2; ++eye) {
            if (c.shut) {
                EXPECT_GE(blink[eye], 500) << "eye " << eye;
            } else {
                EXPECT_LT(blink[eye], 500) << "eye " << eye;
                // Rules out -1: an open eye here must really be judged, not just miss the shut
                // side.
                EXPECT_GE(blink[eye], 0) << "eye " << eye;
            }
        }
        // Compares two truth values, so it fails both when shut eyes score under 500 and when open
        // eyes reach it.
        EXPECT_EQ(expression[ZEP_QLMA_EXPRESSION_EYES_CLOSED] >= 500, c.shut);
    }
}

// An eye of a real photo painted shut (the skin below it over it, a lash line
// across it) scores closed; the other eye stays open.
TEST_F(Library, AnEyePaintedShutScoresClosed)
{
    cv::Mat picture = photo(kTutorials + "227943776_1.jpg");
    // The face is found before the painting and scored after it, so the record still carries the
    // eye positions of the untouched photo and the detector need not cope with the painted eye.
    const std::vector<ZEP_QLMA_FACE> before = detect(picture);
    ASSERT_EQ(before.size(), 1u);
    const cv::Point eye(170, 167);
    // Covers rows 179 to 183. The ellipse painted next reaches down only to about row 176, so the
    // sample holds skin and not the eye.
    const cv::Scalar lid = cv::mean(picture(cv::Rect(eye.x - 10, eye.y + 12, 20, 5))); // the skin below the eye
    cv::ellipse(picture, eye, cv::Size(18, 9), 3, 0, 360, lid, cv::FILLED, cv::LINE_AA);
    // OpenCV's angles run clockwise on the screen, so 20 to 160 degrees is the lower arc: a line
    // sagging to about row 170, like the lashes of a lowered lid.
    cv::ellipse(picture, cv::Point(eye.x, eye.y - 1), cv::Size(12, 4), 3, 20, 160, cv::Scalar(45, 40, 40), 1, cv::LINE_AA);
    // A view into the picture, not a copy, so the blur softens the hard painted edges in the
    // picture itself. Its 48 by 28 pixels hold the whole ellipse.
    cv::Mat around = picture(cv::Rect(eye.x - 24, eye.y - 14, 48, 28));
    cv::GaussianBlur(around, around, cv::Size(0, 0), 0.7);
    const ZEP_QLMA_IMAGE image = imageOf(picture);
    int32_t blink[6] = {};
    ASSERT_EQ(ZEP_QLMA_EvaluateBlink(&work, &image, &before[0], blink), ZEP_QLMA_OK);
    // Both limits keep a distance from the 500 that parts shut from open, so a score near the bar
    // fails.
    EXPECT_GE(blink[0], 600);
    EXPECT_LE(blink[1], 300);
    int32_t expression[ZEP_QLMA_EXPRESSION_COUNT] = {};
    ASSERT_EQ(ZEP_QLMA_EvaluateExpression(&work, &image, &before[0], expression), ZEP_QLMA_OK);
    EXPECT_LE(expression[ZEP_QLMA_EXPRESSION_EYES_CLOSED], 300) << "one eye shut is not both";
}

TEST_F(Library, FindsNoFacesWithoutPeople)
{
    const std::vector<std::pair<std::string, cv::Mat>> cases = {
        {"baboon.jpg", photo(kSamples + "baboon.jpg")},
        {"building.jpg", photo(kSamples + "building.jpg")},
        {"fruits.jpg", photo(kSamples + "fruits.jpg")},
        {"starry_night.jpg", photo(kSamples + "starry_night.jpg")},
        {"wallpaper FallenLeaf", wallpaper("FallenLeaf")},
        {"wallpaper Kite", wallpaper("Kite")},
        {"wallpaper Path", wallpaper("Path")},
        {"wallpaper EveningGlow", wallpaper("EveningGlow")},
        {"wallpaper ColorfulCups", wallpaper("ColorfulCups")},
        {"wallpaper Autumn", wallpaper("Autumn")},
    };
    for (const auto& [what, picture] : cases) {
        // Stops at a picture that did not load, since finding no face in it would prove nothing.
        ASSERT_FALSE(picture.empty()) << what;
        EXPECT_EQ(detect(picture).size(), 0u) << what;
    }
}

// Rows stored bottom-up find the same faces; a grey picture finds them at about the
// same place; a capacity below the count writes only that many and tells the count.
TEST_F(Library, TakesBothStorageOrdersAndGreyPictures)
{
    const cv::Mat picture = photo(kTutorials + "inpaint_basics.jpg");
    const std::vector<ZEP_QLMA_FACE> topDown = detect(picture);
    ASSERT_EQ(topDown.size(), 4u);

    cv::Mat flipped;
    cv::flip(picture, flipped, 0);
    // The data pointer stays at the lowest address, where the bottom row of the picture now lies;
    // the negative stride alone tells the order. Pointing at the top row instead would be a
    // different convention.
    const ZEP_QLMA_IMAGE bottomUp{picture.cols, picture.rows, 3, -static_cast<int32_t>(flipped.step), flipped.data};
    const std::vector<ZEP_QLMA_FACE> fromBottomUp = detect(bottomUp);
    ASSERT_EQ(fromBottomUp.size(), topDown.size());
    for (size_t i = 0; i < topDown.size(); ++i) {
        // Exact equality, index by index: the pixels are the same, so the faces must come in the
        // same order, with y still counted from the top of the picture.
        EXPECT_EQ(fromBottomUp[i].centerX, topDown[i].centerX);
        EXPECT_EQ(fromBottomUp[i].centerY, topDown[i].centerY);
        EXPECT_EQ(fromBottomUp[i].firstEyeY, topDown[i].firstEyeY);
    }

    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    const std::vector<ZEP_QLMA_FACE> fromGrey = detect(grey);
    ASSERT_EQ(fromGrey.size(), topDown.size());
    for (size_t i = 0; i < topDown.size(); ++i)
        EXPECT_LT(std::hypot(fromGrey[i].centerX - topDown[i].centerX, fromGrey[i].centerY - topDown[i].centerY), 3);

    const ZEP_QLMA_IMAGE image = imageOf(picture);
    ZEP_QLMA_FACE two[3] = {};
    // A marker in the slot just past the capacity of 2; it must survive the call, or the function
    // wrote beyond what it was given.
    two[2].score = 12345;
    int32_t count = 0;
    ASSERT_EQ(ZEP_QLMA_DetectFaces(&work, &image, two, 2, &count), ZEP_QLMA_OK);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(two[1].centerX, topDown[1].centerX);
    EXPECT_EQ(two[2].score, 12345);
    // A null buffer is allowed with capacity 0, which makes the call a plain count.
    ASSERT_EQ(ZEP_QLMA_DetectFaces(&work, &image, nullptr, 0, &count), ZEP_QLMA_OK);
    EXPECT_EQ(count, 4);
}

TEST_F(Library, RefusesBadPicturesAndFaces)
{
    // Holds exactly one 64 by 64 picture of three channels, 12288 bytes.
    std::vector<uint8_t> pixels(64 * 64 * 3, 100);
    const uint8_t* data = pixels.data();
    struct Case {
        const char* what;
        ZEP_QLMA_IMAGE image;
        int32_t code;
    };
    // Several entries claim far more pixels than the buffer has, so the refusal must come from the
    // numbers alone, before a pixel is read. The edges are close: a row of 64 pixels in three
    // channels needs 192 bytes and 191 is refused; 64 rows 1 << 25 bytes apart span 2^31, one more
    // than an int32 holds; INT32_MIN has no positive counterpart in 32 bits.
    const std::vector<Case> cases = {
        {"no pixels", {64, 64, 3, 192, nullptr}, ZEP_QLMA_E_ARGUMENT},
        {"empty", {0, 0, 3, 0, data}, ZEP_QLMA_E_ARGUMENT},
        {"1 x 1", {1, 1, 3, 3, data}, ZEP_QLMA_E_ARGUMENT},
        {"narrower than a face", {23, 64, 3, 69, data}, ZEP_QLMA_E_ARGUMENT},
        {"negative width", {-64, 64, 3, 192, data}, ZEP_QLMA_E_ARGUMENT},
        {"two channels", {64, 64, 2, 128, data}, ZEP_QLMA_E_ARGUMENT},
        {"stride below the width", {64, 64, 3, 191, data}, ZEP_QLMA_E_ARGUMENT},
        {"bottom-up stride below the width", {64, 64, 1, -63, data}, ZEP_QLMA_E_ARGUMENT},
        {"stride of the lowest int", {64, 64, 1, INT32_MIN, data}, ZEP_QLMA_E_TOO_LARGE},
        {"rows a world apart", {64, 64, 1, 1 << 25, data}, ZEP_QLMA_E_TOO_LARGE},
        {"too wide", {40000, 64, 1, 40000, data}, ZEP_QLMA_E_TOO_LARGE},
        {"too many pixels", {20000, 20000, 1, 20000, data}, ZEP_QLMA_E_TOO_LARGE},
        {"huge both ways", {INT32_MAX, INT32_MAX, 3, INT32_MAX, data}, ZEP_QLMA_E_TOO_LARGE},
    };
    ZEP_QLMA_FACE face{};
    face.faceType = ZEP_QLMA_FACE_FRONTAL;
    // A valid face for a 64 by 64 picture, so a refusal in the loop below is down to the picture.
    // It is also the base that the spoilt records are copied from.
    face.firstEyeX = 20, face.firstEyeY = 25, face.secondEyeX = 44, face.secondEyeY = 25;
    for (const Case& c : cases) {
        ZEP_QLMA_FACE faces[4];
        // count starts at 99 to show that a refused call resets it to 0 rather than leaving an old
        // value for the caller to trust.
        int32_t count = 99, smile = 0, blink[6] = {}, expression[3] = {};
        EXPECT_EQ(ZEP_QLMA_DetectFaces(&work, &c.image, faces, 4, &count), c.code) << c.what;
        EXPECT_EQ(count, 0) << c.what;
        EXPECT_EQ(ZEP_QLMA_EvaluateSmile(&work, &c.image, &face, &smile), c.code) << c.what;
        EXPECT_EQ(ZEP_QLMA_EvaluateBlink(&work, &c.image, &face, blink), c.code) << c.what;
        EXPECT_EQ(ZEP_QLMA_EvaluateExpression(&work, &c.image, &face, expression), c.code) << c.what;
    }

    // A picture that holds no face is fine; faces that cannot be scored are refused.
    const ZEP_QLMA_IMAGE plain{64, 64, 3, 192, data};
    int32_t count = 99;
    EXPECT_EQ(ZEP_QLMA_DetectFaces(&work, &plain, nullptr, 0, &count), ZEP_QLMA_OK);
    EXPECT_EQ(count, 0);
    // One slot is promised but there is no buffer, so this is an error, unlike capacity 0 above.
    EXPECT_EQ(ZEP_QLMA_DetectFaces(&work, &plain, nullptr, 1, &count), ZEP_QLMA_E_ARGUMENT);
    EXPECT_EQ(ZEP_QLMA_DetectFaces(&work, &plain, nullptr, 0, nullptr), ZEP_QLMA_E_ARGUMENT);
    int32_t blink[6] = {};
    // An eye that cannot be measured is no error: the call succeeds and the score says -1.
    EXPECT_EQ(ZEP_QLMA_EvaluateBlink(&work, &plain, &face, blink), ZEP_QLMA_OK);
    EXPECT_EQ(blink[0], -1) << "an even grey eye shows nothing to measure";
    EXPECT_EQ(ZEP_QLMA_EvaluateBlink(&work, &plain, &face, nullptr), ZEP_QLMA_E_ARGUMENT);
    EXPECT_EQ(ZEP_QLMA_EvaluateBlink(&work, &plain, nullptr, blink), ZEP_QLMA_E_ARGUMENT);
    struct Bad {
        const char* what;
        void (*spoil)(ZEP_QLMA_FACE&);
    };
    // Each entry breaks one rule for a record: a type other than frontal, x = 64 where the last
    // column is 63, a coordinate whose distance to the other eye overflows 32 bits, and two eyes
    // at no distance, which leave no scale or direction.
    const Bad bad[] = {
        {"profile", [](ZEP_QLMA_FACE& f) { f.faceType = 2; }},
        {"eye outside", [](ZEP_QLMA_FACE& f) { f.secondEyeX = 64; }},
        {"eye at the lowest int", [](ZEP_QLMA_FACE& f) { f.firstEyeX = INT32_MIN; }},
        {"one eye twice", [](ZEP_QLMA_FACE& f) { f.secondEyeX = f.firstEyeX, f.secondEyeY = f.firstEyeY; }},
    };
    for (const Bad& b : bad) {
        ZEP_QLMA_FACE spoilt = face;
        b.spoil(spoilt);
        int32_t smile = 0;
        // The picture is the valid one, so the code has to name the face as the cause and not the
        // arguments.
        EXPECT_EQ(ZEP_QLMA_EvaluateSmile(&work, &plain, &spoilt, &smile), ZEP_QLMA_E_FACE) << b.what;
        EXPECT_EQ(ZEP_QLMA_EvaluateBlink(&work, &plain, &spoilt, blink), ZEP_QLMA_E_FACE) << b.what;
    }
    // Wild but valid values elsewhere in the record do no harm.
    ZEP_QLMA_FACE wild = face;
    // Centre, mouth, angle and corners are not grounds for refusal, so the scoring code must not
    // do 32-bit arithmetic on them that could overflow.
    wild.centerX = INT32_MIN, wild.mouthY = INT32_MAX, wild.angle = INT32_MAX, wild.cornerX[2] = INT32_MIN;
    int32_t smile = -5;
    EXPECT_EQ(ZEP_QLMA_EvaluateSmile(&work, &plain, &wild, &smile), ZEP_QLMA_OK);
    EXPECT_GE(smile, 0);
}

// Uses no fixture, because it drives the life of the work block itself. The block is zeroed first:
// the calls before Initialize must recognise that state and refuse it.
TEST(ZEP_QLMA, WorkBlockMustBeFilledBeforeUseAndReleasedOnce)
{
    ZEP_QLMA_WORK work{};
    std::vector<uint8_t> pixels(64 * 64, 100);
    const ZEP_QLMA_IMAGE plain{64, 64, 1, 64, pixels.data()};
    int32_t count = 0;
    EXPECT_EQ(ZEP_QLMA_DetectFaces(&work, &plain, nullptr, 0, &count), ZEP_QLMA_E_NOT_INITIALIZED);
    EXPECT_EQ(ZEP_QLMA_DetectFaces(nullptr, &plain, nullptr, 0, &count), ZEP_QLMA_E_NOT_INITIALIZED);
    EXPECT_EQ(ZEP_QLMA_Release(&work), ZEP_QLMA_E_NOT_INITIALIZED);
    EXPECT_EQ(ZEP_QLMA_Initialize(nullptr), ZEP_QLMA_E_ARGUMENT);
    ASSERT_EQ(ZEP_QLMA_Initialize(&work), ZEP_QLMA_OK);
    EXPECT_EQ(ZEP_QLMA_DetectFaces(&work, &plain, nullptr, 0, &count), ZEP_QLMA_OK);
    EXPECT_EQ(ZEP_QLMA_Release(&work), ZEP_QLMA_OK);
    // After a release the block must count as unfilled again, so a second release or a late
    // detection gets a code instead of touching what was given back.
    EXPECT_EQ(ZEP_QLMA_Release(&work), ZEP_QLMA_E_NOT_INITIALIZED);
    EXPECT_EQ(ZEP_QLMA_DetectFaces(&work, &plain, nullptr, 0, &count), ZEP_QLMA_E_NOT_INITIALIZED);
}

// Without opencv-data's cascades there is nothing to detect with: a clear code.
TEST(ZEP_QLMA, ReportsMissingCascades)
{
    const char* old = std::getenv("LUMENO_CASCADE_DIR");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards old serves
    // only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("LUMENO_CASCADE_DIR", "/nonexistent", 1);
    ZEP_QLMA_WORK work;
    // Expectations rather than assertions, because a fatal one would return before the variable is
    // restored and later tests in this process would find no cascades. The block was not zeroed,
    // so the failed Initialize itself must leave it in a state that Release recognises as
    // unfilled.
    EXPECT_EQ(ZEP_QLMA_Initialize(&work), ZEP_QLMA_E_NO_DATA);
    EXPECT_EQ(ZEP_QLMA_Release(&work), ZEP_QLMA_E_NOT_INITIALIZED);
    if (old)
        setenv("LUMENO_CASCADE_DIR", saved.c_str(), 1);
    else
        unsetenv("LUMENO_CASCADE_DIR");
}
