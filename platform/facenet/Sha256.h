// SHA-256 of a byte string, as lowercase hex: the digests the installed weights are checked
// against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace facenet {

// Through the processor's SHA instructions where it has them (the weights' check was most of
// their loading), else in plain C++; both give the same digest.
std::string sha256Hex(const uint8_t* data, size_t size);
// The same without the SHA instructions, for the tests to hold the two against each other.
std::string sha256HexPortable(const uint8_t* data, size_t size);

} // namespace facenet
