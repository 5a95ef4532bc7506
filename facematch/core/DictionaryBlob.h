// The face dictionary as one fixed-size blob: short ASCII tags and little-endian 32-bit
// fields, every byte of the used part bit-inverted, the rest random filler. Callers store
// it byte for byte, so the layout is a file format and old blobs must keep loading.
#pragma once

#include "facematch/core/CPersonalData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace DictionaryBlob {

constexpr int32_t kBlobSize = 1048576;
constexpr int32_t kMaxFeatures = 1000;
// Smallest feature the reader takes: the 4-byte header and one 8-byte code word. Anything
// shorter cannot be a feature and would make the staging copy run backwards.
constexpr int32_t kMinFeatureSize = 12;

using PersonList = std::vector<std::unique_ptr<CPersonalData>>;

int32_t write(const PersonList& persons, int32_t bufferSize, uint8_t* buffer);
// Appends what it reads to `persons`; on failure the persons read completely stay there.
int32_t read(int32_t size, const uint8_t* blob, PersonList& persons);

} // namespace DictionaryBlob
