#pragma once
// The primary pointer of the tower mode, polled once a frame by whoever needs presses and releases
// anywhere on the screen (the archer's drag, the kill camera's tap). The mouse and each finger are
// pointers of the UI's event system (ids 0..99); the primary one is the lowest id that is down.
// A game controller stands in for it while no pointer is down: the right trigger presses, the right
// stick's vertical travel drags (stickPixelsPerSecond of drag at full tilt) and letting go of the
// trigger releases.
//
// Each owner keeps its own tracker, so "pressed this frame" means since that owner's last Poll.

#include "platform/math/Vector2.h"

class TowerPointer {
   public:
    static constexpr float stickPixelsPerSecond = 700.0f;

    // Reads the input of this frame; call once per frame, in Update.
    void Poll();

    [[nodiscard]] bool pressed() const { return pressed_; }    // went down since the last Poll
    [[nodiscard]] bool held() const { return held_; }          // is down now
    [[nodiscard]] bool released() const { return released_; }  // went up since the last Poll
    [[nodiscard]] velkor::Vector2 position() const { return position_; }
    // The press went down over an interface element (a button, a panel).
    [[nodiscard]] bool pressOverUi() const { return pressOverUi_; }
    [[nodiscard]] bool fromGamepad() const { return gamepad_; }

   private:
    bool pressed_ = false;
    bool held_ = false;
    bool released_ = false;
    bool pressOverUi_ = false;
    bool gamepad_ = false;
    int pointerId_ = -1;
    velkor::Vector2 position_;
};
