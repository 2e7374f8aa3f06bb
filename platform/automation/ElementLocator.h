#pragma once
// Where a UI element is on the screen, for a driver outside the game (the browser test's fingers)
// that touches the screen itself instead of queuing pointer events.
//
// Locate(target, h, v) resolves a target as the script language writes it ("/Canvas/Home/PlayButton",
// "@Joystick") and answers in screen pixels (origin bottom-left, y up):
//   {"shown": bool, "centre": [x, y]}
// and for an element carrying an on-screen stick also where a finger lands and then holds for the
// stick to read (h, v), and what the stick reads now:
//   {"press": [x, y], "hold": [x, y], "value": [h, v], "pointer": id (-1 when nobody holds it)}
// A target that names nothing, or no UI element, gives {"error": why}. It only reads.

#include <string_view>

#include "platform/core/Value.h"

namespace velkor {

class ElementLocator {
   public:
    [[nodiscard]] static Json Locate(std::string_view target, float h = 0.0f, float v = 0.0f);
};

}  // namespace velkor
