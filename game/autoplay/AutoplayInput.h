#pragma once
// The bot's fingers. Every action becomes pointer events queued in the UI event system, exactly as
// a player's touches arrive, so a disabled stick, a hidden screen or a covered button behaves for
// the bot as it does for a player. Events are handled in the input step of the next frame.
//
// Each held stick has its own pointer, taken from a small fixed range apart from the mouse (0),
// script clicks (100) and script sticks (200 up); the pointer of a stick is lifted only by Release,
// ReleaseAll or when the stick is gone.

#include <array>

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"

namespace velkor {
class GameObject;
class Joystick;
}  // namespace velkor

namespace VelkorProject {

class AutoplayInput {
   public:
    static constexpr int kFirstPointerId = 400;
    static constexpr int kFingers = 6;
    // Clicks and taps use this pointer; it is down and up within one input step.
    static constexpr int kTapPointerId = kFirstPointerId + kFingers;

    // Presses the stick (first call) and holds the pointer where the stick reads `value` (each
    // component in -1..1). Later calls move the held pointer. False when no finger is free.
    bool Hold(velkor::Joystick& stick, velkor::Vector2 value);
    // Lifts the stick's pointer where it is; nothing when the stick is not held by the bot.
    void Release(velkor::Joystick& stick);
    // Press and lift at the stick's press point in the same frame: a tap, never seen as aiming.
    void Tap(velkor::Joystick& stick);
    // A press and release at the centre of the element; false when it cannot be clicked.
    bool Click(const velkor::GameObject& element);

    [[nodiscard]] bool IsHolding(const velkor::Joystick& stick) const;
    // The value the bot last asked the stick to read; zero when not held.
    [[nodiscard]] velkor::Vector2 HeldValue(const velkor::Joystick& stick) const;
    // Lifts every held pointer; pointers of sticks that are gone are lifted where they were.
    void ReleaseAll();

   private:
    struct Finger {
        velkor::Ref<velkor::Joystick> stick;
        bool down = false;
        velkor::Vector2 last;   // screen position of the pointer
        velkor::Vector2 value;  // what the stick was asked to read
    };
    Finger* FingerOf(const velkor::Joystick& stick);
    [[nodiscard]] const Finger* FingerOf(const velkor::Joystick& stick) const;
    void Lift(int index);

    std::array<Finger, kFingers> fingers_{};
};

}  // namespace VelkorProject
