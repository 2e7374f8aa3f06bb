#pragma once
// An on/off switch. A click while interactable flips isOn; every change of isOn (from a click or from
// code through set_isOn) invokes onValueChanged with the new value, and setting the value it already
// has invokes nothing. `graphic` (the check mark) is enabled exactly while isOn.
//
// With a group, turning one toggle on turns the others of the group off; a group that does not allow
// switching off keeps its last toggle on.

#include "platform/core/Reflection.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace velkor {

class Graphic;
class ToggleGroup;

using ToggleEvent = UiEvent<bool>;

class Toggle : public Selectable, public IPointerClickHandler {
   public:
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    ToggleEvent onValueChanged;

    [[nodiscard]] bool isOn() const { return isOn_; }
    void set_isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    void OnPointerClick(PointerEventData& eventData) override;

    void Awake() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<Toggle>& t);

   private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
};

}  // namespace velkor
