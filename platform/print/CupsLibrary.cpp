#include "platform/print/CupsLibrary.h"

#include "platform/core/LoadedLibraries.h"

#include <QLoggingCategory>

// The file name of the libcups the build found (its soname), set by the build.
#ifndef LUMENO_CUPS_LIBRARY
#error "LUMENO_CUPS_LIBRARY names the libcups to load"
#endif

namespace platform::print::cups {

namespace {

Q_LOGGING_CATEGORY(lcCups, "lumeno.print.cups")

QString fill(Functions& functions)
{
    static LoadedLibraries library({ LUMENO_CUPS_LIBRARY }, QStringLiteral("the printing system's libraries"));
#define LUMENO_CUPS_FIND(name) library.resolve(functions.name, #name);
    LUMENO_CUPS_FUNCTIONS(LUMENO_CUPS_FIND)
#undef LUMENO_CUPS_FIND
    if (!library.isComplete())
        qCWarning(lcCups).noquote() << library.problem();
    return library.problem();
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

} // namespace platform::print::cups
