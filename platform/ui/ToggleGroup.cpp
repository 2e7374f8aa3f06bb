/*
 * Keeps no list of members: the toggles are found by scanning the runtime for active, enabled ones
 * whose group points here, so a toggle that joins, leaves or is disabled counts accordingly from
 * the next call on.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Toggle.h"

namespace velkor {

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Runtime::Current().FindObjectsOfType<Toggle>())
        if (t->group.get() == this && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return AnyOtherToggleOn(nullptr);
}

bool ToggleGroup::AnyOtherToggleOn(const Toggle* except) const {
    for (Toggle* t : ActiveToggles())
        if (t != except && t->isOn()) return true;
    return false;
}

// Writes isOn_ directly, so the graphic and the event have to be handled here; a listener runs
// after its toggle's state and graphic are both updated.
void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : ActiveToggles()) {
        if (t == on || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff() {
    const bool allow = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->set_isOn(false);
    allowSwitchOff = allow;
}

// The first is the first in the scan's order: on, off, on, on turns off the third and fourth, with
// notification. A group with none on is left that way.
void ToggleGroup::Start() {
    bool seen = false;
    for (Toggle* t : ActiveToggles()) {
        if (!t->isOn()) continue;
        if (seen) t->set_isOn(false);
        seen = true;
    }
}

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

}  // namespace velkor
