// Hops to the main thread. Views are touched only there: a worker hands the work over
// and, when it needs the result, waits for it. Called on the main thread (or before an
// application object exists) the work runs directly, so a synchronous hop never deadlocks
// on itself.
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
};

} // namespace platform
