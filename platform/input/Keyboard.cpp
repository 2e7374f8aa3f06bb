/*
 * Keeps key state in static sets and counters, with each name passed through Normalise so that
 * callers may use any case. Press and Release update held_ and record a frame edge in pressed_ or
 * released_. BeginFrame clears only those edges; held keys and press counts live on.
 */
#include "platform/input/Keyboard.h"

#include <cctype>

#include "platform/core/InputTap.h"

namespace velkor {

std::string Keyboard::Normalise(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        // Scripts name keys in one word: "left_shift" is the window's "Left Shift".
        c = c == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

void Keyboard::Press(std::string_view name) {
    std::string key = Normalise(name);
    if (key.empty()) return;
    // Auto-repeat sends more downs for a held key: not new presses.
    if (!held_.insert(key).second) return;
    if (InputTap::Listening())
        InputTap::Report(InputEvent::Of(InputEvent::Kind::KeyDown, 0, 0.0f, 0.0f, false, key));
    ++presses_[key];
    ++anyPresses_;
    lastPressed_ = key;
    // Moved from last, because the report, the count and lastPressed_ above still need the name.
    pressed_.insert(std::move(key));
}

void Keyboard::Release(std::string_view name) {
    std::string key = Normalise(name);
    // A release of a key that is not held stops here and leaves no edge.
    if (held_.erase(key) == 0) return;
    if (InputTap::Listening())
        InputTap::Report(InputEvent::Of(InputEvent::Kind::KeyUp, 0, 0.0f, 0.0f, false, key));
    released_.insert(std::move(key));
}

void Keyboard::ReleaseAll() {
    // Recorded before held_ is cleared, so WasReleased sees these keys too. Unlike Release, this
    // reports nothing to InputTap.
    for (const std::string& k : held_) released_.insert(k);
    held_.clear();
}

void Keyboard::BeginFrame() {
    pressed_.clear();
    released_.clear();
}

bool Keyboard::IsHeld(std::string_view name) {
    return held_.count(Normalise(name)) > 0;
}
bool Keyboard::WasPressed(std::string_view name) {
    return pressed_.count(Normalise(name)) > 0;
}
bool Keyboard::WasReleased(std::string_view name) {
    return released_.count(Normalise(name)) > 0;
}

std::uint64_t Keyboard::Presses(std::string_view name) {
    // find, unlike operator[], does not add an entry for a key that was never pressed.
    auto it = presses_.find(Normalise(name));
    return it == presses_.end() ? 0 : it->second;
}

void Keyboard::Reset() {
    held_.clear();
    presses_.clear();
    anyPresses_ = 0;
    lastPressed_.clear();
    pressed_.clear();
    released_.clear();
}

}  // namespace velkor
