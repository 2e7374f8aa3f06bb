#pragma once
// Base of the widgets a player presses (Button, Toggle, Slider): the interactable switch, the state
// colours and the current visual state. The state tints targetGraphic (through its tintColor) each
// late update and whenever the state changes.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerHandlers.h"

namespace velkor {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    static void Reflect(RecordBuilder<ColorBlock>& r) {
        r.Field("normalColor", &ColorBlock::normalColor)
            .Field("pressedColor", &ColorBlock::pressedColor)
            .Field("disabledColor", &ColorBlock::disabledColor);
    }
};

enum class SelectionState { Normal, Pressed, Disabled };

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
   public:
    bool interactable = true;
    ColorBlock colors;
    // The graphic the state colours tint; when left empty, the first Graphic found on the same object
    // (looked up once one exists; clearing it afterwards leaves the selectable untinted).
    Ref<Graphic> targetGraphic;

    // interactable, and every canvas group above allows interaction.
    [[nodiscard]] bool IsInteractable() const;
    [[nodiscard]] SelectionState currentSelectionState() const;
    // True while a pointer that went down on it is held.
    [[nodiscard]] bool isPressed() const { return !pressingPointers_.empty(); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<Selectable>& t);

   protected:
    void ApplyTint();

   private:
    std::vector<int> pressingPointers_;
    bool targetGraphicLooked_ = false;
};

}  // namespace velkor

VELKOR_ENUM_NAMES(velkor::SelectionState, "Normal", "Pressed", "Disabled");
