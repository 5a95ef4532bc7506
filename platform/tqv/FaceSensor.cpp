#include "platform/tqv/FaceSensor.h"

#include "platform/tqv/CallingThread.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tqv {

namespace {

// Where a detector's box puts the eyes: height of the eye line and each eye's place across,
// as fractions of the box's height and width.
struct BoxShape {
    double eyeY, leftEyeX, rightEyeX;
};
// The LBP cascade's square boxes.
constexpr BoxShape kCascadeBox{0.38, 0.30, 0.70};
// The learned detector's boxes, a little taller than wide: medians of the eyes that the eye
// cascades found inside them on the identity set of bench/faceid.
constexpr BoxShape kLearnedBox{0.42, 0.26, 0.72};
// The eye search works on a square of the box's width in which the eye line lies at the
// cascade box's height.
constexpr double kEyeY = kCascadeBox.eyeY;
// Eye and mouth searches run on crops scaled so that the face box is this wide.
constexpr int kLandmarkCropWidth = 144;
// A confirming detection must have about the candidate's size.
constexpr double kConfirmMinSize = 0.7;
constexpr double kConfirmMaxSize = 1.4;
// A face without eyes must also have been found with some confidence by the LBP cascade.
constexpr double kStrengthWithoutEyes = 2.0;
// The learned detector's score (0..1) on the strength scale of the cascade's level weights.
constexpr double kLearnedStrength = 8.0;

// The identification library's scale of a picture into 96 to 6000 pixels a side.
double libraryScale(double w, double h)
{
    auto one = [](double v) { return v < 96 ? 96 / v : (v > 6000 ? 6000 / v : 1.0); };
    const double sx = one(w), sy = one(h);
    if (sx < 1 && sy < 1)
        return std::min(sx, sy);
    if (sx > 1 && sy > 1)
        return std::max(sx, sy);
    if (sx == 1)
        return sy;
    if (sy <= 1)
        return sx;
    return 0;
}

class Frames {
public:
    // `reducedStored` is the size of the reduced copy before it was turned upright; a
    // reduced pixel spans `scale` pixels of the stored picture in each direction.
    Frames(const ImageSource& s, Orientation o, cv::Size reducedStored, cv::Point2d scale)
        : m_source(s), m_orientation(o), m_scale(scale), m_stored(s.width, s.height), m_reducedStored(reducedStored)
    {
    }

    // A point of the reduced upright copy in the full upright picture.
    cv::Point2d fullUpright(cv::Point2d reducedUpright) const
    {
        const cv::Point2d rs = m_orientation.toStored(reducedUpright, m_reducedStored);
        return m_orientation.toUpright(cv::Point2d(rs.x * m_scale.x, rs.y * m_scale.y), m_stored);
    }
    cv::Point2d stored(cv::Point2d fullUpright) const { return m_orientation.toStored(fullUpright, m_stored); }
    cv::Size uprightSize() const { return m_orientation.uprightSize(m_stored); }

    // A grey crop of a rectangle of the full upright picture, upright, at `size`.
    cv::Mat uprightCrop(cv::Rect2d region, cv::Size size) const
    {
        const cv::Point2d a = stored(region.tl()), b = stored(region.br());
        const cv::Rect2d storedRegion(cv::Point2d(std::min(a.x, b.x), std::min(a.y, b.y)),
                                      cv::Point2d(std::max(a.x, b.x), std::max(a.y, b.y)));
        const cv::Size storedSize = m_orientation.swapsSides() ? cv::Size(size.height, size.width) : size;
        cv::Mat crop = greyCrop(m_source, storedRegion, storedSize);
        return crop.empty() ? crop : m_orientation.upright(crop);
    }

private:
    const ImageSource& m_source;
    Orientation m_orientation;
    cv::Point2d m_scale;
    cv::Size m_stored;
    cv::Size m_reducedStored;
};

struct Landmarks {
    std::optional<cv::Point2d> leftEye, rightEye, mouth; // upright, full resolution
};

cv::Point2d centre(const cv::Rect& r)
{
    return {r.x + r.width / 2.0, r.y + r.height / 2.0};
}

// The eyes inside the face's eye square: the best left and right detections of the upper
// face, in crop pixels of a crop kLandmarkCropWidth wide.
void findEyes(const cv::Mat& band, double bandTop, double side, const BoxShape& shape, CascadeSet& c, Landmarks& out,
              const cv::Rect2d& box)
{
    std::vector<cv::Rect> found;
    const int minEye = std::max(20, static_cast<int>(side * 0.12));
    const int maxEye = static_cast<int>(side * 0.40);
    c.eyes.detectMultiScale(band, found, 1.1, 3, 0, cv::Size(minEye, minEye), cv::Size(maxEye, maxEye));
    const double expectY = kEyeY * side - bandTop;
    std::optional<cv::Point2d> bestLeft, bestRight;
    double scoreLeft = 1e9, scoreRight = 1e9;
    for (const cv::Rect& r : found) {
        const cv::Point2d p = centre(r);
        const double dy = std::fabs(p.y - expectY) / side;
        if (dy > 0.16)
            continue;
        if (p.x < side * 0.5) {
            const double s = std::fabs(p.x - shape.leftEyeX * side) / side + dy;
            if (p.x > side * 0.08 && s < scoreLeft)
                scoreLeft = s, bestLeft = p;
        } else {
            const double s = std::fabs(p.x - shape.rightEyeX * side) / side + dy;
            if (p.x < side * 0.92 && s < scoreRight)
                scoreRight = s, bestRight = p;
        }
    }
    const double k = box.width / side; // crop pixels to full pixels
    auto toFull = [&](cv::Point2d p) { return cv::Point2d(box.x + p.x * k, box.y + (p.y + bandTop) * k); };
    if (bestLeft && bestRight) {
        const double dist = bestRight->x - bestLeft->x;
        // A pair too close together or too far apart is two detections of one eye or
        // of eyebrows and eyes; keep the one nearer to where an eye should be.
        if (dist < 0.25 * side || dist > 0.65 * side || std::fabs(bestRight->y - bestLeft->y) > 0.2 * side) {
            if (scoreLeft <= scoreRight)
                bestRight.reset();
            else
                bestLeft.reset();
        }
    }
    if (bestLeft)
        out.leftEye = toFull(*bestLeft);
    if (bestRight)
        out.rightEye = toFull(*bestRight);
}

void findMouth(const Frames& frames, cv::Point2d leftEye, cv::Point2d rightEye, CascadeSet& c,
               Landmarks& out)
{
    const cv::Point2d expected = mouthFromEyes(leftEye, rightEye);
    const double d = cv::norm(rightEye - leftEye);
    // The lower face, from just below the eyes to a little below the box.
    const cv::Rect2d region(expected.x - 0.9 * d, expected.y - 0.6 * d, 1.8 * d, 1.2 * d);
    const double k = region.width / kLandmarkCropWidth;
    const cv::Size size(kLandmarkCropWidth, std::max(1, static_cast<int>(std::lround(region.height / k))));
    const cv::Mat crop = frames.uprightCrop(region, size);
    if (crop.empty())
        return;
    std::vector<cv::Rect> found;
    const double dc = d / k; // eye distance in crop pixels
    c.mouth.detectMultiScale(crop, found, 1.1, 8, 0, cv::Size(static_cast<int>(0.6 * dc), static_cast<int>(0.3 * dc)),
                             cv::Size(static_cast<int>(1.6 * dc), static_cast<int>(0.9 * dc)));
    const cv::Point2d expectedCrop((expected.x - region.x) / k, (expected.y - region.y) / k);
    double best = 0.35 * dc;
    for (const cv::Rect& r : found) {
        const double off = cv::norm(centre(r) - expectedCrop);
        if (off < best) {
            best = off;
            out.mouth = cv::Point2d(region.x + centre(r).x * k, region.y + centre(r).y * k);
        }
    }
}

// A second, Haar frontal-face detector looks at the candidate and its surroundings; the
// LBP cascade alone takes hands, folds and textures for faces now and then.
bool confirmFace(const Frames& frames, const cv::Rect2d& box, CascadeSet& c)
{
    const double margin = 0.35 * box.width;
    const cv::Rect2d region(box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin);
    constexpr int kSide = 112;
    const cv::Mat crop = frames.uprightCrop(region, cv::Size(kSide, kSide));
    if (crop.empty())
        return false;
    const double faceInCrop = box.width / region.width * kSide;
    std::vector<cv::Rect> found;
    c.confirm.detectMultiScale(crop, found, 1.08, 3, 0,
                               cv::Size(static_cast<int>(faceInCrop * kConfirmMinSize), static_cast<int>(faceInCrop * kConfirmMinSize)),
                               cv::Size(static_cast<int>(faceInCrop * kConfirmMaxSize), static_cast<int>(faceInCrop * kConfirmMaxSize)));
    const cv::Point2d middle(kSide / 2.0, kSide / 2.0);
    for (const cv::Rect& r : found)
        if (cv::norm(centre(r) - middle) < 0.25 * faceInCrop)
            return true;
    return false;
}

} // namespace

double FaceSensor::minimumQuadSide(int width, int height)
{
    const double s = libraryScale(width, height);
    // 32 pixels after the library's scaling, with room for the corner adjustment by one
    // pixel and the truncation of the corners to whole pixels.
    const double side = 35.0 / (s > 0 ? s : 1.0);
    return std::max(35.0, side);
}

ReducedCopy FaceSensor::reduce(const ImageSource& source, double targetPixels)
{
    const double pixels = static_cast<double>(source.width) * source.height;
    ReducedCopy r;
    r.factor = std::max(1, static_cast<int>(std::floor(std::sqrt(pixels / targetPixels))));
    r.rgb = reduceToRgb(source, r.factor);
    return r;
}

namespace {

// A detector's face before its eyes are sought: its box in the full upright picture.
struct Candidate {
    cv::Rect2d box;
    double strength = 0;
};

cv::Rect2d fullBox(const Frames& frames, cv::Point2d a, cv::Point2d b)
{
    const cv::Point2d p = frames.fullUpright(a), q = frames.fullUpright(b);
    return cv::Rect2d(cv::Point2d(std::min(p.x, q.x), std::min(p.y, q.y)), cv::Point2d(std::max(p.x, q.x), std::max(p.y, q.y)));
}

// The LBP cascade on a grey copy of about the search's target size.
std::vector<Candidate> cascadeCandidates(const ImageSource& source, const ReducedCopy& reducedCopy, Orientation orientation,
                                         const FaceSearch& search, CascadeSet& cascades, std::optional<Frames>& frames)
{
    // The whole-factor box reduction is fast; the rest of the way to about the wanted size
    // is a resampling of the small copy.
    const cv::Mat& reduced = reducedCopy.rgb;
    const int factor = reducedCopy.factor;
    cv::Mat grey;
    cv::cvtColor(reduced, grey, cv::COLOR_RGB2GRAY);
    if (grey.total() > 1.25 * search.targetPixels) {
        const double t = std::sqrt(search.targetPixels / static_cast<double>(grey.total()));
        cv::Mat smaller;
        cv::resize(grey, smaller, cv::Size(std::max(1, static_cast<int>(std::lround(grey.cols * t))),
                                           std::max(1, static_cast<int>(std::lround(grey.rows * t)))),
                   0, 0, cv::INTER_AREA);
        grey = smaller;
    }
    const cv::Size reducedStored = grey.size();
    const cv::Point2d scale(static_cast<double>(reduced.cols * factor) / grey.cols,
                            static_cast<double>(reduced.rows * factor) / grey.rows);
    grey = orientation.upright(grey);
    frames.emplace(source, orientation, reducedStored, scale);

    std::vector<cv::Rect> boxes;
    std::vector<int> levels;
    std::vector<double> weights;
    cascades.face.detectMultiScale(grey, boxes, levels, weights, search.scaleStep, search.minNeighbours, 0,
                                   cv::Size(search.minWindow, search.minWindow), cv::Size(), true);
    std::vector<Candidate> out;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const cv::Rect& r = boxes[i];
        out.push_back({fullBox(*frames, cv::Point2d(r.x, r.y), cv::Point2d(r.x + r.width, r.y + r.height)),
                       i < weights.size() ? weights[i] : 0});
    }
    return out;
}

// Pictures up to this size are looked at again for a close-up when no face was found.
constexpr double kCloseUpPixels = 2.0e6;

// The learned detector on an upright colour copy whose longer side is the network's input.
std::vector<Candidate> learnedCandidates(const ImageSource& source, const ReducedCopy& reducedCopy, Orientation orientation,
                                         const FaceSearch& search, CascadeSet& cascades, std::optional<Frames>& frames)
{
    const cv::Mat& reduced = reducedCopy.rgb;
    frames.emplace(source, orientation, reduced.size(), cv::Point2d(reducedCopy.factor, reducedCopy.factor));
    const cv::Mat upright = orientation.upright(reduced);
    constexpr int kSide = facenet::FaceDetectorNet::kInputSide;
    const double k = static_cast<double>(kSide) / std::max(upright.cols, upright.rows);
    cv::Mat input = upright;
    if (k != 1)
        cv::resize(upright, input, cv::Size(std::max(1, static_cast<int>(std::lround(upright.cols * k))),
                                            std::max(1, static_cast<int>(std::lround(upright.rows * k)))),
                   0, 0, k < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    if (!input.isContinuous())
        input = input.clone();
    const double kx = static_cast<double>(upright.cols) / input.cols, ky = static_cast<double>(upright.rows) / input.rows;
    // The network's layers spread over OpenCV's threads (one when the caller set it so), or
    // cut into the same tasks run in order on this thread (CallingThread.h): its sums are
    // the same either way.
    const facenet::ParallelFor parallel = [](int tasks, const std::function<void(int)>& run) {
        forRange(cv::Range(0, tasks), [&](const cv::Range& r) {
            for (int t = r.start; t < r.end; ++t) {
                if (callingThreadOnly())
                    throwIfStopped();
                run(t);
            }
        });
    };
    std::vector<Candidate> out;
    for (const auto& d : cascades.detector->detect(input.data, input.cols, input.rows, static_cast<int>(input.step),
                                                   static_cast<float>(search.minScore), search.maxFaces, &parallel))
        out.push_back({fullBox(*frames, cv::Point2d(d.left * kx, d.top * ky), cv::Point2d(d.right * kx, d.bottom * ky)),
                       kLearnedStrength * d.score});
    // A close-up whose face fills the picture is beyond the detector's largest boxes: a
    // small picture without a sure face is looked at once more, at half the input's side
    // in the middle of a grey square, as if it had a border.
    const bool sure = std::any_of(out.begin(), out.end(), [&](const Candidate& c) {
        return c.strength >= kLearnedStrength * search.sureScore;
    });
    if (!sure && static_cast<double>(source.width) * source.height <= kCloseUpPixels) {
        const double k2 = kSide / 2.0 / std::max(upright.cols, upright.rows);
        cv::Mat small;
        cv::resize(upright, small, cv::Size(std::max(1, static_cast<int>(std::lround(upright.cols * k2))),
                                            std::max(1, static_cast<int>(std::lround(upright.rows * k2)))),
                   0, 0, k2 < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
        cv::Mat framed(kSide, kSide, upright.type(), cv::Scalar::all(127));
        const int ox = (kSide - small.cols) / 2, oy = (kSide - small.rows) / 2;
        small.copyTo(framed(cv::Rect(ox, oy, small.cols, small.rows)));
        const double sx = static_cast<double>(upright.cols) / small.cols, sy = static_cast<double>(upright.rows) / small.rows;
        for (const auto& d : cascades.detector->detect(framed.data, framed.cols, framed.rows, static_cast<int>(framed.step),
                                                       static_cast<float>(search.minScore), search.maxFaces, &parallel)) {
            const Candidate c{fullBox(*frames, cv::Point2d((d.left - ox) * sx, (d.top - oy) * sy),
                                      cv::Point2d((d.right - ox) * sx, (d.bottom - oy) * sy)),
                              kLearnedStrength * d.score};
            // The same face seen in both looks is one candidate, the surer one.
            auto same = std::find_if(out.begin(), out.end(), [&](const Candidate& o) {
                return (o.box & c.box).area() > 0.3 * (o.box | c.box).area();
            });
            if (same == out.end())
                out.push_back(c);
            else if (c.strength > same->strength)
                *same = c;
        }
    }
    return out;
}

} // namespace

std::vector<SensedFace> FaceSensor::sense(const ImageSource& source, const ReducedCopy& reducedCopy, Orientation orientation,
                                          const FaceSearch& search, CascadeSet& cascades)
{
    // A picture narrower than the smallest face the identification library takes holds none
    // (and the learned detector would cost as much on it as on a photo).
    const double minSide = minimumQuadSide(source.width, source.height);
    if (reducedCopy.rgb.empty() || std::min(source.width, source.height) < minSide)
        return {};
    const bool learned = search.detector == FaceDetector::Learned;
    if (learned && !cascades.detector)
        return {};
    std::optional<Frames> framesOf;
    const std::vector<Candidate> candidates = learned
        ? learnedCandidates(source, reducedCopy, orientation, search, cascades, framesOf)
        : cascadeCandidates(source, reducedCopy, orientation, search, cascades, framesOf);
    const Frames& frames = *framesOf;
    const BoxShape& shape = learned ? kLearnedBox : kCascadeBox;
    const cv::Size upright = frames.uprightSize();

    std::vector<SensedFace> faces;
    for (const Candidate& candidate : candidates) {
        throwIfStopped();
        const cv::Rect2d& box = candidate.box;

        // Eyes in the upper face, sought in a square of the box's width around the eye line.
        Landmarks marks;
        const cv::Rect2d square(box.x, box.y + shape.eyeY * box.height - kEyeY * box.width, box.width, box.width);
        if (!learned || search.learnedEyeSearch) {
            const double bandTop = 0.12 * kLandmarkCropWidth, bandBottom = 0.62 * kLandmarkCropWidth;
            const double k = square.width / kLandmarkCropWidth;
            const cv::Rect2d bandRegion(square.x, square.y + bandTop * k, square.width, (bandBottom - bandTop) * k);
            const cv::Mat band
                = frames.uprightCrop(bandRegion, cv::Size(kLandmarkCropWidth, static_cast<int>(bandBottom - bandTop)));
            if (!band.empty())
                findEyes(band, bandTop, kLandmarkCropWidth, shape, cascades, marks, square);
        }

        SensedFace face;
        face.strength = candidate.strength;
        face.leftEyeFound = marks.leftEye.has_value();
        face.rightEyeFound = marks.rightEye.has_value();
        // Every candidate is verified inside its box. A cascade's needs an eye, or a confident
        // detection that the second cascade confirms; the learned detector's needs both eyes
        // at a plausible distance and tilt, or a sure detection.
        const bool bothEyes = face.leftEyeFound && face.rightEyeFound;
        const bool verified = search.requireBothEyes ? bothEyes
            : learned ? bothEyes || candidate.strength >= kLearnedStrength * search.sureScore
                      : face.leftEyeFound || face.rightEyeFound
                            || (face.strength >= kStrengthWithoutEyes && confirmFace(frames, box, cascades));
        if (!verified)
            continue;

        // A missing eye takes the usual eye distance from the found one; with neither, both
        // take their usual place in the box.
        const double eyeDistance = (shape.rightEyeX - shape.leftEyeX) * box.width;
        cv::Point2d left(box.x + shape.leftEyeX * box.width, box.y + shape.eyeY * box.height);
        cv::Point2d right(box.x + shape.rightEyeX * box.width, box.y + shape.eyeY * box.height);
        if (marks.leftEye && marks.rightEye) {
            left = *marks.leftEye;
            right = *marks.rightEye;
        } else if (marks.leftEye) {
            left = *marks.leftEye;
            right = cv::Point2d(left.x + eyeDistance, left.y);
        } else if (marks.rightEye) {
            right = *marks.rightEye;
            left = cv::Point2d(right.x - eyeDistance, right.y);
        }
        findMouth(frames, left, right, cascades, marks);
        face.mouthFound = marks.mouth.has_value();
        const cv::Point2d mouth = marks.mouth ? *marks.mouth : mouthFromEyes(left, right);

        FacePoints up = quadrangleFromEyes(left, right, mouth);
        if (!fitInside(up, upright.width, upright.height))
            continue;
        if (topEdge(up) < minSide || leftEdge(up) < minSide)
            continue;

        // Into the stored picture. A mirroring orientation turns the face's left into the
        // stored picture's right; swapping the names keeps the corners in reading order.
        FacePoints st;
        st.leftTop = frames.stored(up.leftTop);
        st.rightTop = frames.stored(up.rightTop);
        st.leftBottom = frames.stored(up.leftBottom);
        st.rightBottom = frames.stored(up.rightBottom);
        st.leftEye = frames.stored(up.leftEye);
        st.rightEye = frames.stored(up.rightEye);
        st.mouth = frames.stored(up.mouth);
        if (orientation.mirrors()) {
            std::swap(st.leftTop, st.rightTop);
            std::swap(st.leftBottom, st.rightBottom);
            std::swap(st.leftEye, st.rightEye);
            std::swap(face.leftEyeFound, face.rightEyeFound);
        }
        face.points = st;
        face.uprightBox = box;
        faces.push_back(face);
    }

    // One face found twice (two scales, or a box inside another): keep the surer one.
    std::sort(faces.begin(), faces.end(), [](const SensedFace& a, const SensedFace& b) { return a.strength > b.strength; });
    std::vector<SensedFace> kept;
    for (const SensedFace& f : faces) {
        const std::array<cv::Point2d, 4> q{f.points.leftTop, f.points.rightTop, f.points.rightBottom, f.points.leftBottom};
        bool duplicate = false;
        for (const SensedFace& k : kept) {
            const std::array<cv::Point2d, 4> p{k.points.leftTop, k.points.rightTop, k.points.rightBottom, k.points.leftBottom};
            const double shared = quadIntersectionArea(q, p);
            if (shared > 0.5 * std::min(quadArea(q), quadArea(p)))
                duplicate = true;
        }
        if (!duplicate)
            kept.push_back(f);
        if (static_cast<int>(kept.size()) >= search.maxFaces)
            break;
    }
    std::sort(kept.begin(), kept.end(), [](const SensedFace& a, const SensedFace& b) {
        return a.uprightBox.x + a.uprightBox.width / 2 < b.uprightBox.x + b.uprightBox.width / 2;
    });
    return kept;
}

} // namespace tqv
