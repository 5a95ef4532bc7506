// Face search: a face detector on a reduced, upright copy of the picture (the learned SSD
// detector of platform/facenet, or the LBP frontal-face cascade), then per face the Haar eye
// cascade and the smile cascade (for the mouth) on a crop taken from the full picture. Eyes
// that are not found are placed from the face box, the mouth from the eyes. Each face gets
// the square quadrangle along its eye line (FaceGeometry), fitted inside the picture and
// refused when smaller than the identification library accepts.
#pragma once

#include "platform/tqv/CascadePool.h"
#include "platform/tqv/FaceGeometry.h"
#include "platform/tqv/ImageSampler.h"
#include "platform/tqv/Orientation.h"

#include <vector>

namespace tqv {

struct SensedFace {
    FacePoints points;        // stored picture, continuous coordinates
    cv::Rect2d uprightBox;    // the detector's box in the upright picture, full resolution
    bool leftEyeFound = false;
    bool rightEyeFound = false;
    bool mouthFound = false;
    double strength = 0;      // the detector's confidence, 0 to about 8
};

enum class FaceDetector { Learned, Cascade };

struct FaceSearch {
    FaceDetector detector = FaceDetector::Learned;
    // The learned detector: the score (0..1) a candidate must exceed, the score from which
    // it is a face even without both eyes found, and whether the eye cascades look for the
    // eyes inside its box (else they are placed from the box).
    double minScore = 0.5;
    double sureScore = 0.8;
    bool learnedEyeSearch = true;
    // The cascade.
    double targetPixels = 1.0e6; // size of the reduced copy the cascade runs on
    int minWindow = 30;          // smallest face box in the reduced copy
    double scaleStep = 1.12;
    int minNeighbours = 3;
    int maxFaces = 32;
    // Every candidate is verified inside its box before it is reported. The learned
    // detector's needs both eyes found by the eye cascades in its upper half at a plausible
    // distance and tilt, or a score of at least `sureScore` (its scores alone let hands
    // holding a glass through now and then); a cascade's needs one eye, or, without eyes, a
    // confident detection that a second (Haar) face cascade confirms. With this set, any
    // candidate needs both eyes. sensing_bench measures the choices.
    bool requireBothEyes = false;
};

// A box reduction of the stored picture by a whole factor, shared by the analyses of a run.
struct ReducedCopy {
    cv::Mat rgb; // CV_8UC3
    int factor = 1;
};

class FaceSensor {
public:
    // The reduction by the largest whole factor that keeps at least `targetPixels`.
    static ReducedCopy reduce(const ImageSource& source, double targetPixels);

    // Faces of the picture, left to right as it is shown; `reduced` is a reduction of
    // `source` with at least the search's target size. Throws std::bad_alloc or
    // cv::Exception on failure.
    static std::vector<SensedFace> sense(const ImageSource& source, const ReducedCopy& reduced, Orientation orientation,
                                         const FaceSearch& search, CascadeSet& cascades);

    // Smallest quadrangle side (pixels of the sensed picture) that the identification
    // library takes after scaling the picture into its 96 to 6000 pixel range.
    static double minimumQuadSide(int width, int height);
};

} // namespace tqv
