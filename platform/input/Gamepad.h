#pragma once
// One game controller, fed by the window from SDL's game-controller events (or by tests and tools),
// read by the game's control mappings. The window opens every controller that is plugged in and
// reports the one that came first; when it is unplugged the next one takes over.
//
// Stick axes read -1..1 with x to the right and y up (SDL's y points down; the window flips it),
// triggers 0..1. A resting stick never reads exactly 0, so LeftStick / RightStick apply a radial
// dead zone: deflections up to deadZone read 0 and the rest of the travel is stretched back to 0..1,
// so the value grows smoothly from the edge of the dead zone instead of jumping. The triggers also
// act as buttons (LeftTrigger / RightTrigger): down from triggerPressPoint, up again below 80 % of
// it, so a trigger resting near the point does not chatter.
//
// Presses counts the downs of each button since start-up or the last Reset, so a poller notices a
// press that was released again before it looked. The table holds no SDL and works headless.

#include <array>
#include <cstdint>

#include "platform/math/Vector2.h"

namespace velkor {

enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    LeftTrigger,
    RightTrigger,
    Count
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

class Gamepad {
   public:
    // Fraction of a stick's travel, around its centre, that reads as rest.
    static inline float deadZone = 0.2f;
    static inline float triggerPressPoint = 0.5f;

    static void SetConnected(bool connected);
    [[nodiscard]] static bool IsConnected() { return connected_; }

    // Sticks -1..1 (y up), triggers 0..1; values outside are clamped.
    static void SetAxis(GamepadAxis axis, float value);
    static void SetButton(GamepadButton button, bool down);
    // Every button up and every axis at rest (focus lost or controller gone).
    static void ReleaseAll();
    // ReleaseAll, the press counts forgotten, disconnected, the default dead zone and trigger point.
    static void Reset();

    // The raw value of an axis.
    [[nodiscard]] static float Axis(GamepadAxis axis);
    // The sticks with the dead zone applied: length 0..1.
    [[nodiscard]] static Vector2 LeftStick();
    [[nodiscard]] static Vector2 RightStick();
    [[nodiscard]] static bool IsHeld(GamepadButton button);
    [[nodiscard]] static std::uint64_t Presses(GamepadButton button);

    // The radial dead zone on its own: |raw| <= zone reads 0, beyond it (|raw| - zone) / (1 - zone)
    // along raw's direction, never longer than 1.
    [[nodiscard]] static Vector2 ApplyDeadZone(Vector2 raw, float zone);
    // An SDL axis reading (-32768..32767) as -1..1.
    [[nodiscard]] static float FromRawAxis(int raw);

   private:
    struct ButtonState {
        bool held = false;
        std::uint64_t presses = 0;
    };
    static void SetHeld(GamepadButton button, bool down);

    static inline bool connected_ = false;
    static inline std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes_{};
    static std::array<ButtonState, static_cast<size_t>(GamepadButton::Count)> buttons_;
};

}  // namespace velkor
