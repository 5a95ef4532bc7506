// Face sensing on real pictures: faces found where they are, none where there are none, the
// same face at several turns and sizes, and faces that the identification library cuts the
// way the quadrangle says (its picture rows run bottom-up, the corners top-down).
#include "TqvTestSupport.h"

#include "facematch/api/MNL.h"
#include "platform/tqv/Orientation.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

using namespace tqvtest;

namespace {

cv::Point2d centreOf(const TLBFacePosition& f)
{
    return 0.25 * cv::Point2d(f.leftTop.x + f.rightTop.x + f.leftBottom.x + f.rightBottom.x,
                              f.leftTop.y + f.rightTop.y + f.leftBottom.y + f.rightBottom.y);
}

double side(const TLBFacePosition& f)
{
    return std::hypot(f.rightTop.x - f.leftTop.x, f.rightTop.y - f.leftTop.y);
}

double angle(const TLBFacePosition& f)
{
    return std::atan2(f.rightTop.y - f.leftTop.y, f.rightTop.x - f.leftTop.x) * 180 / CV_PI;
}

double cross(TLBPoint o, TLBPoint a, TLBPoint b)
{
    return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

// What every reported face must be: corners in the picture and in reading order, eyes on
// the upper half of the quadrangle, the mouth below the eyes.
void expectWellFormed(const TLBFacePosition& f, const cv::Mat& picture, const std::string& what)
{
    for (const TLBPoint& p : {f.leftTop, f.rightTop, f.leftBottom, f.rightBottom}) {
        EXPECT_GE(p.x, 0) << what;
        EXPECT_GE(p.y, 0) << what;
        EXPECT_LT(p.x, picture.cols) << what;
        EXPECT_LT(p.y, picture.rows) << what;
    }
    EXPECT_GT(cross(f.leftTop, f.rightTop, f.rightBottom), 0) << what;
    EXPECT_GT(cross(f.leftTop, f.rightBottom, f.leftBottom), 0) << what;
    // In the face's own frame: x along the top edge, y down the left edge, 0..1.
    const cv::Point2d o(f.leftTop.x, f.leftTop.y), ex(f.rightTop.x - o.x, f.rightTop.y - o.y), ey(f.leftBottom.x - o.x, f.leftBottom.y - o.y);
    auto local = [&](TLBPoint p) {
        const cv::Point2d d(p.x - o.x, p.y - o.y);
        return cv::Point2d(d.dot(ex) / ex.dot(ex), d.dot(ey) / ey.dot(ey));
    };
    const cv::Point2d le = local(f.leftEye), re = local(f.rightEye), m = local(f.mouth);
    EXPECT_LT(le.x, re.x) << what;
    EXPECT_GT(le.y, 0.05) << what;
    EXPECT_LT(le.y, 0.5) << what;
    EXPECT_GT(m.y, std::max(le.y, re.y) + 0.1) << what;
    EXPECT_LT(m.y, 1.15) << what;
}

// The corners after the photo-correction wrapper's adjustment for the identification library.
MNLfacePosition libraryPosition(const TLBFacePosition& f)
{
    auto lower = [](int32_t v) { return v >= 0 ? v - 1 : v; };
    return {f.leftTop.x, f.leftTop.y, lower(f.rightTop.x), f.rightTop.y, f.leftBottom.x, lower(f.leftBottom.y), lower(f.rightBottom.x),
            lower(f.rightBottom.y)};
}

struct Library {
    Library() { EXPECT_EQ(MNLinitialize(), MNL_OK); }
    ~Library() { MNLuninitialize(); }
};

// The identification library's normalised face of a sensed face, from the picture stored
// bottom-up as its wrapper hands it over.
std::vector<uint8_t> libraryFace(const cv::Mat& rgba, const TLBFacePosition& f, int32_t& code)
{
    cv::Mat rgb, flipped;
    cv::cvtColor(rgba, rgb, cv::COLOR_RGBA2RGB);
    cv::flip(rgb, flipped, 0);
    MNLimage image{rgb.cols, rgb.rows, 3, static_cast<int32_t>(flipped.step), 0, flipped.data};
    const MNLfacePosition position = libraryPosition(f);
    std::vector<uint8_t> face(96 * 120, 0);
    MNLfaceImage out{0, 0, 0, 0, 0, face.data()};
    code = MNLgetFaceImage(&image, &position, &out);
    return face;
}

// The face as the quadrangle describes it, sampled top-down straight from the picture:
// 96 x 120 with the top edge 76 pixels long, centred on the quadrangle.
cv::Mat expectedFace(const cv::Mat& rgba, const TLBFacePosition& f)
{
    cv::Mat grey;
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
    const cv::Point2d c = centreOf(f);
    const cv::Point2d top(f.rightTop.x - f.leftTop.x, f.rightTop.y - f.leftTop.y);
    const double s = 76 / cv::norm(top);
    const cv::Point2d e = top / cv::norm(top), n(-e.y, e.x);
    cv::Mat mapX(120, 96, CV_32F), mapY(120, 96, CV_32F);
    for (int r = 0; r < 120; ++r)
        for (int k = 0; k < 96; ++k) {
            const cv::Point2d p = c + ((k + 0.5 - 48) / s) * e + ((r + 0.5 - 60) / s) * n;
            mapX.at<float>(r, k) = static_cast<float>(p.x - 0.5);
            mapY.at<float>(r, k) = static_cast<float>(p.y - 0.5);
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

const TLBFacePosition* nearest(const std::vector<TLBFacePosition>& faces, cv::Point2d where, double within)
{
    const TLBFacePosition* best = nullptr;
    double bestDistance = within;
    for (const auto& f : faces) {
        const double d = cv::norm(centreOf(f) - where);
        if (d < bestDistance)
            bestDistance = d, best = &f;
    }
    return best;
}

// The girl of frame 90 of Megamind.avi: level eyes, about 120 pixels.
struct Reference {
    cv::Mat picture;
    TLBFacePosition face;
};

Reference girl()
{
    Reference r;
    r.picture = movieFrameRgba("Megamind.avi", 90);
    const Sensed s = sense(r.picture);
    const TLBFacePosition* f = nearest(s.faces, {317, 246}, 40);
    EXPECT_NE(f, nullptr) << "the reference face of Megamind.avi frame 90";
    if (f)
        r.face = *f;
    return r;
}

} // namespace

TEST(FaceSensing, FindsTheFacesOfRealPictures)
{
    struct Case {
        std::string what;
        cv::Mat picture;
        std::vector<cv::Point2d> faces; // where the faces are (centres)
    };
    const std::vector<Case> cases = {
        {"messi5.jpg at 3 x", scaled(sampleRgba("messi5.jpg"), 3), {{732, 338}}},
        {"messi5.jpg at 12 megapixels", scaled(sampleRgba("messi5.jpg"), 4000.0 / 548), {{1776, 822}}},
        {"Megamind.avi frame 10", movieFrameRgba("Megamind.avi", 10), {{324, 272}, {466, 228}}},
        // The hand holding a glass at her left is a face to the detector alone.
        {"Megamind.avi frame 168", movieFrameRgba("Megamind.avi", 168), {{288, 232}}},
        {"Megamind.avi frame 90", movieFrameRgba("Megamind.avi", 90), {{317, 246}, {514, 215}}},
        {"Megamind.avi frame 240", movieFrameRgba("Megamind.avi", 240), {{372, 279}}},
    };
    for (const Case& c : cases) {
        const Sensed s = sense(c.picture);
        ASSERT_TRUE(s.finalRun) << c.what;
        EXPECT_EQ(s.faces.size(), c.faces.size()) << c.what;
        for (const cv::Point2d& where : c.faces) {
            const TLBFacePosition* f = nearest(s.faces, where, 0.05 * c.picture.cols);
            EXPECT_NE(f, nullptr) << c.what << ": no face near " << where;
            if (f)
                expectWellFormed(*f, c.picture, c.what);
        }
        // The final run alone, with no sensing run before it, searches for itself and finds
        // the same faces.
        cv::Mat working = toWorking(c.picture);
        const std::vector<TLBFacePosition> alone = execFinal(working, RunOptions{});
        ASSERT_EQ(alone.size(), s.faces.size()) << c.what;
        for (size_t i = 0; i < alone.size(); ++i)
            EXPECT_LE(cv::norm(centreOf(alone[i]) - centreOf(s.faces[i])), 2.0) << c.what;
        // Left to right as shown.
        for (size_t i = 1; i < s.faces.size(); ++i) {
            EXPECT_LE(centreOf(s.faces[i - 1]).x, centreOf(s.faces[i]).x) << c.what;
        }
    }
}

// Head shots as people crop them for a profile: 150 x 150 pixels, the face filling most of
// the picture (a square 1.3 times the face's quadrangle, cut from real photos), so that the
// face's quadrangle reaches past the edges. Every one is found, once.
TEST(FaceSensing, FindsTheFaceOfEveryCloseUp)
{
    const std::string folder = LUMENO_REAL_PEOPLE;
    std::vector<std::string> names;
    for (const char* n : {"img12.jpg", "img16.jpg", "img17.jpg", "img18.jpg", "img19.jpg", "img22.jpg", "img23.jpg",
                          "img26.jpg", "img27.jpg", "img28.jpg", "img3.jpg", "img34.jpg", "img35.jpg", "img36.jpg",
                          "img37.jpg", "img42.jpg", "img43.jpg", "img44.jpg", "img45.jpg", "img46.jpg", "img53.jpg",
                          "img54.jpg", "img55.jpg", "img56.jpg", "img59.jpg", "img61.jpg", "img62.jpg", "img67.jpg"})
        names.push_back(n);
    int found = 0;
    std::string missed;
    for (const std::string& name : names) {
        cv::Mat bgr = cv::imread(folder + "/" + name), rgba;
        ASSERT_FALSE(bgr.empty()) << name;
        cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
        const Sensed whole = sense(rgba);
        ASSERT_FALSE(whole.faces.empty()) << name << ": no face in the photo itself";
        const TLBFacePosition* largest = &whole.faces.front();
        for (const TLBFacePosition& f : whole.faces)
            if (side(f) > side(*largest))
                largest = &f;
        const cv::Point2d c = centreOf(*largest);
        const double s = 1.3 * side(*largest);
        const cv::Rect square = cv::Rect(cvRound(c.x - s / 2), cvRound(c.y - s / 2), cvRound(s), cvRound(s))
            & cv::Rect(0, 0, rgba.cols, rgba.rows);
        cv::Mat closeUp;
        cv::resize(rgba(square), closeUp, cv::Size(150, 150), 0, 0, cv::INTER_AREA);
        const Sensed near = sense(closeUp);
        if (near.faces.size() == 1) {
            ++found;
            expectWellFormed(near.faces.front(), closeUp, name + " close up");
        } else {
            missed += " " + name + " (" + std::to_string(near.faces.size()) + " faces)";
        }
    }
    EXPECT_EQ(found, int(names.size())) << "missed:" << missed;
}

TEST(FaceSensing, FindsNoFacesWhereThereAreNone)
{
    const std::vector<std::pair<std::string, cv::Mat>> cases = {
        {"baboon.jpg", sampleRgba("baboon.jpg")},
        {"fruits.jpg", sampleRgba("fruits.jpg")},
        {"home.jpg", sampleRgba("home.jpg")},
        {"stuff.jpg", sampleRgba("stuff.jpg")},
        {"building.jpg", sampleRgba("building.jpg")},
        {"starry_night.jpg", sampleRgba("starry_night.jpg")},
        {"vtest.avi frame 100", movieFrameRgba("vtest.avi", 100)},
        {"wallpaper EveningGlow", wallpaperRgba("EveningGlow", 2560)},
        {"wallpaper Kite", wallpaperRgba("Kite", 2560)},
        {"wallpaper Path", wallpaperRgba("Path", 2560)},
    };
    for (const auto& [what, picture] : cases) {
        ASSERT_FALSE(picture.empty()) << what;
        const Sensed s = sense(picture);
        EXPECT_TRUE(s.layoutRun) << what;
        EXPECT_TRUE(s.finalRun) << what;
        EXPECT_TRUE(s.faces.empty()) << what << ": " << s.faces.size() << " faces";
    }
}

TEST(FaceSensing, FindsOneFaceAtSeveralTurnsAndSizes)
{
    const Reference ref = girl();
    ASSERT_FALSE(HasFailure());
    const cv::Point2d centre = centreOf(ref.face);
    const double base = angle(ref.face);

    // Turned in the picture: the quadrangle turns with the eye line.
    for (double degrees : {-10.0, -5.0, 5.0, 10.0}) {
        const cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(static_cast<float>(centre.x), static_cast<float>(centre.y)), degrees, 1.0);
        cv::Mat turnedPicture;
        cv::warpAffine(ref.picture, turnedPicture, m, ref.picture.size(), cv::INTER_LINEAR, cv::BORDER_REFLECT);
        const Sensed s = sense(turnedPicture);
        const TLBFacePosition* f = nearest(s.faces, centre, 0.25 * side(ref.face));
        ASSERT_NE(f, nullptr) << degrees << " degrees";
        expectWellFormed(*f, turnedPicture, std::to_string(degrees) + " degrees");
        // getRotationMatrix2D turns counter-clockwise on the screen: the top edge's angle
        // (y down) falls by as much.
        EXPECT_NEAR(angle(*f), base - degrees, 5.0) << degrees << " degrees";
        EXPECT_NEAR(side(*f), side(ref.face), 0.2 * side(ref.face)) << degrees << " degrees";
    }

    // Scaled: found at the scaled place with a scaled size.
    for (double factor : {0.6, 2.0, 4.0}) {
        const cv::Mat bigger = scaled(ref.picture, factor);
        const Sensed s = sense(bigger);
        const TLBFacePosition* f = nearest(s.faces, centre * factor, 0.25 * side(ref.face) * factor);
        ASSERT_NE(f, nullptr) << "scale " << factor;
        EXPECT_NEAR(side(*f), side(ref.face) * factor, 0.2 * side(ref.face) * factor) << "scale " << factor;
        EXPECT_NEAR(angle(*f), base, 4.0) << "scale " << factor;
    }

    // Stored turned or mirrored with the EXIF orientation saying so: sought upright, told
    // in the stored picture's pixels, in corner order the library accepts.
    for (int o : {2, 3, 6, 8}) {
        const cv::Mat stored = storedFor(ref.picture, o);
        RunOptions options;
        options.orientation = o;
        const Sensed s = sense(stored, options);
        const tqv::Orientation orientation(o);
        const cv::Size storedSize(stored.cols, stored.rows);
        bool found = false;
        for (const TLBFacePosition& f : s.faces) {
            const cv::Point2d shown = orientation.toUpright(centreOf(f) + cv::Point2d(0.5, 0.5), storedSize);
            if (cv::norm(shown - centre) > 0.15 * side(ref.face))
                continue;
            found = true;
            EXPECT_NEAR(side(f), side(ref.face), 0.1 * side(ref.face)) << "orientation " << o;
            EXPECT_GT(cross(f.leftTop, f.rightTop, f.rightBottom), 0) << "orientation " << o;
            EXPECT_GT(cross(f.leftTop, f.rightBottom, f.leftBottom), 0) << "orientation " << o;
        }
        EXPECT_TRUE(found) << "orientation " << o;
    }
}

TEST(FaceSensing, FacesAreCutByTheIdentificationLibraryAsTheQuadrangleSays)
{
    Library library;
    const std::vector<std::pair<std::string, cv::Mat>> pictures = {
        {"messi5.jpg at 3 x", scaled(sampleRgba("messi5.jpg"), 3)},
        {"Megamind.avi frame 60", movieFrameRgba("Megamind.avi", 60)},
        {"Megamind.avi frame 90", movieFrameRgba("Megamind.avi", 90)},
        {"Megamind.avi frame 150", movieFrameRgba("Megamind.avi", 150)},
        {"Megamind.avi frame 90 at 4 x", scaled(movieFrameRgba("Megamind.avi", 90), 4)},
    };
    int faces = 0;
    for (const auto& [what, picture] : pictures) {
        const Sensed s = sense(picture);
        for (const TLBFacePosition& f : s.faces) {
            ++faces;
            int32_t code = -1;
            const std::vector<uint8_t> cut = libraryFace(picture, f, code);
            ASSERT_EQ(code, MNL_OK) << what << ": the library refused a sensed face";
            // The library's face runs bottom-up (row 0 is the chin): it must match the
            // quadrangle's face turned upside down, and not the face as it is.
            const cv::Mat libraryRows(120, 96, CV_8U, const_cast<uint8_t*>(cut.data()));
            const cv::Mat expected = expectedFace(picture, f);
            cv::Mat expectedBottomUp;
            cv::flip(expected, expectedBottomUp, 0);
            const double right = correlation(libraryRows, expectedBottomUp);
            const double wrong = correlation(libraryRows, expected);
            EXPECT_GT(right, 0.9) << what << " (upside down: " << wrong << ")";
            EXPECT_GT(right, wrong + 0.1) << what << ": " << right << " against " << wrong;
        }
    }
    EXPECT_GE(faces, 6);
}
