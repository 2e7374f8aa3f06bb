/*
 * Keeps one controller's state in static tables that the setters write and the queries read at any
 * time. Both SetAxis, for triggers, and SetButton go through SetHeld, the one place where press
 * counts grow. Input given to the setters is reported to InputTap, if it listens, before the
 * tables change.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>

#include "platform/core/InputTap.h"

namespace velkor {

std::array<Gamepad::ButtonState, static_cast<size_t>(GamepadButton::Count)> Gamepad::buttons_{};

void Gamepad::SetConnected(bool connected) {
    // Compared before connected_ is overwritten, so repeating the same state reports nothing.
    if (InputTap::Listening() && connected != connected_)
        InputTap::Report(InputEvent::Of(InputEvent::Kind::GamepadConnected, 0, 0.0f, 0.0f, connected));
    // Press counts survive this, so the counts pollers have stored stay comparable after an
    // unplug.
    if (!connected) ReleaseAll();
    connected_ = connected;
}

void Gamepad::SetAxis(GamepadAxis axis, float value) {
    if (axis == GamepadAxis::Count) return;
    if (InputTap::Listening())
        InputTap::Report(InputEvent::Of(InputEvent::Kind::GamepadAxis, static_cast<int>(axis), value));
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // The report above carries the value as it came in; the table holds it clamped.
    value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    axes_[static_cast<size_t>(axis)] = value;
    if (!trigger) return;
    const GamepadButton b =
        axis == GamepadAxis::LeftTrigger ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger;
    // With the default point of 0.5 a trigger goes down at 0.5 and up below 0.4. At 0.45 neither
    // branch runs and it keeps its state.
    if (value >= triggerPressPoint)
        SetHeld(b, true);
    else if (value < triggerPressPoint * 0.8f)
        SetHeld(b, false);
}

void Gamepad::SetButton(GamepadButton button, bool down) {
    // The trigger buttons follow their axes only.
    if (button == GamepadButton::LeftTrigger || button == GamepadButton::RightTrigger ||
        button == GamepadButton::Count)
        return;
    if (InputTap::Listening())
        InputTap::Report(
            InputEvent::Of(InputEvent::Kind::GamepadButton, static_cast<int>(button), 0.0f, 0.0f, down));
    SetHeld(button, down);
}

void Gamepad::SetHeld(GamepadButton button, bool down) {
    ButtonState& b = buttons_[static_cast<size_t>(button)];
    // Only a change from up to down counts, so the repeated axis updates of a pulled trigger add
    // nothing.
    if (down && !b.held) ++b.presses;
    b.held = down;
}

void Gamepad::ReleaseAll() {
    axes_.fill(0.0f);
    for (ButtonState& b : buttons_) b.held = false;
}

void Gamepad::Reset() {
    ReleaseAll();
    buttons_ = {};
    connected_ = false;
    deadZone = 0.2f;
    triggerPressPoint = 0.5f;
}

float Gamepad::Axis(GamepadAxis axis) {
    return axis == GamepadAxis::Count ? 0.0f : axes_[static_cast<size_t>(axis)];
}

Vector2 Gamepad::ApplyDeadZone(Vector2 raw, float zone) {
    // The 0.99 cap keeps the divisor 1 - zone above zero.
    zone = std::clamp(zone, 0.0f, 0.99f);
    const float m = raw.magnitude();
    if (m <= zone) return {};
    // With zone 0.2 a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. The cap matters for a corner
    // such as (1, 1), whose length is about 1.41.
    const float scaled = std::min((m - zone) / (1.0f - zone), 1.0f);
    return raw * (scaled / m);
}

Vector2 Gamepad::LeftStick() {
    return ApplyDeadZone({Axis(GamepadAxis::LeftX), Axis(GamepadAxis::LeftY)}, deadZone);
}

Vector2 Gamepad::RightStick() {
    return ApplyDeadZone({Axis(GamepadAxis::RightX), Axis(GamepadAxis::RightY)}, deadZone);
}

bool Gamepad::IsHeld(GamepadButton button) {
    return button != GamepadButton::Count && buttons_[static_cast<size_t>(button)].held;
}

std::uint64_t Gamepad::Presses(GamepadButton button) {
    return button == GamepadButton::Count ? 0 : buttons_[static_cast<size_t>(button)].presses;
}

float Gamepad::FromRawAxis(int raw) {
    // -32768 / 32767 falls just below -1, hence the clamp.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace velkor
