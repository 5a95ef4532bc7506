// SHA-256 of a byte string, as lowercase hex: the digests the installed weights are checked
// against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace facenet {

std::string sha256Hex(const uint8_t* data, size_t size);

} // namespace facenet
