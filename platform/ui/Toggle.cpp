/*
 * Switches a toggle on or off, subject to its group's rules, and keeps the check graphic's enabled
 * flag equal to isOn_.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace velkor {

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group.get();
    // Group rules apply only while both the group and this toggle are active and enabled.
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // The last toggle on in a group that does not allow switching off stays on.
    if (grouped && !value && !g->allowSwitchOff && !g->AnyOtherToggleOn(this)) return;
    // Stored before the group and the listeners are called, so they read the new state, and
    // setting the same value again from there returns at once.
    isOn_ = value;
    ShowGraphic();
    if (grouped && value) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->set_enabled(isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    // Reflection writes isOn_ directly, without Set, so the graphic has to be matched here.
    ShowGraphic();
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    // Catches a graphic that was swapped or switched elsewhere.
    if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->set_enabled(isOn_);
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

}  // namespace velkor
