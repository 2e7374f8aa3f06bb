#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning `Routine` that
// co_awaits one of the waits below; it is started with Component::StartCoroutine and resumed by the
// runtime on the game thread in the frame its wait ends.
//
//   Routine GameManager::Intro() {
//       co_await WaitForSeconds(2.0f);
//       ...
//   }

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace velkor {

enum class WaitKind { NextFrame, Seconds, RealSeconds, EndOfFrame, FixedUpdate, Until, Routine };

// Shared between the scheduler and every handle to the routine.
struct RoutineState {
    bool finished = false;
    bool stopRequested = false;
};

class RoutineHandle {
   public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    [[nodiscard]] bool IsRunning() const { return state_ && !state_->finished; }
    explicit operator bool() const { return state_ != nullptr; }
    [[nodiscard]] const std::shared_ptr<RoutineState>& State() const { return state_; }

    // Awaiting a handle waits until that routine has finished (or was stopped).
    [[nodiscard]] bool await_ready() const noexcept { return !IsRunning(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        auto& p = h.promise();
        p.kind = WaitKind::Routine;
        p.awaited = state_;
        p.MarkWaitSet();
    }
    void await_resume() const noexcept {}

   private:
    std::shared_ptr<RoutineState> state_;
};

class Routine {
   public:
    struct promise_type {
        WaitKind kind = WaitKind::NextFrame;
        double until = 0.0;
        long long waitFrame = -1;  // frame in which the current wait was set
        std::function<bool()> predicate;
        bool predicateValue = true;  // WaitUntil resumes when predicate() == predicateValue
        std::shared_ptr<RoutineState> awaited;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        void MarkWaitSet();
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    [[nodiscard]] std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

   private:
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct WaitBase {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time (does not advance while timeScale is 0).
struct WaitForSeconds : detail::WaitBase {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime : detail::WaitBase {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};

// Resumes in the routine step of the next frame.
struct NextFrame : detail::WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};

// Resumes at the end of the current frame, after late update and drawing.
struct WaitForEndOfFrame : detail::WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};

// Resumes after the next fixed step.
struct WaitForFixedUpdate : detail::WaitBase {
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};

// Resumes in the first routine step in which the predicate holds (checked from the next frame on).
struct WaitUntil : detail::WaitBase {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    [[nodiscard]] bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};

// Resumes once the predicate stops holding.
struct WaitWhile : detail::WaitBase {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    [[nodiscard]] bool await_ready() const { return !predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
};

}  // namespace velkor
