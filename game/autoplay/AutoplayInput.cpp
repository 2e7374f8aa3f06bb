#include "game/autoplay/AutoplayInput.h"

#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace VelkorProject {

using velkor::EventSystem;
using velkor::Joystick;
using velkor::Vector2;

namespace {

// Where a held pointer goes for the stick to read `value`: measured from the base as it stands now
// (a dynamic stick's base may have followed the finger since the press).
Vector2 HoldPoint(const Joystick& stick, Vector2 value) {
    velkor::RectTransform* base = stick.background.get();
    if (!base) return stick.GestureFor(value).hold;
    const Vector2 radius = base->GetScreenRect().size() * 0.5f;
    return base->GetScreenPivot() + Vector2{value.x * radius.x, value.y * radius.y};
}

}  // namespace

AutoplayInput::Finger* AutoplayInput::FingerOf(const Joystick& stick) {
    for (Finger& f : fingers_)
        if (f.down && f.stick.get() == &stick) return &f;
    return nullptr;
}

const AutoplayInput::Finger* AutoplayInput::FingerOf(const Joystick& stick) const {
    for (const Finger& f : fingers_)
        if (f.down && f.stick.get() == &stick) return &f;
    return nullptr;
}

bool AutoplayInput::Hold(Joystick& stick, Vector2 value) {
    if (Finger* f = FingerOf(stick)) {
        const int id = kFirstPointerId + static_cast<int>(f - fingers_.data());
        // Until the press has been handled the base is not under the finger yet.
        f->last = stick.pointerId() == id ? HoldPoint(stick, value) : stick.GestureFor(value).hold;
        f->value = value;
        EventSystem::Current().PointerMove(id, f->last);
        return true;
    }
    // A finger left on a stick that is gone (a scene reload) is lifted first.
    for (int i = 0; i < kFingers; ++i)
        if (fingers_[static_cast<size_t>(i)].down && !fingers_[static_cast<size_t>(i)].stick) Lift(i);
    for (size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        if (f.down) continue;
        const int id = kFirstPointerId + static_cast<int>(i);
        const velkor::StickGesture g = stick.GestureFor(value);
        EventSystem::Current().PointerDown(id, g.press);
        EventSystem::Current().PointerMove(id, g.hold);
        f.stick = &stick;
        f.down = true;
        f.last = g.hold;
        f.value = value;
        return true;
    }
    return false;
}

void AutoplayInput::Lift(int index) {
    Finger& f = fingers_[static_cast<size_t>(index)];
    if (!f.down) return;
    EventSystem::Current().PointerUp(kFirstPointerId + index, f.last);
    f = Finger{};
}

void AutoplayInput::Release(Joystick& stick) {
    if (Finger* f = FingerOf(stick)) Lift(static_cast<int>(f - fingers_.data()));
}

void AutoplayInput::Tap(Joystick& stick) {
    const Vector2 p = stick.GestureFor({0.0f, 0.0f}).press;
    EventSystem::Current().PointerDown(kTapPointerId, p);
    EventSystem::Current().PointerUp(kTapPointerId, p);
}

bool AutoplayInput::Click(const velkor::GameObject& element) {
    return EventSystem::Current().ClickCentre(&element, kTapPointerId);
}

bool AutoplayInput::IsHolding(const Joystick& stick) const {
    return FingerOf(stick) != nullptr;
}

Vector2 AutoplayInput::HeldValue(const Joystick& stick) const {
    const Finger* f = FingerOf(stick);
    return f ? f->value : Vector2{};
}

void AutoplayInput::ReleaseAll() {
    for (int i = 0; i < kFingers; ++i) Lift(i);
}

}  // namespace VelkorProject
