// Work on threads that are never joined (a thumbnail grid's loads, and those a bounded wait
// left behind). A process's end waits for it, for a bound: at exit the statics and the
// libraries' own globals go (an image reader's plugin list, a PDF renderer's settings), and a
// load still decoding then would touch what is gone.
#pragma once

#include <chrono>

namespace platform::WorkInFlight {

// Counts as running while it lives.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

int running();
// True once nothing runs; false when something still does after `bound`.
bool waitUntilNone(std::chrono::milliseconds bound);
// For the end of a program's main(), once everything is saved: returns when nothing runs
// within `bound`, otherwise ends the process with `status` without the statics' ends.
void endAtOnceIfStillRunning(int status, std::chrono::milliseconds bound);

} // namespace platform::WorkInFlight
