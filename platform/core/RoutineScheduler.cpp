/*
 * Keeps suspended coroutines and resumes them when their waits end. Start takes the coroutine out
 * of its Routine and runs it to its first suspension; later the Resume calls walk the entries, one
 * phase at a time, and test what the waits stored in the promise. Stopping a routine just marks
 * its shared state, and Sweep destroys marked entries once no routine is running, so routines may
 * start or stop others, or themselves, from inside their own code.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace velkor {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    if (owner && (!owner->gameObject() || !owner->gameObject()->activeInHierarchy())) {
        Debug::LogError("routine not started: the object \"" +
                        (owner->gameObject() ? owner->gameObject()->name() : "") + "\" is inactive");
        h.destroy();
        return {};
    }
    auto e = std::make_unique<Entry>();
    e->handle = h;
    e->owner = owner;
    e->ownerControl = owner ? owner->Control() : nullptr;
    e->state = std::make_shared<RoutineState>();
    RoutineHandle handle(e->state);
    // This pointer outlives a growth of entries_, which the routine can cause by starting another
    // one, because the vector holds pointers to entries and not the entries themselves.
    Entry* raw = e.get();
    entries_.push_back(std::move(e));
    ResumeEntry(*raw);
    Sweep();
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!handle.State()) return;
    // Matched by shared state, so a handle to a routine already swept finds nothing and does no
    // harm.
    for (auto& e : entries_)
        if (e->state == handle.State()) e->state->stopRequested = true;
    needsSweep_ = true;
    Sweep();
}

void RoutineScheduler::StopAll(const Component* owner) {
    bool any = false;
    for (auto& e : entries_)
        if (e->owner == owner) {
            e->state->stopRequested = true;
            any = true;
        }
    if (!any) return;
    needsSweep_ = true;
    Sweep();
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) e->state->stopRequested = true;
    needsSweep_ = true;
    Sweep();
}

bool RoutineScheduler::OwnerGone(const Entry& e) const {
    if (!e.ownerControl) return false;
    // Tested before e.owner is followed, since that raw pointer may dangle once the owner is gone.
    // A disabled component on an active object does not count as gone, so its routines go on.
    if (!e.ownerControl->object) return true;
    GameObject* go = e.owner->gameObject();
    return !go || !go->activeInHierarchy();
}

void RoutineScheduler::ResumeEntry(Entry& e) {
    e.running = true;
    // A depth above zero holds Sweep back, so a routine that stops itself is not destroyed while
    // its own code runs.
    ++depth_;
    e.handle.resume();
    --depth_;
    e.running = false;
    if (e.handle.done()) {
        e.state->finished = true;
        needsSweep_ = true;
        return;
    }
    const WaitKind k = e.handle.promise().kind;
    if (k == WaitKind::EndOfFrame) endOfFrameWaiters_ = true;
    if (k == WaitKind::FixedUpdate) fixedWaiters_ = true;
}

void RoutineScheduler::ResumePhase(Phase phase) {
    if (phase == Phase::EndOfFrame) {
        if (!endOfFrameWaiters_) return;
        endOfFrameWaiters_ = false;  // set again by every routine that waits for it anew
    }
    if (phase == Phase::Fixed) {
        if (!fixedWaiters_) return;
        fixedWaiters_ = false;
    }
    // Routines started during the pass are appended past n. They have already run to their first
    // wait and are left to a later pass.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.state->finished || e.state->stopRequested) continue;
        if (OwnerGone(e)) {
            e.state->stopRequested = true;
            needsSweep_ = true;
            continue;
        }
        auto& p = e.handle.promise();
        bool due = false;
        switch (phase) {
            case Phase::EndOfFrame:
                due = p.kind == WaitKind::EndOfFrame;
                break;
            case Phase::Fixed:
                // A wait set earlier in the same step, say at step 7, still reads 7 < 7 here and
                // stays for the next step.
                due =
                    p.kind == WaitKind::FixedUpdate && static_cast<long long>(p.until) < Time::fixedStepCount;
                break;
            case Phase::Frame: {
                const bool later = p.waitFrame < Time::frameCount;
                switch (p.kind) {
                    case WaitKind::NextFrame:
                        due = later;
                        break;
                    case WaitKind::Seconds:
                        due = later && Time::time + Time::kEpsilon >= p.until;
                        break;
                    case WaitKind::RealSeconds:
                        due = later && Time::realtimeSinceStartup + Time::kEpsilon >= p.until;
                        break;
                    case WaitKind::Until:
                        due = later && p.predicate && p.predicate() == p.predicateValue;
                        break;
                    case WaitKind::Routine:
                        // Has no later-frame condition, so the waiter can resume in the same pass
                        // if the awaited routine ended earlier in it. A stopped routine counts as
                        // finished only after Sweep has marked it.
                        due = !p.awaited || p.awaited->finished;
                        break;
                    default:
                        break;
                }
                break;
            }
        }
        if (due) {
            // Cleared before resuming, because the routine may store its next wait in these same
            // fields.
            p.predicate = nullptr;
            p.awaited.reset();
            ResumeEntry(e);
        } else if (p.kind == WaitKind::EndOfFrame) {
            endOfFrameWaiters_ = true;
        } else if (p.kind == WaitKind::FixedUpdate) {
            // The flag was cleared at the start of a fixed pass; a waiter that is not due yet must
            // set it again or the next pass would return early.
            fixedWaiters_ = true;
        }
    }
    Sweep();
}

void RoutineScheduler::ResumeFrameWaits() {
    ResumePhase(Phase::Frame);
}
void RoutineScheduler::ResumeEndOfFrame() {
    ResumePhase(Phase::EndOfFrame);
}
void RoutineScheduler::ResumeFixedUpdate() {
    ResumePhase(Phase::Fixed);
}

void RoutineScheduler::Sweep() {
    if (depth_ > 0 || !needsSweep_) return;
    needsSweep_ = false;
    // Frames are destroyed only here, never while one of them runs.
    std::vector<std::unique_ptr<Entry>> dead;
    auto it = std::stable_partition(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) {
        return !(e->state->finished || e->state->stopRequested);
    });
    // Moved out before anything is destroyed, so that entries_ is already consistent when a
    // destructor calls Start or Stop. The stable partition keeps the survivors in starting order.
    for (auto j = it; j != entries_.end(); ++j) dead.push_back(std::move(*j));
    entries_.erase(it, entries_.end());
    for (auto& e : dead) {
        // Stopped routines become finished here too, which releases routines that await them.
        e->state->finished = true;
        e->handle.destroy();  // may run destructors that start or stop other routines
    }
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& e : entries_) n += (e->state->finished || e->state->stopRequested) ? 0 : 1;
    return n;
}

}  // namespace velkor
