#pragma once
// Which keys and controller buttons drive each action of the desktop controls. Every action has two
// key slots and two controller-button slots; any of them may be empty. The movement stick also
// always follows the controller's left stick and the normal attack its right stick (sticks are not
// buttons and are not rebound).
//
// Bindings are saved per slot (SavedKeys::BindingKey1 and its three siblings, spelled after the
// action's id: "Dive_Key1"); a slot never written keeps its default. Binding an input that another
// slot already holds swaps the two: the other slot takes what this one had, so no input ever drives
// two actions and no action loses a binding silently.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/Gamepad.h"

namespace VelkorProject {

enum class ControlAction {
    MoveUp,
    MoveDown,
    MoveLeft,
    MoveRight,
    NormalAttack,
    TripleAttack,
    PowerAttack,
    Dive,
    Boost,
    HealthItem,
    ShieldItem,
    BrahmastraItem,
    Pause,
    Count
};

class ControlBindings {
   public:
    static constexpr int kActionCount = static_cast<int>(ControlAction::Count);
    static constexpr int kSlots = 2;
    enum class Device { Key, Pad };

    // One slot of one action.
    struct Slot {
        ControlAction action = ControlAction::MoveUp;
        Device device = Device::Key;
        int index = 0;  // 0 or 1
        bool operator==(const Slot&) const = default;
    };
    // What a Bind did to another slot: it held the new input and now holds `took` (maybe "").
    struct Swap {
        Slot other;
        std::string took;
    };

    // The bindings of a fresh install.
    [[nodiscard]] static ControlBindings Defaults();
    // The saved bindings (PlayerPrefs), defaults for slots never saved.
    [[nodiscard]] static ControlBindings Load();
    // Writes every slot and bumps version().
    void Save() const;
    // Back to the defaults, saved.
    static ControlBindings ResetSaved();
    // Grows at every Save in this process, so a user of the bindings knows to read them again.
    [[nodiscard]] static std::uint64_t version() { return version_; }

    // The input in a slot: a key name (Keyboard's spelling) or a controller button's name; "" empty.
    [[nodiscard]] const std::string& Get(Slot slot) const;
    [[nodiscard]] const std::string& Key(ControlAction a, int index) const {
        return Get({a, Device::Key, index});
    }
    [[nodiscard]] const std::string& Pad(ControlAction a, int index) const {
        return Get({a, Device::Pad, index});
    }
    // Puts `input` into `slot`; a clash with another slot of the same device is resolved by swapping
    // and reported. Binding a slot to what it already holds changes nothing. Key names are
    // normalised; an unknown controller button name, or a key kept by the window (the fullscreen
    // keys), is refused (false, nothing changes).
    bool Bind(Slot slot, std::string_view input, std::optional<Swap>* swap = nullptr);
    // The slot holding `input` on that device, if any.
    [[nodiscard]] std::optional<Slot> Holder(Device device, std::string_view input) const;

    // Both slots of an action on one device.
    [[nodiscard]] const std::array<std::string, kSlots>& Keys(ControlAction a) const;
    [[nodiscard]] const std::array<std::string, kSlots>& Pads(ControlAction a) const;

    // Names for the settings screen.
    [[nodiscard]] static std::string_view ActionId(ControlAction a);     // "MoveUp": saved keys
    [[nodiscard]] static std::string_view ActionLabel(ControlAction a);  // "Move up"
    [[nodiscard]] static std::string KeyLabel(std::string_view key);     // "left shift" -> "L Shift"
    [[nodiscard]] static std::string_view PadLabel(std::string_view pad);
    // Controller buttons by name ("a", "left shoulder", "dpad up", ...); nullopt for an unknown name.
    [[nodiscard]] static std::optional<velkor::GamepadButton> PadButton(std::string_view name);
    [[nodiscard]] static std::string_view PadName(velkor::GamepadButton b);

    bool operator==(const ControlBindings&) const = default;

   private:
    std::array<std::array<std::string, kSlots>, kActionCount> keys_{};
    std::array<std::array<std::string, kSlots>, kActionCount> pads_{};
    std::array<std::string, kSlots>& Row(ControlAction a, Device d);
    static inline std::uint64_t version_ = 0;
};

}  // namespace VelkorProject
