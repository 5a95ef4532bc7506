/*
 * Scans the arguments left to right, where the first recognised word settles the answer, and an
 * empty answer lets the caller carry on with its own parsing.
 */
#include "platform/core/CommandLine.h"

#include <cstdio>
#include <cstring>

namespace platform {

std::optional<int> CommandLine::answerStandardOptions(const char* program, int argc, char** argv, const char* usage)
{
    for (int i = 1; i < argc; ++i) {
        // Words after this are operands, so "-- --help" prints nothing.
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            printVersion(program);
            return 0;
        }
    }
    return std::nullopt;
}

void CommandLine::printVersion(const char* program)
{
    std::printf("%s (Lumeno) %s\n", program, LUMENO_VERSION);
}

int CommandLine::refuse(const char* program, const char* problem, const char* usage)
{
    // No line break is added after the usage, which brings its own.
    std::fprintf(stderr, "%s: %s\n%s", program, problem, usage);
    return kUsageError;
}

} // namespace platform
