// The targets of a benchmark program: each is judged where its figure is printed, a missed
// one is remembered, and the program ends through targetsExitCode, which lists the missed
// targets on lines "MISSED: <target>" (scripts/run-benches gathers them) and makes the exit
// code non-zero, so that a missed target fails the run instead of passing unnoticed.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline std::vector<std::string>& missedTargets()
{
    static std::vector<std::string> missed;
    return missed;
}

// Judges one target; answers the word for the line that prints its figure.
inline const char* target(const std::string& what, bool met)
{
    if (!met)
        missedTargets().push_back(what);
    return met ? "met" : "NOT met";
}

// The exit code of the program: status when the run itself failed (non-zero), else 1 when a
// target was missed, else 0. Lists the missed targets.
inline int targetsExitCode(int status = 0)
{
    for (const auto& m : missedTargets())
        std::printf("MISSED: %s\n", m.c_str());
    std::fflush(stdout);
    if (status)
        return status;
    return missedTargets().empty() ? 0 : 1;
}

} // namespace bench
