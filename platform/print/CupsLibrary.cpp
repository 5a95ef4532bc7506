/*
 * Loads libcups on first demand and keeps a table of its functions for the life of the process.
 * load() and functions() both go through loaded(), whose once-flag makes concurrent first calls
 * wait for one attempt and share its result.
 */
#include "platform/print/CupsLibrary.h"

#include "platform/core/LoadedLibraries.h"

#include <QLoggingCategory>

#include <mutex>

// The file name of the libcups the build found (its soname), set by the build.
#ifndef LUMENO_CUPS_LIBRARY
#error "LUMENO_CUPS_LIBRARY names the libcups to load"
#endif

namespace platform::print::cups {

namespace {

Q_LOGGING_CATEGORY(lcCups, "lumeno.print.cups")

struct Loaded {
    Functions functions;
    QString problem;
};

const Loaded& loaded()
{
    static Loaded state;
    static std::once_flag once;
    std::call_once(once, [] {
        static LoadedLibraries library({ LUMENO_CUPS_LIBRARY }, QStringLiteral("the printing system's libraries"));
        // Filled locally and copied to the shared state only when nothing is missing, so a failed
        // load leaves null pointers, not a half-filled table.
        Functions functions;
#define LUMENO_CUPS_FIND(name) library.resolve(functions.name, #name);
        LUMENO_CUPS_FUNCTIONS(LUMENO_CUPS_FIND)
#undef LUMENO_CUPS_FIND
        state.problem = library.problem();
        if (state.problem.isEmpty())
            state.functions = functions;
        else
            qCWarning(lcCups).noquote() << state.problem;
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

} // namespace platform::print::cups
