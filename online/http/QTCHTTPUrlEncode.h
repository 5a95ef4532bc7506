// Form encoding of bytes: letters, digits, "-", "." and "_" stay, a space becomes "+", every
// other byte "%XX" in upper-case hexadecimal.
#pragma once

#include <QString>

void QTCHTTPUrlEncode(const char* source, int32_t count, QString* out);
