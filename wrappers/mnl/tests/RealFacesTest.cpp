// Real faces, cut from opencv-doc's sample photo and movie with OpenCV's frontal-face
// cascade: the face the wrapper cuts from a picture is the one the library cuts from the
// same picture turned bottom-up by OpenCV, and a person registered from one frame is
// recognised in a later frame of the same scene but not in another person's face.
#include "MnlTestSupport.h"

#include "wrappers/mnl/MNLWImage.h"
#include "wrappers/mnl/MNLWrapper.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

struct Face {
    cv::Mat bgr;
    FacePosition position;
};

// The library's box spans about twice the eye distance: 0.8 of a frontal detection's
// width, centred a little below the detection's middle.
FacePosition positionFor(const cv::Rect& r, const cv::Mat& picture)
{
    const double side = 0.8 * r.width, cx = r.x + 0.5 * r.width, cy = r.y + 0.57 * r.width;
    auto clampX = [&](double v) { return float(std::clamp(v, 0.0, double(picture.cols - 1))); };
    auto clampY = [&](double v) { return float(std::clamp(v, 0.0, double(picture.rows - 1))); };
    FacePosition p;
    p.setLeftTop({clampX(cx - side / 2), clampY(cy - side / 2)});
    p.setRightTop({clampX(cx + side / 2), clampY(cy - side / 2)});
    p.setLeftBottom({clampX(cx - side / 2), clampY(cy + side / 2)});
    p.setRightBottom({clampX(cx + side / 2), clampY(cy + side / 2)});
    return p;
}

std::vector<cv::Rect> detect(const cv::Mat& bgr)
{
    static cv::CascadeClassifier cascade(env("OPENCV_CASCADES") + "/haarcascades/haarcascade_frontalface_alt2.xml");
    cv::Mat grey;
    cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::Rect> found;
    cascade.detectMultiScale(grey, found, 1.05, 4, 0, cv::Size(60, 60));
    return found;
}

QImage toQImage(const cv::Mat& bgr)
{
    cv::Mat rgba;
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    return QImage(rgba.data, rgba.cols, rgba.rows, int(rgba.step), QImage::Format_RGBA8888).copy();
}

// The first face of frames `from`, `from + step`, ... of the movie.
std::vector<Face> movieFaces(const std::string& movie, int from, int step, int wanted)
{
    std::vector<Face> faces;
    cv::VideoCapture cap(env("OPENCV_SAMPLES") + "/" + movie);
    cv::Mat frame;
    for (int i = 0; cap.read(frame) && int(faces.size()) < wanted; ++i) {
        if (i < from || (i - from) % step != 0)
            continue;
        const std::vector<cv::Rect> found = detect(frame);
        // The largest: the detector's threads give its faces in no set order.
        if (!found.empty())
            faces.push_back({frame.clone(), positionFor(*std::max_element(found.begin(), found.end(),
                                                                          [](const cv::Rect& a, const cv::Rect& b) {
                                                                              return a.area() < b.area();
                                                                          }),
                                                         frame)});
    }
    return faces;
}

// The face in its picture resized by `scale`.
Face scaledFace(const Face& f, double scale)
{
    Face out;
    cv::resize(f.bgr, out.bgr, cv::Size(int(f.bgr.cols * scale), int(f.bgr.rows * scale)), 0, 0, cv::INTER_AREA);
    out.position.setLeftTop(f.position.leftTop() * scale);
    out.position.setRightTop(f.position.rightTop() * scale);
    out.position.setLeftBottom(f.position.leftBottom() * scale);
    out.position.setRightBottom(f.position.rightBottom() * scale);
    return out;
}

class RealFaces : public mnltest::HelperTest {
protected:
    void SetUp() override
    {
        mnltest::HelperTest::SetUp();
        const cv::Mat messi = cv::imread(env("OPENCV_SAMPLES") + "/messi5.jpg");
        if (messi.empty())
            GTEST_SKIP() << "opencv-doc's samples are not installed";
        for (const cv::Rect& r : detect(messi))
            m_photo.push_back({messi, positionFor(r, messi)});
        m_movie = movieFaces("Megamind.avi", 0, 2, 6);
        ASSERT_FALSE(m_photo.empty());
        ASSERT_GE(m_movie.size(), 3u);
        ASSERT_TRUE(open());
    }
    std::vector<Face> m_photo, m_movie;
};

TEST_F(RealFaces, WrapperCutsTheFaceTheLibraryCutsFromTheBottomUpPicture)
{
    for (const std::vector<Face>* faces : {&m_photo, &m_movie}) {
        const Face& f = faces->front();
        const QImage picture = toQImage(f.bgr);
        MNLfacePosition* position = MNLHelper::newPosition(&f.position);
        const MNLfacePosition corners = *position;
        MNLfaceImage* viaWrapper = nullptr;
        ASSERT_EQ(MNLHelper::faceImageWithImageRep(&picture, position, 1.0f, &viaWrapper), 0u);
        MNLHelper::deletePosition(position);

        // The reference: OpenCV turns the rows bottom-up and the library cuts directly.
        cv::Mat rgb, flipped;
        cv::cvtColor(f.bgr, rgb, cv::COLOR_BGR2RGB);
        cv::flip(rgb, flipped, 0);
        MNLimage source {flipped.cols, flipped.rows, 3, int32_t(flipped.step), 0, flipped.data};
        std::vector<uint8_t> direct(MNLWImage::kFaceBytes);
        MNLfaceImage reference {0, 0, 0, 0, 0, direct.data()};
        ASSERT_EQ(MNLgetFaceImage(&source, &corners, &reference), MNL_OK);
        EXPECT_EQ(0, std::memcmp(viaWrapper->data, direct.data(), direct.size()));

        // And not what a top-down picture would give.
        MNLimage topDown {rgb.cols, rgb.rows, 3, int32_t(rgb.step), 0, rgb.data};
        std::vector<uint8_t> wrong(MNLWImage::kFaceBytes);
        MNLfaceImage wrongFace {0, 0, 0, 0, 0, wrong.data()};
        ASSERT_EQ(MNLgetFaceImage(&topDown, &corners, &wrongFace), MNL_OK);
        EXPECT_NE(0, std::memcmp(viaWrapper->data, wrong.data(), wrong.size()));
        MNLWImage::deleteNormalizeFaceImage(viaWrapper);
    }
}

TEST_F(RealFaces, RegisteredPersonIsRecognisedInALaterFrame)
{
    auto info = [](const Face& f, QList<MNLWSimilarity>* list, QByteArray* feature) {
        const QImage picture = toQImage(f.bgr);
        int32_t count = 0;
        return MNLHelper::mnlInfo(&picture, &f.position, list, feature, &count);
    };
    QList<MNLWSimilarity> list;
    QByteArray feature;
    ASSERT_EQ(info(m_movie[0], &list, &feature), 0u);
    EXPECT_TRUE(list.isEmpty());
    const int64_t hero = MNLHelper::getNewPersonId();
    int32_t fid = 0;
    bool isNew = false;
    ASSERT_EQ(MNLHelper::registerFeature(feature, hero, &fid, &isNew), 0u);

    ASSERT_EQ(info(m_photo.front(), &list, &feature), 0u);
    ASSERT_EQ(list.size(), 1);
    const int32_t stranger = list.front().similarity();
    const int64_t other = MNLHelper::getNewPersonId();
    ASSERT_EQ(MNLHelper::registerFeature(feature, other, &fid, &isNew), 0u);

    ASSERT_EQ(info(m_movie[1], &list, &feature), 0u);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.front().personalId(), hero);
    const int32_t same = list.front().similarity();
    std::printf("similarity: same scene %d, other person %d, other person's own entry %d\n", same, stranger,
                list.back().similarity());
    EXPECT_GT(same, stranger + 20);
    // A threshold between the two tells them apart; the match rule lowers the bar by a
    // point per feature short of five.
    const int32_t threshold = (same + stranger) / 2 + (MNLHelper::kMaxFeaturesPerPerson - 1);
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(&list, threshold), hero);
    QList<MNLWSimilarity> strangerList {MNLWSimilarity(hero, stranger)};
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(&strangerList, threshold), MNLHelper::kNoPerson);
}

} // namespace

namespace {

// The shipped default precision, from the application's default settings.
double shippedPrecision()
{
    std::ifstream in(LUMENO_DEFAULT_SETTINGS);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t k = text.find("<key>PersonGroupingPrecision</key>");
    const size_t r = k == std::string::npos ? k : text.find("<real>", k);
    return r == std::string::npos ? -1 : std::atof(text.c_str() + r + 6);
}

// Real people at the shipped model and default precision, as the catalog asks: each new
// face against everyone registered so far, the match rule at the catalog's threshold. The
// woman of Megamind.avi and two real men stay apart from each other, and the woman's face
// from another shot of the film is hers (faces cut from hand-labelled boxes).
TEST_F(RealFaces, DifferentPeopleStayApartAndOnePersonsShotsComeTogether)
{
    const std::string html = env("OPENCV_SAMPLES") + "/../../opencv4/html/";
    const struct {
        std::string path;
        int frame; // of the movie, or -1 for a photo
        cv::Rect box;
        int person; // index of the first picture of the same person, or -1
    } photos[] = {
        {env("OPENCV_SAMPLES") + "/Megamind.avi", 18, {272, 203, 165, 165}, -1},
        {html + "230501201_1.jpg", -1, {115, 212, 372, 372}, -1},
        {html + "227943776_1.jpg", -1, {111, 96, 181, 181}, -1},
        {env("OPENCV_SAMPLES") + "/Megamind.avi", 168, {179, 135, 207, 207}, 0},
    };
    const double precision = shippedPrecision();
    ASSERT_GT(precision, 0);
    const auto threshold = int32_t(precision * 255 / 100);
    std::vector<int64_t> personOf;
    for (const auto& p : photos) {
        cv::Mat picture;
        if (p.frame < 0) {
            picture = cv::imread(p.path);
        } else {
            cv::VideoCapture movie(p.path);
            for (int i = 0; i <= p.frame && movie.read(picture); ++i) {
            }
        }
        if (picture.empty())
            GTEST_SKIP() << p.path << " missing";
        const QImage image = toQImage(picture);
        const FacePosition position = positionFor(p.box, picture);
        QList<MNLWSimilarity> list;
        QByteArray feature;
        int32_t count = 0;
        ASSERT_EQ(MNLHelper::mnlInfo(&image, &position, &list, &feature, &count), 0u) << p.path;
        const int64_t match = MNLHelper::checkRegisteredPerson(&list, threshold);
        if (p.person < 0) {
            EXPECT_EQ(match, MNLHelper::kNoPerson) << p.path << " merged; best similarity "
                                                   << (list.isEmpty() ? -1 : list.front().similarity());
            personOf.push_back(MNLHelper::getNewPersonId());
        } else {
            EXPECT_EQ(match, personOf[size_t(p.person)]) << p.path << " not merged; best similarity "
                                                         << (list.isEmpty() ? -1 : list.front().similarity());
            personOf.push_back(personOf[size_t(p.person)]);
        }
        int32_t fid = 0;
        bool isNew = false;
        ASSERT_EQ(MNLHelper::registerFeature(feature, personOf.back(), &fid, &isNew), 0u);
    }
}

} // namespace

namespace {

// The picture as the library takes it (RGB, bottom-up), its red and blue swapped when asked.
struct LibraryPicture {
    cv::Mat rows;
    MNLimage image {};
    LibraryPicture(const cv::Mat& bgr, bool swapped)
    {
        cv::Mat rgb;
        cv::cvtColor(bgr, rgb, swapped ? cv::COLOR_BGR2BGRA : cv::COLOR_BGR2RGBA);
        cv::cvtColor(rgb, rgb, cv::COLOR_RGBA2RGB);
        cv::flip(rgb, rows, 0);
        image = {rows.cols, rows.rows, 3, int32_t(rows.step), 0, rows.data};
    }
};

std::vector<uint8_t> featureOf(std::vector<uint8_t>& cut)
{
    int32_t size = 0, actual = 0;
    EXPECT_EQ(MNLgetFeatureSize(&size), MNL_OK);
    std::vector<uint8_t> feature(size_t(std::max(size, 1)));
    MNLfaceImage face {96, 120, 1, 96, 1, cut.data()};
    EXPECT_EQ(MNLextractFeature(&face, size, feature.data(), &actual), MNL_OK);
    return feature;
}

} // namespace

// The learned engine sees a face the library has just cut in the colours of its picture: two
// pictures alike in grey but not in colour give one grey cut and two features. A face the
// library did not cut lately is seen in the grey of its cut alone.
TEST_F(RealFaces, AFaceJustCutIsDescribedInTheColoursOfItsPicture)
{
    const Face& f = m_photo.front();
    MNLfacePosition* position = MNLHelper::newPosition(&f.position);
    const MNLfacePosition box = *position;
    MNLHelper::deletePosition(position);
    auto cutFrom = [&](const LibraryPicture& p, const MNLfacePosition& at) {
        std::vector<uint8_t> cut(MNLWImage::kFaceBytes);
        MNLfaceImage face {0, 0, 0, 0, 0, cut.data()};
        EXPECT_EQ(MNLgetFaceImage(&p.image, &at, &face), MNL_OK);
        return cut;
    };
    const LibraryPicture plain(f.bgr, false), swapped(f.bgr, true);
    std::vector<uint8_t> cut = cutFrom(plain, box);
    const std::vector<uint8_t> colour = featureOf(cut);
    std::vector<uint8_t> swappedCut = cutFrom(swapped, box);
    ASSERT_EQ(cut, swappedCut) << "the grey cut does not depend on the channels' order";
    const std::vector<uint8_t> swappedColour = featureOf(swappedCut);
    EXPECT_NE(colour, swappedColour);
    // Cut again, described again: the same feature.
    std::vector<uint8_t> again = cutFrom(plain, box);
    EXPECT_EQ(featureOf(again), colour);
    // Other faces cut since: the old cut is known by its grey alone, whichever picture it came from.
    for (int k = 1; k <= 6; ++k) {
        MNLfacePosition moved = box;
        for (int32_t* x : {&moved.leftTopX, &moved.rightTopX, &moved.leftBottomX, &moved.rightBottomX})
            *x += k;
        cutFrom(plain, moved);
    }
    const std::vector<uint8_t> grey = featureOf(cut);
    EXPECT_NE(grey, colour);
    EXPECT_EQ(featureOf(swappedCut), grey);
}

namespace {

// A feature tells the size of its face: a face of a group photo's size (eyes closer than
// kSmallFaceEyes) is small, a portrait's is not. Against a dictionary person of one small face
// a small face must pass the threshold and the margin of small faces seen once; a large one
// the margin of faces seen once; a person of several faces, the threshold alone.
TEST_F(RealFaces, TwoSmallFacesSeenOnceNeedMoreThanTheThreshold)
{
    auto side = [](const Face& f) { return f.position.rightTop().x() - f.position.leftTop().x(); };
    const Face& large = *std::max_element(m_movie.begin(), m_movie.end(),
                                          [&](const Face& a, const Face& b) { return side(a) < side(b); });
    ASSERT_GE(side(large) / 2, MNLHelper::kSmallFaceEyes) << "the film's largest face";
    const QImage picture = toQImage(large.bgr);
    const Face small = scaledFace(large, 2 * 16.0 / side(large)); // eyes about 16 pixels apart
    const QImage reduced = toQImage(small.bgr);
    QByteArray smallFeature, largeFeature;
    ASSERT_EQ(MNLHelper::featureWithImage(&reduced, &small.position, &smallFeature), 0u);
    ASSERT_EQ(MNLHelper::featureWithImage(&picture, &large.position, &largeFeature), 0u);
    EXPECT_TRUE(MNLHelper::smallFace(smallFeature));
    EXPECT_FALSE(MNLHelper::smallFace(largeFeature));

    const int64_t one = MNLHelper::convertExternalPersonId(0, 1), two = MNLHelper::convertExternalPersonId(0, 2);
    int32_t fid = 0;
    bool isNew = false;
    ASSERT_EQ(MNLHelper::registerFeature(smallFeature, one, &fid, &isNew), 0u);
    ASSERT_EQ(MNLHelper::registerFeature(smallFeature, two, &fid, &isNew), 0u);
    ASSERT_EQ(MNLHelper::registerFeature(largeFeature, two, &fid, &isNew), 0u);
    const int32_t threshold = 17, between = threshold + MNLHelper::kSmallSingleMargin - 1;
    static_assert(MNLHelper::kSingleMargin + 1 < MNLHelper::kSmallSingleMargin);
    const QList<MNLWSimilarity> toOne{MNLWSimilarity(one, between)}, toTwo{MNLWSimilarity(two, between)};
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(&toOne, threshold, smallFeature), MNLHelper::kNoPerson);
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(&toOne, threshold, largeFeature), one);
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(&toTwo, threshold, smallFeature), two);
    const QList<MNLWSimilarity> past{MNLWSimilarity(one, threshold + MNLHelper::kSmallSingleMargin + 1)};
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(&past, threshold, smallFeature), one);
}

// A face taken for a person of several faces comes near most of them, not just one: a
// look-alike (a film's two leads, two strangers of group photos) comes near one stored face of
// someone else. The person's faces must be alike to it on average past the join bar, as two
// persons must be to be regrouped as one.
TEST_F(RealFaces, APersonOfSeveralFacesTakesAFaceNearMostOfThemNotOne)
{
    auto featureOf = [](const QImage& picture, const FacePosition& position) {
        QByteArray feature;
        EXPECT_EQ(MNLHelper::featureWithImage(&picture, &position, &feature), 0u);
        return feature;
    };
    std::vector<QByteArray> woman;
    for (const Face& f : m_movie)
        woman.push_back(featureOf(toQImage(f.bgr), f.position));
    // The man of the photo at three sizes: three faces of one other person.
    std::vector<QByteArray> man;
    const Face& photo = m_photo.front();
    for (double scale : {1.0, 0.8, 0.65}) {
        const Face f = scaledFace(photo, scale);
        man.push_back(featureOf(toQImage(f.bgr), f.position));
    }
    ASSERT_GE(woman.size(), 4u);
    const int32_t threshold = 17;
    const int64_t other = MNLHelper::convertExternalPersonId(0, 1), her = MNLHelper::convertExternalPersonId(0, 2);
    int32_t fid = 0;
    bool isNew = false;
    for (const QByteArray& f : man)
        ASSERT_EQ(MNLHelper::registerFeature(f, other, &fid, &isNew), 0u);
    for (const QByteArray& f : {woman[0], woman[2], woman[3]})
        ASSERT_EQ(MNLHelper::registerFeature(f, her, &fid, &isNew), 0u);

    // The library's nearest for each as a look-alike's would be: past the threshold.
    const int32_t nearest = threshold + 6;
    const QList<MNLWSimilarity> toOther{MNLWSimilarity(other, nearest)}, toHer{MNLWSimilarity(her, nearest)};
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(&toOther, threshold, woman[1]), MNLHelper::kNoPerson);
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(&toHer, threshold, woman[1]), her);
    // Without the face's feature only the nearest is known, and it decides.
    EXPECT_EQ(MNLHelper::checkRegisteredPerson(&toOther, threshold), other);

    const double bar = MNLHelper::joinBar(threshold);
    const struct {
        int32_t nearest, features;
        std::optional<double> average;
        bool taken;
    } cases[] = {
        {threshold + 1, 3, bar + 0.5, true},  {threshold + 1, 3, bar, false},   {threshold, 3, bar + 20, false},
        {threshold + 1, 3, std::nullopt, true}, {threshold + 1, 1, bar - 20, false},
        {threshold + MNLHelper::kSingleMargin + 1, 1, bar - 20, true}, // one face: its one likeness is its average
    };
    for (const auto& c : cases)
        EXPECT_EQ(MNLHelper::matchesPerson(threshold, bar, c.nearest, c.features, false, c.average), c.taken)
            << c.nearest << " of " << c.features << " on average " << c.average.value_or(-999);
}

// A face and its mirror image are one face: a feature is what the network makes of the face
// and of its mirror image together, so a picture the other way round (a mirror, a front
// camera) is described as the picture itself, where the network alone sees the two halves of
// a face apart as it sees two photos of a person.
TEST_F(RealFaces, AFaceAndItsMirrorImageAreDescribedAlike)
{
    for (const Face& f : m_movie) {
        cv::Mat mirrored;
        cv::flip(f.bgr, mirrored, 1);
        // The same box seen in the mirror: its corners swap sides.
        const double w = f.bgr.cols - 1;
        auto across = [&](QPointF p) { return QPointF(w - p.x(), p.y()); };
        FacePosition m;
        m.setLeftTop(across(f.position.rightTop()));
        m.setRightTop(across(f.position.leftTop()));
        m.setLeftBottom(across(f.position.rightBottom()));
        m.setRightBottom(across(f.position.leftBottom()));
        const QImage picture = toQImage(f.bgr), other = toQImage(mirrored);
        QByteArray feature, mirroredFeature;
        ASSERT_EQ(MNLHelper::featureWithImage(&picture, &f.position, &feature), 0u);
        ASSERT_EQ(MNLHelper::featureWithImage(&other, &m, &mirroredFeature), 0u);
        int32_t s = 0;
        ASSERT_EQ(MNLHelper::featureSimilarity(feature, mirroredFeature, &s), 0u);
        // Alone the network puts the two about 0.22 apart (similarity about 60).
        EXPECT_GE(s, 85);
    }
}

// The faces of one picture are cut from one preparation of it: each gets the feature it gets
// from a picture of its own, and a picture changed in place is prepared again.
TEST_F(RealFaces, TheFacesOfOnePictureGetTheFeaturesTheyGetAlone)
{
    QImage picture = toQImage(m_movie[0].bgr);
    std::vector<QByteArray> together;
    for (const Face& f : m_movie) { // every frame's face position, on the first frame
        QByteArray feature;
        ASSERT_EQ(MNLHelper::featureWithImage(&picture, &f.position, &feature), 0u);
        together.push_back(feature);
    }
    for (size_t i = 0; i < m_movie.size(); ++i) {
        const QImage own = picture.copy();
        QByteArray alone;
        ASSERT_EQ(MNLHelper::featureWithImage(&own, &m_movie[i].position, &alone), 0u);
        EXPECT_EQ(together[i], alone) << i;
    }
    EXPECT_NE(together.front(), together.back()) << "the positions differ";

    picture.invertPixels();
    QByteArray changed, fresh;
    ASSERT_EQ(MNLHelper::featureWithImage(&picture, &m_movie[0].position, &changed), 0u);
    const QImage own = picture.copy();
    ASSERT_EQ(MNLHelper::featureWithImage(&own, &m_movie[0].position, &fresh), 0u);
    EXPECT_NE(changed, together.front());
    EXPECT_EQ(changed, fresh);
    MNLHelper::releasePreparedPicture();
}

// Two stored features are compared as the library scores a face against a person holding
// one of them: the same number where that score is above 0, and 0 or below where the score is
// bounded at 0 (people far apart), whichever of the two comes first.
TEST_F(RealFaces, TwoFeaturesCompareAsAFaceAgainstAPersonHoldingOne)
{
    const std::vector<const Face*> faces {&m_movie[0], &m_movie[1], &m_movie[2], &m_photo.front()};
    std::vector<QByteArray> features;
    for (const Face* f : faces) {
        const QImage picture = toQImage(f->bgr);
        QByteArray feature;
        ASSERT_EQ(MNLHelper::featureWithImage(&picture, &f->position, &feature), 0u);
        features.push_back(feature);
    }
    int negative = 0;
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = 0; j < faces.size(); ++j) {
            if (i == j)
                continue;
            ASSERT_EQ(MNLHelper::removeFeature(QList<int64_t> {1}, {}), 0u);
            int32_t fid = 0;
            bool isNew = false;
            ASSERT_EQ(MNLHelper::registerFeature(features[j], 1, &fid, &isNew), 0u);
            const QImage picture = toQImage(faces[i]->bgr);
            QList<MNLWSimilarity> list;
            QByteArray feature;
            int32_t count = 0;
            ASSERT_EQ(MNLHelper::mnlInfo(&picture, &faces[i]->position, &list, &feature, &count), 0u);
            ASSERT_EQ(list.size(), 1);
            int32_t s = 0, back = 0;
            ASSERT_EQ(MNLHelper::featureSimilarity(features[i], features[j], &s), 0u);
            ASSERT_EQ(MNLHelper::featureSimilarity(features[j], features[i], &back), 0u);
            EXPECT_EQ(s, back) << i << " " << j;
            if (list.front().similarity() > 0)
                EXPECT_EQ(s, list.front().similarity()) << i << " against " << j;
            else
                EXPECT_LE(s, 0) << i << " against " << j;
            negative += s < 0;
        }
    EXPECT_GT(negative, 0) << "the film's woman and the photo's man are far apart";
    int32_t s = 0;
    EXPECT_EQ(MNLHelper::featureSimilarity(features[0], features[0].left(10), &s), 3u);
}

// A face described ahead, on other threads while this one matches faces (which keeps the
// library's own cuts), gets the very feature and scores that the matching gives it here; a box
// the cut refuses is refused ahead too.
TEST_F(RealFaces, AFaceDescribedOnOtherThreadsGetsTheFeatureAndTheScoresOfTheMatching)
{
    std::vector<const Face*> faces;
    for (const std::vector<Face>* list : {&m_photo, &m_movie})
        for (const Face& f : *list)
            faces.push_back(&f);
    Face outside = m_movie[0];
    outside.position.setRightBottom(QPointF(outside.bgr.cols + 40, outside.bgr.rows + 40));
    faces.push_back(&outside);
    std::vector<QImage> pictures;
    for (const Face* f : faces)
        pictures.push_back(toQImage(f->bgr));
    // Three persons to score against.
    for (int64_t person : {11, 12, 13}) {
        QByteArray feature;
        const size_t which = size_t(person - 11) * 2 % (faces.size() - 1);
        ASSERT_EQ(MNLHelper::featureWithImage(&pictures[which], &faces[which]->position, &feature), 0u);
        int32_t fid = 0;
        bool isNew = false;
        ASSERT_EQ(MNLHelper::registerFeature(feature, person, &fid, &isNew), 0u);
    }

    struct Outcome {
        uint32_t rc = 99;
        QByteArray feature;
    };
    constexpr int kThreads = 4, kRounds = 3;
    std::vector<std::vector<Outcome>> ahead(kThreads, std::vector<Outcome>(faces.size() * kRounds));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread its own copy of the pictures, each face several times, in its own order.
            std::vector<QImage> own;
            for (const QImage& p : pictures)
                own.push_back(p.copy());
            for (size_t k = 0; k < faces.size() * kRounds; ++k) {
                const size_t i = (k * 5 + size_t(t)) % faces.size();
                ahead[size_t(t)][k].rc = MNLHelper::featureAhead(&own[i], &faces[i]->position, &ahead[size_t(t)][k].feature);
            }
            MNLHelper::releasePreparedPicture();
        });
    // Meanwhile the matching here, with the library's cuts and descriptions.
    std::vector<Outcome> matched(faces.size());
    std::vector<QList<MNLWSimilarity>> scores(faces.size());
    for (int round = 0; round < kRounds; ++round)
        for (size_t i = 0; i < faces.size(); ++i) {
            int32_t count = 0;
            matched[i].rc = MNLHelper::mnlInfo(&pictures[i], &faces[i]->position, &scores[i], &matched[i].feature, &count);
        }
    for (std::thread& t : threads)
        t.join();
    MNLHelper::releasePreparedPicture();

    EXPECT_EQ(matched.back().rc, 3u) << "a box beyond the picture";
    for (int t = 0; t < kThreads; ++t)
        for (size_t k = 0; k < faces.size() * kRounds; ++k) {
            const size_t i = (k * 5 + size_t(t)) % faces.size();
            const Outcome& a = ahead[size_t(t)][k];
            ASSERT_EQ(a.rc, matched[i].rc) << "face " << i << " on thread " << t;
            if (a.rc != 0)
                continue;
            EXPECT_EQ(a.feature, matched[i].feature) << "face " << i << " on thread " << t;
        }
    for (size_t i = 0; i + 1 < faces.size(); ++i) {
        ASSERT_EQ(matched[i].rc, 0u) << i;
        QList<MNLWSimilarity> list;
        int32_t count = 0;
        ASSERT_EQ(MNLHelper::mnlInfoWithFeature(matched[i].feature, &list, &count), 0u);
        ASSERT_EQ(list.size(), scores[i].size()) << i;
        EXPECT_EQ(count, 3);
        for (qsizetype k = 0; k < list.size(); ++k) {
            EXPECT_EQ(list[k].personalId(), scores[i][k].personalId()) << i << " #" << k;
            EXPECT_EQ(list[k].similarity(), scores[i][k].similarity()) << i << " #" << k;
        }
    }
}

} // namespace
