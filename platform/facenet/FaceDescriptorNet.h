// The learned face descriptor: a residual network that turns a 150 x 150 RGB face crop into
// 128 values, people told apart by the Euclidean distance of their descriptors. Its weights
// are read from the weight manifest (JSON) and the binary weight file beside it, as npm's
// @vladmandic/face-api ships them ("face_recognition_model-weights_manifest.json" and
// "face_recognition_model.bin"), quantised values dequantised at load time.
//
// Once loaded, one object describes faces on any number of threads at once: each thread
// has its own buffers, reused from call to call.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace facenet {

class FaceDescriptorNet {
public:
    static constexpr int kInputSide = 150;
    static constexpr int kDescriptorSize = 128;
    using Descriptor = std::array<float, kDescriptorSize>;

    FaceDescriptorNet();
    ~FaceDescriptorNet();
    FaceDescriptorNet(const FaceDescriptorNet&) = delete;
    FaceDescriptorNet& operator=(const FaceDescriptorNet&) = delete;

    // Loads the network from its manifest (the weight file named in it lies beside it).
    // False, with the reason in `error`, when a file is missing, short or of another shape.
    bool load(const std::string& manifestPath, std::string* error = nullptr);
    bool loaded() const;

    // `rgb` is 150 x 150 pixels, 3 bytes each (R, G, B), rows top-down, `stride` bytes apart.
    Descriptor describe(const uint8_t* rgb, int stride) const;

    static float distance(const Descriptor& a, const Descriptor& b);

    // The folder where the shipped weights lie: LUMENO_FACENET_DIR when set, else
    // "facenet" beside the running program's library folder.
    static std::string defaultManifestPath();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace facenet
