// A start that finds a running Lumeno that does not answer its request. With a screen, a
// window says so within moments and keeps waiting: the user may wait, end that Lumeno (it is
// asked to end, then killed when it does not), or quit this start (the safe answer, which
// Return and Escape take). Without one, a note on standard error, and the start gives up after
// kWithoutWindowMs. A signal ends the wait at once either way.
#pragma once

#include "app/LaunchArguments.h"

namespace NotAnsweringWindow {

// Waits on `handOver` (kNotAnswering) and gives it back as it then stands: kHanded,
// kNoInstance (the instance went: this start goes on as the instance), kRefused, kQuitAsked,
// or kNotAnswering when the user quit or the wait without a window ran out.
void wait(HandOver& handOver, bool withWindow);

inline constexpr int kWithoutWindowMs = 8000;

} // namespace NotAnsweringWindow
