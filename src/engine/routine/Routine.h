#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/routine/Waits.h"

namespace engine {

namespace detail {

enum class WaitKind : std::uint8_t { None, Seconds, Until, NextFrame, EndOfFrame };

// The wait a suspended routine asked for and the frame to resume for it: the innermost of a
// chain of awaited routines. One per started routine, shared by the routines it awaits.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    std::function<bool()> condition;
    std::coroutine_handle<> resumePoint;
};

}  // namespace detail

// A coroutine run by the RoutineRunner on a host component:
//
//     Routine Lamp::Blink(Ref<Light> light) {
//         while (true) {
//             co_await WaitSeconds{0.5f};
//             if (!light) co_return;  // the host is alive after every wait; others may not be
//             light->Toggle();
//         }
//     }
//     StartRoutine(*this, Blink(light));
//
// Calling the function only creates the routine; starting it runs it at once up to its first
// wait. It may co_await the waits of Waits.h or another Routine, which then runs at once and
// hands back when it ends (its exception, if any, rethrown at the co_await). Write routines as
// member functions of the host or as free functions taking Refs by value; never as capturing
// lambdas, whose captures die before the routine resumes.
//
// g++ 12 destroys twice the captured values of a lambda, and the members of a braced
// aggregate, that are temporaries of a co_await expression (co_await Next([r] {...}) or
// co_await Next(Pair{name, ref})): build such values in a statement of their own first.
class Routine {
  public:
    struct promise_type;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Holds a routine that has not been handed to a runner.
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    friend class RoutineRunner;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Routine(Handle handle) : handle_(handle) {}
    // Cleared before the frame goes, so code run by its destructors never sees it half gone.
    void Reset() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }

    Handle handle_;
};

struct Routine::promise_type {
    struct WaitAwaiter {
        detail::RoutineWait request;

        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle self) {
            detail::RoutineWait& wait = *self.promise().wait;
            wait = std::move(request);
            wait.resumePoint = self;
        }
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        Routine child;

        bool await_ready() const noexcept { return !child.handle_; }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            promise_type& inner = child.handle_.promise();
            inner.wait = parent.promise().wait;
            inner.parent = parent;
            return child.handle_;
        }
        void await_resume() {
            if (child.handle_ && child.handle_.promise().error)
                std::rethrow_exception(child.handle_.promise().error);
        }
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept {
            if (self.promise().parent) return self.promise().parent;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter await_transform(WaitSeconds w) {
        return {{detail::WaitKind::Seconds, w.seconds, nullptr, {}}};
    }
    WaitAwaiter await_transform(WaitUntil w) {
        return {{detail::WaitKind::Until, 0.0f, std::move(w.condition), {}}};
    }
    WaitAwaiter await_transform(NextFrame) { return {{detail::WaitKind::NextFrame, 0.0f, {}, {}}}; }
    WaitAwaiter await_transform(EndOfFrame) {
        return {{detail::WaitKind::EndOfFrame, 0.0f, {}, {}}};
    }
    ChildAwaiter await_transform(Routine child) { return {std::move(child)}; }

    detail::RoutineWait* wait = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;
};

}  // namespace engine
