#pragma once
// The movement stick, a dynamic stick (its base follows the finger). It raises no event: the hero's
// walk reads Horizontal and Vertical every frame. The handle is drawn at full colour while held and
// at half alpha at rest.

#include "game/common/SingleInstance.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/ui/DynamicJoystick.h"

namespace velkor {
class Image;
}

namespace VelkorProject {

class MovementJoystick : public velkor::DynamicJoystick, public SingleInstance<MovementJoystick> {
   public:
    static void Reflect(velkor::TypeBuilder<MovementJoystick>& t);

    using SingleInstance<MovementJoystick>::instance;

    velkor::Ref<velkor::Image> handleImage;
    velkor::Color normalColor;
    velkor::Color highlightColor;

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(velkor::PointerEventData& eventData) override;
    void OnPointerUp(velkor::PointerEventData& eventData) override;
};

}  // namespace VelkorProject
