/*
 * Hands a replay's entries to the game in order, using next_ as the position of the first one not
 * yet delivered. The caller feeds the current frame count before each frame, steps by
 * frameSeconds() and stops when Done says so. Entries never move back, so one player plays its
 * replay once.
 */
#include "platform/input/ReplayPlayer.h"

#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace velkor {

bool ReplayPlayer::Feed(long long frameCount, const CommandRunner& runCommand, std::string* error) {
    while (next_ < replay_.entries.size()) {
        const ReplayEntry& e = replay_.entries[next_];
        if (e.frame > frameCount) break;
        // An entry of frame 12 at count 14 can no longer be delivered on time. next_ stays where
        // it is, so feeding again at a later count fails the same way.
        if (e.frame < frameCount) {
            if (error)
                *error = "line " + std::to_string(e.line) + " was recorded at frame " +
                         std::to_string(e.frame) + " but the replay is at frame " +
                         std::to_string(frameCount) + ": the run no longer follows the recording";
            return false;
        }
        // Has to come before the entry is carried out: a command that runs frames calls Feed again
        // from inside, and would otherwise find itself as the next entry and run again.
        ++next_;
        switch (e.type) {
            case ReplayEntry::Type::Command:
                if (runCommand) runCommand(e.command);
                // A command that ran frames (load) fed what they were due itself: what comes
                // next belongs to a later frame.
                if (Time::frameCount != frameCount) return true;
                break;
            case ReplayEntry::Type::FrameTime:
                // Holds for the following frames too, until another such entry changes it.
                frameSeconds_ = e.frameSeconds;
                break;
            case ReplayEntry::Type::Input:
                Apply(e.event);
                break;
        }
    }
    return true;
}

long long ReplayPlayer::lastFrame() const {
    if (replay_.endFrames) return *replay_.endFrames;
    // An entry recorded at count 99 is handled by the next frame, which brings the count to 100,
    // hence the + 1.
    return replay_.entries.empty() ? 0 : replay_.entries.back().frame + 1;
}

bool ReplayPlayer::Done(long long frameCount) const {
    // Both halves are needed: the recorded run may have gone on for many frames after its last
    // input.
    return next_ >= replay_.entries.size() && frameCount >= lastFrame();
}

void ReplayPlayer::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    const Vector2 p{e.x, e.y};
    switch (e.kind) {
        case K::PointerDown:
            EventSystem::Current().PointerDown(e.code, p);
            break;
        case K::PointerMove:
            EventSystem::Current().PointerMove(e.code, p);
            break;
        case K::PointerUp:
            EventSystem::Current().PointerUp(e.code, p);
            break;
        case K::KeyDown:
            Keyboard::Press(e.text);
            break;
        case K::KeyUp:
            Keyboard::Release(e.text);
            break;
        case K::MouseDown:
            // The code is an index into ReplayFile's button names, so the cast relies on those
            // names being in MouseButton's order.
            Mouse::Press(static_cast<MouseButton>(e.code), p);
            break;
        case K::MouseUp:
            Mouse::Release(static_cast<MouseButton>(e.code), p);
            break;
        case K::MouseMove:
            Mouse::MoveTo(p);
            break;
        case K::GamepadConnected:
            Gamepad::SetConnected(e.on);
            break;
        case K::GamepadButton:
            Gamepad::SetButton(static_cast<GamepadButton>(e.code), e.on);
            break;
        case K::GamepadAxis:
            Gamepad::SetAxis(static_cast<GamepadAxis>(e.code), e.x);
            break;
        case K::Focus:
            // As the window does: on losing focus nothing stays held (the pointers' releases are
            // events of their own, recorded before this one).
            if (!e.on) {
                Keyboard::ReleaseAll();
                Mouse::ReleaseAll();
                Gamepad::ReleaseAll();
            }
            Application::SetFocused(e.on);
            break;
        case K::ScreenSize:
            // Width in code and height in x, as ReadEntry stores them.
            Screen::SetResolution(e.code, static_cast<int>(e.x));
            break;
    }
}

}  // namespace velkor
