// The library's two assertion functions. Both raise KTR_CAssertionException, whose
// construction writes an "E" diagnostic line when the output is open.
#pragma once

namespace Rastelle {

// Returns at once when the condition holds; otherwise throws. Further arguments are
// accepted and not applied.
void KTR_assertRaise_s(bool condition, const char* file, int line, const char* text, ...);

// For branches that must not be reached: always throws.
[[noreturn]] void KTR_unexpectedExecution_s(const char* file, int line, const char* text, ...);

} // namespace Rastelle

// The checks of the library carry "no file", the line of the check and an empty text.
#define KTR_CHECK(condition) ::Rastelle::KTR_assertRaise_s(static_cast<bool>(condition), "no file", __LINE__, "")
