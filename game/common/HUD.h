#pragma once
// Floating bars over a character (the hero and every enemy): after every frame's updates the bars'
// rect is placed at the main camera's screen point of HUD_Position plus offset (screen pixels).

#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

namespace velkor {
class Camera;
class Slider;
class Transform;
}  // namespace velkor

namespace VelkorProject {

class HUD : public velkor::Component {
   public:
    static void Reflect(velkor::TypeBuilder<HUD>& t);

    velkor::Ref<velkor::Transform> HUD_Position;  // world anchor; unset: the bars stay where they are
    velkor::Vector3 offset{0.0f, 5.0f, 0.0f};
    velkor::Ref<velkor::Slider> healthSlider;  // value 0..1, the health fraction
    velkor::Ref<velkor::Slider> manaSlider;    // value 0..1, the mana fraction (the hero's only)
    velkor::Ref<velkor::Camera> mainCam;       // the main camera, looked up at creation

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace VelkorProject
