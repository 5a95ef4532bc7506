// The result codes of the photo-correction wrappers, and the wrappers' root class, which
// holds nothing. Every wrapper operation answers one of these or an engine result (a
// TLB_RESULT_ code of the engine object or of the parameter record); none throws.
#pragma once

#include <cstdint>

class TQVWrapper {
public:
    static constexpr uint32_t kResultSuccess = 0;
    static constexpr uint32_t kResultNoRecord = 1;        // the wrapper holds no record
    static constexpr uint32_t kResultNoFaceRecords = 2;   // the face records could not be had
    static constexpr uint32_t kResultMissingArgument = 3; // an argument is missing

    TQVWrapper() = default;
    ~TQVWrapper() = default;
};
