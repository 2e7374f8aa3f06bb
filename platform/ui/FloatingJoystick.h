#pragma once
// A stick whose base appears where the finger lands inside the area and hides again on release.

#include "platform/core/Reflection.h"
#include "platform/ui/Joystick.h"

namespace velkor {

class FloatingJoystick : public Joystick {
   public:
    // Hides the base, after the base set-up.
    void Start() override;
    // Moves the base under the finger and shows it, then the stick's press handling.
    void OnPointerDown(PointerEventData& eventData) override;
    // Hides the base, then the stick's release handling.
    void OnPointerUp(PointerEventData& eventData) override;

    static void Reflect(TypeBuilder<FloatingJoystick>& /*t*/) {}

   protected:
    [[nodiscard]] Vector2 PressPoint() const override;
};

}  // namespace velkor
