// Frontal faces and their eyes and mouths in a byte picture, the smile evidence of a mouth
// and the open-eye evidence of an eye, through OpenCV's cascades (opencv-data: the LBP
// frontal-face cascade, the Haar frontal-face cascade that confirms doubtful faces, the
// Haar eye and eye-with-glasses cascades and the Haar smile cascade). The header holds
// plain C++ types only, for the face detection library, which is standard C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace facefinder {

// A picture the caller keeps: row y starts at row0 + y·step (step is negative for rows
// stored bottom-up); 1 channel (grey) or 3 (blue, green, red).
struct Picture {
    const std::uint8_t* row0 = nullptr;
    std::ptrdiff_t step = 0;
    int width = 0;
    int height = 0;
    int channels = 1;
};

// Continuous picture coordinates: pixel (i, j) covers [i, i + 1) x [j, j + 1).
struct Point {
    double x = 0;
    double y = 0;
};

struct FoundFace {
    // The eye nearer the picture's left edge first.
    Point firstEye, secondEye, mouth;
    bool firstEyeFound = false;
    bool secondEyeFound = false;
    bool mouthFound = false;
    // An eye found only by the eye-with-glasses cascade.
    bool glasses = false;
    // The square along the eye line: left top, right top, right bottom, left bottom.
    Point corners[4];
    // The detector's box.
    double boxX = 0, boxY = 0, boxSide = 0;
    // The LBP cascade's confidence (its level weight).
    double strength = 0;
};

struct FindOptions {
    double targetPixels = 1.0e6; // the face cascade runs on a copy of about this size
    int minFace = 24;            // smallest face box in that copy
    int maxFaces = 64;
};

class FaceFinder {
public:
    // Loads the cascades; throws std::runtime_error when opencv-data's files are missing.
    FaceFinder();
    FaceFinder(const FaceFinder&) = delete;
    FaceFinder& operator=(const FaceFinder&) = delete;
    ~FaceFinder();

    // The faces left to right. Throws std::bad_alloc or std::runtime_error.
    std::vector<FoundFace> find(const Picture& picture, const FindOptions& options) const;

    // How many windows of the smile cascade, run without grouping, lie about the middle of
    // an upright grey picture of the lower face, centred on the mouth, of a face with
    // `eyeDistance` pixels between its eyes. A closed mouth draws fewer than a smile.
    int smileEvidence(const Picture& lowerFace, double eyeDistance) const;

    // How many windows of the two open-eye cascades (the eye cascade and the
    // eye-with-glasses cascade), run without grouping, lie about the middle of an upright
    // grey picture of one eye of a face with `eyeDistance` pixels between its eyes. Both
    // were trained on open eyes: an open eye draws many, a shut one few.
    int eyeEvidence(const Picture& eye, double eyeDistance) const;

    // True when opencv-data's cascades are installed.
    static bool dataAvailable();

private:
    struct Cascades;
    std::unique_ptr<Cascades> m_cascades;
};

} // namespace facefinder
