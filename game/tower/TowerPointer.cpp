/*
 * Merges screen pointers and the controller's trigger into one tracked pointer, deriving press and
 * release by comparing the held state before and after each Poll.
 */
#include "game/tower/TowerPointer.h"

#include "platform/core/Time.h"
#include "platform/input/Gamepad.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

using namespace velkor;

namespace {
constexpr int kLastFingerId = 99;  // ids above belong to scripted clicks and sticks
}

void TowerPointer::Poll() {
    EventSystem& events = EventSystem::Current();
    const bool wasHeld = held_;
    pressed_ = released_ = false;

    // A pointer already followed stays the primary one until it lifts.
    if (held_)
        held_ = gamepad_ ? Gamepad::IsHeld(GamepadButton::RightTrigger) : events.IsPointerDown(pointerId_);
    // If the followed pointer lifts while another is down, tracking moves to that one within the
    // same Poll, and neither a release nor a press is reported.
    if (!held_) {
        for (int id = 0; id <= kLastFingerId; ++id) {
            if (!events.IsPointerDown(id)) continue;
            held_ = true;
            gamepad_ = false;
            pointerId_ = id;
            break;
        }
    }
    if (!held_ && Gamepad::IsConnected() && Gamepad::IsHeld(GamepadButton::RightTrigger)) {
        held_ = true;
        gamepad_ = true;
        pointerId_ = -1;
        // The trigger has no place on the screen, so a drag starts from the centre.
        position_ = {static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f};
    }

    if (held_ && !gamepad_) events.GetPointerPosition(pointerId_, position_);
    if (held_ && gamepad_)
        position_.y += Gamepad::RightStick().y * stickPixelsPerSecond * Time::unscaledDeltaTime;

    if (held_ && !wasHeld) {
        pressed_ = true;
        // Decided at the press and kept through the drag, even if the pointer later leaves the
        // element.
        pressOverUi_ = !gamepad_ && events.IsPointerOverGameObject(pointerId_);
    }
    if (!held_ && wasHeld) released_ = true;
}
