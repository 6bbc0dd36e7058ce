#pragma once
// Timed routines as C++20 coroutines. A Routine is started on a component (its owner) with
// Component::StartCoroutine; it runs at once up to its first wait, then resumes in the
// frame's routine step. Waits count scaled game time, so a time scale of 0 holds them.
// A routine ends with its owner's object (destroyed or deactivated) or StopAllCoroutines.
#include <exception>
#include <utility>

#include "runtime/core/Coroutine.h"

namespace qt {

class Routine {
public:
    struct promise_type {
        float waitSeconds = 0;  // set by the awaiter at each suspension
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// co_await WaitForSeconds(t): resume once t seconds of scaled game time have passed, and
// never in the frame that suspended.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame's routine step.
struct NextFrame : WaitForSeconds {
    NextFrame() : WaitForSeconds(0) {}
};

}  // namespace qt
