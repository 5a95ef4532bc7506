// Files the library writes (the diagnostic output, debug pictures) are created 0600 and
// never through a symbolic link.
#pragma once

#include <cstdio>

namespace Rastelle {

// Opens path for writing, truncated or appended to; nullptr when it cannot.
std::FILE* KTR_openPrivateFile(const char* path, bool append);

} // namespace Rastelle
