#pragma once
// Makes its toggles (those whose `group` is this one) exclusive: at most one is on.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace velkor {

class Toggle;

class ToggleGroup : public Component {
   public:
    // False: one toggle always stays on (clicking it again does nothing).
    bool allowSwitchOff = false;

    // The active and enabled toggles of this group.
    [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
    [[nodiscard]] bool AnyTogglesOn() const;
    // Turns every toggle off, notifying, even when switching off is not allowed.
    void SetAllTogglesOff();

    // At the start, more than one toggle on leaves only the first on.
    void Start() override;

    static void Reflect(TypeBuilder<ToggleGroup>& t);

   private:
    friend class Toggle;
    [[nodiscard]] bool AnyOtherToggleOn(const Toggle* except) const;
    void NotifyToggleOn(Toggle* on, bool notify);
};

}  // namespace velkor
