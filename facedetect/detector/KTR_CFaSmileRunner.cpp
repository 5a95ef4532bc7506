/*
 * Scores how much a face smiles by cutting it out of the photograph and weighing what the cut-outs
 * show. The cascade's windows are counted on a grey lower face; a three-channel photograph gets a
 * second cut-out, in which tooth-like pixels about the mouth are counted. The boxes in teethShare
 * follow from the layout, so layout sizes and box constants must be changed together.
 */
#include "facedetect/detector/KTR_CFaSmileRunner.h"

#include "facedetect/detector/KTR_CFaceDetector.h"
#include "facedetect/face/CFaOR.h"
#include "facedetect/face/KTR_CLegacyFaceNormalizer.h"
#include "facedetect/image/KTR_CIntensityBitmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Rastelle {

namespace {

// Teeth, in eye distances about the mouth: a box as wide as a smiling mouth.
constexpr double kTeethHalfWidth = 0.4;
constexpr double kTeethHalfHeight = 0.22;
// The cheeks below each eye, whose skin the teeth are told from.
constexpr double kCheekTop = 0.35, kCheekBottom = 0.6, kCheekAside = 0.45, kCheekHalfWidth = 0.12;
// A tooth is at least this bright against the cheeks, and this much less red.
constexpr double kTeethBrightness = 0.75;
constexpr double kTeethLessRed = 8;

struct Luma {
    double y, cr;
};

// Brightness and redness (as JPEG's Y and Cr) of a blue-green-red pixel.
Luma lumaOf(const unsigned char* bgr)
{
    const double b = bgr[0], g = bgr[1], r = bgr[2];
    const double y = 0.299 * r + 0.587 * g + 0.114 * b;
    return {y, 128 + 0.713 * (r - y)};
}

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values: 10, 20, 30, 40 gives 30.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Needs a three-channel face and a layout whose boxes lie inside it. With teethLayout the cheeks
// are rows 45 to 59, columns 25 to 39 and 79 to 93, which gives 450 samples.
double teethShare(const KTR_CBitmap& face, const KTR_CFaceLayout& l)
{
    const double d = l.eyeDistance;
    const double mouthY = l.eyeMiddleY + CFaOR::kMouthBelowEyes * d;
    auto pixel = [&](int x, int y) { return lumaOf(face.row(y) + 3 * x); };
    std::vector<double> skinY, skinCr;
    for (int side : {-1, 1})
        for (int y = static_cast<int>(l.eyeMiddleY + kCheekTop * d); y < static_cast<int>(l.eyeMiddleY + kCheekBottom * d); ++y)
            for (int x = static_cast<int>(l.eyeMiddleX + (side * kCheekAside - kCheekHalfWidth) * d);
                 x < static_cast<int>(l.eyeMiddleX + (side * kCheekAside + kCheekHalfWidth) * d); ++x) {
                const Luma p = pixel(x, y);
                skinY.push_back(p.y);
                skinCr.push_back(p.cr);
            }
    const double y0 = median(skinY), cr0 = median(skinCr);
    int teeth = 0, all = 0;
    // With teethLayout the mouth is at row 24 + 63 = 87, so the box spans rows 73 to 99 and
    // columns 36 to 83, 1296 pixels.
    for (int y = static_cast<int>(mouthY - kTeethHalfHeight * d); y < static_cast<int>(mouthY + kTeethHalfHeight * d); ++y)
        for (int x = static_cast<int>(l.eyeMiddleX - kTeethHalfWidth * d); x < static_cast<int>(l.eyeMiddleX + kTeethHalfWidth * d); ++x) {
            const Luma p = pixel(x, y);
            ++all;
            // The bar moves with this face's own skin: cheek medians of 160 and 150 ask for
            // brightness above 120 and redness below 142.
            if (p.y > kTeethBrightness * y0 && p.cr < cr0 - kTeethLessRed)
                ++teeth;
        }
    return all ? double(teeth) / all : 0;
}

} // namespace

KTR_CFaceLayout KTR_CFaSmileRunner::layout()
{
    KTR_CFaceLayout l;
    l.width = 88;
    l.height = 52;
    l.eyeDistance = 40;
    const double mouthBelowEyes = CFaOR::kMouthBelowEyes * l.eyeDistance;
    l.eyeMiddleX = l.width / 2.0;
    // 26 − 42 = −16: the eye line lies above the cut-out, which puts the mouth on its middle row.
    l.eyeMiddleY = l.height / 2.0 - mouthBelowEyes;
    // The refined centre is the mean of both eyes and the mouth.
    l.centreBelowEyes = mouthBelowEyes / 3;
    return l;
}

KTR_CFaceLayout KTR_CFaSmileRunner::teethLayout()
{
    KTR_CFaceLayout l;
    l.width = 120;
    l.height = 120;
    l.eyeDistance = 60;
    l.eyeMiddleX = 60;
    l.eyeMiddleY = 24;
    l.centreBelowEyes = CFaOR::kMouthBelowEyes * l.eyeDistance / 3;
    return l;
}

KTR_CSmileEvidence KTR_CFaSmileRunner::evidence(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const
{
    KTR_CSmileEvidence e;
    const KTR_CFaceLayout l = layout();
    const auto lower = KTR_CLegacyFaceNormalizer(l).place(face).cut(photograph);
    const KTR_CIntensityBitmap grey(*lower, KTR_CRectangle(0, 0, 0, 0), KTR_CRectangle(0, 0, 0, 0), 0, 0);
    e.windows = m_finder.smileEvidence(KTR_CFaceDetector::view(grey), l.eyeDistance);
    if (photograph.channels() == 3) {
        const KTR_CFaceLayout t = teethLayout();
        const auto colour = KTR_CLegacyFaceNormalizer(t).place(face).cut(photograph);
        // teethShare reads three bytes per pixel, so the cut-out's own channel count is tested
        // too; otherwise teeth stays −1 and the grey weights apply.
        if (colour->channels() == 3)
            e.teeth = teethShare(*colour, t);
    }
    return e;
}

double KTR_CFaSmileRunner::scoreFromEvidence(const KTR_CSmileEvidence& e)
{
    // A share of 0 is still a measurement and takes the colour weights. 50 windows and a share of
    // 0.25 give 1.601 + 6.998 − 8.219 = 0.38, a score of about 0.59; 50 windows on a grey picture
    // score about 0.07.
    const double odds = e.teeth >= 0 ? kPerWindow * e.windows + kPerRootTeeth * std::sqrt(e.teeth) + kBias
                                     : kGreyPerWindow * e.windows + kGreyBias;
    return 1 / (1 + std::exp(-odds));
}

double KTR_CFaSmileRunner::run(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const
{
    return scoreFromEvidence(evidence(photograph, face));
}

} // namespace Rastelle
