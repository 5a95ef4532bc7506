/*
 * Searches at two resolutions: the LBP cascade proposes face boxes on a reduced grey copy, then
 * eyes and mouth are looked for in crops of the full-size grey picture. A box goes through the eye
 * search, a strength test that is stricter the fewer eyes turned up, and the mouth search, which
 * needs both eye points; overlapping results are thinned out at the end. The two evidence methods
 * skip all this and count raw windows in a picture the caller has already cut out. All three share
 * the classifiers behind m_cascades, loaded by the constructor, and turn OpenCV's exceptions into
 * standard ones.
 */
#include "platform/facefinder/FaceFinder.h"

#include "platform/tqv/CascadePool.h"
#include "platform/tqv/FaceGeometry.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

namespace facefinder {

namespace {

// Relative to the pool's data folder. The availability check and the load both build their path
// from it, so they look at the same file.
constexpr const char* kGlassesFile = "haarcascades/haarcascade_eye_tree_eyeglasses.xml";

// Where a frontal detection box puts the eyes, as fractions of its side.
constexpr double kEyeY = 0.38;
// In a crop 144 pixels wide the eyes are expected at x = 43.2 and x = 100.8, which is 57.6 pixels
// apart.
constexpr double kLeftEyeX = 0.30;
constexpr double kRightEyeX = 0.70;
// Eye and mouth searches run on crops scaled so that the face box is this wide.
constexpr int kCropWidth = 144;
// The LBP cascade's confidence a face needs when only one of its eyes was found, and when
// none was (such a face must also be confirmed by the Haar cascade at about its size).
// Below these, boxes on a nose, on a cheek or on leaves pass for faces now and then.
constexpr double kStrengthOneEye = 2.0;
constexpr double kStrengthWithoutEyes = 3.0;
constexpr double kConfirmMinSize = 0.7;
constexpr double kConfirmMaxSize = 1.4;

// Dividing by 2.0 keeps the half pixel of odd sizes: x = 10 with width 5 gives 12.5, in continuous
// coordinates.
cv::Point2d centre(const cv::Rect& r)
{
    return {r.x + r.width / 2.0, r.y + r.height / 2.0};
}

// The grey picture, top-down and contiguous.
cv::Mat greyOf(const Picture& p)
{
    cv::Mat grey(p.height, p.width, CV_8UC1);
    for (int y = 0; y < p.height; ++y) {
        // The offset is computed in signed arithmetic, so a negative step walks back through
        // memory and the result still comes out top-down.
        const std::uint8_t* row = p.row0 + static_cast<std::ptrdiff_t>(y) * p.step;
        if (p.channels == 1) {
            std::copy(row, row + p.width, grey.ptr<std::uint8_t>(y));
        } else {
            // cv::Mat takes a non-const pointer even for input; cvtColor only reads this row. A
            // channel count other than 1 is read as three bytes a pixel.
            const cv::Mat in(1, p.width, CV_8UC3, const_cast<std::uint8_t*>(row));
            // A header onto the row of the result. Size and type already match what cvtColor
            // produces, so it writes straight into grey instead of allocating.
            cv::Mat out = grey.row(y);
            cv::cvtColor(in, out, cv::COLOR_BGR2GRAY);
        }
    }
    return grey;
}

// A rectangle of the picture (continuous coordinates) resampled to `size`; parts outside
// the picture repeat its edge. A region that misses the picture gives an empty matrix.
cv::Mat crop(const cv::Mat& grey, const cv::Rect2d& region, cv::Size size)
{
    if (size.width < 1 || size.height < 1 || region.width <= 0 || region.height <= 0)
        return {};
    const cv::Rect whole(0, 0, grey.cols, grey.rows);
    // The margin leaves at least one pixel beyond each side of the region for the bilinear
    // sampling. With x = 10.6 and width 20.2, columns 9 to 32 are taken for a region ending at
    // 30.8. Clipping to the picture comes last.
    const cv::Rect roi = cv::Rect(static_cast<int>(std::floor(region.x)) - 1, static_cast<int>(std::floor(region.y)) - 1,
                                  static_cast<int>(std::ceil(region.width)) + 3, static_cast<int>(std::ceil(region.height)) + 3)
        & whole;
    if (roi.empty())
        return {};
    // A large reduction first averages (bilinear sampling alone would alias).
    const double reduction = std::min(region.width / size.width, region.height / size.height);
    cv::Mat source = grey(roi);
    double k = 1;
    // A region 432 pixels wide for an output of 144 has a reduction of 3: averaging shrinks it to
    // a third, and the warp then samples at about one to one.
    if (reduction > 1.5) {
        k = 1.0 / reduction;
        cv::Mat smaller;
        cv::resize(source, smaller, cv::Size(std::max(1, static_cast<int>(std::lround(roi.width * k))),
                                             std::max(1, static_cast<int>(std::lround(roi.height * k)))),
                   0, 0, cv::INTER_AREA);
        source = smaller;
    }
    // Taken from the real sizes, since rounding shifts the scale: 100 columns reduced by 3 become
    // 33, a factor of 0.33 and not 0.3333.
    const double kx = source.cols / static_cast<double>(roi.width), ky = source.rows / static_cast<double>(roi.height);
    // Output pixel centre (u + 0.5) maps to region.x + (u + 0.5)·w/W in the picture.
    const double sx = region.width / size.width * kx, sy = region.height / size.height * ky;
    const double ox = (region.x - roi.x) * kx, oy = (region.y - roi.y) * ky;
    // Maps output pixels to source pixels, as WARP_INVERSE_MAP expects. The closing 0.5 turns a
    // continuous position into a pixel index: at scale 1 with ox = 1, output column 0 reads source
    // column 1.
    const cv::Matx23d m(sx, 0, ox + 0.5 * sx - 0.5, 0, sy, oy + 0.5 * sy - 0.5);
    cv::Mat out;
    cv::warpAffine(source, out, m, size, cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    return out;
}

// Gives the evidence methods a matrix over the caller's own pixels where the layout allows it, and
// a copy otherwise. A view does not own its memory, so the picture must outlive it.
cv::Mat wrap(const Picture& p)
{
    if (p.channels != 1 || p.width < 1 || p.height < 1 || !p.row0)
        throw std::runtime_error("facefinder: a grey picture is expected");
    // cv::Mat has an unsigned step, so rows stored bottom-up (negative step) cannot be viewed in
    // place and go through greyOf.
    if (p.step >= p.width)
        return cv::Mat(p.height, p.width, CV_8UC1, const_cast<std::uint8_t*>(p.row0), static_cast<size_t>(p.step));
    return greyOf(p);
}

} // namespace

// Keeps the pool's lease for as long as the finder lives, next to a glasses cascade of its own.
// Detection is a non-const call; the const methods can make it because they reach the classifiers
// through a pointer.
struct FaceFinder::Cascades {
    tqv::CascadePool::Lease set;
    cv::CascadeClassifier glasses;

    explicit Cascades(tqv::CascadePool::Lease lease) : set(std::move(lease)) {}
};

bool FaceFinder::dataAvailable()
{
    const std::string folder = tqv::CascadePool::dataFolder();
    std::error_code ec;
    // Looks for the one file this class loads itself; trouble with the pool's set shows when the
    // constructor acquires it. With the error code, a file system error gives false instead of an
    // exception.
    return !folder.empty() && std::filesystem::is_regular_file(std::filesystem::path(folder) / kGlassesFile, ec);
}

FaceFinder::FaceFinder()
{
    if (!dataAvailable())
        throw std::runtime_error("facefinder: the cascades of opencv-data are missing");
    tqv::CascadePool::Lease lease = tqv::CascadePool::acquire();
    if (!lease)
        throw std::runtime_error("facefinder: the cascades of opencv-data cannot be loaded");
    // Built in a local pointer and moved to the member last: if loading throws, the lease goes
    // back through the destructors.
    auto c = std::make_unique<Cascades>(std::move(lease));
    try {
        if (!c->glasses.load((std::filesystem::path(tqv::CascadePool::dataFolder()) / kGlassesFile).string()))
            throw std::runtime_error("facefinder: the eye-with-glasses cascade cannot be loaded");
    } catch (const cv::Exception&) {
        throw std::runtime_error("facefinder: the eye-with-glasses cascade cannot be loaded");
    }
    m_cascades = std::move(c);
}

// Defined here because the unique_ptr needs the complete Cascades type to delete it, and the
// header only declares it.
FaceFinder::~FaceFinder() = default;

namespace {

// Left and right are sides of the picture, not of the person. An empty side means that neither
// cascade gave an acceptable eye there.
struct Eyes {
    std::optional<cv::Point2d> left, right; // full picture
    bool glasses = false;
};

// The best left and right eye among the detections of one cascade, in crop pixels of a
// band cut from the face box at kCropWidth pixels a side.
void pickEyes(const std::vector<cv::Rect>& found, double bandTop, std::optional<cv::Point2d>& left,
              std::optional<cv::Point2d>& right)
{
    const double side = kCropWidth;
    // Detections are measured from the top of the band, so its offset comes off: 54.72 - 17.28 =
    // 37.44 for a band that starts at 0.12 of the side.
    const double expectY = kEyeY * side - bandTop;
    double scoreLeft = 1e9, scoreRight = 1e9;
    for (const cv::Rect& r : found) {
        const cv::Point2d p = centre(r);
        const double dy = std::fabs(p.y - expectY) / side;
        // 0.16 of the side is about 23 crop pixels above or below the expected eye line.
        if (dy > 0.16)
            continue;
        if (p.x < side * 0.5) {
            // The score adds both offsets as fractions of the side; lower is better. An eye at
            // (50, 40) scores 6.8 / 144 + 2.56 / 144, about 0.065. The test below also drops
            // detections at the very edge of the box, under x = 11.5.
            const double s = std::fabs(p.x - kLeftEyeX * side) / side + dy;
            if (p.x > side * 0.08 && s < scoreLeft)
                scoreLeft = s, left = p;
        } else {
            const double s = std::fabs(p.x - kRightEyeX * side) / side + dy;
            if (p.x < side * 0.92 && s < scoreRight)
                scoreRight = s, right = p;
        }
    }
    if (left && right) {
        const double dist = right->x - left->x;
        // Too close or too far apart: one eye found twice, or an eyebrow; keep the surer.
        if (dist < 0.25 * side || dist > 0.65 * side || std::fabs(right->y - left->y) > 0.2 * side) {
            // An equal score keeps the left eye.
            if (scoreLeft <= scoreRight)
                right.reset();
            else
                left.reset();
        }
    }
}

// Runs the plain eye cascade on a band of the face box, then the glasses cascade only if a side is
// still empty. What the plain cascade found is not replaced.
Eyes findEyes(const cv::Mat& grey, const cv::Rect2d& box, cv::CascadeClassifier& eyes, cv::CascadeClassifier& glasses)
{
    Eyes out;
    const double bandTop = 0.12 * kCropWidth, bandBottom = 0.62 * kCropWidth;
    // The crop has one scale for both axes, taken from the width of the box.
    const double k = box.width / kCropWidth; // crop pixels to picture pixels
    const cv::Rect2d region(box.x, box.y + bandTop * k, box.width, (bandBottom - bandTop) * k);
    const cv::Mat band = crop(grey, region, cv::Size(kCropWidth, static_cast<int>(bandBottom - bandTop)));
    if (band.empty())
        return out;
    const int minEye = std::max(20, static_cast<int>(kCropWidth * 0.12));
    const int maxEye = static_cast<int>(kCropWidth * 0.40);
    std::vector<cv::Rect> found;
    eyes.detectMultiScale(band, found, 1.1, 3, 0, cv::Size(minEye, minEye), cv::Size(maxEye, maxEye));
    std::optional<cv::Point2d> left, right;
    pickEyes(found, bandTop, left, right);
    if (!left || !right) {
        // Glasses hide the eyes from the plain eye cascade more often than not.
        std::vector<cv::Rect> behindGlasses;
        glasses.detectMultiScale(band, behindGlasses, 1.1, 3, 0, cv::Size(minEye, minEye), cv::Size(maxEye, maxEye));
        std::optional<cv::Point2d> gl, gr;
        pickEyes(behindGlasses, bandTop, gl, gr);
        // An eye from the second cascade must lie more than 36 crop pixels sideways from the one
        // already held, or one eye could fill both sides: with a right eye at 85, a left one at 60
        // is refused.
        if (!left && gl && (!right || std::fabs(gl->x - right->x) > 0.25 * kCropWidth))
            left = gl, out.glasses = true;
        // The left eye compared here may be the one just taken from the glasses cascade.
        if (!right && gr && (!left || std::fabs(gr->x - left->x) > 0.25 * kCropWidth))
            right = gr, out.glasses = true;
    }
    // Undoes the crop, adding the band's offset before scaling. For a box 288 wide k is 2, and
    // (43.2, 37.44) lands 86.4 right of and 109.44 below the box's corner.
    auto toPicture = [&](cv::Point2d p) { return cv::Point2d(box.x + p.x * k, box.y + (p.y + bandTop) * k); };
    if (left)
        out.left = toPicture(*left);
    if (right)
        out.right = toPicture(*right);
    return out;
}

// Looks for a smile-cascade window near the place the eyes predict and returns the centre of the
// nearest one, or nothing, in which case the caller uses the predicted place.
std::optional<cv::Point2d> findMouth(const cv::Mat& grey, cv::Point2d leftEye, cv::Point2d rightEye, cv::CascadeClassifier& smile)
{
    const cv::Point2d expected = tqv::mouthFromEyes(leftEye, rightEye);
    const double d = cv::norm(rightEye - leftEye);
    // Written as a negation so that a NaN distance is refused along with zero; k would otherwise
    // be useless as a divisor.
    if (!(d > 0))
        return std::nullopt;
    const cv::Rect2d region(expected.x - 0.9 * d, expected.y - 0.6 * d, 1.8 * d, 1.2 * d);
    const double k = region.width / kCropWidth;
    const cv::Size size(kCropWidth, std::max(1, static_cast<int>(std::lround(region.height / k))));
    const cv::Mat lower = crop(grey, region, size);
    if (lower.empty())
        return std::nullopt;
    // The region is 1.8 eye distances wide, so this comes to about 80 whatever the face's size:
    // windows run from about 48 x 24 to 128 x 72.
    const double dc = d / k; // eye distance in crop pixels
    std::vector<cv::Rect> found;
    smile.detectMultiScale(lower, found, 1.1, 8, 0, cv::Size(static_cast<int>(0.6 * dc), static_cast<int>(0.3 * dc)),
                           cv::Size(static_cast<int>(1.6 * dc), static_cast<int>(0.9 * dc)));
    const cv::Point2d expectedCrop((expected.x - region.x) / k, (expected.y - region.y) / k);
    // Starting at the limit makes one comparison do two jobs: a window must lie within about 28
    // crop pixels of the expected place and beat the best so far.
    double best = 0.35 * dc;
    std::optional<cv::Point2d> mouth;
    for (const cv::Rect& r : found) {
        const double off = cv::norm(centre(r) - expectedCrop);
        if (off < best)
            best = off, mouth = cv::Point2d(region.x + centre(r).x * k, region.y + centre(r).y * k);
    }
    return mouth;
}

// The Haar frontal-face cascade looks at the candidate and its surroundings; the LBP
// cascade alone takes textures for faces now and then.
bool confirmFace(const cv::Mat& grey, const cv::Rect2d& box, cv::CascadeClassifier& confirm)
{
    const double margin = 0.35 * box.width;
    const cv::Rect2d region(box.x - margin, box.y - margin, box.width + 2 * margin, box.height + 2 * margin);
    constexpr int kSide = 112;
    const cv::Mat around = crop(grey, region, cv::Size(kSide, kSide));
    if (around.empty())
        return false;
    // The margins make the region 1.7 boxes wide, so the face takes about 65.9 of the 112 pixels.
    // Accepted windows are 46 to 92 pixels wide and centred within about 16.5 pixels of the
    // middle.
    const double faceInCrop = box.width / region.width * kSide;
    const int lo = static_cast<int>(faceInCrop * kConfirmMinSize), hi = static_cast<int>(faceInCrop * kConfirmMaxSize);
    std::vector<cv::Rect> found;
    confirm.detectMultiScale(around, found, 1.08, 3, 0, cv::Size(lo, lo), cv::Size(hi, hi));
    const cv::Point2d middle(kSide / 2.0, kSide / 2.0);
    for (const cv::Rect& r : found)
        if (cv::norm(centre(r) - middle) < 0.25 * faceInCrop)
            return true;
    return false;
}

Point point(cv::Point2d p)
{
    return {p.x, p.y};
}

// Keeps the header's promise about exceptions: running out of memory inside OpenCV becomes
// bad_alloc, its other errors runtime_error. Exceptions that are not OpenCV's pass through
// unchanged.
template <class F>
auto guarded(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const cv::Exception& e) {
        if (e.code == cv::Error::StsNoMem)
            throw std::bad_alloc();
        throw std::runtime_error(std::string("facefinder: ") + e.what());
    }
}

} // namespace

std::vector<FoundFace> FaceFinder::find(const Picture& picture, const FindOptions& options) const
{
    return guarded([&] {
        tqv::CascadeSet& c = *m_cascades->set;
        const cv::Mat grey = greyOf(picture);
        cv::Mat reduced = grey;
        double t = 1;
        // The slack of a quarter avoids resampling for little gain. With a target of 1,000,000, a
        // 4000 x 3000 picture is reduced to 1155 x 866, while one of 1,250,000 pixels is used as
        // it is.
        if (grey.total() > 1.25 * options.targetPixels) {
            t = std::sqrt(options.targetPixels / static_cast<double>(grey.total()));
            cv::resize(grey, reduced, cv::Size(std::max(1, static_cast<int>(std::lround(grey.cols * t))),
                                               std::max(1, static_cast<int>(std::lround(grey.rows * t)))),
                       0, 0, cv::INTER_AREA);
        }
        // Each axis has its own factor because the reduced size was rounded. In the 4000 x 3000
        // example a box of 24 pixels stands for about 83 in the picture.
        const double backX = grey.cols / static_cast<double>(reduced.cols), backY = grey.rows / static_cast<double>(reduced.rows);

        std::vector<cv::Rect> boxes;
        std::vector<int> levels;
        std::vector<double> weights;
        // A copy smaller than the smallest face leaves the lists empty, and the result is then
        // empty too.
        if (reduced.cols >= options.minFace && reduced.rows >= options.minFace)
            c.face.detectMultiScale(reduced, boxes, levels, weights, 1.1, 3, 0, cv::Size(options.minFace, options.minFace),
                                    cv::Size(), true);

        std::vector<FoundFace> faces;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const cv::Rect& r = boxes[i];
            const cv::Rect2d box(r.x * backX, r.y * backY, r.width * backX, r.height * backY);
            // A box without a weight counts as 0, so it can stay only if both its eyes are found.
            const double strength = i < weights.size() ? weights[i] : 0;
            const Eyes eyes = findEyes(grey, box, c.eyes, m_cascades->glasses);
            const int eyesFound = (eyes.left ? 1 : 0) + (eyes.right ? 1 : 0);
            if (eyesFound == 1 && strength < kStrengthOneEye)
                continue;
            // The strength is tested first, which spares weak boxes the slower confirmation. A
            // strength of 2.5 is enough with one eye but not with none.
            if (eyesFound == 0 && (strength < kStrengthWithoutEyes || !confirmFace(grey, box, c.confirm)))
                continue;
            // A missing eye takes the usual eye distance from the found one; with neither,
            // both take their usual place in the box.
            const double eyeDistance = (kRightEyeX - kLeftEyeX) * box.width;
            cv::Point2d left(box.x + kLeftEyeX * box.width, box.y + kEyeY * box.height);
            cv::Point2d right(box.x + kRightEyeX * box.width, box.y + kEyeY * box.height);
            if (eyes.left && eyes.right) {
                left = *eyes.left;
                right = *eyes.right;
            } else if (eyes.left) {
                left = *eyes.left;
                // The estimated eye is put level with the found one: in a box 200 wide it lies 80
                // pixels to the side, at the same height.
                right = cv::Point2d(left.x + eyeDistance, left.y);
            } else if (eyes.right) {
                right = *eyes.right;
                left = cv::Point2d(right.x - eyeDistance, right.y);
            }
            // Must follow the filling-in above, since the mouth's expected place and the search
            // scale both come from the two eye points.
            const std::optional<cv::Point2d> mouth = findMouth(grey, left, right, c.mouth);
            const tqv::FacePoints q = tqv::quadrangleFromEyes(left, right, mouth ? *mouth : tqv::mouthFromEyes(left, right));

            FoundFace f;
            f.firstEye = point(q.leftEye);
            f.secondEye = point(q.rightEye);
            f.mouth = point(q.mouth);
            // Eye and mouth points are set in any case; these flags tell the caller which were
            // detected and which were estimated.
            f.firstEyeFound = eyes.left.has_value();
            f.secondEyeFound = eyes.right.has_value();
            f.mouthFound = mouth.has_value();
            f.glasses = eyes.glasses;
            f.corners[0] = point(q.leftTop);
            f.corners[1] = point(q.rightTop);
            f.corners[2] = point(q.rightBottom);
            f.corners[3] = point(q.leftBottom);
            f.boxX = box.x;
            f.boxY = box.y;
            f.boxSide = box.width;
            f.strength = strength;
            faces.push_back(f);
        }

        // One face found twice (two scales, or a box inside another): keep the surer one.
        std::sort(faces.begin(), faces.end(), [](const FoundFace& a, const FoundFace& b) { return a.strength > b.strength; });
        auto quad = [](const FoundFace& f) {
            std::array<cv::Point2d, 4> q;
            for (int k = 0; k < 4; ++k)
                q[k] = cv::Point2d(f.corners[k].x, f.corners[k].y);
            return q;
        };
        std::vector<FoundFace> kept;
        for (const FoundFace& f : faces) {
            const auto q = quad(f);
            bool duplicate = false;
            for (const FoundFace& k : kept) {
                const auto p = quad(k);
                // Measured against the smaller square, so nesting counts: an area of 100 inside
                // one of 400 overlaps by 100, more than the 50 allowed, though it is only a
                // quarter of the larger.
                if (tqv::quadIntersectionArea(q, p) > 0.5 * std::min(tqv::quadArea(q), tqv::quadArea(p)))
                    duplicate = true;
            }
            if (!duplicate)
                kept.push_back(f);
            if (static_cast<int>(kept.size()) >= options.maxFaces)
                break;
        }
        // The order by strength has done its work by now; the faces are returned by the centres of
        // their boxes.
        std::sort(kept.begin(), kept.end(), [](const FoundFace& a, const FoundFace& b) { return a.boxX + a.boxSide / 2 < b.boxX + b.boxSide / 2; });
        return kept;
    });
}

int FaceFinder::smileEvidence(const Picture& lowerFace, double eyeDistance) const
{
    return guarded([&] {
        const cv::Mat grey = wrap(lowerFace);
        std::vector<cv::Rect> found;
        // Windows from a closed mouth's width up to one that takes in the cheeks and the
        // chin, which a smile lifts and stretches.
        const cv::Size lo(std::max(1, static_cast<int>(0.6 * eyeDistance)), std::max(1, static_cast<int>(0.3 * eyeDistance)));
        const cv::Size hi(static_cast<int>(2.0 * eyeDistance), static_cast<int>(1.0 * eyeDistance));
        // With 0 neighbours OpenCV does not merge overlapping hits, so their number can serve as a
        // measure of strength.
        m_cascades->set->mouth.detectMultiScale(grey, found, 1.05, 0, 0, lo, hi);
        const cv::Point2d middle(grey.cols / 2.0, grey.rows / 2.0);
        int count = 0;
        for (const cv::Rect& r : found)
            if (cv::norm(centre(r) - middle) < 0.3 * eyeDistance)
                ++count;
        return count;
    });
}

int FaceFinder::eyeEvidence(const Picture& eye, double eyeDistance) const
{
    return guarded([&] {
        const cv::Mat grey = wrap(eye);
        const int lo = std::max(1, static_cast<int>(0.3 * eyeDistance)), hi = static_cast<int>(0.7 * eyeDistance);
        const cv::Point2d middle(grey.cols / 2.0, grey.rows / 2.0);
        int count = 0;
        // Both cascades add to one count, so a place that both accept is counted for each. At an
        // eye distance of 100 the windows are 30 to 70 wide and must be centred within 20 pixels
        // of the middle.
        for (cv::CascadeClassifier* c : {&m_cascades->set->eyes, &m_cascades->glasses}) {
            std::vector<cv::Rect> found;
            c->detectMultiScale(grey, found, 1.05, 0, 0, cv::Size(lo, lo), cv::Size(hi, hi));
            for (const cv::Rect& r : found)
                if (cv::norm(centre(r) - middle) < 0.2 * eyeDistance)
                    ++count;
        }
        return count;
    });
}

} // namespace facefinder
