#pragma once
// Runs the timed routines of every component in the frame steps where their waits end.

#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace velkor {

class Component;
struct ObjectControl;

class RoutineScheduler {
   public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns an empty handle if it ended right away.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);
    void Clear();

    // The routine step of the frame: next-frame, game-time, real-time, until and nested waits.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();
    void ResumeFixedUpdate();

    [[nodiscard]] size_t RunningCount() const;

   private:
    struct Entry {
        std::coroutine_handle<Routine::promise_type> handle;
        Component* owner = nullptr;
        std::shared_ptr<ObjectControl> ownerControl;
        std::shared_ptr<RoutineState> state;
        bool running = false;
    };
    enum class Phase { Frame, EndOfFrame, Fixed };
    void ResumePhase(Phase phase);
    void ResumeEntry(Entry& e);
    void Sweep();
    [[nodiscard]] bool OwnerGone(const Entry& e) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;
    bool needsSweep_ = false;         // some entry finished or was stopped
    bool endOfFrameWaiters_ = false;  // some entry may wait for the end of the frame
    bool fixedWaiters_ = false;       // some entry may wait for a fixed step  // > 0 while some routine runs:
                                      // finished entries are freed afterwards
};

}  // namespace velkor
