// Watches a start until its first window is up: a start that has shown nothing after a while
// says on the error output which of its steps it is waiting in (every 20 s, with the time
// waited), so that a start that seems never to come is never silent. Steps are named by the
// start as it goes; a window shown, a background job started or the start refused ends the
// watch. Any thread may name a step; begin() and end() belong to the main thread.
#pragma once

#include <chrono>

namespace StartWatch {

// Starts the watch; `step` names the first step. Once per process. LUMENO_START_WATCH_MS sets
// the interval (for tests).
void begin(const char* step);
// The step the start is in now: a string that lives as long as the program.
void step(const char* step);
// The first window is up (or the start ended another way): the watch stops.
void end();
// How long a start waits before it says so, and again between two notes.
void setInterval(std::chrono::milliseconds interval);

} // namespace StartWatch
