#pragma once
// A key with the modifiers that must be held with it, written as players and settings files write
// them: "F11", "Alt+Enter", "ctrl+shift+F". Parts are joined by '+', the key comes last, case does
// not matter. Modifiers are Alt, Ctrl (Control), Shift and Gui (Super, Cmd, Win); either side's key
// counts. Key names are the Keyboard table's (SDL's names in lower case), with the aliases "enter"
// for "return" and "esc" for "escape".
//
// A chord is pressed when its key goes down while exactly its modifiers are held: Alt+Enter does
// not fire on Ctrl+Alt+Enter, and a plain F11 does not fire on Shift+F11. PressedSince works on
// Keyboard's press counts, so it sees presses from the window and from automation alike, between
// frame edges or not.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkor {

struct KeyChord {
    std::string key;  // as the Keyboard table names it
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool gui = false;

    // Nullopt with a reason in `error` for an empty part, an unknown modifier, a modifier as the
    // key, or a modifier given twice.
    [[nodiscard]] static std::optional<KeyChord> Parse(std::string_view text, std::string* error = nullptr);
    // "Alt+Return": the modifiers in a fixed order, then the key.
    [[nodiscard]] std::string ToString() const;

    // True when exactly this chord's modifiers are held now.
    [[nodiscard]] bool ModifiersHeld() const;
    // True when the key went down since `seenPresses` (Keyboard::Presses of the key when last
    // asked; updated) and the modifiers are held now.
    [[nodiscard]] bool PressedSince(std::uint64_t& seenPresses) const;

    bool operator==(const KeyChord&) const = default;
};

}  // namespace velkor
