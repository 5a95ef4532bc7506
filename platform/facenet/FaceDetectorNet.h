// The learned face detector: a single-shot detector (SSD) over a MobileNet v1 backbone that
// finds face boxes in a 512 x 512 RGB picture, with the weights npm's @vladmandic/face-api
// ships ("ssd_mobilenetv1_model-weights_manifest.json" and "ssd_mobilenetv1_model.bin").
// A picture of another size is padded to a square at its right or bottom and resampled
// to 512 x 512 as the package does; the boxes come back in the picture's own pixels.
//
// The weights are read once and never change: one object may detect on several threads
// at once (each call has its own buffers).
#pragma once

#include "platform/facenet/ParallelFor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace facenet {

class FaceDetectorNet {
public:
    static constexpr int kInputSide = 512;

    struct Detection {
        float left = 0, top = 0, right = 0, bottom = 0; // pixels of the picture
        float score = 0;                                // 0..1
    };

    FaceDetectorNet();
    ~FaceDetectorNet();
    FaceDetectorNet(const FaceDetectorNet&) = delete;
    FaceDetectorNet& operator=(const FaceDetectorNet&) = delete;

    // False, with the reason in `error`, when a file is missing, short or of another shape.
    bool load(const std::string& manifestPath, std::string* error = nullptr);
    bool loaded() const;

    // The faces of an RGB picture (3 bytes a pixel, rows top-down, `stride` bytes apart)
    // scoring more than `minScore`, best first, boxes overlapping a better one by more than
    // half their union left out, at most `maxResults`. `parallel`, when given, spreads each
    // layer's work over the caller's threads.
    std::vector<Detection> detect(const uint8_t* rgb, int width, int height, int stride, float minScore = 0.5f,
                                  int maxResults = 100, const ParallelFor* parallel = nullptr) const;

    // Forward passes run so far by every detector of the process (a close-up looked at once
    // more counts twice): the sensing runs one for a picture's layout and faces together.
    static uint64_t passes();

    // The shipped weights (see WeightManifest::shippedPath).
    static std::string defaultManifestPath();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace facenet
