#pragma once
// The mouse pointer and its three buttons, fed by the window (or by tests and tools) and read by
// anything that wants more of the mouse than the UI does. The UI itself gets the left button as
// pointer 0 from the window; this table also holds the right and middle buttons, which the UI never
// sees.
//
// Positions are screen pixels, origin bottom-left, y up (as EventSystem speaks). Presses counts the
// downs of each button since start-up or the last Reset, so a poller notices a press that was
// released again before it looked. The table holds no SDL and works headless.

#include <array>
#include <cstdint>

#include "platform/math/Vector2.h"

namespace velkor {

enum class MouseButton { Left, Right, Middle };

class Mouse {
   public:
    static void MoveTo(Vector2 screenPosition);
    // A press or release also moves the pointer there. A second press of a held button is ignored,
    // as is the release of a button that is not held.
    static void Press(MouseButton button, Vector2 screenPosition);
    static void Release(MouseButton button, Vector2 screenPosition);
    // Lets go of every button where the pointer is (focus lost: the releases will not arrive).
    static void ReleaseAll();
    static void Reset();

    [[nodiscard]] static Vector2 position() { return position_; }
    [[nodiscard]] static bool IsHeld(MouseButton button);
    [[nodiscard]] static std::uint64_t Presses(MouseButton button);
    // Where the button last went down.
    [[nodiscard]] static Vector2 PressPosition(MouseButton button);

   private:
    struct ButtonState {
        bool held = false;
        std::uint64_t presses = 0;
        Vector2 pressPosition;
    };
    static ButtonState& State(MouseButton button);

    static inline Vector2 position_;
    static std::array<ButtonState, 3> buttons_;
};

}  // namespace velkor
