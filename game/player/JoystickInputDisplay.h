#pragma once
// The small ring of the play screen that mirrors the movement stick's direction. While the stick is
// pushed, the knob sits on a circle of `radius` around the ring's centre and turns a little towards
// the stick's direction in every frame (from the centre it goes straight to that direction); with
// the stick at rest it sits in the centre. The ring itself is never moved.

#include "platform/core/Reflection.h"

namespace velkor {
class Joystick;
class RectTransform;
}  // namespace velkor

namespace VelkorProject {

class JoystickInputDisplay : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<JoystickInputDisplay>& t);

    velkor::Ref<velkor::RectTransform> handle;      // the knob, placed through its anchored position
    float radius = 0.0f;                            // distance of the knob from the centre
    velkor::Ref<velkor::RectTransform> background;  // the ring
    velkor::Ref<velkor::Joystick> joystick;         // the movement stick it mirrors

    void Update() override;
};

}  // namespace VelkorProject
