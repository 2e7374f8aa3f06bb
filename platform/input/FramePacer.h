#pragma once
// Frame pacing without vsync: a deadline one frame period after the last, slept towards so an idle
// menu does not spin a core. A frame that finishes late only shortens the next wait; one that is more
// than a whole period late (a stall, a loading hitch) starts a fresh schedule rather than rushing
// several frames through to catch up. The runtime clamps the game-time step after a stall on its own
// (Time::maximumDeltaTime).

namespace velkor {

class FramePacer {
   public:
    // The frame rate used when Application::targetFrameRate is unset (-1) or not positive.
    static constexpr int kDefaultFrameRate = 60;

    [[nodiscard]] static int EffectiveFrameRate(int targetFrameRate) {
        return targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
    }

    // Starts the schedule: the current frame began at `now` (seconds).
    void Start(double now) {
        deadline_ = now;
        started_ = true;
    }
    // How long to sleep, at `now` at the end of a frame, for the next frame to start on time.
    [[nodiscard]] double WaitAfterFrame(double now, int frameRate);

   private:
    double deadline_ = 0.0;
    bool started_ = false;
};

}  // namespace velkor
