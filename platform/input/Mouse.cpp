/*
 * Keeps the pointer position and three buttons in static state, written by the event calls and
 * read by the queries. MoveTo, Press and Release report to InputTap before they change it. Press
 * counts outlast ReleaseAll and are cleared by Reset.
 */
#include "platform/input/Mouse.h"

#include "platform/core/InputTap.h"

namespace velkor {

namespace {

void Tell(InputEvent::Kind kind, MouseButton button, Vector2 p) {
    if (InputTap::Listening()) InputTap::Report(InputEvent::Of(kind, static_cast<int>(button), p.x, p.y));
}

}  // namespace

std::array<Mouse::ButtonState, 3> Mouse::buttons_{};

Mouse::ButtonState& Mouse::State(MouseButton button) {
    // The enum value is the index (Left 0, Right 1, Middle 2), so a new button needs a larger
    // array.
    return buttons_[static_cast<size_t>(button)];
}

void Mouse::MoveTo(Vector2 screenPosition) {
    // A move has no button; Left only fills the parameter.
    Tell(InputEvent::Kind::MouseMove, MouseButton::Left, screenPosition);
    position_ = screenPosition;
}

void Mouse::Press(MouseButton button, Vector2 screenPosition) {
    Tell(InputEvent::Kind::MouseDown, button, screenPosition);
    position_ = screenPosition;
    ButtonState& b = State(button);
    // A repeated down has already been reported and has moved the pointer, but the count and
    // pressPosition stay those of the first.
    if (b.held) return;
    b.held = true;
    ++b.presses;
    b.pressPosition = screenPosition;
}

void Mouse::Release(MouseButton button, Vector2 screenPosition) {
    Tell(InputEvent::Kind::MouseUp, button, screenPosition);
    position_ = screenPosition;
    State(button).held = false;
}

void Mouse::ReleaseAll() {
    for (ButtonState& b : buttons_) b.held = false;
}

void Mouse::Reset() {
    position_ = {};
    buttons_ = {};
}

bool Mouse::IsHeld(MouseButton button) {
    return State(button).held;
}

std::uint64_t Mouse::Presses(MouseButton button) {
    return State(button).presses;
}

Vector2 Mouse::PressPosition(MouseButton button) {
    return State(button).pressPosition;
}

}  // namespace velkor
