/*
 * Turns each co_await into data the scheduler can test. An await_suspend writes the wait's kind
 * into the coroutine's promise, adds a deadline, step count or predicate where the kind needs one,
 * and stamps the current frame. Nothing here resumes a routine; RoutineScheduler reads these
 * fields and does that.
 */
#include "platform/core/Routine.h"

#include <cstdio>
#include <exception>

#include "platform/core/Time.h"

namespace velkor {

void Routine::promise_type::unhandled_exception() noexcept {
    std::fputs("velkor: a routine threw an exception; game code must not throw\n", stderr);
    std::terminate();
}

void Routine::promise_type::MarkWaitSet() {
    // Frame-step waits other than nested ones need a later frame than this, so WaitForSeconds(0)
    // set in frame 10 ends in frame 11 at the earliest.
    waitFrame = Time::frameCount;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.kind = WaitKind::Seconds;
    p.until = Time::time + static_cast<double>(seconds);
    p.MarkWaitSet();
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.kind = WaitKind::RealSeconds;
    p.until = Time::realtimeSinceStartup + static_cast<double>(seconds);
    p.MarkWaitSet();
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().kind = WaitKind::NextFrame;
    h.promise().MarkWaitSet();
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().kind = WaitKind::EndOfFrame;
    h.promise().MarkWaitSet();
}

void WaitForFixedUpdate::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    h.promise().kind = WaitKind::FixedUpdate;
    // A step count, not a time: set at step 7, the wait is due once fixedStepCount reaches 8.
    h.promise().until = static_cast<double>(Time::fixedStepCount);
    h.promise().MarkWaitSet();
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.kind = WaitKind::Until;
    p.predicate = predicate;
    p.predicateValue = true;
    p.MarkWaitSet();
}

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.kind = WaitKind::Until;
    p.predicate = predicate;
    // WaitWhile shares the Until kind with WaitUntil and differs only in the result it waits for.
    p.predicateValue = false;
    p.MarkWaitSet();
}

}  // namespace velkor
