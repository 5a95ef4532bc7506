// The weights of one network as npm's @vladmandic/face-api ships them: a JSON manifest
// ("<model>-weights_manifest.json") naming the binary weight files beside it and, per tensor,
// its name, shape and storage (float32, or uint8/uint16 quantised with a scale and a
// minimum). Every tensor is read into floats, quantised ones dequantised.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace facenet {

struct Tensor {
    std::vector<int> shape;
    std::vector<float> values;
};

class WeightManifest {
public:
    // False, with the reason in `error`, when the manifest or a weight file is missing, not
    // understood, names a file outside its folder, or is shorter than its tensors.
    bool read(const std::string& manifestPath, std::string* error);

    // The tensor of that name and shape; null, with the reason in `error`, when there is
    // none or it has another shape.
    const Tensor* find(const std::string& name, const std::vector<int>& shape, std::string* error) const;

    // Where the shipped weights lie: the file in $LUMENO_FACENET_DIR when that is set, else
    // in "facenet" beside the library holding this code (the application's lib folder).
    static std::string shippedPath(const std::string& fileName);

private:
    std::map<std::string, Tensor> m_tensors;
};

} // namespace facenet
