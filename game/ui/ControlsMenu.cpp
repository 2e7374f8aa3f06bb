/*
 * Shows the saved controls and changes them one press at a time. Listen marks a slot as waiting
 * and notes the press counters; Update compares them each frame and hands the first new input to
 * Take, which binds, saves and stops waiting. The size, hand and scale buttons load their setting,
 * change it and save it at once, so there is no separate apply step. Nearly every change ends in
 * Refresh, which rewrites all the texts from bindings_, listening_ and the saved settings.
 */
#include "game/ui/ControlsMenu.h"

#include "game/controls/PlayControlsLayout.h"
#include "game/ui/UiScaleSetting.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Text.h"

namespace VelkorProject {

using velkor::GamepadButton;
using Device = ControlBindings::Device;
using Slot = ControlBindings::Slot;

namespace {

constexpr size_t kPadCount = static_cast<size_t>(GamepadButton::Count);

// Slots count from 0 but the objects' names from 1: key slot 0 is "Key1", controller slot 1 is
// "Pad2".
std::string CellName(Device d, int index) {
    return std::string(d == Device::Key ? "Key" : "Pad") + std::to_string(index + 1);
}

std::string Percent(int p) {
    return std::to_string(p) + "%";
}

}  // namespace

void ControlsMenu::Reflect(velkor::TypeBuilder<ControlsMenu>& t) {
    t.Field("panel", &ControlsMenu::panel)
        .Field("rows", &ControlsMenu::rows)
        .Field("message", &ControlsMenu::message)
        .Field("sizeText", &ControlsMenu::sizeText)
        .Field("handText", &ControlsMenu::handText)
        .Field("scaleText", &ControlsMenu::scaleText)
        .Method("Open", &ControlsMenu::Open)
        .Method("Close", &ControlsMenu::Close)
        .Method("Listen", &ControlsMenu::Listen)
        .Method("ResetDefaults", &ControlsMenu::ResetDefaults)
        .Method("SizeUp", &ControlsMenu::SizeUp)
        .Method("SizeDown", &ControlsMenu::SizeDown)
        .Method("SwitchHand", &ControlsMenu::SwitchHand)
        .Method("ScaleUp", &ControlsMenu::ScaleUp)
        .Method("ScaleDown", &ControlsMenu::ScaleDown);
}

void ControlsMenu::Awake() {
    // The saved scale holds from the first frame of the screen, before the panel is ever opened.
    UiScaleSetting::ApplySaved();
}

void ControlsMenu::Open() {
    // Loaded afresh at each opening, so the cells show what is saved now.
    bindings_ = ControlBindings::Load();
    listening_.reset();
    if (panel) panel->SetActive(true);
    Say("");
    Refresh();
}

void ControlsMenu::Close() {
    // Without this, a key pressed after closing could still be bound to the waiting slot.
    listening_.reset();
    if (panel) panel->SetActive(false);
}

std::string ControlsMenu::CellLabel(Device d, const std::string& input) {
    if (input.empty()) return "-";
    if (d == Device::Key) return ControlBindings::KeyLabel(input);
    return std::string(ControlBindings::PadLabel(input));
}

// Gives null when any step of the path (rows, action, cell, "Label") is missing; Refresh skips
// such a cell, so a layout may leave some out.
velkor::Text* ControlsMenu::Cell(Slot s) const {
    if (!rows) return nullptr;
    velkor::Transform* row = rows->transform()->Find(ControlBindings::ActionId(s.action));
    velkor::Transform* cell = row ? row->Find(CellName(s.device, s.index)) : nullptr;
    velkor::Transform* label = cell ? cell->Find("Label") : nullptr;
    return label ? label->gameObject()->GetComponent<velkor::Text>() : nullptr;
}

void ControlsMenu::Refresh() {
    for (int a = 0; a < ControlBindings::kActionCount; ++a) {
        for (Device d : {Device::Key, Device::Pad}) {
            for (int i = 0; i < ControlBindings::kSlots; ++i) {
                const Slot s{static_cast<ControlAction>(a), d, i};
                velkor::Text* t = Cell(s);
                if (!t) continue;
                if (listening_ && *listening_ == s)
                    t->set_text(d == Device::Key ? "Press a key" : "Press a button");
                else
                    t->set_text(CellLabel(d, bindings_.Get(s)));
            }
        }
    }
    const PlayControlsLayout::Settings layout = PlayControlsLayout::Load();
    if (sizeText) sizeText->set_text(Percent(layout.sizePercent));
    if (handText) handText->set_text(layout.leftHanded ? "Left" : "Right");
    if (scaleText) scaleText->set_text(Percent(UiScaleSetting::Load()));
}

void ControlsMenu::Say(const std::string& line) {
    if (message) message->set_text(line);
}

void ControlsMenu::Listen(int action, int device, int slot) {
    if (action < 0 || action >= ControlBindings::kActionCount || slot < 0 || slot >= ControlBindings::kSlots)
        return;
    // Any device value other than 0 is taken as the controller.
    const Slot s{static_cast<ControlAction>(action), device == 0 ? Device::Key : Device::Pad, slot};
    if (listening_ && *listening_ == s) {
        listening_.reset();  // pressed again: keep what it had
        Say("");
    } else {
        listening_ = s;
        // Counters are noted rather than held keys, so presses made before this moment are
        // ignored: with the count at 12, only a 13th press is taken.
        keyPressesAtListen_ = velkor::Keyboard::AnyPresses();
        for (size_t b = 0; b < kPadCount; ++b)
            padPressesAtListen_[b] = velkor::Gamepad::Presses(static_cast<GamepadButton>(b));
        Say(std::string(ControlBindings::ActionLabel(s.action)) +
            (s.device == Device::Key ? ": press a key" : ": press a controller button"));
    }
    Refresh();
}

void ControlsMenu::Update() {
    if (!listening_) return;
    if (listening_->device == Device::Key) {
        if (velkor::Keyboard::AnyPresses() > keyPressesAtListen_) Take(velkor::Keyboard::LastPressed());
        return;
    }
    // If two buttons go down in the same frame, the one with the lower enum value wins.
    for (size_t b = 0; b < kPadCount; ++b) {
        if (velkor::Gamepad::Presses(static_cast<GamepadButton>(b)) > padPressesAtListen_[b]) {
            Take(std::string(ControlBindings::PadName(static_cast<GamepadButton>(b))));
            return;
        }
    }
}

// Needs a waiting slot, as it reads listening_ unchecked; Update makes sure of that. The change is
// made on a fresh copy of the saved bindings, and bindings_ is replaced only after Bind accepts,
// so a refused key changes nothing and the slot goes on waiting.
void ControlsMenu::Take(const std::string& input) {
    // Copied, because listening_ is reset before the slot is last used.
    const Slot s = *listening_;
    std::optional<ControlBindings::Swap> swap;
    ControlBindings next = ControlBindings::Load();
    if (!next.Bind(s, input, &swap)) {
        // A key the window keeps: wait for another.
        keyPressesAtListen_ = velkor::Keyboard::AnyPresses();
        Say(CellLabel(s.device, input) + " is kept for the window: choose another");
        return;
    }
    next.Save();
    bindings_ = next;
    listening_.reset();
    // A swap between two slots of the same action needs no message, as both cells sit in the same
    // row. Otherwise the line names the action that lost the input and what it received in return.
    if (swap && swap->other.action != s.action) {
        const std::string was = CellLabel(s.device, input);
        const std::string other(ControlBindings::ActionLabel(swap->other.action));
        Say(was + " was on " + other + ": " + other + " now has " + CellLabel(s.device, swap->took));
    } else {
        Say("");
    }
    Refresh();
}

// Resets three separate stores: the bindings, the on-screen layout (default-built settings) and
// the UI scale (100 percent). Waiting ends too, so the next press is not bound over the defaults.
void ControlsMenu::ResetDefaults() {
    bindings_ = ControlBindings::ResetSaved();
    listening_.reset();
    PlayControlsLayout::Save({});
    UiScaleSetting::Save(100);
    Say("Controls reset to the defaults");
    Refresh();
}

// Refresh loads the size again after the save, so the text shows the value as stored, not the one
// computed here.
void ControlsMenu::StepSize(int dir) {
    PlayControlsLayout::Settings s = PlayControlsLayout::Load();
    s.sizePercent += dir * PlayControlsLayout::kSizeStep;
    PlayControlsLayout::Save(s);
    Refresh();
}

void ControlsMenu::SwitchHand() {
    PlayControlsLayout::Settings s = PlayControlsLayout::Load();
    s.leftHanded = !s.leftHanded;
    PlayControlsLayout::Save(s);
    Refresh();
}

// Steps from the saved scale, not from the text on the panel; dir is +1 or -1, from ScaleUp and
// ScaleDown.
void ControlsMenu::StepScale(int dir) {
    UiScaleSetting::Save(UiScaleSetting::Load() + dir * UiScaleSetting::kStep);
    Refresh();
}

}  // namespace VelkorProject
