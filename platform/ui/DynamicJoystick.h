#pragma once
// A floating stick whose base also follows the finger: once the finger is further than
// moveThreshold base radii from the base centre, the base moves along so that the finger stays at
// that distance.

#include "platform/core/Reflection.h"
#include "platform/ui/Joystick.h"

namespace velkor {

class DynamicJoystick : public Joystick {
   public:
    // In base radii; values below 0 count as 0.
    float moveThreshold = 1.0f;

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<DynamicJoystick>& t);

   protected:
    void HandleInput(float magnitude, Vector2 normalised, Vector2 radius) override;
    [[nodiscard]] Vector2 PressPoint() const override;
};

}  // namespace velkor
