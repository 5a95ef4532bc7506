// Where the hand-labelled photos of real people lie, found when a benchmark runs: the folder
// LUMENO_REAL_PEOPLE names, else "shared/faces/real-people" beside the clone or up to three
// folders further up (a clone made inside a folder of its own), looked for from the sources
// the program was built from, from the program itself and from the working folder. They are
// kept beside the project, not in it, so a path fixed when the build was set up misses them
// whenever the clone, the build or the photos are somewhere else by the time it runs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

struct RealPeopleFolder {
    std::string path;     // empty: not found
    std::string foundBy;  // how: the variable, or the folder it was found above
    std::string searched; // where it was looked for, for the message when it is not found
};

inline bool holdsRealPeople(const std::filesystem::path& folder)
{
    std::error_code e;
    return std::filesystem::is_regular_file(folder / "identities.tsv", e);
}

// `sourceDir`: the project's sources, as the build knows them.
inline RealPeopleFolder findRealPeopleFolder(const std::string& sourceDir)
{
    namespace fs = std::filesystem;
    RealPeopleFolder found;
    if (const char* named = std::getenv("LUMENO_REAL_PEOPLE"); named && *named) {
        // A folder named on purpose is used or reported missing, never quietly replaced.
        found.searched = named;
        if (holdsRealPeople(named))
            found.path = named, found.foundBy = "LUMENO_REAL_PEOPLE";
        return found;
    }
    std::vector<fs::path> starts;
    std::error_code e;
    if (!sourceDir.empty())
        starts.push_back(fs::weakly_canonical(sourceDir, e));
    const fs::path self = fs::read_symlink("/proc/self/exe", e);
    if (!e)
        starts.push_back(self.parent_path());
    if (const fs::path here = fs::current_path(e); !e)
        starts.push_back(here);
    for (const fs::path& start : starts) {
        fs::path at = start;
        for (int up = 0; up < 5 && !at.empty(); ++up) {
            const fs::path candidate = at / "shared" / "faces" / "real-people";
            found.searched += (found.searched.empty() ? "" : ", ") + candidate.string();
            if (holdsRealPeople(candidate)) {
                found.path = candidate.string();
                found.foundBy = "above " + start.string();
                return found;
            }
            if (at == at.parent_path())
                break;
            at = at.parent_path();
        }
    }
    return found;
}

} // namespace bench
