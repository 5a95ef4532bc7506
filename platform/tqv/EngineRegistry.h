// The states behind parameter and engine handles, and the registry that hands them out.
// Handles are tokens, never addresses, so a handle that was closed stays unknown for good:
// closing it again, or using it, finds nothing instead of another run's state.
#pragma once

#include "platform/tqv/FaceSensor.h"
#include "platform/tqv/ImageSampler.h"
#include "platform/tqv/SensingBlob.h"
#include "platform/tqv/TlbRecords.h"
#include "platform/tqv/ToneCorrection.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tqv {

struct ExifValues {
    std::optional<int32_t> version, flash, exposureMode, whiteBalance, sceneType, customRendered, iso, fileSource, colourSpace,
        orientation;
    std::optional<stTlbRational> exposureTime, gamma;
    std::vector<stTlbRational> whitePoint, primaries, yCbCr;
};

struct FaceRecord {
    TLBPoint points[7];
    int32_t info = 0;
};

// What the analysis of a picture found, kept in the record so that the final run of the same
// picture (told by a sparse sample of its pixels) need not search and measure it again.
struct Analysis {
    cv::Size size;
    int orientation = 1;
    std::vector<uint8_t> fingerprint;
    bool facesSought = false;
    std::vector<SensedFace> faces;
    ToneStatistics statistics;
};

struct ParamState {
    int32_t deviceType = 0;
    int32_t variant = 0;
    ExifValues exif;
    bool autoCorrect = false, vivid = false, keepWhiteBalance = false;
    int32_t strength = -1;
    bool sensingForLayout = false;
    int32_t backlight = 0;
    bool faceDetect = false;
    std::optional<std::array<uint8_t, SensingBlob::kSize>> blob;
    std::vector<FaceRecord> faces;
    std::optional<Analysis> analysis;
};

struct EngineState {
    const TLB* owner = nullptr;
    bool imageSet = false;
    ImageSource image;
};

class EngineRegistry {
public:
    static TLBParamHandle openParam();
    static void closeParam(TLBParamHandle handle);
    static std::shared_ptr<ParamState> param(TLBParamHandle handle);

    static TLBHandle openEngine(const TLB* owner);
    static void closeEngine(TLBHandle handle);
    // The current run state of an engine object.
    static std::shared_ptr<EngineState> engine(const TLB* owner);
};

} // namespace tqv
