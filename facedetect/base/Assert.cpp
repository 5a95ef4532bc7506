/*
 * Hands text, file and line unformatted to KTR_CAssertionException and throws it; the variable
 * arguments are never read.
 */
#include "facedetect/base/Assert.h"

#include "facedetect/base/Exceptions.h"

namespace Rastelle {

void KTR_assertRaise_s(bool condition, const char* file, int line, const char* text, ...)
{
    if (condition)
        return;
    throw KTR_CAssertionException(text, file, line);
}

void KTR_unexpectedExecution_s(const char* file, int line, const char* text, ...)
{
    throw KTR_CAssertionException(text, file, line);
}

} // namespace Rastelle
