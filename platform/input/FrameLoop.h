#pragma once
// The windowed game loop. Each frame: forget last frame's key edges, pump the window's events, run
// one frame of the game with the real time since the previous frame, show it, and sleep until the
// next frame is due (FramePacer, at Application::targetFrameRate, 60 when unset).
//
// The step function gets the measured frame time in seconds; it normally calls
// Runtime::Step(seconds), whose PresentStep has the RenderSystem draw. A caller wanting
// reproducible game time (a windowed automation script) may ignore the measure and step by a fixed
// amount; the pacing stays the same. The first frame reports one frame period.
//
// Between the events and the step, a press of one of fullscreenKeys (F11 and Alt+Enter unless
// changed) switches the window in or out of desktop fullscreen.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input/FramePacer.h"
#include "platform/input/KeyChord.h"

namespace velkor {

class Window;

class FrameLoop {
   public:
    using StepFunction = std::function<void(float realDeltaSeconds)>;

    FrameLoop(Window& window, StepFunction step);

    // Runs one frame; false once the window asked to quit (the frame is then not run).
    bool RunFrame();
    // Frames run so far.
    [[nodiscard]] long long frames() const { return frames_; }
    // Seconds the last frame's work took (events, step and swap, without the sleep).
    [[nodiscard]] double lastWorkSeconds() const { return lastWork_; }

    // The chords that toggle fullscreen.
    std::vector<KeyChord> fullscreenKeys;

   private:
    Window& window_;
    StepFunction step_;
    FramePacer pacer_;
    double last_ = -1.0;
    double lastWork_ = 0.0;
    long long frames_ = 0;
    std::vector<std::uint64_t> fullscreenPresses_;
};

// Runs frames until the window is closed; returns the process exit code (0).
int RunWindowed(Window& window, const FrameLoop::StepFunction& step);

}  // namespace velkor
