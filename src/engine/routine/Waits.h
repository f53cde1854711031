#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

// What a routine can co_await. Every wait except EndOfFrame resumes, at the earliest, in the
// next frame's routine pass (after Update), so a routine never spins within one frame.

// Seconds of game time: resumes on the first frame whose game time has reached the start of
// the wait plus `seconds`. Stands still while the time scale is 0. Zero or less: next frame.
struct WaitSeconds {
    float seconds = 0.0f;
};

namespace detail {
template <class F>
concept ConditionCallable =
    std::is_invocable_r_v<bool, F&> && !std::is_same_v<std::decay_t<F>, std::function<bool()>>;
}  // namespace detail

// Polled once every frame from the next one on, also while the time scale is 0; resumes in
// the frame it first answers true.
//
// A lambda written inside the co_await must capture by reference ([&], [this]): g++ 12 runs the
// destructors of a closure's captured values twice when the closure is a temporary of a
// co_await expression. Capturing the routine's locals by reference is safe, as the condition
// is only ever polled while the routine waits on it. A condition that must own values goes in
// a named std::function first.
struct WaitUntil {
    template <detail::ConditionCallable F>
    explicit WaitUntil(F&& condition) : condition(std::forward<F>(condition)) {
        static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                      "WaitUntil: capture by reference, or pass a named std::function");
    }
    explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}

    std::function<bool()> condition;
};

struct NextFrame {};

// After LateUpdate of this frame; awaited from an end-of-frame resume, of the next frame.
struct EndOfFrame {};

}  // namespace engine
