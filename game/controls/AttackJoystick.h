#pragma once
// The normal attack stick, a floating stick. Its release raises attackEvent with the values the
// stick read at that moment (before they return to 0); the handle is drawn at full colour while
// held and at half alpha at rest.

#include "game/common/SingleInstance.h"
#include "platform/core/Event.h"
#include "platform/core/Reflection.h"
#include "platform/math/Color.h"
#include "platform/ui/FloatingJoystick.h"

namespace velkor {
class Image;
}

namespace VelkorProject {

class AttackJoystick : public velkor::FloatingJoystick, public SingleInstance<AttackJoystick> {
   public:
    static void Reflect(velkor::TypeBuilder<AttackJoystick>& t);

    using SingleInstance<AttackJoystick>::instance;
    // (h, v) at the release.
    static inline velkor::Event<float, float> attackEvent;

    velkor::Ref<velkor::Image> handleImage;
    velkor::Color normalColor;
    velkor::Color highlightColor;

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(velkor::PointerEventData& eventData) override;
    void OnPointerUp(velkor::PointerEventData& eventData) override;
};

}  // namespace VelkorProject
