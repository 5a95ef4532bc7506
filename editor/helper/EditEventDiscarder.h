// Drops the mouse, key and wheel input that is waiting to be handled: after an undo or a drop
// the page has changed under the pointer, and clicks given while the step ran must not act
// on it. The other pending events (painting, timers) are handled meanwhile. Main thread.
#pragma once

class EditEventDiscarder {
public:
    EditEventDiscarder() = delete;
    static void discardPendingInputEvents();
};
