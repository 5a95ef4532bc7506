#include "platform/net/CurlLibrary.h"

#include "platform/core/LoadedLibraries.h"

// The file name of the libcurl the build found (its soname), set by the build.
#ifndef LUMENO_CURL_LIBRARY
#error "LUMENO_CURL_LIBRARY names the libcurl to load"
#endif

namespace platform::curl {

namespace {

QString fill(Functions& functions)
{
    static LoadedLibraries library({ LUMENO_CURL_LIBRARY }, QStringLiteral("the network libraries"));
#define LUMENO_CURL_FIND(name) library.resolve(functions.name, #name);
    LUMENO_CURL_FUNCTIONS(LUMENO_CURL_FIND)
#undef LUMENO_CURL_FIND
    if (!library.isComplete())
        return library.problem();
    const CURLcode initialised = functions.curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        return QStringLiteral("the network libraries do not start: ") + QString::fromUtf8(functions.curl_easy_strerror(initialised));
    return QString();
}

const LoadedFunctions<Functions>& loaded()
{
    static const LoadedFunctions<Functions> state(&fill);
    return state;
}

} // namespace

bool load(QString* error)
{
    return loaded().load(error);
}

const Functions& functions()
{
    return loaded().functions();
}

} // namespace platform::curl
