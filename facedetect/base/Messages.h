// The library's fixed message texts, stored as the code page 932 bytes that the
// diagnostic output writes unchanged.
#pragma once

namespace Rastelle::KTR_NMessages {

// "end of file"
inline constexpr const char* kEndOfFile = "\x83\x74\x83\x40\x83\x43\x83\x8b\x8f\x49\x92\x5b";
// "error of the binary input stream"
inline constexpr const char* kBinaryStreamError =
    "\x83\x6f\x83\x43\x83\x69\x83\x8a\x93\xfc\x97\xcd\x83\x58\x83\x67\x83\x8a\x81\x5b\x83\x80"
    "\x82\xcc\x83\x47\x83\x89\x81\x5b";
// "the value could not be read correctly"
inline constexpr const char* kValueNotRead =
    "\x92\x6c\x82\xf0\x90\xb3\x82\xb5\x82\xad\x93\xc7\x82\xdf\x82\xc8\x82\xa9\x82\xc1\x82\xbd\x81\x42";
// "other exception"
inline constexpr const char* kOtherException = "\x82\xbb\x82\xcc\x91\xbc\x82\xcc\x97\xe1\x8a\x4f";
// "the strings do not match"
inline constexpr const char* kStringsDiffer =
    "\x95\xb6\x8e\x9a\x97\xf1\x82\xaa\x88\xea\x92\x76\x82\xb5\x82\xc8\x82\xa2";
// "argument violation in s_printExceptionMessage_s()"
inline constexpr const char* kPrintArgumentViolation =
    "s_printExceptionMessage_s()\x82\xc5\x88\xf8\x90\x94\x88\xe1\x94\xbd";

} // namespace Rastelle::KTR_NMessages
