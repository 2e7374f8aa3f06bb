#pragma once
// Which keys are held, by name, fed by the window (SDL key names in lower case: "w", "space",
// "escape", "left shift", "return", "up") or by anything else that presses keys (automation).
// Edges are per frame: BeginFrame, called once at the start of each frame before new events,
// forgets the presses and releases of the frame before.
//
// The table holds no SDL and works headless.

#include <string>
#include <string_view>
#include <unordered_set>

namespace velkor {

class Keyboard {
   public:
    static void Press(std::string_view name);
    static void Release(std::string_view name);
    // Lets go of every key (focus lost: the window will not hear the releases).
    static void ReleaseAll();
    static void BeginFrame();

    [[nodiscard]] static bool IsHeld(std::string_view name);
    // Went down / up during the current frame.
    [[nodiscard]] static bool WasPressed(std::string_view name);
    [[nodiscard]] static bool WasReleased(std::string_view name);

    static void Reset();

    // Lower case, as the table stores names.
    [[nodiscard]] static std::string Normalise(std::string_view name);

   private:
    static inline std::unordered_set<std::string> held_;
    static inline std::unordered_set<std::string> pressed_;
    static inline std::unordered_set<std::string> released_;
};

}  // namespace velkor
