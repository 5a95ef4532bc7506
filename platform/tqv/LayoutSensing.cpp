/*
 * Condenses one picture into a blob of numbers that layout can use without the pixels. build first
 * copies the tone statistics and suggested correction and turns the faces into fractions of the
 * upright picture, then measures the reduced copy. Faces, grids and interest share the upright
 * frame, while width and height stay as stored. The faces have to be converted before the interest
 * step, which raises the cells they touch. Without a reduced copy the blob ends after the faces,
 * and the measured fields keep their initial values.
 */
#include "platform/tqv/LayoutSensing.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace tqv {

namespace {

constexpr int kSaliencyWidth = 96;

// A quarter turn or mirroring changes which corner is leftmost or topmost, so the box is rebuilt
// from all four mapped corners.
cv::Rect2d shownBox(const SensedFace& f, const LayoutInput& in)
{
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (const cv::Point2d& p : {f.points.leftTop, f.points.rightTop, f.points.leftBottom, f.points.rightBottom}) {
        const cv::Point2d u = in.orientation.toUpright(p, in.storedSize);
        x0 = std::min(x0, u.x);
        y0 = std::min(y0, u.y);
        x1 = std::max(x1, u.x);
        y1 = std::max(y1, u.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

double tilt(const SensedFace& f, const LayoutInput& in)
{
    cv::Point2d a = in.orientation.toUpright(f.points.leftTop, in.storedSize);
    cv::Point2d b = in.orientation.toUpright(f.points.rightTop, in.storedSize);
    if (in.orientation.mirrors())
        std::swap(a, b);
    // The y axis points down, so a positive angle is a clockwise tilt as seen on the picture.
    return std::atan2(b.y - a.y, b.x - a.x) * 180 / CV_PI;
}

// Frequency-tuned saliency: distance of each blurred Lab pixel from the picture's mean
// colour, so regions that stand out from the whole score high.
cv::Mat saliency(const cv::Mat& uprightRgb)
{
    // Only shrinks: a 1600 by 1200 picture gets a factor of 0.06, about 96 by 72. The lower limit
    // of 1 below keeps a very long, thin picture from reaching size zero, which resize rejects.
    const double t = std::min(1.0, kSaliencyWidth / static_cast<double>(uprightRgb.cols));
    cv::Mat small, lab;
    cv::resize(uprightRgb, small, cv::Size(std::max(1, static_cast<int>(uprightRgb.cols * t)), std::max(1, static_cast<int>(uprightRgb.rows * t))),
               0, 0, cv::INTER_AREA);
    // For float input OpenCV's Lab conversion expects channels from 0 to 1, so the scaling has to
    // come first.
    small.convertTo(small, CV_32F, 1.0 / 255);
    cv::cvtColor(small, lab, cv::COLOR_RGB2Lab);
    const cv::Scalar mean = cv::mean(lab);
    cv::GaussianBlur(lab, lab, cv::Size(5, 5), 0);
    cv::Mat s(lab.size(), CV_32F);
    for (int y = 0; y < lab.rows; ++y) {
        const cv::Vec3f* p = lab.ptr<cv::Vec3f>(y);
        float* o = s.ptr<float>(y);
        for (int x = 0; x < lab.cols; ++x) {
            const float dl = p[x][0] - static_cast<float>(mean[0]), da = p[x][1] - static_cast<float>(mean[1]),
                        db = p[x][2] - static_cast<float>(mean[2]);
            o[x] = std::sqrt(dl * dl + da * da + db * db);
        }
    }
    return s;
}

} // namespace

SensingBlob LayoutSensing::build(const LayoutInput& in)
{
    SensingBlob b;
    b.width = static_cast<uint32_t>(in.storedSize.width);
    b.height = static_cast<uint32_t>(in.storedSize.height);
    b.orientation = static_cast<uint8_t>(in.orientation.value());

    const ToneStatistics& st = in.statistics;
    b.meanLuma = st.meanLuma;
    b.p01 = st.p01;
    b.p50 = st.p50;
    b.p99 = st.p99;
    b.lumaDeviation = st.lumaDeviation;
    b.meanSaturation = st.meanSaturation;
    b.meanR = st.meanR;
    b.meanG = st.meanG;
    b.meanB = st.meanB;
    b.backlight = in.plan.backlightScore;
    // Stops at the shorter of the two histograms.
    for (size_t i = 0; i < b.histogram.size() && i < st.histogram.size(); ++i)
        b.histogram[i] = st.histogram[i];
    b.black = in.plan.black;
    b.white = in.plan.white;
    b.gamma = in.plan.gamma;
    b.gainR = in.plan.gainR;
    b.gainG = in.plan.gainG;
    b.gainB = in.plan.gainB;
    b.contrast = in.plan.contrast;
    b.shadowLift = in.plan.shadowLift;

    if (in.adobeRgb)
        b.flags |= SensingBlob::kFlagAdobeRgb;
    if (in.plan.backlightScore >= 0.4)
        b.flags |= SensingBlob::kFlagBacklit;
    // The dark and bright limits lie apart, so the two flags exclude each other; a median from
    // 0.25 to 0.8 sets neither.
    if (st.p50 < 0.25)
        b.flags |= SensingBlob::kFlagDark;
    if (st.p50 > 0.8)
        b.flags |= SensingBlob::kFlagBright;
    if (st.lumaDeviation < 0.12)
        b.flags |= SensingBlob::kFlagFlat;
    // The largest departure from 1 in either direction decides: a gain of 0.93 sets the flag, one
    // of 1.05 does not.
    if (std::max({std::fabs(in.plan.gainR - 1), std::fabs(in.plan.gainG - 1), std::fabs(in.plan.gainB - 1)}) > 0.06)
        b.flags |= SensingBlob::kFlagColourCast;
    // Lets a reader tell a picture without faces from one that was not searched.
    if (in.facesSought)
        b.flags |= SensingBlob::kFlagFacesSought;

    // The mapped boxes are upright, so they must be divided by the upright size: 3000 by 4000 for
    // a 4000 by 3000 picture of orientation 6.
    const cv::Size shown = in.orientation.uprightSize(in.storedSize);
    for (const SensedFace& f : in.faces) {
        // Faces beyond the limit are dropped in input order, so the order of the input decides
        // which are kept.
        if (b.faces.size() >= SensingBlob::kMaxFaces)
            break;
        const cv::Rect2d r = shownBox(f, in);
        BlobFace bf;
        bf.x0 = r.x / shown.width;
        bf.y0 = r.y / shown.height;
        bf.x1 = (r.x + r.width) / shown.width;
        bf.y1 = (r.y + r.height) / shown.height;
        bf.tiltDegrees = tilt(f, in);
        bf.strength = f.strength;
        b.faces.push_back(bf);
    }

    if (in.reducedRgb.empty())
        return b;
    // Turned before any grid is made, so that cells and face fractions refer to the same places.
    const cv::Mat upright = in.orientation.upright(in.reducedRgb);
    cv::Mat grey;
    cv::cvtColor(upright, grey, cv::COLOR_RGB2GRAY);

    cv::Mat grid;
    // The grid is square whatever the picture's shape, so cells have the picture's proportions.
    // Area interpolation averages the pixels of a cell when shrinking.
    cv::resize(grey, grid, cv::Size(SensingBlob::kGrid, SensingBlob::kGrid), 0, 0, cv::INTER_AREA);
    for (int y = 0; y < SensingBlob::kGrid; ++y)
        for (int x = 0; x < SensingBlob::kGrid; ++x)
            b.lumaGrid[static_cast<size_t>(y * SensingBlob::kGrid + x)] = grid.at<uint8_t>(y, x);
    cv::Mat colours;
    cv::resize(upright, colours, cv::Size(4, 4), 0, 0, cv::INTER_AREA);
    // Cells run row by row with red, green and blue side by side: the cell at x = 2, y = 1 fills
    // entries 18 to 20.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                b.colourGrid[static_cast<size_t>((y * 4 + x) * 3 + c)] = colours.at<cv::Vec3b>(y, x)[c];

    // Sharpness from the Laplacian's energy on a copy of about 300,000 pixels.
    {
        // Bringing large pictures to a similar pixel count keeps their sharpness comparable. A
        // 2000 by 1500 picture gets a factor of 0.316 and becomes 632 by 474.
        const double t = std::min(1.0, std::sqrt(3.0e5 / static_cast<double>(grey.total())));
        cv::Mat g = grey, lap;
        if (t < 1)
            cv::resize(grey, g, cv::Size(std::max(1, static_cast<int>(grey.cols * t)), std::max(1, static_cast<int>(grey.rows * t))), 0, 0,
                       cv::INTER_AREA);
        cv::Laplacian(g, lap, CV_32F);
        cv::Scalar mean, dev;
        cv::meanStdDev(lap, mean, dev);
        // Maps the variance to the range from 0 to 1: an even surface gives 0, a variance of 400
        // about 0.63.
        b.sharpness = 1 - std::exp(-(dev[0] * dev[0]) / 400);
    }
    // Colourfulness (Hasler and Suesstrunk), 150 and above counted as 1.
    {
        cv::Mat f;
        // The differences below can be negative; in 8 bits they would be cut off at 0.
        upright.convertTo(f, CV_32F);
        std::vector<cv::Mat> ch;
        cv::split(f, ch);
        const cv::Mat rg = ch[0] - ch[1];
        const cv::Mat yb = 0.5 * (ch[0] + ch[1]) - ch[2];
        cv::Scalar mrg, srg, myb, syb;
        cv::meanStdDev(rg, mrg, srg);
        cv::meanStdDev(yb, myb, syb);
        const double sigma = std::sqrt(srg[0] * srg[0] + syb[0] * syb[0]);
        const double mu = std::sqrt(mrg[0] * mrg[0] + myb[0] * myb[0]);
        // A purely grey picture has equal channels, so both differences vanish and the result is
        // 0.
        b.colourfulness = std::clamp((sigma + 0.3 * mu) / 150, 0.0, 1.0);
    }

    // Interest: saliency, with the cells a face touches counted as the most interesting.
    const cv::Mat sal = saliency(upright);
    cv::Mat sgrid;
    cv::resize(sal, sgrid, cv::Size(SensingBlob::kGrid, SensingBlob::kGrid), 0, 0, cv::INTER_AREA);
    double maxCell = 0;
    cv::minMaxLoc(sgrid, nullptr, &maxCell);
    for (const BlobFace& f : b.faces) {
        // Lower edges round down and upper edges up, so a partly touched cell counts. The limits
        // keep the rectangle inside the grid and at least one cell wide and high, even for a face
        // on the border.
        const int gx0 = std::clamp(static_cast<int>(f.x0 * SensingBlob::kGrid), 0, SensingBlob::kGrid - 1);
        const int gy0 = std::clamp(static_cast<int>(f.y0 * SensingBlob::kGrid), 0, SensingBlob::kGrid - 1);
        const int gx1 = std::clamp(static_cast<int>(std::ceil(f.x1 * SensingBlob::kGrid)), gx0 + 1, SensingBlob::kGrid);
        const int gy1 = std::clamp(static_cast<int>(std::ceil(f.y1 * SensingBlob::kGrid)), gy0 + 1, SensingBlob::kGrid);
        // The peak is not updated inside the loop, so overlapping faces do not add up. The small
        // minimum gives faces weight even on a picture of a single colour.
        sgrid(cv::Rect(gx0, gy0, gx1 - gx0, gy1 - gy0)).setTo(cv::Scalar(std::max(maxCell, 1e-6) * 1.5));
    }
    // Measured again because faces raised the peak. Face cells now scale to 255 and, with normal
    // saliency, other cells reach at most 255 / 1.5 = 170.
    cv::minMaxLoc(sgrid, nullptr, &maxCell);
    // The centre of interest is the centroid of the squared interest; its box holds the
    // most interesting cells that make up 30 percent of it, and every face.
    std::vector<std::pair<double, int>> cells;
    double sw = 0, sx = 0, sy = 0;
    for (int y = 0; y < SensingBlob::kGrid; ++y)
        for (int x = 0; x < SensingBlob::kGrid; ++x) {
            const double v = maxCell > 0 ? sgrid.at<float>(y, x) / maxCell : 0;
            b.interestGrid[static_cast<size_t>(y * SensingBlob::kGrid + x)] = static_cast<uint8_t>(std::lround(v * 255));
            // Squaring favours strong cells: one at half the peak counts only a quarter. The added
            // 0.5 below puts the weight at the middle of a cell.
            sw += v * v;
            sx += v * v * (x + 0.5);
            sy += v * v * (y + 0.5);
            cells.emplace_back(v * v, y * SensingBlob::kGrid + x);
        }
    // With no interest anywhere there is nothing to divide by, and the centre and box keep their
    // initial values.
    if (sw > 0) {
        b.interestX = sx / sw / SensingBlob::kGrid;
        b.interestY = sy / sw / SensingBlob::kGrid;
        std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& c) { return a.first > c.first; });
        // Starts inside out so that the first cell sets all four sides.
        double x0 = 1, y0 = 1, x1 = 0, y1 = 0, run = 0;
        for (const auto& [weight, index] : cells) {
            const int cx = index % SensingBlob::kGrid, cy = index / SensingBlob::kGrid;
            x0 = std::min(x0, cx / double(SensingBlob::kGrid));
            y0 = std::min(y0, cy / double(SensingBlob::kGrid));
            x1 = std::max(x1, (cx + 1) / double(SensingBlob::kGrid));
            y1 = std::max(y1, (cy + 1) / double(SensingBlob::kGrid));
            run += weight;
            // Tested after the box has grown, so the cell that crosses the 30 percent is included.
            if (run >= 0.3 * sw)
                break;
        }
        // Face cells may not all be reached before the loop stops, so the exact face boxes are
        // added separately.
        for (const BlobFace& f : b.faces) {
            x0 = std::min(x0, f.x0);
            y0 = std::min(y0, f.y0);
            x1 = std::max(x1, f.x1);
            y1 = std::max(y1, f.y1);
        }
        b.interestX0 = x0;
        b.interestY0 = y0;
        b.interestX1 = x1;
        b.interestY1 = y1;
    }
    return b;
}

} // namespace tqv
