/*
 * Drives the game frame by frame: RunWindowed builds a FrameLoop and calls RunFrame until it
 * returns false. RunFrame reads the clock at its start, for the step's delta time, and again after
 * the swap, for the sleep. The counts in fullscreenPresses_ pair up by index with fullscreenKeys.
 */
#include "platform/input/FrameLoop.h"

#include "platform/core/Application.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Window.h"

namespace velkor {

FrameLoop::FrameLoop(Window& window, StepFunction step) : window_(window), step_(std::move(step)) {
    for (const char* text : {"F11", "Alt+Enter"})
        if (auto chord = KeyChord::Parse(text)) fullscreenKeys.push_back(*chord);
    // Starting from the current counts keeps presses made before the loop existed from toggling.
    for (const KeyChord& k : fullscreenKeys) fullscreenPresses_.push_back(Keyboard::Presses(k.key));
}

bool FrameLoop::RunFrame() {
    const int rate = FramePacer::EffectiveFrameRate(Application::targetFrameRate);
    const double start = Window::Now();
    if (frames_ == 0) pacer_.Start(start);
    Keyboard::BeginFrame();
    if (!window_.PumpEvents()) return false;
    if (fullscreenPresses_.size() != fullscreenKeys.size()) {
        // The chords were changed: only presses from now on count.
        fullscreenPresses_.clear();
        for (const KeyChord& k : fullscreenKeys) fullscreenPresses_.push_back(Keyboard::Presses(k.key));
    }
    bool toggle = false;
    // PressedSince stands left of || so that it runs for each chord and updates its count, even
    // once toggle is true.
    for (size_t i = 0; i < fullscreenKeys.size(); ++i)
        toggle = fullscreenKeys[i].PressedSince(fullscreenPresses_[i]) || toggle;
    if (toggle) window_.SetFullscreen(!window_.fullscreen());
    // last_ is negative only until the first frame stores its start.
    const double dt = last_ < 0.0 ? 1.0 / static_cast<double>(rate) : start - last_;
    last_ = start;
    if (step_) step_(static_cast<float>(dt));
    window_.SwapBuffers();
    ++frames_;
    const double end = Window::Now();
    lastWork_ = end - start;
    Window::Sleep(pacer_.WaitAfterFrame(end, rate));
    return !window_.quitRequested();
}

int RunWindowed(Window& window, const FrameLoop::StepFunction& step) {
    FrameLoop loop(window, step);
    while (loop.RunFrame()) {
    }
    return 0;
}

}  // namespace velkor
