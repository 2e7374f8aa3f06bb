#pragma once
// A stick whose base appears where the finger lands inside the area and hides again on release
// (or, with visibleAtRest, goes back to its laid-out place).

#include "platform/core/Reflection.h"
#include "platform/ui/Joystick.h"

namespace velkor {

class FloatingJoystick : public Joystick {
   public:
    // Parks the base (hidden, or at its place with visibleAtRest), after the base set-up.
    void Start() override;
    // Moves the base under the finger and shows it, then the stick's press handling.
    void OnPointerDown(PointerEventData& eventData) override;
    // Parks the base, then the stick's release handling.
    void OnPointerUp(PointerEventData& eventData) override;
    // Lets go; with visibleAtRest the base goes back to its place.
    void OnDisable() override;

    static void Reflect(TypeBuilder<FloatingJoystick>& /*t*/) {}

   protected:
    [[nodiscard]] Vector2 PressPoint() const override;
};

}  // namespace velkor
