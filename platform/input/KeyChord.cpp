/*
 * Turns chord text into a KeyChord and tests chords against the Keyboard table. Parse splits the
 * text at '+', brings each part to the table's spelling with Keyboard::Normalise, and reads all
 * parts but the last as modifiers. Later, PressedSince compares the key's press count with the one
 * its caller keeps, and ModifiersHeld checks the four modifiers.
 */
#include "platform/input/KeyChord.h"

#include <array>
#include <cctype>
#include <vector>

#include "platform/input/Keyboard.h"

namespace velkor {

namespace {

enum class Modifier { Alt, Ctrl, Shift, Gui };

std::optional<Modifier> ModifierNamed(const std::string& name) {
    if (name == "alt" || name == "option") return Modifier::Alt;
    if (name == "ctrl" || name == "control") return Modifier::Ctrl;
    if (name == "shift") return Modifier::Shift;
    if (name == "gui" || name == "super" || name == "cmd" || name == "win" || name == "meta")
        return Modifier::Gui;
    return std::nullopt;
}

// The Keyboard table's names of the two keys of a modifier.
std::array<const char*, 2> KeysOf(Modifier m) {
    switch (m) {
        case Modifier::Alt:
            return {"left alt", "right alt"};
        case Modifier::Ctrl:
            return {"left ctrl", "right ctrl"};
        case Modifier::Shift:
            return {"left shift", "right shift"};
        case Modifier::Gui:
            return {"left gui", "right gui"};
    }
    return {"", ""};
}

bool Held(Modifier m) {
    const auto keys = KeysOf(m);
    return Keyboard::IsHeld(keys[0]) || Keyboard::IsHeld(keys[1]);
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

std::optional<KeyChord> KeyChord::Parse(std::string_view text, std::string* error) {
    // Fills `error` only if the caller passed one, and returns nullopt so that each check can
    // return the result directly.
    auto fail = [&](const std::string& why) -> std::optional<KeyChord> {
        if (error) *error = "key \"" + std::string(text) + "\": " + why;
        return std::nullopt;
    };
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        const size_t plus = text.find('+', at);
        // Without a further '+', plus is npos and substr takes the rest of the text. "Alt + Enter"
        // gives "alt" and "enter"; a trailing '+' gives an empty last part, rejected below as a
        // missing key.
        parts.push_back(
            Keyboard::Normalise(Trimmed(text.substr(at, plus == std::string_view::npos ? plus : plus - at))));
        if (plus == std::string_view::npos) break;
        at = plus + 1;
    }
    KeyChord chord;
    // Stops before the last part, which is the key. The loop above pushes at least one part, so
    // parts.back() is valid even for empty text.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i].empty()) return fail("an empty part");
        const std::optional<Modifier> m = ModifierNamed(parts[i]);
        if (!m) return fail("\"" + parts[i] + "\" is not a modifier (alt, ctrl, shift, gui)");
        // Points at the chord's own field, so one test and one assignment serve all four modifiers
        // and catch "ctrl+control" as a repeat.
        bool* flag = *m == Modifier::Alt     ? &chord.alt
                     : *m == Modifier::Ctrl  ? &chord.ctrl
                     : *m == Modifier::Shift ? &chord.shift
                                             : &chord.gui;
        if (*flag) return fail("\"" + parts[i] + "\" is given twice");
        *flag = true;
    }
    std::string key = parts.back();
    if (key.empty()) return fail("no key after the modifiers");
    if (ModifierNamed(key)) return fail("a modifier alone is not a key");
    // Keyboard looks names up exactly, so an alias left in place would never match a press of
    // "return" or "escape".
    if (key == "enter") key = "return";
    if (key == "esc") key = "escape";
    chord.key = std::move(key);
    return chord;
}

// The order does not depend on how the chord was written: "shift+ctrl+f" comes back as
// "Ctrl+Shift+F". Parse reads the result back, since it folds case.
std::string KeyChord::ToString() const {
    std::string s;
    if (ctrl) s += "Ctrl+";
    if (alt) s += "Alt+";
    if (shift) s += "Shift+";
    if (gui) s += "Gui+";
    std::string k = key;
    if (!k.empty()) k[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
    return s + k;
}

bool KeyChord::ModifiersHeld() const {
    // Comparing with == also rejects extra modifiers, not just missing ones.
    return Held(Modifier::Alt) == alt && Held(Modifier::Ctrl) == ctrl && Held(Modifier::Shift) == shift &&
           Held(Modifier::Gui) == gui;
}

bool KeyChord::PressedSince(std::uint64_t& seenPresses) const {
    const std::uint64_t now = Keyboard::Presses(key);
    const bool fresh = now > seenPresses;
    // Updated even when the modifiers do not match, so a press made without them is used up and
    // cannot fire once they go down. Several presses since the last look give a single true.
    seenPresses = now;
    return fresh && ModifiersHeld();
}

}  // namespace velkor
