// What every program of the application answers on its command line before it does anything
// else: --help (its usage, on standard output) and --version, each ending the program at once
// with status 0; a command line it cannot use is named on standard error with status 2.
#pragma once

#include <optional>

namespace platform {

class CommandLine {
public:
    CommandLine() = delete;

    static constexpr int kUsageError = 2;

    // When an argument before "--" is --help or --version: prints the usage (which ends with a
    // line break) or "<program> (Lumeno) <version>" on standard output and answers 0; otherwise
    // nothing happens and the answer is empty.
    static std::optional<int> answerStandardOptions(const char* program, int argc, char** argv, const char* usage);
    // "<program> (Lumeno) <version>" on standard output.
    static void printVersion(const char* program);
    // "<program>: <problem>" and the usage on standard error; answers kUsageError.
    static int refuse(const char* program, const char* problem, const char* usage);
};

} // namespace platform
