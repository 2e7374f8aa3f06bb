#pragma once
// Which keys are held, by name, fed by the window (SDL key names in lower case: "w", "space",
// "escape", "left shift", "return", "up") or by anything else that presses keys (automation).
// Edges are per frame: BeginFrame, called once at the start of each frame before new events,
// forgets the presses and releases of the frame before. Code that polls on its own rhythm (or runs
// where nobody calls BeginFrame, as headless scripts do) compares Presses instead: a count that
// grew since the last look is a new press, even one already released again.
//
// The table holds no SDL and works headless.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
    // How many times the key went down since start-up or the last Reset (repeats not counted).
    [[nodiscard]] static std::uint64_t Presses(std::string_view name);

    // Every key press since start-up or the last Reset, any key (a rebinding screen waits for the
    // count to grow and takes LastPressed).
    [[nodiscard]] static std::uint64_t AnyPresses() { return anyPresses_; }
    [[nodiscard]] static const std::string& LastPressed() { return lastPressed_; }

    static void Reset();

    // Lower case with '_' for a space ("Left_Shift" -> "left shift"), as the table stores names.
    [[nodiscard]] static std::string Normalise(std::string_view name);

   private:
    static inline std::unordered_set<std::string> held_;
    static inline std::unordered_set<std::string> pressed_;
    static inline std::unordered_set<std::string> released_;
    static inline std::unordered_map<std::string, std::uint64_t> presses_;
    static inline std::uint64_t anyPresses_ = 0;
    static inline std::string lastPressed_;
};

}  // namespace velkor
