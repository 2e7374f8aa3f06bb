#pragma once
// The settings' Controls sub-panel: one row per action with its two keys and two controller buttons,
// the size and hand of the on-screen controls, the UI scale, and a reset to the defaults.
//
// Rebinding: pressing a cell (`Listen(action, device, slot)`, device 0 key, 1 controller button)
// makes it wait; the next key or controller button pressed goes into that slot and is saved at
// once. If another slot held it, the two swap and the message line says what moved where. Pressing
// the waiting cell again stops waiting and keeps the old binding.
//
// Cells are found by name under `rows`: a child per action named by its id ("MoveUp"), holding
// buttons "Key1", "Key2", "Pad1", "Pad2", each with a "Label" Text.

#include <cstdint>
#include <optional>
#include <string>

#include "game/controls/ControlBindings.h"
#include "platform/core/Reflection.h"

namespace velkor {
class Text;
}

namespace VelkorProject {

class ControlsMenu : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<ControlsMenu>& t);

    velkor::Ref<velkor::GameObject> panel;
    velkor::Ref<velkor::GameObject> rows;
    velkor::Ref<velkor::Text> message;
    velkor::Ref<velkor::Text> sizeText;
    velkor::Ref<velkor::Text> handText;
    velkor::Ref<velkor::Text> scaleText;

    void Open();
    void Close();
    void Listen(int action, int device, int slot);
    void ResetDefaults();
    void SizeUp() { StepSize(+1); }
    void SizeDown() { StepSize(-1); }
    void SwitchHand();
    void ScaleUp() { StepScale(+1); }
    void ScaleDown() { StepScale(-1); }

    // The slot waiting for an input, if any.
    [[nodiscard]] std::optional<ControlBindings::Slot> listening() const { return listening_; }

    void Awake() override;
    void Update() override;

    // What a cell shows for an input ("-" for an empty slot).
    [[nodiscard]] static std::string CellLabel(ControlBindings::Device d, const std::string& input);

   private:
    void Refresh();
    void Take(const std::string& input);
    void StepSize(int dir);
    void StepScale(int dir);
    void Say(const std::string& line);
    velkor::Text* Cell(ControlBindings::Slot s) const;

    ControlBindings bindings_ = ControlBindings::Defaults();
    std::optional<ControlBindings::Slot> listening_;
    std::uint64_t keyPressesAtListen_ = 0;
    std::array<std::uint64_t, static_cast<size_t>(velkor::GamepadButton::Count)> padPressesAtListen_{};
};

}  // namespace VelkorProject
