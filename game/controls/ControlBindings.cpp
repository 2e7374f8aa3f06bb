/*
 * Keeps a table of input names, two per action and device, and moves it to and from the saved
 * settings. Load lays the saved slots over Defaults, Bind edits the table in memory, and Save
 * writes it out and raises the shared version, by which holders of a copy notice the change. Names
 * are stored as text; the tables at the top turn them into buttons and labels.
 */
#include "game/controls/ControlBindings.h"

#include <cctype>

#include "game/progression/SavedKeys.h"
#include "platform/input/Keyboard.h"

namespace VelkorProject {

using velkor::GamepadButton;

namespace {

// The id becomes part of each saved key, so changing one cuts players off from their saved
// bindings; the label is for display and can change freely.
struct ActionInfo {
    std::string_view id;
    std::string_view label;
};

// Indexed by the ControlAction value, so the rows must stay in the order of the enum. The compiler
// checks that there are not too many rows, not their order.
constexpr std::array<ActionInfo, ControlBindings::kActionCount> kActions{{
    {"MoveUp", "Move up"},
    {"MoveDown", "Move down"},
    {"MoveLeft", "Move left"},
    {"MoveRight", "Move right"},
    {"NormalAttack", "Attack"},
    {"TripleAttack", "Triple shot"},
    {"PowerAttack", "Power shot"},
    {"Dive", "Dive"},
    {"Boost", "Speed boost"},
    {"HealthItem", "Health"},
    {"ShieldItem", "Shield"},
    {"BrahmastraItem", "Brahmastra"},
    {"Pause", "Pause"},
}};

struct PadInfo {
    GamepadButton button;
    std::string_view name;
    std::string_view label;
};

// Searched by name or by button, so the order of rows is free. The name is what gets saved and
// compared; the label is only shown.
constexpr std::array<PadInfo, static_cast<size_t>(GamepadButton::Count)> kPads{{
    {GamepadButton::A, "a", "A"},
    {GamepadButton::B, "b", "B"},
    {GamepadButton::X, "x", "X"},
    {GamepadButton::Y, "y", "Y"},
    {GamepadButton::Back, "back", "Back"},
    {GamepadButton::Guide, "guide", "Guide"},
    {GamepadButton::Start, "start", "Start"},
    {GamepadButton::LeftStick, "left stick", "L3"},
    {GamepadButton::RightStick, "right stick", "R3"},
    {GamepadButton::LeftShoulder, "left shoulder", "LB"},
    {GamepadButton::RightShoulder, "right shoulder", "RB"},
    {GamepadButton::DPadUp, "dpad up", "D-pad up"},
    {GamepadButton::DPadDown, "dpad down", "D-pad down"},
    {GamepadButton::DPadLeft, "dpad left", "D-pad left"},
    {GamepadButton::DPadRight, "dpad right", "D-pad right"},
    {GamepadButton::LeftTrigger, "left trigger", "LT"},
    {GamepadButton::RightTrigger, "right trigger", "RT"},
}};

// The window keeps these for itself (fullscreen, docs/rendering.md).
bool WindowKey(std::string_view key) {
    // Compares exact spellings, so the key must already be normalised, as Bind does before asking.
    return key == "f11" || key == "return" || key == "left alt" || key == "right alt";
}

const SavedKey& SavedRow(ControlBindings::Device d, int index) {
    if (d == ControlBindings::Device::Key)
        return index == 0 ? SavedKeys::BindingKey1 : SavedKeys::BindingKey2;
    return index == 0 ? SavedKeys::BindingPad1 : SavedKeys::BindingPad2;
}

}  // namespace

// An input may appear once per device. The key "x" (Shield) and the button "x" (Health) do not
// clash, because Holder searches one device at a time. The normal attack has no button here, since
// the right stick drives it.
ControlBindings ControlBindings::Defaults() {
    ControlBindings b;
    auto set = [&b](ControlAction a, std::array<std::string, kSlots> keys,
                    std::array<std::string, kSlots> pads) {
        b.keys_[static_cast<size_t>(a)] = std::move(keys);
        b.pads_[static_cast<size_t>(a)] = std::move(pads);
    };
    set(ControlAction::MoveUp, {"w", "up"}, {"", ""});
    set(ControlAction::MoveDown, {"s", "down"}, {"", ""});
    set(ControlAction::MoveLeft, {"a", "left"}, {"", ""});
    set(ControlAction::MoveRight, {"d", "right"}, {"", ""});
    set(ControlAction::NormalAttack, {"j", ""}, {"", ""});
    set(ControlAction::TripleAttack, {"k", ""}, {"left shoulder", "left trigger"});
    set(ControlAction::PowerAttack, {"l", "q"}, {"right shoulder", "right trigger"});
    set(ControlAction::Dive, {"space", ""}, {"a", ""});
    set(ControlAction::Boost, {"left shift", "right shift"}, {"b", ""});
    set(ControlAction::HealthItem, {"1", "z"}, {"x", ""});
    set(ControlAction::ShieldItem, {"2", "x"}, {"y", ""});
    set(ControlAction::BrahmastraItem, {"3", "c"}, {"dpad up", ""});
    set(ControlAction::Pause, {"escape", "p"}, {"start", ""});
    return b;
}

ControlBindings ControlBindings::Load() {
    ControlBindings b = Defaults();
    for (int a = 0; a < kActionCount; ++a) {
        const std::string_view id = kActions[static_cast<size_t>(a)].id;
        for (Device d : {Device::Key, Device::Pad}) {
            auto& row = b.Row(static_cast<ControlAction>(a), d);
            for (int i = 0; i < kSlots; ++i) {
                const SavedKey& saved = SavedRow(d, i);
                const std::string key = saved.Key(id);
                // The test is for the key's presence, not for a non-empty value: a slot saved as
                // "" stays empty and does not fall back to its default.
                if (!saved.HasKey(key)) continue;
                std::string value = saved.GetString(key);
                // A value this build cannot use (an edited save) leaves the slot empty.
                if (d == Device::Pad && !value.empty() && !PadButton(value)) value.clear();
                // Brings the saved text to the spelling that Bind and Holder compare with.
                if (d == Device::Key) value = velkor::Keyboard::Normalise(value);
                row[static_cast<size_t>(i)] = std::move(value);
            }
        }
    }
    return b;
}

void ControlBindings::Save() const {
    for (int a = 0; a < kActionCount; ++a) {
        const std::string_view id = kActions[static_cast<size_t>(a)].id;
        for (int i = 0; i < kSlots; ++i) {
            SavedRow(Device::Key, i).SetString(SavedRow(Device::Key, i).Key(id), keys_[size_t(a)][size_t(i)]);
            SavedRow(Device::Pad, i).SetString(SavedRow(Device::Pad, i).Key(id), pads_[size_t(a)][size_t(i)]);
        }
    }
    // The counter is static, which is why a const method can raise it. It goes up after the
    // writes, so whoever sees the new number and calls Load gets the new values.
    ++version_;
}

ControlBindings ControlBindings::ResetSaved() {
    ControlBindings b = Defaults();
    // Writes the defaults out as values instead of removing the keys, so after a reset every slot
    // counts as saved and later Loads read these.
    b.Save();
    return b;
}

std::array<std::string, ControlBindings::kSlots>& ControlBindings::Row(ControlAction a, Device d) {
    return d == Device::Key ? keys_[static_cast<size_t>(a)] : pads_[static_cast<size_t>(a)];
}

const std::array<std::string, ControlBindings::kSlots>& ControlBindings::Keys(ControlAction a) const {
    return keys_[static_cast<size_t>(a)];
}

const std::array<std::string, ControlBindings::kSlots>& ControlBindings::Pads(ControlAction a) const {
    return pads_[static_cast<size_t>(a)];
}

const std::string& ControlBindings::Get(Slot slot) const {
    const auto& row = slot.device == Device::Key ? Keys(slot.action) : Pads(slot.action);
    // The index is not checked here; it must be 0 or 1.
    return row[static_cast<size_t>(slot.index)];
}

std::optional<ControlBindings::Slot> ControlBindings::Holder(Device device, std::string_view input) const {
    // Empty slots hold "" too, so without this a search for "" on a fresh table's controller side
    // would report MoveUp's first slot as its holder.
    if (input.empty()) return std::nullopt;
    for (int a = 0; a < kActionCount; ++a) {
        const auto& row =
            device == Device::Key ? keys_[static_cast<size_t>(a)] : pads_[static_cast<size_t>(a)];
        for (int i = 0; i < kSlots; ++i)
            if (row[static_cast<size_t>(i)] == input) return Slot{static_cast<ControlAction>(a), device, i};
    }
    return std::nullopt;
}

// Changes this object alone; nothing is stored and no other copy hears of it until Save. All
// checks come before the first write, so a refusal leaves the table as it was.
bool ControlBindings::Bind(Slot slot, std::string_view input, std::optional<Swap>* swap) {
    // Clears the caller's old report, so a refusal or a plain bind does not show an earlier swap.
    if (swap) swap->reset();
    if (slot.index < 0 || slot.index >= kSlots || slot.action == ControlAction::Count) return false;
    std::string value = slot.device == Device::Key ? velkor::Keyboard::Normalise(input) : std::string(input);
    if (value.empty()) return false;
    if (slot.device == Device::Key && WindowKey(value)) return false;
    if (slot.device == Device::Pad && !PadButton(value)) return false;

    std::string& mine = Row(slot.action, slot.device)[static_cast<size_t>(slot.index)];
    // Has to come before the search below, which would otherwise find this very slot and swap it
    // with itself.
    if (mine == value) return true;
    // From the defaults, binding Dive's first key ("space") to "j" gives "space" to NormalAttack
    // and reports that. Binding Dive's empty second key to "j" instead leaves NormalAttack's first
    // key empty, with took = "".
    if (std::optional<Slot> other = Holder(slot.device, value)) {
        Row(other->action, other->device)[static_cast<size_t>(other->index)] = mine;
        if (swap) *swap = Swap{*other, mine};
    }
    // Comes last because the other slot and the report both need the old value.
    mine = std::move(value);
    return true;
}

std::string_view ControlBindings::ActionId(ControlAction a) {
    return kActions[static_cast<size_t>(a)].id;
}

std::string_view ControlBindings::ActionLabel(ControlAction a) {
    return kActions[static_cast<size_t>(a)].label;
}

std::string ControlBindings::KeyLabel(std::string_view key) {
    // Short forms, so a cell of the Controls panel holds any key.
    if (key == "escape") return "Esc";
    if (key == "return") return "Enter";
    if (key == "backspace") return "Bksp";
    // For "left shift" the prefix is cut to give "L shift", and the loop then capitalises each
    // word: "L Shift". A single letter such as "w" becomes "W".
    std::string out(key);
    if (out.starts_with("left ")) out = "L " + out.substr(5);
    if (out.starts_with("right ")) out = "R " + out.substr(6);
    bool wordStart = true;
    for (char& c : out) {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        if (wordStart) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        wordStart = c == ' ';
    }
    return out;
}

std::string_view ControlBindings::PadLabel(std::string_view pad) {
    for (const PadInfo& p : kPads)
        if (p.name == pad) return p.label;
    // An unknown or empty name gives an empty label. Labels that are found point into the constant
    // table, so the view stays valid.
    return {};
}

// Also serves as the validity test for saved and newly bound button names, in Load and Bind.
std::optional<GamepadButton> ControlBindings::PadButton(std::string_view name) {
    for (const PadInfo& p : kPads)
        if (p.name == name) return p.button;
    return std::nullopt;
}

std::string_view ControlBindings::PadName(GamepadButton b) {
    for (const PadInfo& p : kPads)
        if (p.button == b) return p.name;
    return {};
}

}  // namespace VelkorProject
