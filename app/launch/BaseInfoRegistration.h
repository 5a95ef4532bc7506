// Runs the catalog's base registration on a worker thread while the main thread keeps its
// event loop turning (timers, repaints, calls the worker hands to it) but drops the user's
// mouse, key and scroll input until the work is done. The main thread sleeps in its event
// loop meanwhile: nothing polls.
#pragma once

#include <functional>

class BaseInfoRegistration {
public:
    BaseInfoRegistration() = delete;

    // Returns when `work` has finished. Without an application object it runs inline.
    static void runDroppingUserInput(const std::function<void()>& work);
};
