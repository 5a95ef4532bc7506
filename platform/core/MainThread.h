// Hops to the main thread. Views are touched only there: a worker hands the work over
// and, when it needs the result, waits for it. Called on the main thread (or before an
// application object exists) the work runs directly, so a synchronous hop never deadlocks
// on itself.
//
// Work handed over from other threads runs in the order it was handed over. A main thread
// that must wait for another thread (waitUntil) runs the work handed to it meanwhile, so
// that a thread which in turn waits for the main thread cannot deadlock with it.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>

namespace platform {

class MainThread {
public:
    static bool isCurrent();
    // Runs `work` on the main thread; waits for it to finish when `wait` is true.
    static void run(std::function<void()> work, bool wait = true);

    template <class Fn>
    static auto call(Fn&& fn) -> std::invoke_result_t<Fn>
    {
        using R = std::invoke_result_t<Fn>;
        if constexpr (std::is_void_v<R>) {
            run(std::function<void()>(std::forward<Fn>(fn)), true);
        } else {
            std::optional<R> result;
            run([&] { result.emplace(fn()); }, true);
            return std::move(*result);
        }
    }

    // Waits until `ready` answers true; it is asked again after every wake(). On the main
    // thread the work other threads hand over meanwhile runs inside the wait.
    static void waitUntil(const std::function<bool()>& ready);
    // Tells waitUntil that what its `ready` looks at may have changed.
    static void wake();
    // Called on a worker that makes things in the background (pictures for a preview): the
    // thread gives way to the others of the program, the main thread first, when the machine
    // is busy, so that the windows do not wait behind it. Nothing on the main thread.
    static void giveWayOnThisThread();
};

} // namespace platform
