/*
 * Loads libcurl on first use, looks up the listed functions by name and initialises it, keeping
 * either the function table or the reason for the failure. Both load() and functions() go through
 * loaded(), where call_once makes simultaneous first callers wait for a single attempt. The
 * outcome is kept, so a failed load is not tried again.
 */
#include "platform/net/CurlLibrary.h"

#include "platform/core/LoadedLibraries.h"

#include <mutex>

// The file name of the libcurl the build found (its soname), set by the build.
#ifndef LUMENO_CURL_LIBRARY
#error "LUMENO_CURL_LIBRARY names the libcurl to load"
#endif

namespace platform::curl {

namespace {

struct Loaded {
    Functions functions;
    QString problem;
};

const Loaded& loaded()
{
    static Loaded state;
    static std::once_flag once;
    std::call_once(once, [] {
        static LoadedLibraries library({ LUMENO_CURL_LIBRARY }, QStringLiteral("the network libraries"));
        Functions functions;
// One lookup for each listed name: curl_easy_init, for instance, fills functions.curl_easy_init.
#define LUMENO_CURL_FIND(name) library.resolve(functions.name, #name);
        LUMENO_CURL_FUNCTIONS(LUMENO_CURL_FIND)
#undef LUMENO_CURL_FIND
        state.problem = library.problem();
        if (!state.problem.isEmpty())
            return;
        const CURLcode initialised = functions.curl_global_init(CURL_GLOBAL_DEFAULT);
        if (initialised != CURLE_OK) {
            state.problem = QStringLiteral("the network libraries do not start: ")
                + QString::fromUtf8(functions.curl_easy_strerror(initialised));
            return;
        }
        // Published only once initialisation has worked; after a failure the shared table keeps
        // its null pointers.
        state.functions = functions;
    });
    return state;
}

} // namespace

bool load(QString* error)
{
    const Loaded& state = loaded();
    if (!state.problem.isEmpty() && error)
        *error = state.problem;
    return state.problem.isEmpty();
}

const Functions& functions()
{
    return loaded().functions;
}

} // namespace platform::curl
